/*
 * Turns a component name and a reason code into exception text; the lookup is static, so it can
 * run before the Exception base is constructed.
 */
#include "core/one_inst_error.h"

namespace kyt {

TKytString EKytOneInstError::MessageFor(const TKytString& cName, Integer aValue) {
  switch (aValue) {
    case 0:
      return cName + u":\rInvalid owner (<>TForm) or second instance on a form";
    case 1:
      return cName + u":\rAlready one " + cName + u" control in this project!";
    default:
      return {};
  }
}

EKytOneInstError::EKytOneInstError(const TKytString& cName, Integer aValue) : Exception(MessageFor(cName, aValue)) {}

}  // namespace kyt

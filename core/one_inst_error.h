// EKytOneInstError: raised by constructors of components of which only one
// instance may exist.
#pragma once

#include "platform/rtl/exceptions.h"

namespace kyt {

class EKytOneInstError : public Exception {
 public:
  // aValue 0: invalid owner or second instance on a form; 1: a second
  // instance in the program; any other value: an empty message.
  EKytOneInstError(const TKytString& cName, Integer aValue);

  static TKytString MessageFor(const TKytString& cName, Integer aValue);
};

}  // namespace kyt

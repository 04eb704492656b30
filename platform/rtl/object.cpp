/*
 * Turns run-time type information into a readable class name by demangling it and trimming the
 * qualifiers and template arguments.
 */
#include "platform/rtl/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/rtl/strings.h"

namespace kyt {

TKytString KytClassNameOf(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : info.name();
  // __cxa_demangle allocates with malloc, so the caller frees the buffer; free accepts null after
  // a failure.
  std::free(demangled);
  // Keep the last component of a qualified name, without template arguments.
  size_t angle = name.find('<');
  // Template arguments go first, since they may contain "::" themselves and would mislead the
  // rfind below.
  if (angle != std::string::npos) name.erase(angle);
  size_t colon = name.rfind("::");
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return Utf8ToKyt(name);
}

TKytString TObject::ClassName() const { return KytClassNameOf(typeid(*this)); }

}  // namespace kyt

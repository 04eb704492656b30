/*
 * Holds each exception message twice, as TKytString and as UTF-8, and sets both together.
 */
#include "platform/rtl/exceptions.h"

#include "platform/rtl/strings.h"

namespace kyt {

// The UTF-8 text is converted from FMessage because the parameter has been moved from.
Exception::Exception(TKytString message) : FMessage(std::move(message)), FUtf8(KytToUtf8(FMessage)) {}

Exception::Exception(const char* utf8Message) : FMessage(Utf8ToKyt(utf8Message)), FUtf8(utf8Message) {}

void Exception::SetMessage(TKytString message) {
  FMessage = std::move(message);
  FUtf8 = KytToUtf8(FMessage);
}

}  // namespace kyt

// The exception family of the runtime. Every exception carries a UTF-16
// Message; what() gives it in UTF-8.
#pragma once

#include <exception>
#include <string>

#include "platform/rtl/types.h"

namespace kyt {

// Keeps the message in two encodings because what() is noexcept and returns a bare pointer: the
// UTF-8 text must exist before the call. That pointer lasts only until FUtf8 changes or the
// exception is destroyed.
class Exception : public std::exception {
 public:
  explicit Exception(TKytString message);
  explicit Exception(const char* utf8Message);
  ~Exception() override = default;

  const TKytString& Message() const { return FMessage; }
  void SetMessage(TKytString message);
  const char* what() const noexcept override { return FUtf8.c_str(); }

 private:
  TKytString FMessage;
  std::string FUtf8;
};

// Inheriting the constructors lets each declared class be thrown with a UTF-16 or a UTF-8 message.
// The expansion has no final semicolon; the line using the macro supplies it.
#define KYT_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {              \
   public:                                \
    using Base::Base;                     \
  }

KYT_DECLARE_EXCEPTION(EConvertError, Exception);
KYT_DECLARE_EXCEPTION(EListError, Exception);
KYT_DECLARE_EXCEPTION(EStringListError, Exception);
KYT_DECLARE_EXCEPTION(EAbstractError, Exception);
KYT_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KYT_DECLARE_EXCEPTION(EInvalidCast, Exception);
KYT_DECLARE_EXCEPTION(EInvalidPointer, Exception);
KYT_DECLARE_EXCEPTION(EOutOfMemory, Exception);
KYT_DECLARE_EXCEPTION(ERangeError, Exception);
KYT_DECLARE_EXCEPTION(EOSError, Exception);
KYT_DECLARE_EXCEPTION(EStreamError, Exception);
// A base must be declared before its derived classes, so the order counts. A handler for
// EStreamError also catches these and the file errors below.
KYT_DECLARE_EXCEPTION(EReadError, EStreamError);
KYT_DECLARE_EXCEPTION(EWriteError, EStreamError);
KYT_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
KYT_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
KYT_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
KYT_DECLARE_EXCEPTION(EVariantError, Exception);

}  // namespace kyt

// TObject: the common root of the runtime's classes. It gives every object a
// virtual destructor and its class name, which messages of the pack quote.
#pragma once

#include <functional>

#include "platform/rtl/types.h"

namespace kyt {

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // The unqualified C++ class name of the dynamic type ("TKytObject").
  TKytString ClassName() const;
  // True when this object is of class T or derives from it.
  template <typename T>
  bool InheritsFrom() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
};

// A method pointer taking the sender; empty means "not assigned".
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Unqualified class name of a type_info, as ClassName gives it.
TKytString KytClassNameOf(const std::type_info& info);

}  // namespace kyt

// The clipboard: text shared between controls, and with other programs when
// the window system offers a clipboard (the sdl backend does); otherwise it
// lives in the process.
#pragma once

#include "platform/vcl/messages.h"

namespace kyt {

enum : UINT { CF_TEXT = 1, CF_UNICODETEXT = 13 };

class TClipboard {
 public:
  TKytString AsText() const;
  void SetAsText(const TKytString& Value);
  // CF_TEXT and CF_UNICODETEXT: whether the clipboard holds text.
  bool HasFormat(UINT Format) const;
  void Clear();
};

TClipboard* Clipboard();

}  // namespace kyt

/*
 * Reads and writes clipboard text through the window system when there is one and it accepts the
 * call, and otherwise through a string kept in the process.
 */
#include "platform/vcl/clipbrd.h"

#include "platform/vcl/windowsystem.h"

namespace kyt {

namespace {
// The process's own clipboard, used without a window-system clipboard.
TKytString& LocalText() {
  static TKytString text;
  return text;
}
}  // namespace

bool TWindowSystem::GetClipboardText(TKytString&) const { return false; }
bool TWindowSystem::SetClipboardText(const TKytString&) { return false; }

TKytString TClipboard::AsText() const {
  TKytString t;
  // False from the window system selects the local string, which SetAsText leaves untouched
  // whenever the window system took the text.
  if (TWindowSystem* ws = WindowSystem(); ws && ws->GetClipboardText(t)) return t;
  return LocalText();
}

void TClipboard::SetAsText(const TKytString& Value) {
  if (TWindowSystem* ws = WindowSystem(); ws && ws->SetClipboardText(Value)) return;
  LocalText() = Value;
}

bool TClipboard::HasFormat(UINT Format) const {
  return (Format == CF_TEXT || Format == CF_UNICODETEXT) && !AsText().empty();
}

void TClipboard::Clear() { SetAsText(u""); }

TClipboard* Clipboard() {
  static TClipboard c;
  return &c;
}

}  // namespace kyt

/*
 * Packs a key code and its Shift, Ctrl and Alt state into one 16-bit value, unpacks it again, and
 * converts it to and from text. Parsing has no key table of its own: it strips the modifier
 * prefixes, then compares what is left with the text that formatting gives for each key code. A
 * key name added for formatting is therefore understood by parsing too.
 */
#include "platform/vcl/shortcuts.h"

#include "platform/rtl/strings.h"

namespace kyt {

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // The mask keeps the key out of the modifier bits: F5 (0x74) with Shift and Ctrl gives 0x6074.
  TShortCut s = static_cast<TShortCut>(Key & 0xFF);
  if (Shift.Contains(ssShift)) s |= scShift;
  if (Shift.Contains(ssCtrl)) s |= scCtrl;
  if (Shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

namespace {
struct TKeyName {
  Word Key;
  const char16_t* Name;
};
constexpr TKeyName kKeyNames[] = {
    {VK_BACK, u"BkSp"},  {VK_TAB, u"Tab"},     {VK_RETURN, u"Enter"}, {VK_ESCAPE, u"Esc"},  {VK_SPACE, u"Space"},
    {VK_PRIOR, u"PgUp"}, {VK_NEXT, u"PgDn"},   {VK_END, u"End"},      {VK_HOME, u"Home"},   {VK_LEFT, u"Left"},
    {VK_UP, u"Up"},      {VK_RIGHT, u"Right"}, {VK_DOWN, u"Down"},    {VK_INSERT, u"Ins"},  {VK_DELETE, u"Del"},
};
}  // namespace

TKytString ShortCutToText(TShortCut ShortCut) {
  Word key = ShortCut & 0xFF;
  TKytString name;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) name = TKytString(1, static_cast<char16_t>(key));
  else if (key >= VK_F1 && key <= VK_F24) name = u"F" + IntToStr(key - VK_F1 + 1);
  else if (char16_t c = KeyToChar(key, false); c && c != u' ') name = TKytString(1, c);
  // Runs last, so a name from the table replaces any character KeyToChar gave for the same key.
  for (const TKeyName& k : kKeyNames)
    if (k.Key == key) name = k.Name;
  if (name.empty()) return u"";
  TKytString prefix;
  if (ShortCut & scShift) prefix += u"Shift+";
  if (ShortCut & scCtrl) prefix += u"Ctrl+";
  if (ShortCut & scAlt) prefix += u"Alt+";
  return prefix + name;
}

void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = {};
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
}

TShortCut TextToShortCut(const TKytString& Text) {
  TKytString rest = Trim(Text);
  TShortCut mods = 0;
  // Modifiers in any order, each followed by '+'.
  const struct {
    const char16_t* Name;
    TShortCut Bit;
  } kMods[] = {{u"Shift+", scShift}, {u"Ctrl+", scCtrl}, {u"Alt+", scAlt}};
  for (bool found = true; found;) {
    found = false;
    for (const auto& m : kMods) {
      TKytString name = m.Name;
      // The strict size test leaves at least one character for the key, so a bare "Ctrl+" is not
      // stripped.
      if (rest.size() > name.size() && SameText(rest.substr(0, name.size()), name)) {
        mods |= m.Bit;
        rest = rest.substr(name.size());
        found = true;
      }
    }
  }
  // The key is the one whose text (without modifiers) matches.
  for (Integer key = 1; key <= 0xFF; ++key) {
    TKytString name = ShortCutToText(static_cast<TShortCut>(key));
    // The lowest key code wins if several share a text. "ctrl+v" leaves "v", which matches 0x56
    // and returns 0x4056.
    if (!name.empty() && SameText(name, rest)) return static_cast<TShortCut>(key | mods);
  }
  return scNone;
}

}  // namespace kyt

// Helpers of the HTML engine tests: a compact text form of a document.
#pragma once

#include <string>

#include "html/html_render.h"
#include "platform/rtl/strings.h"

namespace kyt::htmltest {

// Items separated by "|": text runs as 'text', breaks as P, BR, SB, UL, OL,
// LI<n>, others as IMG, HR, IND<w>, IN, CTL, VAR'value'.
inline std::string Dump(TKytHTMLData& Data) {
  std::string s;
  for (Integer i = 0; i < Data.Count(); ++i) {
    TKytHTMLItem* it = Data.Item(i);
    if (!s.empty()) s += "|";
    switch (it->FItemType) {
      case hitChar: s += "'" + KytToUtf8(it->FText) + "'"; break;
      case hitSoftBreak: s += "SB"; break;
      case hitBreak: s += "BR"; break;
      case hitPara: s += "P"; break;
      case hitBitmap: s += "IMG"; break;
      case hitHR: s += "HR"; break;
      case hitLI: s += "LI" + std::to_string(static_cast<TKytHTMLBreakItem*>(it)->FListItemN); break;
      case hitUL: s += "UL"; break;
      case hitOL: s += "OL"; break;
      case hitIndent: s += "IND" + std::to_string(it->FWidth); break;
      case hitInput: s += "IN"; break;
      case hitControl: s += "CTL"; break;
      case hitVar: s += "VAR'" + KytToUtf8(it->FText) + "'"; break;
    }
  }
  return s;
}

}  // namespace kyt::htmltest

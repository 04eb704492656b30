/*
 * Lays out and draws text in a rectangle, or only measures it. DoDrawText splits the string into
 * lines without prefix marks, wraps them, shortens them with an ellipsis, and then either returns
 * the size or draws each line and its underline. The order matters, since each step works on the
 * pieces left by the one before. TLayout supplies the widths for all steps, so wrapping,
 * alignment, tab positions and underlines agree as long as the font selected in the context stays
 * the same.
 */
#include "platform/gdi/drawtext.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/draw.h"

namespace kyt {

namespace {

// Prefix indexes Text after the marks are removed, so code that cuts Text has to shift or clear
// it. -1 means no underline.
struct TLine {
  TKytString Text;      // prefixes removed, tabs kept
  Integer Prefix = -1;  // index of the underlined character
};

// Measures with the context's current font. It keeps a reference to the metrics, which must
// outlive it.
class TLayout {
 public:
  TLayout(HDC dc, UINT format, const TEXTMETRICW& tm) : FDC(dc), FTm(tm) {
    if (format & DT_EXPANDTABS) {
      // With DT_TABSTOP, bits 8 to 15 of the format hold the tab size in characters; otherwise it
      // is 8. An "o" 7 pixels wide without overhang gives stops every 56 pixels.
      Integer stops = (format & DT_TABSTOP) ? static_cast<Integer>((format >> 8) & 0xFF) : 8;
      TSize o{};
      GetTextExtentPoint32W(dc, u"o", 1, &o);
      // At least 1, because Width divides by it and 0 stands for "tabs are not expanded".
      FTabWidth = std::max(1, (o.cx - tm.tmOverhang) * stops);
    }
  }

  // Pixel width of text (tabs advance to the next stop).
  Integer Width(const TKytString& s) const { return Width(s.data(), static_cast<Integer>(s.size())); }
  Integer Width(const WideChar* s, Integer n) const {
    Integer x = 0, start = 0;
    // Running to i == n measures the last run too; that test comes first, so s[n] is not read.
    for (Integer i = 0; i <= n; ++i) {
      if (i == n || (FTabWidth && s[i] == u'\t')) {
        if (i > start) {
          TSize sz{};
          GetTextExtentPoint32W(FDC, s + start, i - start, &sz);
          x += sz.cx - (i < n ? FTm.tmOverhang : 0);
        }
        // A tab always advances, even from a stop. With stops every 56, a run of 14 goes to 56 and
        // one of exactly 56 goes to 112.
        if (i < n) x = (x / FTabWidth + 1) * FTabWidth;
        start = i + 1;
      }
    }
    return x;
  }
  Integer TabWidth() const { return FTabWidth; }

 private:
  HDC FDC;
  const TEXTMETRICW& FTm;
  Integer FTabWidth = 0;
};

// Splits into lines and removes prefix marks.
std::vector<TLine> SplitLines(const WideChar* s, Integer n, UINT format) {
  // Starts with one line, so text ending in a break yields an empty last line: "a\n" gives two.
  std::vector<TLine> lines(1);
  bool prefixes = !(format & DT_NOPREFIX);
  for (Integer i = 0; i < n; ++i) {
    WideChar c = s[i];
    if (!(format & DT_SINGLELINE) && (c == u'\r' || c == u'\n')) {
      if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
      lines.emplace_back();
      continue;
    }
    // A doubled mark gives one literal "&", and a mark at the very end is kept as text. If a line
    // has several marks, the last one wins: "E&xit" becomes "Exit" with Prefix 1.
    if (prefixes && c == u'&' && i + 1 < n) {
      ++i;
      if (s[i] != u'&') lines.back().Prefix = static_cast<Integer>(lines.back().Text.size());
      c = s[i];
      if (!(format & DT_SINGLELINE) && (c == u'\r' || c == u'\n')) {
        --i;
        continue;
      }
    }
    lines.back().Text += c;
  }
  return lines;
}

// Wraps one line into pieces no wider than w.
void Wrap(const TLine& line, Integer w, const TLayout& lay, std::vector<TLine>& out) {
  const TKytString& t = line.Text;
  size_t start = 0;
  // An empty line must still come out as one piece, or blank lines would lose their height.
  if (t.empty()) {
    out.push_back(line);
    return;
  }
  while (start < t.size()) {
    size_t end = start, lastBreak = TKytString::npos;
    while (end < t.size()) {
      if (t[end] == u' ' || t[end] == u'\t') lastBreak = end;
      // Blanks may run past the width, so a word that just fits is not pushed down by the space
      // after it.
      if (lay.Width(t.data() + start, static_cast<Integer>(end - start + 1)) > w && !(t[end] == u' ' || t[end] == u'\t'))
        break;
      ++end;
    }
    size_t pieceEnd, next;
    if (end >= t.size()) {
      pieceEnd = next = t.size();
    } else if (lastBreak != TKytString::npos && lastBreak > start) {
      // Cuts at the last blank and drops it. With characters 10 wide and w = 50, "aaa bbb" stops
      // at index 5, breaks at 3 and goes on from 4 with "bbb".
      pieceEnd = lastBreak;
      next = lastBreak + 1;
    } else {
      // No usable blank, so the word itself is cut. The minimum of one character keeps the loop
      // moving when even that is too wide.
      pieceEnd = next = std::max(end, start + 1);  // keep at least one character
    }
    TLine piece;
    piece.Text = t.substr(start, pieceEnd - start);
    // The underline goes to the piece holding its character, counted from that piece's start.
    if (line.Prefix >= static_cast<Integer>(start) && line.Prefix < static_cast<Integer>(pieceEnd))
      piece.Prefix = line.Prefix - static_cast<Integer>(start);
    out.push_back(piece);
    start = next;
  }
}

const TKytString kEllipsis = u"...";

// Shortens line so that it fits into w.
void Shorten(TLine& line, Integer w, UINT format, const TLayout& lay) {
  TKytString& t = line.Text;
  if (lay.Width(t) <= w) return;
  auto fitsWith = [&](const TKytString& s) { return lay.Width(s) <= w; };
  if (format & DT_PATH_ELLIPSIS) {
    // The part from the last separator on is kept whole and the part before it gives way. With
    // room for 17 equal characters, "C:\dir\sub\file.txt" becomes "C:\di...\file.txt".
    size_t sep = t.find_last_of(u"\\/");
    TKytString final = sep == TKytString::npos ? t : t.substr(sep);
    TKytString before = sep == TKytString::npos ? TKytString() : t.substr(0, sep);
    if (fitsWith(kEllipsis + final)) {
      size_t k = 0;
      while (k < before.size() && fitsWith(before.substr(0, k + 1) + kEllipsis + final)) ++k;
      t = before.substr(0, k) + kEllipsis + final;
      line.Prefix = -1;
      return;
    }
    // Not even the last part fits after an ellipsis, so it alone is cut below.
    t = final;
  }
  size_t k = 0;
  if (format & DT_WORD_ELLIPSIS) {
    // The longest prefix ending before a space that fits with the ellipsis.
    size_t best = 0;
    for (size_t i = 1; i <= t.size(); ++i)
      if ((i == t.size() || t[i] == u' ') && fitsWith(t.substr(0, i) + kEllipsis)) best = i;
    k = best;
  }
  // Also reached when no whole word fits; then single characters are kept. If none fits either,
  // the bare ellipsis remains, even if wider than w.
  if (k == 0)
    while (k < t.size() && fitsWith(t.substr(0, k + 1) + kEllipsis)) ++k;
  t = t.substr(0, k) + kEllipsis;
  // An index of k or more would now point at the dots or past them.
  if (line.Prefix >= static_cast<Integer>(k)) line.Prefix = -1;
}

// Draws a line with tabs expanded; returns false when output fails.
bool DrawLine(HDC dc, const TLine& line, Integer x, Integer y, UINT options, const TRect* clip, const TLayout& lay) {
  const TKytString& t = line.Text;
  if (!lay.TabWidth() || t.find(u'\t') == TKytString::npos)
    return ExtTextOutW(dc, x, y, options, clip, t.data(), static_cast<UINT>(t.size()), nullptr) != 0;
  size_t start = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == u'\t') {
      // Measured from the start of the line through the preceding tab, so each run begins on the
      // stop that Width computed. For "ab\tc" with stops every 56, "c" is drawn at x + 56.
      Integer px = x + lay.Width(t.data(), static_cast<Integer>(start));
      if (i > start && !ExtTextOutW(dc, px, y, options, clip, t.data() + start, static_cast<UINT>(i - start), nullptr))
        return false;
      start = i + 1;
    }
  }
  return true;
}

// Returns the text height measured from the top of rect, or 0 on failure or empty text. writeBack
// may be the same buffer as str, since the lines hold their own copies by the time it is written.
Integer DoDrawText(HDC dc, const WideChar* str, Integer count, TRect* rect, UINT format, WideChar* writeBack) {
  if (!rect) return 0;
  // A negative count means the text ends at its terminating zero.
  if (count < 0) {
    if (!str) return 0;
    count = 0;
    while (str[count]) ++count;
  }
  if (!str && count > 0) return 0;
  TEXTMETRICW tm;
  if (!GetTextMetricsW(dc, &tm)) return 0;
  Integer lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  if (count == 0) {
    if (format & DT_CALCRECT) {
      rect->Right = rect->Left;
      rect->Bottom = rect->Top;
    }
    return 0;
  }
  TLayout lay(dc, format, tm);
  Integer w = rect->Right - rect->Left;
  bool single = (format & DT_SINGLELINE) != 0;
  std::vector<TLine> raw = SplitLines(str, count, format);
  std::vector<TLine> lines;
  // A single line is not wrapped, even if DT_WORDBREAK is set.
  if ((format & DT_WORDBREAK) && !single) {
    for (const TLine& l : raw) Wrap(l, w, lay, lines);
  } else {
    lines = std::move(raw);
  }
  UINT ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  if (ellipsis) {
    for (size_t i = 0; i < lines.size(); ++i) {
      bool last = i + 1 == lines.size();
      // DT_END_ELLIPSIS alone shortens just the last of several lines, while the path and word
      // variants treat every line.
      if (single || lines.size() == 1 || (format & DT_WORD_ELLIPSIS) || ((format & DT_END_ELLIPSIS) && last) ||
          (format & DT_PATH_ELLIPSIS))
        Shorten(lines[i], w, format, lay);
    }
    if (writeBack && (format & DT_MODIFYSTRING) && lines.size() == 1) {
      const TKytString& t = lines[0].Text;
      // Never writes more than count characters, and adds a zero only if there is room before
      // that. With count 10, a result of 6 characters gets its zero at index 6; one of 10 gets
      // none.
      size_t n = std::min<size_t>(t.size(), static_cast<size_t>(count));
      std::copy_n(t.begin(), n, writeBack);
      if (n < static_cast<size_t>(count)) writeBack[n] = 0;
    }
  }
  Integer total = lineHeight * static_cast<Integer>(lines.size());
  if (format & DT_CALCRECT) {
    Integer widest = 0;
    for (const TLine& l : lines) widest = std::max(widest, lay.Width(l.Text));
    // Only Right and Bottom change, and nothing is drawn.
    rect->Right = rect->Left + widest;
    rect->Bottom = rect->Top + total;
    return total;
  }
  Integer y = rect->Top;
  Integer result = total;
  // Vertical alignment applies to single lines only. In a rectangle 30 high, a centred line of 16
  // starts 7 down and the result is 23.
  if (single) {
    if (format & DT_VCENTER) {
      y = rect->Top + (rect->Bottom - rect->Top - lineHeight) / 2;
      result = y - rect->Top + lineHeight;
    } else if (format & DT_BOTTOM) {
      y = rect->Bottom - lineHeight;
      result = rect->Bottom - rect->Top;
    }
  }
  UINT options = (format & DT_NOCLIP) ? 0u : static_cast<UINT>(ETO_CLIPPED);
  if (format & DT_RTLREADING) options |= ETO_RTLREADING;
  // x and y below are top left corners, so the caller's alignment is set aside and put back on
  // both ways out.
  UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  for (const TLine& l : lines) {
    // Lines from here on would be clipped entirely; the result still counts them.
    if (!(format & DT_NOCLIP) && y >= rect->Bottom) break;
    Integer lw = lay.Width(l.Text);
    Integer x = rect->Left;
    if (format & DT_CENTER)
      x = rect->Left + (w - lw) / 2;
    else if (format & DT_RIGHT)
      x = rect->Right - lw;
    if (!(format & DT_PREFIXONLY) && !DrawLine(dc, l, x, y, options, rect, lay)) {
      SetTextAlign(dc, oldAlign);
      return 0;
    }
    if (l.Prefix >= 0 && !(format & DT_HIDEPREFIX)) {
      // The underline spans from the width before the character to the width including it. With
      // characters 7 wide and Prefix 1 it covers pixels 7..13, as LineTo leaves out its end point.
      Integer a = lay.Width(l.Text.data(), l.Prefix);
      Integer b = lay.Width(l.Text.data(), l.Prefix + 1);
      HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
      HGDIOBJ old = SelectObject(dc, pen);
      TPoint oldPos;
      MoveToEx(dc, x + a, y + tm.tmAscent + 1, &oldPos);
      LineTo(dc, x + b, y + tm.tmAscent + 1);
      // LineTo moved the current position, which belongs to the caller. The old pen is then
      // selected back before the temporary one is deleted.
      MoveToEx(dc, oldPos.X, oldPos.Y, nullptr);
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    y += lineHeight;
  }
  SetTextAlign(dc, oldAlign);
  return result;
}

}  // namespace

Integer DrawTextW(HDC dc, const WideChar* str, Integer count, TRect* rect, UINT format) {
  // The string is constant, so DT_MODIFYSTRING has no effect here.
  return DoDrawText(dc, str, count, rect, format, nullptr);
}

Integer DrawTextW(HDC dc, WideChar* str, Integer count, TRect* rect, UINT format) {
  // Passes the buffer as input and output, which lets DT_MODIFYSTRING store the shortened text.
  return DoDrawText(dc, str, count, rect, format, str);
}

}  // namespace kyt

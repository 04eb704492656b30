/*
 * Draws or measures text, either through the system's DrawTextW or through a line-by-line layout
 * of its own. In that layout OwnLayout repeatedly asks NextLine for a line, which expands tabs,
 * removes prefix ampersands, wraps and advances the shared text position. A line that is too wide
 * may pass through Shorten before it is measured or drawn. The three work buffers are reused from
 * line to line, so a line's contents last only until the next call.
 */
#include "graphics/text_draw.h"

#include <algorithm>
#include <array>
#include <memory>

#include "graphics/drawing.h"
#include "platform/gdi/draw.h"

namespace kyt {

namespace {

constexpr Integer kFixedBuffer = 8192;
// Leaves the same four spare elements that a heap buffer gets from len + 4; Shorten needs room for
// three dots besides the text.
constexpr Integer kFixedLimit = 8188;

// Work buffers: fixed for short texts, allocated for long ones.
class TBuffers {
 public:
  // The pointers may refer to the object's own arrays, so it must stay where it was constructed.
  // On the heap, Line and Swap are the two halves of one block.
  explicit TBuffers(Integer len) {
    if (len < kFixedLimit) {
      FSize = kFixedBuffer;
      Line = FLine.data();
      Swap = FSwap.data();
      Source = FSource.data();
    } else {
      FSize = len + 4;
      FHeap.reset(new WideChar[static_cast<size_t>(FSize) * 2]);
      FHeapIndex.reset(new Integer[static_cast<size_t>(FSize)]);
      Line = FHeap.get();
      Swap = FHeap.get() + FSize;
      Source = FHeapIndex.get();
    }
  }
  Integer Size() const { return FSize; }
  WideChar* Line;
  WideChar* Swap;
  Integer* Source;  // text index each line character came from

 private:
  Integer FSize;
  std::array<WideChar, kFixedBuffer> FLine;
  std::array<WideChar, kFixedBuffer> FSwap;
  std::array<Integer, kFixedBuffer> FSource;
  std::unique_ptr<WideChar[]> FHeap;
  std::unique_ptr<Integer[]> FHeapIndex;
};

// SpaceWidth and TabWidth are net of the font's overhang and stay 0 without DT_EXPANDTABS.
struct TLayoutState {
  HDC DC;
  UINT Format;
  Integer W;
  TEXTMETRICW TM;
  Integer SpaceWidth = 0;
  Integer TabWidth = 0;
};

// On failure cx keeps the caller's value, which is why callers that ignore the result start it at
// 0.
bool Extent(HDC dc, const WideChar* s, Integer n, Integer& cx) {
  TSize sz{};
  if (!GetTextExtentPoint32W(dc, s, n, &sz)) return false;
  cx = n > 0 ? sz.cx : 0;
  return true;
}

// Copies the next line of text (from pos) into line; answers its length,
// the prefix position (or -1) and moves pos past the line and its break.
Integer NextLine(const TLayoutState& st, const WideChar* text, Integer len, Integer& pos, WideChar* line,
                 Integer* source, Integer cap, Integer& prefix) {
  const UINT f = st.Format;
  const bool single = (f & DT_SINGLELINE) != 0;
  const bool prefixes = !(f & DT_NOPREFIX);
  const bool noclip = (f & DT_NOCLIP) != 0;
  const bool wrap = (f & DT_WORDBREAK) && !noclip;
  const bool measure = !noclip && (prefixes || (f & DT_WORDBREAK));
  const Integer over = st.TM.tmOverhang;
  Integer n = 0, running = 0, segStart = 0;
  Integer breakAt = -1, breakNext = 0;  // line length at the break, text index after it
  prefix = -1;
  while (pos < len && n < cap) {
    WideChar c = text[pos];
    // CR, LF and CR LF each count as one break. With DT_SINGLELINE they are copied like other
    // characters.
    if (!single && (c == u'\r' || c == u'\n')) {
      ++pos;
      if (c == u'\r' && pos < len && text[pos] == u'\n') ++pos;
      return n;
    }
    // Remembers the first ampersand of a doubled one, so a character pushed back to the next line
    // is read again as the whole pair.
    Integer from = pos;
    // "&File" yields "File" with prefix 0 and "A&&B" yields "A&B". With several prefixes the last
    // one wins, and a lone ampersand at the end of the text is copied.
    if (prefixes && c == u'&' && pos + 1 < len) {
      if (text[pos + 1] == u'&') {
        ++pos;  // one ampersand is copied below
      } else {
        prefix = n;
        ++pos;
        continue;
      }
    }
    if (c == u'\t' && (f & DT_EXPANDTABS)) {
      // Measures the text since the previous tab and fills the rest of the stop with spaces: stop
      // 64, text 20, space 4 and no overhang give 11. Text already past the stop gets none. The
      // spaces share the tab's text index.
      Integer seg = 0;
      Extent(st.DC, line + segStart, n - segStart, seg);
      Integer spaces = st.SpaceWidth > 0 ? (st.TabWidth + over - seg) / st.SpaceWidth : 0;
      breakAt = n;
      breakNext = pos + 1;
      for (Integer k = 0; k < spaces && n < cap; ++k) {
        source[n] = from;
        line[n++] = u' ';
      }
      running += st.TabWidth - seg;
      segStart = n;
      ++pos;
    } else {
      if (c == u' ') {
        breakAt = n;
        breakNext = pos + 1;
      }
      source[n] = from;
      line[n++] = c;
      ++pos;
      if (measure) {
        Integer cw = 0;
        Extent(st.DC, &c, 1, cw);
        running += cw - over;
      }
    }
    if (wrap && running > st.W) {
      // Breaks at the last space or tab, which belongs to neither line: if "one two" overflows at
      // the "w", the line is "one" and the next starts at "two". Without such a place the last
      // character moves on, but one character always stays, so pos advances and the caller's loop
      // ends.
      if (breakAt >= 0) {
        n = breakAt;
        pos = breakNext;
      } else if (n > 1) {
        --n;
        pos = source[n];
      }
      // The prefix character is no longer in this line, so nothing may be underlined here.
      if (prefix >= n) prefix = -1;
      return n;
    }
  }
  return n;
}

// Shortens line (length n) with an ellipsis so that it fits into W; answers
// the new length. Works in the line, swap and source buffers only.
Integer Shorten(const TLayoutState& st, WideChar* line, Integer n, WideChar* swap, Integer* source, Integer cap) {
  const UINT f = st.Format;
  const Integer L = n;
  Integer m = 0, F;
  auto put = [&](WideChar c) {
    if (m < cap - 3 && m < L + 3) swap[m++] = c;
  };
  // The dots go in front so that cutting the tail never removes them; the final reordering moves
  // them to their place.
  for (int i = 0; i < 3; ++i) put(u'.');
  if (f & DT_PATH_ELLIPSIS) {
    Integer sep = -1;
    for (Integer i = 0; i < n; ++i)
      if (line[i] == u'\\' || line[i] == u'/') sep = i;
    // The last path component, with its separator, is put right after the dots, so the directories
    // are cut first. F is the length of the part that follows the dots in the result.
    Integer fs = sep < 0 ? 0 : sep;
    F = n - fs;
    for (Integer i = fs; i < n; ++i) put(line[i]);
    for (Integer i = 0; i < fs; ++i) put(line[i]);
  } else {
    F = L;
    for (Integer i = 0; i < n; ++i) put(line[i]);
  }
  // Lay the ellipsis text out as one line (back into the line buffer).
  TLayoutState one = st;
  // Ampersands were already resolved by the first pass, so prefixes are off. DT_NOCLIP must go
  // because it would disable the word wrap that makes DT_WORD_ELLIPSIS cut at a space.
  one.Format = (f | ((f & DT_WORD_ELLIPSIS) ? DT_WORDBREAK : 0u)) | DT_SINGLELINE | DT_NOPREFIX;
  one.Format &= ~static_cast<UINT>(DT_NOCLIP);
  Integer pos = 0, prefix = -1;
  Integer k = NextLine(one, swap, m, pos, line, source, cap, prefix);
  // Starts from at least the dots and one character; the loop below may still drop to the dots
  // alone.
  k = std::max(k, std::min<Integer>(4, m));
  for (Integer i = 0; i < k; ++i) line[i] = swap[i];
  Integer cx = 0;
  while (k > 3 && Extent(st.DC, line, k, cx) && cx + st.TM.tmOverhang > st.W) --k;
  // Reorder through the swap buffer.
  Integer out = 0;
  // For "C:\a\b.txt" F is 6 and swap begins as "...\b.txtC:\a". With k cut to 11, two directory
  // characters remain and the result is "C:...\b.txt". Without a path F is the full length, so the
  // other branch puts the dots at the end.
  if (F < k - 3) {
    for (Integer i = 3 + F; i < k; ++i) swap[out++] = line[i];
    for (int i = 0; i < 3; ++i) swap[out++] = u'.';
    for (Integer i = 3; i < 3 + F; ++i) swap[out++] = line[i];
  } else {
    for (Integer i = 3; i < k; ++i) swap[out++] = line[i];
    for (int i = 0; i < 3; ++i) swap[out++] = u'.';
  }
  std::copy_n(swap, out, line);
  return out;
}

// Answers the height from Rect.Top to below the last line, or 0 for null or empty text and for a
// failed query or output. A negative Count requires a terminated Str.
Integer OwnLayout(HDC DC, WideChar* Str, Integer Count, UINT Format, TRect& Rect) {
  if (!Str) return 0;
  Integer len = Count;
  if (len < 0) {
    len = 0;
    while (Str[len]) ++len;
  }
  if (len == 0) {
    Rect.Right = Rect.Left;
    Rect.Bottom = Rect.Top;
    return 0;
  }
  if (Format & DT_CALCRECT) {
    // A zero edge means no limit while measuring; otherwise the given width decides where lines
    // wrap.
    if (Rect.Right == 0) Rect.Right = 0x7FFF;
    if (Rect.Bottom == 0) Rect.Bottom = 0x7FFF;
  }
  TLayoutState st;
  st.DC = DC;
  st.W = Rect.Right - Rect.Left;
  if (!KytGetTextMetrics(DC, st.TM)) return 0;
  Integer x = Rect.Left, y = Rect.Top, widest = 0;
  Integer lineHeight = st.TM.tmHeight + ((Format & DT_EXTERNALLEADING) ? st.TM.tmExternalLeading : 0);
  Integer stops = (Format & DT_TABSTOP) ? static_cast<Integer>(Format >> 8) : 8;
  if (Format & DT_EXPANDTABS) {
    Integer sp = 0, o = 0;
    if (!Extent(DC, u" ", 1, sp) || !Extent(DC, u"o", 1, o)) return 0;
    st.SpaceWidth = sp - st.TM.tmOverhang;
    st.TabWidth = (o - st.TM.tmOverhang) * stops;
  }
  // Measuring without word wrap must see whole lines. This has to happen before st.Format is set,
  // since NextLine takes its flags from there.
  if ((Format & DT_CALCRECT) && ((Format & DT_SINGLELINE) || !(Format & DT_WORDBREAK))) Format |= DT_NOCLIP;
  st.Format = Format;
  TBuffers buf(len);
  const UINT ellipsis = Format & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);
  Integer pos = 0;
  TRect clip{Rect.Left - 1, Rect.Top - 1, Rect.Right + 1, Rect.Bottom + 1};
  do {
    Integer prefix = -1;
    Integer n = NextLine(st, Str, len, pos, buf.Line, buf.Source, buf.Size(), prefix);
    Integer ps = 0, pe = 0;
    if (prefix >= 0) {
      Extent(DC, buf.Line, prefix, ps);
      Extent(DC, buf.Line, prefix + 1, pe);
      // Makes pe the last pixel of the prefix character: extents 14 and 21 give 14..20. LineTo
      // omits its end point, hence the + 1 when the underline is drawn.
      pe -= 1;
    }
    Integer e = 0;
    TSize ext{};
    if (!GetTextExtentPoint32W(DC, buf.Line, n, &ext)) return 0;
    e = (n > 0 ? ext.cx : 0) + st.TM.tmOverhang;
    if (!(Format & DT_CALCRECT) && Rect.Left + Rect.Right > e) {
      // With Left 10, Right 110 and a line of 40, centring gives x = 40. The maximum keeps a line
      // wider than the rectangle at its left edge.
      if (Format & DT_CENTER)
        x = std::max(Rect.Left, (Rect.Left + Rect.Right - e) / 2);
      else if (Format & DT_RIGHT)
        x = std::max(Rect.Left, Rect.Right - e);
    }
    bool shortened = false;
    if (Format & DT_SINGLELINE) {
      if (!(Format & DT_CALCRECT)) {
        if (Format & DT_VCENTER)
          y = Rect.Top + (Rect.Bottom - Rect.Top) / 2 - ext.cy / 2;
        else if (Format & DT_BOTTOM)
          y = Rect.Bottom - ext.cy;
      }
      if (ellipsis && e > st.W) {
        n = Shorten(st, buf.Line, n, buf.Swap, buf.Source, buf.Size());
        shortened = true;
      }
    } else if (!(Format & DT_CALCRECT) && e > st.W &&
               ((Format & DT_WORD_ELLIPSIS) || ((Format & DT_END_ELLIPSIS) && pos >= len))) {
      n = Shorten(st, buf.Line, n, buf.Swap, buf.Source, buf.Size());
      shortened = true;
    }
    if (shortened) {
      if (prefix >= n) prefix = -1;
      if (Format & DT_MODIFYSTRING) {
        // Never more characters than the caller's text holds.
        Integer copy = std::min(n, len);
        std::copy_n(buf.Line, copy, Str);
        if (copy < len) Str[copy] = 0;
      }
      // The shortened line has a new width, which the measured result below depends on.
      if (!GetTextExtentPoint32W(DC, buf.Line, n, &ext)) return 0;
      e = (n > 0 ? ext.cx : 0) + st.TM.tmOverhang;
    }
    if (Format & DT_CALCRECT) {
      widest = std::max(widest, e);
    } else {
      // DT_PREFIXONLY leaves out the text and DT_HIDEPREFIX the underline.
      if (!(Format & DT_PREFIXONLY)) {
        UINT options = (Format & DT_NOCLIP) ? 0u : static_cast<UINT>(ETO_CLIPPED);
        if (Format & DT_RTLREADING) options |= ETO_RTLREADING;
        if (!ExtTextOutW(DC, x, y, options, (Format & DT_NOCLIP) ? nullptr : &clip, buf.Line, static_cast<UINT>(n), nullptr))
          return 0;
      }
      if (prefix >= 0 && !(Format & DT_HIDEPREFIX)) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(DC));
        HGDIOBJ old = SelectObject(DC, pen);
        TPoint oldPos;
        MoveToEx(DC, x + ps, y + st.TM.tmAscent + 1, &oldPos);
        LineTo(DC, x + pe + 1, y + st.TM.tmAscent + 1);
        MoveToEx(DC, oldPos.X, oldPos.Y, nullptr);
        SelectObject(DC, old);
        DeleteObject(pen);
      }
    }
    // When drawing with clipping, a further line needs room for its full height: with height 16
    // and a rectangle from 0 to 40, lines start at 0 and 16 but not at 32. Measuring runs to the
    // end of the text.
    y += lineHeight;
  } while (pos < len && ((Format & DT_CALCRECT) || (Format & DT_NOCLIP) || y <= Rect.Bottom - lineHeight));
  if (Format & DT_CALCRECT) {
    Rect.Right = Rect.Left + widest;
    Rect.Bottom = y;
  }
  return y - Rect.Top;
}

}  // namespace

Integer KytDrawTextW(HDC DC, WideChar* Str, Integer Count, UINT Format, TRect& Rect) {
  // The private flag forces the own layout and is removed before the other bits are interpreted.
  if (KytSIWindowsNT && !(Format & KYT_DT_OWNLAYOUT)) return DrawTextW(DC, Str, Count, &Rect, Format);
  return OwnLayout(DC, Str, Count, Format & ~KYT_DT_OWNLAYOUT, Rect);
}

Integer KytDrawText(HDC DC, const TKytString& Text, Integer Count, UINT Format, TRect& Rect) {
  // DT_MODIFYSTRING writes into the buffer, so the layout gets a copy and the caller's text stays
  // unchanged. Count is limited to the text's length, and a negative one means the whole text.
  TKytString copy = Text;
  Integer n = Count < 0 ? static_cast<Integer>(copy.size()) : std::min<Integer>(Count, static_cast<Integer>(copy.size()));
  return KytDrawTextW(DC, copy.data(), n, Format, Rect);
}

}  // namespace kyt

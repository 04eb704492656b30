/*
 * Holds the two routes of KytDrawTextW against each other: its own layout, chosen with
 * KYT_DT_OWNLAYOUT, and the platform's DrawText. The same text, flags and rectangle go through
 * both, and the returned heights, painted pixels and measured rectangles must match. Further tests
 * pin down the own layout alone, where tab stops, empty text and the limits of the caller's buffer
 * matter.
 */
#include <gtest/gtest.h>

#include "graphics/drawing.h"
#include "graphics/text_draw.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/strings.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using test::TTestSurface;
using TextDrawTest = test::THandleLeakCheck;

// Every instance has the same font and mode, so two surfaces can differ only through the drawing
// done on them. The surface owns its font and deletes it after selecting the old one back.
struct TTahomaSurface : TTestSurface {
  TTahomaSurface(Integer w, Integer h) : TTestSurface(w, h) {
    LOGFONTW lf;
    lf.lfHeight = -11;
    SetLogFontFaceName(lf, u"Tahoma");
    Font = CreateFontIndirectW(&lf);
    Old = SelectObject(DC, Font);
    SetBkMode(DC, TRANSPARENT);
  }
  ~TTahomaSurface() {
    SelectObject(DC, Old);
    DeleteObject(Font);
  }
  // Loops over this surface's size only, so the other one must be at least as large.
  bool SamePixels(const TTahomaSurface& o) const {
    for (Integer y = 0; y < Bmp.Height(); ++y)
      for (Integer x = 0; x < Bmp.Width(); ++x)
        if (At(x, y) != o.At(x, y)) return false;
    return true;
  }
  HFONT Font;
  HGDIOBJ Old;
};

TEST_F(TextDrawTest, OwnLayoutAndPlatformAgree) {
  struct TCase {
    const char16_t* Text;
    UINT Format;
    TRect R;
  } cases[] = {
      {u"Single line", DT_SINGLELINE, Rect(2, 2, 150, 20)},
      {u"Centred", DT_SINGLELINE | DT_CENTER, Rect(0, 0, 150, 20)},
      {u"Right", DT_SINGLELINE | DT_RIGHT, Rect(0, 0, 150, 20)},
      {u"one two three four five six", DT_WORDBREAK, Rect(0, 0, 70, 80)},
      {u"first line\r\nsecond\nthird", 0, Rect(0, 0, 150, 80)},
      {u"&File and &&more", DT_SINGLELINE, Rect(0, 0, 150, 20)},
      {u"E&xit", DT_SINGLELINE | DT_HIDEPREFIX, Rect(0, 0, 150, 20)},
      {u"a\tb\tc", DT_SINGLELINE | DT_EXPANDTABS, Rect(0, 0, 150, 20)},
      {u"A caption that is far too long", DT_SINGLELINE | DT_END_ELLIPSIS, Rect(0, 0, 90, 20)},
      {u"Modify button color", DT_SINGLELINE | DT_WORD_ELLIPSIS, Rect(0, 0, 75, 20)},
      {u"C:\\Themes\\Office\\Scheme.xml", DT_SINGLELINE | DT_PATH_ELLIPSIS, Rect(0, 0, 110, 20)},
      {u"abcdefgh", DT_SINGLELINE | DT_END_ELLIPSIS, Rect(0, 0, 25, 20)},
  };
  for (const TCase& c : cases) {
    TTahomaSurface own(160, 90), platform(160, 90);
    // The calls take writable text and may change the rectangle, so each route gets its own
    // copies.
    TKytString a = c.Text, b = c.Text;
    TRect ra = c.R, rb = c.R;
    Integer ha = KytDrawTextW(own.DC, a.data(), -1, c.Format | KYT_DT_OWNLAYOUT, ra);
    Integer hb = KytDrawTextW(platform.DC, b.data(), -1, c.Format, rb);
    EXPECT_EQ(ha, hb) << KytToUtf8(c.Text);
    EXPECT_TRUE(own.SamePixels(platform)) << KytToUtf8(c.Text);
    // Measuring agrees too.
    TRect ma = c.R, mb = c.R;
    // With no width to start from, the measurement has to find it. Wrapped text keeps its width,
    // because that decides where the lines break.
    if (!(c.Format & DT_WORDBREAK)) ma.Right = mb.Right = 0;
    ma.Bottom = mb.Bottom = 0;
    // The ellipsis flags are removed because they shorten text to the rectangle, and here that
    // rectangle has no size yet.
    KytDrawTextW(own.DC, a.data(), -1, (c.Format | DT_CALCRECT | KYT_DT_OWNLAYOUT) & ~DT_END_ELLIPSIS & ~DT_WORD_ELLIPSIS & ~DT_PATH_ELLIPSIS, ma);
    KytDrawTextW(platform.DC, b.data(), -1, (c.Format | DT_CALCRECT) & ~DT_END_ELLIPSIS & ~DT_WORD_ELLIPSIS & ~DT_PATH_ELLIPSIS, mb);
    EXPECT_EQ(ma, mb) << KytToUtf8(c.Text);
  }
}

TEST_F(TextDrawTest, OwnLayoutMeasuresASingleLineAtTheOrigin) {
  TTahomaSurface s(4, 4);
  TEXTMETRICW tm;
  GetTextMetricsW(s.DC, &tm);
  TSize ext{};
  GetTextExtentPoint32W(s.DC, u"Label", 5, &ext);
  TRect r{};
  TKytString t = u"Label";
  // DT_BOTTOM is the interesting flag: aligning to the bottom of an empty rectangle could move the
  // result above the origin, but a measured rectangle must stay at (0, 0).
  Integer h = KytDrawTextW(s.DC, t.data(), -1, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_BOTTOM | KYT_DT_OWNLAYOUT, r);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(r, Rect(0, 0, ext.cx + tm.tmOverhang, tm.tmHeight));
  // The platform path gives the same.
  TRect p{};
  EXPECT_EQ(KytDrawText(s.DC, u"Label", -1, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_BOTTOM, p), tm.tmHeight);
  EXPECT_EQ(p, r);
}

TEST_F(TextDrawTest, OwnLayoutEdgeCases) {
  TTahomaSurface s(200, 60);
  TEXTMETRICW tm;
  GetTextMetricsW(s.DC, &tm);
  // Empty text: zero width and height, with or without measuring.
  for (UINT f : {0u, static_cast<UINT>(DT_CALCRECT)}) {
    TRect r = Rect(3, 4, 50, 60);
    TKytString e;
    // Makes the text one explicit terminator, which a length of -1 reads as empty.
    e.push_back(0);
    EXPECT_EQ(KytDrawTextW(s.DC, e.data(), -1, f | KYT_DT_OWNLAYOUT, r), 0);
    EXPECT_EQ(r, Rect(3, 4, 3, 4));
  }
  TRect n = Rect(0, 0, 10, 10);
  EXPECT_EQ(KytDrawTextW(s.DC, nullptr, 3, KYT_DT_OWNLAYOUT, n), 0);
  // Three words of which two fit: two lines, the first without its space.
  TSize two{};
  GetTextExtentPoint32W(s.DC, u"alpha beta", 10, &two);
  // Wide enough for two words and three spare pixels. The right edge must come back to the width
  // of the words, without the space at the break.
  TRect w = Rect(0, 0, two.cx + 3, 0);
  TKytString t = u"alpha beta gamma";
  EXPECT_EQ(KytDrawTextW(s.DC, t.data(), -1, DT_CALCRECT | DT_WORDBREAK | KYT_DT_OWNLAYOUT, w), 2 * tm.tmHeight);
  EXPECT_EQ(w.Right, two.cx);
  // The tab stop count comes from every bit above bit 7: 3 << 8 together
  // with DT_CALCRECT (0x400, 4 << 8) gives 7 stops.
  TSize o{}, a{};
  GetTextExtentPoint32W(s.DC, u"o", 1, &o);
  GetTextExtentPoint32W(s.DC, u"a", 1, &a);
  TKytString tab = u"\tx";
  TRect tr{};
  KytDrawTextW(s.DC, tab.data(), -1, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (3u << 8) | KYT_DT_OWNLAYOUT, tr);
  TSize x{}, sp{};
  GetTextExtentPoint32W(s.DC, u"x", 1, &x);
  GetTextExtentPoint32W(s.DC, u" ", 1, &sp);
  // A tab is laid out in whole spaces, and the stop of seven times the width of "o" is rounded
  // down to them. Were "o" 6 pixels wide and a space 4, 42 / 4 gives 10 spaces and "x" would start
  // at 40.
  Integer spaces = (o.cx * 7) / sp.cx;
  EXPECT_EQ(tr.Right, spaces * sp.cx + x.cx);
  // DT_MODIFYSTRING never writes past the caller's text.
  WideChar buf[6] = {u'a', u'b', u'c', u'd', u'e', u'#'};
  TRect er = Rect(0, 0, 1, 20);
  KytDrawTextW(s.DC, buf, 5, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | KYT_DT_OWNLAYOUT, er);
  EXPECT_EQ(buf[5], u'#');
  // Comparing four units includes the terminator. The dots and the terminator fit into the five
  // characters that the call may use, even though a width of 1 has no room for them on screen.
  EXPECT_EQ(TKytString(buf, 4), TKytString(u"...\0", 4)) << "nothing fits: only the ellipsis";
}

TEST_F(TextDrawTest, OwnLayoutPrefixUnderline) {
  TTahomaSurface s(100, 20), plain(100, 20);
  TEXTMETRICW tm;
  GetTextMetricsW(s.DC, &tm);
  TRect r = Rect(0, 0, 100, 20);
  TKytString t = u"&Open", u = u"Open";
  KytDrawTextW(s.DC, t.data(), -1, DT_SINGLELINE | KYT_DT_OWNLAYOUT, r);
  KytDrawTextW(plain.DC, u.data(), -1, DT_SINGLELINE | KYT_DT_OWNLAYOUT, r);
  TSize o{};
  GetTextExtentPoint32W(s.DC, u"O", 1, &o);
  Integer row = tm.tmAscent + 1;
  // The underline is as wide as the measured "O" and begins at column 0, since the removed
  // ampersand takes up no room.
  EXPECT_EQ(s.Row(row, 0), std::string(static_cast<size_t>(o.cx), '#') + std::string(static_cast<size_t>(100 - o.cx), '.'));
  EXPECT_EQ(plain.Row(row, 0), std::string(100, '.'));
}

}  // namespace
}  // namespace kyt

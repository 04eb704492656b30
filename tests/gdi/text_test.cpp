/*
 * Draws text into small in-memory bitmaps and compares the painted pixels with what the measuring
 * calls report for the same device context. Most tests build a TTextSurface around a font from
 * MakeFont, draw, and then read the result back through Ink(), Row() or At(). Expected positions
 * come from GetTextExtentPoint32W and GetTextMetricsW rather than from stored pictures, so the two
 * sides have to agree with each other. The fonts and regions created here are also deleted here,
 * the fonts by the surface that holds them and the regions by the code that made them.
 */
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using test::TTestSurface;
using TextTest = test::THandleLeakCheck;

// The color that Ink() takes as unpainted. It works because a TTestSurface made without a fill
// color starts out white.
constexpr COLORREF kWhite = 0xFFFFFF;

// Follows the GDI sign rule for the height: -11 asks for characters 11 pixels high without
// internal leading, 13 for a cell 13 pixels high. The caller owns the returned font; in these
// tests a TTextSurface takes it over at once.
HFONT MakeFont(const char16_t* face, Integer height, bool bold = false, bool italic = false, bool underline = false) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  SetLogFontFaceName(lf, face);
  return CreateFontIndirectW(&lf);
}

// A surface with a font selected and a transparent background.
struct TTextSurface : TTestSurface {
  // Takes ownership of f and keeps the font that was selected before, which the destructor needs.
  // The transparent mode matters to Ink(): with an opaque background the whole text cell would
  // count as painted, not just the glyphs.
  TTextSurface(Integer w, Integer h, HFONT f, TPixelFormat pf = pf24bit) : TTestSurface(w, h, pf), Font(f) {
    OldFont = SelectObject(DC, f);
    SetBkMode(DC, TRANSPARENT);
  }
  ~TTextSurface() {
    // GDI does not delete a font that is still selected, so the old one goes back first. This body
    // runs before the base destructor, so DC is still valid here.
    SelectObject(DC, OldFont);
    DeleteObject(Font);
  }
  // Bounding box of everything not white; empty when nothing is painted.
  TRect Ink() const {
    // The box starts inside out, with the left and top edges beyond any surface used here, so the
    // first painted pixel sets all four sides. Right and bottom are exclusive: a single pixel at
    // (3, 4) gives {3, 4, 4, 5}.
    TRect r{1 << 20, 1 << 20, -1, -1};
    for (Integer y = 0; y < Bmp.Height(); ++y)
      for (Integer x = 0; x < Bmp.Width(); ++x)
        if (At(x, y) != kWhite) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    // One painted pixel makes Right at least 1, so a negative value means that the loop found
    // nothing.
    return r.Right < 0 ? TRect{} : r;
  }
  HFONT Font;
  HGDIOBJ OldFont;
};

TEST_F(TextTest, TahomaMetricsFollowTheHeightConvention) {
  TTextSurface s(4, 4, MakeFont(u"Tahoma", -11));
  TEXTMETRICW tm;
  ASSERT_TRUE(GetTextMetricsW(s.DC, &tm));
  // The cell is ascent plus descent, 11 + 2 = 13. The font was asked for 11, and the difference of
  // 2 is the internal leading.
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmAscent, 11);
  EXPECT_EQ(tm.tmDescent, 2);
  EXPECT_EQ(tm.tmInternalLeading, 2) << "character height 11 of a 13-pixel cell";
  EXPECT_EQ(tm.tmExternalLeading, 0);
  EXPECT_GT(tm.tmAveCharWidth, 3);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(tm.tmOverhang, 0);
  WideChar face[32];
  GetTextFaceW(s.DC, 32, face);
  EXPECT_EQ(TKytString(face), u"Tahoma");
  // A positive height is the cell height.
  TTextSurface c(4, 4, MakeFont(u"Tahoma", 13));
  GetTextMetricsW(c.DC, &tm);
  EXPECT_EQ(tm.tmHeight, 13);
  // Takes the leading off the cell again: 11 - 2 + 2 = 11. A cell height of 13 therefore leads to
  // the same character height as the -11 above.
  EXPECT_EQ(tm.tmAscent - tm.tmInternalLeading + tm.tmDescent, 11);
  TEXTMETRICA ta;
  ASSERT_TRUE(GetTextMetricsA(c.DC, &ta));
  EXPECT_EQ(ta.tmHeight, 13);
  EXPECT_EQ(ta.tmBreakChar, ' ');
}

TEST_F(TextTest, UnknownFaceFallsBackAndStillDraws) {
  TTextSurface s(120, 20, MakeFont(u"No Such Face Anywhere", -12));
  WideChar face[32];
  // The face name that comes back is left unchecked, so the test does not depend on which font is
  // substituted, only on there being one.
  ASSERT_GT(GetTextFaceW(s.DC, 32, face), 0);
  EXPECT_TRUE(TextOutW(s.DC, 0, 0, u"Fallback", 8));
  EXPECT_FALSE(s.Ink().IsEmpty());
}

TEST_F(TextTest, InkLiesWithinTheMeasuredExtent) {
  // Wide capitals, tails, accents and slashes are the shapes most likely to leave their cells,
  // above all in italics.
  const char16_t* texts[] = {u"The quick brown fox", u"WAVE jjj ÄÖÜ", u"Modify button color", u"ffi /// |||", u"x"};
  struct TStyle {
    Integer Height;
    bool Bold, Italic, Underline;
  } styles[] = {{-11, false, false, false}, {-13, true, false, false}, {-11, false, true, false},
                {-13, false, false, true},  {-13, false, true, true}};
  // Five styles times five texts, each on a fresh surface, because Ink() would otherwise include
  // what an earlier pass painted.
  for (const TStyle& st : styles)
    for (const char16_t* t : texts) {
      TKytString text(t);
      TTextSurface s(300, 40, MakeFont(u"Tahoma", st.Height, st.Bold, st.Italic, st.Underline));
      TSize ext{};
      ASSERT_TRUE(GetTextExtentPoint32W(s.DC, text.data(), static_cast<Integer>(text.size()), &ext));
      // Starting at (10, 5) leaves a margin on the left and above. Ink that spilled out there
      // would show up in the box instead of being cut off by the edge of the bitmap.
      ExtTextOutW(s.DC, 10, 5, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
      TRect ink = s.Ink();
      ASSERT_FALSE(ink.IsEmpty());
      EXPECT_GE(ink.Left, 10);
      EXPECT_GE(ink.Top, 5);
      EXPECT_LE(ink.Right, 10 + ext.cx) << KytToUtf8(text) << " height " << st.Height << " italic " << st.Italic;
      EXPECT_LE(ink.Bottom, 5 + ext.cy);
      // The extent is not loose either: the ink reaches its last few pixels.
      EXPECT_GE(ink.Right, 10 + ext.cx - 4) << KytToUtf8(text);
    }
}

TEST_F(TextTest, AlignmentPlacesTheReferencePoint) {
  TTextSurface s(200, 40, MakeFont(u"Tahoma", -11));
  TEXTMETRICW tm;
  GetTextMetricsW(s.DC, &tm);
  TSize ext{};
  GetTextExtentPoint32W(s.DC, u"Hxy", 3, &ext);
  // With these flags the point given to TextOutW is the right end of the text on its base line, so
  // the string should cover the columns from 100 - ext.cx up to 100.
  SetTextAlign(s.DC, TA_RIGHT | TA_BASELINE);
  TextOutW(s.DC, 100, 20, u"Hxy", 3);
  TRect ink = s.Ink();
  EXPECT_LE(ink.Right, 100);
  EXPECT_GE(ink.Left, 100 - ext.cx);
  // "H" sits on the base line, "y" descends below it.
  EXPECT_LE(ink.Top, 20 - 6);
  // Bottom is exclusive, so a value above 20 means that row 20, the first one below the base line,
  // has ink. With the descent of 2 that Tahoma has at this height, the lower limit is 22.
  EXPECT_GT(ink.Bottom, 20);
  EXPECT_LE(ink.Bottom, 20 + tm.tmDescent);
}

TEST_F(TextTest, ExtTextOutClipsAndFills) {
  TTextSurface s(100, 20, MakeFont(u"Tahoma", -11));
  SetTextColor(s.DC, RGB(0, 0, 0));
  SetBkColor(s.DC, RGB(0, 255, 0));
  TRect clip = Rect(5, 2, 30, 10);
  // One rectangle serves as both fill area and clip. The text starts at (0, 0), outside it, so
  // glyph pixels left of column 5 or above row 2 would make the box larger than the clip. The
  // green fill counts as ink because it is not white.
  ExtTextOutW(s.DC, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &clip, u"WWWWWWWWWW", 10, nullptr);
  TRect ink = s.Ink();
  EXPECT_EQ(ink, clip) << "opaque fill covers the rectangle, nothing outside";
  // The opaque background mode fills the text's cells.
  TTextSurface o(100, 20, MakeFont(u"Tahoma", -11));
  // Undoes the transparent mode set by the surface's constructor, so that the cells are filled as
  // well.
  SetBkMode(o.DC, OPAQUE);
  SetBkColor(o.DC, RGB(0, 255, 0));
  TSize ext{};
  GetTextExtentPoint32W(o.DC, u"ab", 2, &ext);
  TextOutW(o.DC, 3, 4, u"ab", 2);
  EXPECT_EQ(o.Ink(), Bounds(3, 4, ext.cx, ext.cy));
}

TEST_F(TextTest, ExtentsOfPrefixesAndFit) {
  TTextSurface s(4, 4, MakeFont(u"Tahoma", -11));
  TKytString t = u"abcdef";
  Integer dx[6];
  Integer fit = 0;
  TSize ext{};
  // The limit of 20 pixels affects only fit. The widths in dx are expected for all six characters,
  // even those past the limit.
  ASSERT_TRUE(GetTextExtentExPointW(s.DC, t.data(), 6, 20, &fit, dx, &ext));
  EXPECT_EQ(dx[5], ext.cx);
  for (Integer i = 0; i < 6; ++i) {
    TSize part{};
    GetTextExtentPoint32W(s.DC, t.data(), i + 1, &part);
    // dx holds running totals, not single widths: dx[i] covers the first i + 1 characters, which
    // is why dx[5] equals the whole extent.
    EXPECT_EQ(dx[i], part.cx);
  }
  // fit is a count, so dx[fit - 1] belongs to the last character that fits and dx[fit] to the
  // first that does not. The check on fit keeps the second index inside the array when all six
  // fit.
  EXPECT_LE(dx[fit - 1], 20);
  if (fit < 6) {
    EXPECT_GT(dx[fit], 20);
  }
  // A null pointer is an error only when characters are asked for; with a count of zero it is
  // valid and measures as zero wide.
  EXPECT_FALSE(GetTextExtentPoint32W(s.DC, nullptr, 3, &ext));
  EXPECT_TRUE(GetTextExtentPoint32W(s.DC, nullptr, 0, &ext));
  EXPECT_EQ(ext.cx, 0);
}

// The width TextOutExtent answers is the measured extent, whatever is
// drawn: italic overhang, extra spacing, a surrogate pair, nothing at all,
// and a clip that leaves nothing to paint.
TEST_F(TextTest, TextOutExtentIsTheMeasuredExtent) {
  // The third text is four UTF-16 units for three characters, and the last one has no units at
  // all. The counts passed below are units.
  const TKytString texts[] = {u"Modify button color", u"W", u"a\U0001F600b", u""};
  for (bool italic : {false, true})
    for (Integer extra : {0, 2})
      for (bool clipped : {false, true})
        for (const TKytString& t : texts) {
          TTextSurface s(200, 20, MakeFont(u"Tahoma", -11, false, italic));
          SetTextCharacterExtra(s.DC, extra);
          // Intersecting with an empty rectangle leaves an empty clip region: nothing can be
          // painted, yet the width still has to be reported.
          if (clipped) IntersectClipRect(s.DC, 0, 0, 0, 0);
          TSize ext{};
          GetTextExtentPoint32W(s.DC, t.data(), static_cast<Integer>(t.size()), &ext);
          // No extent is negative, so -1 exposes a call that returns without setting the width.
          Integer width = -1;
          EXPECT_TRUE(TextOutExtent(s.DC, 3, 2, t.data(), static_cast<UINT>(t.size()), width));
          EXPECT_EQ(width, ext.cx) << italic << extra << clipped << t.size();
          // TextOutExtent draws as well as measures, so ink must be present in exactly the cases
          // that have both text and a clip to paint in.
          EXPECT_EQ(s.Ink().IsEmpty(), clipped || t.empty());
        }
}

TEST_F(TextTest, DrawTextMeasuresAndWraps) {
  TTextSurface s(200, 100, MakeFont(u"Tahoma", -11));
  TEXTMETRICW tm;
  GetTextMetricsW(s.DC, &tm);
  TSize ext{};
  GetTextExtentPoint32W(s.DC, u"Hello", 5, &ext);
  TRect r{};
  // A length of -1 means that the text runs to its terminator. With DT_CALCRECT the call writes
  // the measured size into r and returns the height.
  EXPECT_EQ(DrawTextW(s.DC, u"Hello", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX), tm.tmHeight);
  EXPECT_EQ(r, Rect(0, 0, ext.cx, tm.tmHeight));
  EXPECT_EQ(s.Ink(), TRect{}) << "measuring draws nothing";
  // Three words of which two fit: two lines.
  TSize two{};
  GetTextExtentPoint32W(s.DC, u"one two", 7, &two);
  // Two spare pixels let "one two" fit but not a third word. The rectangle then shrinks to the
  // longest line, and the space at the break is not counted, so Right ends at two.cx.
  TRect w = Rect(0, 0, two.cx + 2, 0);
  EXPECT_EQ(DrawTextW(s.DC, u"one two three", -1, &w, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  EXPECT_EQ(w.Right, two.cx);
  // Line breaks.
  TRect l{};
  // "\r\n" is one break, so the text has two breaks and three lines. The rectangle has no width,
  // which does no harm because nothing wraps without DT_WORDBREAK.
  EXPECT_EQ(DrawTextW(s.DC, u"a\r\nb\nc", -1, &l, DT_CALCRECT), 3 * tm.tmHeight);
  // Empty text.
  TRect e = Rect(5, 5, 50, 50);
  // Empty text pulls the right and bottom edges back to the left and top ones, whatever size was
  // passed in.
  EXPECT_EQ(DrawTextW(s.DC, u"", 0, &e, DT_CALCRECT), 0);
  EXPECT_EQ(e, Rect(5, 5, 5, 5));
}

TEST_F(TextTest, DrawTextPrefixesUnderlineTheMnemonic) {
  TTextSurface a(100, 20, MakeFont(u"Tahoma", -11));
  TTextSurface b(100, 20, MakeFont(u"Tahoma", -11));
  TTextSurface c(100, 20, MakeFont(u"Tahoma", -11));
  TRect r = Rect(0, 0, 100, 20);
  DrawTextW(a.DC, u"&File", -1, &r, DT_SINGLELINE);
  DrawTextW(b.DC, u"File", -1, &r, DT_SINGLELINE);
  DrawTextW(c.DC, u"&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
  TEXTMETRICW tm;
  GetTextMetricsW(a.DC, &tm);
  TSize f{};
  GetTextExtentPoint32W(a.DC, u"F", 1, &f);
  // The underline row: the width of "F" and nothing else.
  Integer row = tm.tmAscent + 1;
  // Row() gives one character per pixel, '#' where the pixel has the color asked for and '.'
  // elsewhere.
  std::string expected = std::string(static_cast<size_t>(f.cx), '#') + std::string(static_cast<size_t>(100 - f.cx), '.');
  EXPECT_EQ(a.Row(row, 0), expected);
  EXPECT_EQ(b.Row(row, 0), std::string(100, '.'));
  EXPECT_EQ(c.Row(row, 0), std::string(100, '.'));
  // "&&" draws one ampersand and no underline.
  TTextSurface d(100, 20, MakeFont(u"Tahoma", -11));
  TTextSurface e(100, 20, MakeFont(u"Tahoma", -11));
  // DT_NOPREFIX takes the ampersand as it stands, which makes "A&B" the reference picture for
  // "A&&B". Asking Row() for white compares the shape of all the ink, including blended edges.
  DrawTextW(d.DC, u"A&&B", -1, &r, DT_SINGLELINE);
  DrawTextW(e.DC, u"A&B", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  for (Integer y = 0; y < 20; ++y) EXPECT_EQ(d.Row(y, kWhite), e.Row(y, kWhite));
}

TEST_F(TextTest, DrawTextEllipsesShortenToTheWidth) {
  TTextSurface s(300, 20, MakeFont(u"Tahoma", -11));
  // Runs one ellipsis mode and returns the text as DrawTextW left it. DT_MODIFYSTRING makes the
  // call write into its argument, hence the copy in buf.
  auto shorten = [&](const char16_t* text, Integer width, UINT flags) {
    TKytString buf(text);
    TRect r = Rect(0, 0, width, 20);
    DrawTextW(s.DC, buf.data(), static_cast<Integer>(buf.size()), &r, flags | DT_SINGLELINE | DT_MODIFYSTRING);
    // The shortened text can be shorter than buf, so its length is read anew from the terminator.
    TKytString out(buf.c_str());
    TSize ext{};
    GetTextExtentPoint32W(s.DC, out.data(), static_cast<Integer>(out.size()), &ext);
    EXPECT_LE(ext.cx, width) << KytToUtf8(out);
    return out;
  };
  EXPECT_EQ(shorten(u"Short", 200, DT_END_ELLIPSIS), u"Short");
  TKytString end = shorten(u"A rather long caption", 60, DT_END_ELLIPSIS);
  EXPECT_EQ(end.substr(end.size() - 3), u"...");
  // Searching backwards from position 0 can match only there, so this tests that the text before
  // the dots is an unchanged beginning of the caption.
  EXPECT_EQ(TKytString(u"A rather long caption").rfind(end.substr(0, end.size() - 3), 0), 0u);
  TKytString word = shorten(u"Modify button color", 75, DT_WORD_ELLIPSIS);
  // Both answers stop after a whole word; which of them fits into 75 pixels depends on the glyph
  // widths.
  EXPECT_TRUE(word == u"Modify..." || word == u"Modify button...") << KytToUtf8(word);
  TKytString path = shorten(u"C:\\Themes\\Office\\Scheme.xml", 110, DT_PATH_ELLIPSIS);
  // A path is cut in the middle, so the file name has to survive behind the dots.
  EXPECT_NE(path.find(u"...\\Scheme.xml"), TKytString::npos) << KytToUtf8(path);
}

TEST_F(TextTest, DrawTextAlignsWithinTheRectangle) {
  TSize ext{};
  // Each call paints on its own surface. ext is set anew every time, but to the same value, since
  // text and font do not change.
  auto inkOf = [&](UINT flags) {
    TTextSurface s(120, 40, MakeFont(u"Tahoma", -11));
    GetTextExtentPoint32W(s.DC, u"Mid", 3, &ext);
    TRect r = Rect(10, 5, 110, 35);
    DrawTextW(s.DC, u"Mid", -1, &r, flags | DT_SINGLELINE);
    return s.Ink();
  };
  TRect left = inkOf(DT_LEFT), center = inkOf(DT_CENTER | DT_VCENTER), right = inkOf(DT_RIGHT | DT_BOTTOM);
  EXPECT_GE(left.Left, 10);
  EXPECT_LE(left.Right, 10 + ext.cx);
  // Half of the free width goes on each side. Were the text 20 pixels wide, (100 - 20) / 2 = 40
  // would put it in columns 50 to 70.
  EXPECT_GE(center.Left, 10 + (100 - ext.cx) / 2);
  EXPECT_LE(center.Right, 10 + (100 - ext.cx) / 2 + ext.cx);
  // A 13-pixel cell centred in 30 rows starts about 8 rows down, near row 13, so ink at row 9 or
  // above would mean that the text was not centred.
  EXPECT_GT(center.Top, 5 + 4);
  EXPECT_LE(right.Right, 110);
  EXPECT_GE(right.Left, 110 - ext.cx);
  EXPECT_LE(right.Bottom, 35);
  EXPECT_GT(right.Top, center.Top);
}

// Glyph rows are cut to the clipping once and blended as runs: a clip region
// of several rectangles (one with a hole), an ETO_CLIPPED box and both pixel
// formats must paint exactly the pixels of the unclipped text inside the clip
// and nothing outside it, the direct 32-bit blend matching the general one.
TEST_F(TextTest, ClippedTextPaintsTheUnclippedPixelsInsideTheClip) {
  const TKytString text(u"Clipping WAVE jjj ÄÖÜ ffi");
  const COLORREF ink = RGB(200, 30, 90);
  // Both passes share this code and differ only in clipping: without ETO_CLIPPED the box has no
  // effect on the output.
  auto draw = [&](bool clipped, TTextSurface& s) {
    SetTextColor(s.DC, ink);
    TRect box = Rect(4, 3, 150, 24);
    if (clipped) {
      HRGN rgn = CreateRectRgn(0, 0, 120, 30);
      HRGN hole = CreateRectRgn(20, 8, 47, 14);
      HRGN more = CreateRectRgn(130, 0, 200, 12);
      CombineRgn(rgn, rgn, hole, RGN_DIFF);
      CombineRgn(rgn, rgn, more, RGN_OR);
      // The device context keeps a copy of the region, so all three handles can be deleted right
      // away.
      SelectClipRgn(s.DC, rgn);
      DeleteObject(rgn);
      DeleteObject(hole);
      DeleteObject(more);
    }
    ExtTextOutW(s.DC, 2, 2, clipped ? UINT{ETO_CLIPPED} : UINT{0}, &box, text.data(), static_cast<UINT>(text.size()), nullptr);
  };
  // States the same area as plain comparisons, independent of the region code. (30, 10) is in the
  // hole, (125, 5) in the gap between the rectangles, and (135, 5) is inside. The box also cuts
  // the right-hand rectangle off at column 150.
  auto inside = [](Integer x, Integer y) {
    bool inRgn = (x < 120 && y < 30 && !(x >= 20 && x < 47 && y >= 8 && y < 14)) || (x >= 130 && x < 200 && y < 12);
    return inRgn && x >= 4 && x < 150 && y >= 3 && y < 24;
  };
  // The unclipped picture is made once, in the surface's default format, and serves as the
  // reference for both pixel formats.
  TTextSurface plain(220, 30, MakeFont(u"Tahoma", -15, true));
  draw(false, plain);
  for (TPixelFormat pf : {pf24bit, pf32bit}) {
    TTextSurface s(220, 30, MakeFont(u"Tahoma", -15, true), pf);
    draw(true, s);
    Integer painted = 0;
    for (Integer y = 0; y < 30; ++y)
      for (Integer x = 0; x < 220; ++x) {
        COLORREF want = inside(x, y) ? plain.At(x, y) : kWhite;
        ASSERT_EQ(s.At(x, y), want) << "pixel " << x << "," << y << " format " << static_cast<int>(pf);
        painted += want != kWhite;
      }
    // If no text were drawn at all, every comparison above would be white against white and pass;
    // this count rules that out.
    EXPECT_GT(painted, 100);
  }
}

}  // namespace
}  // namespace kyt

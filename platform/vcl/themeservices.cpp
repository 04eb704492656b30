// [SECTION] Element parts and states
// [SECTION] Theme handles and switches
// [SECTION] Painting helpers
// [SECTION] Visual-styles functions
// [SECTION] TThemeServices
#include "platform/vcl/themeservices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"

namespace kyt {

// [SECTION] Element parts and states

namespace {

// One run of consecutive detail ordinals that belong to a single part. PartsOf lists these runs
// and ElementDetailsOf searches them to turn an ordinal into a part and a state.
struct TPartRange {
  Integer Part;
  Integer Base;   // ordinal of the part's first state
  Integer Count;  // number of states
};

// The parts of each element's detail enumeration: member 0 is "don't care",
// member 1 the root, then every part's states in order.
std::vector<TPartRange> PartsOf(TThemedElement e) {
  // Builds equal runs laid end to end, with parts numbered from 1. For teSpin, uniform(4, 2, 4)
  // gives parts 1 to 4 the bases 2, 6, 10 and 14.
  auto uniform = [](Integer parts, Integer first, Integer states) {
    std::vector<TPartRange> v;
    for (Integer p = 1; p <= parts; ++p) v.push_back({p, first + (p - 1) * states, states});
    return v;
  };
  // The numbers must follow the detail enumerations: a part's base is the previous base plus the
  // previous count. For teButton, part 2 starts at 7 with 8 states, so part 3 starts at 15. Adding
  // a state to an enumeration shifts all the bases after it.
  switch (e) {
    case teButton: return {{1, 2, 5}, {2, 7, 8}, {3, 15, 12}, {4, 27, 2}, {5, 29, 1}};
    case teComboBox: return {{1, 2, 4}};
    case teEdit: return {{1, 2, 7}, {2, 9, 1}};
    case teExplorerBar:
      return {{1, 2, 3},  {2, 5, 3},  {3, 8, 6},   {4, 14, 3},  {5, 17, 1},  {6, 18, 3},
              {7, 21, 3}, {8, 24, 1}, {9, 25, 1}, {10, 26, 3}, {11, 29, 3}, {12, 32, 1}};
    case teHeader: return {{1, 2, 3}, {2, 5, 3}, {3, 8, 3}, {4, 11, 2}};
    case teListView: return {{1, 2, 5}, {2, 7, 1}, {3, 8, 1}, {4, 9, 1}, {5, 10, 1}};
    case teProgress: return uniform(4, 2, 1);
    case teScrollBar: {
      // Part 1 takes ordinals 2 to 17, parts 2 to 9 take four each from 18 to 49, and part 10
      // takes 50 and 51.
      std::vector<TPartRange> v{{1, 2, 16}};
      for (Integer p = 2; p <= 9; ++p) v.push_back({p, 18 + (p - 2) * 4, 4});
      v.push_back({10, 50, 2});
      return v;
    }
    case teSpin: return uniform(4, 2, 4);
    case teStatus: return uniform(3, 2, 1);
    case teTab: {
      std::vector<TPartRange> v = uniform(8, 2, 5);
      v.push_back({9, 42, 1});
      v.push_back({10, 43, 1});
      return v;
    }
    case teToolBar: return uniform(6, 2, 6);
    case teToolTip: return {{1, 2, 2}, {2, 4, 2}, {3, 6, 2}, {4, 8, 2}, {5, 10, 3}};
    case teTrackBar:
      return {{1, 2, 1},   {2, 3, 1},   {3, 4, 5},   {4, 9, 5},  {5, 14, 5},
              {6, 19, 5},  {7, 24, 5},  {8, 29, 5},  {9, 34, 1}, {10, 35, 1}};
    case teTreeview: return {{1, 2, 5}, {2, 7, 2}, {3, 9, 1}};
    case teWindow: {
      std::vector<TPartRange> v;
      // The runs join without gaps: parts 1 to 6 cover 2 to 19, parts 7 to 12 cover 20 to 31,
      // parts 13 to 28 cover 32 to 95, part 29 is 96, and parts 30 to 37 cover 97 to 104.
      for (Integer p = 1; p <= 6; ++p) v.push_back({p, 2 + (p - 1) * 3, 3});
      for (Integer p = 7; p <= 12; ++p) v.push_back({p, 20 + (p - 7) * 2, 2});
      for (Integer p = 13; p <= 28; ++p) v.push_back({p, 32 + (p - 13) * 4, 4});
      v.push_back({29, 96, 1});
      for (Integer p = 30; p <= 37; ++p) v.push_back({p, 97 + (p - 30), 1});
      return v;
    }
    // Elements without a table get an empty list, so ElementDetailsOf finds no part for them.
    default: return {};
  }
}

}  // namespace

// Finds the run that holds the ordinal and counts the state from its base. For teButton, ordinal 9
// lies in the run 7 to 14, which gives part 2, state 3. Ordinals 0 and 1, and those past the last
// run, match nothing and leave Part and State as a new details record has them.
TThemedElementDetails ElementDetailsOf(TThemedElement Element, Integer DetailOrdinal) {
  TThemedElementDetails d;
  d.Element = Element;
  for (const TPartRange& r : PartsOf(Element))
    if (DetailOrdinal >= r.Base && DetailOrdinal < r.Base + r.Count) {
      d.Part = r.Part;
      // States count from 1, so the first ordinal of a run is state 1.
      d.State = DetailOrdinal - r.Base + 1;
      return d;
    }
  return d;
}

// The table is indexed by the element's ordinal, so its order must match TThemedElement.
// OpenThemeData searches the same names, and a name out of place would yield the handle of another
// element.
TKytString ThemeClassName(TThemedElement Element) {
  static const char* const names[] = {"BUTTON",   "CLOCK",     "COMBOBOX", "EDIT",     "EXPLORERBAR", "HEADER",
                                      "LISTVIEW", "MENU",      "PAGE",     "PROGRESS", "REBAR",       "SCROLLBAR",
                                      "SPIN",     "STARTPANEL", "STATUS",  "TAB",      "TASKBAND",    "TASKBAR",
                                      "TOOLBAR",  "TOOLTIP",   "TRACKBAR", "TRAYNOTIFY", "TREEVIEW",  "WINDOW"};
  // The unsigned index lets one comparison reject negative values as well as those past the end;
  // both give an empty string.
  unsigned i = Element;
  return i < sizeof names / sizeof names[0] ? Utf8ToKyt(names[i]) : TKytString();
}

// [SECTION] Theme handles and switches

namespace {
// Set during static initialization. Themes start out available unless KYT_THEMES is exactly "0";
// an unset variable, an empty one or a word such as "false" leaves them on.
bool gAvailable = [] {
  const char* v = std::getenv("KYT_THEMES");
  return !(v && std::strcmp(v, "0") == 0);
}();
bool gAppThemed = true;

// Theme handles are the element ordinal + 1.
bool ElementOfTheme(HTHEME h, TThemedElement& e) {
  // Handle 0 stands for no theme, which is why the ordinals are shifted by one. On failure e is
  // left unset, so callers must test the result before they use it.
  if (h < 1 || h > static_cast<HTHEME>(TThemedElementCount)) return false;
  e = static_cast<TThemedElement>(h - 1);
  return true;
}
}  // namespace

void SetThemesAvailable(bool Available) { gAvailable = Available; }
void SetAppThemed(bool Themed) { gAppThemed = Themed; }
bool IsThemeActive() { return gAvailable; }
// Both switches must be on. IsThemeActive reports the first one alone, so it can be true while the
// application itself is unthemed.
bool IsAppThemed() { return gAvailable && gAppThemed; }

// The window plays no part in the choice. With themes off the result is 0, which the drawing
// functions reject with E_INVALIDARG. For "Foo; Button" the first name matches nothing and the
// second, trimmed, matches index 0 of the name table, so the handle is 1.
HTHEME OpenThemeData(HWND, const TKytString& ClassList) {
  if (!IsAppThemed()) return 0;
  // The first known name of a ';'-separated list.
  size_t start = 0;
  // The test admits start equal to the size, which happens for an empty list or after a trailing
  // semicolon. The search then finds no further semicolon and the loop ends at the break.
  while (start <= ClassList.size()) {
    size_t semi = ClassList.find(u';', start);
    TKytString name = Trim(ClassList.substr(start, semi == TKytString::npos ? TKytString::npos : semi - start));
    for (int e = 0; e < TThemedElementCount; ++e)
      if (SameText(name, ThemeClassName(static_cast<TThemedElement>(e)))) return static_cast<HTHEME>(e + 1);
    if (semi == TKytString::npos) break;
    start = semi + 1;
  }
  return 0;
}

// A handle is just a number and owns nothing, so closing only checks its range. Closing the same
// handle twice succeeds both times, and it stays usable afterwards.
HRESULT CloseThemeData(HTHEME hTheme) {
  TThemedElement e;
  return ElementOfTheme(hTheme, e) ? S_OK : E_INVALIDARG;
}

// [SECTION] Painting helpers

namespace {

// Goes num/den of the way from a to b in each colour channel, truncating toward zero: from 242 to
// 207 at 1/4 gives 242 - 8 = 234. The channels are signed because the difference may be negative,
// and num must stay within 0 to den or a channel would spill into its neighbour. A den of 0 counts
// as 1.
COLORREF Mix(COLORREF a, COLORREF b, Integer num, Integer den) {
  auto ch = [&](int shift) {
    Integer x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    return static_cast<COLORREF>(x + (y - x) * num / std::max(den, 1)) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

void Fill(HDC dc, const TRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void VGradient(HDC dc, const TRect& r, COLORREF top, COLORREF bottom) {
  Integer h = r.Height();
  // Dividing by h - 1 makes the last row exactly the bottom colour. A single row has a divisor of
  // 0, which Mix raises to 1, and so takes the top colour; an empty rectangle draws nothing.
  for (Integer y = 0; y < h; ++y) Fill(dc, Rect(r.Left, r.Top + y, r.Right, r.Top + y + 1), Mix(top, bottom, y, h - 1));
}

void Frame(HDC dc, const TRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// A frame with its corner pixels left out (a soft rounded look).
void SoftFrame(HDC dc, const TRect& r, COLORREF c) {
  // Below three pixels the shortened edges would be empty or nearly so, so a small rectangle gets
  // a plain frame instead.
  if (r.Width() < 3 || r.Height() < 3) return Frame(dc, r, c);
  Fill(dc, Rect(r.Left + 1, r.Top, r.Right - 1, r.Top + 1), c);
  Fill(dc, Rect(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom), c);
  Fill(dc, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), c);
  Fill(dc, Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1), c);
}

void Ellipse(HDC dc, const TRect& r, COLORREF fill, COLORREF border) {
  HBRUSH b = CreateSolidBrush(fill);
  HPEN p = CreatePen(PS_SOLID, 1, border);
  // The previous brush and pen are kept so that they can be selected back before the new ones are
  // deleted; GDI objects must not be deleted while a device context still has them selected.
  HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
  ::kyt::Ellipse(dc, r.Left, r.Top, r.Right, r.Bottom);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(b);
  DeleteObject(p);
}

void CheckMark(HDC dc, Integer x, Integer y, COLORREF c) {
  // Vertical offset of each of the seven columns: the stroke falls to 4 at the third column and
  // climbs to 0 at the last. Columns are three pixels high, so the mark fills 7 by 7 pixels and
  // sits with a margin of 3 in the 13 pixel box.
  static const Integer drop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (Integer i = 0; i < 7; ++i) Fill(dc, Rect(x + i, y + drop[i], x + i + 1, y + drop[i] + 3), c);
}

// Border and gradient of a button-like face in state 1 normal, 2 hot,
// 3 pressed, 4 disabled, 5 defaulted.
void Face(HDC dc, const TRect& r, Integer state) {
  struct {
    COLORREF Border, Top, Bottom;
  } faces[] = {
      {RGB(112, 112, 112), RGB(242, 242, 242), RGB(207, 207, 207)},
      {RGB(60, 127, 177), RGB(234, 246, 253), RGB(167, 217, 245)},
      {RGB(44, 98, 139), RGB(194, 228, 246), RGB(109, 183, 222)},
      {RGB(173, 178, 181), RGB(244, 244, 244), RGB(244, 244, 244)},
      {RGB(60, 127, 177), RGB(234, 242, 248), RGB(190, 214, 234)},
  };
  // Clamping keeps the index inside the table: state 0 looks normal, and anything above 5 looks
  // defaulted.
  auto& f = faces[std::clamp(state, 1, 5) - 1];
  TRect in = r;
  // The gradient stays inside the border, and SoftFrame skips the corners, so the four corner
  // pixels keep whatever was there before.
  InflateRect(in, -1, -1);
  VGradient(dc, in, f.Top, f.Bottom);
  SoftFrame(dc, r, f.Border);
}

// Paints one part in a state, choosing first by element and then by part. Parts that a case does
// not handle leave the switch and get the flat face at the end, so an unknown combination still
// paints something. Clipping and handle checks are left to DrawThemeBackground.
bool DrawBackground(TThemedElement e, HDC dc, Integer part, Integer state, const TRect& r) {
  switch (e) {
    case teButton:
      if (part == 1) {
        Face(dc, r, state);
        return true;
      }
      if (part == 2 || part == 3) {
        // Radio (states 1-8: unchecked N/H/P/D, checked N/H/P/D); check box
        // (1-12: unchecked, checked, mixed, each N/H/P/D).
        Integer look = (state - 1) % 4 + 1;
        // For a check box, state 7 gives look 3 and kind 1: checked and pressed. State 12 gives
        // look 4 and kind 2: mixed and disabled.
        Integer kind = (state - 1) / 4;  // 0 unchecked, 1 checked, 2 mixed
        // The box sits at the left edge, centred vertically: in a height of 20 it starts 3 pixels
        // down. Its size must agree with the 13 by 13 that GetThemePartSize reports.
        TRect box = Bounds(r.Left, r.Top + (r.Height() - 13) / 2, 13, 13);
        COLORREF border = look == 4 ? RGB(173, 178, 181) : look == 1 ? RGB(142, 143, 143) : RGB(60, 127, 177);
        COLORREF fill = look == 4 ? RGB(244, 244, 244) : look == 3 ? RGB(194, 228, 246) : RGB(255, 255, 255);
        COLORREF mark = look == 4 ? RGB(173, 178, 181) : RGB(33, 33, 33);
        if (part == 2) {
          Ellipse(dc, box, fill, border);
          // The dot is inset by 4 on all sides, which leaves 5 by 5 pixels of the 13.
          if (kind == 1) Ellipse(dc, Rect(box.Left + 4, box.Top + 4, box.Right - 4, box.Bottom - 4), mark, mark);
        } else {
          Fill(dc, box, fill);
          Frame(dc, box, border);
          if (kind == 1) CheckMark(dc, box.Left + 3, box.Top + 3, mark);
          else if (kind == 2) Fill(dc, Rect(box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3), mark);
        }
        return true;
      }
      if (part == 4) {
        // Draws the border alone, so the contents of the rectangle stay visible.
        SoftFrame(dc, r, RGB(213, 223, 229));
        return true;
      }
      break;
    case teEdit:
    case teComboBox: {
      // State 4 greys the fill for teEdit alone; both elements share the border colours below.
      Fill(dc, r, state == 4 && e == teEdit ? RGB(244, 244, 244) : RGB(255, 255, 255));
      Frame(dc, r, state == 2 || state == 3 ? RGB(60, 127, 177) : RGB(171, 173, 179));
      return true;
    }
    case teToolBar:
      // Toolbar buttons show a face only when hot, pressed or checked.
      if (part >= 1 && part <= 4) {
        // States 1 and 4 draw nothing and let the bar show through. States 2 and 6 use the hot
        // face, 3 and 5 the pressed one.
        if (state == 2 || state == 3 || state == 5 || state == 6) Face(dc, r, state == 2 || state == 6 ? 2 : 3);
        return true;
      }
      if (part == 5 || part == 6) {
        // Part 6 gets a line running across the rectangle at half its height, part 5 a line
        // running down it at half its width.
        bool vert = part == 6;
        if (vert) Fill(dc, Rect(r.Left, r.Top + r.Height() / 2, r.Right, r.Top + r.Height() / 2 + 1), RGB(160, 160, 160));
        else Fill(dc, Rect(r.Left + r.Width() / 2, r.Top, r.Left + r.Width() / 2 + 1, r.Bottom), RGB(160, 160, 160));
        return true;
      }
      VGradient(dc, r, RGB(250, 250, 250), RGB(230, 234, 240));
      return true;
    case teTab:
      if (part >= 1 && part <= 8) {
        Integer look = state == 3 ? 2 : state == 2 ? 2 : state == 4 ? 4 : 1;
        if (state == 3) {
          Fill(dc, r, RGB(255, 255, 255));
          // The frame is made one row taller than the tab, so its bottom line falls just below r
          // and the tab has no line along its own lower edge.
          SoftFrame(dc, Rect(r.Left, r.Top, r.Right, r.Bottom + 1), RGB(137, 140, 149));
        } else {
          Face(dc, r, look);
        }
        return true;
      }
      Fill(dc, r, RGB(255, 255, 255));
      Frame(dc, r, RGB(137, 140, 149));
      return true;
    case teProgress:
      if (part == 3 || part == 4) VGradient(dc, r, RGB(100, 210, 100), RGB(30, 160, 30));
      else {
        Fill(dc, r, RGB(230, 230, 230));
        Frame(dc, r, RGB(188, 188, 188));
      }
      return true;
    case teHeader:
      VGradient(dc, r, state == 2 ? RGB(227, 247, 255) : RGB(255, 255, 255), RGB(242, 242, 242));
      // Lines are drawn on the right and bottom sides only, so adjoining sections are parted by
      // one line rather than two.
      Fill(dc, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), RGB(213, 213, 213));
      Fill(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), RGB(213, 213, 213));
      return true;
    case teScrollBar:
      if (part == 1 || part == 2 || part == 3) {
        // The 16 states of part 1 are four groups of four looks, so state 10 becomes look 2, hot.
        // Parts 2 and 3 have just four states and use them directly.
        Integer look = part == 1 ? ((state - 1) % 4 + 1) : state;
        Face(dc, r, look);
        return true;
      }
      Fill(dc, r, RGB(240, 240, 240));
      return true;
    default: break;
  }
  // Everything else: a flat face with a soft border.
  Fill(dc, r, RGB(240, 240, 240));
  SoftFrame(dc, r, RGB(173, 178, 181));
  return true;
}

}  // namespace

// [SECTION] Visual-styles functions

HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId, const TRect* pRect,
                            const TRect* pClipRect) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e) || !hdc || !pRect) return E_INVALIDARG;
  // The clip rectangle narrows the clipping already in force; saving and restoring the context
  // keeps that change, and any made while painting, from reaching the caller.
  Integer saved = SaveDC(hdc);
  if (pClipRect) IntersectClipRect(hdc, pClipRect->Left, pClipRect->Top, pClipRect->Right, pClipRect->Bottom);
  DrawBackground(e, hdc, iPartId, iStateId, *pRect);
  RestoreDC(hdc, saved);
  return S_OK;
}

namespace {
COLORREF TextColorOf(TThemedElement e, Integer part, Integer state) {
  // Text is greyed for disabled states. Radio buttons and check boxes have one in every group of
  // four, so states 4, 8 and 12 all give a remainder of 3.
  bool disabled = (e == teButton && ((part == 1 && state == 4) || ((part == 2 || part == 3) && (state - 1) % 4 == 3))) ||
                  (e == teToolBar && state == 4) || (e == teEdit && state == 4);
  return disabled ? RGB(141, 141, 141) : RGB(0, 0, 0);
}
}  // namespace

// The text flags are those of DrawTextW. The text is drawn (DT_CALCRECT is
// ignored) and never leaves the rectangle.
HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, Integer iPartId, Integer iStateId, const TKytString& Text,
                      Integer CharCount, Cardinal dwTextFlags, Cardinal, const TRect* pRect) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e) || !hdc || !pRect) return E_INVALIDARG;
  // A negative count means the whole string, and a larger one is cut to its length: a count of 5
  // for "OK" becomes 2, so no characters past the end are read.
  Integer n = CharCount < 0 ? static_cast<Integer>(Text.size()) : std::min<Integer>(CharCount, Integer(Text.size()));
  Integer oldMode = SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(hdc, TextColorOf(e, iPartId, iStateId));
  // Saved after the mode and colour were changed, so RestoreDC undoes the clipping but brings back
  // the new mode and colour. That is why both are put back by hand below.
  Integer saved = SaveDC(hdc);
  IntersectClipRect(hdc, pRect->Left, pRect->Top, pRect->Right, pRect->Bottom);
  TRect r = *pRect;
  // With DT_CALCRECT set, DrawTextW would measure and draw nothing, so the flag is masked out.
  DrawTextW(hdc, Text.data(), n, &r, dwTextFlags & ~DT_CALCRECT);
  RestoreDC(hdc, saved);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
  return S_OK;
}

HRESULT DrawThemeEdge(HTHEME hTheme, HDC hdc, Integer, Integer, const TRect* pDestRect, UINT uEdge, UINT uFlags,
                      TRect* pContentRect) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e) || !hdc || !pDestRect) return E_INVALIDARG;
  // Edges: 1 raised outer, 2 sunken outer, 4 raised inner, 8 sunken inner;
  // sides: 1 left, 2 top, 4 right, 8 bottom.
  TRect r = *pDestRect;
  // Draws one ring of one-pixel lines on the chosen sides, then shrinks r on those sides so that
  // the next ring lands inside it. Bottom and right come last and therefore own the corners they
  // share with the left and top lines.
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (uFlags & 2) Fill(hdc, Rect(r.Left, r.Top, r.Right, r.Top + 1), tl);
    if (uFlags & 1) Fill(hdc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), tl);
    if (uFlags & 8) Fill(hdc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), br);
    if (uFlags & 4) Fill(hdc, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), br);
    if (uFlags & 1) ++r.Left;
    if (uFlags & 2) ++r.Top;
    if (uFlags & 4) --r.Right;
    if (uFlags & 8) --r.Bottom;
  };
  const COLORREF light = RGB(255, 255, 255), face = RGB(227, 227, 227), shadow = RGB(160, 160, 160),
                 dark = RGB(105, 105, 105);
  // The outer ring must come before the inner one, and raised wins if both bits of a pair are set.
  // With edge 5 and all four sides, a 20 by 20 rectangle gets two rings and leaves a content
  // rectangle of 16 by 16.
  if (uEdge & 1) ring(face, dark);
  else if (uEdge & 2) ring(shadow, light);
  if (uEdge & 4) ring(light, shadow);
  else if (uEdge & 8) ring(dark, face);
  if (pContentRect) *pContentRect = r;
  return S_OK;
}

HRESULT GetThemePartSize(HTHEME hTheme, HDC, Integer iPartId, Integer, const TRect* prc, THEMESIZE eSize, TSize* psz) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e) || !psz) return E_INVALIDARG;
  // Tested before TS_DRAW, so radio buttons and check boxes report their fixed size even when a
  // larger rectangle is given. Parts with no known size end in E_FAIL and leave psz unchanged.
  if (e == teButton && (iPartId == 2 || iPartId == 3)) {
    *psz = {13, 13};
    return S_OK;
  }
  if (eSize == TS_DRAW && prc) {
    *psz = {prc->Width(), prc->Height()};
    return S_OK;
  }
  if (e == teScrollBar && iPartId == 1) {
    *psz = {17, 17};
    return S_OK;
  }
  if (e == teTreeview && iPartId == 2) {
    *psz = {9, 9};
    return S_OK;
  }
  return E_FAIL;
}

// Measures as DrawThemeText draws: DrawTextW's measuring with the same flags
// (word breaks within the bounding rectangle's width, none without one); an
// empty text is a line high.
HRESULT GetThemeTextExtent(HTHEME hTheme, HDC hdc, Integer, Integer, const TKytString& Text, Integer CharCount,
                           Cardinal dwTextFlags, const TRect* pBoundingRect, TRect* pExtentRect) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e) || !hdc || !pExtentRect) return E_INVALIDARG;
  Integer n = CharCount < 0 ? static_cast<Integer>(Text.size()) : std::min<Integer>(CharCount, Integer(Text.size()));
  TRect r = pBoundingRect ? *pBoundingRect : TRect{};
  if (n == 0) {
    TSize sz;
    if (!GetTextExtentPoint32W(hdc, Text.data(), 0, &sz)) return E_FAIL;
    *pExtentRect = Bounds(r.Left, r.Top, sz.cx, sz.cy);
    return S_OK;
  }
  UINT flags = dwTextFlags | DT_CALCRECT;
  // Without a bounding rectangle r has no width, and breaking at words would put each word on a
  // line of its own.
  if (!pBoundingRect) flags &= ~static_cast<UINT>(DT_WORDBREAK);
  if (!DrawTextW(hdc, Text.data(), n, &r, flags)) return E_FAIL;
  *pExtentRect = r;
  return S_OK;
}

HRESULT GetThemeBackgroundContentRect(HTHEME hTheme, HDC, Integer iPartId, Integer, const TRect* pBoundingRect,
                                      TRect* pContentRect) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e) || !pBoundingRect || !pContentRect) return E_INVALIDARG;
  TRect r = *pBoundingRect;
  // Inset per side: 3 for a push button, 2 for an edit or combo box, 1 for the rest. A push button
  // of 75 by 25 leaves 69 by 19.
  Integer inset = (e == teButton && iPartId == 1) ? 3 : (e == teEdit || e == teComboBox) ? 2 : 1;
  InflateRect(r, -inset, -inset);
  *pContentRect = r;
  return S_OK;
}

// The handle is ignored, so this also works with handle 0 when themes are off.
COLORREF GetThemeSysColor(HTHEME, Integer iColorId) { return GetSysColor(iColorId); }

// Text colour depends on part and state, while the border and fill colours are fixed for all
// elements. Other properties return E_FAIL and leave pColor unchanged.
HRESULT GetThemeColor(HTHEME hTheme, Integer iPartId, Integer iStateId, Integer iPropId, COLORREF* pColor) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e) || !pColor) return E_INVALIDARG;
  switch (iPropId) {
    case TMT_TEXTCOLOR: *pColor = TextColorOf(e, iPartId, iStateId); return S_OK;
    case TMT_BORDERCOLOR: *pColor = RGB(112, 112, 112); return S_OK;
    case TMT_FILLCOLOR: *pColor = RGB(240, 240, 240); return S_OK;
    default: return E_FAIL;
  }
}

HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const TRect* prc) {
  HWND parent = GetParent(hwnd);
  if (!parent || !hdc) return E_FAIL;
  TRect b = GetWindowBounds(hwnd);
  Integer saved = SaveDC(hdc);
  // Must come before the origin moves, because prc is given in the child's coordinates.
  if (prc) IntersectClipRect(hdc, prc->Left, prc->Top, prc->Right, prc->Bottom);
  // Shifts the origin so that the parent can paint in its own coordinates: for a child at (30,
  // 40), the parent's point (30, 40) lands on the child's top left corner.
  OffsetViewportOrgEx(hdc, -b.Left, -b.Top, nullptr);
  // The background goes first so that the parent's client content is painted over it.
  SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
  RestoreDC(hdc, saved);
  return S_OK;
}

bool IsThemeBackgroundPartiallyTransparent(HTHEME hTheme, Integer iPartId, Integer) {
  TThemedElement e;
  if (!ElementOfTheme(hTheme, e)) return false;
  return (e == teButton && iPartId != 1) || e == teToolBar || e == teTab;
}

// [SECTION] TThemeServices

TThemeServices::TThemeServices() : FAvailable(IsThemeActive()) {}

// Reads the live switch; FAvailable holds the value from construction or from the last
// ApplyThemeChange.
bool TThemeServices::ThemesAvailable() const { return IsThemeActive(); }

bool TThemeServices::ThemesEnabled() const { return IsAppThemed(); }

// SetThemesAvailable and SetAppThemed merely set their flags, so this call is what passes a change
// on to OnThemeChange. The handler receives a null sender.
void TThemeServices::ApplyThemeChange() {
  FAvailable = IsThemeActive();
  if (OnThemeChange) OnThemeChange(nullptr);
}

// Forms the handle directly, without a name lookup, so it must keep the ordinal + 1 scheme that
// ElementOfTheme decodes. With themes off it is 0, and the drawing methods below then paint
// nothing.
HTHEME TThemeServices::Theme(TThemedElement Element) const {
  return ThemesEnabled() ? static_cast<HTHEME>(Element) + 1 : 0;
}

// Defines one overload for each detail enumeration, so the argument's type selects the element and
// the caller passes just the detail.
#define KYT_DETAILS(TEnum, Element) \
  TThemedElementDetails TThemeServices::GetElementDetails(TEnum Detail) const { return ElementDetailsOf(Element, Detail); }
KYT_DETAILS(TThemedButton, teButton)
KYT_DETAILS(TThemedComboBox, teComboBox)
KYT_DETAILS(TThemedEdit, teEdit)
KYT_DETAILS(TThemedExplorerBar, teExplorerBar)
KYT_DETAILS(TThemedHeader, teHeader)
KYT_DETAILS(TThemedListview, teListView)
KYT_DETAILS(TThemedProgress, teProgress)
KYT_DETAILS(TThemedScrollBar, teScrollBar)
KYT_DETAILS(TThemedSpin, teSpin)
KYT_DETAILS(TThemedStatus, teStatus)
KYT_DETAILS(TThemedTab, teTab)
KYT_DETAILS(TThemedToolBar, teToolBar)
KYT_DETAILS(TThemedToolTip, teToolTip)
KYT_DETAILS(TThemedTrackBar, teTrackBar)
KYT_DETAILS(TThemedTreeview, teTreeview)
KYT_DETAILS(TThemedWindow, teWindow)
#undef KYT_DETAILS

void TThemeServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect) {
  // The result is dropped. Callers that need a classic look must test ThemesEnabled themselves,
  // since nothing is drawn while themes are off.
  DrawThemeBackground(Theme(Details.Element), DC, Details.Part, Details.State, &R, ClipRect);
}

void TThemeServices::DrawText(HDC DC, const TThemedElementDetails& Details, const TKytString& S, TRect R,
                              Cardinal Flags, Cardinal Flags2) {
  DrawThemeText(Theme(Details.Element), DC, Details.Part, Details.State, S, -1, Flags, Flags2, &R);
}

bool TThemeServices::DrawEdge(HDC DC, const TThemedElementDetails& Details, const TRect& R, UINT Edge, UINT Flags,
                              TRect* ContentRect) {
  // With themes off the result is false and ContentRect is not written.
  return SUCCEEDED(
      DrawThemeEdge(Theme(Details.Element), DC, Details.Part, Details.State, &R, Edge, Flags, ContentRect));
}

void TThemeServices::DrawParentBackground(HWND Window, HDC Target, const TThemedElementDetails* Details,
                                          bool OnlyIfTransparent, const TRect* Bounds) {
  // Without Details the transparency test is skipped and the parent is drawn. With Details and
  // themes off, HasTransparentParts is false, so this returns early.
  if (OnlyIfTransparent && Details && !HasTransparentParts(*Details)) return;
  DrawThemeParentBackground(Window, Target, Bounds);
}

TRect TThemeServices::ContentRect(HDC DC, const TThemedElementDetails& Details, TRect BoundingRect) {
  // Starts as the whole rectangle, which is what the caller gets back if the call below fails, as
  // it does with themes off.
  TRect r = BoundingRect;
  GetThemeBackgroundContentRect(Theme(Details.Element), DC, Details.Part, Details.State, &BoundingRect, &r);
  return r;
}

bool TThemeServices::HasTransparentParts(const TThemedElementDetails& Details) {
  return IsThemeBackgroundPartiallyTransparent(Theme(Details.Element), Details.Part, Details.State);
}

TThemeServices* ThemeServices() {
  // Created on the first call and not deleted, so it can still be used while other static objects
  // are being destroyed at exit.
  static auto* services = new TThemeServices();  // lives to the end of the process
  return services;
}

}  // namespace kyt

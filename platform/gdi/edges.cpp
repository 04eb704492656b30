#include "platform/gdi/edges.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/draw.h"

namespace kyt {

namespace {

void Fill(HDC dc, const TRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// One ring of an edge: top and left in tl, bottom and right in br.
void Ring(HDC dc, TRect& r, UINT sides, COLORREF tl, COLORREF br) {
  if (r.IsEmpty()) return;
  if (sides & BF_BOTTOM) Fill(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, br);
  if (sides & BF_RIGHT) Fill(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, br);
  if (sides & BF_TOP) Fill(dc, {r.Left, r.Top, r.Right - ((sides & BF_RIGHT) ? 1 : 0), r.Top + 1}, tl);
  if (sides & BF_LEFT) Fill(dc, {r.Left, r.Top, r.Left + 1, r.Bottom - ((sides & BF_BOTTOM) ? 1 : 0)}, tl);
  if (sides & BF_LEFT) ++r.Left;
  if (sides & BF_TOP) ++r.Top;
  if (sides & BF_RIGHT) --r.Right;
  if (sides & BF_BOTTOM) --r.Bottom;
}

}  // namespace

BOOL DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags) {
  if (!rect || GetObjectType(dc) == 0) return 0;
  if (flags & BF_DIAGONAL) return 0;
  TRect r = *rect;
  UINT sides = flags & BF_RECT;
  bool soft = (flags & BF_SOFT) != 0;
  COLORREF hilight = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT),
           shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW), face = GetSysColor(COLOR_BTNFACE);
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (flags & BF_MONO) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), window = GetSysColor(COLOR_WINDOW);
    if (outer) Ring(dc, r, sides, frame, frame);
    if (inner) Ring(dc, r, sides, window, window);
  } else if (flags & BF_FLAT) {
    if (outer) Ring(dc, r, sides, shadow, shadow);
    if (inner) Ring(dc, r, sides, face, face);
  } else {
    if (outer == BDR_RAISEDOUTER)
      Ring(dc, r, sides, soft ? hilight : light, dark);
    else if (outer == BDR_SUNKENOUTER)
      Ring(dc, r, sides, soft ? dark : shadow, hilight);
    if (inner == BDR_RAISEDINNER)
      Ring(dc, r, sides, soft ? light : hilight, shadow);
    else if (inner == BDR_SUNKENINNER)
      Ring(dc, r, sides, soft ? shadow : dark, light);
  }
  if ((flags & BF_MIDDLE) && !r.IsEmpty()) Fill(dc, r, (flags & BF_MONO) ? GetSysColor(COLOR_WINDOW) : face);
  if (flags & BF_ADJUST) *rect = r;
  return 1;
}

namespace {

void CheckMark(HDC dc, const TRect& box, COLORREF c) {
  // A 7 x 7 check mark centred in the box: a short stroke down to the right,
  // then a long one up to the right, three pixels thick.
  Integer x = box.Left + (box.Width() - 7) / 2, y = box.Top + (box.Height() - 7) / 2;
  for (Integer i = 0; i < 7; ++i) {
    Integer yy = i < 3 ? y + 2 + i : y + 4 - (i - 2);
    for (Integer k = 0; k < 3; ++k) SetPixelV(dc, x + i, yy + k, c);
  }
}

BOOL DrawCheckBox(HDC dc, const TRect& rc, UINT state) {
  Integer s = std::min(rc.Width(), rc.Height());
  TRect box = Bounds(rc.Left, rc.Top + (rc.Height() - s) / 2, s, s);
  bool gray = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
  if (state & DFCS_FLAT) {
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
  } else if (state & DFCS_MONO) {
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT | BF_MONO | BF_ADJUST);
  } else {
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  }
  Fill(dc, box, GetSysColor(gray ? COLOR_BTNFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    bool threeState = (state & DFCS_BUTTON3STATE) != 0;
    CheckMark(dc, box, GetSysColor((state & DFCS_INACTIVE) || threeState ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
  }
  return 1;
}

BOOL DrawRadio(HDC dc, const TRect& rc, UINT state) {
  Integer s = std::min(rc.Width(), rc.Height());
  if (s <= 0) return 1;
  TRect box = Bounds(rc.Left, rc.Top + (rc.Height() - s) / 2, s, s);
  bool gray = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
  const COLORREF outerDark = GetSysColor(COLOR_BTNSHADOW), outerLight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF innerDark = GetSysColor(COLOR_3DDKSHADOW), innerLight = GetSysColor(COLOR_3DLIGHT);
  const COLORREF inside = GetSysColor(gray ? COLOR_BTNFACE : COLOR_WINDOW);
  const COLORREF dot = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  // Every pixel is placed by the distance of its centre from the centre of
  // the box: the outer ring is the band within one pixel of the edge, the
  // inner ring the next one, then the inside and the dot. The bands meet
  // without a gap, and each ring is split along the rising diagonal into a
  // dark upper-left and a light lower-right half.
  // The dot takes a sixth of the size (a little more for odd sizes, so
  // that it comes out round rather than as a cross).
  const double c = (s - 1) / 2.0, r = s / 2.0, dotR = std::max(1.0, s / 6.0 + (s % 2 ? 0.1 : 0.0));
  for (Integer y = 0; y < s; ++y)
    for (Integer x = 0; x < s; ++x) {
      double d = std::hypot(x - c, y - c);
      if (d > r) continue;
      bool upperLeft = x + y <= s - 1;
      COLORREF color;
      if (d > r - 1) color = upperLeft ? outerDark : outerLight;
      else if (d > r - 2) color = upperLeft ? innerDark : innerLight;
      else if ((state & DFCS_CHECKED) && d <= dotR) color = dot;
      else color = inside;
      SetPixelV(dc, box.Left + x, box.Top + y, color);
    }
  return 1;
}

}  // namespace

BOOL DrawFrameControl(HDC dc, TRect* rect, UINT type, UINT state) {
  if (!rect || GetObjectType(dc) == 0 || type != DFC_BUTTON) return 0;
  TRect r = *rect;
  if (state & DFCS_BUTTONPUSH) {
    bool down = (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
    UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST | BF_SOFT;
    if (state & DFCS_FLAT) {
      DrawEdge(dc, &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, flags);
    } else if (state & DFCS_MONO) {
      DrawEdge(dc, &r, EDGE_RAISED, flags | BF_MONO);
    } else {
      DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
    }
    if (state & DFCS_ADJUSTRECT) *rect = r;
    return 1;
  }
  if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) return DrawRadio(dc, r, state);
  if (state & DFCS_BUTTONRADIOMASK) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Integer s = std::min(r.Width(), r.Height());
    Ellipse(dc, r.Left, r.Top, r.Left + s + 1, r.Top + s + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    return 1;
  }
  return DrawCheckBox(dc, r, state);
}

}  // namespace kyt

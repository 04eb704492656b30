/*
 * Draws a captioned window frame around a form into a bitmap and lists the dialogs that lie over a
 * form. FormFrameBounds turns a client origin into the outer rectangle, and PaintFormWithFrame
 * derives the border, the caption bar and the fill from that rectangle. The frame goes through a
 * temporary device context on the target bitmap. The client area is then painted through the same
 * context or copied from the form's back buffer once that context is gone.
 */
#include "platform/vcl/formframe.h"

#include <algorithm>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controlgdi.h"

namespace kyt {

namespace {
// The active and inactive captions and their gradient ends, as RGB.
constexpr Byte kActiveFrom[3] = {10, 36, 106};
constexpr Byte kActiveTo[3] = {166, 202, 240};
constexpr Byte kInactiveFrom[3] = {128, 128, 128};
constexpr Byte kInactiveTo[3] = {192, 192, 192};

void PaintCaption(HDC DC, const TRect& Bar, const TKytString& Caption, bool Active) {
  const Integer w = std::max(Bar.Width(), 1);
  const Byte* from = Active ? kActiveFrom : kInactiveFrom;
  const Byte* to = Active ? kActiveTo : kInactiveTo;
  for (Integer x = 0; x < Bar.Width(); ++x) {
    Byte c[3];
    // Multiplying before dividing keeps the precision of the integer blend. In an active bar 100
    // pixels wide, red at column 50 is 10 + 156 * 50 / 100 = 88, and at the last column, 99, it is
    // 164, just short of the end color 166.
    for (int k = 0; k < 3; ++k) c[k] = static_cast<Byte>(from[k] + (to[k] - from[k]) * x / w);
    // A TColor holds red in its lowest byte, so the active start color becomes 0x6A240A.
    FillSolid(DC, Rect(Bar.Left + x, Bar.Top, Bar.Left + x + 1, Bar.Bottom), static_cast<TColor>(c[0] | c[1] << 8 | c[2] << 16));
  }
  TFont font;
  font.SetName(u"Tahoma");
  font.SetHeight(-11);
  font.SetStyle({fsBold});
  HGDIOBJ old = SelectObject(DC, font.Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Active ? 0xFFFFFF : 0xD4D0C8);
  // The text stops 22 pixels before the right edge; the button begins at 18, which leaves a gap of
  // 4.
  TRect t = Rect(Bar.Left + 4, Bar.Top, Bar.Right - 22, Bar.Bottom);
  DrawTextW(DC, Caption.c_str(), static_cast<Integer>(Caption.size()), &t,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(DC, old);
  // The close button: a small raised button with a cross.
  TRect b = Rect(Bar.Right - 18, Bar.Top + 2, Bar.Right - 2, Bar.Bottom - 2);
  DrawFrameControl(DC, &b, DFC_BUTTON, DFCS_BUTTONPUSH);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ oldPen = SelectObject(DC, pen);
  // The second pass repeats both strokes one pixel to the right, which makes the cross two pixels
  // thick.
  for (Integer d = 0; d < 2; ++d) {
    MoveToEx(DC, b.Left + 4 + d, b.Top + 3, nullptr);
    LineTo(DC, b.Right - 4 + d, b.Bottom - 3);
    MoveToEx(DC, b.Right - 5 + d, b.Top + 3, nullptr);
    LineTo(DC, b.Left + 3 + d, b.Bottom - 3);
  }
  // A pen must not be deleted while it is selected into a device context, so the old one goes back
  // first.
  SelectObject(DC, oldPen);
  DeleteObject(pen);
}
}  // namespace

// The caption adds height above the client area only. A 320 by 240 client area at (100, 100) gives
// left 96, top 78, right 424 and bottom 344.
TRect FormFrameBounds(const TCustomForm* Form, const TPoint& ClientAt) {
  return Rect(ClientAt.X - kFormFrameBorder, ClientAt.Y - kFormFrameBorder - kFormCaptionHeight,
              ClientAt.X + Form->ClientWidth() + kFormFrameBorder, ClientAt.Y + Form->ClientHeight() + kFormFrameBorder);
}

void PaintFormWithFrame(TBitmap& Target, TCustomForm* Form, const TPoint& ClientAt) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Target.Handle());
  TRect outer = FormFrameBounds(Form, ClientAt);
  FillSolid(dc, outer, clBtnFace);
  TRect edge = outer;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  PaintCaption(dc, Rect(outer.Left + kFormFrameBorder, outer.Top + kFormFrameBorder, outer.Right - kFormFrameBorder,
                        outer.Top + kFormFrameBorder + kFormCaptionHeight - 1),
               Form->Caption(), Form->Active());
  // A form that is not showing is painted afresh through PaintTo, even if it still has a buffer.
  TBitmap* buffer = Form->Showing() ? Form->BackBuffer() : nullptr;
  if (!buffer) Form->PaintTo(dc, ClientAt.X, ClientAt.Y);
  SelectObject(dc, old);
  DeleteDC(dc);
  if (!buffer) return;
  const TSurfaceData& src = buffer->Surface();
  TSurfaceData& dst = Target.Surface();
  // Pixels that fall outside the target are skipped, so the form may lie partly beyond the bitmap.
  for (Integer y = 0; y < src.Height; ++y)
    for (Integer x = 0; x < src.Width; ++x)
      if (dst.Contains(ClientAt.X + x, ClientAt.Y + y)) dst.SetColor(ClientAt.X + x, ClientAt.Y + y, src.GetColor(x, y));
}

std::vector<TCustomForm*> DialogsOver(const TCustomForm* Form) {
  std::vector<TCustomForm*> out;
  for (Integer i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    // The last test leaves modal forms to the second loop, so this one takes just the non-modal
    // forms whose popup parent is Form and no form is listed twice.
    if (f != Form && f->Visible() && (f->PopupParent() == Form || f->Modal()) && !f->Modal()) out.push_back(f);
  }
  // Modal forms lie above the rest, the innermost on top.
  for (Integer i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f != Form && f->Visible() && f->Modal()) out.push_back(f);
  }
  return out;
}

}  // namespace kyt

/*
 * Paints through device contexts supplied by the caller and puts back the state it changes on
 * them. The parent background is obtained by sending the parent its own paint messages with a
 * shifted viewport. The transparent copy is composed in memory contexts, with two monochrome masks
 * separating the kept destination from the copied source.
 */
#include "graphics/drawing.h"

#include "platform/gdi/colors.h"
#include "platform/gdi/region.h"
#include "platform/vcl/messages.h"

namespace kyt {

bool KytSIWindowsNT = true;
bool KytSIWindowsNTUp = true;

void KytDrawParentBackground(HWND Wnd, HDC DC, const TRect* ARect) {
  HWND P = GetParent(Wnd);
  HRGN saved = nullptr;
  Integer clip = -1;
  if (ARect) {
    // GetClipRgn fills an existing region, so a dummy one is made first. It answers 1 for a copied
    // clip region, 0 for none and -1 for an error; after an error DC is not clipped, as there
    // would be nothing to restore.
    saved = CreateRectRgn(0, 0, 1, 1);
    clip = GetClipRgn(DC, saved);
    if (clip != -1) IntersectClipRect(DC, ARect->Left, ARect->Top, ARect->Right, ARect->Bottom);
  }
  // The parent paints in its own client coordinates; moving the viewport by
  // the window's position in the parent puts the parent's pixels behind the
  // window onto the window's client coordinates, whatever part is asked for.
  TPoint origin{0, 0};
  MapWindowPoints(Wnd, P, &origin, 1);
  TPoint old;
  // For a window at (30, 40) in its parent the origin moves by (-30, -40), so the parent's pixel
  // (30, 40) lands on the window's (0, 0).
  OffsetViewportOrgEx(DC, -origin.X, -origin.Y, &old);
  SendMessageW(P, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  SendMessageW(P, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
  SetViewportOrgEx(DC, old.X, old.Y, nullptr);
  if (ARect) {
    if (clip == 0)
      SelectClipRgn(DC, nullptr);
    else if (clip == 1)
      SelectClipRgn(DC, saved);
    // SelectClipRgn works with a copy, so the region can go whichever branch ran.
    DeleteObject(saved);
  }
}

void KytDrawTransparentBitmapEx(HDC DC, HBITMAP Bitmap, Integer X, Integer Y, const TRect& Src, TColor Transparent) {
  Integer w = Src.Right - Src.Left, h = Src.Bottom - Src.Top;
  if (w <= 0 || h <= 0) return;
  HDC S = CreateCompatibleDC(DC);
  HGDIOBJ oldS = SelectObject(S, Bitmap);
  SetMapMode(S, GetMapMode(DC));
  HDC maskDC = CreateCompatibleDC(DC), invDC = CreateCompatibleDC(DC), workDC = CreateCompatibleDC(DC),
      saveDC = CreateCompatibleDC(DC);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr), inv = CreateBitmap(w, h, 1, 1, nullptr),
          work = CreateCompatibleBitmap(DC, w, h), save = CreateCompatibleBitmap(DC, w, h);
  HGDIOBJ oldMask = SelectObject(maskDC, mask), oldInv = SelectObject(invDC, inv), oldWork = SelectObject(workDC, work),
          oldSave = SelectObject(saveDC, save);

  // The source pixels are kept because the masking below blackens the transparent ones in Bitmap
  // itself; the last BitBlt puts them back.
  BitBlt(saveDC, 0, 0, w, h, S, Src.Left, Src.Top, SRCCOPY);
  COLORREF oldBk = SetBkColor(S, static_cast<COLORREF>(ColorToRGB(Transparent)));
  // Copying color to monochrome sets the bits that equal the background color, so the mask is 1
  // where the source is transparent.
  BitBlt(maskDC, 0, 0, w, h, S, Src.Left, Src.Top, SRCCOPY);
  // Must precede the use of invDC on S: a monochrome source is expanded with the target's colors,
  // and its 1 bits have to become white for SRCAND to keep the pixel.
  SetBkColor(S, oldBk);
  BitBlt(invDC, 0, 0, w, h, maskDC, 0, 0, NOTSRCCOPY);
  BitBlt(workDC, 0, 0, w, h, DC, X, Y, SRCCOPY);
  // The destination survives where the mask is 1, the source where it is 0; the other side is
  // black in both, so SRCPAINT merges them.
  BitBlt(workDC, 0, 0, w, h, maskDC, 0, 0, SRCAND);
  BitBlt(S, Src.Left, Src.Top, w, h, invDC, 0, 0, SRCAND);
  BitBlt(workDC, 0, 0, w, h, S, Src.Left, Src.Top, SRCPAINT);
  BitBlt(DC, X, Y, w, h, workDC, 0, 0, SRCCOPY);
  BitBlt(S, Src.Left, Src.Top, w, h, saveDC, 0, 0, SRCCOPY);

  // A bitmap still selected into a context cannot be deleted, so the old objects return first.
  SelectObject(maskDC, oldMask);
  SelectObject(invDC, oldInv);
  SelectObject(workDC, oldWork);
  SelectObject(saveDC, oldSave);
  SelectObject(S, oldS);
  for (HBITMAP b : {mask, inv, work, save}) DeleteObject(b);
  for (HDC d : {maskDC, invDC, workDC, saveDC, S}) DeleteDC(d);
}

bool KytGetTextMetrics(HDC DC, TEXTMETRICW& TM) {
  if (KytSIWindowsNTUp) return GetTextMetricsW(DC, &TM) != 0;
  TEXTMETRICA a;
  if (!GetTextMetricsA(DC, &a)) return false;
  TM.tmHeight = a.tmHeight;
  TM.tmAscent = a.tmAscent;
  TM.tmDescent = a.tmDescent;
  TM.tmInternalLeading = a.tmInternalLeading;
  TM.tmExternalLeading = a.tmExternalLeading;
  TM.tmAveCharWidth = a.tmAveCharWidth;
  TM.tmMaxCharWidth = a.tmMaxCharWidth;
  TM.tmWeight = a.tmWeight;
  TM.tmOverhang = a.tmOverhang;
  TM.tmDigitizedAspectX = a.tmDigitizedAspectX;
  TM.tmDigitizedAspectY = a.tmDigitizedAspectY;
  TM.tmFirstChar = static_cast<Byte>(a.tmFirstChar);
  TM.tmLastChar = static_cast<Byte>(a.tmLastChar);
  TM.tmDefaultChar = static_cast<Byte>(a.tmDefaultChar);
  TM.tmBreakChar = static_cast<Byte>(a.tmBreakChar);
  TM.tmItalic = a.tmItalic;
  TM.tmUnderlined = a.tmUnderlined;
  TM.tmStruckOut = a.tmStruckOut;
  TM.tmPitchAndFamily = a.tmPitchAndFamily;
  TM.tmCharSet = a.tmCharSet;
  return true;
}

}  // namespace kyt

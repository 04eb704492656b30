// Draws the three stock ribbon skins ("RIBBON_LUNA", "RIBBON_SILVER",
// "RIBBON_OBSIDIAN") with the pack's fill engine and writes them as a C++
// source that registers them as named resources (zlib-compressed raw data)
// when RegisterStockRibbonSkins is first called:
//
//   gen_ribbon_skins <output.cpp> [<folder for PNG previews>]
//
// Each skin is a 440 x 600 bitmap with premultiplied alpha; every slot of the
// slot map (platform/ribbon/ribbon_skin.h) gets its image here.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "platform/gdi/png.h"
#include "platform/ribbon/ribbon_skin.h"
#include "platform/rtl/strings.h"

using namespace kyt;

namespace {

// Colors are written as RGB and stored as 0x00BBGGRR.
constexpr TColor C(unsigned rgb) { return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16)); }

struct TStop {
  TColor Color;
  Byte Alpha;
};

// A gradient look: a border and up to two vertical bands (top and bottom,
// split at Split percent of the height).
struct TLook {
  TColor Border;
  Byte BorderAlpha;
  TStop Top0, Top1, Bottom0, Bottom1;
  Integer Split;          // percent; 100 = one band
  TColor Inner = clNone;  // a light inner line, clNone for none
  Byte InnerAlpha = 0;
};

struct TPalette {
  const char* Name;
  TStop Header0, Header1;
  TStop TabRow0, TabRow1;
  TLook Page, Group, GroupHover, GroupCaption, GroupCaptionHover;
  TLook TabSelected, TabHover;
  TLook Hover, Pressed, Selected, HoverSelected, SplitActive;
  TLook Qat, KeyTip, MenuHover, Gallery, GalleryHover, AppMenu, AppOption;
  TColor Orb0, Orb1, OrbBorder, OrbHover0, OrbPressed0;
  TColor SeparatorDark, SeparatorLight;
  TColor Glyph, CheckBorder, CheckFill0, CheckFill1, Mark;
  TColor MenuGutter, MenuBack, MenuSeparator;
};

TKytVerticalGradient* Gradient(TStop a, TStop b) {
  auto* g = new TKytVerticalGradient;
  g->SetColorCount(2);
  g->SetFixedColors(0, a.Color);
  g->SetFixedAlpha(0, a.Alpha);
  g->SetFixedColors(1, b.Color);
  g->SetFixedAlpha(1, b.Alpha);
  return g;
}

// Figures write their pixels; the skin needs them composed over what is
// already there, so each figure is drawn into a clear scratch bitmap first
// and laid over the skin (premultiplied "over").
void Compose(TBitmap& bmp, TKytFigure& fig) {
  static TBitmap scratch;
  if (scratch.Width() != bmp.Width()) {
    scratch.SetPixelFormat(pf32bit);
    scratch.SetSize(bmp.Width(), bmp.Height());
    scratch.SetAlphaFormat(afPremultiplied);
  }
  TRect r = fig.IncludeRect();
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right + 1, bmp.Width());
  r.Bottom = std::min(r.Bottom + 1, bmp.Height());
  for (Integer y = r.Top; y < r.Bottom; ++y)
    std::memset(static_cast<Byte*>(scratch.ScanLine(y)) + r.Left * 4, 0, static_cast<size_t>(r.Width()) * 4);
  fig.Draw(&scratch, pf32bit, true);
  for (Integer y = r.Top; y < r.Bottom; ++y) {
    const Byte* s = static_cast<const Byte*>(scratch.ScanLine(y)) + r.Left * 4;
    Byte* d = static_cast<Byte*>(bmp.ScanLine(y)) + r.Left * 4;
    for (Integer x = r.Left; x < r.Right; ++x, s += 4, d += 4) {
      const unsigned inv = 255 - s[3];
      for (int k = 0; k < 4; ++k) d[k] = static_cast<Byte>(s[k] + (d[k] * inv + 127) / 255);
    }
  }
}

void Cut(TKytCustomCutRectangle& r, Integer cut, bool topOnly) {
  r.SetCutX(cut);
  r.SetCutY(cut);
  for (auto c : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight})
    r.SetCornerCut(c, (topOnly && (c == rcBottomLeft || c == rcBottomRight)) || cut == 0 ? ctNone : ctRound);
}

// A filled rounded rectangle (inclusive coordinates) with a vertical
// gradient of one or two bands.
void Fill(TBitmap& bmp, const TRect& r, Integer cut, bool topOnly, TStop a, TStop b, TStop c, TStop d, Integer split) {
  if (r.Right < r.Left || r.Bottom < r.Top) return;
  TKytCustomCutRectangle fig;
  fig.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  Cut(fig, cut, topOnly);
  std::unique_ptr<TKytFiller> filler;
  if (split >= 100) {
    filler.reset(Gradient(a, b));
  } else {
    auto* comp = new TKytCompositeFiller;
    const Integer y = r.Top + (r.Bottom - r.Top + 1) * split / 100;
    comp->Add(Gradient(a, b));
    comp->Add(Gradient(c, d));
    comp->SetFillerRect(0, {r.Left, r.Top, r.Right + 1, y});
    comp->SetFillerRect(1, {r.Left, y, r.Right + 1, r.Bottom + 1});
    filler.reset(comp);
  }
  fig.SetFiller(filler.get());
  Compose(bmp, fig);
}

void Solid(TBitmap& bmp, const TRect& r, Integer cut, bool topOnly, TColor c, Byte alpha) {
  Fill(bmp, r, cut, topOnly, {c, alpha}, {c, alpha}, {c, alpha}, {c, alpha}, 100);
}

// Pixels outside the drawn shape stay transparent: the slot is cleared first.
void Clear(TBitmap& bmp, const TRect& slot) {
  for (Integer y = slot.Top; y < slot.Bottom; ++y)
    std::memset(static_cast<Byte*>(bmp.ScanLine(y)) + slot.Left * 4, 0, static_cast<size_t>(slot.Width()) * 4);
}

// A bordered look into a half-open slot rectangle.
void Look(TBitmap& bmp, const TRect& slot, const TLook& l, Integer cut, bool topOnly = false) {
  Clear(bmp, slot);
  const TRect r{slot.Left, slot.Top, slot.Right - 1, slot.Bottom - 1};
  if (l.BorderAlpha) Solid(bmp, r, cut, topOnly, l.Border, l.BorderAlpha);
  const TRect in{r.Left + 1, r.Top + 1, r.Right - 1, topOnly ? r.Bottom : r.Bottom - 1};
  const TRect body = l.BorderAlpha ? in : r;
  if (l.Inner != clNone) {
    Solid(bmp, body, cut > 1 ? cut - 1 : 0, topOnly, l.Inner, l.InnerAlpha);
    Fill(bmp, {body.Left + 1, body.Top + 1, body.Right - 1, topOnly ? body.Bottom : body.Bottom - 1},
         cut > 2 ? cut - 2 : 0, topOnly, l.Top0, l.Top1, l.Bottom0, l.Bottom1, l.Split);
  } else {
    Fill(bmp, body, cut > 1 ? cut - 1 : 0, topOnly, l.Top0, l.Top1, l.Bottom0, l.Bottom1, l.Split);
  }
}

void Pixel(TBitmap& bmp, Integer x, Integer y, TColor c, Byte a = 255) {
  Byte* p = static_cast<Byte*>(bmp.ScanLine(y)) + x * 4;
  p[0] = static_cast<Byte>(((c >> 16) & 0xFF) * a / 255);
  p[1] = static_cast<Byte>(((c >> 8) & 0xFF) * a / 255);
  p[2] = static_cast<Byte>((c & 0xFF) * a / 255);
  p[3] = a;
}

void HLine(TBitmap& bmp, Integer x0, Integer x1, Integer y, TColor c, Byte a = 255) {
  for (Integer x = x0; x < x1; ++x) Pixel(bmp, x, y, c, a);
}

void Stretch(TBitmap& bmp, const TRect& slot, TStop a, TStop b) {
  Clear(bmp, slot);
  Fill(bmp, {slot.Left, slot.Top, slot.Right - 1, slot.Bottom - 1}, 0, false, a, b, a, b, 100);
}

void Circle(TBitmap& bmp, TPoint c, Integer r, TColor inner, TColor outer, Byte alpha) {
  TKytCircle fig;
  fig.SetCenter(c);
  fig.SetRadius(r);
  TKytRoundFiller f;
  f.SetColorCount(2);
  f.SetFixedColors(0, inner);
  f.SetFixedAlpha(0, alpha);
  f.SetFixedColors(1, outer);
  f.SetFixedAlpha(1, alpha);
  fig.SetFiller(&f);
  Compose(bmp, fig);
}

void Orb(TBitmap& bmp, const TRect& slot, const TPalette& p, TColor center) {
  Clear(bmp, slot);
  const TPoint c{slot.Left + 20, slot.Top + 20};
  Circle(bmp, c, 18, p.OrbBorder, p.OrbBorder, 255);
  Circle(bmp, c, 17, center, p.Orb1, 255);
  // The glossy upper half.
  TKytCustomCutRectangle gloss;
  gloss.Rectangle(c.X - 12, c.Y - 15, c.X + 12, c.Y - 1);
  Cut(gloss, 10, false);
  std::unique_ptr<TKytFiller> g(Gradient({0xFFFFFF, 170}, {0xFFFFFF, 30}));
  gloss.SetFiller(g.get());
  Compose(bmp, gloss);
  // The mark: a white ring with a dot.
  Circle(bmp, c, 7, 0xFFFFFF, 0xF0F0F0, 240);
  Circle(bmp, c, 5, center, p.Orb1, 255);
  Circle(bmp, c, 2, 0xFFFFFF, 0xFFFFFF, 250);
}

void CheckBox(TBitmap& bmp, const TRect& slot, const TPalette& p, bool radio, bool checked) {
  Clear(bmp, slot);
  const TRect r{slot.Left, slot.Top, slot.Right - 1, slot.Bottom - 1};
  if (radio) {
    const TPoint c{slot.Left + 6, slot.Top + 6};
    Circle(bmp, c, 6, p.CheckBorder, p.CheckBorder, 255);
    Circle(bmp, c, 5, p.CheckFill0, p.CheckFill1, 255);
    if (checked) Circle(bmp, c, 3, p.Mark, p.Mark, 255);
    return;
  }
  Solid(bmp, r, 0, false, p.CheckBorder, 255);
  Fill(bmp, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, 0, false, {p.CheckFill1, 255}, {p.CheckFill0, 255}, {},
       {}, 100);
  if (!checked) return;
  // A tick of three-pixel columns.
  const Integer x0 = slot.Left + 3, y0 = slot.Top + 5;
  const Integer ys[7] = {0, 1, 2, 1, 0, -1, -2};
  for (Integer i = 0; i < 7; ++i)
    for (Integer k = 0; k < 3; ++k) Pixel(bmp, x0 + i, y0 + ys[i] + k, p.Mark);
}

void ArrowDown(TBitmap& bmp, const TRect& slot, TColor c) {
  Clear(bmp, slot);
  for (Integer row = 0; row < 4; ++row) HLine(bmp, slot.Left + row, slot.Right - row, slot.Top + row, c);
}

void DialogLauncher(TBitmap& bmp, const TRect& slot, const TPalette& p, const TLook* back) {
  Clear(bmp, slot);
  if (back) Look(bmp, slot, *back, 1);
  const Integer x = slot.Left + 3, y = slot.Top + 3;
  // A corner of a box and an arrow pointing into the lower right.
  HLine(bmp, x, x + 5, y, p.Glyph);
  for (Integer k = 0; k < 5; ++k) Pixel(bmp, x, y + k, p.Glyph);
  for (Integer k = 0; k < 5; ++k) Pixel(bmp, x + 3 + k, y + 3 + k, p.Glyph);
  HLine(bmp, x + 4, x + 8, y + 7, p.Glyph);
  for (Integer k = 4; k < 8; ++k) Pixel(bmp, x + 7, y + k, p.Glyph);
}

void Separator(TBitmap& bmp, const TRect& slot, const TPalette& p) {
  Clear(bmp, slot);
  const Integer h = slot.Height();
  for (Integer y = 0; y < h; ++y) {
    // Fades out at both ends.
    const Integer edge = std::min(y, h - 1 - y);
    const Byte a = static_cast<Byte>(edge >= 12 ? 255 : 40 + edge * 215 / 12);
    Pixel(bmp, slot.Left, slot.Top + y, p.SeparatorDark, a);
    Pixel(bmp, slot.Left + 1, slot.Top + y, p.SeparatorLight, a);
  }
}

std::unique_ptr<TBitmap> DrawSkin(const TPalette& p) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(kRibbonSkinWidth, kRibbonSkinHeight);
  bmp->SetAlphaFormat(afPremultiplied);
  TBitmap& b = *bmp;
  auto S = [](TRibbonSlotId id) { return RibbonSlot(id).Rect; };

  Stretch(b, S(rsHeader), p.Header0, p.Header1);
  Stretch(b, S(rsTabRow), p.TabRow0, p.TabRow1);
  Look(b, S(rsQuickAccess), p.Qat, 3);
  Orb(b, S(rsAppButton), p, p.Orb0);
  Orb(b, S(rsAppButtonHover), p, p.OrbHover0);
  Orb(b, S(rsAppButtonPressed), p, p.OrbPressed0);
  Look(b, S(rsKeyTip), p.KeyTip, 2);
  Separator(b, S(rsSeparator), p);

  Look(b, S(rsSmallHover), p.Hover, 3);
  Look(b, S(rsSmallPressed), p.Pressed, 3);
  Look(b, S(rsSmallSelected), p.Selected, 3);
  Look(b, S(rsSmallHoverSelected), p.HoverSelected, 3);
  Look(b, S(rsSmallSplitActive), p.SplitActive, 3);
  Look(b, S(rsLargeHover), p.Hover, 3);
  Look(b, S(rsLargePressed), p.Pressed, 3);
  Look(b, S(rsLargeSelected), p.Selected, 3);
  Look(b, S(rsLargeHoverSelected), p.HoverSelected, 3);
  Look(b, S(rsLargeSplitActive), p.SplitActive, 3);

  Look(b, S(rsTabSelected), p.TabSelected, 3, true);
  Clear(b, S(rsTabNormal));
  {
    // The hovered tab: a glow over the lower part of a light frame.
    const TRect h = S(rsTabHover);
    Look(b, {h.Left, h.Top, h.Right, h.Bottom}, p.TabHover, 3, true);
  }
  Look(b, S(rsPage), p.Page, 3);
  // The group caption slots lie inside the group background slots: the
  // background is drawn first, the caption band over its lower part.
  Look(b, S(rsGroupBackground), p.Group, 3);
  Look(b, S(rsGroupBackgroundHover), p.GroupHover, 3);
  for (auto [id, look] : {std::pair{rsGroupCaption, &p.GroupCaption}, {rsGroupCaptionHover, &p.GroupCaptionHover}}) {
    const TRect c = S(id);
    Clear(b, c);
    Fill(b, {c.Left, c.Top, c.Right - 1, c.Bottom - 1}, 2, false, look->Top0, look->Top1, look->Bottom0, look->Bottom1,
         look->Split);
  }

  DialogLauncher(b, S(rsDialogLauncher), p, nullptr);
  DialogLauncher(b, S(rsDialogLauncherHover), p, &p.Hover);
  DialogLauncher(b, S(rsDialogLauncherPressed), p, &p.Pressed);
  ArrowDown(b, S(rsArrowDown), p.Glyph);
  CheckBox(b, S(rsCheckBox), p, false, false);
  CheckBox(b, S(rsCheckBoxChecked), p, false, true);
  CheckBox(b, S(rsRadio), p, true, false);
  CheckBox(b, S(rsRadioChecked), p, true, true);

  Stretch(b, S(rsMenuGutter), {p.MenuGutter, 255}, {p.MenuGutter, 255});
  {
    // The gutter's right edge: a light and a dark line.
    const TRect g = S(rsMenuGutter);
    for (Integer y = g.Top; y < g.Bottom; ++y) {
      Pixel(b, g.Right - 2, y, p.MenuSeparator);
      Pixel(b, g.Right - 1, y, 0xFFFFFF);
    }
  }
  Stretch(b, S(rsMenuBack), {p.MenuBack, 255}, {p.MenuBack, 255});
  Look(b, S(rsMenuItemHover), p.MenuHover, 2);
  Stretch(b, S(rsMenuSeparator), {p.MenuSeparator, 255}, {p.MenuSeparator, 255});
  HLine(b, S(rsMenuSeparator).Left, S(rsMenuSeparator).Right, S(rsMenuSeparator).Top + 1, 0xFFFFFF);
  Look(b, S(rsAppMenuBack), p.AppMenu, 4);
  {
    // The body of the application menu: a white panel inside the frame.
    const TRect a = S(rsAppMenuBack);
    Solid(b, {a.Left + 7, a.Top + 7, a.Right - 8, a.Bottom - 8}, 0, false, p.AppMenu.Border, 255);
    Solid(b, {a.Left + 8, a.Top + 8, a.Right - 9, a.Bottom - 9}, 0, false, 0xFFFFFF, 255);
  }
  Look(b, S(rsAppMenuOption), p.AppOption, 3);
  Look(b, S(rsGallery), p.Gallery, 2);
  Look(b, S(rsGalleryItemHover), p.GalleryHover, 2);
  return bmp;
}

// [SECTION] Palettes
// The orange button looks are the same in every palette.
const TLook kHover = {
    C(0xDBCE99), 255, {C(0xFFFCD9), 255}, {C(0xFFE8A7), 255}, {C(0xFFD767), 255}, {C(0xFFE796), 255}, 40,
    C(0xFFFFF7), 180};
const TLook kPressed = {C(0x8E8165),        255, {C(0xF8B56A), 255}, {C(0xFB8C3C), 255}, {C(0xFD7C1E), 255},
                        {C(0xFEE17A), 255}, 40};
const TLook kSelected = {
    C(0xC2A978), 255, {C(0xFFD99A), 255}, {C(0xFFC166), 255}, {C(0xFFAB3F), 255}, {C(0xFFD88A), 255}, 40,
    C(0xFFF0CF), 160};
const TLook kHoverSelected = {C(0x8E8165),        255, {C(0xF4A757), 255}, {C(0xF48A32), 255}, {C(0xF47A1F), 255},
                              {C(0xFBC96A), 255}, 40};
const TLook kSplitActive = {C(0xDBCE99),        170, {C(0xFFFDF0), 190}, {C(0xFFF4CF), 190}, {C(0xFFEEC0), 190},
                            {C(0xFFF5D8), 190}, 40};
const TLook kMenuHover = {C(0xFFBD69), 255, {C(0xFFF4C8), 255}, {C(0xFFE39D), 255}, {}, {}, 100};
const TLook kGalleryHover = {C(0xFFBD69), 255, {C(0xFFF7D7), 255}, {C(0xFFE7A8), 255}, {}, {}, 100};

const TPalette& Luna() {
  static const TPalette p = {
      "RIBBON_LUNA",
      {C(0xDEEBFD), 255},
      {C(0xC4DAF8), 255},
      {C(0xBFDBFF), 255},
      {C(0xBFDBFF), 255},
      // Page, group, group hover, captions.
      {C(0x8DB2E3), 255, {C(0xDBE8F9), 255}, {C(0xCCDFF7), 255}, {}, {}, 100, C(0xF0F6FD), 255},
      {C(0x9AB7DE),
       255,
       {C(0xDEEBFD), 255},
       {C(0xD1E1F6), 255},
       {C(0xC7DAF2), 255},
       {C(0xC2D8F1), 255},
       84,
       C(0xF3F8FE),
       200},
      {C(0x9AB7DE),
       255,
       {C(0xE8F2FE), 255},
       {C(0xDCE9FA), 255},
       {C(0xD3E4F8), 255},
       {C(0xCFE2F8), 255},
       84,
       C(0xFFFFFF),
       220},
      {0, 0, {C(0xC2D8F1), 255}, {C(0xB3CCEB), 255}, {}, {}, 100},
      {0, 0, {C(0xCCE0F7), 255}, {C(0xBCD4F0), 255}, {}, {}, 100},
      // Tabs.
      {C(0x8DB2E3),
       255,
       {C(0xFFFFFF), 255},
       {C(0xECF3FD), 255},
       {C(0xE3EDFB), 255},
       {C(0xDBE8F9), 255},
       50,
       C(0xFFFFFF),
       255},
      {C(0xB9CEEA), 230, {C(0xD7E6FB), 150}, {C(0xE6F0FE), 220}, {C(0xE6F0FE), 220}, {C(0xF3F8FF), 240}, 100},
      // Buttons: hover, pressed, selected, hover-selected, split active.
      kHover,
      kPressed,
      kSelected,
      kHoverSelected,
      kSplitActive,
      // Quick access toolbar, key tip, menu hover, gallery, gallery hover.
      {C(0x9AB7DE), 160, {C(0xE4EEFB), 200}, {C(0xCEDFF6), 200}, {}, {}, 100},
      {C(0x767676), 255, {C(0xFFFFFF), 255}, {C(0xE2E6EE), 255}, {}, {}, 100},
      kMenuHover,
      {C(0x9AB7DE), 255, {C(0xFFFFFF), 255}, {C(0xF3F8FE), 255}, {}, {}, 100},
      kGalleryHover,
      {C(0x6F8EBA), 255, {C(0xC9DCF6), 255}, {C(0xB1CBEE), 255}, {}, {}, 100},
      {C(0x8DB2E3), 255, {C(0xF5F9FE), 255}, {C(0xD5E4F8), 255}, {}, {}, 100},
      // Orb, separators, glyphs, check boxes, menus.
      C(0x8DC3FF),
      C(0x1E4E9A),
      C(0x19407E),
      C(0xB9DDFF),
      C(0xFFB34D),
      C(0xA9C4E8),
      C(0xF5F9FE),
      C(0x15428B),
      C(0x1C5180),
      C(0xFFFFFF),
      C(0xD9E6F5),
      C(0x21A121),
      C(0xE9EEEE),
      C(0xFAFAFA),
      C(0xC5C5C5),
  };
  return p;
}

const TPalette& Silver() {
  static const TPalette p = {
      "RIBBON_SILVER",
      {C(0xF1F3F6), 255},
      {C(0xDCE0E6), 255},
      {C(0xD7DBE1), 255},
      {C(0xD7DBE1), 255},
      {C(0xA4A9B1), 255, {C(0xEEF0F3), 255}, {C(0xDDE1E7), 255}, {}, {}, 100, C(0xFAFBFC), 255},
      {C(0xB2B7BF),
       255,
       {C(0xF5F6F8), 255},
       {C(0xE7E9EE), 255},
       {C(0xDFE2E8), 255},
       {C(0xD9DDE3), 255},
       84,
       C(0xFFFFFF),
       200},
      {C(0xB2B7BF),
       255,
       {C(0xFBFBFC), 255},
       {C(0xF0F2F5), 255},
       {C(0xE9ECF0), 255},
       {C(0xE3E6EB), 255},
       84,
       C(0xFFFFFF),
       220},
      {0, 0, {C(0xDADDE3), 255}, {C(0xCACED6), 255}, {}, {}, 100},
      {0, 0, {C(0xE4E7EC), 255}, {C(0xD3D7DE), 255}, {}, {}, 100},
      {C(0xA4A9B1),
       255,
       {C(0xFFFFFF), 255},
       {C(0xF6F7F9), 255},
       {C(0xF0F2F4), 255},
       {C(0xEEF0F3), 255},
       50,
       C(0xFFFFFF),
       255},
      {C(0xC3C7CD), 230, {C(0xE8EBEF), 150}, {C(0xF2F4F6), 220}, {C(0xF2F4F6), 220}, {C(0xFAFBFC), 240}, 100},
      kHover,
      kPressed,
      kSelected,
      kHoverSelected,
      kSplitActive,
      {C(0xB2B7BF), 160, {C(0xF0F2F5), 200}, {C(0xDFE2E8), 200}, {}, {}, 100},
      {C(0x767676), 255, {C(0xFFFFFF), 255}, {C(0xE4E6EA), 255}, {}, {}, 100},
      kMenuHover,
      {C(0xB2B7BF), 255, {C(0xFFFFFF), 255}, {C(0xF7F8F9), 255}, {}, {}, 100},
      kGalleryHover,
      {C(0x8A9099), 255, {C(0xE3E6EB), 255}, {C(0xCDD1D8), 255}, {}, {}, 100},
      {C(0xA4A9B1), 255, {C(0xFBFBFC), 255}, {C(0xE3E6EA), 255}, {}, {}, 100},
      C(0xE4E8EE),
      C(0x5D6673),
      C(0x4A525C),
      C(0xF4F6F9),
      C(0xFFB34D),
      C(0xB8BDC4),
      C(0xFBFBFC),
      C(0x4C535C),
      C(0x666D77),
      C(0xFFFFFF),
      C(0xE1E4E9),
      C(0x21A121),
      C(0xEEEFF1),
      C(0xFAFAFA),
      C(0xC5C5C5),
  };
  return p;
}

const TPalette& Obsidian() {
  static const TPalette p = {
      "RIBBON_OBSIDIAN",
      {C(0x5A5A5A), 255},
      {C(0x3C3C3C), 255},
      {C(0x353535), 255},
      {C(0x353535), 255},
      {C(0x414141), 255, {C(0xD5D5D5), 255}, {C(0xBEBEBE), 255}, {}, {}, 100, C(0xE6E6E6), 255},
      {C(0x8A8A8A),
       255,
       {C(0xE1E1E1), 255},
       {C(0xCECECE), 255},
       {C(0x8E8E8E), 255},
       {C(0x6E6E6E), 255},
       84,
       C(0xF2F2F2),
       200},
      {C(0x8A8A8A),
       255,
       {C(0xEFEFEF), 255},
       {C(0xE1E1E1), 255},
       {C(0xA0A0A0), 255},
       {C(0x7C7C7C), 255},
       84,
       C(0xFFFFFF),
       220},
      {0, 0, {C(0x858585), 255}, {C(0x5E5E5E), 255}, {}, {}, 100},
      {0, 0, {C(0x979797), 255}, {C(0x6C6C6C), 255}, {}, {}, 100},
      {C(0x414141),
       255,
       {C(0xF4F4F4), 255},
       {C(0xE4E4E4), 255},
       {C(0xDCDCDC), 255},
       {C(0xD5D5D5), 255},
       50,
       C(0xFFFFFF),
       255},
      {C(0x7A7A7A), 230, {C(0x5C5C5C), 150}, {C(0x6E6E6E), 220}, {C(0x6E6E6E), 220}, {C(0x808080), 240}, 100},
      kHover,
      kPressed,
      kSelected,
      kHoverSelected,
      kSplitActive,
      {C(0x6A6A6A), 200, {C(0x4E4E4E), 220}, {C(0x3A3A3A), 220}, {}, {}, 100},
      {C(0x3A3A3A), 255, {C(0xFFFFFF), 255}, {C(0xDCDCDC), 255}, {}, {}, 100},
      kMenuHover,
      {C(0x8A8A8A), 255, {C(0xFFFFFF), 255}, {C(0xF2F2F2), 255}, {}, {}, 100},
      kGalleryHover,
      {C(0x2E2E2E), 255, {C(0x595959), 255}, {C(0x3D3D3D), 255}, {}, {}, 100},
      {C(0x414141), 255, {C(0xF2F2F2), 255}, {C(0xCFCFCF), 255}, {}, {}, 100},
      C(0xB0B0B0),
      C(0x202020),
      C(0x111111),
      C(0xE0E0E0),
      C(0xFFB34D),
      C(0x9A9A9A),
      C(0xEDEDED),
      C(0x262626),
      C(0x4A4A4A),
      C(0xFFFFFF),
      C(0xDDDDDD),
      C(0x21A121),
      C(0xEEEEEE),
      C(0xFAFAFA),
      C(0xC5C5C5),
  };
  return p;
}

std::vector<unsigned char> Compress(const TBitmap& bmp) {
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(kRibbonSkinWidth) * kRibbonSkinHeight * 4);
  for (Integer y = 0; y < kRibbonSkinHeight; ++y) {
    const Byte* row = static_cast<const Byte*>(bmp.ScanLine(y));
    raw.insert(raw.end(), row, row + kRibbonSkinWidth * 4);
  }
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> out(len);
  if (compress2(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  out.resize(len);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_ribbon_skins <output.cpp> [<png folder>]\n");
    return 2;
  }
  std::string src =
      "// Generated by tools/gen_ribbon_skins.cpp; do not edit.\n"
      "#include \"platform/ribbon/ribbon_skin.h\"\n\nnamespace kyt {\nnamespace {\n";
  std::string reg;
  int index = 0;
  for (const TPalette* p : {&Luna(), &Silver(), &Obsidian()}) {
    std::unique_ptr<TBitmap> skin = DrawSkin(*p);
    if (argc > 2) SavePngToFile(*skin, Utf8ToKyt(std::string(argv[2]) + "/" + p->Name + ".png"));
    std::vector<unsigned char> data = Compress(*skin);
    if (data.empty()) return 1;
    src += "const unsigned char kSkin" + std::to_string(index) + "[] = {";
    for (size_t i = 0; i < data.size(); ++i) {
      if (i % 24 == 0) src += "\n ";
      src += std::to_string(data[i]) + ",";
    }
    src += "\n};\n";
    // A resource the program registered under the same name first wins.
    reg += std::string("  if (!FindResource(u\"") + p->Name + "\", RT_RCDATA))\n    RegisterResource(u\"" + p->Name +
           "\", RT_RCDATA, kSkin" + std::to_string(index) + ", sizeof kSkin" + std::to_string(index) + ", " +
           std::to_string(kRibbonSkinWidth * kRibbonSkinHeight * 4) + ");\n";
    ++index;
  }
  src +=
      "}  // namespace\n\nvoid RegisterStockRibbonSkins() {\n  static bool done = false;\n  if (done) return;\n"
      "  done = true;\n" +
      reg + "}\n\n}  // namespace kyt\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << src;
  return out ? 0 : 1;
}

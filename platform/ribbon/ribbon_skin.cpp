/*
 * Loads a ribbon skin from a named resource or a bitmap file and hands out its pixels, putting off
 * the copy of a resource image until something needs it. Decoded resources sit in a process-wide
 * cache; a skin borrows one through FPendingBase and lists in FDrawn the areas its own bitmap
 * already holds. Readers go through SlotPixels or Bitmap, and drawing code through DrawingBitmap,
 * which fetches the stock pixels first. Each load resets that state, so areas drawn over earlier
 * have to be drawn again.
 */
#include "platform/ribbon/ribbon_skin.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/gdi/graphic.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

constexpr size_t kSkinBytes = static_cast<size_t>(kRibbonSkinWidth) * kRibbonSkinHeight * 4;

// Decoded skins by resource; a resource registered again is a new object.
std::map<const TResource*, std::unique_ptr<TBitmap>>& Decoded() {
  // Entries are not erased here, which keeps the borrowed FPendingBase pointers valid.
  static std::map<const TResource*, std::unique_ptr<TBitmap>> decoded;
  return decoded;
}

}  // namespace

// [SECTION] TCustomRibbonSkin
TCustomRibbonSkin::TCustomRibbonSkin() : FBitmap(std::make_unique<TBitmap>()) {
  FBitmap->SetPixelFormat(pf32bit);
  FBitmap->SetSize(kRibbonSkinWidth, kRibbonSkinHeight);
  FBitmap->SetAlphaFormat(afPremultiplied);
}

TCustomRibbonSkin::~TCustomRibbonSkin() = default;

void TCustomRibbonSkin::AfterConstruction() { LoadSkin(); }

TBitmap* TCustomRibbonSkin::Bitmap() const {
  if (FPendingBase) {
    // FDrawn may keep its entries: they count only while FPendingBase is set, and the next load
    // clears them.
    CopyUndrawn({0, 0, kRibbonSkinWidth, kRibbonSkinHeight});
    FPendingBase = nullptr;
  }
  return FBitmap.get();
}

const TBitmap& TCustomRibbonSkin::SlotPixels(const TRect& aRect) const {
  if (!FPendingBase) return *FBitmap;
  bool touched = false;
  for (const TRect& d : FDrawn) {
    // One drawn area must contain aRect by itself; two that cover it only together fall through to
    // the complete bitmap.
    if (aRect.Left >= d.Left && aRect.Top >= d.Top && aRect.Right <= d.Right && aRect.Bottom <= d.Bottom)
      return *FBitmap;
    // Edges are half-open, so neighbours do not touch: drawing over rows 44 to 66 leaves a slot of
    // rows 22 to 44 readable from the stock image.
    touched = touched || (aRect.Left < d.Right && d.Left < aRect.Right && aRect.Top < d.Bottom && d.Top < aRect.Bottom);
  }
  // Partly drawn over: only the complete bitmap has both parts.
  return touched ? *Bitmap() : *FPendingBase;
}

TBitmap* TCustomRibbonSkin::DrawingBitmap(const TRect& aArea) {
  // CopyUndrawn addresses rows and columns unchecked, so the area is clipped to the skin first.
  const TRect area{std::max(aArea.Left, 0), std::max(aArea.Top, 0), std::min(aArea.Right, kRibbonSkinWidth),
                   std::min(aArea.Bottom, kRibbonSkinHeight)};
  if (FPendingBase && area.Left < area.Right && area.Top < area.Bottom) {
    // Copy before recording: once in FDrawn, the area would count as covered and receive no stock
    // pixels.
    CopyUndrawn(area);
    FDrawn.push_back(area);
  }
  return FBitmap.get();
}

void TCustomRibbonSkin::CopyUndrawn(const TRect& aArea) const {
  TSurfaceData& d = FBitmap->Surface();
  const TSurfaceData& s = FPendingBase->Surface();
  // Per row: the columns of aArea left of, between and right of the drawn
  // areas that cross it.
  std::vector<std::pair<Integer, Integer>> covered;
  for (Integer y = aArea.Top; y < aArea.Bottom; ++y) {
    covered.clear();
    for (const TRect& r : FDrawn)
      if (y >= r.Top && y < r.Bottom && r.Left < aArea.Right && r.Right > aArea.Left)
        covered.emplace_back(std::max(r.Left, aArea.Left), std::min(r.Right, aArea.Right));
    // Sorting by left edge lets one pass find the gaps, even between overlapping areas. For
    // columns 0 to 100 with 10 to 30 and 20 to 50 drawn, it copies 0 to 10 and 50 to 100.
    std::sort(covered.begin(), covered.end());
    Integer x = aArea.Left;
    auto copy = [&](Integer x1) {
      if (x1 > x) std::memcpy(d.Row(y) + x * 4, s.Row(y) + x * 4, static_cast<size_t>(x1 - x) * 4);
    };
    for (const auto& [l, r] : covered) {
      copy(l);
      x = std::max(x, r);
    }
    copy(aArea.Right);
  }
}

void TCustomRibbonSkin::LoadSkin() {
  if (GetLoadType() == 1)
    LoadFromBitmapFile(GetLoadTypeValue());
  else
    LoadFromResource(GetLoadTypeValue());
  // Not reached when a load throws, so a failed load leaves the count unchanged.
  ++FLoadCount;
}

void TCustomRibbonSkin::LoadFromResource(const TKytString& Name) {
  const TBitmap* src = RibbonSkinResourceBitmap(Name);
  if (!src) throw EResNotFound(Format(u"Resource %s not found", {Name}));
  // Cleared only after the lookup succeeded: an unknown name leaves the present skin as it was.
  FDrawn.clear();
  // Same size and format: the stock image is copied only where it is read
  // from the skin's bitmap (see SlotPixels and Bitmap).
  const TSurfaceData& d = FBitmap->Surface();
  const TSurfaceData& s = src->Surface();
  // The later copy moves raw bytes, so layout and alpha format must agree; otherwise the image is
  // assigned in full at once.
  if (d.Width == s.Width && d.Height == s.Height && d.Stride == s.Stride && d.BitsPerPixel == 32 &&
      FBitmap->AlphaFormat() == afPremultiplied && src->AlphaFormat() == afPremultiplied) {
    FPendingBase = src;
    return;
  }
  FPendingBase = nullptr;
  FBitmap->Assign(*src);
}

void TCustomRibbonSkin::LoadFromBitmapFile(const TKytString& FileName) {
  TBitmap file;
  file.LoadFromFile(FileName);
  if (file.Width() != kRibbonSkinWidth || file.Height() != kRibbonSkinHeight)
    throw EInvalidGraphic(Format(u"%s is not a %dx%d skin", {FileName, kRibbonSkinWidth, kRibbonSkinHeight}));
  // A file holds straight alpha (a 24-bit file is opaque); the skin keeps
  // premultiplied pixels.
  const bool hasAlpha = file.PixelFormat() == pf32bit;
  // Every pixel is overwritten below, so no stock image remains pending. The checks that can throw
  // come earlier and leave the old skin intact.
  FPendingBase = nullptr;
  FDrawn.clear();
  TSurfaceData& d = FBitmap->Surface();
  for (Integer y = 0; y < kRibbonSkinHeight; ++y) {
    Byte* out = d.Row(y);
    for (Integer x = 0; x < kRibbonSkinWidth; ++x, out += 4) {
      const COLORREF c = file.Surface().GetColor(x, y);
      const unsigned a = hasAlpha ? file.Surface().GetAlpha(x, y) : 255;
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100, and alpha 255
      // leaves the colour unchanged.
      out[0] = static_cast<Byte>((GetBValue(c) * a + 127) / 255);
      out[1] = static_cast<Byte>((GetGValue(c) * a + 127) / 255);
      out[2] = static_cast<Byte>((GetRValue(c) * a + 127) / 255);
      out[3] = static_cast<Byte>(a);
    }
  }
}

TKytString RibbonApplicationDirectory() { return ExecutableDirectory(); }

// [SECTION] Resources
const TBitmap* RibbonSkinResourceBitmap(const TKytString& Name) {
  RegisterStockRibbonSkins();
  const TResource* res = FindResource(Name, RT_RCDATA);
  if (!res) return nullptr;
  std::unique_ptr<TBitmap>& bmp = Decoded()[res];
  if (!bmp) {
    auto decoded = std::make_unique<TBitmap>();
    // Decoded into a local first: if this throws, the cache entry stays null and the next request
    // tries again.
    DecodeRibbonSkin(res->Data(), *decoded);
    bmp = std::move(decoded);
  }
  return bmp.get();
}

void DecodeRibbonSkin(const std::vector<Byte>& Data, TBitmap& Bitmap) {
  // The size must be exactly 440 * 600 * 4 = 1056000 bytes, since the row copies below do not
  // check bounds.
  if (Data.size() != kSkinBytes) throw EInvalidGraphic(u"Invalid ribbon skin data");
  Bitmap.SetPixelFormat(pf32bit);
  Bitmap.SetSize(kRibbonSkinWidth, kRibbonSkinHeight);
  Bitmap.SetAlphaFormat(afIgnored);  // relabel only: the data is premultiplied already
  TSurfaceData& s = Bitmap.Surface();
  for (Integer y = 0; y < kRibbonSkinHeight; ++y)
    std::memcpy(s.Row(y), Data.data() + static_cast<size_t>(y) * kRibbonSkinWidth * 4, kRibbonSkinWidth * 4);
  Bitmap.SetAlphaFormat(afPremultiplied);
}

std::vector<Byte> EncodeRibbonSkin(const TBitmap& Bitmap) {
  if (Bitmap.Width() != kRibbonSkinWidth || Bitmap.Height() != kRibbonSkinHeight || Bitmap.Surface().BitsPerPixel != 32)
    throw EInvalidGraphic(u"A ribbon skin is a 440 x 600 32-bit bitmap");
  // Rows are packed without padding, row 2 starting at byte 3520. Pixels are taken as they stand,
  // so they must already be premultiplied.
  std::vector<Byte> raw(kSkinBytes);
  for (Integer y = 0; y < kRibbonSkinHeight; ++y)
    std::memcpy(raw.data() + static_cast<size_t>(y) * kRibbonSkinWidth * 4, Bitmap.Surface().Row(y),
                kRibbonSkinWidth * 4);
  return raw;
}

}  // namespace kyt

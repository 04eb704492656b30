#include "platform/ribbon/ribbon_skin.h"

#include <cstring>
#include <map>

#include "platform/gdi/graphic.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

constexpr size_t kSkinBytes = static_cast<size_t>(kRibbonSkinWidth) * kRibbonSkinHeight * 4;

// Decoded skins by resource; a resource registered again is a new object.
std::map<const TResource*, std::unique_ptr<TBitmap>>& Decoded() {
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

void TCustomRibbonSkin::LoadSkin() {
  if (GetLoadType() == 1)
    LoadFromBitmapFile(GetLoadTypeValue());
  else
    LoadFromResource(GetLoadTypeValue());
  ++FLoadCount;
}

void TCustomRibbonSkin::LoadFromResource(const TKytString& Name) {
  const TBitmap* src = RibbonSkinResourceBitmap(Name);
  if (!src) throw EResNotFound(Format(u"Resource %s not found", {Name}));
  // Same size and format: a straight copy of the pixels, no reallocation.
  TSurfaceData& d = FBitmap->Surface();
  const TSurfaceData& s = src->Surface();
  if (d.Bits.size() == s.Bits.size() && d.BitsPerPixel == 32 && FBitmap->AlphaFormat() == afPremultiplied) {
    std::memcpy(d.Bits.data(), s.Bits.data(), s.Bits.size());
    return;
  }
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
  TSurfaceData& d = FBitmap->Surface();
  for (Integer y = 0; y < kRibbonSkinHeight; ++y) {
    Byte* out = d.Row(y);
    for (Integer x = 0; x < kRibbonSkinWidth; ++x, out += 4) {
      const COLORREF c = file.Surface().GetColor(x, y);
      const unsigned a = hasAlpha ? file.Surface().GetAlpha(x, y) : 255;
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
    DecodeRibbonSkin(res->Data(), *decoded);
    bmp = std::move(decoded);
  }
  return bmp.get();
}

void DecodeRibbonSkin(const std::vector<Byte>& Data, TBitmap& Bitmap) {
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
  std::vector<Byte> raw(kSkinBytes);
  for (Integer y = 0; y < kRibbonSkinHeight; ++y)
    std::memcpy(raw.data() + static_cast<size_t>(y) * kRibbonSkinWidth * 4, Bitmap.Surface().Row(y),
                kRibbonSkinWidth * 4);
  return raw;
}

}  // namespace kyt

#include "platform/gdi/png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/streams.h"

namespace kyt {

namespace {
constexpr png_uint_32 kMaxSide = 32768;
constexpr UInt64 kMaxPixels = 64ull * 1024 * 1024;

std::vector<Byte> ReadAll(TStream& s) {
  std::vector<Byte> data;
  Byte buf[65536];
  for (;;) {
    Int64 n = s.Read(buf, sizeof buf);
    if (n <= 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  return data;
}

// True when every chunk after the signature lies within the data: libpng
// allocates a chunk's declared length before it reads the chunk, so a
// forged length would ask for up to 2 GiB that the file cannot hold.
bool ChunksFit(const std::vector<Byte>& d) {
  size_t at = 8;
  while (at + 8 <= d.size()) {
    const UInt64 length = (UInt64{d[at]} << 24) | (UInt64{d[at + 1]} << 16) | (UInt64{d[at + 2]} << 8) | d[at + 3];
    if (length + 12 > d.size() - at) return false;
    if (std::memcmp(&d[at + 4], "IEND", 4) == 0) return true;
    at += static_cast<size_t>(length) + 12;
  }
  return true;
}

struct TImage {
  png_image I;
  TImage() {
    std::memset(&I, 0, sizeof I);
    I.version = PNG_IMAGE_VERSION;
  }
  ~TImage() { png_image_free(&I); }
};
}  // namespace

void LoadPngFromStream(TStream& Stream, TBitmap& Bitmap) {
  std::vector<Byte> data = ReadAll(Stream);
  TImage img;
  if (data.empty() || !ChunksFit(data) || !png_image_begin_read_from_memory(&img.I, data.data(), data.size()))
    throw EInvalidGraphic("PNG image is not valid");
  if (img.I.width == 0 || img.I.height == 0 || img.I.width > kMaxSide || img.I.height > kMaxSide ||
      static_cast<UInt64>(img.I.width) * img.I.height > kMaxPixels)
    throw EInvalidGraphic("PNG image is too large");
  bool alpha = (img.I.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  img.I.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  TBitmap result(static_cast<Integer>(img.I.width), static_cast<Integer>(img.I.height), alpha ? pf32bit : pf24bit);
  TSurfaceData& s = result.Surface();
  if (!png_image_finish_read(&img.I, nullptr, s.Bits.data(), s.Stride, nullptr))
    throw EInvalidGraphic("PNG image is not valid");
  if (alpha) result.SetAlphaFormat(afDefined);
  Bitmap.Assign(result);
}

void SavePngToStream(const TBitmap& Bitmap, TStream& Stream) {
  if (Bitmap.Empty()) throw EInvalidGraphic("Cannot save an empty image as PNG");
  const TSurfaceData& src = Bitmap.Surface();
  bool alpha = Bitmap.PixelFormat() == pf32bit && Bitmap.AlphaFormat() != afIgnored;
  // Rows in the layout libpng takes: BGR or straight BGRA.
  TBitmap work(src.Width, src.Height, alpha ? pf32bit : pf24bit);
  TSurfaceData& w = work.Surface();
  for (Integer y = 0; y < src.Height; ++y)
    for (Integer x = 0; x < src.Width; ++x) {
      COLORREF c = src.GetColor(x, y);
      Byte a = src.GetAlpha(x, y);
      if (alpha && Bitmap.AlphaFormat() == afPremultiplied && a != 0 && a != 255) {
        auto un = [a](Byte v) { return static_cast<Byte>(std::min(255, (v * 255 + a / 2) / a)); };
        c = RGB(un(GetRValue(c)), un(GetGValue(c)), un(GetBValue(c)));
      }
      w.SetColor(x, y, c, a);
    }
  TImage img;
  img.I.width = static_cast<png_uint_32>(src.Width);
  img.I.height = static_cast<png_uint_32>(src.Height);
  img.I.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img.I, nullptr, &size, 0, w.Bits.data(), w.Stride, nullptr))
    throw EInvalidGraphic("PNG image could not be written");
  std::vector<Byte> out(size);
  if (!png_image_write_to_memory(&img.I, out.data(), &size, 0, w.Bits.data(), w.Stride, nullptr))
    throw EInvalidGraphic("PNG image could not be written");
  Stream.WriteBuffer(out.data(), static_cast<Int64>(size));
}

void LoadPngFromFile(const TKytString& FileName, TBitmap& Bitmap) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadPngFromStream(f, Bitmap);
}

void SavePngToFile(const TBitmap& Bitmap, const TKytString& FileName) {
  KytSaveFileAtomically(FileName, [&Bitmap](TStream& f) { SavePngToStream(Bitmap, f); });
}

// TPngImage -----------------------------------------------------------------

TPngImage::TPngImage() {
  FBitmap.SetPixelFormat(pf32bit);
  FBitmap.SetAlphaFormat(afDefined);
}

void TPngImage::SetWidth(Integer w) {
  FBitmap.SetWidth(w);
  Changed();
}

void TPngImage::SetHeight(Integer h) {
  FBitmap.SetHeight(h);
  Changed();
}

void TPngImage::Assign(const TGraphic* Source) {
  if (Source == this) return;
  if (auto* p = dynamic_cast<const TPngImage*>(Source)) {
    FBitmap.Assign(p->FBitmap);
  } else if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
    FBitmap.Assign(*b);
  } else if (!Source) {
    FBitmap.SetSize(0, 0);
  } else {
    throw EInvalidGraphicOperation("Cannot assign this graphic to a PNG image");
  }
  Changed();
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Dest) { FBitmap.Draw(ACanvas, Dest); }

void TPngImage::LoadFromStream(TStream& Stream) {
  LoadPngFromStream(Stream, FBitmap);
  Changed();
}

void TPngImage::SaveToStream(TStream& Stream) const { SavePngToStream(FBitmap, Stream); }

}  // namespace kyt

#include "platform/gdi/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <exception>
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

namespace {
// One row of a bitmap in the layout the PNG rows take: BGR, or straight
// BGRA when alpha is written (premultiplied colors divided back).
void ConvertRow(const TSurfaceData& src, Integer y, bool alpha, bool premultiplied, Byte* out) {
  const Byte* p = src.Row(y);
  const Integer w = src.Width;
  if (src.BitsPerPixel == 32 && alpha) {
    std::memcpy(out, p, static_cast<size_t>(w) * 4);
    if (!premultiplied) return;
    for (Integer x = 0; x < w; ++x, out += 4) {
      const unsigned a = out[3];
      if (a == 0 || a == 255) continue;
      for (int i = 0; i < 3; ++i) out[i] = static_cast<Byte>(std::min(255u, (out[i] * 255u + a / 2) / a));
    }
    return;
  }
  if (src.BitsPerPixel == 32) {
    for (Integer x = 0; x < w; ++x, p += 4, out += 3) {
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
    }
    return;
  }
  for (Integer x = 0; x < w; ++x, out += 3) {
    const COLORREF c = src.GetColor(x, y);
    out[0] = GetBValue(c);
    out[1] = GetGValue(c);
    out[2] = GetRValue(c);
  }
}

// What the libpng callbacks share with the encoder. The write callback
// keeps a failure of the stream and turns it into a libpng error, which
// unwinds to the encoder's setjmp; the stream's exception is raised again
// from there, outside libpng.
struct TPngSink {
  TStream* Stream;
  std::exception_ptr Failure;
};

void PngWrite(png_structp png, png_bytep data, size_t length) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    sink->Stream->WriteBuffer(data, static_cast<Int64>(length));
  } catch (...) {
    sink->Failure = std::current_exception();
    failed = true;
  }
  if (failed) png_error(png, "stream write failed");
}

void PngFlush(png_structp) {}

void PngWarning(png_structp, png_const_charp) {}

// Errors unwind to the encoder's setjmp without a message of their own: the
// encoder raises its exception from there.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct TPngWriter {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TPngWriter() { png_destroy_write_struct(&Png, &Info); }
};

// Encodes the rows in one pass, each row converted into row (or, for 24-bit
// bitmaps, read in place) and handed to the compressor as it is made.
// Answers false on a libpng error. Holds no objects with destructors, since
// libpng's errors leave it by longjmp.
bool EncodePng(const TSurfaceData& src, bool alpha, bool premultiplied, TPngWriter& w, TPngSink& sink,
               Byte* row) {
  if (setjmp(png_jmpbuf(w.Png))) return false;
  png_set_write_fn(w.Png, &sink, PngWrite, PngFlush);
  png_set_IHDR(w.Png, w.Info, static_cast<png_uint_32>(src.Width), static_cast<png_uint_32>(src.Height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Rows unfiltered: the flat areas and sharp edges of interface pictures
  // deflate better so than after the adaptive filters (a screenshot of the
  // demo comes out a sixth smaller), and no filter trials run per row.
  png_set_filter(w.Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(w.Png, w.Info);
  png_set_bgr(w.Png);
  const bool inPlace = src.BitsPerPixel == 24;
  for (Integer y = 0; y < src.Height; ++y) {
    if (inPlace) {
      png_write_row(w.Png, const_cast<png_bytep>(src.Row(y)));
      continue;
    }
    ConvertRow(src, y, alpha, premultiplied, row);
    png_write_row(w.Png, row);
  }
  png_write_end(w.Png, w.Info);
  return true;
}
}  // namespace

void SavePngToStream(const TBitmap& Bitmap, TStream& Stream) {
  if (Bitmap.Empty()) throw EInvalidGraphic("Cannot save an empty image as PNG");
  const TSurfaceData& src = Bitmap.Surface();
  const bool alpha = Bitmap.PixelFormat() == pf32bit && Bitmap.AlphaFormat() != afIgnored;
  const bool premultiplied = alpha && Bitmap.AlphaFormat() == afPremultiplied;
  std::vector<Byte> row(static_cast<size_t>(src.Width) * (alpha ? 4 : 3));
  TPngSink sink{&Stream, nullptr};
  TPngWriter w;
  w.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (w.Png) w.Info = png_create_info_struct(w.Png);
  if (!w.Info) throw EInvalidGraphic("PNG image could not be written");
  const bool written = EncodePng(src, alpha, premultiplied, w, sink, row.data());
  if (sink.Failure) std::rethrow_exception(sink.Failure);
  if (!written) throw EInvalidGraphic("PNG image could not be written");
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

// Windows BMP files for TBitmap.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/rtl/streams.h"

namespace kyt {

namespace {
// Converts between BMP streams and a bitmap's surface. Loading checks the headers, gathers channel
// masks or a palette, reads the whole pixel block, and decodes it into a separate surface that
// replaces the current one at the end. Saving builds a complete uncompressed file in memory and
// writes it once. The load steps must keep their order, since headers, masks and palette are
// consumed from the stream one after another.
constexpr Integer kMaxDimension = 32768;

// Starts at the highest byte and shifts downwards, so bytes 28 01 give 0x0128 = 296.
UInt64 Le(const Byte* p, int n) {
  UInt64 v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
void PutLe(std::vector<Byte>& out, UInt64 v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<Byte>(v >> (8 * i)));
}

[[noreturn]] void Bad() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Reads exactly n bytes or raises.
void ReadExact(TStream& s, void* buf, Int64 n) {
  if (s.Read(buf, n) != n) Bad();
}

// Extracts a masked channel scaled to 0..255.
Byte MaskValue(UInt64 v, UInt64 mask) {
  // An absent channel must leave here: with a zero mask the loop below would find no set bit and
  // the division would be by zero.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  UInt64 m = mask >> shift;
  UInt64 x = (v >> shift) & m;
  // Adding m / 2 rounds to nearest: a 5-bit value of 16 gives (4080 + 15) / 31 = 132, and 31 gives
  // 255.
  return static_cast<Byte>((x * 255 + m / 2) / m);
}
}  // namespace

void TBitmap::LoadFromStream(TStream& Stream) {
  Byte fh[14];
  ReadExact(Stream, fh, 14);
  if (fh[0] != 'B' || fh[1] != 'M') Bad();
  // The pixel offset counts from the file header, which need not be at the start of the stream.
  Int64 start = Stream.Position() - 14;
  UInt64 offBits = Le(fh + 10, 4);
  Byte sizeBuf[4];
  ReadExact(Stream, sizeBuf, 4);
  UInt64 hsize = Le(sizeBuf, 4);
  // The 12-byte header has 16-bit sizes and 3-byte palette entries; at least 40 bytes guarantees
  // every field read below is present.
  if (hsize != 12 && (hsize < 40 || hsize > 256)) Bad();
  std::vector<Byte> ih(hsize);
  std::memcpy(ih.data(), sizeBuf, 4);
  ReadExact(Stream, ih.data() + 4, static_cast<Int64>(hsize - 4));
  Int64 width, height;
  unsigned bpp, compression = 0;
  UInt64 colorsUsed = 0;
  if (hsize == 12) {
    width = static_cast<Int64>(Le(&ih[4], 2));
    height = static_cast<SmallInt>(Le(&ih[6], 2));
    bpp = static_cast<unsigned>(Le(&ih[10], 2));
  } else {
    width = static_cast<Integer>(Le(&ih[4], 4));
    height = static_cast<Integer>(Le(&ih[8], 4));
    bpp = static_cast<unsigned>(Le(&ih[14], 2));
    compression = static_cast<unsigned>(Le(&ih[16], 4));
    colorsUsed = Le(&ih[32], 4);
  }
  // A negative height marks top-down rows. The 64-bit type lets even the lowest 32-bit value be
  // negated without overflow.
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) Bad();
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Bad();
  UInt64 rmask = 0, gmask = 0, bmask = 0, amask = 0;
  if (compression == 3) {  // bit fields
    if (bpp != 16 && bpp != 32) Bad();
    if (hsize >= 52) {
      rmask = Le(&ih[40], 4);
      gmask = Le(&ih[44], 4);
      bmask = Le(&ih[48], 4);
      if (hsize >= 56) amask = Le(&ih[52], 4);
    } else {
      // With a shorter header the masks follow it in the stream.
      Byte m[12];
      ReadExact(Stream, m, 12);
      rmask = Le(m, 4);
      gmask = Le(m + 4, 4);
      bmask = Le(m + 8, 4);
    }
  } else if (compression != 0) {
    Bad();
  } else if (bpp == 16) {
    rmask = 0x7C00;
    gmask = 0x03E0;
    bmask = 0x001F;
  }
  std::vector<COLORREF> palette;
  if (bpp <= 8) {
    // A count of zero means a full palette, for example 16 entries at 4 bits.
    UInt64 n = colorsUsed ? colorsUsed : (1u << bpp);
    if (n > 256) Bad();
    int entry = hsize == 12 ? 3 : 4;
    std::vector<Byte> pal(static_cast<size_t>(n * entry));
    ReadExact(Stream, pal.data(), static_cast<Int64>(pal.size()));
    for (UInt64 i = 0; i < n; ++i) palette.push_back(RGB(pal[i * entry + 2], pal[i * entry + 1], pal[i * entry]));
  }
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, giving 16 bytes.
  Int64 srcStride = ((width * bpp + 31) / 32) * 4;
  Int64 need = srcStride * height;
  if (offBits) Stream.SetPosition(start + static_cast<Int64>(offBits));
  // Checked before allocating, so a header claiming more pixels than the stream holds fails early.
  if (Stream.Size() - Stream.Position() < need) Bad();
  std::vector<Byte> data(static_cast<size_t>(need));
  ReadExact(Stream, data.data(), need);

  TSurfaceData s;
  Integer outBpp = bpp == 32 ? 32 : 24;
  s.Resize(static_cast<Integer>(width), static_cast<Integer>(height), outBpp);
  for (Int64 y = 0; y < height; ++y) {
    const Byte* row = data.data() + (topDown ? y : height - 1 - y) * srcStride;
    Integer dy = static_cast<Integer>(y);
    for (Int64 x = 0; x < width; ++x) {
      Integer dx = static_cast<Integer>(x);
      switch (bpp) {
        case 1:
        case 4:
        case 8: {
          unsigned bit = static_cast<unsigned>(x * bpp);
          // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bit 12, so byte 1
          // with shift 0, its low half.
          unsigned idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
          s.SetColor(dx, dy, idx < palette.size() ? palette[idx] : 0);
          break;
        }
        case 16: {
          UInt64 v = Le(row + x * 2, 2);
          s.SetColor(dx, dy, RGB(MaskValue(v, rmask), MaskValue(v, gmask), MaskValue(v, bmask)));
          break;
        }
        case 24: {
          const Byte* p = row + x * 3;
          s.SetColor(dx, dy, RGB(p[2], p[1], p[0]));
          break;
        }
        default: {
          const Byte* p = row + x * 4;
          if (compression == 3) {
            UInt64 v = Le(p, 4);
            s.SetColor(dx, dy, RGB(MaskValue(v, rmask), MaskValue(v, gmask), MaskValue(v, bmask)),
                       amask ? MaskValue(v, amask) : 255);
          } else {
            s.SetColor(dx, dy, RGB(p[2], p[1], p[0]), p[3]);
          }
        }
      }
    }
  }
  // Members change only after all reads have succeeded, so a malformed file leaves the old image
  // intact. Alpha bytes are kept but ignored until an alpha format is set.
  FPixelFormat = bpp == 32 ? pf32bit : pf24bit;
  FAlphaFormat = afIgnored;
  FBitmap->Surface = std::move(s);
  Changed();
}

void TBitmap::SaveToStream(TStream& Stream) const {
  const TSurfaceData& s = FBitmap->Surface;
  // pfDevice is written as 24 bits because its alpha byte is unused.
  unsigned bpp = s.BitsPerPixel == 1 ? 1 : (FPixelFormat == pf32bit ? 32 : 24);
  Integer stride = StrideFor(s.Width, static_cast<Integer>(bpp));
  UInt64 paletteSize = bpp == 1 ? 8 : 0;
  UInt64 offBits = 14 + 40 + paletteSize;
  UInt64 imageSize = static_cast<UInt64>(stride) * s.Height;
  std::vector<Byte> out;
  out.reserve(static_cast<size_t>(offBits + imageSize));
  out.push_back('B');
  out.push_back('M');
  PutLe(out, offBits + imageSize, 4);
  PutLe(out, 0, 4);
  PutLe(out, offBits, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<UInt64>(s.Width), 4);
  PutLe(out, static_cast<UInt64>(s.Height), 4);
  PutLe(out, 1, 2);
  PutLe(out, bpp, 2);
  PutLe(out, 0, 4);
  PutLe(out, imageSize, 4);
  PutLe(out, 3780, 4);  // 96 dots per inch
  PutLe(out, 3780, 4);
  PutLe(out, bpp == 1 ? 2 : 0, 4);
  PutLe(out, 0, 4);
  // Index 0 is black and 1 white, matching the surface's monochrome bits, so rows need no
  // conversion.
  if (bpp == 1) {
    PutLe(out, 0x00000000, 4);
    PutLe(out, 0x00FFFFFF, 4);
  }
  // The positive height written above declares bottom-up rows, so the last row goes first.
  for (Integer y = s.Height - 1; y >= 0; --y) {
    size_t rowStart = out.size();
    if (bpp == 1 || static_cast<Integer>(bpp) == s.BitsPerPixel) {
      out.insert(out.end(), s.Row(y), s.Row(y) + stride);
    } else {
      for (Integer x = 0; x < s.Width; ++x) {
        COLORREF c = s.GetColor(x, y);
        out.push_back(GetBValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetRValue(c));
        if (bpp == 32) out.push_back(s.GetAlpha(x, y));
      }
      // Zero-fills the row to its stride: 5 pixels at 24 bits take 15 bytes and get one more.
      out.resize(rowStart + static_cast<size_t>(stride), 0);
    }
  }
  Stream.WriteBuffer(out.data(), static_cast<Int64>(out.size()));
}

}  // namespace kyt

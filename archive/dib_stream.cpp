/*
 * Turns a bitmap into a complete BMP file: headers, a palette below 24 bits, then pixel rows
 * padded to four bytes. Both public writers check the bitmap first, then turn the color count into
 * a depth, then write, so whatever either check refuses raises before a byte reaches the stream.
 * One palette serves both the table in the file and the nearest-color search, which keeps the
 * indexes in the rows in step with the stored colors.
 */
#include "archive/dib_stream.h"

#include <array>
#include <vector>

#include "platform/rtl/strings.h"

namespace kyt {

namespace {

struct PaletteColor {
  Byte R, G, B;
};

const PaletteColor kBaseColors[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// Depth 24 gets an empty palette. The 8-bit table has 16 + 216 + 24 = 256 entries, so it fills the
// file's table exactly and each index fits a byte.
std::vector<PaletteColor> PaletteFor(Integer depth) {
  std::vector<PaletteColor> p;
  if (depth == 1) {
    p = {{0, 0, 0}, {255, 255, 255}};
  } else if (depth == 4) {
    p.assign(std::begin(kBaseColors), std::end(kBaseColors));
  } else if (depth == 8) {
    p.assign(std::begin(kBaseColors), std::end(kBaseColors));
    // Steps of 51 span 0 to 255, and (r, g, b) lands at 16 + 36r + 6g + b. Pure red is therefore
    // at 196 as well, but Nearest finds it among the base colors first and answers 9.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          p.push_back({static_cast<Byte>(r * 51), static_cast<Byte>(g * 51), static_cast<Byte>(b * 51)});
    for (int i = 1; i <= 24; ++i) {
      const auto v = static_cast<Byte>(i * 10);
      p.push_back({v, v, v});
    }
  }
  return p;
}

// Index of the nearest palette color (squared distance, first on ties).
Byte Nearest(const std::vector<PaletteColor>& palette, COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075, so the first
  // entry is always accepted.
  int best = 0, bestDistance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = r - palette[i].R, dg = g - palette[i].G, db = b - palette[i].B;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return static_cast<Byte>(best);
}

void Put16(std::vector<Byte>& b, Word v) {
  b.push_back(static_cast<Byte>(v));
  b.push_back(static_cast<Byte>(v >> 8));
}

void Put32(std::vector<Byte>& b, Cardinal v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<Byte>(v >> (8 * i)));
}

void WriteDIB(const TBitmap& Bitmap, TStream& Stream, Integer depth) {
  const TSurfaceData& s = Bitmap.Surface();
  const Integer w = s.Width, h = s.Height;
  // Rows are rounded up to whole 32-bit units: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32
  // = 8 units, so 32 bytes of which 30 hold pixels.
  const Cardinal rowSize = static_cast<Cardinal>((w * depth + 31) / 32 * 4);
  const Cardinal imageSize = static_cast<Cardinal>(h) * rowSize;
  const std::vector<PaletteColor> palette = PaletteFor(depth);
  const Cardinal paletteSize = depth == 24 ? 0 : (1u << depth) * 4;
  const Cardinal bitsOffset = 14 + 40 + paletteSize;

  std::vector<Byte> head;
  head.push_back('B');
  head.push_back('M');
  Put32(head, bitsOffset + imageSize);
  Put16(head, 0);
  Put16(head, 0);
  Put32(head, bitsOffset);
  Put32(head, 40);
  Put32(head, static_cast<Cardinal>(w));
  // A positive height tells readers that the bottom row comes first; the row loop below has to
  // agree with it.
  Put32(head, static_cast<Cardinal>(h));
  Put16(head, 1);
  Put16(head, static_cast<Word>(depth));
  Put32(head, 0);  // no compression
  Put32(head, imageSize);
  Put32(head, 0);
  Put32(head, 0);
  Put32(head, 0);
  Put32(head, 0);
  if (depth != 24) {
    for (Cardinal i = 0; i < (1u << depth); ++i) {
      const PaletteColor c = i < palette.size() ? palette[i] : PaletteColor{0, 0, 0};
      head.push_back(c.B);
      head.push_back(c.G);
      head.push_back(c.R);
      head.push_back(0);
    }
  }
  Stream.WriteBuffer(head.data(), static_cast<Int64>(head.size()));

  // Rows bottom-up, as the format keeps them.
  std::vector<Byte> row(rowSize);
  for (Integer y = h - 1; y >= 0; --y) {
    // The 4-bit and 1-bit cases only OR bits in, so the previous row must be cleared; this also
    // keeps the padding zero.
    std::fill(row.begin(), row.end(), 0);
    for (Integer x = 0; x < w; ++x) {
      const COLORREF c = s.GetColor(x, y);
      switch (depth) {
        case 24:
          row[static_cast<size_t>(x) * 3] = GetBValue(c);
          row[static_cast<size_t>(x) * 3 + 1] = GetGValue(c);
          row[static_cast<size_t>(x) * 3 + 2] = GetRValue(c);
          break;
        case 8: row[static_cast<size_t>(x)] = Nearest(palette, c); break;
        // The left pixel of a pair takes the high half: indexes 9 and 3 give the byte $93.
        case 4: row[static_cast<size_t>(x) / 2] |= static_cast<Byte>(Nearest(palette, c) << (x % 2 ? 0 : 4)); break;
        default: {
          // A monochrome bitmap keeps its bits; others take the nearer of
          // black and white.
          const Byte bit = s.BitsPerPixel == 1 ? (c == 0 ? 0 : 1) : Nearest(palette, c);
          // The leftmost pixel is the top bit: x = 10 goes to byte 1, bit 5.
          row[static_cast<size_t>(x) / 8] |= static_cast<Byte>(bit << (7 - x % 8));
        }
      }
    }
    Stream.WriteBuffer(row.data(), rowSize);
  }
}

void CheckValid(const TBitmap& Bitmap) {
  if (!Bitmap.Handle() || Bitmap.Empty()) throw EInvalidGraphic(u"Bitmap image is not valid");
}

}  // namespace

Integer KytDIBDepth(const TBitmap& Bitmap, Integer colors) {
  switch (colors) {
    case 0: return Bitmap.Surface().BitsPerPixel == 1 ? 1 : 24;
    case 2: return 1;
    case 16: return 4;
    case 256: return 8;
    default: throw ERangeError(Format(u"Invalid color count %d", {Int64(colors)}));
  }
}

void KytBitmapToDIBStream(const TBitmap& Bitmap, TStream& Stream, Integer colors) {
  CheckValid(Bitmap);
  WriteDIB(Bitmap, Stream, KytDIBDepth(Bitmap, colors));
}

void KytBmpSaveDIBStream(const TBitmap& Bitmap, TStream& Stream, Integer colors) {
  CheckValid(Bitmap);
  // Replaced before the depth is worked out, so the count passed in plays no part for a monochrome
  // bitmap.
  if (Bitmap.Surface().BitsPerPixel == 1) colors = 2;
  WriteDIB(Bitmap, Stream, KytDIBDepth(Bitmap, colors));
}

}  // namespace kyt

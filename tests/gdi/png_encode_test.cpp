// PNG encoding: every pixel format the bitmaps hold comes back from the file
// as it was saved, through the encoder's row conversion and its one
// compression pass, and a stream that fails stops the save with the
// stream's own error.
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/png.h"
#include "platform/rtl/streams.h"
#include "tests/gdi/gdi_test_util.h"

namespace kyt {
namespace {

using PngEncodeTest = test::THandleLeakCheck;

// Noise of every byte value, with alphas of 0 and 255 mixed in, so that
// every filter sees hard rows and the stream spans several data chunks.
void Noise(TBitmap& b, Integer w, Integer h, TPixelFormat pf, TAlphaFormat af, unsigned seed) {
  b.SetPixelFormat(pf);
  b.SetSize(w, h);
  std::mt19937 rng(seed);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      const unsigned v = rng();
      Byte a = static_cast<Byte>(v >> 24);
      if (x % 7 == 0) a = 0;
      if (x % 7 == 1) a = 255;
      COLORREF c = v & 0xFFFFFF;
      if (af == afPremultiplied) {  // colors at most alpha, as premultiplied ones are
        auto pre = [a](Byte k) { return static_cast<Byte>((k * a + 127) / 255); };
        c = RGB(pre(GetRValue(c)), pre(GetGValue(c)), pre(GetBValue(c)));
      }
      b.Surface().SetColor(x, y, c, a);
    }
  if (pf == pf32bit) b.SetAlphaFormat(af);
}

TEST_F(PngEncodeTest, EveryPixelFormatRoundTrips) {
  struct TCase {
    const char* Name;
    TPixelFormat Format;
    TAlphaFormat Alpha;
    TPixelFormat Loaded;
  };
  const TCase cases[] = {
      {"24-bit", pf24bit, afIgnored, pf24bit},
      {"32-bit, alpha ignored", pf32bit, afIgnored, pf24bit},
      {"32-bit, straight alpha", pf32bit, afDefined, pf32bit},
      {"32-bit, premultiplied", pf32bit, afPremultiplied, pf32bit},
      {"1-bit", pf1bit, afIgnored, pf24bit},
  };
  unsigned seed = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap a;
    Noise(a, 301, 97, c.Format, c.Alpha, seed++);
    TMemoryStream m;
    SavePngToStream(a, m);
    m.SetPosition(0);
    TBitmap b;
    LoadPngFromStream(m, b);
    ASSERT_EQ(b.Width(), a.Width());
    ASSERT_EQ(b.Height(), a.Height());
    EXPECT_EQ(b.PixelFormat(), c.Loaded);
    const TSurfaceData& sa = a.Surface();
    const TSurfaceData& sb = b.Surface();
    const bool alpha = c.Loaded == pf32bit;
    Integer wrong = 0;
    for (Integer y = 0; y < sa.Height; ++y)
      for (Integer x = 0; x < sa.Width; ++x) {
        const Byte al = sa.GetAlpha(x, y);
        if (alpha && sb.GetAlpha(x, y) != al) ++wrong;
        if (alpha && al == 0) continue;  // no color to keep
        const COLORREF ca = sa.GetColor(x, y), cb = sb.GetColor(x, y);
        if (c.Alpha != afPremultiplied) {
          if (ca != cb) ++wrong;
          continue;
        }
        // The straight color, multiplied by alpha again, gives the stored one.
        for (int shift : {0, 8, 16}) {
          const unsigned pa = (ca >> shift) & 0xFF, pb = (cb >> shift) & 0xFF;
          if ((pb * al + 127) / 255 != pa) ++wrong;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

// A stream that takes a few bytes and then fails.
class TShortStream : public TMemoryStream {
 public:
  explicit TShortStream(Int64 room) : FRoom(room) {}
  Int64 Write(const void* buffer, Int64 count) override {
    const Int64 n = std::min(count, FRoom);
    FRoom -= n;
    return TMemoryStream::Write(buffer, n);
  }

 private:
  Int64 FRoom;
};

TEST_F(PngEncodeTest, FailingStreamRaisesItsOwnError) {
  TBitmap a;
  Noise(a, 64, 64, pf24bit, afIgnored, 9);
  for (Int64 room : {0, 20, 100, 5000}) {
    SCOPED_TRACE(room);
    TShortStream s(room);
    EXPECT_THROW(SavePngToStream(a, s), EWriteError);
  }
  TBitmap empty;
  TMemoryStream m;
  EXPECT_THROW(SavePngToStream(empty, m), EInvalidGraphic);
}

}  // namespace
}  // namespace kyt

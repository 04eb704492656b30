// Slot painting against a plain reference: nearest source pixel by pixel
// centres, an opaque pixel copied, a transparent one skipped, the others
// composed by their premultiplied alpha; shrunk, stretched and unscaled,
// clipped, into 32- and 24-bit targets.
#include <gtest/gtest.h>

#include <random>

#include "platform/ribbon/ribbon_slots.h"

namespace kyt {
namespace {

void ReferenceBlendScaled(TBitmap& aTarget, const TBitmap& aSkin, const TRect& aSrc, const TRect& aDest,
                          const TRect& aClip) {
  TSurfaceData& d = aTarget.Surface();
  const TSurfaceData& s = aSkin.Surface();
  const Integer bpp = d.BitsPerPixel / 8;
  for (Integer y = aDest.Top; y < aDest.Bottom; ++y)
    for (Integer x = aDest.Left; x < aDest.Right; ++x) {
      if (x < aClip.Left || x >= aClip.Right || y < aClip.Top || y >= aClip.Bottom || !d.Contains(x, y)) continue;
      const Integer sx = aSrc.Left + ((x - aDest.Left) * 2 + 1) * aSrc.Width() / (2 * aDest.Width());
      const Integer sy = aSrc.Top + ((y - aDest.Top) * 2 + 1) * aSrc.Height() / (2 * aDest.Height());
      const Byte* p = s.Row(sy) + sx * 4;
      Byte* out = d.Row(y) + x * bpp;
      if (p[3] == 0) continue;
      for (int k = 0; k < 3; ++k)
        out[k] = static_cast<Byte>(p[k] + (out[k] * (255u - p[3]) + 127) / 255);
      if (bpp == 4) out[3] = p[3] == 255 ? 255 : out[3];
    }
}

TEST(RibbonSlots, BlendScaledMatchesThePixelByPixelRule) {
  std::mt19937 rng(28);
  TBitmap skin(24, 20, pf32bit);
  for (Integer y = 0; y < 20; ++y)
    for (Integer x = 0; x < 24; ++x) {
      Byte* p = skin.Surface().Row(y) + x * 4;
      // Opaque and transparent stretches, as a skin's faces and gaps have,
      // and premultiplied partial pixels between them.
      const unsigned kind = (x / 3 + y) % 4;
      const Byte a = kind < 2 ? 255 : kind == 2 ? 0 : static_cast<Byte>(1 + rng() % 254);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<Byte>(a ? rng() % (a + 1u) : 0);
      p[3] = a;
    }
  for (int trial = 0; trial < 300; ++trial) {
    const Integer sl = static_cast<Integer>(rng() % 20), st = static_cast<Integer>(rng() % 16);
    const TRect src{sl, st, sl + 1 + static_cast<Integer>(rng() % (24 - sl)), st + 1 + static_cast<Integer>(rng() % (20 - st))};
    // Half the trials unscaled in width: pixels read one by one.
    const Integer dw = trial % 2 ? src.Width() : 1 + static_cast<Integer>(rng() % 60);
    const Integer dl = static_cast<Integer>(rng() % 20) - 5, dt = static_cast<Integer>(rng() % 10) - 3;
    const TRect dest{dl, dt, dl + dw, dt + 1 + static_cast<Integer>(rng() % 30)};
    const TRect clip{static_cast<Integer>(rng() % 8), 0, 40 + static_cast<Integer>(rng() % 30), 30};
    for (TPixelFormat pf : {pf32bit, pf24bit}) {
      TBitmap fast(64, 32, pf), slow(64, 32, pf);
      for (Integer y = 0; y < 32; ++y)
        for (Integer x = 0; x < 64; ++x) fast.Surface().SetColor(x, y, rng() & 0xFFFFFF, 255);
      slow.Assign(fast);
      BlendScaled(fast, skin, src, dest, clip);
      ReferenceBlendScaled(slow, skin, src, dest, clip);
      ASSERT_EQ(fast.Surface().Bits, slow.Surface().Bits) << "trial " << trial << " format " << static_cast<int>(pf);
    }
  }
}

// A slot said to hide an area leaves nothing of what lay there: painted
// over two different backgrounds it gives the same pixels. One transparent
// pixel of the slot, a copied slot, or an area reaching past the
// destination makes it say no.
TEST(RibbonSlots, SlotsThatHideAnAreaShowNothingBelowIt) {
  std::mt19937 rng(7);
  TBitmap skin(kRibbonSkinWidth, kRibbonSkinHeight, pf32bit);
  for (Integer y = 0; y < skin.Height(); ++y)
    for (Integer x = 0; x < skin.Width(); ++x) skin.Surface().SetColor(x, y, rng() & 0xFFFFFF, 255);
  int hidden = 0;
  for (int id = 0; id < TRibbonSlotCount; ++id) {
    const auto slot = static_cast<TRibbonSlotId>(id);
    for (const TRect& dest : {TRect{3, 2, 90, 40}, TRect{0, 0, 5, 3}, TRect{10, 5, 11, 6}}) {
      const bool hides = RibbonSlotHides(skin, slot, dest, dest);
      if (RibbonSlot(slot).Stretch == ssCopy) {
        EXPECT_FALSE(hides) << id;
      }
      EXPECT_FALSE(RibbonSlotHides(skin, slot, dest, {dest.Left - 1, dest.Top, dest.Right, dest.Bottom}));
      if (!hides) continue;
      ++hidden;
      TBitmap a(96, 48, pf32bit), b(96, 48, pf32bit);
      for (Integer y = 0; y < 48; ++y)
        for (Integer x = 0; x < 96; ++x) {
          a.Surface().SetColor(x, y, 0x102030, 255);
          b.Surface().SetColor(x, y, 0xF0E0D0, 255);
        }
      PaintRibbonSlot(a, skin, slot, dest, {0, 0, 96, 48});
      PaintRibbonSlot(b, skin, slot, dest, {0, 0, 96, 48});
      for (Integer y = dest.Top; y < dest.Bottom; ++y)
        for (Integer x = dest.Left; x < dest.Right; ++x)
          ASSERT_EQ(a.Surface().GetColor(x, y), b.Surface().GetColor(x, y)) << id << " at " << x << "," << y;
    }
    // One pixel that lets the background through.
    const TRect& r = RibbonSlot(slot).Rect;
    const TColor kept = skin.Surface().GetColor(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    skin.Surface().SetColor(r.Left + r.Width() / 2, r.Top + r.Height() / 2, 0, 128);
    EXPECT_FALSE(RibbonSlotHides(skin, slot, {3, 2, 90, 40}, {3, 2, 90, 40})) << id;
    skin.Surface().SetColor(r.Left + r.Width() / 2, r.Top + r.Height() / 2, kept, 255);
  }
  EXPECT_GT(hidden, 0);
}

}  // namespace
}  // namespace kyt

/*
 * Checks the bookkeeping of the base gradient renderer: its metadata, update batching, bitmap
 * cache, descriptor copies and the preparation of fillers and frames before drawing. Descriptors
 * hold raw filler pointers whose sizes may be percentages. Preparation turns them into pixel
 * values in a shared toolbox instance or a clone, and the frame then borrows the result. Setters
 * mark the theme as custom, clear the cache and broadcast, unless a batch or suppressed updates
 * hold that back. Much of the code is about who owns a filler, so the order of restoring,
 * detaching and freeing matters in the tests as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gradient_test_support.h"
#include "platform/rtl/exceptions.h"

namespace kyt::test {
namespace {

using TRenderer = TKytBaseGradientThemeRenderer;

// [SECTION] Construction and metadata

TEST_F(GradientTest, NewRendererIsEnabledWithoutFillersAndItsToolboxInOrder) {
  TRenderer r;
  EXPECT_TRUE(r.GetEnabled());
  EXPECT_TRUE(r.UseCache());
  EXPECT_FALSE(r.SuppressUpdate());
  EXPECT_EQ(r.PixelFormat(), pf24bit);
  EXPECT_EQ(r.GetActiveThemeName(), u"");
  Integer fillers = 0;
  // The comparison adds 1 for each filler that is present, so the sum stays 0 only if each slot
  // visited is null.
  ForEachRendererFiller(r, [&](TKytFiller* f) { fillers += f != nullptr; });
  EXPECT_EQ(fillers, 0);

  // The order is part of the contract: later tests expect the solid filler at index 0 and the
  // vertical gradient at index 1.
  const char16_t* expected[] = {u"TKytSolidFiller",     u"TKytVerticalGradient", u"TKytHorizontalGradient",
                                u"TKytEllipseFiller",   u"TKytCompositeFiller",  u"TKytMixedFiller",
                                u"TKytRoundFiller",     u"TKytRectangleFiller",  u"TKytLineFiller"};
  ASSERT_EQ(r.FillerToolBox().Count(), 9);
  for (Integer i = 0; i < 9; ++i) {
    EXPECT_EQ(r.FillerToolBox()[i], expected[i]);
    // The object stored beside each name must be an instance of exactly that class, because
    // fillers are prepared by looking up their class here.
    EXPECT_EQ(static_cast<TKytFiller*>(r.FillerToolBox().GetObject(i))->ClassName(), expected[i]);
  }
}

TEST_F(GradientTest, MetadataNamesEachElementsDetailEnumerationAndItsTables) {
  TRenderer r;
  struct TCase {
    TThemedElement Element;
    const char* DetailType;
    Integer Count;
    // Whether the element has a fill table and a text table. Frame tables need no flag, as each
    // element listed has one.
    bool Fill, Text;
  };
  const TCase cases[] = {
      {teButton, "TThemedButton", 30, true, false},       {teComboBox, "TThemedComboBox", 6, true, false},
      {teEdit, "TThemedEdit", 10, true, false},           {teHeader, "TThemedHeader", 13, true, false},
      {teProgress, "TThemedProgress", 6, true, false},    {teScrollBar, "TThemedScrollBar", 52, true, false},
      {teSpin, "TThemedSpin", 18, true, false},           {teTab, "TThemedTab", 44, true, true},
      {teToolBar, "TThemedToolBar", 38, true, false},     {teTrackBar, "TThemedTrackBar", 36, true, false},
      {teStatus, "TThemedStatus", 5, true, false},        {teTreeview, "TThemedTreeview", 10, false, false},
  };
  Integer supported = 0;
  for (Integer e = 0; e < TThemedElementCount; ++e) supported += r.GetMetaData(TThemedElement(e)).DetailTypeInfo != nullptr;
  // Equals the number of rows above, so an element that gains metadata without a row here fails
  // the test.
  EXPECT_EQ(supported, 12);
  for (const TCase& c : cases) {
    const TKytThemeDetailMetaData md = r.MetaData(c.Element);
    // A null type would be dereferenced by the next lines, so the test must stop here.
    ASSERT_NE(md.DetailTypeInfo, nullptr) << c.DetailType;
    EXPECT_STREQ(md.DetailTypeInfo->Name, c.DetailType);
    // With a minimum of 0 a detail value can serve directly as an index into the tables.
    EXPECT_EQ(md.DetailTypeInfo->MinValue, 0);
    EXPECT_EQ(md.DetailCount(), c.Count) << c.DetailType;
    EXPECT_EQ(md.FillData != nullptr, c.Fill) << c.DetailType;
    EXPECT_NE(md.FrameData, nullptr) << c.DetailType;
    EXPECT_EQ(md.TextData != nullptr, c.Text) << c.DetailType;
  }
  EXPECT_EQ(r.MetaData(teWindow).DetailTypeInfo, nullptr);
  EXPECT_EQ(r.MetaData(teToolTip).FrameData, nullptr);
  EXPECT_EQ(r.FillDescriptor(teButton, tbPushButtonHot), r.MetaData(teButton).FillData + tbPushButtonHot);
  // The button table has 30 entries, 0 to 29, so 30 is the first value out of range. It gives
  // null, not a pointer past the table.
  EXPECT_EQ(r.FillDescriptor(teButton, 30), nullptr);
  // A valid detail also gives null when the element lacks that table: tree views have no fills,
  // and buttons have no texts.
  EXPECT_EQ(r.FillDescriptor(teTreeview, 0), nullptr);
  EXPECT_EQ(r.TextDescriptor(teButton, 0), nullptr);

  ASSERT_EQ(r.MetaDataPool().Count(), 1);
  EXPECT_EQ(r.MetaDataPool()[0], u"TThemedElement");
  // The pool refers to the renderer's own metadata by address and holds no copy.
  EXPECT_EQ(r.MetaDataPool().GetObject(0), &r.ElementMetaData());
  EXPECT_STREQ(r.ElementMetaData().ElementTypeInfo->Name, "TThemedElement");
}

// [SECTION] Update batching

TEST_F(GradientTest, SetterOutsideABatchMarksCustomClearsTheCacheAndBroadcasts) {
  TRenderer r;
  // Gives the cache something to lose, since an empty cache would hide a missing clear.
  r.AddCachedBitmap(u"1.1.15.1.1", std::make_unique<TBitmap>());
  // Writes back the value just read. Descriptor setters do not compare, so even this counts as a
  // change, unlike the text color setter further down.
  r.SetButtonFill(tbPushButtonHot, r.GetButtonFill(tbPushButtonHot));
  EXPECT_EQ(r.Theme(), gtCustom);
  EXPECT_TRUE(r.Modified());
  EXPECT_EQ(r.CachedBitmapCount(), 0);
  EXPECT_EQ(Broadcasts(), 1);
}

TEST_F(GradientTest, BatchDefersTheBroadcastAndDoesNotNest) {
  TRenderer r;
  r.EndUpdate(true);  // no batch: nothing
  EXPECT_EQ(Broadcasts(), 0);

  r.AddCachedBitmap(u"1.1.15.1.1", std::make_unique<TBitmap>());
  r.BeginUpdate();
  // Adds no second level: a single EndUpdate below leaves the batch.
  r.BeginUpdate();
  EXPECT_TRUE(r.IsUpdating());
  r.SetTabFrame(ttPane, r.GetTabFrame(ttPane));
  r.SetEnabledTextColor(0x123456);
  // Only the cache and the broadcast wait for the end of the batch. The theme turns custom and
  // modified at once.
  EXPECT_EQ(r.Theme(), gtCustom);
  EXPECT_TRUE(r.Modified());
  EXPECT_EQ(r.CachedBitmapCount(), 1);  // kept inside the batch
  EXPECT_EQ(Broadcasts(), 0);
  r.EndUpdate(true);  // the first EndUpdate ends the batch
  EXPECT_FALSE(r.IsUpdating());
  EXPECT_EQ(Broadcasts(), 1);
  // No batch is open any more, so this repeats nothing and the count stays at 1.
  r.EndUpdate(true);
  EXPECT_EQ(Broadcasts(), 1);

  r.BeginUpdate();
  // Passing false ends the batch without a broadcast.
  r.EndUpdate(false);
  EXPECT_EQ(Broadcasts(), 1);
}

TEST_F(GradientTest, SuppressedUpdatesNeitherBatchNorMarkNorBroadcast) {
  TRenderer r;
  // Gives the renderer a theme other than gtCustom, so that a wrong marking by the setters would
  // be visible. Passing false keeps this call from broadcasting, as the final count of 0 confirms.
  r.ActivateColorScheme(u"Blue", false);
  r.AddCachedBitmap(u"1.1.15.1.1", std::make_unique<TBitmap>());
  // Set before BeginUpdate, which then opens no batch at all.
  r.SetSuppressUpdate(true);
  r.BeginUpdate();
  EXPECT_FALSE(r.IsUpdating());
  r.SetToolbarFill(ttbToolBarRoot, r.GetToolbarFill(ttbToolBarRoot));
  r.SetDisabledTextColor(0x654321);
  // Suppression holds back only the side effects: the new value itself is stored.
  EXPECT_EQ(r.DisabledTextColor(), 0x654321);
  EXPECT_EQ(r.Theme(), gtOffice2007);
  EXPECT_FALSE(r.Modified());
  EXPECT_EQ(r.CachedBitmapCount(), 1);
  r.EndUpdate(true);
  EXPECT_EQ(Broadcasts(), 0);
}

TEST_F(GradientTest, TextColorSetterIgnoresTheSameValue) {
  TRenderer r;
  r.SetEnabledTextColor(r.EnabledTextColor());
  EXPECT_FALSE(r.Modified());
  EXPECT_EQ(Broadcasts(), 0);
}

// [SECTION] Cache and pixel format

TEST(GradientCacheTest, SignatureIsSizeElementPartAndState) {
  // The size comes from the rectangle: 70 - 10 = 60 wide and 42 - 20 = 22 high, followed by
  // element, part and state. The position is left out, so equal elements of equal size share a
  // bitmap wherever they stand.
  EXPECT_EQ(TRenderer::Signature({teTab, 1, 1}, TRect{10, 20, 70, 42}), u"60.22.15.1.1");
  EXPECT_EQ(TRenderer::Signature({teButton, 0, 0}, TRect{5, 5, 5, 5}), u"0.0.0.0.0");
}

TEST(GradientCacheTest, CacheOwnsItsBitmapsBySignature) {
  TRenderer r;
  // The cache takes over the bitmap and returns a plain pointer, valid only until the entry is
  // replaced or cleared.
  TBitmap* a = r.AddCachedBitmap(u"60.22.15.1.1", std::make_unique<TBitmap>());
  r.AddCachedBitmap(u"60.22.15.5.3", std::make_unique<TBitmap>());
  EXPECT_EQ(r.FindCachedBitmap(u"60.22.15.1.1"), a);
  // One pixel more in width is a different key: bitmaps are found by exact size only.
  EXPECT_EQ(r.FindCachedBitmap(u"61.22.15.1.1"), nullptr);
  TBitmap* b = r.AddCachedBitmap(u"60.22.15.1.1", std::make_unique<TBitmap>());  // replaces
  // From here on the first pointer must not be used, because its bitmap was replaced. The count of
  // 2 shows that the signature is not stored twice.
  EXPECT_EQ(r.FindCachedBitmap(u"60.22.15.1.1"), b);
  EXPECT_EQ(r.CachedBitmapCount(), 2);
  r.ClearCache();
  EXPECT_EQ(r.CachedBitmapCount(), 0);
}

TEST_F(GradientTest, PixelFormatChangeRules) {
  TRenderer r;
  auto cache = [&] { r.AddCachedBitmap(u"1.1.15.1.1", std::make_unique<TBitmap>()); };
  cache();
  r.SetPixelFormat(pf24bit);  // the current value: nothing
  EXPECT_EQ(r.CachedBitmapCount(), 1);
  EXPECT_EQ(Broadcasts(), 0);

  try {
    r.SetPixelFormat(pf8bit);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Pixel format must be pf24bit or pf32bit!");
  }
  // The format is checked before anything changes, so after the exception the old format and the
  // cached bitmap are still in place.
  EXPECT_EQ(r.PixelFormat(), pf24bit);
  EXPECT_EQ(r.CachedBitmapCount(), 1);

  r.SetPixelFormat(pf32bit);
  EXPECT_EQ(r.PixelFormat(), pf32bit);
  // Bitmaps made for the old format cannot serve the new one, so the cache is emptied.
  EXPECT_EQ(r.CachedBitmapCount(), 0);
  EXPECT_EQ(Broadcasts(), 1);
  EXPECT_FALSE(r.Modified());  // a pixel format is not a descriptor change

  // Inside a batch or with updates suppressed the format is stored only.
  cache();
  r.BeginUpdate();
  r.SetPixelFormat(pf24bit);
  // Ends the batch without a broadcast, so the count below can only come from the earlier change.
  r.EndUpdate(false);
  r.SetSuppressUpdate(true);
  r.SetPixelFormat(pf32bit);
  EXPECT_EQ(r.PixelFormat(), pf32bit);
  // Storing the format alone leaves the cache as it is. A caller who changes it this way still has
  // the old bitmaps.
  EXPECT_EQ(r.CachedBitmapCount(), 1);
  EXPECT_EQ(Broadcasts(), 1);
}

// [SECTION] Descriptor cloning

TEST(GradientDescriptorTest, CloneDescriptorFreesTheDestinationsFillersFirst) {
  Integer destroyed = 0;
  // Slots 0 and 2 hold fillers that count their own destruction. Slot 2 is null in the source, so
  // it must be freed as well, not only the slots that receive a new filler.
  TKytGradientThemeFillDescriptor dst{{0}, {new TTrackedFiller(&destroyed), nullptr, new TTrackedFiller(&destroyed)}};
  auto* main = new TKytVerticalGradient;
  main->SetFixedColors(0, 0x112233);
  TKytGradientThemeFillDescriptor src{{7}, {main, nullptr, nullptr, new TKytSolidFiller}};

  TRenderer::CloneDescriptor(dst, src);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(dst.Params[gflpRenderMode], 7);
  ASSERT_NE(dst.Fillers[gfpMain], nullptr);
  // The copy is deep: a different object with the same description. If the pointer were shared,
  // clearing both descriptors below would free it twice.
  EXPECT_NE(dst.Fillers[gfpMain], main);
  EXPECT_EQ(Describe(dst.Fillers[gfpMain]), Describe(main));
  EXPECT_EQ(dst.Fillers[gfpDeco2], nullptr);
  EXPECT_NE(dst.Fillers[gfpDeco3], nullptr);

  // Onto itself nothing changes (it would free what it copies).
  TRenderer::CloneDescriptor(src, src);
  EXPECT_EQ(src.Fillers[gfpMain], main);
  EXPECT_EQ(src.Fillers[gfpMain]->FixedColors(0), 0x112233);

  // Neither descriptor shares a filler with the other, so each is cleared on its own.
  TRenderer::ClearDescriptorFillers(dst);
  TRenderer::ClearDescriptorFillers(src);
  // Clearing frees the fillers and sets their slots to null but leaves the parameters alone.
  EXPECT_EQ(src.Params[gflpRenderMode], 7);
  for (TKytFiller* f : src.Fillers) EXPECT_EQ(f, nullptr);
}

TEST(GradientDescriptorTest, FrameCloneCopiesAll45ParametersAndTheThreeFillers) {
  Integer destroyed = 0;
  TKytGradientThemeFrameDescriptor dst;
  dst.Fillers[sfpInnerSpace] = new TTrackedFiller(&destroyed);
  TKytGradientThemeFrameDescriptor src;
  // Writes the values 1 to 45, all different, so that a byte skipped or copied to the wrong place
  // is noticed.
  for (Integer i = 0; i < cGradientThemeFrameParamCount; ++i) src.Params[i] = Byte(i + 1);
  src.Fillers[sfpOuterBorder] = new TKytSolidFiller;
  TRenderer::CloneDescriptor(dst, src);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(dst.Params, src.Params);
  EXPECT_NE(dst.Fillers[sfpOuterBorder], src.Fillers[sfpOuterBorder]);
  // The source has no inner space filler, so the old one is freed and the slot becomes null
  // instead of keeping its pointer.
  EXPECT_EQ(dst.Fillers[sfpInnerSpace], nullptr);
  TRenderer::ClearDescriptorFillers(dst);
  TRenderer::ClearDescriptorFillers(src);
}

TEST_F(GradientTest, SettersOverwriteTheRecordWithoutFreeingAndGettersShareFillers) {
  TRenderer r;
  r.ActivateColorScheme(u"Blue", false);
  // Copies the record but not its fillers: the pointers still belong to the renderer. It is also
  // the only way back to them once the setter has overwritten the slot.
  const TKytGradientThemeFillDescriptor original = r.GetButtonFill(tbPushButtonHot);
  EXPECT_EQ(original.Fillers[gfpMain], r.GetButtonFill(tbPushButtonHot).Fillers[gfpMain]);

  Integer destroyed = 0;
  TKytGradientThemeFillDescriptor mine{{4}, {new TTrackedFiller(&destroyed)}};
  r.SetButtonFill(tbPushButtonHot, mine);
  EXPECT_EQ(r.GetButtonFill(tbPushButtonHot).Fillers[gfpMain], mine.Fillers[gfpMain]);
  // Must come before the clearing below. Otherwise the renderer would keep a pointer to a freed
  // filler and lose its own.
  r.SetButtonFill(tbPushButtonHot, original);
  EXPECT_EQ(destroyed, 0);  // the caller still owns its filler
  TRenderer::ClearDescriptorFillers(mine);
  EXPECT_EQ(destroyed, 1);
}

// [SECTION] Filler preparation

TEST(GradientFillerTest, SetFillerParamsTurnsPercentsIntoPixelsPerFillerKind) {
  TRenderer r;
  // Width and height differ, so a percentage taken from the wrong side gives a different number.
  const TRect rect{10, 20, 110, 70};  // 100 x 50
  struct TCase {
    TKytFiller* Filler;
    std::vector<std::string> Expected;
  };
  auto ellipse = new TKytEllipseFiller;
  // Base points are percentages from the left top corner: x = 10 + 50 % of 100 = 60, y = 20 + 100
  // % of 50 = 70.
  ellipse->SetBasePoint({50, 100});
  // The first axis is horizontal and follows the width, 120 % of 100 = 120. The second follows the
  // height, 100 % of 50 = 50.
  ellipse->SetAxis1(120);
  ellipse->SetAxis2(100);
  ellipse->SetFirstAxisDirection({1, 0});
  auto round = new TKytRoundFiller;
  round->SetBasePoint({20, 20});
  // The radius follows the width: 90 % of 100 gives 90, where the height would give 45.
  round->SetRadius(90);
  auto line = new TKytLineFiller;
  line->SetVectorN({60, 60});
  // Each vector is scaled by component, x by the width and y by the height, and keeps its sign:
  // (60, -60) becomes (60, -30).
  line->SetVectorT({60, -60});
  auto rectangle = new TKytRectangleFiller;
  rectangle->SetBasePoint({50, 50});
  rectangle->SetVectorN({70, 0});
  rectangle->SetVectorT({0, 70});
  auto vertical = new TKytVerticalGradient;
  // A vertical gradient scales by the height, so 100 % is 50 and both vectors have that length.
  // The horizontal one below scales by the width and gets 100.
  vertical->SetHeight(100);
  auto horizontal = new TKytHorizontalGradient;
  horizontal->SetHeight(100);
  const TCase cases[] = {
      {ellipse, {"B(60,70)", "A120/50 D(1,0)"}},
      {round, {"B(30,30) N(0,90) T(90,0)"}},
      {line, {"B(10,20) N(60,30) T(60,-30)"}},
      {rectangle, {"B(60,45) N(70,0) T(0,35)"}},
      {vertical, {"B(10,20) N(50,0) T(0,50)"}},
      {horizontal, {"B(10,20) N(100,0) T(0,100)"}},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TKytFiller> dst(c.Filler->Clone(true));
    // The percentages are read from the source and the pixels written to the clone, so the source
    // can be used again for another rectangle.
    r.SetFillerParams(dst.get(), c.Filler, rect);
    for (const std::string& part : c.Expected)
      EXPECT_NE(Describe(dst.get()).find(part), std::string::npos) << Describe(dst.get()) << " / " << part;
    delete c.Filler;
  }
}

// The progress chunk's shape: a mixed filler of a composite (gradient over a
// solid item) and a gradient. The solid item keeps its color and gets only
// its base point.
TEST(GradientFillerTest, SetFillerParamsWalksContainersAndTreatsASolidItemAsSolid) {
  TRenderer r;
  auto* composite = new TKytCompositeFiller;
  composite->Add(new TKytVerticalGradient);
  // The item rectangles are percentages of the whole too: here the upper half, below it the lower
  // half.
  composite->SetFillerRect(0, {0, 0, 100, 50});
  auto* solid = new TKytSolidFiller;
  solid->SetFixedColors(0, 0x228E63);
  solid->SetBasePoint({10, 10});
  composite->Add(solid);
  composite->SetFillerRect(1, {0, 50, 100, 100});
  TKytMixedFiller mixed;
  mixed.Add(composite);
  mixed.Add(new TKytHorizontalGradient);
  // The clone has the same nesting as the source, which lets the two be walked side by side.
  std::unique_ptr<TKytFiller> dst(mixed.Clone(true));

  r.SetFillerParams(dst.get(), &mixed, TRect{0, 0, 40, 20});
  auto* dstComposite = static_cast<TKytCompositeFiller*>(static_cast<TKytMixedFiller*>(dst.get())->Item(0));
  EXPECT_EQ(dstComposite->FillerRect(0), (TRect{0, 0, 40, 10}));
  // The half at 50 % of a height of 20 starts at y = 10. Items are then scaled to their own
  // rectangle, not to the whole one.
  EXPECT_EQ(dstComposite->FillerRect(1), (TRect{0, 10, 40, 20}));
  EXPECT_EQ(dstComposite->Item(0)->VectorT(), (TPoint{0, 10}));  // the gradient over its item's height
  TKytFiller* dstSolid = dstComposite->Item(1);
  EXPECT_EQ(dstSolid->BasePoint(), (TPoint{4, 11}));  // 10 % of the item rectangle (0, 10, 40, 20)
  EXPECT_EQ(dstSolid->FixedColors(0), 0x228E63);
  // Items of a mixed filler have no rectangle of their own, so this gradient spans the full width
  // of 40.
  EXPECT_EQ(static_cast<TKytMixedFiller*>(dst.get())->Item(1)->VectorN(), (TPoint{40, 0}));
}

TEST(GradientFillerTest, SetFillerParamsOnAZeroWideRectangleGivesZeroSizes) {
  TRenderer r;
  const TRect rect{5, 5, 5, 25};  // 0 x 20
  auto* ellipse = new TKytEllipseFiller;
  ellipse->SetAxis1(80);
  ellipse->SetAxis2(100);
  ellipse->SetFirstAxisDirection({1, 0});
  auto* round = new TKytRoundFiller;
  round->SetRadius(100);
  auto* rectangle = new TKytRectangleFiller;
  rectangle->SetVectorN({70, 0});
  rectangle->SetVectorT({0, 70});
  TKytCompositeFiller composite;
  // The casts give the list a single element type, which a braced list of different pointer types
  // would not have.
  for (TKytFiller* f : {static_cast<TKytFiller*>(ellipse), static_cast<TKytFiller*>(round),
                        static_cast<TKytFiller*>(rectangle), static_cast<TKytFiller*>(new TKytHorizontalGradient),
                        static_cast<TKytFiller*>(new TKytLineFiller)}) {
    composite.Add(f);
    // Each item covers the whole rectangle, so the zero width reaches all of them.
    composite.SetFillerRect(composite.Count() - 1, {0, 0, 100, 100});
  }
  std::unique_ptr<TKytFiller> dst(composite.Clone(true));
  r.SetFillerParams(dst.get(), &composite, rect);
  auto* items = static_cast<TKytCompositeFiller*>(dst.get());
  EXPECT_EQ(static_cast<TKytEllipseFiller*>(items->Item(0))->Axis1(), 0);
  // Only the width is zero. The second axis follows the height and keeps 100 % of 20.
  EXPECT_EQ(static_cast<TKytEllipseFiller*>(items->Item(0))->Axis2(), 20);
  EXPECT_EQ(static_cast<TKytRoundFiller*>(items->Item(1))->Radius(), 0);
  EXPECT_EQ(items->Item(2)->VectorN(), (TPoint{0, 0}));
  EXPECT_EQ(items->Item(3)->VectorN(), (TPoint{0, 0}));
  EXPECT_EQ(items->Item(4)->BasePoint(), (TPoint{5, 5}));
  r.SetFillerParams(nullptr, &composite, rect);  // nil fillers: nothing
  r.SetFillerParams(dst.get(), nullptr, rect);
}

TEST(GradientFillerTest, PrepareFillerFromUsesTheToolboxInstanceOrAClone) {
  TRenderer r;
  EXPECT_EQ(r.PrepareFillerFrom(nullptr, false), nullptr);
  TKytVerticalGradient a, b;
  a.SetFixedColors(0, 0x010203);
  b.SetFixedColors(0, 0x040506);
  // With false the result is the renderer's own toolbox instance: the caller must not free it and
  // must use it before the next call for the same class.
  TKytFiller* ta = r.PrepareFillerFrom(&a, false);
  EXPECT_EQ(ta->ClassName(), u"TKytVerticalGradient");
  EXPECT_EQ(ta->FixedColors(0), 0x010203);
  TKytFiller* tb = r.PrepareFillerFrom(&b, false);
  EXPECT_EQ(ta, tb);  // one instance per class, overwritten
  EXPECT_EQ(tb->FixedColors(0), 0x040506);
  EXPECT_EQ(r.FillerToolBox().IndexOfObject(tb), 1);

  // With true the caller receives a clone of its own, which is not in the toolbox and has to be
  // freed, here by the unique_ptr.
  std::unique_ptr<TKytFiller> own(r.PrepareFillerFrom(&a, true));
  EXPECT_NE(own.get(), &a);
  EXPECT_EQ(r.FillerToolBox().IndexOfObject(own.get()), -1);
  EXPECT_EQ(Describe(own.get()), Describe(&a));
}

TEST(GradientFillerTest, PrepareFillerClonesOnlyRelativeFillersAndFinalizeFreesOnlyClones) {
  TRenderer r;
  Integer destroyed = 0;
  // Does not use relative units, so it needs no conversion and is handed to the frame as it is.
  auto* absolute = new TTrackedFiller(&destroyed);
  auto* relative = new TKytVerticalGradient;
  relative->SetUseRelativeUnits(true);
  relative->SetHeight(100);
  TKytGradientThemeFrameDescriptor d;
  d.Fillers[sfpOuterBorder] = absolute;
  d.Fillers[sfpInnerBorder] = relative;

  // The renderer's shared frame only borrows its fillers, so whoever sets them has to detach them
  // again.
  TKytGradientRectFrame* frame = r.RFrame();
  EXPECT_EQ(r.PrepareFiller(nullptr, {0, 0, 10, 10}), nullptr);
  frame->OuterBorder()->SetFiller(r.PrepareFiller(absolute, {0, 0, 10, 10}));
  frame->InnerBorder()->SetFiller(r.PrepareFiller(relative, {0, 0, 10, 30}));
  EXPECT_EQ(frame->OuterBorder()->Filler(), absolute);
  TKytFiller* clone = frame->InnerBorder()->Filler();
  // Stops the test if no clone was made, since finalizing would then have nothing to free.
  ASSERT_NE(clone, relative);
  // A height of 100 % of a rectangle 30 high gives 30, while the source keeps its 100.
  EXPECT_EQ(clone->VectorT(), (TPoint{0, 30}));
  EXPECT_EQ(relative->VectorT(), (TPoint{0, 100}));

  // The descriptor is needed to tell the two kinds apart: a filler that is still the descriptor's
  // own stays in the frame, and a prepared clone is freed and detached.
  r.FinalizeFrameFillers(frame, d);
  EXPECT_EQ(frame->InnerBorder()->Filler(), nullptr);  // the clone is gone
  EXPECT_EQ(frame->OuterBorder()->Filler(), absolute);  // the descriptor's own stays
  EXPECT_EQ(destroyed, 0);
  // Detached before the descriptor is cleared, or the shared frame would keep a pointer to a freed
  // filler.
  frame->OuterBorder()->SetFiller(nullptr);
  TRenderer::ClearDescriptorFillers(d);
  EXPECT_EQ(destroyed, 1);
}

TEST(GradientFillerTest, SolidFillerTakesColorAndAlphaFromTheMainFillerOnly) {
  TRenderer r;
  TKytVerticalGradient transparent;
  transparent.SetFixedColors(0, 0x102030);
  transparent.SetFixedAlpha(0, 0);
  // Returns the toolbox's solid instance, so the result holds only until the next call. Alpha 0 is
  // copied as it is, not read as unset.
  TKytSolidFiller* solid = r.PrepareSolidFiller(&transparent);
  EXPECT_EQ(solid, r.FillerToolBox().GetObject(0));
  EXPECT_EQ(solid->FixedColors(0), 0x102030);
  EXPECT_EQ(solid->FixedAlpha(0), 0);

  // The next use does not inherit the previous alpha.
  TKytHorizontalGradient opaque;
  opaque.SetFixedColors(0, 0x405060);
  // This filler never had an alpha set, so the 255 must come from it. The 0 of the call before
  // would still be there if only the color were copied.
  EXPECT_EQ(r.PrepareSolidFiller(&opaque)->FixedAlpha(0), 255);

  // A container: its first item that is not a container.
  TKytMixedFiller mixed;
  // An empty container in first place has no color to give, so the search has to go on to the
  // second item.
  mixed.Add(new TKytCompositeFiller);
  auto* item = new TKytSolidFiller;
  item->SetFixedColors(0, 0x0A0B0C);
  item->SetFixedAlpha(0, 77);
  mixed.Add(item);
  solid = r.PrepareSolidFiller(&mixed);
  EXPECT_EQ(solid->FixedColors(0), 0x0A0B0C);
  EXPECT_EQ(solid->FixedAlpha(0), 77);
  TKytCompositeFiller empty;
  // No color: the channels keep the low bytes of clNone, which read as white.
  EXPECT_EQ(r.PrepareSolidFiller(&empty)->FixedColors(0), 0xFFFFFF);
}

TEST(GradientFillerTest, SetRectFrameParamsDecodesEveryByte) {
  TRenderer r;
  TKytGradientThemeFrameDescriptor d;
  auto& p = d.Params;
  // The sides are bits: 7 = 1 + 2 + 4 stands for left, top and right, and 8 alone for the bottom.
  p[gfrpOuterBorderSides] = 7;  // left, top, right
  p[gfrpInnerBorderSides] = 8;  // bottom
  // The widths, gaps and cut sizes have different values, so a byte read from the wrong position
  // shows up in the checks.
  p[gfrpOuterBorderEdgeWidth] = 1;
  p[gfrpInnerBorderEdgeWidth] = 2;
  p[gfrpSpaceEdgeWidth] = 3;
  p[gfrpOuterBorderWidth] = 4;
  p[gfrpInnerBorderWidth] = 5;
  p[gfrpOuterBorderGap] = 6;
  p[gfrpInnerBorderGap] = 7;
  p[gfrpTopSpaceWidth] = 8;
  p[gfrpRightSpaceWidth] = 9;
  p[gfrpBottomSpaceWidth] = 10;
  p[gfrpLeftSpaceWidth] = 11;
  p[gfrpCutValueUsage] = cvuMin;
  p[gfrpOuterBorderInnerCutType] = 165;
  p[gfrpOuterBorderOuterCutX] = 12;
  p[gfrpOuterBorderOuterCutYValueType] = vtPercent;
  p[gfrpInnerSpaceOuterCutY] = 13;
  p[gfrpInnerBorderOuterCutType] = 130;
  p[gfrpInnerBorderInnerCutType] = 40;
  p[gfrpInnerBorderOuterCutX] = 14;
  p[gfrpInnerBorderInnerCutX] = 15;
  p[gfrpInnerBorderInnerCutYValueType] = vtPercent;
  TKytGradientRectFrame* f = r.RFrame();
  // Leaves a width from an earlier use on the shared frame. It must read 0 afterwards, which shows
  // that the call resets it although no parameter here describes it.
  f->InnerSpace()->SetWidth(9);
  r.SetRectFrameParams(f, d);

  EXPECT_EQ(f->OuterBorderSides(), (TKytFrameSides{fsLeft, fsTop, fsRight}));
  EXPECT_EQ(f->InnerBorderSides(), (TKytFrameSides{fsBottom}));
  EXPECT_EQ(f->OuterBorder()->EdgeWidth(), 1);
  EXPECT_EQ(f->InnerBorder()->EdgeWidth(), 2);
  EXPECT_EQ(f->InnerSpace()->EdgeWidth(), 3);
  EXPECT_EQ(f->OuterBorder()->Width(), 4);
  EXPECT_EQ(f->InnerBorder()->Width(), 5);
  EXPECT_EQ(f->InnerSpace()->Width(), 0);
  EXPECT_EQ(f->OuterBorderGap(), 6);
  EXPECT_EQ(f->InnerBorderGap(), 7);
  // The order is top, right, bottom, left, the same in both arrays.
  EXPECT_EQ((std::array{f->TopSpaceWidth(), f->RightSpaceWidth(), f->BottomSpaceWidth(), f->LeftSpaceWidth()}),
            (std::array<Integer, 4>{8, 9, 10, 11}));
  EXPECT_EQ(f->CutValueUsage(), cvuMin);
  // The expected value goes through the same decoder, so this checks that the byte reaches the
  // right cut, not how its bits are read.
  EXPECT_EQ(f->OuterBorder()->InnerCutType(), KytByteToCornerCut(165));
  EXPECT_EQ(f->OuterBorder()->OuterCutX(), 12);
  EXPECT_EQ(f->OuterBorder()->OuterCutYValueType(), vtPercent);
  EXPECT_EQ(f->InnerSpace()->OuterCutY(), 13);
  EXPECT_EQ(f->InnerBorder()->OuterCutType(), KytByteToCornerCut(130));
  EXPECT_EQ(f->InnerBorder()->InnerCutType(), KytByteToCornerCut(40));
  EXPECT_EQ(f->InnerBorder()->OuterCutX(), 14);
  EXPECT_EQ(f->InnerBorder()->InnerCutX(), 15);
  EXPECT_EQ(f->InnerBorder()->InnerCutYValueType(), vtPercent);
  // This value type was not set above, so it has to read as absolute. It also shows that the
  // percent type given to the inner cut does not spill over to the outer one.
  EXPECT_EQ(f->InnerBorder()->OuterCutXValueType(), vtAbsolute);
}

}  // namespace
}  // namespace kyt::test

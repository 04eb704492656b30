// The ribbon adapter's descriptor tables and the "Ribbon - Kyt" skin drawn
// from them: what a rebuild derives from each scheme, the single-instance
// rule, the before-load-skin hook, and which skin pixels each element kind
// paints.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/one_inst_error.h"
#include "fill/fillers.h"
#include "graphics/color_utils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"
#include "platform/vcl/forms.h"
#include "platform/rtl/strings.h"
#include "ribbon/ribbon_adapter.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"
#include "themes/theme_types.h"

namespace kyt {
namespace {

// Runs the ribbon adapter against the live global renderer and ribbon style, then reads back its
// descriptor tables and the finished skin bitmap. A test creates an adapter on the fixture's form,
// activates a scheme and triggers a rebuild. The rebuild fills the tables and reloads the skin of
// the global style, so expectations can look at either end. Renderer, style and adapter pointer
// are process-wide, so whatever a test changes there has to be undone before the next one starts.
class RibbonAdapterTest : public ::testing::Test {
 protected:
  // Order matters: the renderer is registered first, because activating the scheme goes through
  // its global pointer. Blue is the starting scheme of each test. No adapter is made here, so a
  // test can watch the first one appear.
  void SetUp() override {
    RegisterRenderer();
    InitializeKytRibbonStyle();
    ASSERT_TRUE(KytGradientThemeRenderer->ActivateColorScheme(u"Blue", false));
    Form = TComponent::Create<TForm>(nullptr);
  }
  void TearDown() override {
    // The form is null when the assertion in SetUp stopped it early. Freeing the form also frees
    // the adapter it owns, which has to happen while the style still exists and leaves room for
    // the next test's single adapter.
    if (Form) Form->Free();
    FinalizeKytRibbonStyle();
    KytGradientThemeRenderer->SetSuppressUpdate(false);
  }

  // The form is the owner, so tests need not free the adapter. Loaded is not called here, so the
  // form is not hooked and rebuilds have to be asked for directly.
  TKytThemesRibbonAdapter* MakeAdapter() { return TComponent::Create<TKytThemesRibbonAdapter>(Form); }

  // Activates a scheme and rebuilds as a theme change does.
  void Switch(TKytThemesRibbonAdapter* a, const TKytString& scheme) {
    // A failed assertion returns from this helper alone; the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(KytGradientThemeRenderer->ActivateColorScheme(scheme, false));
    a->DoThemeChange();
  }

  TBitmap* Skin() { return KytRibbonStyle->Skin()->Bitmap(); }

  TForm* Form = nullptr;
};

// Every fixed color of every filler of a descriptor, items of containers
// included, in walk order.
void CollectColors(TKytFiller* f, std::vector<Integer>& out) {
  // Entries of a descriptor's filler array may be empty, so null is an ordinary input and adds
  // nothing.
  if (!f) return;
  if (auto* c = dynamic_cast<TKytContainerFiller*>(f)) {
    for (Integer i = 0; i < c->Count(); ++i) CollectColors(c->Item(i), out);
    return;
  }
  for (Integer i = 0; i < f->ColorCount(); ++i) out.push_back(f->FixedColors(i));
}

// The walk order is fixed, so the lists of two descriptors with the same filler structure can be
// compared index by index.
std::vector<Integer> Colors(const TKytGradientThemeFillDescriptor& d) {
  std::vector<Integer> out;
  for (TKytFiller* f : d.Fillers) CollectColors(f, out);
  return out;
}

// Reads a 32-bit pixel with blue in the lowest byte and red in bits 16 to 23. That is the reverse
// of TColor, where red is lowest: opaque pure red is 0x0000FF as a TColor but 0xFFFF0000 here.
Cardinal Pixel(TBitmap* b, Integer x, Integer y) { return static_cast<const Cardinal*>(b->ScanLine(y))[x]; }

// [SECTION] The tables

TEST_F(RibbonAdapterTest, GroupBackgroundsFollowTheScheme) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  struct {
    const char16_t* scheme;
    // TColor values hold blue in the high byte: 0xF3E2D7 is red D7, green E2, blue F3, a light
    // blue.
    TColor background0, hover0;  // item 0, color 0
  } cases[] = {
      {u"Blue", 0xF3E2D7, 0xFDEFE4},
      {u"Metallic", 0xF6F2EF, 0xFBF9F8},
      {u"Black", 0xD9D2CE, 0xF1EFED},
      {u"Homestead", 0xFFFFFF, 0xFFFFFF},  // no colors of its own: plain white
  };
  for (auto& c : cases) {
    SCOPED_TRACE(KytToUtf8(c.scheme));
    Switch(a, c.scheme);
    for (auto [group, expected] : {std::pair{srgBackground, c.background0}, std::pair{srgBackgroundHover, c.hover0}}) {
      auto* main = dynamic_cast<TKytCompositeFiller*>(a->GetSkinRibbonGroupFill(group).Fillers[gfpMain]);
      ASSERT_NE(main, nullptr);
      ASSERT_EQ(main->Count(), 3);
      EXPECT_TRUE(main->UseRelativeUnits());
      for (Integer i = 0; i < 3; ++i) ASSERT_NE(dynamic_cast<TKytVerticalGradient*>(main->Item(i)), nullptr);
      EXPECT_EQ(main->Item(0)->FixedColors(0), static_cast<Integer>(expected));
      // In relative units the rectangles are percentages of the painted area. The second band runs
      // from 16 to 84 and the third from 84 to 100, so in an area 50 pixels high they start at 8
      // and 42.
      EXPECT_EQ(main->FillerRect(1), (TRect{0, 16, 100, 84}));
      EXPECT_EQ(main->FillerRect(2), (TRect{0, 84, 100, 100}));
      const TKytGradientThemeFrameDescriptor frame = a->GetSkinRibbonGroupFrame(group);
      EXPECT_EQ(frame.Params[gfrpInnerBorderWidth], 0);
      EXPECT_EQ(frame.Params[gfrpOuterBorderInnerCutX], 0);
      EXPECT_EQ(frame.Params[gfrpOuterBorderInnerCutY], 0);
    }
  }
}

TEST_F(RibbonAdapterTest, ButtonEntriesAreClonesWithTheirDerivations) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  for (const char16_t* scheme : {u"Blue", u"Metallic", u"Black"}) {
    SCOPED_TRACE(KytToUtf8(scheme));
    Switch(a, scheme);
    const TKytGradientThemeFillDescriptor pressed = a->GetSkinBtnFill(sbLargePressed);
    const TKytGradientThemeFillDescriptor rendererPressed = KytGradientThemeRenderer->GetButtonFill(tbPushButtonPressed);
    ASSERT_NE(pressed.Fillers[gfpMain], nullptr);
    EXPECT_NE(pressed.Fillers[gfpMain], rendererPressed.Fillers[gfpMain]);  // a clone, not the renderer's own
    EXPECT_EQ(Colors(pressed), Colors(rendererPressed));

    // Hover-selected: every stop darkened by 30 % (white stays white).
    const std::vector<Integer> base = Colors(pressed);
    const std::vector<Integer> dark = Colors(a->GetSkinBtnFill(sbLargeHoverSelected));
    ASSERT_EQ(base.size(), dark.size());
    for (size_t i = 0; i < base.size(); ++i) EXPECT_EQ(dark[i], static_cast<Integer>(KytColorDarker(base[i], 30)));
    // Moving a band edge for the large buttons leaves the stops alone, so the large and small
    // entries give the same color list.
    const std::vector<Integer> smallDark = Colors(a->GetSkinBtnFill(sbSmallHoverSelected));
    EXPECT_EQ(smallDark, dark);

    // Large buttons: the first band ends at 30; small ones keep the theme's.
    if (auto* own = dynamic_cast<TKytCompositeFiller*>(rendererPressed.Fillers[gfpMain])) {
      // The unchecked casts hold because a clone has the class of the filler it was made from, and
      // that one was just tested as a composite.
      auto* large = static_cast<TKytCompositeFiller*>(pressed.Fillers[gfpMain]);
      auto* small = static_cast<TKytCompositeFiller*>(a->GetSkinBtnFill(sbSmallPressed).Fillers[gfpMain]);
      EXPECT_EQ(large->FillerRect(0).Bottom, 30);
      EXPECT_EQ(large->FillerRect(1).Top, 30);
      EXPECT_EQ(small->FillerRect(0), own->FillerRect(0));
      EXPECT_NE(own->FillerRect(0).Bottom, 30);  // the renderer's filler is untouched
    }
  }
  // Entries a rebuild does not fill stay empty.
  EXPECT_EQ(a->GetSkinBtnFill(sbSmall).Fillers[gfpMain], nullptr);
  EXPECT_EQ(a->GetSkinTabFill(stBackground).Fillers[gfpMain], nullptr);
  EXPECT_NE(a->GetSkinRibbonFill(srPage).Fillers[gfpMain], nullptr);
}

TEST_F(RibbonAdapterTest, OneAdapterPerProcess) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  EXPECT_EQ(KytRibbonStyleAdapter, a);
  try {
    MakeAdapter();
    FAIL() << "a second adapter was created";
  } catch (const EKytOneInstError& e) {
    // The message is compared whole, including the carriage return after the class name, which is
    // why the exception is caught here and not just expected by type.
    EXPECT_EQ(e.Message(),
              u"TKytThemesRibbonAdapter:\rAlready one TKytThemesRibbonAdapter control in this project!");
  }
  // Tearing down the rejected second adapter must not clear the pointer that belongs to the first.
  EXPECT_EQ(KytRibbonStyleAdapter, a);
  a->Free();
  EXPECT_EQ(KytRibbonStyleAdapter, nullptr);
  // Once the pointer is null again a new adapter is accepted, so the rule limits adapters alive at
  // one time, not creations.
  TKytThemesRibbonAdapter* b = MakeAdapter();
  EXPECT_EQ(KytRibbonStyleAdapter, b);
}

TEST_F(RibbonAdapterTest, EnabledIsStoredWithTheForm) {
  const struct {
    const char* Line;
    bool Enabled;
  } cases[] = {{"", true}, {"Enabled = False", false}, {"Enabled = True", true}};
  // The form reader creates components from the class names in the text, so the class has to be
  // registered before reading.
  RegisterClasses<TKytThemesRibbonAdapter>();
  for (const auto& c : cases) {
    TForm* form = TComponent::Create<TForm>(nullptr);
    form->SetName(u"StoredForm");
    // The empty case stores no Enabled line at all and so shows the default, true.
    const std::string text = std::string("object StoredForm: TForm\n  object Adapter: TKytThemesRibbonAdapter\n    ") +
                             c.Line + "\n  end\nend\n";
    EXPECT_NO_THROW(ReadComponentFromText(form, Utf8ToKyt(text), u"stored.kfm")) << c.Line;
    auto* adapter = dynamic_cast<TKytThemesRibbonAdapter*>(form->FindComponent(u"Adapter"));
    ASSERT_NE(adapter, nullptr) << c.Line;
    EXPECT_EQ(adapter->Enabled(), c.Enabled) << c.Line;
    // Freed in each round; an adapter left alive would make the next read fail on the
    // single-instance rule.
    form->Free();
  }
}

TEST_F(RibbonAdapterTest, ThemeChangeMessageIsConsumed) {
  Integer seenByForm = 0;
  // The counting procedure is installed before the adapter hooks the form. The adapter's hook
  // therefore sits in front of it, and a message the adapter consumes never reaches the counter.
  TWndMethod own = Form->WindowProc();
  Form->SetWindowProc([&seenByForm, own](TMessage& m) {
    if (m.Msg == CM_KYTTHEMECHANGED) ++seenByForm;
    own(m);
  });
  TKytThemesRibbonAdapter* a = MakeAdapter();
  a->Loaded();  // hooks the form, first rebuild
  // Taken after Loaded, whose own rebuild also loads the skin; the message must then add exactly
  // one load.
  const Integer loads = KytRibbonStyle->Skin()->LoadCount();
  Form->Perform(CM_KYTTHEMECHANGED, 0, 0);
  EXPECT_EQ(KytRibbonStyle->Skin()->LoadCount(), loads + 1);
  EXPECT_EQ(seenByForm, 0);
  Form->Perform(WM_USER + 1, 0, 0);  // other messages pass
  a->SetEnabled(false);
  Form->Perform(CM_KYTTHEMECHANGED, 0, 0);
  // A disabled adapter lets the message through, so the count goes from 0 to 1.
  EXPECT_EQ(seenByForm, 1);
}

// [SECTION] The skin

TEST_F(RibbonAdapterTest, StockSkinPerScheme) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  auto* skin = static_cast<TKytRibbonSkin*>(KytRibbonStyle->Skin());
  struct {
    const char16_t* scheme;
    const char16_t* resource;
  } cases[] = {{u"Blue", u"RIBBON_LUNA"},
               {u"Black", u"RIBBON_OBSIDIAN"},
               {u"Metallic", u"RIBBON_SILVER"},
               {u"Homestead", u"RIBBON_LUNA"}};
  for (auto& c : cases) {
    SCOPED_TRACE(KytToUtf8(c.scheme));
    Switch(a, c.scheme);
    EXPECT_EQ(skin->GetLoadTypeValue(), c.resource);
    // Outside the painted slots the skin is the stock bitmap.
    const TBitmap* stock = RibbonSkinResourceBitmap(c.resource);
    ASSERT_NE(stock, nullptr);
    // Sample points include the first and the last pixel of the 440 by 600 bitmap.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{10, 40}, std::pair{300, 100}, std::pair{439, 599}})
      EXPECT_EQ(Pixel(Skin(), x, y), static_cast<const Cardinal*>(stock->ScanLine(y))[x]);
  }
}

TEST_F(RibbonAdapterTest, OnlyTheCustomizedElementsArePainted) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  // Set before the switch, because the rebuild inside it decides what gets painted.
  a->SetCustomizedElements({reTab});
  Switch(a, u"Black");
  const TBitmap* stock = RibbonSkinResourceBitmap(u"RIBBON_OBSIDIAN");
  ASSERT_NE(stock, nullptr);
  // Drawing rectangles of the three tab slots. Figures cover their bottom
  // row inclusively, so a tab may touch the row just below its rectangle,
  // which lies between the slots and is read by no element.
  const TRect tabs[] = {{276, 344, 374, 368}, {276, 294, 374, 318}, {276, 319, 374, 342}};
  Integer changed = 0;
  for (Integer y = 0; y < Skin()->Height(); ++y)
    for (Integer x = 0; x < Skin()->Width(); ++x) {
      if (Pixel(Skin(), x, y) == static_cast<const Cardinal*>(stock->ScanLine(y))[x]) continue;
      bool inside = false;
      // Right and bottom are exclusive: the first rectangle covers columns 276 to 373 and rows 344
      // to 367.
      for (const TRect& r : tabs) inside |= x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
      ASSERT_TRUE(inside) << "pixel (" << x << ", " << y << ") changed outside the tab slots";
      ++changed;
    }
  // The hover and selected slots have 22 and 23 rows, 98 columns of them drawn, so 4410 pixels can
  // change. The bound of 3920 leaves room for pixels that happen to match the stock image.
  EXPECT_GT(changed, 2 * 98 * 20);  // the hovered and selected tabs were painted
  // Rows 317, 318 and columns 275 and 374 of the normal tab slot stay stock.
  for (Integer x = 275; x < 375; ++x)
    for (Integer y : {317, 318}) EXPECT_EQ(Pixel(Skin(), x, y), static_cast<const Cardinal*>(stock->ScanLine(y))[x]);
  for (Integer y = 294; y < 317; ++y)
    for (Integer x : {275, 374}) EXPECT_EQ(Pixel(Skin(), x, y), static_cast<const Cardinal*>(stock->ScanLine(y))[x]);

  // An empty set still rebuilds every entry; the skin is stock.
  a->SetCustomizedElements({});
  a->DoThemeChange();
  EXPECT_NE(a->GetSkinBtnFill(sbLargeHover).Fillers[gfpMain], nullptr);
  // A coarse grid is enough here: 86 rows by 88 columns, 7568 pixels.
  for (Integer y = 0; y < Skin()->Height(); y += 7)
    for (Integer x = 0; x < Skin()->Width(); x += 5)
      ASSERT_EQ(Pixel(Skin(), x, y), static_cast<const Cardinal*>(stock->ScanLine(y))[x]);
}

TEST_F(RibbonAdapterTest, BeforeLoadSkinChangesLastUntilTheNextRebuild) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  Switch(a, u"Blue");
  // The middle of the large hover slot, inside the frame.
  const Integer x = 176, y = 240;
  const Cardinal themed = Pixel(Skin(), x, y);
  Integer calls = 0;
  a->SetOnBeforeLoadSkin([&](TObject* Sender) {
    ++calls;
    EXPECT_EQ(Sender, a);
    // The descriptor is a copy, but its fillers are pointers to the adapter's own objects, so
    // recoloring them changes what the coming load paints.
    TKytGradientThemeFillDescriptor d = static_cast<TKytThemesRibbonAdapter*>(Sender)->GetSkinBtnFill(sbLargeHover);
    // Whatever the main filler's kind, paint it pure red.
    std::function<void(TKytFiller*)> red = [&](TKytFiller* f) {
      if (auto* c = dynamic_cast<TKytContainerFiller*>(f)) {
        for (Integer i = 0; i < c->Count(); ++i) red(c->Item(i));
        return;
      }
      for (Integer i = 0; i < f->ColorCount(); ++i) f->SetFixedColors(i, 0x0000FF);
    };
    red(d.Fillers[gfpMain]);
  });
  a->DoThemeChange();
  EXPECT_EQ(calls, 1);
  const Cardinal modified = Pixel(Skin(), x, y);
  EXPECT_NE(modified, themed);
  EXPECT_EQ((modified >> 16) & 0xFF, 0xFFu);  // red channel at full (premultiplied, opaque)
  EXPECT_EQ(modified & 0xFF, 0u);
  a->SetOnBeforeLoadSkin(nullptr);
  a->DoThemeChange();
  // The rebuild makes the fillers anew from the theme, so the red is gone without the handler
  // having to restore anything.
  EXPECT_EQ(Pixel(Skin(), x, y), themed);
}

TEST_F(RibbonAdapterTest, LoadSkinPutsTheRendererBack) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  TKytGradientThemeRenderer* r = KytGradientThemeRenderer;
  // Kept from before the loads. The later comparison is of filler pointers, not colors, so an
  // equal-looking clone left in the renderer would fail it.
  const TKytGradientThemeFillDescriptor ownHot = r->GetButtonFill(tbPushButtonHot);
  const TKytGradientThemeFillDescriptor ownTab = r->GetTabFill(ttTopTabItemHot);
  // Both values are tried, since a load that put back a fixed value would pass one of the rounds.
  for (bool suppressed : {false, true}) {
    r->SetSuppressUpdate(suppressed);
    r->SetUseCache(true);
    a->DoThemeChange();
    EXPECT_EQ(r->SuppressUpdate(), suppressed);
    EXPECT_TRUE(r->UseCache());
    EXPECT_EQ(r->PixelFormat(), pf24bit);
    EXPECT_EQ(r->GetButtonFill(tbPushButtonHot).Fillers, ownHot.Fillers);
    EXPECT_EQ(r->GetTabFill(ttTopTabItemHot).Fillers, ownTab.Fillers);
  }
  r->SetSuppressUpdate(false);
}

TEST_F(RibbonAdapterTest, ADrawingEventPaintsOnTheWholeSkin) {
  TKytThemesRibbonAdapter* a = MakeAdapter();
  TKytGradientThemeRenderer* r = KytGradientThemeRenderer;
  // The handler takes over each drawing and marks one pixel of the header
  // slot, far from every slot the skin draws.
  const TRect header = RibbonSlot(rsHeader).Rect;
  Integer calls = 0;
  r->SetOnDrawElement([&](TObject*, HDC DC, const TEnumTypeInfo*, const TEnumTypeInfo*, Integer, Integer, const TRect&,
                          const TRect*, bool& aExitPainter) {
    ++calls;
    // The coordinates are those of the whole skin, not of the slot being drawn.
    SetPixel(DC, header.Left + 3, header.Top + 4, 0x0000FF);
    aExitPainter = true;
  });
  Switch(a, u"Black");
  // Removed at once: the renderer outlives this test, while the handler refers to its local
  // variables.
  r->SetOnDrawElement(nullptr);
  // One load raises the event 14 times with the default set of elements; drawing another slot
  // changes this number.
  EXPECT_EQ(calls, 14);
  // The slot is read before the whole bitmap is asked for, so the mark has to show through both
  // ways of reading.
  const TBitmap& pixels = KytRibbonStyle->Skin()->SlotPixels(header);
  EXPECT_EQ(pixels.Surface().GetColor(header.Left + 3, header.Top + 4), 0x0000FFu);
  EXPECT_EQ(Skin()->Surface().GetColor(header.Left + 3, header.Top + 4), 0x0000FFu);
  // The rest of the header is the stock image's.
  EXPECT_EQ(Skin()->Surface().GetColor(header.Left + 5, header.Top + 4),
            RibbonSkinResourceBitmap(u"RIBBON_OBSIDIAN")->Surface().GetColor(header.Left + 5, header.Top + 4));
}

TEST_F(RibbonAdapterTest, ColorMapTakesTheSchemesColors) {
  struct {
    const char16_t* scheme;
    TColor group, inactiveTab, qatMore;
  } cases[] = {{u"Metallic", 0x595453, 0x5C534C, 0xE4DADB}, {u"Black", 0xFFFFFF, 0xFFFFFF, 0x8E8076}};
  for (auto& c : cases) {
    SCOPED_TRACE(KytToUtf8(c.scheme));
    ASSERT_TRUE(KytGradientThemeRenderer->ActivateColorScheme(c.scheme, false));
    // The style returns a factory, and calling it makes a fresh map owned by the test. No adapter
    // is involved; the colors come from the active scheme when UpdateColors runs.
    std::unique_ptr<TCustomRibbonColorMap> map = KytRibbonStyle->GetColorMapClass(nullptr)();
    map->UpdateColors();
    EXPECT_EQ(map->GroupFontColor, c.group);
    EXPECT_EQ(map->InactiveTabFontColor, c.inactiveTab);
    EXPECT_EQ(map->QuickAccessToolbarMoreColor, c.qatMore);
    EXPECT_EQ(map->FontColor(), 0x000000u);
  }
  EXPECT_EQ(FindActnBarStyle(u"Ribbon - Kyt"), KytRibbonStyle);
}

}  // namespace
}  // namespace kyt

/*
 * Builds the fill and frame tables from which the ribbon's skin is drawn, deriving them from the
 * active gradient theme. A theme change clears the tables, clones the renderer's button, tab and
 * toolbar descriptors into them, adjusts some of the copies, lets the application edit the result
 * and then reloads the skin. The adjustments work in place on filler objects, so they must follow
 * the cloning. A global pointer to the registered adapter keeps a second one from being
 * constructed.
 */
#include "ribbon/ribbon_adapter.h"

#include "core/one_inst_error.h"
#include "fill/fillers.h"
#include "platform/vcl/published.h"
#include "ribbon/ribbon_style.h"
#include "themes/gradient_controller.h"
#include "themes/theme_types.h"

namespace kyt {

// Not owned: it is set and cleared by the adapter's own registration methods.
TKytThemesRibbonAdapter* KytRibbonStyleAdapter = nullptr;

namespace {

// Runs before any part of the adapter is built, so that a second adapter
// leaves nothing behind.
TComponent* CheckSingleAdapter(TComponent* AOwner) {
  // The constructor calls this while preparing the base class argument. An exception here means
  // that no destructor runs either, so the registered adapter stays as it was.
  if (KytRibbonStyleAdapter) throw EKytOneInstError(KytClassNameOf(typeid(TKytThemesRibbonAdapter)), 1);
  return AOwner;
}

// [SECTION] Derivations

// Moves the boundary between the first two bands of a composite filler to
// aBoundary (percent of the element's height for relative fillers).
void AdjustCompositeFiller(TKytFiller* aFiller, Integer aBoundary) {
  // A plain or null filler is left alone; a composite must have at least two bands. With bands
  // 0-50 and 50-100, a boundary of 30 gives 0-30 and 30-100: both edges move together, so no gap
  // or overlap appears between them.
  auto* composite = dynamic_cast<TKytCompositeFiller*>(aFiller);
  if (!composite) return;
  TRect r0 = composite->FillerRect(0);
  r0.Bottom = aBoundary;
  composite->SetFillerRect(0, r0);
  TRect r1 = composite->FillerRect(1);
  r1.Top = aBoundary;
  composite->SetFillerRect(1, r1);
}

void ChangeFillBrightness(const TKytGradientThemeFillDescriptor& aFill, Integer aPercent) {
  // The fillers themselves are changed, so the descriptor must hold its own clones, or the
  // renderer's look would change too. Unused filler slots are null and skipped.
  for (TKytFiller* f : aFill.Fillers)
    if (f) f->ChangeColorBrightness(aPercent, -1);
}

void ChangeFrameBrightness(const TKytGradientThemeFrameDescriptor& aFrame, Integer aPercent) {
  for (TKytFiller* f : aFrame.Fillers)
    if (f) f->ChangeColorBrightness(aPercent, -1);
}

// Colors of the three bands of a group's background (0x00BBGGRR): item i
// runs from Colors[i][0] at the top of its band to Colors[i][1].
struct TGroupBands {
  TColor Colors[3][2];
};

constexpr TGroupBands kBlueBackground{{{0xF3E2D7, 0xEFDDCF}, {0xEDD9C9, 0xF5E8D8}, {0xF1D8C2, 0xF1D8C2}}};
constexpr TGroupBands kSilverBackground{{{0xF6F2EF, 0xEEE6E1}, {0xE7DBD5, 0xF4F4EE}, {0xEFE3DF, 0xD3C9C5}}};
constexpr TGroupBands kBlackBackground{{{0xD9D2CE, 0xCFC6C1}, {0xC5BBB4, 0xEBEBE5}, {0xB8B8B6, 0xA0A09E}}};
constexpr TGroupBands kBlueHover{{{0xFDEFE4, 0xFCF0E8}, {0xFBEADC, 0xF8E8DC}, {0xFFE0C8, 0xFFE8D1}}};
constexpr TGroupBands kSilverHover{{{0xFBF9F8, 0xF7F4F3}, {0xF5F0EE, 0xF9F9F7}, {0xEEE2DE, 0xCABCB6}}};
constexpr TGroupBands kBlackHover{{{0xF1EFED, 0xECE9E7}, {0xE9E5E3, 0xF6F6F4}, {0xA8A8A7, 0x787877}}};

// The band colors of a scheme, or nil (the bands stay white).
const TGroupBands* GroupBands(const TKytString& aScheme, bool aHover) {
  // Names are compared exactly; Silver and Metallic share one set of colors.
  if (aScheme == u"Blue") return aHover ? &kBlueHover : &kBlueBackground;
  if (aScheme == u"Silver" || aScheme == u"Metallic") return aHover ? &kSilverHover : &kSilverBackground;
  if (aScheme == u"Black") return aHover ? &kBlackHover : &kBlackBackground;
  return nullptr;
}

// A new composite of three vertical gradients in relative units: 16 % at the
// top, the middle, 16 % at the bottom.
TKytFiller* NewGroupFiller(const TGroupBands* aBands) {
  // Neighboring bands share an edge so that they cover the whole height: a group 50 pixels high
  // gets bands of 8, 34 and 8 pixels.
  static constexpr TRect kBandRects[3] = {{0, 0, 100, 16}, {0, 16, 100, 84}, {0, 84, 100, 100}};
  auto* composite = new TKytCompositeFiller;
  composite->SetUseRelativeUnits(true);
  for (int i = 0; i < 3; ++i) {
    auto* band = new TKytVerticalGradient;
    band->SetColorCount(2);
    if (aBands) {
      band->SetFixedColors(0, aBands->Colors[i][0]);
      band->SetFixedColors(1, aBands->Colors[i][1]);
    }
    // The band is added first, because the rectangle is then set by its index in the composite.
    composite->Add(band);
    composite->SetFillerRect(i, kBandRects[i]);
  }
  return composite;
}

}  // namespace

// [SECTION] Published properties

KYT_DEFINE_CLASS(TKytThemesRibbonAdapter)
void TKytThemesRibbonAdapter::DefinePublished(TClassBuilder<TKytThemesRibbonAdapter>& B) {
  using C = TKytThemesRibbonAdapter;
  B.Prop(u"Enabled", &C::Enabled, &C::SetEnabled)
      .Prop(u"CustomizedElements", &C::CustomizedElements, &C::SetCustomizedElements)
      .Prop(u"OnBeforeLoadSkin", &C::OnBeforeLoadSkin, &C::SetOnBeforeLoadSkin);
}

// [SECTION] Life cycle

TKytThemesRibbonAdapter::TKytThemesRibbonAdapter(TComponent* AOwner)
    : TKytWndProcComponent(CheckSingleAdapter(AOwner)) {
  FCustomizedElements = KytDefaultCustomizedElements;
}

TKytThemesRibbonAdapter::~TKytThemesRibbonAdapter() {
  // Virtual calls made from a destructor run this class's versions, even when a derived class
  // overrides them.
  ClearDescriptors();
  // Normally unregistered by its own removal notification; an adapter
  // destroyed without one must not stay registered.
  if (KytRibbonStyleAdapter == this) UnregisterAdapter();
}

void TKytThemesRibbonAdapter::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == this) UnregisterAdapter();
  // This reacts to every insertion the adapter is told of, not just its own; registering again
  // stores the same pointer. Removal, in contrast, is checked against the adapter itself, so
  // another component leaving does not unregister it.
  if (Operation == TOperation::opInsert) RegisterAdapter();
}

void TKytThemesRibbonAdapter::RegisterAdapter() { KytRibbonStyleAdapter = this; }

void TKytThemesRibbonAdapter::UnregisterAdapter() { KytRibbonStyleAdapter = nullptr; }

void TKytThemesRibbonAdapter::Loaded() {
  inherited::Loaded();
  // The first build waits until the stored properties are read, so an assigned OnBeforeLoadSkin
  // handler already takes part in it.
  DoThemeChange();
}

void TKytThemesRibbonAdapter::WndProc(TMessage& Message) {
  if (Message.Msg == CM_KYTTHEMECHANGED) {
    DoThemeChange();
    Message.Result = 0;
    return;
  }
  CallPrevWndProc(Message);
}

void TKytThemesRibbonAdapter::DoThemeChange() {
  if (!KytGradientThemeRenderer) return;
  // The order matters. The handler runs after the rebuild, which would otherwise discard its
  // filler changes, and before LoadSkin, which draws from the tables. The next theme change frees
  // those fillers, so the handler has to apply its changes each time.
  ResetDescriptors();
  if (FOnBeforeLoadSkin) FOnBeforeLoadSkin(this);
  // Without a style or skin the tables are still rebuilt, but nothing is redrawn.
  if (KytRibbonStyle && KytRibbonStyle->Skin()) KytRibbonStyle->Skin()->LoadSkin();
}

// [SECTION] Descriptor tables

void TKytThemesRibbonAdapter::ClearDescriptors() {
  if (!KytGradientThemeRenderer) return;
  for (int i = 0; i < cSkinButtonCount; ++i) {
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinBtnFill[i]);
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinBtnFrame[i]);
  }
  for (int i = 0; i < cSkinTabCount; ++i) {
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinTabFill[i]);
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinTabFrame[i]);
  }
  for (int i = 0; i < cSkinRibbonGroupCount; ++i) {
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinRibbonGroupFill[i]);
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinRibbonGroupFrame[i]);
  }
  for (int i = 0; i < cSkinRibbonCount; ++i) {
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinRibbonFill[i]);
    TKytBaseGradientThemeRenderer::ClearDescriptorFillers(FSkinRibbonFrame[i]);
  }
}

void TKytThemesRibbonAdapter::ResetDescriptors() {
  TKytGradientThemeRenderer* r = KytGradientThemeRenderer;
  if (!r) return;
  // Old fillers have to go first: the group fills below are assigned as plain pointers, and
  // overwriting a filled slot would leak its filler.
  ClearDescriptors();
  using R = TKytBaseGradientThemeRenderer;
  // Fill and frame are cloned together, so a slot cannot mix two theme elements.
  auto cloneButton = [&](TSkinButton sb, TThemedButton tb) {
    R::CloneDescriptor(FSkinBtnFill[sb], r->GetButtonFill(tb));
    R::CloneDescriptor(FSkinBtnFrame[sb], r->GetButtonFrame(tb));
  };
  auto cloneTab = [&](TSkinTab st, TThemedTab tt) {
    R::CloneDescriptor(FSkinTabFill[st], r->GetTabFill(tt));
    R::CloneDescriptor(FSkinTabFrame[st], r->GetTabFrame(tt));
  };
  auto cloneRibbon = [&](TSkinRibbon sr, TThemedToolBar ttb) {
    R::CloneDescriptor(FSkinRibbonFill[sr], r->GetToolbarFill(ttb));
    R::CloneDescriptor(FSkinRibbonFrame[sr], r->GetToolbarFrame(ttb));
  };

  // Large buttons: the first band ends at 30 % of the height.
  for (auto [sb, tb] : {std::pair{sbLargeHover, tbPushButtonHot}, std::pair{sbLargePressed, tbPushButtonPressed},
                        std::pair{sbLargeSelected, tbPushButtonPressed},
                        std::pair{sbLargeHoverSelected, tbPushButtonPressed}}) {
    cloneButton(sb, tb);
    // Only the large buttons move the boundary; the small ones below keep the bands the theme
    // gives them.
    AdjustCompositeFiller(FSkinBtnFill[sb].Fillers[gfpMain], 30);
  }
  // Pressed, selected and hover-selected are all cloned from the pressed push button. The
  // brightness change is what sets the hover-selected slot apart, and it leaves the other two
  // alone because each slot has its own clones.
  ChangeFillBrightness(FSkinBtnFill[sbLargeHoverSelected], -30);
  ChangeFrameBrightness(FSkinBtnFrame[sbLargeHoverSelected], -30);

  cloneButton(sbSmallHover, tbPushButtonHot);
  cloneButton(sbSmallPressed, tbPushButtonPressed);
  cloneButton(sbSmallSelected, tbPushButtonPressed);
  cloneButton(sbSmallHoverSelected, tbPushButtonPressed);
  ChangeFillBrightness(FSkinBtnFill[sbSmallHoverSelected], -30);
  ChangeFrameBrightness(FSkinBtnFrame[sbSmallHoverSelected], -30);

  cloneTab(stNormal, ttTopTabItemNormal);
  cloneTab(stHover, ttTopTabItemHot);
  cloneTab(stHoverSelected, ttTopTabItemSelected);
  // Both hover variants start from the selected tab. Tab slots not cloned here stay without
  // fillers after the clearing above.
  cloneTab(stHoverUnselected, ttTopTabItemSelected);

  // Groups: the toolbar's frame without inner border and with square inner
  // corners of the outer border, over a three-band background.
  for (TSkinRibbonGroup g : {srgBackground, srgBackgroundHover}) {
    // A reference into the table, so the parameter changes below reach the stored frame. They come
    // after the clone so that they win over the values it brings.
    TKytGradientThemeFrameDescriptor& frame = FSkinRibbonGroupFrame[g];
    R::CloneDescriptor(frame, r->GetToolbarFrame(ttbToolBarRoot));
    frame.Params[gfrpInnerBorderWidth] = 0;
    frame.Params[gfrpOuterBorderInnerCutX] = 0;
    frame.Params[gfrpOuterBorderInnerCutY] = 0;
  }
  // Read at each rebuild, so the group colors follow a change of scheme. An unknown name gives
  // null bands, and the groups still get their three-band filler.
  const TKytString scheme = r->GetActiveColorSchemeName();
  // Each slot gets a composite of its own, since ClearDescriptors frees the fillers slot by slot;
  // a shared one would be freed twice.
  FSkinRibbonGroupFill[srgBackground].Fillers[gfpMain] = NewGroupFiller(GroupBands(scheme, false));
  FSkinRibbonGroupFill[srgBackgroundHover].Fillers[gfpMain] = NewGroupFiller(GroupBands(scheme, true));

  // The page uses the same toolbar element as the group frames, but keeps its fill and its border
  // parameters unchanged.
  cloneRibbon(srPage, ttbToolBarRoot);
}

}  // namespace kyt

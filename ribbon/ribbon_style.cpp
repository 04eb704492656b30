/*
 * Builds the look of one ribbon style and keeps that style registered while its unit runs. The
 * skin and the color map work alike: the inherited method runs first, then parts of its result are
 * replaced. For the skin, the adapter's descriptors are lent to the shared gradient renderer, one
 * slot at a time, and drawn into the skin bitmap; for the color map, the name of the renderer's
 * active scheme picks the values. Without a renderer both keep the stock result. KytRibbonStyle
 * holds the style object between the unit's start and end.
 */
#include "ribbon/ribbon_style.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/canvas.h"
#include "platform/rtl/units.h"
#include "ribbon/ribbon_adapter.h"
#include "themes/gradient_controller.h"

namespace kyt {

TKytRibbonStyleActionBars* KytRibbonStyle = nullptr;

namespace {

bool IsSilver(const TKytString& aScheme) { return aScheme == u"Silver" || aScheme == u"Metallic"; }

// The renderer's drawing state while the skin is painted, put back on every
// way out.
class TSkinDrawingState {
 public:
  // The initializers read the old suppress and cache settings before the body changes them.
  explicit TSkinDrawingState(TKytBaseGradientThemeRenderer& r)
      : FRenderer(r), FSuppress(r.SuppressUpdate()), FUseCache(r.UseCache()) {
    r.SetUseCache(false);
    r.SetSuppressUpdate(true);
    r.SetPixelFormat(pf32bit);
  }
  // The suppress setting goes back last, so the format and cache changes still happen while
  // updates are suppressed.
  ~TSkinDrawingState() {
    FRenderer.SetPixelFormat(pf24bit);
    FRenderer.SetUseCache(FUseCache);
    FRenderer.SetSuppressUpdate(FSuppress);
  }
  TSkinDrawingState(const TSkinDrawingState&) = delete;
  TSkinDrawingState& operator=(const TSkinDrawingState&) = delete;

 private:
  TKytBaseGradientThemeRenderer& FRenderer;
  bool FSuppress;
  bool FUseCache;
};

// Lends one pair of descriptors to the renderer under a borrowed detail for
// one drawing, then puts the renderer's own records back.
template <typename Detail, typename GetFill, typename GetFrame, typename SetFill, typename SetFrame>
void DrawBorrowed(TKytBaseGradientThemeRenderer& r, HDC dc, Detail aDetail, const TRect& aRect,
                  const TKytGradientThemeFillDescriptor& aFill, const TKytGradientThemeFrameDescriptor& aFrame,
                  GetFill getFill, GetFrame getFrame, SetFill setFill, SetFrame setFrame) {
  // Kept as copies, not references, because the setters below overwrite the renderer's own records
  // for this detail.
  const TKytGradientThemeFillDescriptor ownFill = (r.*getFill)(aDetail);
  const TKytGradientThemeFrameDescriptor ownFrame = (r.*getFrame)(aDetail);
  // Built before the first setter runs, so its destructor restores both records even if the second
  // setter or the drawing throws. It refers to the two copies above, which outlive it because they
  // are declared earlier.
  struct TRestore {
    TKytBaseGradientThemeRenderer& R;
    Detail D;
    const TKytGradientThemeFillDescriptor& Fill;
    const TKytGradientThemeFrameDescriptor& Frame;
    SetFill SFill;
    SetFrame SFrame;
    ~TRestore() {
      (R.*SFill)(D, Fill);
      (R.*SFrame)(D, Frame);
    }
  } restore{r, aDetail, ownFill, ownFrame, setFill, setFrame};
  (r.*setFill)(aDetail, aFill);
  (r.*setFrame)(aDetail, aFrame);
  r.DrawElement(dc, aDetail, aRect);
}

// {151, 207, 201, 273} becomes {150, 206, 202, 274}.
TRect Grown(const TRect& r) { return {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}; }
// {275, 344, 375, 367} becomes {276, 344, 374, 367}; top and bottom stay.
TRect NarrowedSides(const TRect& r) { return {r.Left + 1, r.Top, r.Right - 1, r.Bottom}; }

struct TButtonSlot {
  TSkinButton Entry;
  TRect Slot;
};
// Neighboring slots touch, so their grown drawing rectangles overlap: sbSmallHover ends at 44
// where sbSmallPressed starts, and both drawings cover rows 43 and 44. The entries are drawn in
// table order.
constexpr TButtonSlot kButtonSlots[] = {
    {sbLargeHover, {151, 207, 201, 273}},   {sbLargePressed, {101, 273, 151, 339}},
    {sbLargeSelected, {151, 273, 201, 339}}, {sbLargeHoverSelected, {101, 339, 151, 405}},
    {sbSmallHover, {99, 22, 199, 44}},       {sbSmallPressed, {99, 44, 199, 66}},
    {sbSmallSelected, {99, 66, 199, 88}},    {sbSmallHoverSelected, {99, 88, 199, 110}},
};
struct TTabSlot {
  TSkinTab Entry;
  TRect Slot;
};
// The gaps between the slots leave room for the extra row a tab paints below its rectangle:
// stNormal ends at 317, its extra row is 317, and stHover starts at 319.
constexpr TTabSlot kTabSlots[] = {
    {stHoverSelected, {275, 344, 375, 367}}, {stNormal, {275, 294, 375, 317}}, {stHover, {275, 319, 375, 341}}};
struct TGroupSlot {
  TSkinRibbonGroup Entry;
  TRect Slot;
};
// One free column, 224, separates the two slots. Both grown rectangles include it, but neither
// reaches into the other's slot.
constexpr TGroupSlot kGroupSlots[] = {{srgBackground, {225, 504, 245, 590}},
                                      {srgBackgroundHover, {204, 504, 224, 590}}};
constexpr TRect kPageSlot{181, 497, 201, 588};

}  // namespace

// [SECTION] Skin

TKytString TKytRibbonSkin::GetLoadTypeValue() {
  // GetLoadType() returns 0 in this class, so the file names below are used only if an override
  // returns 1.
  const TKytString scheme = KytGradientThemeRenderer ? KytGradientThemeRenderer->GetActiveColorSchemeName() : u"";
  const bool file = GetLoadType() == 1;
  if (IsSilver(scheme)) return file ? RibbonApplicationDirectory() + u"silver.bmp" : u"RIBBON_SILVER";
  if (scheme == u"Black") return file ? RibbonApplicationDirectory() + u"obsidian.bmp" : u"RIBBON_OBSIDIAN";
  return file ? RibbonApplicationDirectory() + u"luna.bmp" : u"RIBBON_LUNA";
}

void TKytRibbonSkin::LoadSkin() {
  TCustomRibbonSkin::LoadSkin();
  TKytGradientThemeRenderer* r = KytGradientThemeRenderer;
  TKytThemesRibbonAdapter* adapter = KytRibbonStyleAdapter;
  // Leaves the stock skin as the inherited call loaded it.
  if (!r || !adapter || !adapter->Enabled()) return;

  // Must live until the end of the method, since every drawing below relies on these settings.
  TSkinDrawingState state(*r);
  // A drawing event may paint anywhere on the device context: the whole
  // stock image is put in place first, so that it paints on the whole skin.
  if (r->OnDrawElement()) Bitmap();
  // Each drawing goes over the stock pixels of its slot and of its drawing
  // rectangle (a tab's is narrower than its slot, the others' wider), with
  // a pixel more on every side: a tab's figure also paints the row below
  // its rectangle.
  auto dc = [this](const TRect& aSlot, const TRect& aDrawn) {
    // For sbLargeHover the slot {151, 207, 201, 273} and the drawn {150, 206, 202, 274} give {149,
    // 205, 203, 275}. For stNormal the result is {274, 293, 376, 318}, which takes in row 317
    // below the tab.
    const TRect area{std::min(aSlot.Left, aDrawn.Left) - 1, std::min(aSlot.Top, aDrawn.Top) - 1,
                     std::max(aSlot.Right, aDrawn.Right) + 1, std::max(aSlot.Bottom, aDrawn.Bottom) + 1};
    return DrawingBitmap(area)->Canvas()->Handle();
  };
  using R = TKytBaseGradientThemeRenderer;
  // An element missing from this set keeps its stock pixels.
  const TKytCustomizedRibbonElements elements = adapter->CustomizedElements();
  // All eight states borrow the same hot button detail; they differ only in the descriptors the
  // adapter supplies.
  if (elements.Contains(reButton))
    for (const TButtonSlot& s : kButtonSlots)
      DrawBorrowed(*r, dc(s.Slot, Grown(s.Slot)), tbPushButtonHot, Grown(s.Slot), adapter->GetSkinBtnFill(s.Entry),
                   adapter->GetSkinBtnFrame(s.Entry), &R::GetButtonFill, &R::GetButtonFrame, &R::SetButtonFill,
                   &R::SetButtonFrame);
  if (elements.Contains(reTab))
    for (const TTabSlot& s : kTabSlots)
      DrawBorrowed(*r, dc(s.Slot, NarrowedSides(s.Slot)), ttTopTabItemHot, NarrowedSides(s.Slot),
                   adapter->GetSkinTabFill(s.Entry), adapter->GetSkinTabFrame(s.Entry), &R::GetTabFill,
                   &R::GetTabFrame, &R::SetTabFill, &R::SetTabFrame);
  // Groups are drawn as buttons, so they go through the button getters and setters, not a set of
  // their own.
  if (elements.Contains(reGroup))
    for (const TGroupSlot& s : kGroupSlots)
      DrawBorrowed(*r, dc(s.Slot, Grown(s.Slot)), tbPushButtonHot, Grown(s.Slot),
                   adapter->GetSkinRibbonGroupFill(s.Entry), adapter->GetSkinRibbonGroupFrame(s.Entry),
                   &R::GetButtonFill, &R::GetButtonFrame, &R::SetButtonFill, &R::SetButtonFrame);
  if (elements.Contains(reRibbon))
    DrawBorrowed(*r, dc(kPageSlot, Grown(kPageSlot)), ttbToolBarRoot, Grown(kPageSlot),
                 adapter->GetSkinRibbonFill(srPage), adapter->GetSkinRibbonFrame(srPage), &R::GetToolbarFill,
                 &R::GetToolbarFrame, &R::SetToolbarFill, &R::SetToolbarFrame);
}

// [SECTION] Color map

void TKytRibbonColorMap::UpdateColors() {
  TCustomRibbonColorMap::UpdateColors();
  if (!KytGradientThemeRenderer) return;
  const TKytString scheme = KytGradientThemeRenderer->GetActiveColorSchemeName();
  const bool silver = IsSilver(scheme);
  // Other schemes keep the inherited colors. Past this line, not silver means "Black", so the
  // second value of each choice below is the one for "Black".
  if (!silver && scheme != u"Black") return;
  BevelMinimizedInner = silver ? 0x808080 : 0x4F4F4F;
  BevelMinimizedOuter = silver ? 0xEBE1DC : 0x626262;
  BtnSelectedFont = 0x6E1500;
  CaptionFontColor = 0xAA6A3E;
  ControlColor = clWindow;
  ControlInactiveColor = silver ? 0xECEAE8 : 0xE8E8E8;
  ControlFrameColor = 0x898989;
  DisabledFontColor = silver ? 0x8D8D8D : 0xA7A7A7;
  DocumentFontColor = 0x797069;
  SetFontColor(0x000000);
  HighlightColor = 0x6E1500;
  ActiveTabFontColor = silver ? 0x5C534C : 0x000000;
  GroupFontColor = silver ? 0x595453 : 0xFFFFFF;
  InactiveTabFontColor = silver ? 0x5C534C : 0xFFFFFF;
  QuickAccessToolbarMoreColor = silver ? 0xE4DADB : 0x8E8076;
  QuickAccessToolbarMoreBorderColor = silver ? 0x99797A : 0x433C37;
}

// [SECTION] Unit

void InitializeKytRibbonStyle() {
  if (KytRibbonStyle) return;
  // The unique_ptr owns the style until registration has returned. If registering throws, the
  // style is freed and KytRibbonStyle stays null, so a later call can try again.
  std::unique_ptr<TKytRibbonStyleActionBars> style = TRibbonStyleActionBars::Create<TKytRibbonStyleActionBars>();
  RegisterActnBarStyle(style.get());
  KytRibbonStyle = style.release();
}

void FinalizeKytRibbonStyle() {
  TKytRibbonStyleActionBars* style = KytRibbonStyle;
  if (!style) return;
  // Unregistering comes before the delete so that the style list is not left with a pointer to a
  // freed object.
  UnRegisterActnBarStyle(style);
  KytRibbonStyle = nullptr;
  delete style;
}

namespace {
// After the renderer globals and the stock styles: the style reads the
// renderer, and "Ribbon - Kyt" joins the styles the platform offers.
const TUnitRegistration kRibbonStyleUnit(u"KytRibbonStyle", {u"KytGradientRenderer", u"RibbonStockStyles"},
                                         &InitializeKytRibbonStyle, &FinalizeKytRibbonStyle);
}  // namespace

}  // namespace kyt

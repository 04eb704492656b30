// TKytThemesRibbonAdapter: the component that ties the platform ribbon to
// the gradient theme renderer.
//
// It keeps one fill and one frame descriptor per image slot of the ribbon's
// skin bitmap, indexed by the ribbon's skin enumerations. On every theme
// change (CM_KYTTHEMECHANGED, seen through its owner form's window
// procedure) it rebuilds these tables from the active gradient theme
// (cloning the renderer's push-button, top-tab and toolbar descriptors and
// deriving a few variants), raises OnBeforeLoadSkin so that the application
// can adjust filler colors, and has the skin of the style "Ribbon - Kyt"
// redraw its bitmap from the tables.
//
// Every filler in the tables belongs to the adapter. A getter answers a copy
// of the record that shares its fillers with the table: changing a filler
// through it changes the adapter's descriptor until the next rebuild.
//
// At most one adapter exists in a process (KytRibbonStyleAdapter); it
// registers itself when it is inserted into its owner.
#pragma once

#include <array>

#include "platform/ribbon/ribbon_enums.h"
#include "platform/rtl/sets.h"
#include "ribbon/wndproc_component.h"
#include "themes/gradient_types.h"

namespace kyt {

using TKytCustomizedRibbonElements = TSet<TRibbonElement>;
inline constexpr TKytCustomizedRibbonElements KytDefaultCustomizedElements{reRibbon, reTab, reGroup, reButton};

inline constexpr int cSkinButtonCount = 90;
inline constexpr int cSkinTabCount = 17;
inline constexpr int cSkinRibbonGroupCount = 17;
inline constexpr int cSkinRibbonCount = 6;

class TKytThemesRibbonAdapter : public TKytWndProcComponent {
  KYT_PUBLISHED(TKytThemesRibbonAdapter, TKytWndProcComponent)

 public:
  // Raises EKytOneInstError (kind 1) when an adapter is registered already;
  // nothing is built then.
  explicit TKytThemesRibbonAdapter(TComponent* AOwner);
  ~TKytThemesRibbonAdapter() override;

  // [SECTION] Slots, in order
  virtual void RegisterAdapter();
  virtual void UnregisterAdapter();
  // Rebuilds the tables, raises OnBeforeLoadSkin and reloads the skin of
  // the style "Ribbon - Kyt"; nothing without a gradient renderer.
  virtual void DoThemeChange();
  virtual void ResetDescriptors();
  // Frees and clears every filler of the four tables; parameters stay.
  virtual void ClearDescriptors();

  void Loaded() override;
  // Consumes CM_KYTTHEMECHANGED; passes everything else on.
  void WndProc(TMessage& Message) override;

  // [SECTION] Descriptors (copies sharing the table's fillers)
  TKytGradientThemeFillDescriptor GetSkinBtnFill(TSkinButton Index) const { return FSkinBtnFill[Index]; }
  TKytGradientThemeFrameDescriptor GetSkinBtnFrame(TSkinButton Index) const { return FSkinBtnFrame[Index]; }
  TKytGradientThemeFillDescriptor GetSkinTabFill(TSkinTab Index) const { return FSkinTabFill[Index]; }
  TKytGradientThemeFrameDescriptor GetSkinTabFrame(TSkinTab Index) const { return FSkinTabFrame[Index]; }
  TKytGradientThemeFillDescriptor GetSkinRibbonGroupFill(TSkinRibbonGroup Index) const {
    return FSkinRibbonGroupFill[Index];
  }
  TKytGradientThemeFrameDescriptor GetSkinRibbonGroupFrame(TSkinRibbonGroup Index) const {
    return FSkinRibbonGroupFrame[Index];
  }
  TKytGradientThemeFillDescriptor GetSkinRibbonFill(TSkinRibbon Index) const { return FSkinRibbonFill[Index]; }
  TKytGradientThemeFrameDescriptor GetSkinRibbonFrame(TSkinRibbon Index) const { return FSkinRibbonFrame[Index]; }

  // Which element kinds the skin redraws; takes effect at the next theme
  // change.
  TKytCustomizedRibbonElements CustomizedElements() const { return FCustomizedElements; }
  void SetCustomizedElements(TKytCustomizedRibbonElements Value) { FCustomizedElements = Value; }
  const TNotifyEvent& OnBeforeLoadSkin() const { return FOnBeforeLoadSkin; }
  void SetOnBeforeLoadSkin(TNotifyEvent Value) { FOnBeforeLoadSkin = std::move(Value); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::array<TKytGradientThemeFillDescriptor, cSkinTabCount> FSkinTabFill{};
  std::array<TKytGradientThemeFrameDescriptor, cSkinTabCount> FSkinTabFrame{};
  std::array<TKytGradientThemeFillDescriptor, cSkinButtonCount> FSkinBtnFill{};
  std::array<TKytGradientThemeFrameDescriptor, cSkinButtonCount> FSkinBtnFrame{};
  std::array<TKytGradientThemeFillDescriptor, cSkinRibbonGroupCount> FSkinRibbonGroupFill{};
  std::array<TKytGradientThemeFrameDescriptor, cSkinRibbonGroupCount> FSkinRibbonGroupFrame{};
  std::array<TKytGradientThemeFillDescriptor, cSkinRibbonCount> FSkinRibbonFill{};
  std::array<TKytGradientThemeFrameDescriptor, cSkinRibbonCount> FSkinRibbonFrame{};
  TKytCustomizedRibbonElements FCustomizedElements = KytDefaultCustomizedElements;
  TNotifyEvent FOnBeforeLoadSkin;
};

// The registered adapter, or nil.
extern TKytThemesRibbonAdapter* KytRibbonStyleAdapter;

}  // namespace kyt

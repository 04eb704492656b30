// The pack's non-windowed control classes, in three layers:
//
//   TKytBaseControl         mouse enter and exit events, the design-time
//                           dashed frame, the background fill;
//   TKytBaseGraphicControl  transparency, theme mode and theme-change
//                           invalidation, the bounds-change event, an image
//                           list link, the background interface and a
//                           bitmap-effect object;
//   TKytGraphicControl      a bevel around the content.
//
// IKytBackground lets a transparent control ask its parent (or a background
// component placed on the form) for the bitmap behind it.
#pragma once

#include <functional>
#include <memory>

#include "controls/bevel.h"
#include "controls/fill_objects.h"
#include "platform/vcl/imglist.h"
#include "platform/rtl/sets.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "themes/theme_types.h"

namespace kyt {

// Sent by a graphic control to itself after its bevel was replaced.
constexpr UINT CM_KYTBEVELCHANGED = 0xB0D7;

enum TKytBoundsChange : Byte { bcSize, bcPosition };
// bcSize is bit 1, bcPosition bit 2.
using TKytBoundsChangeState = TSet<TKytBoundsChange>;
using TKytBoundsChangeEvent = std::function<void(TObject* Sender, TKytBoundsChangeState State)>;

// [SECTION] Background interface
class IKytBackground {
 public:
  virtual ~IKytBackground() = default;
  // The background bitmap, or nullptr.
  virtual TBitmap* BackBitmap() = 0;
  // Whether a usable background exists.
  virtual bool BackBitmapCheck() = 0;
  // Maps a point of the asking child into the background bitmap.
  virtual TPoint BackMapPoint(const TPoint& Point) = 0;
  // Copies the background at Point into Dest of Canvas.
  virtual void BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Point) = 0;
  virtual void BackUpdate() = 0;
  virtual TControl* BackControl(Integer Index) = 0;
  virtual Integer BackControlCount() = 0;
  virtual HPALETTE BackBitmapPalette() = 0;
  virtual bool isTransparentSet() = 0;
};

// True when a component owned by Form that is not a control offers a
// background; Intf receives it.
bool KytCheckForFormBackgroundComponent(TCustomForm* Form, IKytBackground*& Intf);
// The background bitmap of Control's parent: for a form, of its background
// component; otherwise of the parent itself when it offers one.
TBitmap* KytBackBitmap(TControl* Control);
// Whether Control can draw over a background: it must offer the interface;
// on a form the background component decides, otherwise the parent must
// offer one that is usable and Control must be transparent.
bool KytBackBitmapCheck(TControl* Control);
// A point of Control mapped into the background bitmap of its parent.
TPoint KytBackMapPoint(TControl* Control, const TPoint& Point);

// [SECTION] TKytBaseControl
class TKytBaseControl : public TGraphicControl {
  KYT_PUBLISHED(TKytBaseControl, TGraphicControl)

 public:
  explicit TKytBaseControl(TComponent* AOwner);

  const TKytString& About() const { return FAbout; }
  void SetAbout(const TKytString& Value) { FAbout = Value; }
  // The pack's own enter and exit events (raised only for an enabled
  // control and never at design time).
  const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(TNotifyEvent Value) { FOnMouseEnter = std::move(Value); }
  const TNotifyEvent& OnMouseExit() const { return FOnMouseExit; }
  void SetOnMouseExit(TNotifyEvent Value) { FOnMouseExit = std::move(Value); }

  // Whether the control has nothing to show.
  virtual bool GetEmpty() const { return true; }

 protected:
  void MouseEnter() override;
  void MouseLeave() override;
  virtual void MouseExit();
  // Fills the client rectangle with Color.
  void FillControl();
  // A black, dashed, one-pixel rectangle around the whole control.
  void DrawDashedFrame();
  // The dashed frame at design time, nothing otherwise.
  void Paint() override;

 private:
  TKytString FAbout;
  TNotifyEvent FOnMouseEnter;
  TNotifyEvent FOnMouseExit;
};

// [SECTION] TKytBaseGraphicControl
class TKytBaseGraphicControl : public TKytBaseControl, public IKytBackground {
  KYT_PUBLISHED(TKytBaseGraphicControl, TKytBaseControl)

 public:
  explicit TKytBaseGraphicControl(TComponent* AOwner);
  ~TKytBaseGraphicControl() override;

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void WndProc(TMessage& Message) override;
  void DefineProperties(TFiler* Filer) override;

  const TKytBoundsChangeEvent& OnBoundsChange() const { return FOnBoundsChange; }
  void SetOnBoundsChange(TKytBoundsChangeEvent Value) { FOnBoundsChange = std::move(Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TKytThemeMode ThemeMode() const { return FThemeMode; }
  void SetThemeMode(TKytThemeMode Value);
  bool ThemeGlobalMode() const { return FThemeGlobalMode; }
  void SetThemeGlobalMode(bool Value) { FThemeGlobalMode = Value; }
  // True exactly for ttmPlatform; true selects ttmPlatform, false ttmNone.
  bool CtlXP() const { return FThemeMode == ttmPlatform; }
  void SetCtlXP(bool Value) { SetThemeMode(Value ? ttmPlatform : ttmNone); }
  TKytBitmapEffectObject* BackFX() const { return FBackFX.get(); }
  void SetBackFX(TKytBitmapEffectObject* Value) { FBackFX->Assign(Value); }
  // The image list offered to descendants; its changes repaint, and a list
  // that goes away leaves no reference behind (here or in BackFX).
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* Value);
  Integer ImageIndex() const { return FIndex; }
  void SetImageIndex(Integer Value);
  Integer ListIndex() const { return FListIndex; }
  void SetListIndex(Integer Value);
  // True while the control paints.
  bool Painting() const { return FPainting; }

  // Suspends and resumes GetChange's repainting.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }

  // Repaints after a change unless updating, loading, reading or being
  // destroyed.
  void GetChange(TObject* Sender);
  void GetIMLChange(TObject* Sender);
  // Invalidates a transparent control, paints an opaque one at once; only
  // when not updating and the parent has a window.
  virtual void InvalidateControl();
  // Whether the control is transparent over a usable background.
  bool CheckOptimized();

  // IKytBackground.
  TBitmap* BackBitmap() override;
  bool BackBitmapCheck() override;
  TPoint BackMapPoint(const TPoint& Point) override;
  void BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Point) override;
  void BackUpdate() override;
  TControl* BackControl(Integer) override { return nullptr; }
  Integer BackControlCount() override { return 0; }
  HPALETTE BackBitmapPalette() override { return nullptr; }
  bool isTransparentSet() override { return FTransparent; }

 protected:
  // Invalidates the control when it follows a theme (mode not ttmNone).
  virtual void DoThemeChanged();
  virtual void BoundsChange(TKytBoundsChangeState State);
  // CM_TRANSPARENTCHANGED, sent by SetTransparent: repaints a visible
  // control.
  virtual void TransparentChanged();
  void Notification(TComponent* AComponent, TOperation Operation) override;

  bool FPainting = false;

 private:
  TKytBoundsChangeEvent FOnBoundsChange;
  Integer FUpdateCount = 0;
  bool FTransparent = true;
  TCustomImageList* FImageList = nullptr;  // not owned; cleared when it goes
  std::unique_ptr<TChangeLink> FChangeLink;
  Integer FIndex = 0;
  Integer FListIndex = 0;
  std::unique_ptr<TKytBitmapEffectObject> FBackFX;
  bool FThemeGlobalMode = false;
  TKytThemeMode FThemeMode = ttmNone;
};

// [SECTION] TKytGraphicControl
class TKytGraphicControl : public TKytBaseGraphicControl {
  KYT_PUBLISHED(TKytGraphicControl, TKytBaseGraphicControl)

 public:
  explicit TKytGraphicControl(TComponent* AOwner);
  ~TKytGraphicControl() override;

  TKytBevel* Bevel() const { return FBevel.get(); }
  // Copies Value into the own bevel and sends CM_KYTBEVELCHANGED.
  void SetBevel(TKytBevel* Value);

 protected:
  // Nothing while loading; the bevel when there is something to show or the
  // bevel takes room; the design-time frame otherwise.
  void Paint() override;

 private:
  std::unique_ptr<TKytBevel> FBevel;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytBoundsChange, "bcSize", "bcPosition")

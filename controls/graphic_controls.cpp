/*
 * Paints non-windowed controls and lets them fetch the bitmap that lies behind them. A request for
 * that bitmap goes from a control to its parent; on a form it goes to a component that offers a
 * background. Changes in the bevel, the effect object or the image list reach GetChange, which
 * asks for a repaint unless an update, loading or destruction is under way. Messages enter through
 * WndProc, which answers theme and transparency changes itself and flags the time spent painting.
 */
#include "controls/graphic_controls.h"

#include "platform/vcl/filer.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] Background helpers

bool KytCheckForFormBackgroundComponent(TCustomForm* Form, IKytBackground*& Intf) {
  // Cleared first, so a false result leaves the caller with nullptr.
  Intf = nullptr;
  if (!Form) return false;
  for (Integer i = 0; i < Form->ComponentCount(); ++i) {
    TComponent* c = Form->Components(i);
    // Graphic controls owned by the form implement IKytBackground too. Without this skip one could
    // be picked as the background, and its BackBitmap would search the same form again without
    // end.
    if (dynamic_cast<TControl*>(c)) continue;
    // The first match in component order wins; later background components are ignored.
    if (auto* b = dynamic_cast<IKytBackground*>(c)) {
      Intf = b;
      return true;
    }
  }
  return false;
}

TBitmap* KytBackBitmap(TControl* Control) {
  if (!Control || !Control->Parent()) return nullptr;
  if (auto* form = dynamic_cast<TCustomForm*>(Control->Parent())) {
    IKytBackground* b = nullptr;
    return KytCheckForFormBackgroundComponent(form, b) ? b->BackBitmap() : nullptr;
  }
  if (auto* b = dynamic_cast<IKytBackground*>(Control->Parent())) return b->BackBitmap();
  return nullptr;
}

// On a form the control's own transparency is not tested, so an opaque control can get true here;
// CheckOptimized adds that test.
bool KytBackBitmapCheck(TControl* Control) {
  auto* self = dynamic_cast<IKytBackground*>(Control);
  if (!self || !Control->Parent()) return false;
  if (auto* form = dynamic_cast<TCustomForm*>(Control->Parent())) {
    IKytBackground* b = nullptr;
    return KytCheckForFormBackgroundComponent(form, b) && b->BackBitmapCheck();
  }
  auto* parent = dynamic_cast<IKytBackground*>(Control->Parent());
  return parent && self->isTransparentSet() && parent->BackBitmapCheck();
}

// On a form, a point (2, 3) in a control at (10, 20) becomes (12, 23). Under another background
// parent, the parent maps the control's origin first: if it turns (10, 20) into (110, 70), the
// result is (112, 73). With no background the point comes back unchanged.
TPoint KytBackMapPoint(TControl* Control, const TPoint& Point) {
  if (!Control || !Control->Parent()) return Point;
  if (auto* form = dynamic_cast<TCustomForm*>(Control->Parent())) {
    IKytBackground* b = nullptr;
    if (KytCheckForFormBackgroundComponent(form, b)) return {Point.X + Control->Left(), Point.Y + Control->Top()};
    return Point;
  }
  if (auto* parent = dynamic_cast<IKytBackground*>(Control->Parent())) {
    TPoint origin = parent->BackMapPoint({Control->Left(), Control->Top()});
    return {Point.X + origin.X, Point.Y + origin.Y};
  }
  return Point;
}

// [SECTION] TKytBaseControl

KYT_DEFINE_CLASS(TKytBaseControl)

void TKytBaseControl::DefinePublished(TClassBuilder<TKytBaseControl>& B) {
  using C = TKytBaseControl;
  B.Prop(u"About", &C::About, &C::SetAbout)
      .Prop(u"OnMouseEnter", &C::OnMouseEnter, &C::SetOnMouseEnter)
      .Prop(u"OnMouseExit", &C::OnMouseExit, &C::SetOnMouseExit);
}

TKytBaseControl::TKytBaseControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TKytBaseControl::MouseEnter() {
  if (HasState(csDesigning)) return;
  if (Enabled() && FOnMouseEnter) FOnMouseEnter(this);
}

// The design-time test sits here and not in MouseExit, so a descendant that overrides MouseExit is
// reached from here only at run time.
void TKytBaseControl::MouseLeave() {
  if (HasState(csDesigning)) return;
  MouseExit();
}

void TKytBaseControl::MouseExit() {
  // Enabled is tested at the moment of leaving: a control disabled while the mouse is over it has
  // raised the enter event but raises no exit event.
  if (Enabled() && FOnMouseExit) FOnMouseExit(this);
}

void TKytBaseControl::FillControl() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  // The canvas brush is shared with DrawDashedFrame, which leaves it clear, so the solid style has
  // to be set again before filling.
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(ClientRect());
}

void TKytBaseControl::DrawDashedFrame() {
  TCanvas* c = Canvas();
  c->Pen()->SetColor(clBlack);
  // GDI draws a dashed pen only at width 1; a wider one would come out solid.
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psDash);
  c->Pen()->SetMode(pmCopy);
  // A clear brush keeps Rectangle from painting over the interior.
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(0, 0, Width(), Height());
}

void TKytBaseControl::Paint() {
  if (HasState(csDesigning)) DrawDashedFrame();
}

// [SECTION] TKytBaseGraphicControl

KYT_DEFINE_CLASS(TKytBaseGraphicControl)

void TKytBaseGraphicControl::DefinePublished(TClassBuilder<TKytBaseGraphicControl>& B) {
  using C = TKytBaseGraphicControl;
  B.Prop(u"OnBoundsChange", &C::OnBoundsChange, &C::SetOnBoundsChange)
      .Prop(u"Transparent", &C::Transparent, &C::SetTransparent)
      .Prop(u"ThemeMode", &C::ThemeMode, &C::SetThemeMode)
      .Prop(u"ThemeGlobalMode", &C::ThemeGlobalMode, &C::SetThemeGlobalMode)
      .Prop(u"BackFX", &C::BackFX, nullptr)
      .Prop(u"ImageList", &C::ImageList, &C::SetImageList)
      .Prop(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex)
      .Prop(u"ListIndex", &C::ListIndex, &C::SetListIndex);
}

TKytBaseGraphicControl::TKytBaseGraphicControl(TComponent* AOwner)
    : TKytBaseControl(AOwner),
      FChangeLink(std::make_unique<TChangeLink>()),
      FBackFX(std::make_unique<TKytBitmapEffectObject>(this)) {
  // Removing csOpaque matches the initial FTransparent of true. SetTransparent(true) would return
  // early and leave the style untouched.
  SetControlStyle((ControlStyle() & ~static_cast<unsigned>(csOpaque)) | csReplicatable);
  FChangeLink->OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
  FBackFX->SetOnChange([this](TObject* Sender) { GetChange(Sender); });
  SetBounds(Left(), Top(), 30, 30);
}

TKytBaseGraphicControl::~TKytBaseGraphicControl() {
  // Both callbacks capture this, so they are detached before the members go. The image list holds
  // a plain pointer to the link and must drop it before the link is freed.
  FBackFX->SetOnChange(nullptr);
  FChangeLink->OnChange = nullptr;
  if (FImageList) FImageList->UnRegisterChanges(FChangeLink.get());
}

// CtlXP has a reader but no writer, so an old value is taken over as a theme mode and not saved
// again under that name.
void TKytBaseGraphicControl::DefineProperties(TFiler* Filer) {
  TKytBaseControl::DefineProperties(Filer);
  // Older forms stored the theme mode as a Boolean.
  Filer->DefineProperty(
      u"CtlXP", [this](TReader& Reader) { SetCtlXP(Reader.ReadBoolean()); }, nullptr, false);
}

void TKytBaseGraphicControl::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  TControlStyle style = ControlStyle() & ~static_cast<unsigned>(csOpaque);
  if (!Value) style |= csOpaque;
  SetControlStyle(style);
  // Stored before the message is sent, because the message leads to InvalidateControl, which
  // chooses between Invalidate and Repaint by this flag.
  FTransparent = Value;
  Perform(CM_TRANSPARENTCHANGED, 0, 0);
}

void TKytBaseGraphicControl::TransparentChanged() {
  if (Visible()) InvalidateControl();
}

void TKytBaseGraphicControl::InvalidateControl() {
  if (FUpdateCount > 0 || !Parent() || !Parent()->HandleAllocated()) return;
  if (FTransparent)
    Invalidate();
  else
    Repaint();
}

void TKytBaseGraphicControl::EndUpdate() {
  // Only lowers the count: changes made during the update are not replayed, so the caller asks for
  // a repaint itself. A surplus call at zero is ignored.
  if (FUpdateCount > 0) --FUpdateCount;
}

void TKytBaseGraphicControl::GetChange(TObject*) {
  if (FUpdateCount > 0 || HasState(csLoading) || HasState(csReading) || HasState(csDestroying)) return;
  InvalidateControl();
}

void TKytBaseGraphicControl::GetIMLChange(TObject* Sender) { GetChange(Sender); }

void TKytBaseGraphicControl::SetImageList(TCustomImageList* Value) {
  if (FImageList == Value) return;
  if (FImageList) {
    // The old list is released before the pointer is overwritten; otherwise it would go on
    // reporting changes to this control.
    FImageList->UnRegisterChanges(FChangeLink.get());
    FImageList->RemoveFreeNotification(this);
  }
  FImageList = Value;
  if (FImageList) {
    FImageList->RegisterChanges(FChangeLink.get());
    FImageList->FreeNotification(this);
  }
  GetIMLChange(this);
}

void TKytBaseGraphicControl::Notification(TComponent* AComponent, TOperation Operation) {
  TKytBaseControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Cleared directly and not through SetImageList, which would call back into a list that is being
  // destroyed.
  if (AComponent == FImageList) FImageList = nullptr;
  TKytAlphaObject* alpha = FBackFX->AlphaBlend();
  if (AComponent == alpha->ImageList()) alpha->SetImageList(nullptr);
}

void TKytBaseGraphicControl::SetImageIndex(Integer Value) {
  if (FIndex == Value) return;
  FIndex = Value;
  GetIMLChange(this);
}

void TKytBaseGraphicControl::SetListIndex(Integer Value) {
  if (FListIndex == Value) return;
  FListIndex = Value;
  GetIMLChange(this);
}

void TKytBaseGraphicControl::SetThemeMode(TKytThemeMode Value) {
  if (FThemeMode == Value) return;
  FThemeMode = Value;
  // In global mode the new value is stored without a repaint from here.
  if (!FThemeGlobalMode) DoThemeChanged();
}

void TKytBaseGraphicControl::DoThemeChanged() {
  if (FThemeMode != ttmNone) Invalidate();
}

void TKytBaseGraphicControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_KYTTHEMECHANGED: DoThemeChanged(); return;
    case CM_TRANSPARENTCHANGED: TransparentChanged(); return;
    case WM_THEMECHANGED:
      if (!HasState(csDesigning)) DoThemeChanged();
      Message.Result = 1;
      return;
    case WM_PAINT: {
      // The former value is kept, so a nested paint does not clear the flag for the outer one; it
      // is restored after an exception as well.
      const bool outer = FPainting;
      FPainting = true;
      try {
        TKytBaseControl::WndProc(Message);
      } catch (...) {
        FPainting = outer;
        throw;
      }
      FPainting = outer;
      return;
    }
    default: TKytBaseControl::WndProc(Message);
  }
}

// Compares the bounds before and after the inherited call, so the event reports what really
// changed. From (0, 0) sized 30 by 30, a move to (10, 0) gives bcPosition alone, while (5, 0)
// sized 25 by 30 gives both flags. Nothing is reported while loading.
void TKytBaseGraphicControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const TRect before = BoundsRect();
  TKytBaseControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (HasState(csLoading)) return;
  const TRect after = BoundsRect();
  TKytBoundsChangeState state;
  if (after.Width() != before.Width() || after.Height() != before.Height()) state.Include(bcSize);
  if (after.Left != before.Left || after.Top != before.Top) state.Include(bcPosition);
  if (!state.Empty()) BoundsChange(state);
}

void TKytBaseGraphicControl::BoundsChange(TKytBoundsChangeState State) {
  if (FOnBoundsChange) FOnBoundsChange(this, State);
}

TBitmap* TKytBaseGraphicControl::BackBitmap() { return KytBackBitmap(this); }

bool TKytBaseGraphicControl::BackBitmapCheck() { return KytBackBitmapCheck(this); }

// Without a usable background the point stays in the control's own coordinates.
TPoint TKytBaseGraphicControl::BackMapPoint(const TPoint& Point) {
  return BackBitmapCheck() ? KytBackMapPoint(this, Point) : Point;
}

void TKytBaseGraphicControl::BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Point) {
  TBitmap* back = BackBitmap();
  if (!back || !Canvas) return;
  // Point is in control coordinates and is mapped to the source origin; the copy is one to one,
  // without scaling, at the size of Dest.
  const TPoint p = BackMapPoint(Point);
  BitBlt(Canvas->Handle(), Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), back->Canvas()->Handle(), p.X, p.Y,
         SRCCOPY);
}

bool TKytBaseGraphicControl::CheckOptimized() { return FTransparent && BackBitmapCheck(); }

void TKytBaseGraphicControl::BackUpdate() {
  if (!Visible()) return;
  // A control that is opaque, or has no usable background, shows nothing of it and needs no
  // repaint.
  if (CheckOptimized()) Repaint();
  FBackFX->DestroyBuffer();
}

// [SECTION] TKytGraphicControl

KYT_DEFINE_CLASS(TKytGraphicControl)

void TKytGraphicControl::DefinePublished(TClassBuilder<TKytGraphicControl>& B) {
  B.Prop(u"Bevel", &TKytGraphicControl::Bevel, nullptr);
}

TKytGraphicControl::TKytGraphicControl(TComponent* AOwner)
    : TKytBaseGraphicControl(AOwner), FBevel(std::make_unique<TKytBevel>(this)) {
  FBevel->SetOnChange([this](TObject* Sender) { GetChange(Sender); });
}

// The bevel's callback captures this, so it is detached before the bevel is destroyed.
TKytGraphicControl::~TKytGraphicControl() { FBevel->SetOnChange(nullptr); }

void TKytGraphicControl::SetBevel(TKytBevel* Value) {
  FBevel->Assign(Value);
  Perform(CM_KYTBEVELCHANGED, 0, 0);
}

void TKytGraphicControl::Paint() {
  if (HasState(csLoading)) return;
  // GetEmpty is true unless a descendant overrides it, so a plain control whose bevel takes no
  // room falls through to the design-time frame.
  if (!GetEmpty() || FBevel->BevelExtend() != 0) {
    TRect inner;
    FBevel->PaintBevel(Canvas(), ClientRect(), inner, Transparent());
  } else {
    TKytBaseControl::Paint();
  }
}

}  // namespace kyt

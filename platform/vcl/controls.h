// Controls: TControl (the visual component with a parent, bounds, alignment,
// colors, font, cursor, hints and a replaceable window method), TWinControl
// (a control with a window handle and child controls), TGraphicControl (a
// control without a window that paints on its parent's surface) and
// TCustomControl (a windowed control with a canvas).
//
// Messages. Every control has a WindowProc, initially its own WndProc;
// Perform sends a message through WindowProc, and so does the window
// procedure of a windowed control's handle. Components that must see a
// control's messages replace WindowProc and call the displaced one.
//
// Painting. A windowed control paints in WM_PAINT: PaintWindow, then its
// graphic children (PaintControls) in their order; child windows paint after
// their parent (windows.h). Everything ends in the back buffer of the
// top-level form.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/typinfo.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/messages.h"
#include "platform/vcl/windows.h"

namespace kyt {

class TFont;
class TCanvas;
class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;
class TControlActionLink;

// [SECTION] Types
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// Cursors: the standard cursors of the screen have negative ids.
using TCursor = SmallInt;
enum : TCursor {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
  crSize = -22,
};
bool CursorToIdent(Integer aCursor, TKytString& aIdent);
bool IdentToCursor(const TKytString& aIdent, Integer& aCursor);

// Control style flags (what a control class is).
enum TControlStyleFlag : unsigned {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csDesignInteractive = 1u << 2,
  csClickEvents = 1u << 3,
  csFramed = 1u << 4,
  csSetCaption = 1u << 5,
  csOpaque = 1u << 6,
  csDoubleClicks = 1u << 7,
  csFixedWidth = 1u << 8,
  csFixedHeight = 1u << 9,
  csNoDesignVisible = 1u << 10,
  csReplicatable = 1u << 11,
  csNoStdEvents = 1u << 12,
  csParentBackground = 1u << 13,
};
using TControlStyle = unsigned;
// Control state flags (what a control is doing).
enum TControlStateFlag : unsigned {
  csLButtonDown = 1u << 0,
  csClicked = 1u << 1,
  csAlignmentNeeded = 1u << 2,
  csFocusing = 1u << 3,
  csCreating = 1u << 4,
  csDestroyingHandle = 1u << 5,
  csRecreating = 1u << 6,
  csAligning = 1u << 7,
  csPrintClient = 1u << 8,
  csMouseInside = 1u << 9,
};
using TControlState = unsigned;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;
// What a mouse press on a control does to the activation of its window;
// the "AndEat" answers also swallow the press.
enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };
using TMouseActivateEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                               Integer Y, Integer HitTest, TMouseActivate& MouseActivate)>;
using TCanResizeEvent = std::function<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;

// Shift state of mouse-key flags (MK_*).
TShiftState KeysToShiftState(WPARAM aKeys);
WPARAM ShiftStateToKeys(TShiftState aShift);
// The shift state of the keyboard as the backend last reported it.
TShiftState KeyboardShiftState();
void SetKeyboardShiftState(TShiftState aShift);
// The modifiers of a key message: Alt from its key data (KF_ALTDOWN), Shift
// and Ctrl from the keyboard state.
TShiftState KeyDataToShiftState(LPARAM aKeyData);

// Mnemonics: in a caption, "&x" marks x as the accelerator character (shown
// underlined); "&&" is a plain "&".
// True when aKey (a character, or the virtual key code of a letter or digit)
// is the accelerator of aCaption, compared without case.
bool IsAccel(Word aKey, const TKytString& aCaption);
// The accelerator character of aCaption, 0 when it has none.
char16_t GetHotkey(const TKytString& aCaption);
// aCaption without its "&" marks.
TKytString StripHotkey(const TKytString& aCaption);

// Size limits of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
  KYT_PUBLISHED(TSizeConstraints, TPersistent)

 public:
  explicit TSizeConstraints(TControl* aControl) : FControl(aControl) {}
  Integer MaxHeight() const { return FMaxHeight; }
  Integer MaxWidth() const { return FMaxWidth; }
  Integer MinHeight() const { return FMinHeight; }
  Integer MinWidth() const { return FMinWidth; }
  void SetMaxHeight(Integer aValue);
  void SetMaxWidth(Integer aValue);
  void SetMinHeight(Integer aValue);
  void SetMinWidth(Integer aValue);
  void Assign(TPersistent* Source) override;
  // Clips a proposed size to the limits.
  void Apply(Integer& aWidth, Integer& aHeight) const;

 private:
  void Changed();
  TControl* FControl;  // not owned
  Integer FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// [SECTION] TControl
class TControl : public TComponent {
  KYT_PUBLISHED(TControl, TComponent)

 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  void BeforeDestruction() override;

  // Parent: the windowed control this control lies on (not owned).
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* aParent);

  Integer Left() const { return FLeft; }
  Integer Top() const { return FTop; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  void SetLeft(Integer aValue) { SetBounds(aValue, FTop, FWidth, FHeight); }
  void SetTop(Integer aValue) { SetBounds(FLeft, aValue, FWidth, FHeight); }
  void SetWidth(Integer aValue) { SetBounds(FLeft, FTop, aValue, FHeight); }
  void SetHeight(Integer aValue) { SetBounds(FLeft, FTop, FWidth, aValue); }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& aR) { SetBounds(aR.Left, aR.Top, aR.Width(), aR.Height()); }
  // (0, 0, ClientWidth, ClientHeight).
  virtual TRect ClientRect() const;
  Integer ClientWidth() const { return ClientRect().Right; }
  Integer ClientHeight() const { return ClientRect().Bottom; }
  void SetClientWidth(Integer aValue) { SetClientSize(aValue, ClientHeight()); }
  void SetClientHeight(Integer aValue) { SetClientSize(ClientWidth(), aValue); }
  virtual void SetClientSize(Integer aW, Integer aH);
  // The offset of the client area inside the control's bounds.
  virtual TPoint ClientOrigin() const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign aValue);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors aValue) { FAnchors = aValue; }
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* aValue) { FConstraints->Assign(aValue); }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool aValue);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool aValue);

  TColor Color() const { return FColor; }
  void SetColor(TColor aValue);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool aValue);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* aValue);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool aValue);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor aValue);
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor aValue) { FDragCursor = aValue; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode aValue) { FDragMode = aValue; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind aValue) { FDragKind = aValue; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode aValue) { FBiDiMode = aValue; }
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool aValue) { FParentBiDiMode = aValue; }

  const TKytString& Hint() const { return FHint; }
  void SetHint(const TKytString& aValue) { FHint = aValue; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool aValue);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool aValue);
  // The menu that releasing the right button over the control opens (a
  // control without one uses its parent's); not owned.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* aValue);
  // The action whose caption, enabled state, hint, visibility (and checked
  // state, for check boxes and radio buttons) the control shows, and which
  // a click executes when the control has no OnClick of its own; not owned
  // (actions.h).
  TBasicAction* Action() const;
  void SetAction(TBasicAction* aValue);
  TControlActionLink* ActionLink() const { return FActionLink.get(); }

  // The caption (buttons, labels, forms) or the text (edits).
  TKytString Caption() const { return GetText(); }
  void SetCaption(const TKytString& aValue) { SetText(aValue); }
  TKytString Text() const { return GetText(); }
  void SetText(const TKytString& aValue);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle aValue) { FControlStyle = aValue; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState aValue) { FControlState = aValue; }

  // The message entry of the control; defaults to WndProc.
  const TWndMethod& WindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod aValue) { FWindowProc = std::move(aValue); }
  // Sends a message through WindowProc and answers its Result.
  LRESULT Perform(UINT aMsg, WPARAM aWParam = 0, LPARAM aLParam = 0);
  LRESULT Perform(TMessage& aMessage);
  virtual void WndProc(TMessage& Message);
  // The handling of messages nobody handled; windowed controls pass them to
  // the default window procedure.
  virtual void DefaultHandler(TMessage& aMessage);

  // Adds the control's area to its window's invalid area.
  virtual void Invalidate();
  // Paints the invalid area of the control's window now.
  virtual void Update();
  // Invalidate, then Update.
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  TPoint ClientToScreen(const TPoint& aP) const;
  TPoint ScreenToClient(const TPoint& aP) const;
  TPoint ClientToParent(const TPoint& aP, TWinControl* aParent = nullptr) const;
  TPoint ParentToClient(const TPoint& aP, TWinControl* aParent = nullptr) const;
  // True when the control and all its parents are visible (and the top one
  // has a shown window).
  virtual bool Showing() const;
  // True when the control and all its parents are enabled.
  bool IsEnabledInTree() const;

  // The mouse is over this control (between CM_MOUSEENTER and CM_MOUSELEAVE).
  bool MouseInClient() const { return (FControlState & csMouseInside) != 0; }

  // Reading support: a nested control of a stored form gets its parent
  // before its properties are read.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const;
  void SetParentComponent(TComponent* aValue) override;
  void SetName(const TKytString& aNewName) override;

  // Events.
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent aValue) { FOnClick = std::move(aValue); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent aValue) { FOnDblClick = std::move(aValue); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent aValue) { FOnMouseDown = std::move(aValue); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent aValue) { FOnMouseUp = std::move(aValue); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent aValue) { FOnMouseMove = std::move(aValue); }
  const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(TNotifyEvent aValue) { FOnMouseEnter = std::move(aValue); }
  const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(TNotifyEvent aValue) { FOnMouseLeave = std::move(aValue); }
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent aValue) { FOnResize = std::move(aValue); }
  const TCanResizeEvent& OnCanResize() const { return FOnCanResize; }
  void SetOnCanResize(TCanResizeEvent aValue) { FOnCanResize = std::move(aValue); }
  const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent aValue) { FOnContextPopup = std::move(aValue); }
  const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(TDragDropEvent aValue) { FOnDragDrop = std::move(aValue); }
  const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(TDragOverEvent aValue) { FOnDragOver = std::move(aValue); }
  const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(TEndDragEvent aValue) { FOnEndDrag = std::move(aValue); }
  const TStartDragEvent& OnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(TStartDragEvent aValue) { FOnStartDrag = std::move(aValue); }
  const TEndDragEvent& OnEndDock() const { return FOnEndDock; }
  void SetOnEndDock(TEndDragEvent aValue) { FOnEndDock = std::move(aValue); }
  const TStartDragEvent& OnStartDock() const { return FOnStartDock; }
  void SetOnStartDock(TStartDragEvent aValue) { FOnStartDock = std::move(aValue); }
  const TMouseActivateEvent& OnMouseActivate() const { return FOnMouseActivate; }
  void SetOnMouseActivate(TMouseActivateEvent aValue) { FOnMouseActivate = std::move(aValue); }

 protected:
  // The middle of BeforeDestruction, after the control stopped capturing
  // the mouse and before it leaves its parent: what the control holds goes
  // first. A graphic control holds nothing; a windowed control frees its
  // window, its owned components and its children.
  virtual void DestroyContents() {}

  virtual TKytString GetText() const { return FText; }
  // Stores the text; SetText sends CM_TEXTCHANGED when it changed.
  virtual void SetTextBuf(const TKytString& aValue) { FText = aValue; }

  void Loaded() override;
  virtual void Click();
  virtual void DblClick();
  // Asked first on every mouse press (HitTest: the client area, 1); the
  // answer of OnMouseActivate, maDefault without a handler.
  virtual TMouseActivate MouseActivate(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY,
                                       Integer aHitTest);
  virtual void MouseDown(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The right button was released at aMousePos (client coordinates): raises
  // OnContextPopup, then opens PopupMenu unless the handler handled it.
  virtual void DoContextPopup(const TPoint& aMousePos, bool& aHandled);
  // Takes the action's properties; with aCheckDefaults (while loading) only
  // those the control still has at their defaults.
  virtual void ActionChange(TObject* aSender, bool aCheckDefaults);
  virtual std::shared_ptr<TControlActionLink> CreateActionLink();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void Resize();
  // Lets an auto-sizing control take its natural size; nothing here.
  virtual void AdjustSize() {}
  virtual bool CanResize(Integer& aNewWidth, Integer& aNewHeight);
  // Clips to the constraints and asks CanResize; false refuses the change.
  bool CanAutoSize(Integer& aNewWidth, Integer& aNewHeight) { return CanResize(aNewWidth, aNewHeight); }
  virtual void ChangeScale(Integer, Integer) {}
  // The font or color of the control changed.
  virtual void FontChanged();
  virtual void ColorChanged();
  // Invalidates only the given part (client coordinates).
  void InvalidateRect(const TRect& aR);
  // Called when the position or size changed.
  virtual void BoundsChanged(bool aMoved, bool aResized);
  void RequestAlign();
  // The window this control paints on and takes its messages from: the
  // control's own for windowed controls, the parent's for graphic controls.
  virtual HWND PaintWindowHandle() const;
  // Offset of the control's client area in the client area of
  // PaintWindowHandle.
  virtual TPoint PaintWindowOffset() const;

 private:
  void ParentColorChanged();
  void ParentFontChanged();
  void HandleMouseMessage(TMessage& aMessage);
  friend class TWinControl;
  friend class TCustomForm;

 protected:
  bool FDestroyStarted = false;

 private:
  TWinControl* FParent = nullptr;  // not owned
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::shared_ptr<TFont> FFont;  // owned (shared only so that TFont may stay incomplete here)
  bool FParentFont = true;
  bool FSettingParentFont = false;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TKytString FHint;
  TPopupMenu* FPopupMenu = nullptr;
  std::shared_ptr<TControlActionLink> FActionLink;  // owned (shared only so that the class may stay incomplete here)
  bool FShowHint = false;
  bool FParentShowHint = true;
  TKytString FText;
  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  TControlState FControlState = 0;
  TWndMethod FWindowProc;
  TNotifyEvent FOnClick, FOnDblClick, FOnMouseEnter, FOnMouseLeave, FOnResize;
  TMouseEvent FOnMouseDown, FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  TCanResizeEvent FOnCanResize;
  TContextPopupEvent FOnContextPopup;
  TDragDropEvent FOnDragDrop;
  TDragOverEvent FOnDragOver;
  TEndDragEvent FOnEndDrag, FOnEndDock;
  TStartDragEvent FOnStartDrag, FOnStartDock;
  TMouseActivateEvent FOnMouseActivate;
};

// [SECTION] TWinControl
class TWinControl : public TControl {
  KYT_PUBLISHED(TWinControl, TControl)

 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The window handle, created (with the parents' handles) on first use.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded();
  // Destroys and creates the window again (through CM_RECREATEWND) when it
  // exists; the control keeps its WindowProc.
  void RecreateWnd();

  // Child controls: the graphic ones first, then the windowed ones, each in
  // insertion order (the platform's order).
  Integer ControlCount() const { return static_cast<Integer>(FControls.size() + FWinControls.size()); }
  TControl* Controls(Integer aIndex) const;
  Integer WinControlCount() const { return static_cast<Integer>(FWinControls.size()); }
  TWinControl* WinControls(Integer aIndex) const { return FWinControls.at(static_cast<size_t>(aIndex)); }
  void InsertControl(TControl* aControl);
  void RemoveControl(TControl* aControl);
  bool ContainsControl(const TControl* aControl) const;
  // The visible child under aPos (client coordinates), the topmost first.
  TControl* ControlAtPos(const TPoint& aPos, bool aAllowDisabled, bool aAllowWinControls = false) const;
  // Sends aMessage to every child control's WindowProc, stopping at the first
  // that sets a non-zero Result.
  void Broadcast(TMessage& aMessage);

  // Alignment of the children (top, bottom, left, right, client).
  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel > 0; }

  // Focus.
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool aValue);
  Integer TabOrder() const;
  void SetTabOrder(Integer aValue);
  // The next control in tab order after aCurControl inside this control.
  TWinControl* FindNextControl(TWinControl* aCurControl, bool aGoForward, bool aCheckTabStop, bool aCheckParent) const;
  void SelectNext(TWinControl* aCurControl, bool aGoForward, bool aCheckTabStop);

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool aValue);
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool aValue) { FParentDoubleBuffered = aValue; }

  // Paints the control's client area and its graphic children into aDC
  // (client coordinates), as WM_PRINTCLIENT does.
  void PaintTo(HDC aDC, Integer aX, Integer aY);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetParent(TWinControl* aParent) override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& aMessage) override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  bool Showing() const override;

  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent aValue) { FOnKeyDown = std::move(aValue); }
  const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent aValue) { FOnKeyUp = std::move(aValue); }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent aValue) { FOnKeyPress = std::move(aValue); }
  const TNotifyEvent& OnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent aValue) { FOnEnter = std::move(aValue); }
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent aValue) { FOnExit = std::move(aValue); }

 protected:
  void DestroyContents() override;
  virtual void CreateParams(TCreateWindowParams& aParams);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();
  void DestroyHandle();
  // Called after the handle was created, before the children get theirs.
  virtual void CreateWindowHandle(const TCreateWindowParams& aParams);
  virtual void AlignControls(TControl* aControl, TRect& aRect);
  // The area children are aligned in (the client rectangle).
  virtual void AdjustClientRect(TRect& aRect);
  virtual void PaintWindow(HDC aDC);
  void PaintControls(HDC aDC, TControl* aFirst);
  void PaintHandler(TMessage& aMessage);
  // Fills the client area with Color.
  virtual void EraseBackground(HDC aDC);
  virtual void KeyDown(Word& aKey, TShiftState aShift);
  virtual void KeyUp(Word& aKey, TShiftState aShift);
  virtual void KeyPress(char16_t& aKey);
  virtual void DoEnter();
  virtual void DoExit();
  // Answers what keys the control handles itself (DLGC_*).
  virtual UINT GetDialogCode() const { return 0; }
  void BoundsChanged(bool aMoved, bool aResized) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  HWND PaintWindowHandle() const override;
  TPoint PaintWindowOffset() const override;
  void FontChanged() override;
  void ColorChanged() override;
  // The window procedure instance of the handle.
  WNDPROC ObjectInstance() const { return FObjectInstance; }

 private:
  void MainWndProc(TMessage& aMessage);
  bool IsControlMouseMsg(TMessage& aMessage);
  bool DoKeyDown(TMessage& aMessage);
  bool DoKeyUp(TMessage& aMessage);
  bool DoKeyPress(TMessage& aMessage);
  void UpdateShowing();
  void DoAlign(TAlign aAlign, TRect& aRect);
  friend class TControl;
  friend class TCustomForm;

  HWND FHandle = 0;
  WNDPROC FObjectInstance = nullptr;
  std::vector<TControl*> FControls;        // graphic children, not owned
  std::vector<TWinControl*> FWinControls;  // windowed children, not owned
  std::vector<TWinControl*> FTabList;      // windowed children in tab order
  Integer FAlignLevel = 0;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
  TKeyEvent FOnKeyDown, FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
  TNotifyEvent FOnEnter, FOnExit;
};

// [SECTION] TGraphicControl, TCustomControl
class TGraphicControl : public TControl {
  KYT_PUBLISHED(TGraphicControl, TControl)

 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  // A canvas on the parent's surface, clipped to the control while it paints.
  TCanvas* Canvas() const { return FCanvas.get(); }
  void WndProc(TMessage& Message) override;

 protected:
  virtual void Paint();

 private:
  std::shared_ptr<TCanvas> FCanvas;  // owned
};

class TCustomControl : public TWinControl {
  KYT_PUBLISHED(TCustomControl, TWinControl)

 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint();
  void PaintWindow(HDC aDC) override;

 private:
  std::shared_ptr<TCanvas> FCanvas;  // owned
};

// [SECTION] Helpers
// The form a control lies on (its top-level parent when that is a form).
TCustomForm* GetParentForm(const TControl* aControl);
// The windowed control of a window handle, or nullptr.
TWinControl* FindControl(HWND aHandle);
// True while a form gives the focus back to the control that had it when
// the form was last active (an edit then keeps its selection instead of
// selecting all).
bool FocusIsReturning();
class TFocusReturn {
 public:
  explicit TFocusReturn(bool aReturning = true);
  ~TFocusReturn();
  TFocusReturn(const TFocusReturn&) = delete;
  TFocusReturn& operator=(const TFocusReturn&) = delete;

 private:
  bool FWas;
};
// The control that holds the mouse capture (a graphic control included).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* aControl);
// The control under a screen point (graphic controls included).
TControl* FindDragTarget(const TPoint& aScreenPos, bool aAllowDisabled);

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")
KYT_ENUM_TYPEINFO(kyt::TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
KYT_ENUM_TYPEINFO(kyt::TMouseButton, "mbLeft", "mbRight", "mbMiddle")
KYT_ENUM_TYPEINFO(kyt::TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
KYT_ENUM_TYPEINFO(kyt::TBiDiMode, "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly")
KYT_ENUM_TYPEINFO(kyt::TDragMode, "dmManual", "dmAutomatic")
KYT_ENUM_TYPEINFO(kyt::TDragKind, "dkDrag", "dkDock")
KYT_ENUM_TYPEINFO(kyt::TAlignment, "taLeftJustify", "taRightJustify", "taCenter")
KYT_ENUM_TYPEINFO(kyt::TVerticalAlignment, "taAlignTop", "taAlignBottom", "taVerticalCenter")
KYT_ENUM_TYPEINFO(kyt::TTextLayout, "tlTop", "tlCenter", "tlBottom")
KYT_ENUM_TYPEINFO(kyt::TDragState, "dsDragEnter", "dsDragLeave", "dsDragMove")

// Forms: TCustomForm, the top-level windowed control with a caption, a
// client size, a color, key preview, a form style (normal, MDI child, MDI
// parent with its client window) and create/show/close events; TForm
// publishes them.
//
// A form paints into its own back buffer (a bitmap of its client size);
// the backend shows that buffer. A form class that has a stored form
// description (formreader.h) reads it when it is created: the components
// are created in order while loading, Loaded runs on the form and then on
// every component in creation order, then OnCreate.
#pragma once

#include <memory>

#include "platform/vcl/controls.h"

namespace kyt {

class TBitmap;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TModalResult = Integer;
enum : TModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
  mrClose = 11,
};

class TCustomForm : public TWinControl {
  KYT_PUBLISHED(TCustomForm, TWinControl)

 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  // Reads the stored description of the form's class, if there is one, then
  // raises OnCreate.
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle v);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v) { FBorderStyle = v; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState v) { FWindowState = v; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v) { FPosition = v; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool v) { FKeyPreview = v; }
  // The windowed control that has (or gets, when the form is activated) the
  // focus.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* v);
  bool Active() const { return FActive; }
  // Text height and pixels-per-inch are stored with a description and kept.
  Integer TextHeight() const { return FTextHeight; }
  void SetTextHeight(Integer v) { FTextHeight = v; }
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer v) { FPixelsPerInch = v; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool v) { FOldCreateOrder = v; }

  // The MDI client window of an MDI parent form (0 for other forms; created
  // with the form's handle).
  HWND ClientHandle() const { return FClientHandle; }
  Integer MDIChildCount() const;
  TCustomForm* MDIChildren(Integer I) const;

  // The back buffer, of the client size; nullptr before the handle exists.
  TBitmap* BackBuffer() const { return FBackBuffer.get(); }

  // Shows the form (Visible := true) and brings it to the front.
  void Show();
  // Asks OnCloseQuery and OnClose; the main form's close ends the
  // application. caHide hides, caFree releases the form.
  void Close();
  // Frees the form once the messages being handled are done.
  void Release();
  // Makes the form the active form of the screen.
  void Activate();
  bool CloseQuery();
  // A key going down with Shift: executes the action of the form's action
  // lists with that shortcut; true when one did, and the key goes no further.
  virtual bool IsShortCut(Word Key, TShiftState Shift);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  // Shows the form and runs a message loop of its own until ModalResult is
  // set (a button with a ModalResult, or Close, which gives mrCancel). The
  // other forms are disabled meanwhile; afterwards they are enabled again,
  // the form is hidden and the form and control that had the focus get it
  // back. Without a window system that brings input, the modal driver
  // (SetModalDriver) answers; without one the form closes as mrCancel.
  // A form freed while it runs ends the loop with mrCancel.
  virtual TModalResult ShowModal();
  bool Modal() const { return FModal; }
  // The form a dialog belongs to: a window system keeps the dialog above it
  // and centres it there (not owned; nullptr after that form is freed).
  TCustomForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* Value);

  void SetVisible(bool v) override;
  void WndProc(TMessage& Message) override;
  bool Showing() const override;
  TPoint ClientOrigin() const override;
  TRect ClientRect() const override;

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent v) { FOnCreate = std::move(v); }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent v) { FOnDestroy = std::move(v); }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent v) { FOnShow = std::move(v); }
  const TNotifyEvent& OnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent v) { FOnHide = std::move(v); }
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent v) { FOnActivate = std::move(v); }
  const TNotifyEvent& OnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent v) { FOnDeactivate = std::move(v); }
  const TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent v) { FOnPaint = std::move(v); }
  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent v) { FOnClose = std::move(v); }
  const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent v) { FOnCloseQuery = std::move(v); }

  // A canvas on the form's client area (painting in OnPaint).
  TCanvas* Canvas() const { return FCanvas.get(); }

  // Width and height are clamped to what the window system shows
  // (KytMaxFormSize), so a form never asks for a back buffer larger than
  // a screen can hold.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

 protected:
  void CreateParams(TCreateWindowParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(HDC DC) override;
  void BoundsChanged(bool Moved, bool Resized) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  // Keys a form handles for its controls: Tab moves the focus through the
  // tab order, arrows among the focused control's siblings. Enter and Esc
  // are then offered to the controls (CM_DIALOGKEY): the default or focused
  // button, and the cancel button, click.
  bool DialogKey(Word Key, TShiftState Shift);

 private:
  void UpdateBackBuffer();
  void PlaceModal();
  bool ModalLoopStep();
  friend class TWinControl;
  friend class TApplication;

  TFormStyle FFormStyle = fsNormal;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDefaultPosOnly;
  bool FKeyPreview = false;
  bool FActive = false;
  bool FWasActive = false;  // activated since it was last shown
  bool FCreated = false;
  bool FReleasing = false;
  TWinControl* FActiveControl = nullptr;  // not owned
  Integer FTextHeight = 13;
  Integer FPixelsPerInch = 96;
  bool FOldCreateOrder = false;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  TCustomForm* FPopupParent = nullptr;  // not owned
  // Cleared when the form goes away, so that a modal loop on it can stop.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  HWND FClientHandle = 0;
  std::unique_ptr<TBitmap> FBackBuffer;
  std::shared_ptr<TCanvas> FCanvas;  // owned
  TNotifyEvent FOnCreate, FOnDestroy, FOnShow, FOnHide, FOnActivate, FOnDeactivate, FOnPaint;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
};

// Answers for a modal form when no window system brings input (scripts and
// tests): called whenever the modal loop is idle; true when it did
// something (typed, clicked), false when it has nothing more, which closes
// the form as mrCancel.
using TModalDriver = std::function<bool(TCustomForm* Form)>;
void SetModalDriver(TModalDriver Driver);
const TModalDriver& ModalDriver();
// The innermost form shown by ShowModal that is still running, or nullptr.
TCustomForm* ActiveModalForm();

class TForm : public TCustomForm {
  KYT_PUBLISHED(TForm, TCustomForm)

 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
KYT_ENUM_TYPEINFO(kyt::TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                  "bsSizeToolWin")
KYT_ENUM_TYPEINFO(kyt::TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
KYT_ENUM_TYPEINFO(kyt::TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                  "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
KYT_ENUM_TYPEINFO(kyt::TCloseAction, "caNone", "caHide", "caFree", "caMinimize")

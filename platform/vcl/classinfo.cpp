// The published members of the window layer's classes.
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/published.h"

namespace kyt {

// KYT_PUBLISHED declares StaticClassInfo and DefinePublished without bodies, and the GetClassInfo
// it supplies relies on the first, so a class that uses the macro needs its definitions in a
// source file such as this one. DefinePublished lists just what the class itself adds; the members
// of the parent class are extended, not replaced.
KYT_DEFINE_CLASS(TSizeConstraints)
void TSizeConstraints::DefinePublished(TClassBuilder<TSizeConstraints>& B) {
  using C = TSizeConstraints;
  // Each entry ties a name to a getter and a setter. The name is a separate string, so renaming a
  // C++ method leaves the published name as it was, while editing the string changes the name that
  // stored descriptions have to use.
  B.Prop(u"MaxHeight", &C::MaxHeight, &C::SetMaxHeight)
      .Prop(u"MaxWidth", &C::MaxWidth, &C::SetMaxWidth)
      .Prop(u"MinHeight", &C::MinHeight, &C::SetMinHeight)
      .Prop(u"MinWidth", &C::MinWidth, &C::SetMinWidth);
}

KYT_DEFINE_CLASS(TControl)
void TControl::DefinePublished(TClassBuilder<TControl>& B) {
  using C = TControl;
  // Constraints has a getter and no setter, so this entry gives no way to replace the object; its
  // limits are changed through the members TSizeConstraints publishes above. Color and the two
  // cursors are registered with ColorProp and CursorProp instead of Prop, and a new property of
  // either kind should follow them.
  B.Prop(u"Action", &C::Action, &C::SetAction)
      .Prop(u"Left", &C::Left, &C::SetLeft)
      .Prop(u"Top", &C::Top, &C::SetTop)
      .Prop(u"Width", &C::Width, &C::SetWidth)
      .Prop(u"Height", &C::Height, &C::SetHeight)
      .Prop(u"ClientWidth", &C::ClientWidth, &C::SetClientWidth)
      .Prop(u"ClientHeight", &C::ClientHeight, &C::SetClientHeight)
      .Prop(u"Align", &C::Align, &C::SetAlign)
      .Prop(u"Anchors", &C::Anchors, &C::SetAnchors)
      .Prop(u"Constraints", &C::Constraints, nullptr)
      .Prop(u"Visible", &C::Visible, &C::SetVisible)
      .Prop(u"Enabled", &C::Enabled, &C::SetEnabled)
      .ColorProp(u"Color", &C::Color, &C::SetColor)
      .Prop(u"ParentColor", &C::ParentColor, &C::SetParentColor)
      .Prop(u"ParentFont", &C::ParentFont, &C::SetParentFont)
      .CursorProp(u"Cursor", &C::Cursor, &C::SetCursor)
      .CursorProp(u"DragCursor", &C::DragCursor, &C::SetDragCursor)
      .Prop(u"DragMode", &C::DragMode, &C::SetDragMode)
      .Prop(u"DragKind", &C::DragKind, &C::SetDragKind)
      .Prop(u"BiDiMode", &C::BiDiMode, &C::SetBiDiMode)
      .Prop(u"ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode)
      .Prop(u"Hint", &C::Hint, &C::SetHint)
      .Prop(u"ShowHint", &C::ShowHint, &C::SetShowHint)
      .Prop(u"ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint)
      .Prop(u"OnClick", &C::OnClick, &C::SetOnClick)
      .Prop(u"OnDblClick", &C::OnDblClick, &C::SetOnDblClick)
      .Prop(u"OnMouseDown", &C::OnMouseDown, &C::SetOnMouseDown)
      .Prop(u"OnMouseMove", &C::OnMouseMove, &C::SetOnMouseMove)
      .Prop(u"OnMouseUp", &C::OnMouseUp, &C::SetOnMouseUp)
      .Prop(u"OnMouseEnter", &C::OnMouseEnter, &C::SetOnMouseEnter)
      .Prop(u"OnMouseLeave", &C::OnMouseLeave, &C::SetOnMouseLeave)
      .Prop(u"OnResize", &C::OnResize, &C::SetOnResize)
      .Prop(u"OnCanResize", &C::OnCanResize, &C::SetOnCanResize)
      .Prop(u"OnContextPopup", &C::OnContextPopup, &C::SetOnContextPopup)
      .Prop(u"PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
      .Prop(u"OnDragDrop", &C::OnDragDrop, &C::SetOnDragDrop)
      .Prop(u"OnDragOver", &C::OnDragOver, &C::SetOnDragOver)
      .Prop(u"OnEndDrag", &C::OnEndDrag, &C::SetOnEndDrag)
      .Prop(u"OnStartDrag", &C::OnStartDrag, &C::SetOnStartDrag)
      .Prop(u"OnEndDock", &C::OnEndDock, &C::SetOnEndDock)
      .Prop(u"OnStartDock", &C::OnStartDock, &C::SetOnStartDock)
      .Prop(u"OnMouseActivate", &C::OnMouseActivate, &C::SetOnMouseActivate);
  // The font is added by a helper that takes the builder, so it stands as its own statement after
  // the chain. Without it this list would hold ParentFont but no entry for the font.
  DefineFontProperty(B);
}

KYT_DEFINE_CLASS(TWinControl)
void TWinControl::DefinePublished(TClassBuilder<TWinControl>& B) {
  using C = TWinControl;
  // Entries of the parent class are not repeated, since published members extend those of the
  // parent. This level adds what concerns focus, tab order, double buffering and the keyboard.
  B.Prop(u"TabStop", &C::TabStop, &C::SetTabStop)
      .Prop(u"TabOrder", &C::TabOrder, &C::SetTabOrder)
      .Prop(u"DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered)
      .Prop(u"ParentDoubleBuffered", &C::ParentDoubleBuffered, &C::SetParentDoubleBuffered)
      .Prop(u"OnEnter", &C::OnEnter, &C::SetOnEnter)
      .Prop(u"OnExit", &C::OnExit, &C::SetOnExit)
      .Prop(u"OnKeyDown", &C::OnKeyDown, &C::SetOnKeyDown)
      .Prop(u"OnKeyPress", &C::OnKeyPress, &C::SetOnKeyPress)
      .Prop(u"OnKeyUp", &C::OnKeyUp, &C::SetOnKeyUp);
}

// The empty body says that the class publishes just what its parent does. The parameter has no
// name because nothing uses it.
KYT_DEFINE_CLASS(TGraphicControl)
void TGraphicControl::DefinePublished(TClassBuilder<TGraphicControl>&) {}

KYT_DEFINE_CLASS(TCustomControl)
void TCustomControl::DefinePublished(TClassBuilder<TCustomControl>&) {}

KYT_DEFINE_CLASS(TCustomForm)
void TCustomForm::DefinePublished(TClassBuilder<TCustomForm>& B) {
  using C = TCustomForm;
  // The form's settings and events are registered at this level and not in TForm, so a class
  // derived from TCustomForm gets them through its parent chain.
  B.Prop(u"Caption", &C::Caption, &C::SetCaption)
      .Prop(u"FormStyle", &C::FormStyle, &C::SetFormStyle)
      .Prop(u"BorderStyle", &C::BorderStyle, &C::SetBorderStyle)
      .Prop(u"WindowState", &C::WindowState, &C::SetWindowState)
      .Prop(u"Position", &C::Position, &C::SetPosition)
      .Prop(u"KeyPreview", &C::KeyPreview, &C::SetKeyPreview)
      .Prop(u"ActiveControl", &C::ActiveControl, &C::SetActiveControl)
      .Prop(u"TextHeight", &C::TextHeight, &C::SetTextHeight)
      .Prop(u"PixelsPerInch", &C::PixelsPerInch, &C::SetPixelsPerInch)
      .Prop(u"OldCreateOrder", &C::OldCreateOrder, &C::SetOldCreateOrder)
      .Prop(u"OnCreate", &C::OnCreate, &C::SetOnCreate)
      .Prop(u"OnDestroy", &C::OnDestroy, &C::SetOnDestroy)
      .Prop(u"OnShow", &C::OnShow, &C::SetOnShow)
      .Prop(u"OnHide", &C::OnHide, &C::SetOnHide)
      .Prop(u"OnActivate", &C::OnActivate, &C::SetOnActivate)
      .Prop(u"OnDeactivate", &C::OnDeactivate, &C::SetOnDeactivate)
      .Prop(u"OnPaint", &C::OnPaint, &C::SetOnPaint)
      .Prop(u"OnClose", &C::OnClose, &C::SetOnClose)
      .Prop(u"OnCloseQuery", &C::OnCloseQuery, &C::SetOnCloseQuery);
}

// A member meant for every custom form belongs in the list above; one meant for TForm and its
// descendants belongs in this body.
KYT_DEFINE_CLASS(TForm)
void TForm::DefinePublished(TClassBuilder<TForm>&) {}

// Even without members of its own the class needs its class information, so that GetClassInfo
// returns the description of TApplication and not that of its parent.
KYT_DEFINE_CLASS(TApplication)
void TApplication::DefinePublished(TClassBuilder<TApplication>&) {}

KYT_DEFINE_CLASS(TScreen)
void TScreen::DefinePublished(TClassBuilder<TScreen>&) {}

}  // namespace kyt

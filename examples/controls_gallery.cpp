// A gallery of the standard controls: labels with mnemonics, edits, buttons
// (a default and a cancel one), check boxes, radio buttons, a spin edit, a
// date picker with its month calendar, a drop-down list, a tree view, an
// open popup menu with a sub-menu, and a hint. The form is read from its
// description.
//
//   controls_gallery [output.png]   renders the gallery headless into a PNG
//                                   (default controls_gallery.png)
//   controls_gallery --interactive  shows the form in a window and reports
//                                   what the user does on stdout, one line
//                                   per event ("click: OK", "menu: Open")
#include <cstdio>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/png.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

using namespace kyt;

namespace {

// Labels name their FocusControl before that control appears, and the form names pmMain ahead of
// its object, so such references can be resolved only once the later objects exist. The code below
// looks up ilMenu, tvStyles, dtpDate, pmMain and btnApply by name; renaming one here means
// changing its lookup too.
const char16_t* kDescription = uR"(object frmGallery: TForm
  Left = 100
  Top = 100
  ClientWidth = 560
  ClientHeight = 400
  Caption = 'Kyt controls gallery'
  Font.Name = 'Tahoma'
  Font.Height = -11
  ShowHint = True
  PopupMenu = pmMain
  object lblName: TLabel
    Left = 16
    Top = 19
    Caption = '&Name:'
    FocusControl = edName
  end
  object edName: TEdit
    Left = 80
    Top = 16
    Width = 150
    Height = 21
    Text = 'Kyt Themes'
    Hint = 'The name of the theme'
  end
  object lblIndent: TLabel
    Left = 16
    Top = 50
    Caption = '&Indent:'
    FocusControl = seIndent
  end
  object seIndent: TSpinEdit
    Left = 80
    Top = 47
    Width = 70
    Height = 21
    MinValue = 0
    MaxValue = 20
    Increment = 2
    Value = 6
  end
  object lblDate: TLabel
    Left = 16
    Top = 81
    Caption = '&Date:'
    FocusControl = dtpDate
  end
  object dtpDate: TDateTimePicker
    Left = 80
    Top = 78
    Width = 150
    Height = 21
  end
  object cbBold: TCheckBox
    Left = 16
    Top = 112
    Width = 120
    Height = 17
    Caption = '&Bold captions'
    Checked = True
  end
  object cbGrid: TCheckBox
    Left = 16
    Top = 134
    Width = 120
    Height = 17
    Caption = 'Show &grid'
  end
  object rbLuna: TRadioButton
    Left = 16
    Top = 160
    Width = 100
    Height = 17
    Caption = '&Luna'
    Checked = True
  end
  object rbObsidian: TRadioButton
    Left = 16
    Top = 182
    Width = 100
    Height = 17
    Caption = '&Obsidian'
  end
  object rbSilver: TRadioButton
    Left = 16
    Top = 204
    Width = 100
    Height = 17
    Caption = '&Silver'
  end
  object lblScheme: TLabel
    Left = 16
    Top = 283
    Caption = 'S&cheme:'
    FocusControl = cbScheme
  end
  object cbScheme: TComboBox
    Left = 80
    Top = 280
    Width = 150
    Height = 21
    ItemIndex = 2
    Hint = 'The color scheme'
    Items.Strings = (
      'Blue'
      'Black'
      'Metallic'
      'Homestead'
      'VistaBasic')
  end
  object tvStyles: TTreeView
    Left = 380
    Top = 16
    Width = 164
    Height = 200
    HideSelection = False
    Items.Strings = (
      'Office2007'
      #9'Blue'
      #9'Black'
      #9'Silver'
      #9#9'Metallic'
      'Theme files'
      #9'luna.xml'
      #9'obsidian.cab'
      'Ribbon')
  end
  object btnOK: TButton
    Left = 300
    Top = 360
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
  end
  object btnCancel: TButton
    Left = 384
    Top = 360
    Width = 75
    Height = 25
    Caption = 'Cancel'
    Cancel = True
  end
  object btnApply: TButton
    Left = 468
    Top = 360
    Width = 75
    Height = 25
    Caption = '&Apply'
    Hint = 'Applies the choices'
  end
  object ilMenu: TImageList
  end
  object pmMain: TPopupMenu
    Images = ilMenu
    object miCut: TMenuItem
      Caption = 'Cu&t'
      ShortCut = 16472
      ImageIndex = 0
    end
    object miCopy: TMenuItem
      Caption = '&Copy'
      ShortCut = 16451
      ImageIndex = 1
    end
    object miPaste: TMenuItem
      Caption = '&Paste'
      ShortCut = 16470
      Enabled = False
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object miStyle: TMenuItem
      Caption = '&Style'
      object miLuna: TMenuItem
        Caption = '&Luna'
        RadioItem = True
        Checked = True
      end
      object miObsidian: TMenuItem
        Caption = '&Obsidian'
        RadioItem = True
      end
      object miSilver: TMenuItem
        Caption = '&Silver'
        RadioItem = True
      end
    end
    object miGrid: TMenuItem
      Caption = 'Show &grid'
      AutoCheck = True
      Checked = True
    end
    object N2: TMenuItem
      Caption = '-'
    end
    object miOpen: TMenuItem
      Caption = '&Open...'
      ShortCut = 16463
      Default = True
    end
  end
end
)";

// Two 16 x 16 pictures for the menu: scissors-like and two sheets.
void AddImages(TCustomImageList& images) {
  // One strip holds both pictures side by side: columns 0 to 15 become image 0, which miCut uses,
  // and columns 16 to 31 image 1, which miCopy uses. It starts out filled with magenta, the color
  // later given as the mask.
  TBitmap b(32, 16, pf24bit);
  TSurfaceData& s = b.Surface();
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 32; ++x) s.SetColor(x, y, RGB(255, 0, 255));
  // The right and bottom bounds are exclusive: box(2, 9, 7, 14) fills 5 by 5 pixels, columns 2 to
  // 6 and rows 9 to 13.
  auto box = [&](Integer x0, Integer y0, Integer x1, Integer y1, COLORREF c) {
    for (Integer y = y0; y < y1; ++y)
      for (Integer x = x0; x < x1; ++x) s.SetColor(x, y, c);
  };
  // Cut: two rings and crossing blades.
  for (Integer i = 0; i < 8; ++i) {
    // The two diagonals run from (4, 1) to (11, 8) and from (11, 1) to (4, 8), crossing between
    // rows 4 and 5.
    s.SetColor(4 + i, 1 + i, RGB(64, 64, 64));
    s.SetColor(11 - i, 1 + i, RGB(64, 64, 64));
  }
  box(2, 9, 7, 14, RGB(0, 0, 160));
  // Refilling the inner 3 by 3 pixels with the mask color turns the solid square into a ring one
  // pixel thick with a transparent hole.
  box(3, 10, 6, 13, RGB(255, 0, 255));
  box(9, 9, 14, 14, RGB(0, 0, 160));
  box(10, 10, 13, 13, RGB(255, 0, 255));
  // Copy: two sheets.
  box(16 + 1, 1, 16 + 10, 12, RGB(0, 0, 0));
  // Inset by one pixel, the white leaves a black outline. The second sheet is painted after the
  // first and overlaps it, so it appears in front.
  box(16 + 2, 2, 16 + 9, 11, RGB(255, 255, 255));
  box(16 + 6, 5, 16 + 15, 15, RGB(0, 0, 0));
  box(16 + 7, 6, 16 + 14, 14, RGB(255, 255, 220));
  // The mask must be exactly the magenta used for the background and the ring holes, or those
  // pixels would show in the menu.
  images.AddMasked(&b, static_cast<TColor>(RGB(255, 0, 255)));
}

// Shared by both modes, which differ in the backend; each caller installs its own before coming
// here. The components exist only after the description has been read, so the lookups by name must
// follow that step.
TForm* CreateGallery() {
  Application->Initialize();
  TForm* form = nullptr;
  Application->CreateForm(form);
  ReadComponentFromText(form, kDescription, u"controls_gallery.kfm");
  AddImages(*dynamic_cast<TCustomImageList*>(form->FindComponent(u"ilMenu")));
  auto* tree = dynamic_cast<TTreeView*>(form->FindComponent(u"tvStyles"));
  // The recursive expansion also opens the nested Silver node, so its child Metallic is visible.
  tree->Items()->Root(0)->Expand(true);
  // Leading tabs in the description set the depth, so Root(0) is Office2007 and its Item(2) is
  // Silver, after Blue and Black.
  tree->SetSelected(tree->Items()->Root(0)->Item(2));
  return form;
}

// Gives null both when no component has the name and when it has another type than T, so T must
// match the class in the description.
template <typename T>
T* Find(TForm* form, const char16_t* name) {
  return dynamic_cast<T*>(form->FindComponent(name));
}

int RenderGallery(const TKytString& path) {
  InstallBackend(u"headless");
  TForm* form = CreateGallery();
  form->Show();
  auto* picker = Find<TDateTimePicker>(form, u"dtpDate");
  // Fixing today as well as the chosen date keeps the calendar's picture the same whatever day the
  // program runs.
  picker->SetToday(EncodeDate(2026, 12, 21));
  picker->SetDate(EncodeDate(2026, 12, 24));
  picker->SetFocus();
  // The calendar first, drawn aside, since opening the menu closes it.
  picker->DropDown();
  TMonthCalendarPopup* calendar = picker->Calendar();
  Application->ProcessMessages();
  // Read while the calendar is still open. The rectangle is the source position in the form's back
  // buffer now and the destination when the shot is put together, so the calendar returns to where
  // it was.
  TRect calBounds = calendar->BoundsRect();
  TBitmap calShot(calBounds.Width(), calBounds.Height(), pf24bit);
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, calShot.Handle());
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, form->BackBuffer()->Handle());
    BitBlt(dc, 0, 0, calBounds.Width(), calBounds.Height(), src, calBounds.Left, calBounds.Top, SRCCOPY);
    // GDI wants a bitmap deselected before its DC is deleted, so the original object goes back in
    // first.
    SelectObject(src, oldSrc);
    DeleteDC(src);
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  // The menu at the middle with its style sub-menu open, and a hint.
  auto* menu = Find<TPopupMenu>(form, u"pmMain");
  // Popup takes screen coordinates, while the point is chosen relative to the form's client area.
  TPoint at = form->ClientToScreen(Point(250, 130));
  menu->Popup(at.X, at.Y);
  // With nothing selected, the first Up wraps to Open, the second passes the separator to Show
  // grid and the third reaches Style; Right opens its sub-menu and Down moves inside it. Adding or
  // removing an item below Style changes the number of Ups needed.
  for (Word k : {VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_DOWN}) HeadlessKey(form, k);
  THintWindow* hint = TComponent::Create<THintWindow>(form);
  auto* apply = Find<TButton>(form, u"btnApply");
  // The hint goes 22 pixels above the button's top edge: with Left 468 and Top 360 it is placed at
  // (478, 338).
  hint->ActivateHint(form, Point(apply->Left() + 10, apply->Top() - 22), apply->Hint());
  // Lets pending paint work for the menu and the hint reach the back buffer before it is copied.
  Application->ProcessMessages();
  TBitmap shot(form->ClientWidth(), form->ClientHeight(), pf24bit);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, shot.Handle());
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = SelectObject(src, form->BackBuffer()->Handle());
  BitBlt(dc, 0, 0, shot.Width(), shot.Height(), src, 0, 0, SRCCOPY);
  // The same source DC is reused for the saved calendar. oldSrc still holds the DC's original
  // object from the first selection, so the result of this call need not be kept. This copy must
  // follow the full one, which would otherwise cover the calendar.
  SelectObject(src, calShot.Handle());
  BitBlt(dc, calBounds.Left, calBounds.Top, calBounds.Width(), calBounds.Height(), src, 0, 0, SRCCOPY);
  SelectObject(src, oldSrc);
  DeleteDC(src);
  SelectObject(dc, old);
  DeleteDC(dc);
  // A failed save is reported on stderr and becomes exit code 1; the path is printed only after a
  // successful one.
  try {
    SavePngToFile(shot, path);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("%s\n", KytToUtf8(path).c_str());
  return 0;
}

void Report(const char* what, const TKytString& name) {
  // Captions carry mnemonic marks, so '&Apply' is reported as "click: Apply".
  std::printf("%s: %s\n", what, KytToUtf8(StripHotkey(name)).c_str());
  // Flushing after each line lets a program reading through a pipe see the event at once, not when
  // the buffer fills.
  std::fflush(stdout);
}

int RunInteractive() {
  InstallBackend();
  TForm* form = CreateGallery();
  // The tests are independent, not alternatives: a button is also a windowed control, so it
  // reports both clicks and focus. The handlers capture the component pointers by value, since the
  // loop variables are gone by the time an event arrives.
  for (Integer i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    if (auto* b = dynamic_cast<TButtonControl*>(c))
      b->SetOnClick([b](TObject*) { Report("click", b->Caption()); });
    if (auto* m = dynamic_cast<TMenuItem*>(c)) m->SetOnClick([m](TObject*) { Report("menu", m->Caption()); });
    if (auto* e = dynamic_cast<TWinControl*>(c)) e->SetOnEnter([e](TObject*) { Report("focus", e->Name()); });
  }
  // The menu's state, reported when it changes.
  auto* menu = Find<TPopupMenu>(form, u"pmMain");
  bool open = false;
  // Idle can come many times with the menu unchanged, so a line is printed only when the state
  // differs from the remembered one: false to true gives "menu: opened". The variable is captured
  // by reference and stays alive while Run is executing below.
  Application->SetOnIdle([menu, &open](TObject*, bool&) {
    if (menu->IsOpen() == open) return;
    open = menu->IsOpen();
    Report("menu", open ? u"opened" : u"closed");
  });
  Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The switch counts only as the first argument; any other first argument is taken as the output
  // path.
  if (argc > 1 && std::strcmp(argv[1], "--interactive") == 0) return RunInteractive();
  return RenderGallery(argc > 1 ? Utf8ToKyt(argv[1]) : TKytString(u"controls_gallery.png"));
}

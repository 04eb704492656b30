// A gallery of the standard dialogs, each rendered headless into a PNG in
// the frame a window manager of the era would give it: the message boxes,
// find and replace, font (also with its colors listed), open (two files
// picked, and its file types listed) and save, print (with printers and
// without) and print setup.
//
//   dialogs_gallery [folder]   writes dialog_<name>.png into the folder
//                              (default: the current folder)
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/png.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/dialogs_file.h"
#include "platform/vcl/dialogs_find.h"
#include "platform/vcl/dialogs_print.h"
#include "platform/vcl/formframe.h"

using namespace kyt;

namespace {

TKytString gFolder;
int gWritten = 0;

void Shoot(TCustomForm* Dialog, const char* Name) {
  Application->ProcessMessages();
  const TPoint at = Point(kFormFrameBorder, kFormFrameBorder + kFormCaptionHeight);
  TRect frame = FormFrameBounds(Dialog, at);
  TBitmap shot(frame.Width(), frame.Height(), pf24bit);
  PaintFormWithFrame(shot, Dialog, at);
  TKytString path = gFolder + u"dialog_" + Utf8ToKyt(Name) + u".png";
  SavePngToFile(shot, path);
  std::printf("%s\n", KytToUtf8(path).c_str());
  ++gWritten;
}

// Runs a modal dialog and takes its picture once it is shown, after Prepare
// did what a user would; then it is cancelled.
void ShootModal(const char* Name, const std::function<void()>& Run,
                const std::function<void(TCustomForm*)>& Prepare = nullptr) {
  bool done = false;
  SetModalDriver([&](TCustomForm* d) {
    if (done) return false;
    done = true;
    if (Prepare) Prepare(d);
    Shoot(d, Name);
    return false;
  });
  Run();
  SetModalDriver(nullptr);
}

// The first control of class T inside W, depth first.
template <typename T>
T* FirstOf(TWinControl* W) {
  for (Integer i = 0; i < W->ControlCount(); ++i) {
    if (auto* t = dynamic_cast<T*>(W->Controls(i))) return t;
    if (auto* w = dynamic_cast<TWinControl*>(W->Controls(i)))
      if (T* t = FirstOf<T>(w)) return t;
  }
  return nullptr;
}

// Opens the first drop-down list of a dialog.
void DropFirstCombo(TCustomForm* Dialog) {
  if (TComboBox* c = FirstOf<TComboBox>(Dialog)) {
    c->SetFocus();
    c->DropDown();
  }
}

std::string SampleFolder() {
  std::string dir = KytToUtf8(GetTempPath()) + "kyt_dialogs_gallery";
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/Documents").c_str(), 0755);
  ::mkdir((dir + "/Pictures").c_str(), 0755);
  const std::pair<const char*, size_t> files[] = {{"Annual report.txt", 14200}, {"Budget 2003.txt", 3100},
                                                  {"Letter to Anna.txt", 900},  {"Themes.xml", 52000},
                                                  {"Résumé.txt", 2300},         {"notes.log", 120}};
  for (auto [name, size] : files) std::ofstream(dir + "/" + name) << std::string(size, 'x');
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  gFolder = argc > 1 ? IncludeTrailingPathDelimiter(Utf8ToKyt(argv[1])) : TKytString();
  InstallBackend(u"headless");
  Application->Initialize();
  Application->SetTitle(u"Kyt Themes Ribbon Adapter Demo");
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(0, 0, 640, 480);
  main->Show();

  const std::pair<TMsgDlgType, const char*> boxes[] = {
      {mtWarning, "warning"}, {mtError, "error"}, {mtInformation, "information"}, {mtConfirmation, "confirmation"}};
  for (const auto& box : boxes) {
    const TMsgDlgType type = box.first;  // a plain copy: clang 14 captures no structured bindings
    ShootModal(box.second, [type] {
      MessageDlg(type == mtConfirmation ? u"Save changes to \"Annual report.txt\"?"
                                        : u"The theme file could not be read.\nThe built-in theme is used instead.",
                 type, type == mtConfirmation ? mbYesNoCancel : TMsgDlgButtons{mbOK});
    });
  }
  ShootModal("message", [] { ShowMessage(u"The color scheme \"Metallic\" is active."); });

  auto* find = TComponent::Create<TFindDialog>(main);
  find->SetFindText(u"gradient");
  find->Execute();
  Shoot(find->Form(), "find");
  find->CloseDialog();
  auto* replace = TComponent::Create<TReplaceDialog>(main);
  replace->SetFindText(u"Luna");
  replace->SetReplaceText(u"Obsidian");
  replace->SetOptions({frDown, frMatchCase});
  replace->Execute();
  Shoot(replace->Form(), "replace");
  replace->CloseDialog();

  auto* font = TComponent::Create<TFontDialog>(main);
  font->Font()->SetName(u"Tahoma");
  font->Font()->SetSize(10);
  font->Font()->SetStyle({fsBold});
  ShootModal("font", [font] { font->Execute(); });
  font->Font()->SetColor(static_cast<TColor>(0x000080));
  ShootModal("font_colors", [font] { font->Execute(); }, DropFirstCombo);

  const std::string sample = SampleFolder();
  auto* open = TComponent::Create<TOpenDialog>(main);
  open->SetInitialDir(Utf8ToKyt(sample));
  open->SetFilter(u"Text files (*.txt)|*.txt|Theme files (*.xml)|*.xml|All files|*");
  open->SetFileName(u"");
  open->SetOptions({ofAllowMultiSelect, ofFileMustExist});
  ShootModal("open", [open] { open->Execute(); },
             [](TCustomForm* d) {
               // Two files picked with Ctrl.
               if (TDialogList* l = FirstOf<TDialogList>(d)) {
                 l->SetFocus();
                 l->SetItemIndex(2);
                 l->SetSelected(4, true);
               }
             });
  ShootModal("open_types", [open] { open->Execute(); }, DropFirstCombo);
  auto* save = TComponent::Create<TSaveDialog>(main);
  save->SetInitialDir(Utf8ToKyt(sample));
  save->SetFilter(u"Theme files (*.xml)|*.xml|All files|*");
  save->SetFileName(Utf8ToKyt(sample) + u"/Themes.xml");
  ShootModal("save", [save] { save->Execute(); });

  auto* print = TComponent::Create<TPrintDialog>(main);
  print->SetPrinters({});
  ShootModal("print_no_printer", [print] { print->Execute(); });
  print->SetPrinters({{u"Office LaserJet", u"Second floor, by the stairs", true}, {u"Photo printer", u"", false}});
  print->SetOptions({poPageNums, poSelection});
  print->SetCopies(2);
  ShootModal("print", [print] { print->Execute(); });
  auto* setup = TComponent::Create<TPrinterSetupDialog>(main);
  setup->SetPrinters({{u"Office LaserJet", u"Second floor, by the stairs", true}});
  ShootModal("print_setup", [setup] { setup->Execute(); });

  FreeApplication();
  return gWritten == 15 ? 0 : 1;
}

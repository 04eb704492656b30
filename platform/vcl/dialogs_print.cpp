// The print and printer setup dialogs, and the printers of the system's
// print service.
#include "platform/vcl/dialogs_print.h"

#include <dlfcn.h>

#include <algorithm>

#if __has_include(<cups/cups.h>)
#include <cups/cups.h>
#define KYT_HAVE_CUPS_HEADER 1
#endif

#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/dialog_parts.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] Printers

std::vector<TPrinterInfo> SystemPrinters() {
  std::vector<TPrinterInfo> out;
#ifdef KYT_HAVE_CUPS_HEADER
  // The library is loaded when the system has it, so that the pack runs
  // (without printers) where it has not.
  static void* lib = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
  // The static handle makes the load happen once per process, so a failed load is remembered too
  // and later calls end here.
  if (!lib) return out;
  using TGetDests = int (*)(cups_dest_t**);
  using TFreeDests = void (*)(int, cups_dest_t*);
  using TGetOption = const char* (*)(const char*, int, cups_option_t*);
  auto getDests = reinterpret_cast<TGetDests>(::dlsym(lib, "cupsGetDests"));
  auto freeDests = reinterpret_cast<TFreeDests>(::dlsym(lib, "cupsFreeDests"));
  auto getOption = reinterpret_cast<TGetOption>(::dlsym(lib, "cupsGetOption"));
  // A library without all three functions counts as having no printers, so none of them is called
  // through a null pointer.
  if (!getDests || !freeDests || !getOption) return out;
  cups_dest_t* dests = nullptr;
  // CUPS allocates the array and hands back its length; both go to freeDests below once the texts
  // have been converted into the result.
  int n = getDests(&dests);
  for (int i = 0; i < n; ++i) {
    if (dests[i].instance) continue;  // instances repeat their printer
    TPrinterInfo p;
    p.Name = Utf8ToKyt(dests[i].name ? dests[i].name : "");
    if (const char* info = getOption("printer-info", dests[i].num_options, dests[i].options)) p.Description = Utf8ToKyt(info);
    p.IsDefault = dests[i].is_default != 0;
    out.push_back(std::move(p));
  }
  if (dests) freeDests(n, dests);
  // True compares greater than false, so the default printer moves to index 0, where Execute finds
  // its fallback; the stable sort keeps the others in CUPS order. B, A (default), C becomes A, B,
  // C.
  std::stable_sort(out.begin(), out.end(), [](const TPrinterInfo& a, const TPrinterInfo& b) {
    return a.IsDefault > b.IsDefault;
  });
#endif
  return out;
}

// [SECTION] TPrinterDialogBase

TPrinterDialogBase::TPrinterDialogBase(TComponent* AOwner) : TModalDialog(AOwner) {}

// Builds the form, lets the derived class add its controls through BuildRest, runs it modally and
// copies the choice back into the fields. While Form() is still set, a second call answers false
// at once.
bool TPrinterDialogBase::Execute() {
  if (Form()) return false;
  // The flag decides, not the length of the list: an empty list given through SetPrinters stays
  // empty and leads to the no-printers state below. The combo box is filled in the same order, so
  // its item index is also the index into this vector.
  const std::vector<TPrinterInfo> printers = FPrintersGiven ? FPrinters : SystemPrinters();
  TForm* f = NewDialogForm(Caption(), 424, 288);
  TDialogGroup* group = AddGroup(f, u"Printer", Rect(8, 8, 416, 104));
  auto* list = TComponent::Create<TComboBox>(group);
  list->SetParent(group);
  list->SetBounds(64, 17, 332, 21);
  for (const TPrinterInfo& p : printers) list->Items()->Add(p.Name);
  AddLabel(group, u"&Name:", 10, 20, list);
  AddLabel(group, u"Status:", 10, 62);
  TLabel* status = AddLabel(group, u"", 64, 62);
  AddLabel(group, u"Where:", 10, 78);
  TLabel* where = AddLabel(group, u"", 64, 78);
  const auto showPrinter = [&] {
    Integer i = list->ItemIndex();
    status->SetCaption(i < 0 ? TKytString() : TKytString(printers[static_cast<size_t>(i)].IsDefault ? u"Default printer; ready" : u"Ready"));
    where->SetCaption(i < 0 ? TKytString() : printers[static_cast<size_t>(i)].Description);
  };
  // This handler refers to locals of Execute, so it must not be called after Execute returns.
  list->SetOnChange([&](TObject*) { showPrinter(); });
  TButton* ok = AddButton(f, u"OK", mrOk, 260, 256);
  ok->SetDefault(true);
  TButton* cancel = AddButton(f, u"Cancel", mrCancel, 341, 256);
  cancel->SetCancel(true);
  if (printers.empty()) {
    // Nothing to print on: the dialog says so and only Cancel is left.
    status->SetCaption(u"No printers are installed.");
    where->SetCaption(u"Add a printer to the system's print service to print.");
    ok->SetEnabled(false);
  } else {
    // Index 0 is the fallback when no name matches, which is the default printer in a list from
    // SystemPrinters that has one. With Office and Lab listed, "lab" picks 1 and "Attic" picks 0;
    // of equal names the last one wins.
    Integer pick = 0;
    for (size_t i = 0; i < printers.size(); ++i)
      if (SameText(printers[i].Name, FPrinterName)) pick = static_cast<Integer>(i);
    list->SetItemIndex(pick);
    showPrinter();
  }
  // The printer group ends at 104, so 112 leaves a gap of 8. The groups of both derived dialogs
  // are 130 high and end at 242, above the buttons at 256.
  BuildRest(f, 112);
  f->SetActiveControl(printers.empty() ? static_cast<TWinControl*>(cancel) : list);
  // Setting Can to false keeps the form open. The values are checked only for OK, so Cancel closes
  // the dialog even when a field holds an invalid value.
  f->SetOnCloseQuery([this, f](TObject*, bool& Can) { Can = f->ModalResult() != mrOk || ValidRest(); });
  return RunModalForm(f, nullptr, [&] {
           if (list->ItemIndex() < 0) return false;
           FPrinterName = printers[static_cast<size_t>(list->ItemIndex())].Name;
           ReadRest();
           return true;
         }) == TModalEnd::Chosen;
}

// [SECTION] TPrintDialog

void TPrintDialog::BuildRest(TForm* Form, Integer Top) {
  TDialogGroup* range = AddGroup(Form, u"Print range", Rect(8, Top, 226, Top + 130));
  FAll = AddRadio(range, u"&All", 10, 20, 120);
  FPages = AddRadio(range, u"Pa&ges", 10, 44, 60);
  FFromEdit = AddEdit(range, 104, 42, 36);
  FToEdit = AddEdit(range, 164, 42, 36);
  AddLabel(range, u"&from:", 74, 46, FFromEdit);
  AddLabel(range, u"&to:", 146, 46, FToEdit);
  FSelection = AddRadio(range, u"&Selection", 10, 70, 120);
  TDialogGroup* copies = AddGroup(Form, u"Copies", Rect(234, Top, 416, Top + 130));
  FCopiesEdit = AddEdit(copies, 120, 18, 48);
  AddLabel(copies, u"Number of &copies:", 10, 22, FCopiesEdit);
  FCollateCheck = AddCheckBox(copies, u"C&ollate", 10, 52, 120);
  // The options only enable or disable controls; which range button starts out checked follows
  // FPrintRange alone.
  FPages->SetEnabled(FOptions.Contains(poPageNums));
  FFromEdit->SetEnabled(FOptions.Contains(poPageNums));
  FToEdit->SetEnabled(FOptions.Contains(poPageNums));
  FSelection->SetEnabled(FOptions.Contains(poSelection));
  (FPrintRange == prPageNums ? FPages : FPrintRange == prSelection ? FSelection : FAll)->SetChecked(true);
  FFromEdit->SetText(FFromPage > 0 ? IntToStr(FFromPage) : TKytString());
  FToEdit->SetText(FToPage > 0 ? IntToStr(FToPage) : TKytString());
  FCopiesEdit->SetText(IntToStr(std::max(FCopies, 1)));
  FCollateCheck->SetChecked(FCollate);
}

bool TPrintDialog::ValidRest() {
  Integer copies = 0;
  if (!TryStrToInt(Trim(FCopiesEdit->Text()), copies) || copies < 1 || copies > 9999) {
    MessageDlg(u"The number of copies must be between 1 and 9999.", mtWarning, {mbOK});
    return false;
  }
  // The page fields matter only when Pages is chosen; leftovers in them do not block OK otherwise.
  if (!FPages->Checked()) return true;
  Integer from = 0, to = 0;
  // A limit of 0 or less is not applied on its side. With limits 1 and 10, 3 to 7 passes, 7 to 3
  // fails on the order and 5 to 12 fails on FMaxPage.
  bool ok = TryStrToInt(Trim(FFromEdit->Text()), from) && TryStrToInt(Trim(FToEdit->Text()), to) && from <= to &&
            (FMinPage <= 0 || from >= FMinPage) && (FMaxPage <= 0 || to <= FMaxPage);
  if (!ok) {
    MessageDlg(Format(u"The page range must lie between %d and %d.", {Int64(FMinPage), Int64(FMaxPage)}), mtWarning,
               {mbOK});
    return false;
  }
  return true;
}

void TPrintDialog::ReadRest() {
  // The results of the conversions are ignored because ValidRest has already accepted the same
  // texts.
  TryStrToInt(Trim(FCopiesEdit->Text()), FCopies);
  FCollate = FCollateCheck->Checked();
  FPrintRange = FPages->Checked() ? prPageNums : FSelection->Checked() ? prSelection : prAllPages;
  if (FPrintRange == prPageNums) {
    TryStrToInt(Trim(FFromEdit->Text()), FFromPage);
    TryStrToInt(Trim(FToEdit->Text()), FToPage);
  }
}

// [SECTION] TPrinterSetupDialog

namespace {
// The combo box lists these in this order, and ReadRest uses its item index as an index here.
const char16_t* const kPapers[] = {u"A4", u"A5", u"Letter", u"Legal", u"Executive", u"B5"};
}  // namespace

void TPrinterSetupDialog::BuildRest(TForm* Form, Integer Top) {
  TDialogGroup* paper = AddGroup(Form, u"Paper", Rect(8, Top, 226, Top + 130));
  FPaperList = TComponent::Create<TComboBox>(paper);
  FPaperList->SetParent(paper);
  FPaperList->SetBounds(52, 17, 156, 21);
  for (const char16_t* p : kPapers) FPaperList->Items()->Add(p);
  AddLabel(paper, u"Si&ze:", 10, 20, FPaperList);
  for (size_t i = 0; i < std::size(kPapers); ++i)
    if (SameText(kPapers[i], FPaperName)) FPaperList->SetItemIndex(static_cast<Integer>(i));
  TDialogGroup* orientation = AddGroup(Form, u"Orientation", Rect(234, Top, 416, Top + 130));
  FPortrait = AddRadio(orientation, u"P&ortrait", 10, 22, 120);
  TRadioButton* landscape = AddRadio(orientation, u"L&andscape", 10, 46, 120);
  (FOrientation == poPortrait ? FPortrait : landscape)->SetChecked(true);
}

void TPrinterSetupDialog::ReadRest() {
  FOrientation = FPortrait->Checked() ? poPortrait : poLandscape;
  // No selection leaves FPaperName alone, so a name that is not in kPapers is not replaced by an
  // empty one.
  if (FPaperList->ItemIndex() >= 0) FPaperName = kPapers[FPaperList->ItemIndex()];
}

// [SECTION] Published properties

KYT_DEFINE_CLASS(TPrinterDialogBase)
void TPrinterDialogBase::DefinePublished(TClassBuilder<TPrinterDialogBase>& B) {
  B.Prop(u"PrinterName", &TPrinterDialogBase::PrinterName, &TPrinterDialogBase::SetPrinterName);
}
KYT_DEFINE_CLASS(TPrintDialog)
void TPrintDialog::DefinePublished(TClassBuilder<TPrintDialog>& B) {
  using C = TPrintDialog;
  B.Prop(u"Copies", &C::Copies, &C::SetCopies)
      .Prop(u"Collate", &C::Collate, &C::SetCollate)
      .Prop(u"FromPage", &C::FromPage, &C::SetFromPage)
      .Prop(u"ToPage", &C::ToPage, &C::SetToPage)
      .Prop(u"MinPage", &C::MinPage, &C::SetMinPage)
      .Prop(u"MaxPage", &C::MaxPage, &C::SetMaxPage)
      .Prop(u"PrintRange", &C::PrintRange, &C::SetPrintRange)
      .Prop(u"Options", &C::Options, &C::SetOptions);
}
KYT_DEFINE_CLASS(TPrinterSetupDialog)
void TPrinterSetupDialog::DefinePublished(TClassBuilder<TPrinterSetupDialog>& B) {
  B.Prop(u"Orientation", &TPrinterSetupDialog::Orientation, &TPrinterSetupDialog::SetOrientation)
      .Prop(u"PaperName", &TPrinterSetupDialog::PaperName, &TPrinterSetupDialog::SetPaperName);
}

}  // namespace kyt

// The print dialogs: TPrintDialog (printer, page range, copies, collate)
// and TPrinterSetupDialog (printer, paper, orientation). The printers are
// those the system's print service knows (CUPS, loaded at run time when the
// system has it); without any the dialogs say so and cannot be confirmed.
// Printing itself is not done here: the dialogs answer the choice.
#pragma once

#include <vector>

#include "platform/rtl/sets.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/dialogs_modal.h"
#include "platform/vcl/forms.h"

namespace kyt {

class TCustomEdit;
class TCheckBox;
class TRadioButton;
class TComboBox;

struct TPrinterInfo {
  TKytString Name;
  TKytString Description;  // the printer's own text, or empty
  bool IsDefault = false;
};
// The printers the print service knows, the default one first; empty when
// there is no print service or no printer.
std::vector<TPrinterInfo> SystemPrinters();

enum TPrintRange { prAllPages, prSelection, prPageNums };
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = TSet<TPrintDialogOption>;
enum TPrinterOrientation { poPortrait, poLandscape };

// What both dialogs share: the printers listed and the one chosen.
class TPrinterDialogBase : public TModalDialog {
  KYT_PUBLISHED(TPrinterDialogBase, TModalDialog)

 public:
  explicit TPrinterDialogBase(TComponent* AOwner);
  // The printers listed; empty (the default) lists the system's.
  void SetPrinters(std::vector<TPrinterInfo> Value) { FPrinters = std::move(Value); FPrintersGiven = true; }
  // The chosen printer (on entry: the one to preselect; empty: the default).
  const TKytString& PrinterName() const { return FPrinterName; }
  void SetPrinterName(const TKytString& v) { FPrinterName = v; }
  // Shows the dialog; true when the user chose OK.
  bool Execute();

 protected:
  // Builds the dialog's own controls on Form below the printer group
  // (which ends at Top), and reads them back after OK.
  virtual void BuildRest(TForm*, Integer) {}
  virtual void ReadRest() {}
  virtual TKytString Caption() const { return u"Print"; }
  // False (after saying why) when the values cannot be accepted.
  virtual bool ValidRest() { return true; }

 private:
  std::vector<TPrinterInfo> FPrinters;
  bool FPrintersGiven = false;
  TKytString FPrinterName;
};

class TPrintDialog : public TPrinterDialogBase {
  KYT_PUBLISHED(TPrintDialog, TPrinterDialogBase)

 public:
  explicit TPrintDialog(TComponent* AOwner) : TPrinterDialogBase(AOwner) {}
  Integer Copies() const { return FCopies; }
  void SetCopies(Integer v) { FCopies = v; }
  bool Collate() const { return FCollate; }
  void SetCollate(bool v) { FCollate = v; }
  Integer FromPage() const { return FFromPage; }
  void SetFromPage(Integer v) { FFromPage = v; }
  Integer ToPage() const { return FToPage; }
  void SetToPage(Integer v) { FToPage = v; }
  Integer MinPage() const { return FMinPage; }
  void SetMinPage(Integer v) { FMinPage = v; }
  Integer MaxPage() const { return FMaxPage; }
  void SetMaxPage(Integer v) { FMaxPage = v; }
  TPrintRange PrintRange() const { return FPrintRange; }
  void SetPrintRange(TPrintRange v) { FPrintRange = v; }
  TPrintDialogOptions Options() const { return FOptions; }
  void SetOptions(TPrintDialogOptions v) { FOptions = v; }

 protected:
  void BuildRest(TForm* Form, Integer Top) override;
  void ReadRest() override;
  bool ValidRest() override;
  TKytString Caption() const override { return u"Print"; }

 private:
  Integer FCopies = 1, FFromPage = 0, FToPage = 0, FMinPage = 0, FMaxPage = 0;
  bool FCollate = false;
  TPrintRange FPrintRange = prAllPages;
  TPrintDialogOptions FOptions;
  TCustomEdit* FCopiesEdit = nullptr;
  TCustomEdit* FFromEdit = nullptr;
  TCustomEdit* FToEdit = nullptr;
  TCheckBox* FCollateCheck = nullptr;
  TRadioButton* FAll = nullptr;
  TRadioButton* FPages = nullptr;
  TRadioButton* FSelection = nullptr;
};

class TPrinterSetupDialog : public TPrinterDialogBase {
  KYT_PUBLISHED(TPrinterSetupDialog, TPrinterDialogBase)

 public:
  explicit TPrinterSetupDialog(TComponent* AOwner) : TPrinterDialogBase(AOwner) {}
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation v) { FOrientation = v; }
  // The paper's name ("A4", "Letter", ...).
  const TKytString& PaperName() const { return FPaperName; }
  void SetPaperName(const TKytString& v) { FPaperName = v; }

 protected:
  void BuildRest(TForm* Form, Integer Top) override;
  void ReadRest() override;
  TKytString Caption() const override { return u"Print Setup"; }

 private:
  TPrinterOrientation FOrientation = poPortrait;
  TKytString FPaperName = u"A4";
  TComboBox* FPaperList = nullptr;
  TRadioButton* FPortrait = nullptr;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TPrintRange, "prAllPages", "prSelection", "prPageNums")
KYT_ENUM_TYPEINFO(kyt::TPrintDialogOption, "poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp",
                  "poDisablePrintToFile")
KYT_ENUM_TYPEINFO(kyt::TPrinterOrientation, "poPortrait", "poLandscape")

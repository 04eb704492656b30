// The font dialog: family, style and size fields with their lists, the
// effects, a sample, OK and Cancel.
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawtext.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/dialog_parts.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/published.h"

namespace kyt {

namespace {

// The position is a two-bit code, 1 for italic plus 2 for bold. StylesOf and StyleIndexOf depend
// on it, so this order can't change alone.
const char16_t* const kStyleNames[] = {u"Regular", u"Italic", u"Bold", u"Bold Italic"};
constexpr Integer kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
struct TNamedColor {
  const char16_t* Name;
  TColor Color;
};
// TColor keeps red in its low byte, so 0x0000FF is red and 0xFF0000 blue. The position here is
// also the row in the color list, which drawing, Show and ApplyTo index by.
constexpr TNamedColor kColors[] = {
    {u"Black", 0x000000},  {u"Maroon", 0x000080}, {u"Green", 0x008000},  {u"Olive", 0x008080},
    {u"Navy", 0x800000},   {u"Purple", 0x800080}, {u"Teal", 0x808000},   {u"Gray", 0x808080},
    {u"Silver", 0xC0C0C0}, {u"Red", 0x0000FF},    {u"Lime", 0x00FF00},   {u"Yellow", 0x00FFFF},
    {u"Blue", 0xFF0000},   {u"Fuchsia", 0xFF00FF}, {u"Aqua", 0xFFFF00}, {u"White", 0xFFFFFF},
};

// Every index outside 1 to 3 gives the empty set, Regular. Strikeout and underline have no index;
// ApplyTo adds them from the check boxes.
TFontStyles StylesOf(Integer Index) {
  TFontStyles s;
  if (Index == 1 || Index == 3) s.Include(fsItalic);
  if (Index == 2 || Index == 3) s.Include(fsBold);
  return s;
}

// The inverse of StylesOf: italic and bold together give 1 + 2 = 3, "Bold Italic". Other styles
// are ignored.
Integer StyleIndexOf(TFontStyles S) { return (S.Contains(fsItalic) ? 1 : 0) + (S.Contains(fsBold) ? 2 : 0); }

// The sample: "AaBbYyZz" in the font being chosen, centred.
class TFontSample : public TGraphicControl {
 public:
  explicit TFontSample(TComponent* AOwner) : TGraphicControl(AOwner) {}
  TFont Sample;

 protected:
  void Paint() override {
    HDC dc = CanvasHandle(Canvas());
    if (!dc) return;
    TRect r = ClientRect();
    FillSolid(dc, r, clBtnFace);
    HGDIOBJ old = SelectObject(dc, Sample.Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Sample.Color())));
    // The state is saved with the sample font already selected, so RestoreDC has to run before the
    // old font goes back; in the other order it would select the sample font again.
    Integer saved = SaveDC(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    DrawTextW(dc, u"AaBbYyZz", 8, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    RestoreDC(dc, saved);
    SelectObject(dc, old);
  }
};

// The dialog's form and what its controls show.
class TFontChooser {
 public:
  // The lists are filtered before Build, which takes its row counts from them, and Show needs the
  // controls Build creates. Families arrives by value so that the names can be moved out of it.
  TFontChooser(const TFont& Start, TFontDialogOptions Options, Integer MinSize, Integer MaxSize,
               std::vector<TFontFamilyInfo> Families)
      : FOptions(Options), FMinSize(MinSize), FMaxSize(MaxSize) {
    for (TFontFamilyInfo& f : Families)
      if (!Options.Contains(fdFixedPitchOnly) || f.FixedPitch) FFamilies.push_back(std::move(f.Name));
    // A limit of zero or less leaves that side open. With fdLimitSize, limits 10 and 14 keep 10,
    // 11, 12 and 14, while 10 and 0 keep 10 up to 72.
    for (Integer s : kSizes)
      if (!Options.Contains(fdLimitSize) || ((MinSize <= 0 || s >= MinSize) && (MaxSize <= 0 || s <= MaxSize)))
        FSizes.push_back(s);
    Build();
    Show(Start);
  }
  // This class doesn't free the form; RunModalForm does. The form's handlers capture this, so the
  // chooser must live as long as the form.
  TForm* Form() const { return FForm; }
  // The choice, into Font.
  void Apply(TFont& Font) const { ApplyTo(Font, FamilyChosen()); }

  // The family field when it names a listed family (or nothing in the list
  // starts with it), else the family the typing selected.
  TKytString FamilyChosen() const {
    const TKytString typed = Trim(FFamilyEdit->Text());
    if (Listed(typed)) return typed;
    // A field change without a match leaves the old row selected, so the row counts only if it
    // still starts with the typed text. With "Courier New" selected, "Cour" gives "Courier New",
    // but "Xyz" comes back as typed.
    Integer row = FFamilyList->ItemIndex();
    if (row >= 0 && FFamilyList->FindPrefix(typed, row) == row) return FFamilies[static_cast<size_t>(row)];
    return typed;
  }
  // SameText ignores case, so "arial" counts as the listed "Arial".
  bool Listed(const TKytString& Family) const {
    return std::any_of(FFamilies.begin(), FFamilies.end(), [&](const TKytString& f) { return SameText(f, Family); });
  }

 private:
  // An unreadable or non-positive size, or no selected color, leaves that part of Font as it was.
  // The caller therefore picks the fallback through the font it passes in.
  void ApplyTo(TFont& Font, const TKytString& Family) const {
    Font.SetName(Family);
    Integer size = 0;
    if (TryStrToInt(Trim(FSizeEdit->Text()), size) && size > 0) Font.SetSize(size);
    // The style comes from the list row, not from the text of the style field, which only moves
    // the selection. No selection (-1) is taken as row 0, Regular.
    TFontStyles s = StylesOf(std::max<Integer>(FStyleList->ItemIndex(), 0));
    if (FStrikeOut->Checked()) s.Include(fsStrikeOut);
    if (FUnderline->Checked()) s.Include(fsUnderline);
    Font.SetStyle(s);
    if (FColorList->ItemIndex() >= 0) Font.SetColor(kColors[FColorList->ItemIndex()].Color);
  }

  TDialogList* AddList(Integer X, Integer Y, Integer W, Integer H) {
    auto* l = TComponent::Create<TDialogList>(FForm);
    l->SetParent(FForm);
    l->SetBounds(X, Y, W, H);
    return l;
  }

  // Handlers are attached last because they lead to UpdateSample, which reads the fields, lists
  // and check boxes and writes to FSample.
  void Build() {
    FForm = NewDialogForm(u"Font", 436, 292);
    FFamilyEdit = AddEdit(FForm, 8, 24, 160);
    FFamilyList = AddList(8, 45, 160, 112);
    FStyleEdit = AddEdit(FForm, 176, 24, 112);
    FStyleList = AddList(176, 45, 112, 112);
    FSizeEdit = AddEdit(FForm, 296, 24, 56);
    FSizeList = AddList(296, 45, 56, 112);
    TButton* ok = AddButton(FForm, u"OK", mrOk, 360, 24, 68);
    ok->SetDefault(true);
    AddButton(FForm, u"Cancel", mrCancel, 360, 53, 68)->SetCancel(true);
    AddLabel(FForm, u"&Font:", 8, 8, FFamilyEdit);
    AddLabel(FForm, u"Font st&yle:", 176, 8, FStyleEdit);
    AddLabel(FForm, u"&Size:", 296, 8, FSizeEdit);
    TDialogGroup* effects = AddGroup(FForm, u"Effects", Rect(8, 166, 176, 284));
    FStrikeOut = AddCheckBox(effects, u"Stri&keout", 10, 18, 150);
    FUnderline = AddCheckBox(effects, u"&Underline", 10, 38, 150);
    FColorList = TComponent::Create<TComboBox>(effects);
    FColorList->SetParent(effects);
    FColorList->SetBounds(10, 76, 148, 21);
    AddLabel(effects, u"&Color:", 10, 60, FColorList);
    // Without fdEffects the group is hidden but still exists, so Show and ApplyTo need no null
    // checks and the strikeout and underline of the starting font pass through.
    effects->SetVisible(FOptions.Contains(fdEffects));
    TDialogGroup* sample = AddGroup(FForm, u"Sample", Rect(184, 166, 428, 250));
    FSample = TComponent::Create<TFontSample>(sample);
    FSample->SetParent(sample);
    FSample->SetBounds(8, 18, 228, 58);

    FFamilyList->SetCount(static_cast<Integer>(FFamilies.size()));
    // The list asks for its text by row, so FFamilies must keep its order and size once the count
    // is set.
    FFamilyList->OnText = [this](Integer Row, Integer) { return FFamilies[static_cast<size_t>(Row)]; };
    FStyleList->SetCount(4);
    FStyleList->OnText = [](Integer Row, Integer) { return TKytString(kStyleNames[Row]); };
    FSizeList->SetCount(static_cast<Integer>(FSizes.size()));
    FSizeList->OnText = [this](Integer Row, Integer) { return IntToStr(FSizes[static_cast<size_t>(Row)]); };
    for (const TNamedColor& c : kColors) FColorList->Items()->Add(c.Name);
    FColorList->SetStyle(csOwnerDrawFixed);
    // The items were added in table order, so Row indexes kColors directly. The black fill remains
    // visible as a one-pixel frame: the swatch is 22 pixels wide, the color inside it 20.
    FColorList->SetOnDrawItem([](TComboBox*, HDC DC, Integer Row, const TRect& R, TOwnerDrawState) {
      TRect swatch = Rect(R.Left + 2, R.Top + 2, R.Left + 24, R.Bottom - 2);
      FillSolid(DC, swatch, clBlack);
      FillSolid(DC, Rect(swatch.Left + 1, swatch.Top + 1, swatch.Right - 1, swatch.Bottom - 1), kColors[Row].Color);
      TRect t = Rect(R.Left + 30, R.Top, R.Right, R.Bottom);
      DrawTextW(DC, kColors[Row].Name, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    });

    // A list shows its choice in its field; typing into a field selects the
    // first entry of the list that starts with what was typed.
    Pair(FFamilyEdit, FFamilyList);
    // Here "Bold" selects row 2, the first that starts with it, and "Bold I" moves on to row 3.
    Pair(FStyleEdit, FStyleList);
    Pair(FSizeEdit, FSizeList);
    for (TControl* c : {static_cast<TControl*>(FStrikeOut), static_cast<TControl*>(FUnderline)})
      c->SetOnClick([this](TObject*) { UpdateSample(); });
    FColorList->SetOnChange([this](TObject*) { UpdateSample(); });
    // Only closing with mrOk is checked, so Cancel works whatever the fields hold. A refusal keeps
    // the form open for correction, and Apply runs only after Valid has agreed.
    FForm->SetOnCloseQuery([this](TObject*, bool& Can) { Can = FForm->ModalResult() != mrOk || Valid(); });
  }

  // FSyncing marks a change made by code, so field and list don't answer each other. Picking a row
  // writes the field without starting a new search, and typing "Ar" selects a row without the list
  // completing the text under the user's hands.
  void Pair(TEdit* Edit, TDialogList* List) {
    List->OnChange = [this, Edit, List](TObject*) {
      if (!FSyncing && List->ItemIndex() >= 0) {
        FSyncing = true;
        Edit->SetText(List->OnText(List->ItemIndex(), 0));
        FSyncing = false;
      }
      UpdateSample();
    };
    Edit->SetOnChange([this, Edit, List](TObject*) {
      if (FSyncing) return;
      FSyncing = true;
      Integer found = List->FindPrefix(Edit->Text());
      if (found >= 0) List->SetItemIndex(found);
      FSyncing = false;
      UpdateSample();
    });
  }

  void Show(const TFont& Start) {
    // Held during the whole fill, so that setting a field can't make its handler pick a different
    // row.
    FSyncing = true;
    FFamilyEdit->SetText(Start.Name());
    // The whole name is tried before the prefix, since a prefix search for "Arial" could stop at
    // "Arial Black" if that came first.
    auto it = std::find_if(FFamilies.begin(), FFamilies.end(), [&](const TKytString& f) { return SameText(f, Start.Name()); });
    FFamilyList->SetItemIndex(it == FFamilies.end() ? FFamilyList->FindPrefix(Start.Name())
                                                     : static_cast<Integer>(it - FFamilies.begin()));
    Integer style = StyleIndexOf(Start.Style());
    FStyleList->SetItemIndex(style);
    FStyleEdit->SetText(kStyleNames[style]);
    FSizeEdit->SetText(IntToStr(Start.Size()));
    auto size = std::find(FSizes.begin(), FSizes.end(), Start.Size());
    // A size outside the list, such as 13, selects no row. It isn't lost, because ApplyTo reads
    // the field.
    FSizeList->SetItemIndex(size == FSizes.end() ? -1 : static_cast<Integer>(size - FSizes.begin()));
    FStrikeOut->SetChecked(Start.Style().Contains(fsStrikeOut));
    FUnderline->SetChecked(Start.Style().Contains(fsUnderline));
    Integer color = -1;
    // Comparing resolved values lets a system color match the table entry it currently stands for.
    // With no match the index stays -1 and ApplyTo leaves the color alone.
    for (size_t i = 0; i < std::size(kColors); ++i)
      if (ColorToRGB(kColors[i].Color) == ColorToRGB(Start.Color())) color = static_cast<Integer>(i);
    FColorList->SetItemIndex(color);
    FSyncing = false;
    FForm->SetActiveControl(FFamilyEdit);
    UpdateSample();
  }

  // Starts from the form's own font, so a half-typed size falls back to the form's size, and
  // clWindowText stands while no color is selected.
  void UpdateSample() {
    TFont f;
    f.Assign(*FForm->Font());
    f.SetColor(clWindowText);
    Apply(f);
    FSample->Sample.Assign(f);
    FSample->Invalidate();
  }

  // What OK accepts: a listed family when fdForceFontExist, a size that is
  // a number (within the limits with fdLimitSize).
  bool Valid() {
    // The same lookup Apply uses, so the name checked here is the name that gets set.
    const TKytString family = FamilyChosen();
    if (family.empty() || (FOptions.Contains(fdForceFontExist) && !Listed(family))) {
      MessageDlg(u"There is no font with that name.\nChoose a font from the list of fonts.", mtWarning, {mbOK});
      return false;
    }
    Integer size = 0;
    if (!TryStrToInt(Trim(FSizeEdit->Text()), size) || size <= 0) {
      MessageDlg(u"Size must be a number.", mtWarning, {mbOK});
      return false;
    }
    // As in the constructor, a limit of zero or less isn't tested: with 8 and 0, size 7 is refused
    // and 200 accepted.
    if (FOptions.Contains(fdLimitSize) && ((FMinSize > 0 && size < FMinSize) || (FMaxSize > 0 && size > FMaxSize))) {
      MessageDlg(Format(u"Size must be between %d and %d points.", {Int64(FMinSize), Int64(FMaxSize)}), mtWarning,
                 {mbOK});
      return false;
    }
    return true;
  }

  TFontDialogOptions FOptions;
  Integer FMinSize, FMaxSize;
  std::vector<TKytString> FFamilies;
  std::vector<Integer> FSizes;
  TForm* FForm = nullptr;
  TEdit *FFamilyEdit = nullptr, *FStyleEdit = nullptr, *FSizeEdit = nullptr;
  TDialogList *FFamilyList = nullptr, *FStyleList = nullptr, *FSizeList = nullptr;
  TComboBox* FColorList = nullptr;
  TCheckBox *FStrikeOut = nullptr, *FUnderline = nullptr;
  TFontSample* FSample = nullptr;
  bool FSyncing = false;
};

}  // namespace

KYT_DEFINE_CLASS(TFontDialog)
void TFontDialog::DefinePublished(TClassBuilder<TFontDialog>& B) {
  // Font has no setter because the dialog owns the object and Execute changes it in place.
  B.Prop(u"Font", &TFontDialog::Font, nullptr)
      .Prop(u"Options", &TFontDialog::Options, &TFontDialog::SetOptions)
      .Prop(u"MinFontSize", &TFontDialog::MinFontSize, &TFontDialog::SetMinFontSize)
      .Prop(u"MaxFontSize", &TFontDialog::MaxFontSize, &TFontDialog::SetMaxFontSize)
      .Prop(u"OnShow", &TFontDialog::OnShow, &TFontDialog::SetOnShow)
      .Prop(u"OnClose", &TFontDialog::OnClose, &TFontDialog::SetOnClose);
}

TFontDialog::TFontDialog(TComponent* AOwner) : TModalDialog(AOwner), FFont(std::make_unique<TFont>()) {}

// OnShow runs before the chooser reads the font, options and limits, so a handler can still change
// them for this run. OnClose follows OK and Cancel alike, after the form is freed; FFont changes
// only on OK.
bool TFontDialog::Execute() {
  if (Form()) return false;  // already running
  if (FOnShow) FOnShow(this);
  // FFamilies is copied into the parameter, so moving names out of it leaves the dialog's own list
  // whole for the next run.
  TFontChooser chooser(*FFont, FOptions, FMinFontSize, FMaxFontSize,
                       FFamilies.empty() ? InstalledFontFamilies() : FFamilies);
  const TModalEnd end = RunModalForm(chooser.Form(), nullptr, [&] {
    chooser.Apply(*FFont);
    return true;
  });
  // The dialog no longer exists here, so not even FOnClose may be read.
  if (end == TModalEnd::DialogFreed) return false;
  if (FOnClose) FOnClose(this);
  return end == TModalEnd::Chosen;
}

}  // namespace kyt

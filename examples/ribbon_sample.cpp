/*
 * Builds a form with a ribbon from a form description held as text, and answers its commands by
 * recording them instead of doing real work. RegisterRibbonSampleForm has to run first, since it
 * registers the text and the classes named in it; the table in DefinePublished then ties names in
 * the text to handlers and members. Once the text is read, Loaded has two image lists drawn and
 * hands them to the ribbon. Ordinary items and the style actions end in handlers that store the
 * caption, raise a shared counter and write to the status label.
 */
#include "examples/ribbon_sample.h"

#include "platform/gdi/canvas.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"

namespace kyt {

namespace {

// Small buttons with ImageIndex, large ones too; the lists are filled by
// MakeRibbonSampleImages.
const char* const kSampleForm = R"(object RibbonSampleForm: TRibbonSampleForm
  Caption = 'Ribbon sample'
  ClientWidth = 774
  ClientHeight = 420
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'Tahoma'
  KeyPreview = True
  object Ribbon1: TRibbon
    Width = 774
    Height = 145
    Caption = 'Ribbon sample'
    Font.Height = -11
    Font.Name = 'Tahoma'
    TabIndex = 0
    ApplicationMenu = AppMenu
    QuickAccessToolbar = Qat
    ActionManager = ActionManager1
    Tabs = <
      item
        Caption = 'Home'
        KeyTip = 'H'
        Page = HomePage
      end
      item
        Caption = 'Control Types'
        KeyTip = 'C'
        Page = ControlsPage
      end
      item
        Caption = 'Styles'
        KeyTip = 'T'
        Page = StylesPage
      end>
    object SpinLeft: TSpinEdit
      Width = 50
      MaxValue = 100
      Value = 0
    end
    object SpinRight: TSpinEdit
      Width = 50
      MaxValue = 100
      Value = 0
    end
    object SpinBefore: TSpinEdit
      Width = 50
      MaxValue = 100
      Value = 6
    end
    object SpinAfter: TSpinEdit
      Width = 50
      MaxValue = 100
      Value = 6
    end
    object DateTimePicker1: TDateTimePicker
      Width = 130
    end
    object TreeView1: TTreeView
      Width = 130
      Items.Strings = (
        'Documents'
        #9'Letters'
        'Pictures')
    end
  end
  object ActionManager1: TActionManager
    object FontDialogActn: TAction
      Caption = '&Font...'
      OnExecute = FontDialogLaunch
    end
    object LunaStyleActn: TAction
      Caption = '&Luna'
      Category = 'Style'
      AutoCheck = True
      Checked = True
      GroupIndex = 10
      ImageIndex = 29
      OnExecute = ActionExecute
    end
    object ObsidianStyleActn: TAction
      Caption = '&Obsidian'
      Category = 'Style'
      AutoCheck = True
      GroupIndex = 10
      ImageIndex = 30
      OnExecute = ActionExecute
    end
    object SilverStyleActn: TAction
      Caption = '&Silver'
      Category = 'Style'
      AutoCheck = True
      GroupIndex = 10
      ImageIndex = 31
      OnExecute = ActionExecute
    end
  end
  object StatusLabel: TLabel
    Left = 12
    Top = 160
    Caption = 'Ready.'
  end
  object AppMenu: TRibbonApplicationMenuBar
    Items = <
      item
        Caption = '&New'
        KeyTip = 'N'
        ImageIndex = 0
        OnExecute = ItemExecute
      end
      item
        Caption = '&Open'
        KeyTip = 'O'
        ImageIndex = 1
        OnExecute = ItemExecute
      end
      item
        Caption = '&Save'
        KeyTip = 'S'
        ImageIndex = 2
        OnExecute = ItemExecute
      end
      item
        Caption = 'Save &As'
        KeyTip = 'A'
        ImageIndex = 3
        ButtonType = btSplit
        OnExecute = ItemExecute
        Items = <
          item
            Caption = '&Save As RTF'
            KeyTip = 'S'
            OnExecute = ItemExecute
          end
          item
            Caption = 'S&ave As Text'
            KeyTip = 'A'
            OnExecute = ItemExecute
          end>
      end
      item
        Caption = '&Print'
        KeyTip = 'P'
        ImageIndex = 4
        ButtonType = btSplit
        OnExecute = ItemExecute
        Items = <
          item
            Caption = '&Quick Print'
            KeyTip = 'Q'
            OnExecute = ItemExecute
          end
          item
            Caption = 'Pr&int Preview'
            KeyTip = 'V'
            OnExecute = ItemExecute
          end>
      end
      item
        Caption = '&Close'
        KeyTip = 'C'
        ImageIndex = 5
        OnExecute = ItemExecute
      end>
    OptionItems = <
      item
        Caption = 'E&xit Ribbon Sample'
        KeyTip = 'X'
        OnExecute = ExitExecute
      end>
  end
  object Qat: TRibbonQuickAccessToolbar
    Items = <
      item
        Caption = 'Undo'
        ImageIndex = 6
        OnExecute = ItemExecute
      end
      item
        Caption = 'Save'
        ImageIndex = 2
        OnExecute = ItemExecute
      end>
  end
  object HomePage: TRibbonPage
    Groups = <
      item
        Caption = 'Clipboard'
        Items = <
          item
            Caption = '&Paste'
            KeyTip = 'V'
            ButtonSize = bsLarge
            ButtonType = btSplit
            ImageIndex = 7
            OnExecute = ItemExecute
            Items = <
              item
                Caption = '&Paste'
                KeyTip = 'P'
                OnExecute = ItemExecute
              end
              item
                Caption = 'Paste as &Special...'
                KeyTip = 'S'
                OnExecute = ItemExecute
              end
              item
                Caption = 'Paste as &Hyperlink'
                KeyTip = 'H'
                OnExecute = ItemExecute
              end>
          end
          item
            Caption = 'Cu&t'
            KeyTip = 'X'
            ImageIndex = 8
            OnExecute = ItemExecute
          end
          item
            Caption = '&Copy'
            KeyTip = 'C'
            ImageIndex = 9
            OnExecute = ItemExecute
          end
          item
            Caption = '&Delete'
            KeyTip = 'D'
            ImageIndex = 10
            OnExecute = ItemExecute
          end>
      end
      item
        Caption = 'Font'
        KeyTip = 'FN'
        DialogKeyTip = 'FN'
        Rows = 2
        DialogAction = FontDialogActn
        Items = <
          item
            Caption = '&Grow Font'
            KeyTip = 'FG'
            ShowCaption = False
            ImageIndex = 11
            OnExecute = ItemExecute
          end
          item
            Caption = 'S&hrink Font'
            KeyTip = 'FK'
            ShowCaption = False
            ImageIndex = 12
            OnExecute = ItemExecute
          end
          item
            Caption = 'High&light Color'
            KeyTip = 'I'
            ShowCaption = False
            ImageIndex = 13
            OnExecute = ItemExecute
          end
          item
            Caption = 'F&ont Color'
            KeyTip = 'FC'
            ShowCaption = False
            ImageIndex = 14
            OnExecute = ItemExecute
          end
          item
            Caption = 'Ch&ange Case'
            KeyTip = '7'
            ShowCaption = False
            ButtonType = btDropDown
            ImageIndex = 15
            Items = <
              item
                Caption = '&Sentence case.'
                KeyTip = 'S'
                OnExecute = ItemExecute
              end
              item
                Caption = '&lowercase'
                KeyTip = 'L'
                OnExecute = ItemExecute
              end
              item
                Caption = '&UPPERCASE'
                KeyTip = 'U'
                OnExecute = ItemExecute
              end
              item
                Caption = '&Capitalize Each Word'
                KeyTip = 'C'
                OnExecute = ItemExecute
              end
              item
                Caption = '&tOGGLE cASE'
                KeyTip = 'T'
                OnExecute = ItemExecute
              end>
          end
          item
            Caption = 'Bold'
            KeyTip = '1'
            ShowCaption = False
            NewRow = True
            AutoCheck = True
            ImageIndex = 16
            OnExecute = ItemExecute
          end
          item
            Caption = 'Italic'
            KeyTip = '2'
            ShowCaption = False
            AutoCheck = True
            ImageIndex = 17
            OnExecute = ItemExecute
          end
          item
            Caption = 'Underline'
            KeyTip = '3'
            ShowCaption = False
            AutoCheck = True
            ImageIndex = 18
            OnExecute = ItemExecute
          end
          item
            Caption = 'Strikeout'
            KeyTip = '4'
            ShowCaption = False
            AutoCheck = True
            ImageIndex = 19
            OnExecute = ItemExecute
          end
          item
            Caption = 'Subsc&ript'
            KeyTip = '5'
            ShowCaption = False
            ImageIndex = 20
            OnExecute = ItemExecute
          end
          item
            Caption = 'Su&perscript'
            KeyTip = '6'
            ShowCaption = False
            ImageIndex = 21
            OnExecute = ItemExecute
          end>
      end
      item
        Caption = 'Paragraph'
        Rows = 2
        Items = <
          item
            Caption = 'Bullets'
            KeyTip = 'U'
            ShowCaption = False
            ImageIndex = 22
            OnExecute = ItemExecute
          end
          item
            Caption = '&Numbering'
            KeyTip = 'N'
            ShowCaption = False
            CommandStyle = csGallery
            ButtonType = btSplit
            ImageIndex = 23
            OnExecute = ItemExecute
            Items = <
              item
                Caption = '&Number Gallery'
                CommandStyle = csSeparator
              end
              item
                Caption = '1. 2. 3.'
                OnExecute = ItemExecute
              end
              item
                Caption = 'a) b) c)'
                OnExecute = ItemExecute
              end
              item
                Caption = 'I. II. III.'
                OnExecute = ItemExecute
              end
              item
                Caption = 'A. B. C.'
                OnExecute = ItemExecute
              end
              item
                Caption = '1) 2) 3)'
                OnExecute = ItemExecute
              end
              item
                Caption = 'i. ii. iii.'
                OnExecute = ItemExecute
              end
              item
                Caption = 'a. b. c.'
                OnExecute = ItemExecute
              end
              item
                Caption = '(1) (2) (3)'
                OnExecute = ItemExecute
              end>
          end
          item
            Caption = 'Align Left'
            KeyTip = 'AL'
            ShowCaption = False
            NewRow = True
            GroupIndex = 1
            Checked = True
            ImageIndex = 24
            OnExecute = ItemExecute
          end
          item
            Caption = 'Center'
            KeyTip = 'AC'
            ShowCaption = False
            GroupIndex = 1
            ImageIndex = 25
            OnExecute = ItemExecute
          end
          item
            Caption = 'Align Right'
            KeyTip = 'AR'
            ShowCaption = False
            GroupIndex = 1
            ImageIndex = 26
            OnExecute = ItemExecute
          end>
      end
      item
        Caption = 'Editing'
        Items = <
          item
            Caption = '&Find'
            KeyTip = 'FD'
            ImageIndex = 27
            OnExecute = ItemExecute
          end
          item
            Caption = '&Replace'
            KeyTip = 'R'
            ImageIndex = 28
            OnExecute = ItemExecute
          end>
      end>
  end
  object ControlsPage: TRibbonPage
    Groups = <
      item
        Caption = 'Radio Buttons'
        Items = <
          item
            Caption = '&RadioAction1'
            KeyTip = 'R1'
            CommandStyle = csRadioButton
            GroupIndex = 2
            Checked = True
            OnExecute = ItemExecute
          end
          item
            Caption = 'R&adioAction2'
            KeyTip = 'R2'
            CommandStyle = csRadioButton
            GroupIndex = 2
            OnExecute = ItemExecute
          end
          item
            Caption = 'Ra&dioAction3'
            KeyTip = 'R3'
            CommandStyle = csRadioButton
            GroupIndex = 2
            OnExecute = ItemExecute
          end>
      end
      item
        Caption = 'Checkboxes'
        Items = <
          item
            Caption = '&CheckboxAction1'
            KeyTip = 'C1'
            CommandStyle = csCheckBox
            OnExecute = ItemExecute
          end
          item
            Caption = 'C&heckboxAction2'
            KeyTip = 'C2'
            CommandStyle = csCheckBox
            Checked = True
            OnExecute = ItemExecute
          end
          item
            Caption = 'Ch&eckboxAction3'
            KeyTip = 'C3'
            CommandStyle = csCheckBox
            OnExecute = ItemExecute
          end>
      end
      item
        Caption = 'Spin Edit'
        Items = <
          item
            Caption = '&Indent'
            CommandStyle = csText
            FontColor = 7214336
          end
          item
            Caption = '&Left:'
            KeyTip = 'IL'
            CommandStyle = csControl
            Control = SpinLeft
            LabelWidth = 70
            Width = 120
          end
          item
            Caption = '&Right:'
            KeyTip = 'IR'
            CommandStyle = csControl
            Control = SpinRight
            LabelWidth = 70
            Width = 120
          end
          item
            CommandStyle = csSeparator
          end
          item
            Caption = '&Spacing'
            CommandStyle = csText
            FontColor = 7214336
          end
          item
            Caption = '&Before:'
            KeyTip = 'SB'
            CommandStyle = csControl
            Control = SpinBefore
            LabelWidth = 70
            Width = 120
          end
          item
            Caption = '&After:'
            KeyTip = 'SA'
            CommandStyle = csControl
            Control = SpinAfter
            LabelWidth = 70
            Width = 120
          end>
      end
      item
        Caption = 'Other Controls'
        Items = <
          item
            Caption = '&DateTimePicker1'
            KeyTip = 'DT'
            CommandStyle = csControl
            Control = DateTimePicker1
            Width = 250
          end
          item
            Caption = '&TreeView1'
            KeyTip = 'TV'
            CommandStyle = csControl
            Control = TreeView1
            Width = 250
          end>
      end>
  end
  object StylesPage: TRibbonPage
    Groups = <
      item
        Caption = 'Ribbon Style'
        Items = <
          item
            Action = LunaStyleActn
            KeyTip = 'L'
            ButtonSize = bsLarge
          end
          item
            Action = ObsidianStyleActn
            KeyTip = 'O'
            ButtonSize = bsLarge
          end
          item
            Action = SilverStyleActn
            KeyTip = 'S'
            ButtonSize = bsLarge
          end>
      end>
  end
end
)";

}  // namespace

// Creates no controls: they come from the form description, which is read after construction. Code
// that needs Ribbon1 or another published member belongs in Loaded, not here.
TRibbonSampleForm::TRibbonSampleForm(TComponent* AOwner) : TForm(AOwner) {}

// Frees nothing by hand, because the image lists made in Loaded have the form as their owner and
// go with it.
TRibbonSampleForm::~TRibbonSampleForm() = default;

// Watches for the ribbon going away before the form does. Without this, Ribbon1 would keep its old
// value and point at a destroyed component instead of testing as null.
void TRibbonSampleForm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == Ribbon1) Ribbon1 = nullptr;
}

// Finishes the form once its description has been read and the published members are bound. The
// description refers to pictures only by ImageIndex and holds no image list, so both lists are
// made here and given to the ribbon.
void TRibbonSampleForm::Loaded() {
  TForm::Loaded();
  FSmall = TComponent::Create<TImageList>(this);
  FLarge = TComponent::Create<TImageList>(this);
  // Must come before the pictures are made: MakeRibbonSampleImages sizes each bitmap by the width
  // the list has at that moment, so a later change would not fit the pictures already added.
  FLarge->SetSize(32, 32);
  MakeRibbonSampleImages(*FSmall, *FLarge);
  if (Ribbon1) {
    Ribbon1->SetSmallImages(FSmall);
    Ribbon1->SetLargeImages(FLarge);
  }
}

// Handler of the menu, toolbar and page items that name ItemExecute. It performs no command but
// leaves a trace of it: the caption without its ampersand, a count and the status text. '&Paste'
// on the button and '&Paste' in its menu both give Paste, so the caption alone does not tell them
// apart.
void TRibbonSampleForm::ItemExecute(TObject* Sender) {
  // StripHotkey turns 'Cu&t' into Cut. With a sender that is no ribbon item, the cast yields null
  // and LastExecuted keeps the former caption, while the count and the label are still updated.
  if (auto* item = dynamic_cast<TRibbonItem*>(Sender)) LastExecuted = StripHotkey(item->Caption());
  ++Executions;
  if (StatusLabel) StatusLabel->SetCaption(u"Executed: " + LastExecuted);
}

// Does the same for senders that are actions, whose caption comes from TCustomAction instead of
// TRibbonItem. The Luna, Obsidian and Silver actions name it, and running one only reports the
// caption; nothing here switches the ribbon's style. It shares LastExecuted and Executions with
// ItemExecute, so both kinds of command form one sequence.
void TRibbonSampleForm::ActionExecute(TObject* Sender) {
  if (auto* action = dynamic_cast<TCustomAction*>(Sender)) LastExecuted = StripHotkey(action->Caption());
  ++Executions;
  if (StatusLabel) StatusLabel->SetCaption(u"Executed: " + LastExecuted);
}

// Closes the form for the 'E&xit Ribbon Sample' entry among the menu's OptionItems. It leaves
// Executions and LastExecuted alone.
void TRibbonSampleForm::ExitExecute(TObject*) { Close(); }

// Reached through FontDialogActn, which the Font group names as its DialogAction. No dialog opens
// here; the launch is counted apart from Executions, and the status text does not change.
void TRibbonSampleForm::FontDialogLaunch(TObject*) { ++DialogLaunches; }

KYT_DEFINE_CLASS(TRibbonSampleForm)
void TRibbonSampleForm::DefinePublished(TClassBuilder<TRibbonSampleForm>& B) {
  using C = TRibbonSampleForm;
  // The strings must match the description: 'OnExecute = ItemExecute' finds its method through the
  // first entry, and 'object Ribbon1' its member through the field of that name. Components not
  // listed, such as SpinRight, AppMenu or SilverStyleActn, are in the description all the same but
  // are tied to no member by this table. A new handler in the text needs an entry here.
  B.Method(u"ItemExecute", &C::ItemExecute)
      .Method(u"ActionExecute", &C::ActionExecute)
      .Method(u"ExitExecute", &C::ExitExecute)
      .Method(u"FontDialogLaunch", &C::FontDialogLaunch)
      .Field(u"Ribbon1", &C::Ribbon1)
      .Field(u"HomePage", &C::HomePage)
      .Field(u"ControlsPage", &C::ControlsPage)
      .Field(u"StylesPage", &C::StylesPage)
      .Field(u"SpinLeft", &C::SpinLeft)
      .Field(u"StatusLabel", &C::StatusLabel)
      .Field(u"LunaStyleActn", &C::LunaStyleActn)
      .Field(u"ObsidianStyleActn", &C::ObsidianStyleActn);
}

// Has to run before the form is created, so that the reader knows the text for TRibbonSampleForm
// and the classes named in it, such as TRibbon, TSpinEdit and TAction.
void RegisterRibbonSampleForm() {
  RegisterStandardClasses();
  RegisterRibbonClasses();
  // Keeps a second call from registering the text twice, and lets a description registered earlier
  // under this name stand. The text is held in UTF-8 and converted on the way in.
  if (!HasFormDescription(u"TRibbonSampleForm"))
    RegisterFormDescription(u"TRibbonSampleForm", Utf8ToKyt(kSampleForm), u"ribbon_sample.kfm");
}

// Adds 32 pictures to each list, numbered 0 to 31 like the ImageIndex values in the form
// description, whose highest is 31 on the Silver action. Eight colors times four shapes give 32
// different pairs; a picture 32 would repeat picture 0. The pictures are appended, so the numbers
// fit only if both lists start empty.
void MakeRibbonSampleImages(TCustomImageList& Small, TCustomImageList& Large) {
  // Pictures of a few shapes in a few colors: enough to tell the buttons apart.
  static const TColor kColors[] = {0x2D7FE0, 0x3AA84A, 0xC8642A, 0x9D3FB0, 0x2AA8C8, 0x3050D0, 0x808030, 0x5A5AD8};
  // The remainder of i by 8 picks the color and the quotient the shape: picture 7, used by Paste,
  // is a round rectangle in the last color, picture 29 a rectangle in the sixth.
  for (Integer i = 0; i < 32; ++i) {
    // Both lists are filled in the same pass, so one index means the same picture in either size
    // and a button can change between small and large without another ImageIndex.
    for (TCustomImageList* list : {&Small, &Large}) {
      // Only the width is read and used for both sides, so the lists are expected to hold square
      // pictures.
      const Integer s = list->Width();
      TBitmap bmp(s, s, pf24bit);
      TCanvas* c = bmp.Canvas();
      // Fuchsia marks what is to be transparent; AddMasked below is given the same color. The
      // fills, the halved outlines and the white dot all differ from it, so no part of a shape is
      // lost.
      c->Brush()->SetColor(clFuchsia);
      c->FillRect({0, 0, s, s});
      const TColor color = kColors[i % 8];
      // Outlines in the fill color at half brightness. Shifting halves the three channels at once,
      // but lets the low bit of one slip into the top of the next, which the mask removes:
      // 0x2D7FE0 shifts to 0x16BFF0 and becomes 0x163F70.
      c->Pen()->SetColor(static_cast<TColor>((color >> 1) & 0x7F7F7F));
      c->Brush()->SetColor(color);
      // An eighth of the side as margin: 4 for 32 pixels, 2 for 16. Integer division makes it 0
      // below 8, where shapes would touch the edge.
      const Integer m = s / 8;
      // Changes shape after every eight pictures: 0 to 7, 8 to 15, 16 to 23 and 24 to 31. The
      // remainder keeps the choice within the four cases if the loop is made longer.
      switch ((i / 8) % 4) {
        case 0:
          c->RoundRect({m, m, s - m, s - m}, s / 3, s / 3);
          break;
        case 1:
          c->Ellipse({m, m, s - m, s - m});
          break;
        case 2:
          c->Polygon({{s / 2, m}, {s - m, s - m}, {m, s - m}});
          break;
        default:
          // Twice the margin above and below makes this one flat, 24 by 16 for 32 pixels, and so
          // distinct from the 24 by 24 round rectangle.
          c->Rectangle({m, 2 * m, s - m, s - 2 * m});
          break;
      }
      // Pen and brush both turn white, or the dot would get the dark outline of the shape beneath
      // it.
      c->Brush()->SetColor(clWhite);
      c->Pen()->SetColor(clWhite);
      c->Ellipse({s / 2 - s / 8, s / 2 - s / 8, s / 2 + s / 8, s / 2 + s / 8});
      list->AddMasked(&bmp, clFuchsia);
    }
  }
}

}  // namespace kyt

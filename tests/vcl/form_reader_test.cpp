// The form-description reader: creation order, the loading protocol, every
// property kind and the errors it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {

// Feeds short text descriptions to the form reader and checks the forms it builds, or the error it
// raises. A probe component publishes one property of each kind and writes its creation, loading
// and notifications to the shared log gLog, so a test can compare a whole order of events as one
// list. Component classes and the description are registered by name first;
// Application->CreateForm then builds the form from them. The last test needs no form and sets the
// same properties through their text access.
enum TProbeKind { pkNone, pkFirst, pkSecond };
// Three flags let a test leave out the middle one, as in [pfA, pfC].
enum TProbeFlag { pfA, pfB, pfC };
using TProbeFlags = TSet<TProbeFlag>;
}  // namespace kyt
// The texts follow the order of the enumerators. A name that is not listed, such as pkThird, is
// refused by the reader.
KYT_ENUM_TYPEINFO(kyt::TProbeKind, "pkNone", "pkFirst", "pkSecond")
KYT_ENUM_TYPEINFO(kyt::TProbeFlag, "pfA", "pfB", "pfC")

namespace kyt {
namespace {

// Global because the reader creates the probes itself and a test cannot hand them a log. It grows
// until a test or the fixture clears it.
std::vector<std::string> gLog;

// The collection in TProbe creates one of these through its factory for each "item" block of a
// description.
class TProbeItem : public TCollectionItem {
  KYT_PUBLISHED(TProbeItem, TCollectionItem)

 public:
  explicit TProbeItem(TCollection* c) : TCollectionItem(c) {}
  TKytString FCaption;
};

// A component that publishes one property of each kind and records what
// happens to it.
class TProbe : public TComponent {
  KYT_PUBLISHED(TProbe, TComponent)

 public:
  // The entry is written in the constructor, before the component hears of its own insertion into
  // the owner.
  explicit TProbe(TComponent* AOwner) : TComponent(AOwner), FItems(this, TCollection::FactoryOf<TProbeItem>()) {
    gLog.push_back("create");
  }
  void Loaded() override {
    // Logged before the inherited call, so the entry shows the state in which Loaded was entered.
    gLog.push_back("loaded " + KytToUtf8(Name()) + (HasState(csLoading) ? " loading" : ""));
    TComponent::Loaded();
  }
  // The one property here written through a setter that logs, which shows that values arrive while
  // csLoading is still set.
  void SetCount(Integer v) {
    gLog.push_back(std::string("Count while ") + (HasState(csLoading) ? "loading" : "not loading"));
    FCount = v;
  }
  Integer Count() const { return FCount; }
  Integer FCount = 0;
  bool FFlag = false;
  TProbeKind FKind = pkNone;
  TProbeFlags FFlags;
  Integer FColor = 0;
  double FRatio = 0;
  TKytString FText;
  char16_t FChar = 0;
  TNotifyEvent FOnPing;
  // A reference to another component, found by its name. The probe does not own it.
  TComponent* FBuddy = nullptr;
  TCollection FItems;
  // Hands out the collection itself, so the reader adds items to it in place. The cast is needed
  // because the getter is const.
  TCollection* Items() const { return const_cast<TCollection*>(&FItems); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // A component without a name yet is logged as "?". The other component's name can be empty
    // too, and then the entry ends with a space.
    gLog.push_back(KytToUtf8(Name().empty() ? TKytString(u"?") : Name()) +
                   (Operation == TOperation::opInsert ? " hears insert of " : " hears remove of ") +
                   (AComponent == this ? std::string("itself") : KytToUtf8(AComponent->Name())));
  }
};

KYT_DEFINE_CLASS(TProbeItem)
void TProbeItem::DefinePublished(TClassBuilder<TProbeItem>& B) { B.Prop(u"Caption", &TProbeItem::FCaption, &TProbeItem::FCaption); }

KYT_DEFINE_CLASS(TProbe)
void TProbe::DefinePublished(TClassBuilder<TProbe>& B) {
  using C = TProbe;
  // Apart from Count and Items, the properties name the field as both getter and setter. Color is
  // an Integer with its own kind, which lets text such as clBtnFace stand for the number. Items
  // has no setter.
  B.Prop(u"Count", &C::Count, &C::SetCount)
      .Prop(u"Flag", &C::FFlag, &C::FFlag)
      .Prop(u"Kind", &C::FKind, &C::FKind)
      .Prop(u"Flags", &C::FFlags, &C::FFlags)
      .ColorProp(u"Color", &C::FColor, &C::FColor)
      .Prop(u"Ratio", &C::FRatio, &C::FRatio)
      .Prop(u"Text", &C::FText, &C::FText)
      .Prop(u"Char", &C::FChar, &C::FChar)
      .Prop(u"OnPing", &C::FOnPing, &C::FOnPing)
      .Prop(u"Buddy", &C::FBuddy, &C::FBuddy)
      .Prop(u"Items", &C::Items, nullptr);
}

class TProbeForm : public TForm {
  KYT_PUBLISHED(TProbeForm, TForm)

 public:
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) {}
  void FormCreate(TObject*) { gLog.push_back("OnCreate"); }
  // Takes the sender for a component without a check, so OnPing may only be fired with one.
  void Ping(TObject* Sender) { gLog.push_back("ping from " + KytToUtf8(static_cast<TComponent*>(Sender)->Name())); }
  // Published with one parameter too many, so that looking it up by name succeeds and tying it to
  // OnPing fails.
  void WrongSignature(TObject*, Integer) {}
  // The reader sets these fields when a component of the same name is read. They stay null when
  // the description has none.
  TProbe* First = nullptr;
  TButton* Button1 = nullptr;
};

KYT_DEFINE_CLASS(TProbeForm)
void TProbeForm::DefinePublished(TClassBuilder<TProbeForm>& B) {
  B.Method(u"FormCreate", &TProbeForm::FormCreate)
      .Method(u"Ping", &TProbeForm::Ping)
      .Method(u"WrongSignature", &TProbeForm::WrongSignature)
      .Field(u"First", &TProbeForm::First)
      .Field(u"Button1", &TProbeForm::Button1);
}

class FormReader : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    RegisterStandardClasses();
    // Only the probe is added to the standard classes. The form's class comes from the type of the
    // pointer given to CreateForm.
    RegisterClass(TProbe::StaticClassInfo());
  }
  void TearDown() override {
    // The description is registered apart from the application, so it is taken back here and
    // cannot reach a later test.
    UnregisterFormDescription(u"TProbeForm");
    FreeApplication();
  }
  TProbeForm* Create(const char* text) {
    // Has to come before CreateForm, which looks the description up by the form's class name.
    RegisterFormDescription(u"TProbeForm", KS(text), u"probe.kfm");
    TProbeForm* f = nullptr;
    Application->CreateForm(f);
    return f;
  }
};

TEST_F(FormReader, CreatesInOrderThenLoadedInCreationOrderThenOnCreate) {
  Create(
      "object ProbeForm: TProbeForm\n"
      "  OnCreate = FormCreate\n"
      "  object First: TProbe\n"
      "    Count = 1\n"
      "  end\n"
      "  object Second: TProbe\n"
      "    Count = 2\n"
      "  end\n"
      "end\n");
  // First is created and given its Count before Second exists. Loaded waits until both have been
  // read, and OnCreate runs last although it is the first property in the text.
  std::vector<std::string> want = {
      "create",
      // The new component hears its own insertion (before it has a name).
      "? hears insert of itself",
      "Count while loading",
      "create",
      // Owned components hear of an insertion in reverse order.
      "? hears insert of itself",
      "First hears insert of ",
      "Count while loading",
      "loaded First loading",
      "loaded Second loading",
      "OnCreate",
  };
  EXPECT_EQ(gLog, want);
}

TEST_F(FormReader, PublishedFieldsAndControlsGetTheirComponents) {
  TProbeForm* f = Create(
      "object ProbeForm: TProbeForm\n"
      "  Caption = 'Probe'\n"
      "  ClientWidth = 200\n"
      "  ClientHeight = 120\n"
      "  object First: TProbe\n"
      "  end\n"
      "  object Button1: TButton\n"
      "    Left = 10\n"
      "    Top = 12\n"
      "    Caption = 'OK'\n"
      "  end\n"
      "end\n");
  ASSERT_NE(f->First, nullptr);
  EXPECT_EQ(f->First->Name(), u"First");
  ASSERT_NE(f->Button1, nullptr);
  EXPECT_EQ(f->Button1->Parent(), f);
  EXPECT_EQ(f->Button1->Caption(), u"OK");
  // The description gives only Left and Top, so the button keeps its default size of 75 by 25.
  EXPECT_EQ(f->Button1->BoundsRect(), Bounds(10, 12, 75, 25));
  EXPECT_EQ(f->Caption(), u"Probe");
  EXPECT_EQ(f->ClientWidth(), 200);
  EXPECT_FALSE(f->HasState(csLoading));
}

TEST_F(FormReader, PropertyKinds) {
  // Buddy names a component that comes later in the text, so the reference can be settled only
  // once Second has been read. In Text, a doubled quote stands for one quote, #13#10 for a line
  // break, and + joins the string on the next line.
  TProbeForm* f = Create(
      "object ProbeForm: TProbeForm\n"
      "  object First: TProbe\n"
      "    Count = -42\n"
      "    Flag = True\n"
      "    Kind = pkSecond\n"
      "    Flags = [pfA, pfC]\n"
      "    Color = clBtnFace\n"
      "    Ratio = 1.25\n"
      "    Text = 'Line one'#13#10'it''s '\n"
      "      + 'continued'\n"
      "    Char = 'x'\n"
      "    OnPing = Ping\n"
      "    Buddy = Second\n"
      "    Items = <\n"
      "      item\n"
      "        Caption = 'a'\n"
      "      end\n"
      "      item\n"
      "        Caption = 'b'\n"
      "      end>\n"
      "  end\n"
      "  object Second: TProbe\n"
      "    Color = $00FF8040\n"
      "  end\n"
      "end\n");
  TProbe* p = f->First;
  EXPECT_EQ(p->FCount, -42);
  EXPECT_TRUE(p->FFlag);
  EXPECT_EQ(p->FKind, pkSecond);
  EXPECT_EQ(p->FFlags, (TProbeFlags{pfA, pfC}));
  EXPECT_EQ(p->FColor, clBtnFace);
  EXPECT_DOUBLE_EQ(p->FRatio, 1.25);
  EXPECT_EQ(p->FText, u"Line one\r\nit's continued");
  EXPECT_EQ(p->FChar, u'x');
  ASSERT_TRUE(p->FOnPing);
  // Fires the event by hand: Ping runs on the form and logs the name of the sender passed in.
  p->FOnPing(p);
  EXPECT_EQ(gLog.back(), "ping from First");
  ASSERT_NE(p->FBuddy, nullptr);
  EXPECT_EQ(p->FBuddy->Name(), u"Second");
  ASSERT_EQ(p->FItems.Count(), 2);
  EXPECT_EQ(static_cast<TProbeItem*>(p->FItems.Items(1))->FCaption, u"b");
  EXPECT_EQ(static_cast<TProbe*>(p->FBuddy)->FColor, 0x00FF8040);
}

TEST_F(FormReader, NestedObjectsByDottedNames) {
  TProbeForm* f = Create(
      "object ProbeForm: TProbeForm\n"
      "  object Button1: TButton\n"
      "    Constraints.MinWidth = 90\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(f->Button1->Constraints()->MinWidth(), 90);
  // The minimum takes effect at once and widens the button from its default 75 to 90.
  EXPECT_EQ(f->Button1->Width(), 90);
}

TEST_F(FormReader, FontStyleIsASetOfTheGraphicsLayer) {
  TProbeForm* f = Create(
      "object ProbeForm: TProbeForm\n"
      "  object Button1: TButton\n"
      "    Font.Style = [fsBold, fsStrikeOut]\n"
      "  end\n"
      "end\n");
  TFont* font = f->Button1->Font();
  EXPECT_EQ(font->Style(), (TFontStyles{fsBold, fsStrikeOut}));
  const TPropInfo* style = GetPropInfo(font, u"Style");
  ASSERT_NE(style, nullptr);
  // Text read back has no spaces after the commas, while the setter below accepts them.
  EXPECT_EQ(GetPropText(font, *style), u"[fsBold,fsStrikeOut]");
  SetPropText(font, *style, u"[ fsItalic , fsUnderline ]");
  EXPECT_EQ(font->Style(), (TFontStyles{fsItalic, fsUnderline}));
  SetPropText(font, *style, u"[]");
  EXPECT_TRUE(font->Style().Empty());
  EXPECT_EQ(GetPropText(font, *style), u"[]");
  EXPECT_THROW(SetPropText(font, *style, u"[fsBold, fsHeavy]"), EPropertyError);
  // Ordinals with bits beyond the four styles keep only the styles.
  style->SetOrd(font, 0x1F3);
  // 0x1F3 is 1 1111 0011 in binary. Its low four bits are 0011, so bits 0 and 1 remain: bold and
  // italic.
  EXPECT_EQ(font->Style(), (TFontStyles{fsBold, fsItalic}));
}

// A faulty description with the line, counted from 1, and the message that the reader must report
// for it.
struct TErrorCase {
  const char* Text;
  Integer Line;
  const char* Message;
};

TEST_F(FormReader, ErrorsNameFileLineAndCause) {
  const TErrorCase cases[] = {
      {"object ProbeForm: TProbeForm\n  object X: TNoSuchClass\n  end\nend\n", 2, "Class TNoSuchClass not found"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    Nothing = 1\n  end\nend\n", 3,
       "Error reading First.Nothing: Property Nothing does not exist"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    Kind = pkThird\n  end\nend\n", 3,
       "Error reading First.Kind: Invalid property value"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    Flags = [pfA, pfZ]\n  end\nend\n", 3,
       "Error reading First.Flags: Invalid property value"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    Text = 'open\n  end\nend\n", 3,
       "Unterminated string"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    Count = 1\n", 4, "'end' expected"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    OnPing = Missing\n  end\nend\n", 3,
       "Error reading First.OnPing: Method Missing not found in TProbeForm"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    OnPing = WrongSignature\n  end\nend\n", 3,
       "Error reading First.OnPing: Method WrongSignature does not fit event OnPing"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    Buddy = Nobody\n  end\nend\n", 3,
       "Component Nobody not found"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n  end\n  object First: TProbe\n  end\nend\n", 4,
       "A component named First already exists"},
      {"object Other: TButton\nend\n", 1, "The description is of class TButton, not TProbeForm"},
      {"object ProbeForm: TProbeForm\n  object First: TProbe\n    Count = 99999999999\n  end\nend\n", 3,
       "Integer out of range"},
  };
  for (const TErrorCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Registering under the same name again replaces the description of the case before.
    RegisterFormDescription(u"TProbeForm", KS(c.Text), u"probe.kfm");
    TProbeForm* f = nullptr;
    try {
      Application->CreateForm(f);
      // Reached only when no exception came, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EFormReadError& e) {
      EXPECT_EQ(e.FileName(), u"probe.kfm");
      EXPECT_EQ(e.Line(), c.Line);
      EXPECT_EQ(KytToUtf8(e.Text()), c.Message);
      EXPECT_EQ(KytToUtf8(e.Message()), "probe.kfm(" + std::to_string(c.Line) + "): " + c.Message);
    }
    // A failed read must leave no half-built form behind, neither in the caller's pointer nor in
    // the screen's list.
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(Screen->FormCount(), 0);
  }
}

TEST_F(FormReader, DestroyingTheFormRemovesComponentsInReverseOrderWithNotifications) {
  TProbeForm* f = Create(
      "object ProbeForm: TProbeForm\n"
      "  object First: TProbe\n  end\n"
      "  object Second: TProbe\n  end\n"
      "end\n");
  // Drops the entries from creation, so that the list below starts with the destruction.
  gLog.clear();
  f->Free();
  // Each removal is heard by the component itself first and then by those still there. First
  // therefore hears of Second, but not the other way round.
  std::vector<std::string> want = {
      // The form leaves the application: its components hear it first.
      "Second hears remove of ProbeForm",
      "First hears remove of ProbeForm",
      // Then they go, in reverse order of creation.
      "Second hears remove of itself",
      "First hears remove of Second",
      "First hears remove of itself",
  };
  EXPECT_EQ(gLog, want);
}

TEST(PublishedProperties, TextAccessByName) {
  // The probe has no owner and no form, so the text access has to work without the reader or an
  // application.
  TComponentPtr<TProbe> p = MakeComponent<TProbe>();
  // In is the text written and Out the text read back. "#12" is decimal and "$10" hexadecimal,
  // giving 16. 255 is 0x0000FF and reads back as clRed, while 4227327 has no name and stays a
  // number. Enumeration names ignore case, and a single flag may come without brackets.
  struct {
    const char16_t* Prop;
    const char16_t* In;
    const char16_t* Out;
  } rows[] = {
      {u"Count", u"#12", u"12"},          {u"Count", u"$10", u"16"},       {u"Color", u"clRed", u"clRed"},
      {u"Color", u"255", u"clRed"},        {u"Color", u"#4227327", u"4227327"},
      {u"Kind", u"pkfirst", u"pkFirst"},  {u"Flags", u"[pfB,pfC]", u"[pfB,pfC]"},
      {u"Flags", u"pfA", u"[pfA]"},       {u"Flag", u"true", u"True"},     {u"Ratio", u"0.5", u"0.5"},
      {u"Text", u"any text", u"any text"},
  };
  for (auto& r : rows) {
    const TPropInfo* info = GetPropInfo(p.get(), r.Prop);
    ASSERT_NE(info, nullptr);
    SetPropText(p.get(), *info, r.In);
    EXPECT_EQ(GetPropText(p.get(), *info), r.Out) << KytToUtf8(r.Prop) << " = " << KytToUtf8(r.In);
  }
  EXPECT_THROW(SetPropText(p.get(), *GetPropInfo(p.get(), u"Kind"), u"nope"), EPropertyError);
  // Digits followed by anything else are refused as a whole, not read as 12.
  EXPECT_THROW(SetPropText(p.get(), *GetPropInfo(p.get(), u"Count"), u"12x"), EPropertyError);
  // An unknown name gives null and no exception, so callers have to check before using the result.
  EXPECT_EQ(GetPropInfo(p.get(), u"NoSuch"), nullptr);
  // Inherited published properties are found too.
  EXPECT_NE(GetPropInfo(p.get(), u"Tag"), nullptr);
}

}  // namespace
}  // namespace kyt

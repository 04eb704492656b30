/*
 * Builds a component tree from the text form syntax and keeps a table of such texts by class name.
 * InitInheritedComponent looks up the text for an object's class and hands it to a
 * TFormTextReader, which walks the tokens by recursive descent: a header, then properties and
 * nested objects up to the matching end. References to other components are collected on the way
 * and resolved after the last token, since they may name something further down. Loaded runs after
 * that, so it finds the references in place. Errors leave as EFormReadError with file name and
 * line.
 */
#include "platform/vcl/formreader.h"

#include <map>

#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/published.h"

namespace kyt {

// The base class is initialized first, so the message is formatted from FileName and Text before
// they are moved into the fields.
EFormReadError::EFormReadError(TKytString FileName, Integer Line, TKytString Text)
    : EReadError(Format(u"%s(%d): %s", {FileName, Int64(Line), Text})),
      FFileName(std::move(FileName)),
      FLine(Line),
      FText(std::move(Text)) {}

namespace {

// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

// A component reference waiting for the end of the text. Instance and Prop must stay valid until
// then; Line is where the reference was read, so that an error found later still points there.
struct TFixup {
  TObject* Instance;
  const TPropInfo* Prop;
  TKytString Name;
  Integer Line;
};

// Reads one description into one root. The methods share a single token position: each starts on
// the first token of its construct and leaves the parser on the token after it.
class TFormTextReader {
 public:
  // FReader keeps a reference to FParser, so FParser has to stay declared before it.
  TFormTextReader(TComponent* Root, const TKytString& Text, const TKytString& FileName)
      : FRoot(Root), FFileName(FileName), FParser(Text), FReader(FParser) {}

  void Run();

 private:
  // Reports the line of the current token. Where parsing may have moved on since the cause,
  // callers save the line first and use the other form.
  [[noreturn]] void Fail(const TKytString& Text) { throw EFormReadError(FFileName, FParser.Line(), Text); }
  [[noreturn]] void Fail(Integer Line, const TKytString& Text) { throw EFormReadError(FFileName, Line, Text); }
  void ReadHeader(TKytString& Name, TKytString& ClassName);
  void ReadBody(TComponent* Component, int Depth);
  void ReadChild(TComponent* ParentComponent, int Depth);
  void ReadProperty(TObject* Instance, const TKytString& Path, int Depth);
  void ReadValue(TObject* Instance, const TPropInfo& Prop, int Depth);
  void ReadCollection(TCollection* Collection, int Depth);
  void ReadItemProperties(TObject* Item, int Depth);
  const TClassInfo* FindComponentClass(const TKytString& Name) const;
  TComponent* ResolveName(const TKytString& Name) const;
  TKytString QualifiedName(TObject* Instance, const TKytString& Prop) const;

  TComponent* FRoot;
  TKytString FFileName;
  TFormParser FParser;
  TReader FReader;
  // The root, then the created components in creation order. Run uses the list both to announce
  // the end of loading and to clear the loading state after a failure.
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
  TComponent* FCurrent = nullptr;  // the component whose properties are read
};

// Whether the first symbol is a name or a class shows only at the token after it. "object Button1:
// TButton" gives both, while "object TButton" leaves Name empty.
void TFormTextReader::ReadHeader(TKytString& Name, TKytString& ClassName) {
  if (!FParser.TokenSymbolIs(u"object") && !FParser.TokenSymbolIs(u"inherited") && !FParser.TokenSymbolIs(u"inline"))
    Fail(u"'object' expected");
  FParser.NextToken();
  FParser.CheckToken(TFormToken::toSymbol);
  TKytString first = FParser.TokenString();
  FParser.NextToken();
  if (FParser.IsChar(u':')) {
    FParser.NextToken();
    FParser.CheckToken(TFormToken::toSymbol);
    Name = first;
    ClassName = FParser.TokenString();
    FParser.NextToken();
  } else {
    Name.clear();
    ClassName = first;
  }
  // An index of an inherited component ("object Name: TClass [2]") is accepted and ignored.
  if (FParser.IsChar(u'[')) {
    FParser.NextToken();
    FParser.CheckToken(TFormToken::toInteger);
    FParser.NextToken();
    FParser.CheckChar(u']');
    FParser.NextToken();
  }
}

// Runs the whole protocol: check the class, read the tree, resolve references, call Loaded. A
// class mismatch is found before the root is touched, when FLoaded is still empty and there is
// nothing to undo.
void TFormTextReader::Run() {
  try {
    TKytString name, className;
    Integer line = FParser.Line();
    ReadHeader(name, className);
    bool matches = false;
    // Parent classes match too, so a description written for a base class can be read into an
    // object of a derived one.
    for (const TClassInfo* c = &FRoot->GetClassInfo(); c && !matches; c = c->Parent())
      matches = SameText(c->Name(), className);
    if (!matches && !SameText(className, FRoot->ClassName()))
      Fail(line, Format(u"The description is of class %s, not %s", {className, FRoot->ClassName()}));
    // The loading state is set before the name and the properties, so that setters can tell
    // streaming from ordinary changes.
    FRoot->SetLoading(true);
    if (!name.empty()) FRoot->SetName(name);
    FLoaded.push_back(FRoot);
    ReadBody(FRoot, 0);
    if (FParser.Token() != TFormToken::toEOF) Fail(u"End of file expected");
    // The whole tree exists now, so a reference to a component described later in the text
    // resolves as well as one to an earlier component.
    for (const TFixup& f : FFixups) {
      TComponent* target = ResolveName(f.Name);
      if (!target) Fail(f.Line, Format(u"Component %s not found", {f.Name}));
      if (!f.Prop->SetObj(f.Instance, target))
        Fail(f.Line, Format(u"Component %s is not of the class of property %s", {f.Name, f.Prop->Name}));
    }
  } catch (const EParserError& e) {
    // After a failure the components leave the loading state without Loaded being called; they are
    // not freed here.
    for (TComponent* c : FLoaded) c->SetLoading(false);
    // A syntax error knows its line but not the file, so the file name is added here.
    throw EFormReadError(FFileName, e.Line(), e.Text());
  } catch (...) {
    for (TComponent* c : FLoaded) c->SetLoading(false);
    throw;
  }
  // Every component hears that loading is over, in creation order.
  for (TComponent* c : FLoaded) c->Loaded();
}

// Reads properties and nested objects until "end". A nested object consumes its own "end", so the
// first one seen by this loop closes this component.
void TFormTextReader::ReadBody(TComponent* Component, int Depth) {
  if (Depth > kMaxDepth) Fail(u"Objects nested too deeply");
  while (true) {
    if (FParser.Token() == TFormToken::toEOF) Fail(u"'end' expected");
    if (FParser.TokenSymbolIs(u"end")) {
      FParser.NextToken();
      return;
    }
    if (FParser.TokenSymbolIs(u"object") || FParser.TokenSymbolIs(u"inherited") || FParser.TokenSymbolIs(u"inline")) {
      ReadChild(Component, Depth + 1);
      continue;
    }
    if (FParser.Token() != TFormToken::toSymbol) Fail(u"Property name expected");
    TKytString path = FParser.TokenString();
    FParser.NextToken();
    // Set again for each property, because a nested object read in between leaves FCurrent on
    // itself.
    FCurrent = Component;
    ReadProperty(Component, path, Depth);
  }
}

// Registered classes come first, then the classes of published fields of the root and its
// ancestors. Null means the class is unknown.
const TClassInfo* TFormTextReader::FindComponentClass(const TKytString& Name) const {
  if (const TClassInfo* c = GetClass(Name)) return c;
  // Classes of the root's published fields are known without registration.
  for (const TClassInfo* c = &FRoot->GetClassInfo(); c; c = c->Parent())
    for (const TPublishedField& f : c->OwnFields())
      if (f.FieldClass && SameText(f.FieldClass->Name(), Name)) return f.FieldClass;
  return nullptr;
}

// Creates one nested component, names and places it, stores it in the root's matching field and
// then reads its body.
void TFormTextReader::ReadChild(TComponent* ParentComponent, int Depth) {
  if (Depth > kMaxDepth) Fail(u"Objects nested too deeply");
  // Saved before the header is read, so errors about the class point at the line of the object
  // keyword.
  Integer line = FParser.Line();
  TKytString name, className;
  ReadHeader(name, className);
  const TClassInfo* ci = FindComponentClass(className);
  if (!ci) Fail(line, Format(u"Class %s not found", {className}));
  if (!ci->CanCreate()) Fail(line, Format(u"Cannot create an instance of %s", {className}));
  TComponent* comp = nullptr;
  try {
    // The owner is the root however deep the nesting; the enclosing component becomes the parent
    // alone, and just for classes that have one.
    comp = ci->CreateComponent(FRoot);
    comp->SetLoading(true);
    // Listed before the name and parent are set, so a failure in those steps still clears its
    // loading state.
    FLoaded.push_back(comp);
    if (!name.empty()) comp->SetName(name);
    if (comp->HasParent()) comp->SetParentComponent(ParentComponent);
  } catch (const EFormReadError&) {
    throw;
  } catch (const Exception& e) {
    Fail(line, e.Message());
  }
  if (!name.empty()) {
    if (const TPublishedField* f = FRoot->GetClassInfo().FindField(name)) {
      if (!f->Assign(FRoot, comp)) Fail(line, Format(u"Field %s is not of class %s", {name, className}));
    }
  }
  ReadBody(comp, Depth);
}

// Makes the name shown in error messages. A path Font.Name on Button1 gives "Button1.Font.Name".
// An object that is no component, such as a collection item, borrows the name of the component
// being read, and without a name the property stands alone.
TKytString TFormTextReader::QualifiedName(TObject* Instance, const TKytString& Prop) const {
  auto* c = dynamic_cast<TComponent*>(Instance);
  TKytString owner = c ? c->Name() : (FCurrent ? FCurrent->Name() : TKytString());
  return owner.empty() ? Prop : owner + u"." + Prop;
}

// Walks the dotted path to the object that holds the last part, then reads the value into it. For
// Font.Name the loop fetches the Font object, moves start to 5 and leaves "Name" as the property
// to set. The current token on entry should be "=".
void TFormTextReader::ReadProperty(TObject* Instance, const TKytString& Path, int Depth) {
  Integer line = FParser.Line();
  // Dotted names walk into nested persistent objects (Font.Name).
  TObject* target = Instance;
  size_t start = 0;
  while (true) {
    size_t dot = Path.find(u'.', start);
    if (dot == TKytString::npos) break;
    TKytString part = Path.substr(start, dot - start);
    const TPropInfo* p = GetPropInfo(target, part);
    if (!p || p->Kind != TTypeKind::tkClass || !p->GetObj) {
      // An object may define data under a dotted name of its own
      // (Bitmap.Data of an object that holds a bitmap).
      if (auto* pers = dynamic_cast<TPersistent*>(target)) {
        FParser.CheckChar(u'=');
        FParser.NextToken();
        try {
          if (FReader.ReadDefinedProperty(pers, Path.substr(start))) return;
        } catch (const EParserError&) {
          // Passed on unchanged, because Run turns it into an error with the parser's own line.
          throw;
        } catch (const Exception& e) {
          Fail(line, Format(u"Error reading %s: %s", {QualifiedName(Instance, Path), e.Message()}));
        }
      }
      Fail(line, Format(u"Error reading %s: Property %s does not exist", {QualifiedName(Instance, Path), part}));
    }
    TObject* next = p->GetObj(target);
    // The property exists but holds no object at the moment, so there is nothing to walk into.
    if (!next) Fail(line, Format(u"Error reading %s: Property %s is not an object", {QualifiedName(Instance, Path), part}));
    target = next;
    start = dot + 1;
  }
  TKytString last = Path.substr(start);
  FParser.CheckChar(u'=');
  FParser.NextToken();
  const TPropInfo* prop = GetPropInfo(target, last);
  // A published property takes precedence; DefineProperties is asked only when no property of that
  // name is published.
  if (!prop) {
    try {
      if (auto* pers = dynamic_cast<TPersistent*>(target))
        if (FReader.ReadDefinedProperty(pers, last)) return;
    } catch (const EParserError&) {
      throw;
    } catch (const Exception& e) {
      Fail(line, Format(u"Error reading %s: %s", {QualifiedName(Instance, Path), e.Message()}));
    }
    Fail(line, Format(u"Error reading %s: Property %s does not exist", {QualifiedName(Instance, Path), last}));
  }
  try {
    ReadValue(target, *prop, Depth);
  } catch (const EParserError&) {
    throw;
  } catch (const EFormReadError&) {
    // This error comes from inside a collection and already has its position and property name;
    // wrapping it would repeat them.
    throw;
  } catch (const Exception& e) {
    Fail(line, Format(u"Error reading %s: %s", {QualifiedName(Instance, Path), e.Message()}));
  }
}

// Reads one value in the form its property kind calls for and stores it. Failures are thrown
// without a position, and ReadProperty adds the line and the qualified name. Both helper lambdas
// throw, so nothing after a call to them runs.
void TFormTextReader::ReadValue(TObject* Instance, const TPropInfo& Prop, int Depth) {
  auto invalid = [&]() { throw EPropertyError(u"Invalid property value"); };
  auto readOnly = [&]() { throw EPropertyError(Format(u"Property %s is read-only", {Prop.Name})); };
  switch (Prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      Int64 v = 0;
      if (FParser.Token() == TFormToken::toSymbol) {
        // A symbol in place of a number, such as clBtnFace, is valid just for properties that come
        // with a table of identifiers.
        Integer named = 0;
        if (!Prop.Idents || !Prop.Idents->IdentToInt(FParser.TokenString(), named)) invalid();
        v = named;
        FParser.NextToken();
      } else {
        v = Prop.Kind == TTypeKind::tkInteger ? FReader.ReadInteger() : FReader.ReadInt64();
      }
      if (!Prop.SetOrd) readOnly();
      Prop.SetOrd(Instance, v);
      return;
    }
    case TTypeKind::tkWChar: {
      Int64 v;
      if (FParser.Token() == TFormToken::toInteger) {
        // A character may be given by its code or as a string of one UTF-16 unit: 65 and 'A' both
        // store 65. A character that needs a surrogate pair has two units and is refused.
        v = FReader.ReadInteger();
        if (v < 0 || v > 0xFFFF) invalid();
      } else {
        TKytString s = FReader.ReadString();
        if (s.size() != 1) invalid();
        v = s[0];
      }
      if (!Prop.SetOrd) readOnly();
      Prop.SetOrd(Instance, v);
      return;
    }
    case TTypeKind::tkEnumeration: {
      TKytString id = FReader.ReadIdent();
      int v = GetEnumValue(*Prop.EnumType, id);
      if (v < 0) invalid();
      if (!Prop.SetOrd) readOnly();
      Prop.SetOrd(Instance, v);
      return;
    }
    case TTypeKind::tkSet: {
      FParser.CheckChar(u'[');
      FParser.NextToken();
      // Each identifier sets the bit of its enumeration value: values 0 and 2 give 1 | 4 = 5, and
      // an empty set gives 0.
      UInt64 bits = 0;
      while (!FParser.IsChar(u']')) {
        TKytString id = FReader.ReadIdent();
        int v = GetEnumValue(*Prop.EnumType, id);
        // The set is kept in 64 bits, and shifting by 64 or more would be undefined.
        if (v < 0 || v >= 64) invalid();
        bits |= UInt64(1) << v;
        // A comma right before the closing bracket is accepted, since the loop tests for the
        // bracket again.
        if (FParser.IsChar(u',')) FParser.NextToken();
        else if (!FParser.IsChar(u']')) FParser.Error(u"',' or ']' expected");
      }
      FParser.NextToken();
      if (!Prop.SetOrd) readOnly();
      Prop.SetOrd(Instance, static_cast<Int64>(bits));
      return;
    }
    case TTypeKind::tkFloat: {
      double v = FReader.ReadFloat();
      if (!Prop.SetFloat) readOnly();
      Prop.SetFloat(Instance, v);
      return;
    }
    case TTypeKind::tkUString: {
      TKytString v = FReader.ReadString();
      if (!Prop.SetStr) readOnly();
      Prop.SetStr(Instance, v);
      return;
    }
    case TTypeKind::tkClass: {
      if (FParser.IsChar(u'<')) {
        // The collection the object already has is filled in place, so no setter is needed; a
        // missing one or an object of another class is an error.
        auto* coll = dynamic_cast<TCollection*>(Prop.GetObj ? Prop.GetObj(Instance) : nullptr);
        if (!coll) invalid();
        ReadCollection(coll, Depth + 1);
        return;
      }
      if (FParser.Token() != TFormToken::toSymbol) invalid();
      Integer line = FParser.Line();
      TKytString name = FReader.ReadIdent();
      if (!Prop.SetObj) readOnly();
      // nil needs no lookup and takes effect at once instead of waiting for the end.
      if (SameText(name, u"nil")) {
        Prop.SetObj(Instance, nullptr);
        return;
      }
      // Resolved when the whole description is read: the component may
      // come later.
      FFixups.push_back({Instance, &Prop, name, line});
      return;
    }
    case TTypeKind::tkMethod: {
      TKytString name = FReader.ReadIdent();
      if (!Prop.SetMethod) readOnly();
      if (SameText(name, u"nil")) {
        if (Prop.ClearMethod) Prop.ClearMethod(Instance);
        return;
      }
      // Handlers are looked up in the root's class, not in the class of the component that has the
      // event.
      const TPublishedMethod* m = FRoot->GetClassInfo().FindMethod(name);
      if (!m) throw EPropertyError(Format(u"Method %s not found in %s", {name, FRoot->ClassName()}));
      if (!Prop.SetMethod(Instance, *m, FRoot))
        throw EPropertyError(Format(u"Method %s does not fit event %s", {name, Prop.Name}));
      return;
    }
    case TTypeKind::tkUnknown: break;
  }
  invalid();
}

// Replaces the collection's items with those of the description. BeginUpdate and EndUpdate must
// stay paired, so the failure path ends the update before it passes the error on.
void TFormTextReader::ReadCollection(TCollection* Collection, int Depth) {
  if (Depth > kMaxDepth) Fail(u"Objects nested too deeply");
  FParser.CheckChar(u'<');
  FParser.NextToken();
  Collection->BeginUpdate();
  try {
    Collection->Clear();
    while (!FParser.IsChar(u'>')) {
      if (!FParser.TokenSymbolIs(u"item")) Fail(u"'item' expected");
      FParser.NextToken();
      // An optional order index: item [3]
      if (FParser.IsChar(u'[')) {
        FParser.NextToken();
        FParser.CheckToken(TFormToken::toInteger);
        FParser.NextToken();
        FParser.CheckChar(u']');
        FParser.NextToken();
      }
      TCollectionItem* item = Collection->Add();
      ReadItemProperties(item, Depth + 1);
    }
    FParser.NextToken();
  } catch (...) {
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

// Like ReadBody, but nested objects get no special treatment here, and FCurrent stays on the
// component that owns the collection.
void TFormTextReader::ReadItemProperties(TObject* Item, int Depth) {
  while (true) {
    if (FParser.Token() == TFormToken::toEOF) Fail(u"'end' expected");
    if (FParser.TokenSymbolIs(u"end")) {
      FParser.NextToken();
      return;
    }
    if (FParser.Token() != TFormToken::toSymbol) Fail(u"Property name expected");
    TKytString path = FParser.TokenString();
    FParser.NextToken();
    ReadProperty(Item, path, Depth);
  }
}

// Finds a component by plain name within the root or as Form.Component across the screen's forms.
// The root is tried before the screen, so it wins over another form of the same name. Null means
// not found.
TComponent* TFormTextReader::ResolveName(const TKytString& Name) const {
  if (SameText(Name, FRoot->Name())) return FRoot;
  size_t dot = Name.find(u'.');
  if (dot == TKytString::npos) return FRoot->FindComponent(Name);
  // Form.Component: a component of another form of the screen.
  TKytString formName = Name.substr(0, dot), compName = Name.substr(dot + 1);
  TComponent* form = SameText(formName, FRoot->Name()) ? FRoot : nullptr;
  for (Integer i = 0; !form && i < Screen->FormCount(); ++i)
    if (SameText(Screen->Forms(i)->Name(), formName)) form = Screen->Forms(i);
  return form ? form->FindComponent(compName) : nullptr;
}

struct TDescription {
  TKytString Text;
  TKytString FileName;
};

// Created on first use, so descriptions can be registered from static initializers in any order.
std::map<TKytString, TDescription>& Descriptions() {
  static std::map<TKytString, TDescription> d;
  return d;
}

// Folding the case makes lookups by class name ignore it.
TKytString Key(const TKytString& ClassName) { return UpperCase(ClassName); }

}  // namespace

void ReadComponentFromText(TComponent* Root, const TKytString& Text, const TKytString& FileName) {
  TFormTextReader reader(Root, Text, FileName);
  reader.Run();
}

// Registering a class again replaces its earlier description.
void RegisterFormDescription(const TKytString& ClassName, const TKytString& Text, const TKytString& FileName) {
  Descriptions()[Key(ClassName)] = {Text, FileName};
}

// Loads the file in one piece and registers it under the last part of its path: "forms/main.kfm"
// shows up in errors as "main.kfm". An exception on the way gives false and leaves an earlier
// description as it was.
bool RegisterFormDescriptionFile(const TKytString& ClassName, const TKytString& Path) {
  try {
    TFileStream f(Path, fmOpenRead);
    std::string bytes(static_cast<size_t>(f.Size()), '\0');
    if (!bytes.empty()) f.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    // A UTF-8 byte-order mark is dropped.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    TKytString name = Path;
    size_t slash = name.find_last_of(u"/\\");
    if (slash != TKytString::npos) name = name.substr(slash + 1);
    RegisterFormDescription(ClassName, Utf8ToKyt(bytes), name);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void UnregisterFormDescription(const TKytString& ClassName) { Descriptions().erase(Key(ClassName)); }

bool HasFormDescription(const TKytString& ClassName) { return Descriptions().count(Key(ClassName)) != 0; }

// Searches from the object's own class towards its ancestors and reads the first description
// found. Descriptions of classes further up are then not read in addition.
bool InitInheritedComponent(TComponent* Instance) {
  for (const TClassInfo* c = &Instance->GetClassInfo(); c; c = c->Parent()) {
    auto it = Descriptions().find(Key(c->Name()));
    if (it == Descriptions().end()) continue;
    TDescription d = it->second;  // a copy: reading may register more
    ReadComponentFromText(Instance, d.Text, d.FileName);
    return true;
  }
  // Classes that publish nothing of their own are found by their C++ name.
  auto it = Descriptions().find(Key(Instance->ClassName()));
  if (it == Descriptions().end()) return false;
  TDescription d = it->second;
  ReadComponentFromText(Instance, d.Text, d.FileName);
  return true;
}

}  // namespace kyt

/*
 * Lets code find classes and their published members by name at run time and read or write
 * property values as text. Class descriptions are linked to their parents, and lookups climb that
 * chain from the most derived class, ignoring case. One map finds descriptions by class name,
 * another by C++ type for objects that do not descend from TPersistent. Both maps hold plain
 * pointers, so a registered description must outlive its entry. For text access, GetPropInfo leads
 * from an object to a property description, whose accessors GetPropText and SetPropText then call
 * according to its kind.
 */
#include "platform/vcl/published.h"

#include <algorithm>
#include <map>

#include "platform/gdi/colors.h"
#include "platform/rtl/strings.h"

namespace kyt {

// [SECTION] Root classes

const TClassInfo& TPersistent::StaticClassInfo() {
  // The null parent ends the chain that the lookups climb.
  static TClassInfo info(u"TPersistent", nullptr);
  return info;
}

const TClassInfo& TPersistent::GetClassInfo() const { return StaticClassInfo(); }

KYT_DEFINE_CLASS(TComponent)
void TComponent::DefinePublished(TClassBuilder<TComponent>& B) { B.Prop(u"Tag", &TComponent::Tag, &TComponent::SetTag); }

// [SECTION] TPropInfo, TClassInfo

bool TPropInfo::Readable() const {
  // True does not promise a text form: a method property counts as readable, yet GetPropText
  // returns an empty string for it.
  return GetOrd || GetFloat || GetStr || GetObj || MethodAssigned;
}

// Object and method properties count as writable, though SetPropText refuses both.
bool TPropInfo::Writable() const { return SetOrd || SetFloat || SetStr || SetObj || SetMethod; }

// A class inherits from itself by this test, and a null argument gives false.
bool TClassInfo::InheritsFrom(const TClassInfo* Other) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == Other) return true;
  return false;
}

TComponent* TClassInfo::CreateComponent(TComponent* AOwner) const { return FFactory ? FFactory(AOwner) : nullptr; }

// The nearest class wins, so a property published again by a descendant hides its ancestor's. The
// result points at the table entry itself, not at a copy.
const TPropInfo* TClassInfo::FindProp(const TKytString& Name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const TPropInfo& p : c->FProps)
      if (SameText(p.Name, Name)) return &p;
  return nullptr;
}

const TPublishedMethod* TClassInfo::FindMethod(const TKytString& Name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const TPublishedMethod& m : c->FMethods)
      if (SameText(m.Name, Name)) return &m;
  return nullptr;
}

const TPublishedField* TClassInfo::FindField(const TKytString& Name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const TPublishedField& f : c->FFields)
      if (SameText(f.Name, Name)) return &f;
  return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::AllProps() const {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = this; c; c = c->FParent) chain.push_back(c);
  std::vector<const TPropInfo*> out;
  // Ancestors come first, and a replaced entry keeps its ancestor's place. If the parent publishes
  // A and B and the child B and C, the result is A, the child's B, C.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropInfo& p : (*it)->FProps) {
      // A descendant that publishes a name again replaces the ancestor's.
      auto same = std::find_if(out.begin(), out.end(), [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
      if (same != out.end()) *same = &p;
      else out.push_back(&p);
    }
  return out;
}

TPropInfo& TClassInfo::AddProp(TPropInfo Info) {
  // Publishing a name again in the same class replaces the earlier entry.
  for (TPropInfo& p : FProps)
    if (SameText(p.Name, Info.Name)) return p = std::move(Info);
  FProps.push_back(std::move(Info));
  return FProps.back();
}

// Unlike AddProp, this does not look for an earlier entry of the same name; FindMethod returns the
// first one added.
void TClassInfo::AddMethod(TPublishedMethod Method) { FMethods.push_back(std::move(Method)); }
void TClassInfo::AddField(TPublishedField Field) { FFields.push_back(std::move(Field)); }

// [SECTION] Registry

namespace {
struct TCaseless {
  // Names differing just in case compare as equal, so they share one registry entry.
  bool operator()(const TKytString& a, const TKytString& b) const { return CompareText(a, b) < 0; }
};
std::map<TKytString, const TClassInfo*, TCaseless>& Registry() {
  // Built on first use, so classes can register during static initialization in any order.
  static std::map<TKytString, const TClassInfo*, TCaseless> r;
  return r;
}
}  // namespace

// A later class of the same name takes over the entry.
void RegisterClass(const TClassInfo& Info) { Registry()[Info.Name()] = &Info; }

void UnRegisterClass(const TClassInfo& Info) {
  auto it = Registry().find(Info.Name());
  // The pointer is compared as well, so a class whose entry was taken over by another of the same
  // name does not remove its successor.
  if (it != Registry().end() && it->second == &Info) Registry().erase(it);
}

const TClassInfo* GetClass(const TKytString& Name) {
  auto it = Registry().find(Name);
  return it == Registry().end() ? nullptr : it->second;
}

const TClassInfo& FindClass(const TKytString& Name) {
  // The throwing form of GetClass, for callers that cannot go on without the class.
  const TClassInfo* c = GetClass(Name);
  if (!c) throw EClassNotFound(Format(u"Class %s not found", {Name}));
  return *c;
}

namespace {
std::map<std::type_index, const TClassInfo*>& ExternalInfos() {
  static std::map<std::type_index, const TClassInfo*> m;
  return m;
}
}  // namespace

void RegisterExternalClassInfo(const std::type_info& Type, const TClassInfo& Info) { ExternalInfos()[Type] = &Info; }

const TClassInfo* ClassInfoOf(const TObject* Instance) {
  if (!Instance) return nullptr;
  // Persistent objects describe themselves through a virtual call. For others the map is searched
  // by exact run-time type, so an unregistered descendant of a registered class yields null.
  if (auto* p = dynamic_cast<const TPersistent*>(Instance)) return &p->GetClassInfo();
  auto it = ExternalInfos().find(typeid(*Instance));
  return it == ExternalInfos().end() ? nullptr : it->second;
}

const TEnumTypeInfo& BooleanTypeInfo() {
  // The description refers to this array, so both are static.
  static const char* const names[] = {"False", "True"};
  static const TEnumTypeInfo info{"Boolean", 0, 1, names};
  return info;
}

// [SECTION] Color names

const TIntIdentMap& ColorIdents() {
  static const TIntIdentMap m{"TColor", &IdentToColor, &ColorToIdent};
  return m;
}

// [SECTION] Access by name

const TPropInfo* GetPropInfo(const TObject* Instance, const TKytString& Name) {
  const TClassInfo* ci = ClassInfoOf(Instance);
  return ci ? ci->FindProp(Name) : nullptr;
}

TKytString SetToString(const TEnumTypeInfo& ElementType, UInt64 Bits, bool Brackets) {
  TKytString out;
  for (int v = ElementType.MinValue; v <= ElementType.MaxValue && v < 64; ++v) {
    // Negative values are skipped before the shift, and the loop stops at 63, the highest bit.
    // With elements 0 to 3 and Bits 5, elements 0 and 2 are listed; bits outside the element range
    // are left out.
    if (v < 0 || !(Bits & (UInt64(1) << v))) continue;
    if (!out.empty()) out += u',';
    out += GetEnumName(ElementType, v);
  }
  return Brackets ? u"[" + out + u"]" : out;
}

UInt64 StringToSet(const TEnumTypeInfo& ElementType, const TKytString& Value) {
  TKytString s = Trim(Value);
  if (!s.empty() && s.front() == u'[') {
    // The length test rejects a lone opening bracket. Text without brackets is accepted too.
    if (s.size() < 2 || s.back() != u']') throw EPropertyError(u"Invalid property value");
    s = s.substr(1, s.size() - 2);
  }
  UInt64 bits = 0;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(u',', start);
    TKytString name = Trim(s.substr(start, comma == TKytString::npos ? TKytString::npos : comma - start));
    // An empty name is allowed at the end, so empty text gives the empty set and a trailing comma
    // is accepted. An empty name before a comma, as in "a,,b", throws.
    if (!name.empty()) {
      int v = GetEnumValue(ElementType, name);
      // Covers unknown names and also keeps the shift below within 64 bits.
      if (v < 0 || v >= 64) throw EPropertyError(Format(u"Invalid property value %s", {name}));
      bits |= UInt64(1) << v;
    } else if (comma != TKytString::npos) {
      throw EPropertyError(u"Invalid property value");
    }
    if (comma == TKytString::npos) break;
    start = comma + 1;
  }
  return bits;
}

TKytString GetPropText(TObject* Instance, const TPropInfo& Prop) {
  // Kind decides which accessor is called, and that accessor must be set; GetObj alone is tested
  // first.
  switch (Prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      Int64 v = Prop.GetOrd(Instance);
      TKytString ident;
      // A known name, such as that of a color, is preferred to the number.
      if (Prop.Idents && Prop.Idents->IntToIdent(static_cast<Integer>(v), ident)) return ident;
      return IntToStr(v);
    }
    case TTypeKind::tkWChar: return TKytString(1, static_cast<char16_t>(Prop.GetOrd(Instance)));
    case TTypeKind::tkEnumeration: return GetEnumName(*Prop.EnumType, static_cast<int>(Prop.GetOrd(Instance)));
    case TTypeKind::tkSet: return SetToString(*Prop.EnumType, static_cast<UInt64>(Prop.GetOrd(Instance)));
    case TTypeKind::tkFloat: return FloatToStr(Prop.GetFloat(Instance));
    case TTypeKind::tkUString: return Prop.GetStr(Instance);
    case TTypeKind::tkClass: {
      TObject* o = Prop.GetObj ? Prop.GetObj(Instance) : nullptr;
      // References to components are written as the component's name; other objects give empty
      // text.
      if (auto* c = dynamic_cast<TComponent*>(o)) return c->Name();
      return {};
    }
    case TTypeKind::tkMethod:
    case TTypeKind::tkUnknown: return {};
  }
  return {};
}

void SetPropText(TObject* Instance, const TPropInfo& Prop, const TKytString& Value) {
  // This throws, so the code after each call to it runs just for valid values.
  auto invalid = [&]() -> void { throw EPropertyError(Format(u"Invalid property value %s", {Value})); };
  switch (Prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      // Leaving the switch by break, here for a missing setter, leads to the exception at the end.
      if (!Prop.SetOrd) break;
      Integer named = 0;
      if (Prop.Idents && Prop.Idents->IdentToInt(Trim(Value), named)) {
        Prop.SetOrd(Instance, named);
        return;
      }
      TKytString s = Trim(Value);
      // Character codes written like #13 are read as plain numbers.
      if (!s.empty() && s.front() == u'#') s.erase(0, 1);
      Int64 v = 0;
      if (!TryStrToInt64(s, v)) invalid();
      if (Prop.Kind == TTypeKind::tkInteger) {
        // $FFFFFFFF and the like are 32-bit patterns.
        if (v > INT32_MAX && v <= UINT32_MAX) v = static_cast<Integer>(static_cast<Cardinal>(v));
        // Runs after the conversion above: 4294967295 has become -1 and passes, while 4294967296
        // was not converted and is refused.
        if (v < INT32_MIN || v > INT32_MAX) invalid();
      }
      Prop.SetOrd(Instance, v);
      return;
    }
    case TTypeKind::tkWChar:
      if (!Prop.SetOrd) break;
      // The value is not trimmed, so a single space is a valid character.
      if (Value.size() != 1) invalid();
      Prop.SetOrd(Instance, Value[0]);
      return;
    case TTypeKind::tkEnumeration: {
      if (!Prop.SetOrd) break;
      int v = GetEnumValue(*Prop.EnumType, Trim(Value));
      if (v < 0) invalid();
      Prop.SetOrd(Instance, v);
      return;
    }
    case TTypeKind::tkSet:
      if (!Prop.SetOrd) break;
      Prop.SetOrd(Instance, static_cast<Int64>(StringToSet(*Prop.EnumType, Value)));
      return;
    case TTypeKind::tkFloat: {
      if (!Prop.SetFloat) break;
      double d = 0;
      if (!TryStrToFloat(Trim(Value), d)) invalid();
      Prop.SetFloat(Instance, d);
      return;
    }
    case TTypeKind::tkUString:
      if (!Prop.SetStr) break;
      // Strings are stored as given, with their outer spaces.
      Prop.SetStr(Instance, Value);
      return;
    case TTypeKind::tkClass:
    case TTypeKind::tkMethod:
    case TTypeKind::tkUnknown: break;
  }
  throw EPropertyError(Format(u"Property %s cannot be set from text", {Prop.Name}));
}

}  // namespace kyt

namespace kyt {
// Neither collection class publishes members of its own.
KYT_DEFINE_CLASS(TCollectionItem)
void TCollectionItem::DefinePublished(TClassBuilder<TCollectionItem>&) {}
KYT_DEFINE_CLASS(TCollection)
void TCollection::DefinePublished(TClassBuilder<TCollection>&) {}
}  // namespace kyt

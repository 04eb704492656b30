// Run-time class information: a registry of classes by name and, per class,
// its published properties, published methods (event handlers a stored form
// binds by name) and published component fields (the form's references to
// the components read with it).
//
// A class takes part by declaring KYT_PUBLISHED(TClass, TParent) in its body
// and defining, in its source file,
//
//   KYT_DEFINE_CLASS(TClass)
//   void TClass::DefinePublished(TClassBuilder<TClass>& B) {
//     B.Prop(u"Caption", &TClass::Caption, &TClass::SetCaption)
//      .ColorProp(u"Color", &TClass::Color, &TClass::SetColor)
//      .Prop(u"OnClick", &TClass::OnClick, &TClass::SetOnClick);
//   }
//
// The kind of a property follows from its value type: bool and enumerations
// with type info (KYT_ENUM_TYPEINFO) are enumerations, TSet<E> sets,
// integers integers (ColorProp / IdentProp add names such as clRed or
// crHandPoint), floating-point types floats, TKytString strings, char16_t
// characters, std::function event types methods, pointers to TPersistent
// descendants objects (a component reference when it has a setter, a nested
// object otherwise). Getters and setters are member functions or fields.
//
// Classes that the form reader creates by name are registered with
// RegisterClass; FindClass looks them up.
#pragma once

#include <any>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/gdi/colors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/typinfo.h"
#include "platform/vcl/classes.h"

namespace kyt {

KYT_DECLARE_EXCEPTION(EPropertyError, Exception);
KYT_DECLARE_EXCEPTION(EClassNotFound, Exception);

enum class TTypeKind { tkUnknown, tkInteger, tkInt64, tkWChar, tkEnumeration, tkFloat, tkSet, tkUString, tkClass, tkMethod };

// Names for some values of an integer type (colors, cursors).
struct TIntIdentMap {
  const char* TypeName;
  bool (*IdentToInt)(const TKytString& Ident, Integer& Value);
  bool (*IntToIdent)(Integer Value, TKytString& Ident);
};

class TClassInfo;

// A published method: binds to an object and yields an event value of the
// exact std::function type recorded in Signature.
struct TPublishedMethod {
  TKytString Name;
  std::type_index Signature = typeid(void);
  std::function<std::any(TObject* Self)> Bind;
};

// A published component field of a class (a form's reference to one of its
// components); Assign stores Value when it is of the field's class.
struct TPublishedField {
  TKytString Name;
  const TClassInfo* FieldClass = nullptr;  // nullptr when the class publishes nothing
  std::function<bool(TObject* Self, TComponent* Value)> Assign;
};

struct TPropInfo {
  TKytString Name;
  TTypeKind Kind = TTypeKind::tkUnknown;
  TKytString TypeName;
  const TEnumTypeInfo* EnumType = nullptr;   // enumerations; element type of sets
  const TIntIdentMap* Idents = nullptr;      // integers with names
  const TClassInfo* ObjClass = nullptr;      // tkClass, when the class publishes
  bool IsComponentRef = false;               // tkClass with a setter taking a component
  std::type_index MethodSignature = typeid(void);  // tkMethod

  // Accessors; empty when not readable or not writable. Ordinal values carry
  // integers, enumeration ordinals, characters and set bits.
  std::function<Int64(TObject*)> GetOrd;
  std::function<void(TObject*, Int64)> SetOrd;
  std::function<double(TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<TKytString(TObject*)> GetStr;
  std::function<void(TObject*, const TKytString&)> SetStr;
  std::function<TObject*(TObject*)> GetObj;
  // False when Value is not of the property's class.
  std::function<bool(TObject*, TObject*)> SetObj;
  // Binds Method to MethodOwner and stores it; false on a signature mismatch.
  std::function<bool(TObject*, const TPublishedMethod& Method, TObject* MethodOwner)> SetMethod;
  std::function<void(TObject*)> ClearMethod;
  std::function<bool(TObject*)> MethodAssigned;

  bool Readable() const;
  bool Writable() const;
};

class TClassInfo {
 public:
  TClassInfo(TKytString Name, const TClassInfo* Parent) : FName(std::move(Name)), FParent(Parent) {}
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const TKytString& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const TClassInfo* Other) const;
  // Creates a component of this class (two-phase), or nullptr for a class
  // that cannot be created by name (abstract, or not a component).
  TComponent* CreateComponent(TComponent* AOwner) const;
  bool CanCreate() const { return static_cast<bool>(FFactory); }

  // Searches this class, then its ancestors; names compare without case.
  const TPropInfo* FindProp(const TKytString& Name) const;
  const TPublishedMethod* FindMethod(const TKytString& Name) const;
  const TPublishedField* FindField(const TKytString& Name) const;
  // Own members (not the inherited ones), in definition order.
  const std::vector<TPropInfo>& OwnProps() const { return FProps; }
  const std::vector<TPublishedField>& OwnFields() const { return FFields; }
  // Every published property, ancestors' first.
  std::vector<const TPropInfo*> AllProps() const;

  // Used by TClassBuilder and KYT_DEFINE_CLASS.
  void SetFactory(std::function<TComponent*(TComponent*)> Factory) { FFactory = std::move(Factory); }
  TPropInfo& AddProp(TPropInfo Info);
  void AddMethod(TPublishedMethod Method);
  void AddField(TPublishedField Field);

 private:
  TKytString FName;
  const TClassInfo* FParent;
  std::function<TComponent*(TComponent*)> FFactory;
  std::vector<TPropInfo> FProps;
  std::vector<TPublishedMethod> FMethods;
  std::vector<TPublishedField> FFields;
};

// [SECTION] Class registry
void RegisterClass(const TClassInfo& Info);
void UnRegisterClass(const TClassInfo& Info);
template <typename... T>
void RegisterClasses() {
  (RegisterClass(T::StaticClassInfo()), ...);
}
// nullptr when no class of that name (without case) is registered.
const TClassInfo* GetClass(const TKytString& Name);
// EClassNotFound "Class %s not found" when none is registered.
const TClassInfo& FindClass(const TKytString& Name);

// The class information of an object's dynamic class: persistent objects
// answer their own; other classes (fonts and other objects of the graphics
// layer) have it when it was registered with RegisterExternalClassInfo.
// nullptr when there is none.
const TClassInfo* ClassInfoOf(const TObject* Instance);
void RegisterExternalClassInfo(const std::type_info& Type, const TClassInfo& Info);

// Defines, once, the class information of a class outside the persistent
// hierarchy, so that it can be a nested object of published properties.
template <typename C>
const TClassInfo& ExternalClassInfo(const char16_t* Name, void (*Define)(TClassBuilder<C>&));

// [SECTION] Property access by name
// nullptr when Instance has no published property of that name.
const TPropInfo* GetPropInfo(const TObject* Instance, const TKytString& Name);
// The property's value as text: enumerations by member name, sets in the
// "[a,b]" notation, integers with names (colors, cursors) by name when they
// have one, strings as they are, objects by component name.
TKytString GetPropText(TObject* Instance, const TPropInfo& Prop);
// Sets a property from text in the same notation; integers also accept
// names, "$hex" and a leading '#'. EPropertyError when the text is not a
// value of the property or the property is not writable.
void SetPropText(TObject* Instance, const TPropInfo& Prop, const TKytString& Value);

// Sets in the platform's notation: "[fsBold,fsItalic]"; blanks are allowed,
// brackets are optional when reading. EPropertyError for an unknown member.
TKytString SetToString(const TEnumTypeInfo& ElementType, UInt64 Bits, bool Brackets = true);
UInt64 StringToSet(const TEnumTypeInfo& ElementType, const TKytString& Value);

// Color names (clRed, clBtnFace ...: ColorToIdent of the graphics layer) of
// integer properties of type TColor, and cursor names (crHandPoint ...) of
// TCursor properties.
const TIntIdentMap& ColorIdents();
const TIntIdentMap& CursorIdents();

// Type info of Boolean: False, True.
const TEnumTypeInfo& BooleanTypeInfo();

// [SECTION] The builder behind DefinePublished
namespace detail {
template <typename T>
struct IsStdFunction : std::false_type {};
template <typename Sig>
struct IsStdFunction<std::function<Sig>> : std::true_type {};

template <typename E, typename = void>
struct HasEnumTypeInfo : std::false_type {};
template <typename E>
struct HasEnumTypeInfo<E, std::void_t<decltype(TEnumTraits<E>::Info())>> : std::true_type {};

template <typename T, typename = void>
struct HasStaticClassInfo : std::false_type {};
template <typename T>
struct HasStaticClassInfo<T, std::void_t<decltype(T::StaticClassInfo())>> : std::true_type {};

template <typename T>
const TClassInfo* ClassInfoOrNull() {
  if constexpr (HasStaticClassInfo<T>::value) return &T::StaticClassInfo();
  else return nullptr;
}

template <typename M>
struct MethodTraits;
template <typename R, typename B, typename... A>
struct MethodTraits<R (B::*)(A...)> {
  using Class = B;
  using Event = std::function<R(A...)>;
};
}  // namespace detail

template <typename C>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& Info) : FInfo(Info) {}

  // Getter: a const member function or a field. Setter: a member function
  // taking the value, a field, or nullptr for a read-only property.
  template <typename G, typename S>
  TClassBuilder& Prop(const char16_t* Name, G Get, S Set) {
    AddProp(Name, Get, Set, nullptr);
    return *this;
  }
  // An integer property with names for some of its values.
  template <typename G, typename S>
  TClassBuilder& IdentProp(const char16_t* Name, G Get, S Set, const TIntIdentMap& Idents) {
    AddProp(Name, Get, Set, &Idents);
    return *this;
  }
  template <typename G, typename S>
  TClassBuilder& ColorProp(const char16_t* Name, G Get, S Set);
  template <typename G, typename S>
  TClassBuilder& CursorProp(const char16_t* Name, G Get, S Set);
  // An event handler that a stored form may name.
  template <typename M>
  TClassBuilder& Method(const char16_t* Name, M Member) {
    using Traits = detail::MethodTraits<M>;
    using Event = typename Traits::Event;
    TPublishedMethod m;
    m.Name = Name;
    m.Signature = typeid(Event);
    m.Bind = [Member](TObject* Self) -> std::any {
      C* obj = dynamic_cast<C*>(Self);
      return Event([obj, Member](auto&&... args) { return (obj->*Member)(std::forward<decltype(args)>(args)...); });
    };
    FInfo.AddMethod(std::move(m));
    return *this;
  }
  // A component field of the class, set by the form reader to the component
  // of the same name.
  template <typename F>
  TClassBuilder& Field(const char16_t* Name, F* C::*Member) {
    static_assert(std::is_base_of_v<TComponent, F>);
    TPublishedField f;
    f.Name = Name;
    f.FieldClass = detail::ClassInfoOrNull<F>();
    f.Assign = [Member](TObject* Self, TComponent* Value) {
      F* typed = dynamic_cast<F*>(Value);
      if (Value && !typed) return false;
      static_cast<C*>(Self)->*Member = typed;
      return true;
    };
    FInfo.AddField(std::move(f));
    return *this;
  }

 private:
  template <typename G>
  static decltype(auto) Read(G Get, TObject* obj) {
    return std::invoke(Get, static_cast<const C*>(static_cast<C*>(obj)));
  }
  template <typename S, typename V>
  static void Write(S Set, TObject* obj, V&& value) {
    C* c = static_cast<C*>(obj);
    if constexpr (std::is_member_function_pointer_v<S>) std::invoke(Set, c, std::forward<V>(value));
    else std::invoke(Set, c) = std::forward<V>(value);
  }

  template <typename G, typename S>
  void AddProp(const char16_t* Name, G Get, S Set, const TIntIdentMap* Idents) {
    using V = std::decay_t<std::invoke_result_t<G, const C*>>;
    constexpr bool writable = !std::is_null_pointer_v<S>;
    TPropInfo p;
    p.Name = Name;
    p.Idents = Idents;
    if constexpr (std::is_same_v<V, bool>) {
      p.Kind = TTypeKind::tkEnumeration;
      p.TypeName = u"Boolean";
      p.EnumType = &BooleanTypeInfo();
      p.GetOrd = [Get](TObject* o) -> Int64 { return Read(Get, o) ? 1 : 0; };
      if constexpr (writable) p.SetOrd = [Set](TObject* o, Int64 v) { Write(Set, o, v != 0); };
    } else if constexpr (std::is_enum_v<V>) {
      static_assert(detail::HasEnumTypeInfo<V>::value, "enumeration properties need KYT_ENUM_TYPEINFO");
      p.Kind = TTypeKind::tkEnumeration;
      p.EnumType = &TypeInfo<V>();
      p.GetOrd = [Get](TObject* o) -> Int64 { return static_cast<Int64>(Read(Get, o)); };
      if constexpr (writable) p.SetOrd = [Set](TObject* o, Int64 v) { Write(Set, o, static_cast<V>(v)); };
    } else if constexpr (IsTSet<V>::value) {
      p.Kind = TTypeKind::tkSet;
      p.EnumType = &TypeInfo<typename V::Element>();
      p.GetOrd = [Get](TObject* o) -> Int64 { return static_cast<Int64>(Read(Get, o).Bits()); };
      if constexpr (writable)
        p.SetOrd = [Set](TObject* o, Int64 v) { Write(Set, o, V::FromBits(static_cast<UInt64>(v))); };
    } else if constexpr (std::is_same_v<V, char16_t>) {
      p.Kind = TTypeKind::tkWChar;
      p.TypeName = u"WideChar";
      p.GetOrd = [Get](TObject* o) -> Int64 { return static_cast<Int64>(Read(Get, o)); };
      if constexpr (writable) p.SetOrd = [Set](TObject* o, Int64 v) { Write(Set, o, static_cast<char16_t>(v)); };
    } else if constexpr (std::is_integral_v<V>) {
      p.Kind = sizeof(V) > 4 ? TTypeKind::tkInt64 : TTypeKind::tkInteger;
      p.TypeName = sizeof(V) > 4 ? u"Int64" : u"Integer";
      p.GetOrd = [Get](TObject* o) -> Int64 { return static_cast<Int64>(Read(Get, o)); };
      if constexpr (writable) p.SetOrd = [Set](TObject* o, Int64 v) { Write(Set, o, static_cast<V>(v)); };
    } else if constexpr (std::is_floating_point_v<V>) {
      p.Kind = TTypeKind::tkFloat;
      p.TypeName = sizeof(V) == 4 ? u"Single" : u"Double";
      p.GetFloat = [Get](TObject* o) -> double { return static_cast<double>(Read(Get, o)); };
      if constexpr (writable) p.SetFloat = [Set](TObject* o, double v) { Write(Set, o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, TKytString>) {
      p.Kind = TTypeKind::tkUString;
      p.TypeName = u"string";
      p.GetStr = [Get](TObject* o) -> TKytString { return Read(Get, o); };
      if constexpr (writable) p.SetStr = [Set](TObject* o, const TKytString& v) { Write(Set, o, v); };
    } else if constexpr (detail::IsStdFunction<V>::value) {
      p.Kind = TTypeKind::tkMethod;
      p.MethodSignature = typeid(V);
      p.MethodAssigned = [Get](TObject* o) { return static_cast<bool>(Read(Get, o)); };
      if constexpr (writable) {
        p.SetMethod = [Set](TObject* o, const TPublishedMethod& m, TObject* owner) {
          if (m.Signature != std::type_index(typeid(V)) || !m.Bind) return false;
          Write(Set, o, std::any_cast<V>(m.Bind(owner)));
          return true;
        };
        p.ClearMethod = [Set](TObject* o) { Write(Set, o, V()); };
      }
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) {
      using O = std::remove_pointer_t<V>;
      p.Kind = TTypeKind::tkClass;
      p.ObjClass = detail::ClassInfoOrNull<O>();
      p.GetObj = [Get](TObject* o) -> TObject* { return Read(Get, o); };
      if constexpr (writable) {
        p.IsComponentRef = std::is_base_of_v<TComponent, O>;
        p.SetObj = [Set](TObject* o, TObject* v) {
          O* typed = dynamic_cast<O*>(v);
          if (v && !typed) return false;
          Write(Set, o, typed);
          return true;
        };
      }
    } else {
      static_assert(sizeof(V) == 0, "unsupported published property type");
    }
    if (Idents) p.TypeName = AsciiName(Idents->TypeName);
    else if (p.EnumType && p.TypeName.empty()) p.TypeName = AsciiName(p.EnumType->Name);
    FInfo.AddProp(std::move(p));
  }
  static TKytString AsciiName(const char* s) { return TKytString(s, s + std::char_traits<char>::length(s)); }

  TClassInfo& FInfo;
};

namespace detail {
inline TKytString AsciiName(const char* s) { return TKytString(s, s + std::char_traits<char>::length(s)); }

template <typename C>
std::function<TComponent*(TComponent*)> FactoryFor() {
  if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                std::is_constructible_v<C, TComponent*>) {
    return [](TComponent* AOwner) -> TComponent* { return TComponent::Create<C>(AOwner); };
  } else {
    return nullptr;
  }
}
}  // namespace detail

}  // namespace kyt

template <typename C>
template <typename G, typename S>
::kyt::TClassBuilder<C>& ::kyt::TClassBuilder<C>::ColorProp(const char16_t* Name, G Get, S Set) {
  return IdentProp(Name, Get, Set, ColorIdents());
}
template <typename C>
template <typename G, typename S>
::kyt::TClassBuilder<C>& ::kyt::TClassBuilder<C>::CursorProp(const char16_t* Name, G Get, S Set) {
  return IdentProp(Name, Get, Set, CursorIdents());
}

template <typename C>
const ::kyt::TClassInfo& ::kyt::ExternalClassInfo(const char16_t* Name, void (*Define)(TClassBuilder<C>&)) {
  static TClassInfo info(Name, nullptr);
  static const bool defined = [&] {
    TClassBuilder<C> builder(info);
    Define(builder);
    RegisterExternalClassInfo(typeid(C), info);
    return true;
  }();
  (void)defined;
  return info;
}

// In the source file: defines the class information that KYT_PUBLISHED
// (classes.h) declared.
#define KYT_DEFINE_CLASS(TClass)                                                     \
  const ::kyt::TClassInfo& TClass::StaticClassInfo() {                               \
    static ::kyt::TClassInfo info(::kyt::detail::AsciiName(#TClass), &inherited::StaticClassInfo()); \
    static const bool defined = [] {                                                 \
      info.SetFactory(::kyt::detail::FactoryFor<TClass>());                          \
      ::kyt::TClassBuilder<TClass> builder(info);                                    \
      TClass::DefinePublished(builder);                                              \
      return true;                                                                   \
    }();                                                                             \
    (void)defined;                                                                   \
    return info;                                                                     \
  }

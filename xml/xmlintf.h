// The reference-counted interfaces of the XML library and the smart
// reference that counts them. Every caller works through these; the classes
// behind them are in xml/xmldom.h.
//
// Counting: an object starts with no reference; each TKytIntfPtr holds one.
// A parent's child list holds one reference to each child, while a child's
// link to its parent is a plain pointer that the list clears, so a tree
// never holds itself and is freed when the last outside reference goes.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variants.h"
#include "xml/unicode.h"

namespace kyt {

// A counting handle template and a family of abstract interfaces let callers hold and walk a
// document tree without seeing the classes that implement it. The handle adds a reference when it
// takes a pointer and gives one back when it is destroyed, so the methods that hand out nodes,
// lists and documents return handles by value. The interfaces inherit virtually from a single base
// that supplies counting and object identity, so an object seen through several interfaces has one
// count. Virtual accessors carry the get_ and set_ prefixes, and the readers also have short
// non-virtual forms that forward to them.
class TKytXmlBase;

// [SECTION] Counted reference

template <class T>
class TKytIntfPtr {
 public:
  constexpr TKytIntfPtr() noexcept = default;
  constexpr TKytIntfPtr(std::nullptr_t) noexcept {}
  // Implicit on purpose of use: a raw interface pointer can be returned or passed where a handle
  // is expected. It adds a reference of its own, so a new object goes from 0 to 1 here, and if
  // this handle is a temporary and the only one, the object goes when the temporary does.
  TKytIntfPtr(T* p) noexcept : FPtr(p) {
    if (FPtr) FPtr->_AddRef();
  }
  // Delegates to the raw pointer constructor, so copying an empty handle counts nothing.
  TKytIntfPtr(const TKytIntfPtr& o) noexcept : TKytIntfPtr(o.FPtr) {}
  // Takes over the source's reference without touching the count. Clearing the source is
  // essential, as its destructor would otherwise release the same reference a second time.
  TKytIntfPtr(TKytIntfPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  // Accepted only where U* converts to T* implicitly, so an element handle becomes a node handle
  // but not the reverse. The cast may adjust the address, because the bases are virtual. There is
  // no moving counterpart: converting from a temporary adds one reference and the temporary then
  // releases its own.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TKytIntfPtr(const TKytIntfPtr<U>& o) noexcept : TKytIntfPtr(static_cast<T*>(o.get())) {}
  ~TKytIntfPtr() {
    if (FPtr) FPtr->_Release();
  }
  // The parameter is taken by value, so the new object is counted before the old one is released,
  // which happens when the parameter dies with the old pointer in it. This order keeps
  // self-assignment sound (a count of 1 goes to 2 and back to 1) and also the case where the old
  // object was all that kept the new one alive.
  TKytIntfPtr& operator=(TKytIntfPtr o) noexcept {
    std::swap(FPtr, o.FPtr);
    return *this;
  }

  // The result is borrowed: it carries no reference and is good only while some handle still holds
  // the object.
  T* get() const noexcept { return FPtr; }
  // Neither this nor operator* checks for null, so an empty handle must be tested first.
  T* operator->() const noexcept { return FPtr; }
  T& operator*() const noexcept { return *FPtr; }
  explicit operator bool() const noexcept { return FPtr != nullptr; }
  // Swaps with an empty handle, so the reference held is released before the statement ends and
  // FPtr is already null by then.
  void reset() noexcept { *this = TKytIntfPtr(); }
  // Compares objects, not interface pointers: one node held as IKytXmlNode and as IKytXmlElement
  // may have two different addresses, but GetObject gives one for both. Empty handles count as
  // null, so two empty ones are equal whatever their types.
  template <class U>
  friend bool operator==(const TKytIntfPtr& a, const TKytIntfPtr<U>& b) noexcept {
    return static_cast<const void*>(a.get() ? a->GetObject() : nullptr) ==
           static_cast<const void*>(b.get() ? b->GetObject() : nullptr);
  }
  friend bool operator==(const TKytIntfPtr& a, std::nullptr_t) noexcept { return a.FPtr == nullptr; }

 private:
  // Either null or a pointer for which this handle owns exactly one reference.
  T* FPtr = nullptr;
};

// Declared ahead because the interfaces return handles to one another. A handle to an incomplete
// type may be named in a declaration, but its constructors and destructor need the full type once
// a body uses them.
class IKytXmlBase;
class IKytXmlNameTable;
class IKytXmlNodeList;
class IKytXmlNode;
class IKytXmlElement;
class IKytXmlDocument;
class IKytXmlProcessingInstruction;
class IKytXmlCharacterData;
class IKytXmlText;
class IKytXmlCDATASection;
class IKytXmlComment;

using IKytXmlNameTablePtr = TKytIntfPtr<IKytXmlNameTable>;
using IKytXmlNodeListPtr = TKytIntfPtr<IKytXmlNodeList>;
using IKytXmlNodePtr = TKytIntfPtr<IKytXmlNode>;
using IKytXmlElementPtr = TKytIntfPtr<IKytXmlElement>;
using IKytXmlDocumentPtr = TKytIntfPtr<IKytXmlDocument>;
using IKytXmlProcessingInstructionPtr = TKytIntfPtr<IKytXmlProcessingInstruction>;
using IKytXmlCharacterDataPtr = TKytIntfPtr<IKytXmlCharacterData>;
using IKytXmlTextPtr = TKytIntfPtr<IKytXmlText>;
using IKytXmlCDATASectionPtr = TKytIntfPtr<IKytXmlCDATASection>;
using IKytXmlCommentPtr = TKytIntfPtr<IKytXmlComment>;

using TKytStringArray = std::vector<TKytString>;

// [SECTION] Interfaces

class IKytXmlBase {
 public:
  // Both counting calls are noexcept because the handle calls them from noexcept members and its
  // destructor, where an exception would end the program. The handle ignores the returned numbers.
  virtual Integer _AddRef() noexcept = 0;
  virtual Integer _Release() noexcept = 0;
  // Must give the same address whichever interface it is called through, since handle equality
  // rests on it.
  virtual TKytXmlBase* GetObject() noexcept = 0;

 protected:
  // Protected and non-virtual, so an object cannot be deleted through an interface pointer; its
  // lifetime ends through _Release. The derived interfaces repeat this.
  ~IKytXmlBase() = default;
};

// Virtual inheritance leaves one IKytXmlBase part in a class that implements several interfaces,
// so one set of counting methods serves them all.
class IKytXmlNameTable : public virtual IKytXmlBase {
 public:
  virtual Integer GetID(const TKytString& anName) = 0;
  virtual TKytString GetName(Integer anID) = 0;

 protected:
  ~IKytXmlNameTable() = default;
};

class IKytXmlNodeList : public virtual IKytXmlBase {
 public:
  virtual Integer get_Count() = 0;
  // Raises "Getting element error: Index is out of range" outside 0..Count-1.
  virtual IKytXmlNodePtr get_Item(Integer anIndex) = 0;
  virtual TKytString get_XML() = 0;

  Integer Count() { return get_Count(); }
  // Defined at the end of the header: returning the handle by value needs the full IKytXmlNode,
  // which is not yet declared here.
  IKytXmlNodePtr Item(Integer anIndex);
  TKytString XML() { return get_XML(); }

 protected:
  ~IKytXmlNodeList() = default;
};

class IKytXmlNode : public virtual IKytXmlBase {
 public:
  virtual IKytXmlNameTablePtr get_NameTable() = 0;
  virtual TKytString get_NodeName() = 0;
  virtual Integer get_NodeNameID() = 0;
  virtual Integer get_NodeType() = 0;
  virtual TKytString get_Text() = 0;
  virtual void set_Text(const TKytString& aValue) = 0;
  virtual TVarType get_DataType() = 0;
  virtual Variant get_TypedValue() = 0;
  virtual void set_TypedValue(const Variant& aValue) = 0;
  virtual TKytString get_XML() = 0;
  virtual IKytXmlNodePtr CloneNode(bool aDeep) = 0;
  virtual IKytXmlNodePtr get_ParentNode() = 0;
  // The result is a counted handle, so keeping it keeps the document alive as well.
  virtual IKytXmlDocumentPtr get_OwnerDocument() = 0;
  virtual IKytXmlNodeListPtr get_ChildNodes() = 0;
  virtual void AppendChild(const IKytXmlNodePtr& aChild) = 0;
  virtual void InsertBefore(const IKytXmlNodePtr& aChild, const IKytXmlNodePtr& aBefore) = 0;
  virtual void ReplaceChild(const IKytXmlNodePtr& aNewChild, const IKytXmlNodePtr& anOldChild) = 0;
  virtual void RemoveChild(const IKytXmlNodePtr& aChild) = 0;
  // Here and below, names come in two overloads, a numeric ID or a string, and the type of the
  // argument alone picks one. An implementation has to keep both in step.
  virtual IKytXmlElementPtr AppendElement(Integer aNameID) = 0;
  virtual IKytXmlElementPtr AppendElement(const TKytString& aName) = 0;
  virtual IKytXmlTextPtr AppendText(const TKytString& aData) = 0;
  virtual IKytXmlCDATASectionPtr AppendCDATA(const TKytString& aData) = 0;
  virtual IKytXmlCommentPtr AppendComment(const TKytString& aData) = 0;
  virtual IKytXmlProcessingInstructionPtr AppendProcessingInstruction(Integer aTargetID, const TKytString& aData) = 0;
  virtual IKytXmlProcessingInstructionPtr AppendProcessingInstruction(const TKytString& aTarget,
                                                                      const TKytString& aData) = 0;
  // Default arguments of virtual methods are taken from the static type at the call, not from the
  // override that runs. An override that declares another default would behave differently
  // depending on the type it is called through.
  virtual TKytString GetChildText(const TKytString& aName, const TKytString& aDefault = {}) = 0;
  virtual TKytString GetChildText(Integer aNameID, const TKytString& aDefault = {}) = 0;
  virtual void SetChildText(const TKytString& aName, const TKytString& aValue) = 0;
  virtual void SetChildText(Integer aNameID, const TKytString& aValue) = 0;
  virtual IKytXmlNodePtr NeedChild(Integer aNameID) = 0;
  virtual IKytXmlNodePtr NeedChild(const TKytString& aName) = 0;
  virtual IKytXmlNodePtr EnsureChild(Integer aNameID) = 0;
  virtual IKytXmlNodePtr EnsureChild(const TKytString& aName) = 0;
  virtual void RemoveAllChilds() = 0;
  virtual IKytXmlNodeListPtr SelectNodes(const TKytString& anExpression) = 0;
  virtual IKytXmlNodePtr SelectSingleNode(const TKytString& anExpression) = 0;
  virtual IKytXmlElementPtr FindElement(const TKytString& anElementName, const TKytString& anAttrName = {},
                                        const Variant& anAttrValue = Variant()) = 0;
  virtual Integer get_AttrCount() = 0;
  // The indexed attribute accessors require 0 <= anIndex < AttrCount.
  virtual Integer get_AttrNameIDs(Integer anIndex) = 0;
  virtual TKytString get_AttrNames(Integer anIndex) = 0;
  virtual void RemoveAttr(const TKytString& aName) = 0;
  virtual void RemoveAttr(Integer aNameID) = 0;
  virtual void RemoveAllAttrs() = 0;
  virtual bool AttrExists(Integer aNameID) = 0;
  virtual bool AttrExists(const TKytString& aName) = 0;
  virtual TVarType GetAttrType(Integer aNameID) = 0;
  virtual TVarType GetAttrType(const TKytString& aName) = 0;
  virtual Variant GetVarAttr(Integer aNameID, const Variant& aDefault = Variant()) = 0;
  virtual Variant GetVarAttr(const TKytString& aName, const Variant& aDefault = Variant()) = 0;
  virtual void SetVarAttr(Integer aNameID, const Variant& aValue) = 0;
  virtual void SetVarAttr(const TKytString& aName, const Variant& aValue) = 0;
  // Unlike GetAttr, this has no parameter that could carry a fallback value.
  virtual TKytString NeedAttr(Integer aNameID) = 0;
  virtual TKytString NeedAttr(const TKytString& aName) = 0;
  virtual TKytString GetAttr(Integer aNameID, const TKytString& aDefault = {}) = 0;
  virtual TKytString GetAttr(const TKytString& aName, const TKytString& aDefault = {}) = 0;
  virtual void SetAttr(Integer aNameID, const TKytString& aValue) = 0;
  virtual void SetAttr(const TKytString& aName, const TKytString& aValue) = 0;
  // With the typed getters, a result equal to aDefault does not by itself tell whether the
  // attribute is present; AttrExists answers that.
  virtual bool GetBoolAttr(Integer aNameID, bool aDefault = false) = 0;
  virtual bool GetBoolAttr(const TKytString& aName, bool aDefault = false) = 0;
  virtual void SetBoolAttr(Integer aNameID, bool aValue) = 0;
  virtual void SetBoolAttr(const TKytString& aName, bool aValue) = 0;
  virtual Integer GetIntAttr(Integer aNameID, Integer aDefault = 0) = 0;
  virtual Integer GetIntAttr(const TKytString& aName, Integer aDefault = 0) = 0;
  virtual void SetIntAttr(Integer aNameID, Integer aValue) = 0;
  virtual void SetIntAttr(const TKytString& aName, Integer aValue) = 0;
  virtual TDateTime GetDateTimeAttr(Integer aNameID, TDateTime aDefault = 0) = 0;
  virtual TDateTime GetDateTimeAttr(const TKytString& aName, TDateTime aDefault = 0) = 0;
  virtual void SetDateTimeAttr(Integer aNameID, TDateTime aValue) = 0;
  virtual void SetDateTimeAttr(const TKytString& aName, TDateTime aValue) = 0;
  virtual double GetFloatAttr(Integer aNameID, double aDefault = 0) = 0;
  virtual double GetFloatAttr(const TKytString& aName, double aDefault = 0) = 0;
  virtual void SetFloatAttr(Integer aNameID, double aValue) = 0;
  virtual void SetFloatAttr(const TKytString& aName, double aValue) = 0;
  virtual Integer GetHexAttr(const TKytString& aName, Integer aDefault = 0) = 0;
  virtual Integer GetHexAttr(Integer aNameID, Integer aDefault = 0) = 0;
  virtual void SetHexAttr(const TKytString& aName, Integer aValue, Integer aDigits = 0) = 0;
  virtual void SetHexAttr(Integer aNameID, Integer aValue, Integer aDigits = 0) = 0;
  virtual Integer GetEnumAttr(const TKytString& aName, const TKytStringArray& aValues, Integer aDefault = 0) = 0;
  virtual Integer GetEnumAttr(Integer aNameID, const TKytStringArray& aValues, Integer aDefault = 0) = 0;
  // Takes the same value list as GetEnumAttr but, like NeedAttr, no default.
  virtual Integer NeedEnumAttr(const TKytString& aName, const TKytStringArray& aValues) = 0;
  virtual Integer NeedEnumAttr(Integer aNameID, const TKytStringArray& aValues) = 0;
  virtual Variant get_Values(const TKytString& aName) = 0;
  virtual void set_Values(const TKytString& aName, const Variant& aValue) = 0;
  virtual TKytString get_AttrValues(Integer anIndex) = 0;
  virtual void set_AttrValues(Integer anIndex, const TKytString& aValue) = 0;
  // The As methods are the way down from a node to a more specific interface. Handles convert only
  // towards a base, and the language forbids static_cast from a virtual base to a derived class.
  virtual IKytXmlElementPtr AsElement() = 0;
  virtual IKytXmlTextPtr AsText() = 0;
  virtual IKytXmlCDATASectionPtr AsCDATASection() = 0;
  virtual IKytXmlCommentPtr AsComment() = 0;
  virtual IKytXmlProcessingInstructionPtr AsProcessingInstruction() = 0;
  virtual IKytXmlNodeListPtr GetElementsByTagName(const TKytString& ATagName) = 0;

  // Property readers under the property names.
  IKytXmlNameTablePtr NameTable() { return get_NameTable(); }
  TKytString NodeName() { return get_NodeName(); }
  Integer NodeNameID() { return get_NodeNameID(); }
  Integer NodeType() { return get_NodeType(); }
  // Only reading has a short form; a change goes through set_Text, and likewise for the other
  // writable properties.
  TKytString Text() { return get_Text(); }
  TVarType DataType() { return get_DataType(); }
  Variant TypedValue() { return get_TypedValue(); }
  TKytString XML() { return get_XML(); }
  IKytXmlNodePtr ParentNode() { return get_ParentNode(); }
  // Defined at the end of the header, as IKytXmlDocument is still incomplete here.
  IKytXmlDocumentPtr OwnerDocument();
  IKytXmlNodeListPtr ChildNodes() { return get_ChildNodes(); }
  Integer AttrCount() { return get_AttrCount(); }
  Integer AttrNameIDs(Integer anIndex) { return get_AttrNameIDs(anIndex); }
  TKytString AttrNames(Integer anIndex) { return get_AttrNames(anIndex); }
  TKytString AttrValues(Integer anIndex) { return get_AttrValues(anIndex); }
  Variant Values(const TKytString& aName) { return get_Values(aName); }

 protected:
  ~IKytXmlNode() = default;
};

class IKytXmlElement : public virtual IKytXmlNode {
 public:
  virtual void ReplaceTextByCDATASection(const TKytString& aText) = 0;
  // The pointer carries no length, so aSize must not exceed the bytes readable at aData.
  virtual void ReplaceTextByBynaryData(const void* aData, Integer aSize, Integer aMaxLineLength) = 0;
  virtual AnsiString GetTextAsBynaryData() = 0;

 protected:
  ~IKytXmlElement() = default;
};

// Adds no methods; it is the common base that lets text, CDATA and comment handles all convert to
// IKytXmlCharacterDataPtr.
class IKytXmlCharacterData : public virtual IKytXmlNode {
 protected:
  ~IKytXmlCharacterData() = default;
};
// Empty, yet a type of its own: a text handle does not convert to a CDATA or comment handle, so
// mixing them up fails to compile.
class IKytXmlText : public virtual IKytXmlCharacterData {
 protected:
  ~IKytXmlText() = default;
};
class IKytXmlCDATASection : public virtual IKytXmlCharacterData {
 protected:
  ~IKytXmlCDATASection() = default;
};
class IKytXmlComment : public virtual IKytXmlCharacterData {
 protected:
  ~IKytXmlComment() = default;
};
// Derives from the node interface directly, so its handle does not convert to
// IKytXmlCharacterDataPtr.
class IKytXmlProcessingInstruction : public virtual IKytXmlNode {
 protected:
  ~IKytXmlProcessingInstruction() = default;
};

// A document is a node too, so its handle can be passed wherever a node handle is taken and the
// child methods apply to it.
class IKytXmlDocument : public virtual IKytXmlNode {
 public:
  virtual IKytXmlElementPtr get_DocumentElement() = 0;
  // Binary XML, one byte of the format per character (codes 0 to 255).
  virtual TKytString get_BinaryXML() = 0;
  virtual bool get_PreserveWhiteSpace() = 0;
  virtual void set_PreserveWhiteSpace(bool aValue) = 0;
  virtual bool get_CaseSensitive() = 0;
  virtual void set_CaseSensitive(bool aValue) = 0;
  virtual IKytXmlElementPtr NewDocument(const TKytString& aVersion, const TKytString& anEncoding,
                                        Integer aRootElementNameID) = 0;
  virtual IKytXmlElementPtr NewDocument(const TKytString& aVersion, const TKytString& anEncoding,
                                        const TKytString& aRootElementName) = 0;
  // A created node lives by the returned handle until a parent's child list holds it as well;
  // dropping the handle before that frees the node.
  virtual IKytXmlElementPtr CreateElement(Integer aNameID) = 0;
  virtual IKytXmlElementPtr CreateElement(const TKytString& aName) = 0;
  virtual IKytXmlTextPtr CreateText(const TKytString& aData) = 0;
  virtual IKytXmlCDATASectionPtr CreateCDATASection(const TKytString& aData) = 0;
  virtual IKytXmlCommentPtr CreateComment(const TKytString& aData) = 0;
  virtual IKytXmlProcessingInstructionPtr CreateProcessingInstruction(const TKytString& aTarget,
                                                                      const TKytString& aData) = 0;
  virtual IKytXmlProcessingInstructionPtr CreateProcessingInstruction(Integer aTargetID,
                                                                      const TKytString& aData) = 0;
  // Takes the markup itself, while the Load overload with a string takes a file name. Both
  // arguments are TKytString, so the compiler cannot catch a mix-up.
  virtual void LoadXML(const TKytString& aXML) = 0;
  virtual void LoadBinaryXML(const TKytString& aXML) = 0;
  // The stream is passed by reference, so the caller keeps ownership of it; the same goes for Save
  // and SaveBinary.
  virtual void Load(TStream& aStream) = 0;
  virtual void Load(const TKytString& aFileName) = 0;
  virtual void LoadResource(const TKytString& aType, const TKytString& aName) = 0;
  virtual void Save(TStream& aStream) = 0;
  virtual void Save(const TKytString& aFileName) = 0;
  virtual void SaveBinary(TStream& aStream, Cardinal anOptions = 0) = 0;
  virtual void SaveBinary(const TKytString& aFileName, Cardinal anOptions = 0) = 0;

  IKytXmlElementPtr DocumentElement() { return get_DocumentElement(); }
  TKytString BinaryXML() { return get_BinaryXML(); }
  bool PreserveWhiteSpace() { return get_PreserveWhiteSpace(); }
  bool CaseSensitive() { return get_CaseSensitive(); }

 protected:
  ~IKytXmlDocument() = default;
};

// Placed after all the interfaces, where the handle's calls to _AddRef and _Release can compile.
// They must stay inline, as the header may be included in several source files.
inline IKytXmlNodePtr IKytXmlNodeList::Item(Integer anIndex) { return get_Item(anIndex); }
inline IKytXmlDocumentPtr IKytXmlNode::OwnerDocument() { return get_OwnerDocument(); }

}  // namespace kyt

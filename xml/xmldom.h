// The XML document model: the name table, node lists and the node classes
// behind the interfaces of xml/xmlintf.h, the library's defaults and the
// document factory.
//
// Design note. Names are small integers handed out by a name table (hash
// buckets of ids over a growable array of names); nodes compare ids, never
// texts. Attribute and element values are variants. Objects are counted
// (TKytXmlBase); releasing the last reference frees the object, and the
// objects that its release frees in turn are freed one after another rather
// than by nested calls, so that a tree of any depth is freed without
// exhausting the stack.
//
// The fields of the classes are public so that the parser, the writer and
// the binary format, which live in their own files, can reach them; callers
// outside the library use the interfaces.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variants.h"
#include "xml/unicode.h"
#include "xml/xmlintf.h"
#include "xml/xmlslots.h"

namespace kyt {

class TKytXmlNode;
class TKytXmlElement;
class TKytXmlDocument;
template <class C>
class TKytXmlSourceT;
class TKytXmlWriter;

// [SECTION] Library-wide settings

extern bool DefaultPreserveWhiteSpace;  // false
extern bool DefaulCaseSensitive;        // true
extern TKytString DefaultEncoding;      // "windows-1251"
extern TKytBOM DefaultBOM;              // bomNone
extern TKytString DefaultIndentText;    // one tab
extern const TKytString KytBinXmlSignature;  // "< binary-xml >"
// Deepest element nesting the text parser and the binary reader accept;
// deeper input raises "Document is nested too deeply". Every walk over a
// tree is iterative, so the bound only keeps a hostile input from building
// an absurd chain; it lies far beyond any real document.
inline constexpr Integer KytXmlMaxDepth = 250000;
// The writer's current indentation depth (0 when no element is written).
extern Integer FGetXMLIntend;

// Node types, the numbers of the DOM node types.
enum : Integer {
  KYT_ELEMENT_NODE = 1,
  KYT_TEXT_NODE = 3,
  KYT_CDATA_SECTION_NODE = 4,
  KYT_PROCESSING_INSTRUCTION_NODE = 7,
  KYT_COMMENT_NODE = 8,
  KYT_DOCUMENT_NODE = 9,
};

// [SECTION] Counted base

class TKytXmlBase : public virtual IKytXmlBase {
 public:
  TKytXmlBase() = default;
  TKytXmlBase(const TKytXmlBase&) = delete;
  TKytXmlBase& operator=(const TKytXmlBase&) = delete;
  virtual ~TKytXmlBase() = default;

  // Objects of the library are small and many: they come from the small
  // block pools.
  static void* operator new(size_t aSize) { return KytSmallAlloc(aSize); }
  static void operator delete(void* aBlock, size_t aSize) noexcept { KytSmallFree(aBlock, aSize); }

  Integer _AddRef() noexcept override { return ++FRefCount; }
  Integer _Release() noexcept override;
  TKytXmlBase* GetObject() noexcept override { return this; }

  void IntAddRef() noexcept { ++FRefCount; }
  void IntRelease() noexcept {
    if (--FRefCount == 0) Destroy(this);
  }
  Integer RefCount() const noexcept { return FRefCount; }
  // Gives up a reference without freeing: the object is handed on as new.
  void IntReleaseKeep() noexcept { --FRefCount; }
  // Gives up aCount references of holders that went away together while
  // at least one other reference remains.
  void IntDropRefs(Integer aCount) noexcept { FRefCount -= aCount; }

 private:
  static void Destroy(TKytXmlBase* anObject) noexcept;
  Integer FRefCount = 0;
};

// A counted reference to an object of the library (internal use).
template <class T>
class TKytObjRef {
 public:
  TKytObjRef() noexcept = default;
  explicit TKytObjRef(T* p) noexcept : FPtr(p) {
    if (FPtr) FPtr->IntAddRef();
  }
  TKytObjRef(const TKytObjRef& o) noexcept : TKytObjRef(o.FPtr) {}
  ~TKytObjRef() {
    if (FPtr) FPtr->IntRelease();
  }
  TKytObjRef& operator=(const TKytObjRef& o) noexcept {
    TKytObjRef tmp(o);
    std::swap(FPtr, tmp.FPtr);
    return *this;
  }
  T* get() const noexcept { return FPtr; }
  T* operator->() const noexcept { return FPtr; }
  explicit operator bool() const noexcept { return FPtr != nullptr; }
  // Hands the object on without a reference, as a newly made object.
  T* Hand() noexcept {
    T* p = std::exchange(FPtr, nullptr);
    if (p) p->IntReleaseKeep();
    return p;
  }

 private:
  T* FPtr = nullptr;
};

// [SECTION] Name table

class TKytXmlNameTable : public TKytXmlBase, public virtual IKytXmlNameTable {
 public:
  explicit TKytXmlNameTable(Integer aHashTableSize);

  Integer GetID(const TKytString& anName) override { return GetIDOf(anName); }
  TKytString GetName(Integer anID) override { return TKytString(NameOf(anID)); }

  Integer GetIDOf(std::u16string_view anName);
  // The same, given the hash of the name's code units as GetIDOf forms it
  // (used only when the table is case-sensitive, where the key is the name).
  Integer GetIDOfHashed(std::u16string_view anName, Cardinal aHash);
  static Cardinal HashName(std::u16string_view aKey) {
    Cardinal h = 0;
    for (char16_t c : aKey) h = h * 33 + c;
    return h;
  }
  // The stored spelling; empty for -1 and for ids the table does not hold.
  const TKytString& NameOf(Integer anID) const;
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool aValue) { FCaseSensitive = aValue; }
  Integer NameCount() const { return static_cast<Integer>(FNames.size()); }
  // Replaces names and buckets (binary XML); ids in the buckets that do not
  // name an entry are dropped.
  void Assign(std::vector<TKytString> aNames, std::vector<std::vector<Integer>> aBuckets);

  std::vector<TKytString> FNames;
  std::vector<std::vector<Integer>> FHashTable;
  Integer FXmlTextNameID = -1;
  Integer FXmlCDATASectionNameID = -1;
  Integer FXmlCommentNameID = -1;
  Integer FXmlDocumentNameID = -1;
  Integer FXmlID = -1;
  bool FCaseSensitive = false;

 private:
  // Buckets that crafted names have filled beyond a short scan get an index
  // of the first id per name, by exact and by upper-case spelling; lookups
  // answer the same as the scan, in constant time. An index is a table of
  // ids with open addressing, probed by a hash of the spelling.
  struct TFlatIndex {
    std::vector<Integer> Slots;  // -1 for a free slot; the size is a power of two
    size_t Count = 0;
  };
  struct TBucketIndex {
    TFlatIndex Exact;
    TFlatIndex Upper;  // kept only while the upper-case forms are
  };
  // The first id in anIndex whose spelling in aNames is aKey, or -1.
  static Integer IndexFind(const TFlatIndex& anIndex, const std::vector<TKytString>& aNames, std::u16string_view aKey);
  // Files anID unless a spelling equal to its own is filed already.
  static void IndexAdd(TFlatIndex& anIndex, const std::vector<TKytString>& aNames, Integer anID);
  void IndexName(TBucketIndex& anIndex, Integer anID);
  void RebuildIndexes();
  // The upper-case forms are kept from the first case-insensitive lookup on;
  // a case-sensitive table never needs them.
  void EnsureUpperNames();
  // The id of aKey (the name, upper-cased for a case-insensitive table)
  // in the bucket of aHash; registers anName when there is none.
  Integer Find(std::u16string_view aKey, Cardinal aHash, std::u16string_view anName);

  std::vector<TKytString> FUpperNames;  // upper-case forms of FNames, when kept
  bool FUpperKept = false;
  std::unordered_map<size_t, TBucketIndex> FBigBuckets;
  TKytString FKey;  // scratch for the upper-case key
};

// [SECTION] Node list

class TKytXmlNodeList : public TKytXmlBase, public virtual IKytXmlNodeList {
 public:
  explicit TKytXmlNodeList(TKytXmlNode* anOwnerNode);
  ~TKytXmlNodeList() override;

  Integer get_Count() override { return ItemCount(); }
  IKytXmlNodePtr get_Item(Integer anIndex) override;
  TKytString get_XML() override;

  Integer ItemCount() const { return static_cast<Integer>(FItems.size()); }
  TKytXmlNode* ItemAt(Integer anIndex) const { return FItems[static_cast<size_t>(anIndex)]; }
  Integer IndexOf(const TKytXmlNode* aNode) const;
  // anIndex -1 appends; otherwise 0 <= anIndex <= count. Refuses a node
  // that holds the owner (a cycle); that test walks aNode's subtree.
  void Insert(TKytXmlNode* aNode, Integer anIndex);
  // Appends a node that cannot hold the owner: one made just now by the
  // parser, the binary reader or a clone.
  void AddNew(TKytXmlNode* aNode);
  void Delete(Integer anIndex);
  void Remove(TKytXmlNode* aNode);
  void Replace(Integer anIndex, TKytXmlNode* aNode);
  void Clear();
  // The owner is going away: its children lose their parent link.
  void DetachOwner();

  // Parses content into this list (xml/xmlparser.cpp; C is WideChar or Byte).
  template <class C>
  void ParseXML(TKytXmlSourceT<C>& aXML, TKytXmlNameTable* aNames, bool aPreserveWhiteSpace);
  void InsertUnchecked(TKytXmlNode* aNode, Integer anIndex);
  // Writes the XML of the items; true when it holds CR or LF (as a node's).
  bool AppendXML(TKytXmlWriter& aWriter);

  // First, so that it fills the room the counted base leaves after its count.
  TKytXmlNodeSlots FItems;  // one counted reference each
  TKytXmlNode* FOwnerNode;
};

// [SECTION] Nodes

// Picks the inline constructors, for readers that make many nodes in a row.
struct TKytXmlInlineMake {};

class TKytXmlNode : public TKytXmlBase, public virtual IKytXmlNode {
 public:
  ~TKytXmlNode() override;

  // Virtual slots of the node classes.
  virtual TKytXmlNodeList* GetChilds();
  virtual void SetNodeNameID(Integer aNameID);
  virtual TKytXmlNode* DoCloneNode(bool aDeep) = 0;
  // Writes this node's XML (xml/xmlwriter.cpp); true when it holds CR or
  // LF, which the layout needs (told only while white space is not preserved).
  virtual bool AppendXML(TKytXmlWriter& aWriter) = 0;

  // IKytXmlNode
  IKytXmlNameTablePtr get_NameTable() override;
  TKytString get_NodeName() override;
  TVarType get_DataType() override;
  Variant get_TypedValue() override;
  void set_TypedValue(const Variant& aValue) override;
  TKytString get_XML() override;
  IKytXmlNodePtr CloneNode(bool aDeep) override;
  IKytXmlNodePtr get_ParentNode() override;
  IKytXmlDocumentPtr get_OwnerDocument() override;
  IKytXmlNodeListPtr get_ChildNodes() override;
  void AppendChild(const IKytXmlNodePtr& aChild) override;
  void InsertBefore(const IKytXmlNodePtr& aChild, const IKytXmlNodePtr& aBefore) override;
  void ReplaceChild(const IKytXmlNodePtr& aNewChild, const IKytXmlNodePtr& anOldChild) override;
  void RemoveChild(const IKytXmlNodePtr& aChild) override;
  IKytXmlElementPtr AppendElement(Integer aNameID) override;
  IKytXmlElementPtr AppendElement(const TKytString& aName) override;
  IKytXmlTextPtr AppendText(const TKytString& aData) override;
  IKytXmlCDATASectionPtr AppendCDATA(const TKytString& aData) override;
  IKytXmlCommentPtr AppendComment(const TKytString& aData) override;
  IKytXmlProcessingInstructionPtr AppendProcessingInstruction(Integer aTargetID, const TKytString& aData) override;
  IKytXmlProcessingInstructionPtr AppendProcessingInstruction(const TKytString& aTarget,
                                                              const TKytString& aData) override;
  TKytString GetChildText(const TKytString& aName, const TKytString& aDefault) override;
  TKytString GetChildText(Integer aNameID, const TKytString& aDefault) override;
  void SetChildText(const TKytString& aName, const TKytString& aValue) override;
  void SetChildText(Integer aNameID, const TKytString& aValue) override;
  IKytXmlNodePtr NeedChild(Integer aNameID) override;
  IKytXmlNodePtr NeedChild(const TKytString& aName) override;
  IKytXmlNodePtr EnsureChild(Integer aNameID) override;
  IKytXmlNodePtr EnsureChild(const TKytString& aName) override;
  void RemoveAllChilds() override;
  IKytXmlNodeListPtr SelectNodes(const TKytString& anExpression) override;
  IKytXmlNodePtr SelectSingleNode(const TKytString& anExpression) override;
  IKytXmlElementPtr FindElement(const TKytString& anElementName, const TKytString& anAttrName,
                                const Variant& anAttrValue) override;
  Integer get_AttrCount() override { return static_cast<Integer>(FAttrs.size()); }
  Integer get_AttrNameIDs(Integer anIndex) override;
  TKytString get_AttrNames(Integer anIndex) override;
  void RemoveAttr(const TKytString& aName) override;
  void RemoveAttr(Integer aNameID) override;
  void RemoveAllAttrs() override { FAttrs.clear(); }
  bool AttrExists(Integer aNameID) override { return AttrIndex(aNameID) >= 0; }
  bool AttrExists(const TKytString& aName) override;
  TVarType GetAttrType(Integer aNameID) override;
  TVarType GetAttrType(const TKytString& aName) override;
  Variant GetVarAttr(Integer aNameID, const Variant& aDefault) override;
  Variant GetVarAttr(const TKytString& aName, const Variant& aDefault) override;
  void SetVarAttr(Integer aNameID, const Variant& aValue) override;
  void SetVarAttr(const TKytString& aName, const Variant& aValue) override;
  TKytString NeedAttr(Integer aNameID) override;
  TKytString NeedAttr(const TKytString& aName) override;
  TKytString GetAttr(Integer aNameID, const TKytString& aDefault) override;
  TKytString GetAttr(const TKytString& aName, const TKytString& aDefault) override;
  void SetAttr(Integer aNameID, const TKytString& aValue) override;
  void SetAttr(const TKytString& aName, const TKytString& aValue) override;
  bool GetBoolAttr(Integer aNameID, bool aDefault) override;
  bool GetBoolAttr(const TKytString& aName, bool aDefault) override;
  void SetBoolAttr(Integer aNameID, bool aValue) override;
  void SetBoolAttr(const TKytString& aName, bool aValue) override;
  Integer GetIntAttr(Integer aNameID, Integer aDefault) override;
  Integer GetIntAttr(const TKytString& aName, Integer aDefault) override;
  void SetIntAttr(Integer aNameID, Integer aValue) override;
  void SetIntAttr(const TKytString& aName, Integer aValue) override;
  TDateTime GetDateTimeAttr(Integer aNameID, TDateTime aDefault) override;
  TDateTime GetDateTimeAttr(const TKytString& aName, TDateTime aDefault) override;
  void SetDateTimeAttr(Integer aNameID, TDateTime aValue) override;
  void SetDateTimeAttr(const TKytString& aName, TDateTime aValue) override;
  double GetFloatAttr(Integer aNameID, double aDefault) override;
  double GetFloatAttr(const TKytString& aName, double aDefault) override;
  void SetFloatAttr(Integer aNameID, double aValue) override;
  void SetFloatAttr(const TKytString& aName, double aValue) override;
  Integer GetHexAttr(const TKytString& aName, Integer aDefault) override;
  Integer GetHexAttr(Integer aNameID, Integer aDefault) override;
  void SetHexAttr(const TKytString& aName, Integer aValue, Integer aDigits) override;
  void SetHexAttr(Integer aNameID, Integer aValue, Integer aDigits) override;
  Integer GetEnumAttr(const TKytString& aName, const TKytStringArray& aValues, Integer aDefault) override;
  Integer GetEnumAttr(Integer aNameID, const TKytStringArray& aValues, Integer aDefault) override;
  Integer NeedEnumAttr(const TKytString& aName, const TKytStringArray& aValues) override;
  Integer NeedEnumAttr(Integer aNameID, const TKytStringArray& aValues) override;
  Variant get_Values(const TKytString& aName) override;
  void set_Values(const TKytString& aName, const Variant& aValue) override;
  TKytString get_AttrValues(Integer anIndex) override;
  void set_AttrValues(Integer anIndex, const TKytString& aValue) override;
  IKytXmlElementPtr AsElement() override { return nullptr; }
  IKytXmlTextPtr AsText() override { return nullptr; }
  IKytXmlCDATASectionPtr AsCDATASection() override { return nullptr; }
  IKytXmlCommentPtr AsComment() override { return nullptr; }
  IKytXmlProcessingInstructionPtr AsProcessingInstruction() override { return nullptr; }
  IKytXmlNodeListPtr GetElementsByTagName(const TKytString& ATagName) override;

  // Helpers of the library.
  Integer AttrIndex(Integer aNameID) const;
  bool HasChildren() const { return FChilds && !FChilds->FItems.empty(); }
  TKytXmlDocument* OwnerDocumentObject();
  // The owner document's PreserveWhiteSpace, or the library default.
  bool PreserveWhiteSpaceRule();
  // Appends the non-empty texts of the children joined by one blank.
  void AppendChildTexts(TKytString& aOut, bool& aFirst);
  // Moves this subtree to another name table (step 1's map built once).
  void SetNameTable(TKytXmlNameTable* aTable);
  void SetNameTable(TKytXmlNameTable* aTable, const std::vector<Integer>& aMap);
  // The first child (any kind) whose name id is aNameID, or nothing.
  TKytXmlNode* FindChild(Integer aNameID);
  void CopyAttrsTo(TKytXmlNode* aTarget) const;
  // Appends deep copies of the children to aCopy's child list.
  void CloneChildrenInto(TKytXmlNode* aCopy) const;
  // Gives up the child list: emptied when only this node holds it, else
  // left to its other holders without an owner.
  void ReleaseChilds() noexcept;

  // First, so that it fills the room the counted base leaves after its count.
  const Byte FNodeType;
  // A text node's FData holds its text as ANSI bytes (kept in the room
  // after the type).
  bool FNarrowText = false;
  TKytXmlNode* FParentNode = nullptr;  // not counted; cleared by the parent's list
  TKytXmlNameTable* FNames;            // counted
  TKytXmlAttrArray FAttrs;
  TKytXmlNodeList* FChilds = nullptr;  // counted, created on first need

 protected:
  TKytXmlNode(TKytXmlNameTable* aNames, Byte aNodeType);
  TKytXmlNode(TKytXmlNameTable* aNames, Byte aNodeType, TKytXmlInlineMake) : FNodeType(aNodeType), FNames(aNames) {
    FNames->IntAddRef();
  }
};

// AddNew of a node made just now on the list owner's name table (the
// binary reader): inline, with no table to move the node to.
inline void KytXmlAddNewOnTable(TKytXmlNodeList* aList, TKytXmlNode* aNode) {
  aList->FItems.push_back(aNode);
  aNode->IntAddRef();
  aNode->FParentNode = aList->FOwnerNode;
}

// The object behind a node interface (nothing for nothing).
TKytXmlNode* KytXmlNodeOf(IKytXmlNode* aNode);
inline TKytXmlNode* KytXmlNodeOf(const IKytXmlNodePtr& aNode) { return KytXmlNodeOf(aNode.get()); }

class TKytXmlElement : public TKytXmlNode, public virtual IKytXmlElement {
 public:
  TKytXmlElement(TKytXmlNameTable* aNames, Integer aNameID);
  TKytXmlElement(TKytXmlNameTable* aNames, Integer aNameID, TKytXmlInlineMake)
      : TKytXmlNode(aNames, KYT_ELEMENT_NODE, TKytXmlInlineMake{}), FNameID(aNameID) {}

  TKytXmlNodeList* GetChilds() override;
  void SetNodeNameID(Integer aNameID) override { FNameID = aNameID; }
  TKytXmlNode* DoCloneNode(bool aDeep) override;
  bool AppendXML(TKytXmlWriter& aWriter) override;

  Integer get_NodeNameID() override { return FNameID; }
  Integer get_NodeType() override { return KYT_ELEMENT_NODE; }
  TKytString get_Text() override;
  void set_Text(const TKytString& aValue) override;
  TVarType get_DataType() override;
  Variant get_TypedValue() override;
  void set_TypedValue(const Variant& aValue) override;
  IKytXmlNodeListPtr get_ChildNodes() override;
  IKytXmlElementPtr AsElement() override { return this; }

  void ReplaceTextByCDATASection(const TKytString& aText) override;
  void ReplaceTextByBynaryData(const void* aData, Integer aSize, Integer aMaxLineLength) override;
  AnsiString GetTextAsBynaryData() override;

  void RemoveTextChilds();

  Integer FNameID;
  TKytXmlValueBox FData;  // the direct value
};

// A text node keeps its value in FData. A text made only of characters of
// the ANSI code page is kept as its ANSI bytes, one a character (a varString
// block, FNarrowText set), which halves the memory of a text-heavy document;
// it reads, in every accessor, as the varUString value it stands for.
class TKytXmlText : public TKytXmlNode, public virtual IKytXmlText {
 public:
  TKytXmlText(TKytXmlNameTable* aNames, Variant aData);
  TKytXmlText(TKytXmlNameTable* aNames, Variant&& aData, TKytXmlInlineMake)
      : TKytXmlNode(aNames, KYT_TEXT_NODE, TKytXmlInlineMake{}), FData(std::move(aData)) {}
  // A varUString text of aText; kept as bytes when the code page holds it.
  static TKytXmlText* FromText(TKytXmlNameTable* aNames, std::u16string_view aText);
  // A varUString text of ANSI bytes, each one character.
  static TKytXmlText* FromAnsi(TKytXmlNameTable* aNames, std::string_view aBytes);

  TKytXmlNode* DoCloneNode(bool aDeep) override;
  bool AppendXML(TKytXmlWriter& aWriter) override;
  Integer get_NodeNameID() override { return FNames->FXmlTextNameID; }
  Integer get_NodeType() override { return KYT_TEXT_NODE; }
  TKytString get_Text() override;
  void set_Text(const TKytString& aValue) override;
  TVarType get_DataType() override { return FNarrowText ? TVarType(varUString) : FData.VType(); }
  Variant get_TypedValue() override { return Value(); }
  void set_TypedValue(const Variant& aValue) override;
  IKytXmlTextPtr AsText() override { return this; }

  // The value (a varUString variant for a text kept as bytes).
  Variant Value() const;

  Variant FData;  // read through Value(): it may hold the text as bytes
};

class TKytXmlCharacterData : public TKytXmlNode, public virtual IKytXmlCharacterData {
 public:
  TKytString get_Text() override;
  void set_Text(const TKytString& aValue) override { FData = aValue; }

  TKytString FData;

 protected:
  TKytXmlCharacterData(TKytXmlNameTable* aNames, Byte aNodeType, TKytString aData);
};

class TKytXmlCDATASection : public TKytXmlCharacterData, public virtual IKytXmlCDATASection {
 public:
  TKytXmlCDATASection(TKytXmlNameTable* aNames, TKytString aData);
  TKytXmlNode* DoCloneNode(bool aDeep) override;
  bool AppendXML(TKytXmlWriter& aWriter) override;
  Integer get_NodeNameID() override { return FNames->FXmlCDATASectionNameID; }
  Integer get_NodeType() override { return KYT_CDATA_SECTION_NODE; }
  IKytXmlCDATASectionPtr AsCDATASection() override { return this; }
};

class TKytXmlComment : public TKytXmlCharacterData, public virtual IKytXmlComment {
 public:
  TKytXmlComment(TKytXmlNameTable* aNames, TKytString aData);
  TKytXmlNode* DoCloneNode(bool aDeep) override;
  bool AppendXML(TKytXmlWriter& aWriter) override;
  Integer get_NodeNameID() override { return FNames->FXmlCommentNameID; }
  Integer get_NodeType() override { return KYT_COMMENT_NODE; }
  IKytXmlCommentPtr AsComment() override { return this; }
};

class TKytXmlProcessingInstruction : public TKytXmlNode, public virtual IKytXmlProcessingInstruction {
 public:
  TKytXmlProcessingInstruction(TKytXmlNameTable* aNames, Integer aTargetID, TKytString aData);
  void SetNodeNameID(Integer aNameID) override { FTargetID = aNameID; }
  TKytXmlNode* DoCloneNode(bool aDeep) override;
  bool AppendXML(TKytXmlWriter& aWriter) override;
  Integer get_NodeNameID() override { return FTargetID; }
  Integer get_NodeType() override { return KYT_PROCESSING_INSTRUCTION_NODE; }
  TKytString get_Text() override { return FData; }
  void set_Text(const TKytString& aValue) override { FData = aValue; }
  IKytXmlProcessingInstructionPtr AsProcessingInstruction() override { return this; }

  Integer FTargetID;
  TKytString FData;
};

// A document keeps the nodes it loads in an arena of its own. When the
// document goes (or loads anew) and no node, child list or value of its tree
// is held anywhere else, the arena is dropped whole instead of freeing the
// tree node by node; otherwise the tree is released as usual and the arena
// lives on until the last of its blocks is freed.
class TKytXmlDocument : public TKytXmlNode, public virtual IKytXmlDocument {
 public:
  explicit TKytXmlDocument(TKytXmlNameTable* aNames);
  ~TKytXmlDocument() override;

  TKytXmlNode* DoCloneNode(bool aDeep) override;
  bool AppendXML(TKytXmlWriter& aWriter) override;
  Integer get_NodeNameID() override { return FNames->FXmlDocumentNameID; }
  Integer get_NodeType() override { return KYT_DOCUMENT_NODE; }
  TKytString get_Text() override;
  void set_Text(const TKytString& aValue) override;

  IKytXmlElementPtr get_DocumentElement() override;
  TKytString get_BinaryXML() override;
  bool get_PreserveWhiteSpace() override { return FPreserveWhiteSpace; }
  void set_PreserveWhiteSpace(bool aValue) override { FPreserveWhiteSpace = aValue; }
  bool get_CaseSensitive() override { return FCaseSensitive; }
  void set_CaseSensitive(bool aValue) override;
  IKytXmlElementPtr NewDocument(const TKytString& aVersion, const TKytString& anEncoding,
                                Integer aRootElementNameID) override;
  IKytXmlElementPtr NewDocument(const TKytString& aVersion, const TKytString& anEncoding,
                                const TKytString& aRootElementName) override;
  IKytXmlElementPtr CreateElement(Integer aNameID) override;
  IKytXmlElementPtr CreateElement(const TKytString& aName) override;
  IKytXmlTextPtr CreateText(const TKytString& aData) override;
  IKytXmlCDATASectionPtr CreateCDATASection(const TKytString& aData) override;
  IKytXmlCommentPtr CreateComment(const TKytString& aData) override;
  IKytXmlProcessingInstructionPtr CreateProcessingInstruction(const TKytString& aTarget,
                                                              const TKytString& aData) override;
  IKytXmlProcessingInstructionPtr CreateProcessingInstruction(Integer aTargetID, const TKytString& aData) override;
  void LoadXML(const TKytString& aXML) override;
  void LoadBinaryXML(const TKytString& aXML) override;
  void Load(TStream& aStream) override;
  void Load(const TKytString& aFileName) override;
  void LoadResource(const TKytString& aType, const TKytString& aName) override;
  void Save(TStream& aStream) override;
  void Save(const TKytString& aFileName) override;
  void SaveBinary(TStream& aStream, Cardinal anOptions) override;
  void SaveBinary(const TKytString& aFileName, Cardinal anOptions) override;

  // Empties the document for a load.
  void ClearForLoad();
  // After loading text: the mark kind that DefaultEncoding implies when none was found.
  void ApplyDefaultEncodingMark();
  // Gives the document a new, case-sensitive name table (binary XML).
  void ReplaceNameTable();
  // The arena the nodes of a load come from (made on first need).
  TKytSmallArena* LoadArena();
  // Frees the tree with the arena when nothing outside holds a part of it;
  // false (and nothing changed) otherwise.
  bool DropTreeWithArena() noexcept;

  bool FPreserveWhiteSpace;
  bool FCaseSensitive;
  TKytBOM FBOM = bomNone;
  TKytSmallArena* FArena = nullptr;
};

// [SECTION] Factory and shared table

// The shared default name table (bucket count 4096, case rule
// DefaulCaseSensitive), created when the library starts.
extern TKytXmlNameTable* DefaultNameTableImpl;
extern IKytXmlNameTablePtr DefaultNameTable;

IKytXmlNameTablePtr KytCreateXmlNameTable(Integer aHashTableSize = 4096);

IKytXmlDocumentPtr KytCreateXmlDocument(const TKytString& aRootElementName = {},
                                        const TKytString& aVersion = u"1.0", const TKytString& anEncoding = {},
                                        const IKytXmlNameTablePtr& aNames = nullptr, bool ACaseSensitive = true);

// True when a name: a letter or "_" first, then letters, digits, "-", ".",
// ":" and "_".
bool IsName(std::u16string_view s);

// LoadResource reads the program's named resources (FindResource), the type
// given as "#10", "10" or a standard type's name ("RCDATA", "RT_HTML"). A
// program whose resources live elsewhere sets this lookup instead: it
// answers the bytes of the resource aName of type aType, or false when there
// is none.
using TKytXmlResourceLookup = std::function<bool(const TKytString& aType, const TKytString& aName, AnsiString& aBytes)>;
extern TKytXmlResourceLookup KytXmlResourceLookup;

}  // namespace kyt

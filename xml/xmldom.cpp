// [SECTION] index: counted base, name table, node list, node, element,
// text and character data, processing instruction, document, factory.
#include "xml/xmldom.h"

#include <algorithm>

#include "platform/rtl/resources.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "xml/xmlvalues.h"

namespace kyt {

// Read at two moments: a document copies it when constructed, so a later change does not reach
// that document, while a node with no document above it reads it afresh through
// PreserveWhiteSpaceRule.
bool DefaultPreserveWhiteSpace = false;
// Sets the case rule of the shared name table when that is made and of a document when it is
// constructed. The factory also compares its argument with it to decide whether the shared table
// must be switched.
bool DefaulCaseSensitive = true;
// Stands in when an encoding argument is empty, and ApplyDefaultEncodingMark derives a byte order
// mark from it.
TKytString DefaultEncoding = u"windows-1251";
TKytBOM DefaultBOM = bomNone;
TKytString DefaultIndentText = u"\t";
const TKytString KytBinXmlSignature = u"< binary-xml >";
// When set, this replaces the search in the program's own resources; it is not tried as a first
// choice with the other as a fallback.
TKytXmlResourceLookup KytXmlResourceLookup;

// [SECTION] Counted base

namespace {
// Freeing an object releases what it holds, which may free more objects.
// Those are freed by nested calls up to a fixed depth, which keeps each
// object's memory warm while it is freed; deeper ones wait in a queue that
// the outermost release works off, so that a tree of any depth is freed
// with bounded stack.
constexpr Integer kNestedFrees = 48;

// Depth counts the Destroy calls now open on this thread. Pending holds objects whose count has
// already reached zero but whose destructor has not run yet, so nobody may take a new reference to
// them.
struct TReleaseQueue {
  Integer Depth = 0;
  std::vector<TKytXmlBase*> Pending;
};
// One queue per thread, so no lock is needed; an object waiting here is deleted by the thread that
// released it last.
thread_local TReleaseQueue gReleaseQueue;
}  // namespace

// The new count is kept in a local because the object may be gone once Destroy returns, and
// reading FRefCount then would touch freed memory.
Integer TKytXmlBase::_Release() noexcept {
  const Integer r = --FRefCount;
  if (r == 0) Destroy(this);
  return r;
}

// In a chain where each object holds the next, objects 1 to 48 are deleted by nested calls and
// object 49 is queued. The stack then unwinds to the outermost call, which deletes object 49 at
// depth 1, so that objects 50 to 96 nest again and object 97 is queued.
void TKytXmlBase::Destroy(TKytXmlBase* anObject) noexcept {
  TReleaseQueue& q = gReleaseQueue;
  if (q.Depth >= kNestedFrees) {
    q.Pending.push_back(anObject);
    return;
  }
  const bool outermost = q.Depth == 0;
  ++q.Depth;
  delete anObject;
  if (outermost) {
    while (!q.Pending.empty()) {
      // The entry is taken off before the delete, because the destructor can queue more objects
      // and so change Pending.
      TKytXmlBase* next = q.Pending.back();
      q.Pending.pop_back();
      delete next;
    }
  }
  // Depth stays above zero until the queue is empty. Lowered earlier, a release made from the loop
  // would take itself for the outermost one and work the queue off in a nested call.
  --q.Depth;
}

// [SECTION] Name table

namespace {
// Buckets up to this size are scanned; larger ones are indexed.
constexpr size_t kShortBucket = 16;

// A single static object, so that NameOf can return a reference even for an id that has no name.
const TKytString& EmptyText() {
  static const TKytString empty;
  return empty;
}

// Being noreturn, it can end a function that returns a value, as in EnumIndex, without a dummy
// return after it.
[[noreturn]] void XmlError(const TKytString& aMessage) { throw Exception(aMessage); }

}  // namespace

// A size of zero or less becomes one bucket, since Find takes the hash modulo the number of
// buckets.
TKytXmlNameTable::TKytXmlNameTable(Integer aHashTableSize)
    : FHashTable(static_cast<size_t>(aHashTableSize > 0 ? aHashTableSize : 1)) {
  // The predefined names are filed while the table still treats names
  // case-insensitively; the requested rule is set by the caller afterwards.
  FCaseSensitive = false;
  // The calls file five different names in an empty table, so their order fixes the ids: 0 for
  // #text, then 1, 2, 3, and 4 for xml. Reordering them changes these ids.
  FXmlTextNameID = GetIDOf(u"#text");
  FXmlCDATASectionNameID = GetIDOf(u"#cdata-section");
  FXmlCommentNameID = GetIDOf(u"#comment");
  FXmlDocumentNameID = GetIDOf(u"#document");
  FXmlID = GetIDOf(u"xml");
  // The upper-case forms are made again when a case-insensitive lookup needs them.
  FUpperNames.clear();
  FUpperKept = false;
}

// Looking a name up also files it: an unknown name gets the next free id, so even a query such as
// AttrExists or GetAttr by name can make the table grow. The empty name is not filed and yields
// -1.
Integer TKytXmlNameTable::GetIDOf(std::u16string_view anName) {
  if (anName.empty()) return -1;
  if (FCaseSensitive) return Find(anName, TKytXmlNameTable::HashName(anName), anName);
  // The upper-case key: ASCII letters folded in the loop, other characters
  // through the Unicode table.
  FKey.resize(anName.size());
  // The hash is built from the folded characters in the same pass. For "ab", "Ab" or "AB" the key
  // is "AB" and h is 65 * 33 + 66 = 2211, so the spellings meet in one bucket.
  Cardinal h = 0;
  for (size_t i = 0; i < anName.size(); ++i) {
    const char16_t c = anName[i];
    const char16_t u = c < 128 ? (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c) : KytUnicodeUpperChar(c);
    FKey[i] = u;
    h = h * 33 + u;
  }
  // FKey is a buffer reused between calls, and Find copies it if it has to keep it. The original
  // spelling goes along because that is what NameOf gives back.
  return Find(FKey, h, anName);
}

// The caller's hash counts only under the case-sensitive rule and must equal HashName of the name;
// with another hash the same name would be sought in the wrong bucket and filed a second time.
// Under the other rule the hash of the upper-case key is needed, so it is computed anew.
Integer TKytXmlNameTable::GetIDOfHashed(std::u16string_view anName, Cardinal aHash) {
  if (anName.empty()) return -1;
  if (!FCaseSensitive) return GetIDOf(anName);
  return Find(anName, aHash, anName);
}

// Searches one bucket for aKey, which must already be in the form the current rule compares, and
// files anName if it is missing. The id returned is the position in FNames, and it stays valid
// because Find only appends.
Integer TKytXmlNameTable::Find(std::u16string_view aKey, Cardinal aHash, std::u16string_view anName) {
  // Must come before the list to compare with is chosen, since FUpperNames may still be empty or
  // unfilled.
  if (!FCaseSensitive) EnsureUpperNames();
  const size_t b = aHash % FHashTable.size();
  auto& bucket = FHashTable[b];
  const auto& names = FCaseSensitive ? FNames : FUpperNames;
  TBucketIndex* index = nullptr;
  if (bucket.size() > kShortBucket) {
    // A bucket above the limit has had its index filled, either when it passed the limit further
    // down or by RebuildIndexes, so a miss in the index means that the name is new.
    index = &FBigBuckets[b];
    const Integer found = IndexFind(FCaseSensitive ? index->Exact : index->Upper, names, aKey);
    if (found >= 0) return found;
  } else {
    for (Integer id : bucket)
      if (names[static_cast<size_t>(id)] == aKey) return id;
  }
  const Integer id = static_cast<Integer>(FNames.size());
  FNames.emplace_back(anName);
  // Once kept, the upper-case names run parallel to FNames, entry for entry. Under the
  // case-insensitive rule aKey is already the upper-case form; otherwise it has to be made from
  // the name.
  if (FUpperKept) FUpperNames.push_back(FCaseSensitive ? KytUnicodeUpper(anName) : TKytString(aKey));
  bucket.push_back(id);
  if (index) {
    // The name must be in FNames by now, because indexing reads the spelling back through the id.
    IndexName(*index, id);
  } else if (bucket.size() > kShortBucket) {
    // Reached when the bucket grows from 16 to 17 names. The index is filled with all 17, and from
    // the next lookup on it takes the place of the scan.
    TBucketIndex& fresh = FBigBuckets[b];
    for (Integer k : bucket) IndexName(fresh, k);
  }
  return id;
}

// Upper-case forms are made on the first need, so a table that stays case-sensitive does not pay
// for them. Big buckets get their Upper index here as well, because IndexName skipped it while no
// upper-case names were kept.
void TKytXmlNameTable::EnsureUpperNames() {
  if (FUpperKept) return;
  FUpperNames.clear();
  FUpperNames.reserve(FNames.size());
  for (const auto& n : FNames) FUpperNames.push_back(KytUnicodeUpper(n));
  FUpperKept = true;
  for (auto& [b, index] : FBigBuckets) {
    index.Upper = {};
    for (Integer id : FHashTable[b]) IndexAdd(index.Upper, FUpperNames, id);
  }
}

namespace {
// Names in one bucket already agree in the remainder of the table's hash, so the index uses a
// different one to spread them. The final shift mixes high bits into the low bits, which are the
// ones the slot mask keeps.
inline size_t SpellingHash(std::u16string_view aKey) {
  UInt64 h = 1469598103934665603ull;
  for (char16_t c : aKey) h = (h ^ c) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 29));
}
}  // namespace

// Open addressing with linear probing. The slot count is a power of two, so the mask wraps the
// position: with 32 slots a search starting at 30 goes on to 31, 0 and 1. It ends at a free slot
// (-1), and IndexAdd guarantees there is one by keeping at least half of them free.
Integer TKytXmlNameTable::IndexFind(const TFlatIndex& anIndex, const std::vector<TKytString>& aNames,
                                    std::u16string_view aKey) {
  if (anIndex.Slots.empty()) return -1;
  const size_t mask = anIndex.Slots.size() - 1;
  for (size_t i = SpellingHash(aKey) & mask;; i = (i + 1) & mask) {
    const Integer id = anIndex.Slots[i];
    if (id < 0) return -1;
    if (aNames[static_cast<size_t>(id)] == aKey) return id;
  }
}

// Several ids can share one upper-case spelling, such as "Item" and "ITEM" filed under the
// case-sensitive rule. Keeping the first gives the same answer as the scan of a short bucket,
// which also stops at the first match.
void TKytXmlNameTable::IndexAdd(TFlatIndex& anIndex, const std::vector<TKytString>& aNames, Integer anID) {
  const std::u16string_view key = aNames[static_cast<size_t>(anID)];
  if (IndexFind(anIndex, aNames, key) >= 0) return;  // the first id per spelling stays
  // The first name allocates 32 slots. The 16th still fits, as 16 * 2 = 32, while the 17th asks
  // for 34 and doubles the array to 64.
  if ((anIndex.Count + 1) * 2 > anIndex.Slots.size()) {
    // Twice the room; each spelling is filed once, so the order of refiling
    // does not matter.
    std::vector<Integer> old = std::move(anIndex.Slots);
    anIndex.Slots.assign(std::max<size_t>(32, old.size() * 2), -1);
    const size_t mask = anIndex.Slots.size() - 1;
    for (Integer id : old) {
      if (id < 0) continue;
      size_t i = SpellingHash(aNames[static_cast<size_t>(id)]) & mask;
      while (anIndex.Slots[i] >= 0) i = (i + 1) & mask;
      anIndex.Slots[i] = id;
    }
  }
  // Computed again, because the array may just have grown and the key's starting slot moved with
  // it.
  const size_t mask = anIndex.Slots.size() - 1;
  size_t i = SpellingHash(key) & mask;
  while (anIndex.Slots[i] >= 0) i = (i + 1) & mask;
  anIndex.Slots[i] = anID;
  ++anIndex.Count;
}

// Exact is kept up in either mode, whereas Upper waits for EnsureUpperNames if the upper-case
// names do not exist yet.
void TKytXmlNameTable::IndexName(TBucketIndex& anIndex, Integer anID) {
  IndexAdd(anIndex.Exact, FNames, anID);
  if (FUpperKept) IndexAdd(anIndex.Upper, FUpperNames, anID);
}

// Needed after the buckets were replaced as a whole, since the old indexes then describe names and
// ids that are gone.
void TKytXmlNameTable::RebuildIndexes() {
  FBigBuckets.clear();
  for (size_t b = 0; b < FHashTable.size(); ++b) {
    // The limit has to be the one Find uses. A big bucket left without an index here would look
    // empty to Find, which would then file its names again.
    if (FHashTable[b].size() <= kShortBucket) continue;
    TBucketIndex& index = FBigBuckets[b];
    for (Integer id : FHashTable[b]) IndexName(index, id);
  }
}

// The reference points into FNames, so it holds only until the next name is filed, which may move
// the strings.
const TKytString& TKytXmlNameTable::NameOf(Integer anID) const {
  if (anID < 0 || static_cast<size_t>(anID) >= FNames.size()) return EmptyText();
  return FNames[static_cast<size_t>(anID)];
}

// Takes over a ready-made table. The buckets must have been built with the table's own hash and
// case rule, because names are not hashed again here.
void TKytXmlNameTable::Assign(std::vector<TKytString> aNames, std::vector<std::vector<Integer>> aBuckets) {
  FNames = std::move(aNames);
  FUpperNames.clear();
  FUpperKept = false;
  const Integer count = static_cast<Integer>(FNames.size());
  // Ids in the buckets index FNames without a check elsewhere, so those outside the new list are
  // dropped first.
  for (auto& b : aBuckets) std::erase_if(b, [count](Integer id) { return id < 0 || id >= count; });
  FHashTable = std::move(aBuckets);
  if (FHashTable.empty()) FHashTable.resize(1);
  RebuildIndexes();
}

// The constructor leaves the table case-insensitive, so the rule has to be set before the table is
// handed out.
IKytXmlNameTablePtr KytCreateXmlNameTable(Integer aHashTableSize) {
  auto* t = new TKytXmlNameTable(aHashTableSize);
  t->SetCaseSensitive(true);
  return IKytXmlNameTablePtr(t);
}

namespace {
TKytXmlNameTable* CreateDefaultTable() {
  auto* t = new TKytXmlNameTable(4096);
  t->SetCaseSensitive(DefaulCaseSensitive);
  return t;
}
}  // namespace

// Both start empty before any code runs; the table is made when the library
// starts, or by the factory when it is called earlier, from another unit's
// start-up code.
TKytXmlNameTable* DefaultNameTableImpl = nullptr;
// This counted reference keeps the table alive; the plain pointer above serves for direct access
// and holds nothing. The two have to be set and cleared together.
IKytXmlNameTablePtr DefaultNameTable;

namespace {
// Makes the table on the first call. As the pointer is cleared at shutdown, a later call would
// make a new table rather than return the old one.
TKytXmlNameTable* EnsureDefaultNameTable() {
  if (!DefaultNameTableImpl) {
    DefaultNameTableImpl = CreateDefaultTable();
    DefaultNameTable = IKytXmlNameTablePtr(DefaultNameTableImpl);
  }
  return DefaultNameTableImpl;
}

void InitializeXmlNameTable() { EnsureDefaultNameTable(); }
// Documents still alive keep the table through their own references.
void FinalizeXmlNameTable() {
  // The plain pointer goes first, so that it does not point to a freed table when the last
  // reference is dropped on the next line.
  DefaultNameTableImpl = nullptr;
  DefaultNameTable = nullptr;
}
const TUnitRegistration kXmlNameTableUnit(u"KytXmlNameTable", {}, &InitializeXmlNameTable, &FinalizeXmlNameTable);
}  // namespace

// [SECTION] Node list

TKytXmlNodeList::TKytXmlNodeList(TKytXmlNode* anOwnerNode) : FOwnerNode(anOwnerNode) {}

TKytXmlNodeList::~TKytXmlNodeList() { Clear(); }

// Raises on a bad index, unlike Delete and Replace, which ignore one.
IKytXmlNodePtr TKytXmlNodeList::get_Item(Integer anIndex) {
  if (anIndex < 0 || anIndex >= ItemCount()) XmlError(u"Getting element error: Index is out of range");
  return ItemAt(anIndex);
}

// Compares identity, not content. The -1 for a missing node can be passed on: Delete ignores it
// and Insert takes it as "append".
Integer TKytXmlNodeList::IndexOf(const TKytXmlNode* aNode) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == aNode) return static_cast<Integer>(i);
  return -1;
}

namespace {
// True when aTarget is aRoot or lies in aRoot's subtree.
bool Reaches(TKytXmlNode* aRoot, const TKytXmlNode* aTarget) {
  if (aRoot == aTarget) return true;
  if (!aRoot->HasChildren()) return false;
  // The search goes down from aRoot and may visit its whole subtree. A node can sit in more than
  // one list but records a single parent, so climbing the parent links could miss a path.
  std::vector<TKytXmlNode*> work{aRoot};
  while (!work.empty()) {
    TKytXmlNode* n = work.back();
    work.pop_back();
    if (!n->FChilds) continue;
    for (TKytXmlNode* c : n->FChilds->FItems) {
      if (c == aTarget) return true;
      if (c->HasChildren()) work.push_back(c);
    }
  }
  return false;
}
}  // namespace

// A null node is ignored and an index outside the list appends. The subtree search runs only for a
// node that has children, so adding a fresh leaf costs nothing extra.
void TKytXmlNodeList::Insert(TKytXmlNode* aNode, Integer anIndex) {
  if (!aNode) return;
  // A node placed under itself or under one of its descendants would make
  // the tree hold itself: it could never be freed and writing it would
  // never end.
  if (FOwnerNode && (aNode == FOwnerNode || (aNode->HasChildren() && Reaches(aNode, FOwnerNode))))
    XmlError(u"A node cannot be inserted into itself or into one of its descendants");
  InsertUnchecked(aNode, anIndex);
}

// Skips the search for cycles, so the node must be newly made and without children, as the copies
// in CloneChildrenInto are.
void TKytXmlNodeList::AddNew(TKytXmlNode* aNode) { InsertUnchecked(aNode, -1); }

// With three items, an index of 0 to 2 puts the node before that item, while -1 or 3 appends it.
void TKytXmlNodeList::InsertUnchecked(TKytXmlNode* aNode, Integer anIndex) {
  if (anIndex < 0 || anIndex >= ItemCount())
    FItems.push_back(aNode);
  else
    FItems.insert(static_cast<size_t>(anIndex), aNode);
  // The reference is taken once the node is in the list, so a failed allocation above leaves the
  // count unchanged.
  aNode->IntAddRef();
  // A list without an owner, such as a search result, holds references to its nodes but leaves
  // their parent and name table alone.
  if (FOwnerNode) {
    aNode->FParentNode = FOwnerNode;
    // Name ids mean something only within one table, so a node from another table has its whole
    // subtree translated to the owner's.
    if (aNode->FNames != FOwnerNode->FNames) aNode->SetNameTable(FOwnerNode->FNames);
  }
}

// An index out of range is ignored, which lets Remove pass on the -1 of a node that is not in the
// list.
void TKytXmlNodeList::Delete(Integer anIndex) {
  if (anIndex < 0 || anIndex >= ItemCount()) return;
  TKytXmlNode* n = ItemAt(anIndex);
  FItems.erase(static_cast<size_t>(anIndex));
  // The parent link is cleared only while it still points here, because the node may have been
  // inserted under another parent since. This has to precede the release, which may free the node.
  if (FOwnerNode && n->FParentNode == FOwnerNode) n->FParentNode = nullptr;
  n->IntRelease();
}

void TKytXmlNodeList::Remove(TKytXmlNode* aNode) { Delete(IndexOf(aNode)); }

void TKytXmlNodeList::Replace(Integer anIndex, TKytXmlNode* aNode) {
  if (anIndex < 0 || anIndex >= ItemCount() || !aNode) return;
  TKytXmlNode* old = ItemAt(anIndex);
  if (old == aNode) return;
  if (FOwnerNode && Reaches(aNode, FOwnerNode))
    XmlError(u"A node cannot be inserted into itself or into one of its descendants");
  // The new node is counted before the old one is released. When an element is replaced by its own
  // child, the old element may hold the last other reference to that child.
  aNode->IntAddRef();
  FItems[static_cast<size_t>(anIndex)] = aNode;
  if (FOwnerNode) {
    aNode->FParentNode = FOwnerNode;
    if (aNode->FNames != FOwnerNode->FNames) aNode->SetNameTable(FOwnerNode->FNames);
    if (old->FParentNode == FOwnerNode) old->FParentNode = nullptr;
  }
  old->IntRelease();
}

void TKytXmlNodeList::Clear() {
  if (FItems.empty()) {
    FItems.clear();
    return;
  }
  std::vector<TKytXmlNode*> items;
  // The items leave the list before the first release, so that code run by a destructor meets an
  // empty list and not nodes that are already freed.
  FItems.MoveInto(items);
  for (TKytXmlNode* n : items) {
    if (FOwnerNode && n->FParentNode == FOwnerNode) n->FParentNode = nullptr;
    n->IntRelease();
  }
}

// For a list that outlives its node: the children stay referenced, but their links to the owner
// are cleared, as they would otherwise point to a freed node.
void TKytXmlNodeList::DetachOwner() {
  if (FOwnerNode)
    for (TKytXmlNode* n : FItems)
      if (n->FParentNode == FOwnerNode) n->FParentNode = nullptr;
  FOwnerNode = nullptr;
}

// [SECTION] Node

TKytXmlNode* KytXmlNodeOf(IKytXmlNode* aNode) {
  // Null passes through. The cast relies on the object behind each node interface being a
  // TKytXmlNode, so another implementation of the interface cannot be passed in.
  return aNode ? static_cast<TKytXmlNode*>(aNode->GetObject()) : nullptr;
}

// Each node holds one counted reference to its name table, which therefore must not be null.
// DropTreeWithArena relies on that one-per-node rule when it gives the references back in bulk.
TKytXmlNode::TKytXmlNode(TKytXmlNameTable* aNames, Byte aNodeType) : FNodeType(aNodeType), FNames(aNames) {
  FNames->IntAddRef();
}

TKytXmlNode::~TKytXmlNode() {
  ReleaseChilds();
  FNames->IntRelease();
}

void TKytXmlNode::ReleaseChilds() noexcept {
  if (!FChilds) return;
  // A list that only this node holds is emptied in one pass; one that is
  // held elsewhere too lives on with its items and without an owner.
  if (FChilds->RefCount() == 1)
    FChilds->Clear();
  else
    FChilds->DetachOwner();
  // The member is cleared before the release, so the node no longer shows a list that may be
  // freed.
  std::exchange(FChilds, nullptr)->IntRelease();
}

// Creates the list on first use and keeps one reference to it. Code that merely reads can test
// FChilds or HasChildren first and spare a leaf the allocation.
TKytXmlNodeList* TKytXmlNode::GetChilds() {
  if (!FChilds) {
    FChilds = new TKytXmlNodeList(this);
    FChilds->IntAddRef();
  }
  return FChilds;
}

// Nodes of most kinds have a fixed name. SetNameTable calls this for elements and processing
// instructions alone.
void TKytXmlNode::SetNodeNameID(Integer) {}

IKytXmlNameTablePtr TKytXmlNode::get_NameTable() { return FNames; }

TKytString TKytXmlNode::get_NodeName() { return FNames->GetName(get_NodeNameID()); }

TVarType TKytXmlNode::get_DataType() { return varOleStr; }

// Without a typed value of its own a node offers its text as a variant, and writing goes through
// the text too. Elements and text nodes keep a real variant and replace this pair.
Variant TKytXmlNode::get_TypedValue() { return Variant(get_Text()); }

void TKytXmlNode::set_TypedValue(const Variant& aValue) { set_Text(VarToStr(aValue)); }

IKytXmlNodePtr TKytXmlNode::CloneNode(bool aDeep) { return DoCloneNode(aDeep); }

// The parent link is not counted, which avoids reference cycles: holding a child does not keep its
// parent alive, and the link is cleared when the parent lets go of its list.
IKytXmlNodePtr TKytXmlNode::get_ParentNode() { return FParentNode; }

// Climbs the parent links, so the cost grows with the depth. The result is null for a node in a
// tree that has no document at its top.
TKytXmlDocument* TKytXmlNode::OwnerDocumentObject() {
  for (TKytXmlNode* n = this; n; n = n->FParentNode)
    if (n->FNodeType == KYT_DOCUMENT_NODE) return static_cast<TKytXmlDocument*>(n);
  return nullptr;
}

IKytXmlDocumentPtr TKytXmlNode::get_OwnerDocument() { return OwnerDocumentObject(); }

// The answer depends on where the node sits now, so a comment or CDATA section can read
// differently before and after it is inserted into a document.
bool TKytXmlNode::PreserveWhiteSpaceRule() {
  TKytXmlDocument* d = OwnerDocumentObject();
  return d ? d->FPreserveWhiteSpace : DefaultPreserveWhiteSpace;
}

IKytXmlNodeListPtr TKytXmlNode::get_ChildNodes() { return GetChilds(); }

void TKytXmlNode::AppendChild(const IKytXmlNodePtr& aChild) { GetChilds()->Insert(KytXmlNodeOf(aChild), -1); }

void TKytXmlNode::InsertBefore(const IKytXmlNodePtr& aChild, const IKytXmlNodePtr& aBefore) {
  TKytXmlNodeList* list = GetChilds();
  // A null aBefore, or one that is not a child of this node, gives -1 and so appends.
  list->Insert(KytXmlNodeOf(aChild), aBefore ? list->IndexOf(KytXmlNodeOf(aBefore)) : -1);
}

void TKytXmlNode::ReplaceChild(const IKytXmlNodePtr& aNewChild, const IKytXmlNodePtr& anOldChild) {
  TKytXmlNodeList* list = GetChilds();
  // If the old node is not a child here, nothing happens and no error is raised.
  const Integer i = list->IndexOf(KytXmlNodeOf(anOldChild));
  if (i >= 0) list->Replace(i, KytXmlNodeOf(aNewChild));
}

void TKytXmlNode::RemoveChild(const IKytXmlNodePtr& aChild) { GetChilds()->Remove(KytXmlNodeOf(aChild)); }

// The id must come from this node's name table. The local reference owns the new element until the
// list has taken its own, so the element is freed if the insertion raises.
IKytXmlElementPtr TKytXmlNode::AppendElement(Integer aNameID) {
  IKytXmlElementPtr e(new TKytXmlElement(FNames, aNameID));
  GetChilds()->Insert(KytXmlNodeOf(e), -1);
  return e;
}

IKytXmlElementPtr TKytXmlNode::AppendElement(const TKytString& aName) { return AppendElement(FNames->GetIDOf(aName)); }

IKytXmlTextPtr TKytXmlNode::AppendText(const TKytString& aData) {
  IKytXmlTextPtr t(new TKytXmlText(FNames, Variant(aData)));
  GetChilds()->Insert(KytXmlNodeOf(t), -1);
  return t;
}

IKytXmlCDATASectionPtr TKytXmlNode::AppendCDATA(const TKytString& aData) {
  IKytXmlCDATASectionPtr t(new TKytXmlCDATASection(FNames, aData));
  GetChilds()->Insert(KytXmlNodeOf(t), -1);
  return t;
}

IKytXmlCommentPtr TKytXmlNode::AppendComment(const TKytString& aData) {
  IKytXmlCommentPtr t(new TKytXmlComment(FNames, aData));
  GetChilds()->Insert(KytXmlNodeOf(t), -1);
  return t;
}

IKytXmlProcessingInstructionPtr TKytXmlNode::AppendProcessingInstruction(Integer aTargetID, const TKytString& aData) {
  IKytXmlProcessingInstructionPtr t(new TKytXmlProcessingInstruction(FNames, aTargetID, aData));
  GetChilds()->Insert(KytXmlNodeOf(t), -1);
  return t;
}

IKytXmlProcessingInstructionPtr TKytXmlNode::AppendProcessingInstruction(const TKytString& aTarget,
                                                                         const TKytString& aData) {
  return AppendProcessingInstruction(FNames->GetIDOf(aTarget), aData);
}

// Matches by name id alone, whatever the kind of the child, whereas SelectNodes and
// SelectSingleNode accept elements only.
TKytXmlNode* TKytXmlNode::FindChild(Integer aNameID) {
  if (!FChilds) return nullptr;
  for (TKytXmlNode* c : FChilds->FItems)
    if (c->get_NodeNameID() == aNameID) return c;
  return nullptr;
}

TKytString TKytXmlNode::GetChildText(const TKytString& aName, const TKytString& aDefault) {
  return GetChildText(FNames->GetIDOf(aName), aDefault);
}

// The default stands for a missing child, not for an empty one, which returns its own empty text.
TKytString TKytXmlNode::GetChildText(Integer aNameID, const TKytString& aDefault) {
  TKytXmlNode* c = FindChild(aNameID);
  return c ? c->get_Text() : aDefault;
}

void TKytXmlNode::SetChildText(const TKytString& aName, const TKytString& aValue) {
  SetChildText(FNames->GetIDOf(aName), aValue);
}

void TKytXmlNode::SetChildText(Integer aNameID, const TKytString& aValue) {
  GetChilds();
  TKytXmlNode* c = FindChild(aNameID);
  if (c)
    c->set_Text(aValue);
  else
    AppendElement(aNameID)->set_Text(aValue);
}

IKytXmlNodePtr TKytXmlNode::NeedChild(Integer aNameID) {
  TKytXmlNode* c = FindChild(aNameID);
  // The error names the child by looking the id up again; an id unknown to the table shows as an
  // empty name.
  if (!c) XmlError(Format(u"Error: child element \"%s\" not found.", {FNames->NameOf(aNameID)}));
  return c;
}

IKytXmlNodePtr TKytXmlNode::NeedChild(const TKytString& aName) { return NeedChild(FNames->GetIDOf(aName)); }

// Returns the first child of that name, or appends a new element, so calling it twice yields the
// same child.
IKytXmlNodePtr TKytXmlNode::EnsureChild(Integer aNameID) {
  GetChilds();
  TKytXmlNode* c = FindChild(aNameID);
  if (c) return c;
  return AppendElement(aNameID);
}

IKytXmlNodePtr TKytXmlNode::EnsureChild(const TKytString& aName) { return EnsureChild(FNames->GetIDOf(aName)); }

// The list object survives, so whoever holds it sees it emptied and will also see children added
// later.
void TKytXmlNode::RemoveAllChilds() {
  if (FChilds) FChilds->Clear();
}

// Accepts "item-1" or "ns:item", but not "1item", "a/b" or "@id": a letter or underscore has to
// come first, and digits, hyphen, dot and colon may only follow.
bool IsName(std::u16string_view s) {
  if (s.empty() || !(s[0] == u'_' || KytIsLetter(s[0]))) return false;
  for (size_t i = 1; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (!(KytIsLetter(c) || KytIsDigit(c) || c == u'-' || c == u'.' || c == u':' || c == u'_')) return false;
  }
  return true;
}

namespace {
// Searches understand a single child name and no path syntax, so other expressions raise an error
// and do not silently find nothing.
void CheckExpression(const TKytString& anExpression) {
  if (!IsName(anExpression)) XmlError(u"This feature isn't implemented yet in KytXML");
}
}  // namespace

// The result is a snapshot of the matching direct children. It has no owner, so the nodes keep
// their parent, and its references keep them alive even after they are removed from the tree.
IKytXmlNodeListPtr TKytXmlNode::SelectNodes(const TKytString& anExpression) {
  CheckExpression(anExpression);
  const Integer id = FNames->GetIDOf(anExpression);
  IKytXmlNodeListPtr result(new TKytXmlNodeList(nullptr));
  auto* list = static_cast<TKytXmlNodeList*>(result->GetObject());
  for (TKytXmlNode* c : GetChilds()->FItems)
    if (c->FNodeType == KYT_ELEMENT_NODE && c->get_NodeNameID() == id) list->Insert(c, -1);
  return result;
}

IKytXmlNodePtr TKytXmlNode::SelectSingleNode(const TKytString& anExpression) {
  CheckExpression(anExpression);
  const Integer id = FNames->GetIDOf(anExpression);
  for (TKytXmlNode* c : GetChilds()->FItems)
    if (c->FNodeType == KYT_ELEMENT_NODE && c->get_NodeNameID() == id) return c;
  return nullptr;
}

IKytXmlElementPtr TKytXmlNode::FindElement(const TKytString& anElementName, const TKytString& anAttrName,
                                           const Variant& anAttrValue) {
  if (!FChilds) return nullptr;
  const Integer elemID = FNames->GetIDOf(anElementName);
  const Integer attrID = FNames->GetIDOf(anAttrName);
  for (TKytXmlNode* c : FChilds->FItems) {
    if (c->FNodeType != KYT_ELEMENT_NODE || static_cast<TKytXmlElement*>(c)->FNameID != elemID) continue;
    // An empty attribute name has the id -1, and then the first element with the right name is
    // taken whatever its attributes.
    if (attrID == -1) return static_cast<TKytXmlElement*>(c);
    const Integer k = c->AttrIndex(attrID);
    if (k < 0) continue;
    const Variant& v = c->FAttrs[static_cast<size_t>(k)].Value;
    bool equal;
    if (v.IsEmpty() || v.IsNull() || anAttrValue.IsEmpty() || anAttrValue.IsNull()) {
      // An empty or null value is equal only to one of the same kind, so an unset value does not
      // match an empty string.
      equal = v.VType() == anAttrValue.VType();
    } else {
      try {
        equal = VarEquals(v, anAttrValue);
      } catch (const Exception&) {
        // Values that cannot be compared count as different, and the search goes on with the next
        // element.
        equal = false;
      }
    }
    if (equal) return static_cast<TKytXmlElement*>(c);
  }
  return nullptr;
}

// A linear scan that keeps attributes in the order they were added. SetVarAttr replaces an
// existing id, so attributes set that way occur once.
Integer TKytXmlNode::AttrIndex(Integer aNameID) const {
  for (size_t i = 0; i < FAttrs.size(); ++i)
    if (FAttrs[i].NameID == aNameID) return static_cast<Integer>(i);
  return -1;
}

Integer TKytXmlNode::get_AttrNameIDs(Integer anIndex) { return FAttrs.at(static_cast<size_t>(anIndex)).NameID; }

TKytString TKytXmlNode::get_AttrNames(Integer anIndex) { return FNames->GetName(get_AttrNameIDs(anIndex)); }

void TKytXmlNode::RemoveAttr(const TKytString& aName) { RemoveAttr(FNames->GetIDOf(aName)); }

void TKytXmlNode::RemoveAttr(Integer aNameID) {
  const Integer i = AttrIndex(aNameID);
  // Later attributes move down by one, so indexes obtained before the removal no longer fit.
  if (i >= 0) FAttrs.erase(FAttrs.begin() + i);
}

bool TKytXmlNode::AttrExists(const TKytString& aName) { return AttrExists(FNames->GetIDOf(aName)); }

// A missing attribute reports the text type as well, so the result does not tell whether the
// attribute exists.
TVarType TKytXmlNode::GetAttrType(Integer aNameID) {
  const Integer i = AttrIndex(aNameID);
  return i >= 0 ? FAttrs[static_cast<size_t>(i)].Value.VType() : TVarType(varOleStr);
}

TVarType TKytXmlNode::GetAttrType(const TKytString& aName) { return GetAttrType(FNames->GetIDOf(aName)); }

Variant TKytXmlNode::GetVarAttr(Integer aNameID, const Variant& aDefault) {
  const Integer i = AttrIndex(aNameID);
  return i >= 0 ? FAttrs[static_cast<size_t>(i)].Value : aDefault;
}

Variant TKytXmlNode::GetVarAttr(const TKytString& aName, const Variant& aDefault) {
  return GetVarAttr(FNames->GetIDOf(aName), aDefault);
}

// The typed setters end here. An existing attribute keeps its position but takes on the type of
// the new value as well as its content.
void TKytXmlNode::SetVarAttr(Integer aNameID, const Variant& aValue) {
  const Integer i = AttrIndex(aNameID);
  if (i >= 0) {
    FAttrs[static_cast<size_t>(i)].Value = aValue;
    return;
  }
  FAttrs.push_back({aNameID, aValue});
}

void TKytXmlNode::SetVarAttr(const TKytString& aName, const Variant& aValue) {
  SetVarAttr(FNames->GetIDOf(aName), aValue);
}

TKytString TKytXmlNode::NeedAttr(Integer aNameID) {
  const Integer i = AttrIndex(aNameID);
  if (i < 0) XmlError(Format(u"Attribute \"%s\" not set", {FNames->NameOf(aNameID)}));
  return VarToStr(FAttrs[static_cast<size_t>(i)].Value);
}

TKytString TKytXmlNode::NeedAttr(const TKytString& aName) { return NeedAttr(FNames->GetIDOf(aName)); }

TKytString TKytXmlNode::GetAttr(Integer aNameID, const TKytString& aDefault) {
  const Integer i = AttrIndex(aNameID);
  return i >= 0 ? VarToStr(FAttrs[static_cast<size_t>(i)].Value) : aDefault;
}

TKytString TKytXmlNode::GetAttr(const TKytString& aName, const TKytString& aDefault) {
  return GetAttr(FNames->GetIDOf(aName), aDefault);
}

void TKytXmlNode::SetAttr(Integer aNameID, const TKytString& aValue) { SetVarAttr(aNameID, Variant(aValue)); }

void TKytXmlNode::SetAttr(const TKytString& aName, const TKytString& aValue) {
  SetVarAttr(FNames->GetIDOf(aName), Variant(aValue));
}

// As in the other typed getters, the default covers only a missing attribute. A value that is
// present goes to the conversion, and the default is not used if that fails.
bool TKytXmlNode::GetBoolAttr(Integer aNameID, bool aDefault) {
  const Integer i = AttrIndex(aNameID);
  return i >= 0 ? VarAsBoolean(FAttrs[static_cast<size_t>(i)].Value) : aDefault;
}

bool TKytXmlNode::GetBoolAttr(const TKytString& aName, bool aDefault) {
  return GetBoolAttr(FNames->GetIDOf(aName), aDefault);
}

void TKytXmlNode::SetBoolAttr(Integer aNameID, bool aValue) { SetVarAttr(aNameID, Variant(aValue)); }

void TKytXmlNode::SetBoolAttr(const TKytString& aName, bool aValue) {
  SetVarAttr(FNames->GetIDOf(aName), Variant(aValue));
}

Integer TKytXmlNode::GetIntAttr(Integer aNameID, Integer aDefault) {
  const Integer i = AttrIndex(aNameID);
  return i >= 0 ? VarAsInteger(FAttrs[static_cast<size_t>(i)].Value) : aDefault;
}

Integer TKytXmlNode::GetIntAttr(const TKytString& aName, Integer aDefault) {
  return GetIntAttr(FNames->GetIDOf(aName), aDefault);
}

void TKytXmlNode::SetIntAttr(Integer aNameID, Integer aValue) { SetVarAttr(aNameID, Variant(aValue)); }

void TKytXmlNode::SetIntAttr(const TKytString& aName, Integer aValue) {
  SetVarAttr(FNames->GetIDOf(aName), Variant(aValue));
}

TDateTime TKytXmlNode::GetDateTimeAttr(Integer aNameID, TDateTime aDefault) {
  const Integer i = AttrIndex(aNameID);
  if (i < 0) return aDefault;
  const Variant& v = FAttrs[static_cast<size_t>(i)].Value;
  // An attribute may hold text or a real date, such as SetDateTimeAttr stores; text has to be
  // parsed from its XML form, while a date is used as it is.
  if (v.IsText()) return KytXSTRToDateTime(VarToStr(v));
  return VarAsDate(v);
}

TDateTime TKytXmlNode::GetDateTimeAttr(const TKytString& aName, TDateTime aDefault) {
  return GetDateTimeAttr(FNames->GetIDOf(aName), aDefault);
}

void TKytXmlNode::SetDateTimeAttr(Integer aNameID, TDateTime aValue) {
  SetVarAttr(aNameID, Variant::FromDate(aValue));
}

void TKytXmlNode::SetDateTimeAttr(const TKytString& aName, TDateTime aValue) {
  SetDateTimeAttr(FNames->GetIDOf(aName), aValue);
}

double TKytXmlNode::GetFloatAttr(Integer aNameID, double aDefault) {
  const Integer i = AttrIndex(aNameID);
  if (i < 0) return aDefault;
  const Variant& v = FAttrs[static_cast<size_t>(i)].Value;
  // A number is taken directly, without a detour through text; anything else is turned into text
  // and parsed in the XML notation.
  if (v.IsNumeric()) return VarAsDouble(v);
  return KytXSTRToFloat(VarToStr(v));
}

double TKytXmlNode::GetFloatAttr(const TKytString& aName, double aDefault) {
  return GetFloatAttr(FNames->GetIDOf(aName), aDefault);
}

void TKytXmlNode::SetFloatAttr(Integer aNameID, double aValue) { SetVarAttr(aNameID, Variant(aValue)); }

void TKytXmlNode::SetFloatAttr(const TKytString& aName, double aValue) {
  SetVarAttr(FNames->GetIDOf(aName), Variant(aValue));
}

Integer TKytXmlNode::GetHexAttr(const TKytString& aName, Integer aDefault) {
  return GetHexAttr(FNames->GetIDOf(aName), aDefault);
}

Integer TKytXmlNode::GetHexAttr(Integer aNameID, Integer aDefault) {
  const Integer i = AttrIndex(aNameID);
  if (i < 0) return aDefault;
  // The "$" prefix makes StrToInt read hexadecimal: "1F" becomes "$1F" and gives 31. The stored
  // text must therefore not carry a prefix of its own.
  return StrToInt(u"$" + VarToStr(FAttrs[static_cast<size_t>(i)].Value));
}

void TKytXmlNode::SetHexAttr(const TKytString& aName, Integer aValue, Integer aDigits) {
  SetHexAttr(FNames->GetIDOf(aName), aValue, aDigits);
}

void TKytXmlNode::SetHexAttr(Integer aNameID, Integer aValue, Integer aDigits) {
  // The width is held between 0 and 32, so -1 becomes 0 and 40 becomes 32.
  const Integer digits = aDigits < 0 ? 0 : aDigits > 32 ? 32 : aDigits;
  // The cast makes a negative number appear as its bit pattern, so that -1 is written as FFFFFFFF.
  // With four digits, 31 becomes 001F.
  SetVarAttr(aNameID, Variant(IntToHex(static_cast<Cardinal>(aValue), digits)));
}

namespace {
// Returns the position of the value in the list, ignoring case: "YES" in {"no", "yes"} gives 1. A
// value not in the list raises an error that names the permitted ones.
Integer EnumIndex(TKytXmlNode* aNode, Integer aNameID, const Variant& aValue, const TKytStringArray& aValues) {
  const TKytString text = KytUnicodeUpper(VarToStr(aValue));
  for (size_t k = 0; k < aValues.size(); ++k)
    if (aValues[k].size() == text.size() && KytUnicodeUpper(aValues[k]) == text) return static_cast<Integer>(k);
  TKytString all;
  for (size_t k = 0; k < aValues.size(); ++k) {
    if (k) all += u"\r\n";
    all += aValues[k];
  }
  XmlError(Format(u"Invalid attribute vaalue \"%s\" of element \"%s\".\r\nValid values:\r\n%s",
                  {aNode->FNames->NameOf(aNameID), aNode->get_NodeName(), all}));
}
}  // namespace

Integer TKytXmlNode::GetEnumAttr(const TKytString& aName, const TKytStringArray& aValues, Integer aDefault) {
  return GetEnumAttr(FNames->GetIDOf(aName), aValues, aDefault);
}

// The default is returned unchecked when the attribute is missing, but a value that is present and
// not in the list raises an error.
Integer TKytXmlNode::GetEnumAttr(Integer aNameID, const TKytStringArray& aValues, Integer aDefault) {
  const Integer i = AttrIndex(aNameID);
  if (i < 0) return aDefault;
  return EnumIndex(this, aNameID, FAttrs[static_cast<size_t>(i)].Value, aValues);
}

Integer TKytXmlNode::NeedEnumAttr(const TKytString& aName, const TKytStringArray& aValues) {
  return NeedEnumAttr(FNames->GetIDOf(aName), aValues);
}

Integer TKytXmlNode::NeedEnumAttr(Integer aNameID, const TKytStringArray& aValues) {
  const Integer i = AttrIndex(aNameID);
  if (i < 0) XmlError(Format(u"Attribute \"%s\" not found", {FNames->NameOf(aNameID)}));
  return EnumIndex(this, aNameID, FAttrs[static_cast<size_t>(i)].Value, aValues);
}

// The name selects the source: empty means this node's own value, "@id" the attribute id, and a
// plain name the first child element so called. A missing attribute or child reads as empty text,
// while a name that is not plain raises an error in SelectSingleNode.
Variant TKytXmlNode::get_Values(const TKytString& aName) {
  if (aName.empty()) return get_TypedValue();
  if (aName[0] == u'@') return GetVarAttr(aName.substr(1), Variant(TKytString()));
  IKytXmlNodePtr n = SelectSingleNode(aName);
  return n ? n->get_TypedValue() : Variant(TKytString());
}

void TKytXmlNode::set_Values(const TKytString& aName, const Variant& aValue) {
  if (aName.empty()) {
    set_TypedValue(aValue);
    return;
  }
  if (aName[0] == u'@') {
    SetVarAttr(aName.substr(1), aValue);
    return;
  }
  IKytXmlNodePtr n = SelectSingleNode(aName);
  // Unlike reading, writing creates the child element if it is missing. Attributes are created in
  // the same way by SetVarAttr.
  if (!n) n = AppendElement(aName);
  n->set_TypedValue(aValue);
}

TKytString TKytXmlNode::get_AttrValues(Integer anIndex) { return GetAttr(get_AttrNameIDs(anIndex), {}); }

void TKytXmlNode::set_AttrValues(Integer anIndex, const TKytString& aValue) {
  SetAttr(get_AttrNameIDs(anIndex), aValue);
}

namespace {
// A node whose children a walk is going through, and the next child's index.
struct TWalkFrame {
  TKytXmlNode* Node;
  size_t Next;
};
}  // namespace

// The walks below keep their own stack of open nodes instead of recursing,
// so that a tree of any depth the interfaces can build costs no call stack.

IKytXmlNodeListPtr TKytXmlNode::GetElementsByTagName(const TKytString& ATagName) {
  const Integer id = FNames->GetIDOf(ATagName);
  IKytXmlNodeListPtr result(new TKytXmlNodeList(nullptr));
  if (!HasChildren()) return result;
  auto* list = static_cast<TKytXmlNodeList*>(result->GetObject());
  std::vector<TWalkFrame> open{{this, 0}};
  while (!open.empty()) {
    TWalkFrame& top = open.back();
    const auto& items = top.Node->FChilds->FItems;
    if (top.Next == items.size()) {
      open.pop_back();
      continue;
    }
    // The index moves on before a new frame is pushed, because push_back may move the frames and
    // leave top dangling.
    TKytXmlNode* c = items[top.Next++];
    if (c->FNodeType != KYT_ELEMENT_NODE || c->get_NodeNameID() != id) continue;
    list->Insert(c, -1);
    if (c->HasChildren()) open.push_back({c, 0});  // its matches follow at once
  }
  return result;
}

// Joins the texts in document order with one space between them: the text "x" followed by an
// element holding "y" gives "x y". aFirst belongs to the caller and tells whether a separator is
// due yet.
void TKytXmlNode::AppendChildTexts(TKytString& aOut, bool& aFirst) {
  if (!FChilds) return;
  std::vector<TWalkFrame> open{{this, 0}};
  while (!open.empty()) {
    TWalkFrame& top = open.back();
    const auto& items = top.Node->FChilds->FItems;
    if (top.Next == items.size()) {
      open.pop_back();
      continue;
    }
    TKytXmlNode* c = items[top.Next++];
    // An element with children is entered here and not asked for its text, because get_Text would
    // call back into this walk and nest once per level.
    if (c->FNodeType == KYT_ELEMENT_NODE && c->HasChildren()) {
      open.push_back({c, 0});
      continue;
    }
    // Comments and processing instructions add nothing to the text.
    if (c->FNodeType != KYT_ELEMENT_NODE && c->FNodeType != KYT_TEXT_NODE && c->FNodeType != KYT_CDATA_SECTION_NODE)
      continue;
    const TKytString t = c->get_Text();
    // Skipped before the separator is written, so that an empty piece does not leave two spaces in
    // a row.
    if (t.empty()) continue;
    if (!aFirst) aOut.push_back(u' ');
    aOut += t;
    aFirst = false;
  }
}

void TKytXmlNode::CloneChildrenInto(TKytXmlNode* aCopy) const {
  if (!HasChildren()) return;
  struct TCopyFrame {
    const TKytXmlNode* Source;
    TKytXmlNodeList* Target;
    size_t Next;
  };
  std::vector<TCopyFrame> open{{this, aCopy->TKytXmlNode::GetChilds(), 0}};
  while (!open.empty()) {
    TCopyFrame& top = open.back();
    const auto& items = top.Source->FChilds->FItems;
    if (top.Next == items.size()) {
      open.pop_back();
      continue;
    }
    TKytXmlNode* c = items[top.Next++];
    // Nodes are copied one at a time without their children, which the walk supplies later. The
    // local reference frees the copy if it cannot be added to the list.
    TKytObjRef<TKytXmlNode> copy(c->DoCloneNode(false));
    TKytXmlNodeList* target = top.Target;
    target->AddNew(copy.get());
    // Only elements and documents take their children along.
    if ((c->FNodeType == KYT_ELEMENT_NODE || c->FNodeType == KYT_DOCUMENT_NODE) && c->HasChildren())
      open.push_back({c, copy->TKytXmlNode::GetChilds(), 0});
  }
}

void TKytXmlNode::SetNameTable(TKytXmlNameTable* aTable) {
  if (aTable == FNames) return;
  std::vector<Integer> map(FNames->FNames.size());
  // Every name of the old table is filed in the new one, even those this subtree does not use. If
  // "item" has id 7 here and 12 there, map[7] is 12.
  for (size_t i = 0; i < map.size(); ++i) map[i] = aTable->GetIDOf(FNames->FNames[i]);
  SetNameTable(aTable, map);
}

// Translates this node and what lies below it. The map is indexed by old id, and an id outside it,
// such as the -1 of a missing name, becomes -1.
void TKytXmlNode::SetNameTable(TKytXmlNameTable* aTable, const std::vector<Integer>& aMap) {
  auto mapped = [&aMap](Integer id) {
    return id >= 0 && static_cast<size_t>(id) < aMap.size() ? aMap[static_cast<size_t>(id)] : -1;
  };
  std::vector<TKytXmlNode*> work{this};
  while (!work.empty()) {
    TKytXmlNode* n = work.back();
    work.pop_back();
    // A node already on the new table has ids that belong to it; translating them a second time
    // would turn them into other names. Its subtree is passed over too.
    if (n->FNames == aTable) continue;
    // Only these two kinds store a name id of their own. It has to be changed while FNames still
    // points to the old table, so that id and table switch together.
    if (n->FNodeType == KYT_ELEMENT_NODE || n->FNodeType == KYT_PROCESSING_INSTRUCTION_NODE)
      n->SetNodeNameID(mapped(n->get_NodeNameID()));
    for (auto& a : n->FAttrs) a.NameID = mapped(a.NameID);
    aTable->IntAddRef();
    n->FNames->IntRelease();
    n->FNames = aTable;
    if (n->FChilds)
      for (TKytXmlNode* c : n->FChilds->FItems) work.push_back(c);
  }
}

// The ids are copied as they are, so the target must use the same name table, as the copies made
// by DoCloneNode do.
void TKytXmlNode::CopyAttrsTo(TKytXmlNode* aTarget) const { aTarget->FAttrs = FAttrs; }

// [SECTION] Element

TKytXmlElement::TKytXmlElement(TKytXmlNameTable* aNames, Integer aNameID)
    : TKytXmlNode(aNames, KYT_ELEMENT_NODE), FNameID(aNameID) {}

// A simple value is kept in the element itself without a child node. As soon as the child list is
// asked for, the value moves into a text node, so that it is not held in two places. Empty and
// null values produce no node.
TKytXmlNodeList* TKytXmlElement::GetChilds() {
  TKytXmlNodeList* list = TKytXmlNode::GetChilds();
  if (!FData.IsEmpty() && !FData.IsNull()) {
    TKytObjRef<TKytXmlText> t(new TKytXmlText(FNames, FData.Take()));
    list->Insert(t.get(), -1);
  }
  return list;
}

IKytXmlNodeListPtr TKytXmlElement::get_ChildNodes() { return GetChilds(); }

TKytXmlNode* TKytXmlElement::DoCloneNode(bool aDeep) {
  TKytObjRef<TKytXmlElement> e(new TKytXmlElement(FNames, FNameID));
  CopyAttrsTo(e.get());
  if (aDeep) CloneChildrenInto(e.get());
  return e.Hand();
}

// Children take precedence; the value stored in the element is read only when there are none.
TKytString TKytXmlElement::get_Text() {
  if (HasChildren()) {
    TKytString out;
    bool first = true;
    AppendChildTexts(out, first);
    return out;
  }
  if (FData.IsEmpty()) return {};
  return KytVarToXSTR(FData.Get());
}

// The new text is stored in the element, without a text node. GetChilds creates that node if it is
// wanted later.
void TKytXmlElement::set_Text(const TKytString& aValue) {
  RemoveAllChilds();
  FData = Variant(aValue);
}

TVarType TKytXmlElement::get_DataType() {
  if (HasChildren() || FData.IsEmpty()) return varOleStr;
  return FData.VType();
}

Variant TKytXmlElement::get_TypedValue() {
  if (HasChildren()) return Variant(get_Text());
  return FData.Get();
}

void TKytXmlElement::set_TypedValue(const Variant& aValue) {
  RemoveAllChilds();
  FData = aValue;
}

void TKytXmlElement::RemoveTextChilds() {
  // Asking for the list also turns a value stored in the element into a text child, so the loop
  // removes that as well.
  TKytXmlNodeList* list = GetChilds();
  // Runs from the end, since Delete moves the later items down and a forward loop would skip some.
  for (Integer i = list->ItemCount() - 1; i >= 0; --i) {
    const Byte t = list->ItemAt(i)->FNodeType;
    if (t == KYT_TEXT_NODE || t == KYT_CDATA_SECTION_NODE) list->Delete(i);
  }
}

// The sequence "]]>" would end a CDATA section early, so the text is cut after its first bracket:
// "a]]>b" becomes the sections "a]" and "]>b", neither of which contains the sequence. Empty text
// still gives one empty section.
void TKytXmlElement::ReplaceTextByCDATASection(const TKytString& aText) {
  RemoveTextChilds();
  std::u16string_view rest = aText;
  for (size_t i; (i = rest.find(u"]]>")) != std::u16string_view::npos;) {
    AppendCDATA(TKytString(rest.substr(0, i + 1)));
    rest = rest.substr(i + 1);
  }
  AppendCDATA(TKytString(rest));
}

// The bytes are stored as a Base64 text node, from which GetTextAsBynaryData decodes them again.
// Other child elements stay in place, and their text would be read along with it.
void TKytXmlElement::ReplaceTextByBynaryData(const void* aData, Integer aSize, Integer aMaxLineLength) {
  RemoveTextChilds();
  AppendText(KytBinToBase64(aData, aSize, aMaxLineLength));
}

AnsiString TKytXmlElement::GetTextAsBynaryData() { return KytBase64ToBin(get_Text()); }

// [SECTION] Text and character data

TKytXmlText::TKytXmlText(TKytXmlNameTable* aNames, Variant aData)
    : TKytXmlNode(aNames, KYT_TEXT_NODE), FData(std::move(aData)) {}

TKytXmlText* TKytXmlText::FromText(TKytXmlNameTable* aNames, std::u16string_view aText) {
  // Short texts fit in the variant itself: bytes would save nothing.
  thread_local std::string bytes;
  // From 11 characters on, text that converts to the ANSI code page exactly is stored as bytes.
  // One character that does not convert keeps the whole text in the wide form.
  if (aText.size() > 10 && KytTextToAnsiExact(aText, bytes)) return FromAnsi(aNames, bytes);
  return new TKytXmlText(aNames, Variant::FromUString(aText));
}

TKytXmlText* TKytXmlText::FromAnsi(TKytXmlNameTable* aNames, std::string_view aBytes) {
  // The same limit as in FromText. Short input is widened at once, so the narrow flag is set only
  // for texts longer than 10 bytes.
  if (aBytes.size() <= 10)
    return new TKytXmlText(
        aNames, Variant::FromUStringMapped(reinterpret_cast<const Byte*>(aBytes.data()), aBytes.size(), KytAnsiChars()));
  auto* t = new TKytXmlText(aNames, Variant::FromAnsiString(aBytes));
  t->FNarrowText = true;
  return t;
}

// Hides the narrow form: callers get a wide string variant whichever way the text is stored, and
// the node itself stays as it was.
Variant TKytXmlText::Value() const {
  if (FNarrowText) {
    const std::string_view bytes = FData.AnsiText();
    return Variant::FromUStringMapped(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), KytAnsiChars());
  }
  return FData;
}

TKytXmlNode* TKytXmlText::DoCloneNode(bool) {
  auto* t = new TKytXmlText(FNames, FData);
  // The flag describes how FData is stored, so it has to be copied along with it.
  t->FNarrowText = FNarrowText;
  return t;
}

// A varString value reads as the same characters as the varUString it
// stands for, so the narrow form needs no case here.
TKytString TKytXmlText::get_Text() { return KytVarToXSTR(FData); }

void TKytXmlText::set_Text(const TKytString& aValue) {
  FData = Variant(aValue);
  // The new value is not the byte form that FromAnsi makes. With the flag left on, Value would go
  // on reading it as bytes.
  FNarrowText = false;
}

void TKytXmlText::set_TypedValue(const Variant& aValue) {
  FData = aValue;
  FNarrowText = false;
}

TKytXmlCharacterData::TKytXmlCharacterData(TKytXmlNameTable* aNames, Byte aNodeType, TKytString aData)
    : TKytXmlNode(aNames, aNodeType), FData(std::move(aData)) {}

// Unless white space is preserved, characters up to and including the space are cut from both
// ends, control characters among them: "  a b " reads as "a b" and a blank text as "". FData
// itself keeps the full text.
TKytString TKytXmlCharacterData::get_Text() {
  if (PreserveWhiteSpaceRule()) return FData;
  size_t b = 0, e = FData.size();
  while (b < e && FData[b] <= u' ') ++b;
  while (e > b && FData[e - 1] <= u' ') --e;
  return FData.substr(b, e - b);
}

TKytXmlCDATASection::TKytXmlCDATASection(TKytXmlNameTable* aNames, TKytString aData)
    : TKytXmlCharacterData(aNames, KYT_CDATA_SECTION_NODE, std::move(aData)) {}

TKytXmlNode* TKytXmlCDATASection::DoCloneNode(bool) { return new TKytXmlCDATASection(FNames, FData); }

TKytXmlComment::TKytXmlComment(TKytXmlNameTable* aNames, TKytString aData)
    : TKytXmlCharacterData(aNames, KYT_COMMENT_NODE, std::move(aData)) {}

TKytXmlNode* TKytXmlComment::DoCloneNode(bool) { return new TKytXmlComment(FNames, FData); }

// [SECTION] Processing instruction

TKytXmlProcessingInstruction::TKytXmlProcessingInstruction(TKytXmlNameTable* aNames, Integer aTargetID,
                                                           TKytString aData)
    : TKytXmlNode(aNames, KYT_PROCESSING_INSTRUCTION_NODE), FTargetID(aTargetID), FData(std::move(aData)) {}

TKytXmlNode* TKytXmlProcessingInstruction::DoCloneNode(bool) {
  return new TKytXmlProcessingInstruction(FNames, FTargetID, FData);
}

// [SECTION] Document

TKytXmlDocument::TKytXmlDocument(TKytXmlNameTable* aNames)
    : TKytXmlNode(aNames, KYT_DOCUMENT_NODE),
      FPreserveWhiteSpace(DefaultPreserveWhiteSpace),
      FCaseSensitive(DefaulCaseSensitive) {}

// A tree loaded into an arena is dropped in one go if nothing outside holds a part of it.
// Otherwise it is released node by node, and this must happen before the arena is let go, not in
// the base destructor that runs afterwards.
TKytXmlDocument::~TKytXmlDocument() {
  if (!FArena) return;
  if (!DropTreeWithArena()) {
    ReleaseChilds();
    // Swapping with an empty temporary frees the storage at once; the member's own destructor
    // would run only after the arena has been released.
    decltype(FAttrs)().swap(FAttrs);
    KytReleaseSmallArena(FArena);
  }
}

// The arena is made on first use and kept, so repeated calls return the same one until
// ClearForLoad or the destructor gives it up.
TKytSmallArena* TKytXmlDocument::LoadArena() {
  if (!FArena) FArena = KytNewSmallArena();
  return FArena;
}

namespace {
// What the tree of a document holds, found by one walk: the blocks of the
// arena, and what must be freed on its own because it lies elsewhere. The
// walk gives up at the first part that something outside holds too.
class TTreeInventory {
 public:
  TTreeInventory(const TKytSmallArena* anArena, TKytXmlNameTable* aNames)
      : FArena(anArena), FNames(aNames), FMaybeShared(KytSmallArenaBlocksShared(anArena)) {}

  bool Take(TKytXmlNodeList* aList);
  // Frees what lies outside the arena; the arena's blocks are left to it.
  void FreeOutside() noexcept;

  // Compared with the arena's own count of live blocks at the end, so each block must be counted
  // exactly once.
  size_t ArenaBlocks = 0;
  // Each node counted stands for one reference to the name table, which has to be given back
  // because the nodes' destructors will not run.
  Integer Nodes = 0;

 private:
  // Also counts the block when it lies in the arena, so it must not be called twice for the same
  // block.
  bool InArena(const void* aBlock, size_t aSize) {
    if (!KytInSmallArena(aBlock, aSize, FArena)) return false;
    ++ArenaBlocks;
    return true;
  }
  // A block from elsewhere is noted with its size, which KytSmallFree needs. A container without
  // storage passes null and is ignored.
  void Storage(void* aBlock, size_t aSize) {
    if (aBlock && !InArena(aBlock, aSize)) FBlocks.push_back({aBlock, aSize});
  }
  bool Value(Variant& aValue) {
    const void* b = aValue.PayloadBlock();
    if (!b) return true;
    // While no block of the arena was ever shared, the values' blocks are
    // known from the values alone: they are not read, which a big document
    // of texts would otherwise wait on for each of them.
    if (FMaybeShared && aValue.PayloadShared()) return false;
    if (!InArena(b, aValue.PayloadBlockSize())) FValues.push_back(&aValue);
    return true;
  }
  bool TakeNode(TKytXmlNode* aNode);
  bool Enter(TKytXmlNodeList* aList);

  // A place in one child list, as plain pointers into its items. They stay valid because the walk
  // changes no list.
  struct TPosition {
    TKytXmlNode* const* Next;
    TKytXmlNode* const* End;
  };
  const TKytSmallArena* FArena;
  TKytXmlNameTable* FNames;
  const bool FMaybeShared;
  std::vector<std::pair<void*, size_t>> FBlocks;
  std::vector<Variant*> FValues;
  std::vector<TKytString*> FTexts;
  std::vector<TPosition> FWork;
};

bool TTreeInventory::Take(TKytXmlNodeList* aList) {
  // In document order, which is the order a load allocated the parts in, so
  // that the walk reads memory front to back.
  if (!Enter(aList)) return false;
  while (!FWork.empty()) {
    TPosition& top = FWork.back();
    if (top.Next == top.End) {
      FWork.pop_back();
      continue;
    }
    TKytXmlNode* n = *top.Next++;
    // A false result leaves the tree untouched, as the walk only collects; the caller can still
    // release everything in the usual way.
    if (!TakeNode(n) || (n->FChilds && !Enter(n->FChilds))) return false;
  }
  return true;
}

bool TTreeInventory::Enter(TKytXmlNodeList* aList) {
  // The node's own reference has to be the sole one. A list held elsewhere must survive, and so
  // must its items.
  if (aList->RefCount() != 1 || !InArena(aList, sizeof(TKytXmlNodeList))) return false;
  Storage(aList->FItems.StorageBlock(), aList->FItems.StorageSize());
  FWork.push_back({aList->FItems.data(), aList->FItems.data() + aList->FItems.size()});
  return true;
}

bool TTreeInventory::TakeNode(TKytXmlNode* aNode) {
  // The node must be held by its list alone and use the document's name table, because the table
  // references are returned in one sum to that table. A nested document is refused, as it can have
  // an arena of its own.
  if (aNode->RefCount() != 1 || aNode->FNames != FNames || aNode->FNodeType == KYT_DOCUMENT_NODE ||
      !InArena(aNode, sizeof(TKytXmlElement)))
    return false;
  ++Nodes;
  Storage(aNode->FAttrs.StorageBlock(), aNode->FAttrs.StorageSize());
  for (auto& a : aNode->FAttrs)
    if (!Value(a.Value)) return false;
  switch (aNode->FNodeType) {
    case KYT_ELEMENT_NODE:
      // An element's value may sit in a separate variant block, which may in turn own a payload;
      // both have to be accounted for.
      if (Variant* v = static_cast<TKytXmlElement*>(aNode)->FData.Boxed()) {
        Storage(v, sizeof(Variant));
        if (!Value(*v)) return false;
      }
      break;
    case KYT_TEXT_NODE:
      if (!Value(static_cast<TKytXmlText*>(aNode)->FData)) return false;
      break;
    case KYT_PROCESSING_INSTRUCTION_NODE:
      FTexts.push_back(&static_cast<TKytXmlProcessingInstruction*>(aNode)->FData);
      break;
    // Takes the remaining kinds, CDATA sections and comments, for character data. A new kind of
    // node without that base needs a case of its own.
    default:
      FTexts.push_back(&static_cast<TKytXmlCharacterData*>(aNode)->FData);
      break;
  }
  return true;
}

void TTreeInventory::FreeOutside() noexcept {
  // The values and texts first: some of them live in the blocks.
  for (Variant* v : FValues) *v = Variant();
  // The strings are destroyed in place, since the nodes that contain them are discarded without
  // running their destructors.
  for (TKytString* t : FTexts) std::destroy_at(t);
  for (const auto& [block, size] : FBlocks) KytSmallFree(block, size);
}
}  // namespace

bool TKytXmlDocument::DropTreeWithArena() noexcept {
  // The document's own attributes are not part of the walk, so their storage is freed first and
  // does not show up as a live block unaccounted for.
  decltype(FAttrs)().swap(FAttrs);
  try {
    TTreeInventory inventory(FArena, FNames);
    if (FChilds && !inventory.Take(FChilds)) return false;
    // Blocks of the arena that the tree does not account for are held
    // elsewhere (a node taken out of the tree, a copied value).
    if (inventory.ArenaBlocks != KytSmallArenaLiveBlocks(FArena)) return false;
    // Freeing starts only after both checks have passed; from here on the tree may no longer be
    // released the usual way.
    inventory.FreeOutside();
    // Gives back one reference per node at once. The document still holds its own, so the table
    // survives this.
    FNames->IntDropRefs(inventory.Nodes);
  } catch (const std::bad_alloc&) {
    // The notes of the walk may run out of memory. Nothing has been freed by then, so the slower
    // way remains open to the caller.
    return false;
  }
  // Cleared without a release, because the list lies in the arena and vanishes with it.
  FChilds = nullptr;
  KytDropSmallArena(std::exchange(FArena, nullptr));
  return true;
}

TKytXmlNode* TKytXmlDocument::DoCloneNode(bool aDeep) {
  TKytObjRef<TKytXmlDocument> d(new TKytXmlDocument(FNames));
  if (aDeep) CloneChildrenInto(d.get());
  return d.Hand();
}

TKytString TKytXmlDocument::get_Text() {
  TKytString out;
  bool first = true;
  AppendChildTexts(out, first);
  return out;
}

void TKytXmlDocument::set_Text(const TKytString& aValue) {
  RemoveAllChilds();
  AppendText(aValue);
}

// The first child that is an element; a declaration or comments before it are passed over.
IKytXmlElementPtr TKytXmlDocument::get_DocumentElement() {
  if (!FChilds) return nullptr;
  for (TKytXmlNode* c : FChilds->FItems)
    if (c->FNodeType == KYT_ELEMENT_NODE) return static_cast<TKytXmlElement*>(c);
  return nullptr;
}

void TKytXmlDocument::set_CaseSensitive(bool aValue) {
  if (aValue == FCaseSensitive) return;
  FCaseSensitive = aValue;
  // The rule belongs to the name table, so other documents that share the table are affected as
  // well.
  FNames->SetCaseSensitive(aValue);
}

// Discards the old content and builds a declaration followed by the root element. The UTF-8 and
// UTF-16 names set the matching byte order mark, and other encodings leave FBOM as it was.
IKytXmlElementPtr TKytXmlDocument::NewDocument(const TKytString& aVersion, const TKytString& anEncoding,
                                               Integer aRootElementNameID) {
  RemoveAllChilds();
  const TKytString e = anEncoding.empty() ? DefaultEncoding : anEncoding;
  const TKytString upper = KytUnicodeUpper(e);
  if (upper == u"UTF-8")
    FBOM = bomUTF8;
  else if (upper == u"UTF-16" || upper == u"UTF-16LE")
    FBOM = bomUTF16LE;
  TKytXmlNodeList* list = GetChilds();
  // For version 1.0 and the default encoding the data is version="1.0" encoding="windows-1251",
  // under the predefined name xml.
  TKytObjRef<TKytXmlProcessingInstruction> pi(new TKytXmlProcessingInstruction(
      FNames, FNames->FXmlID, u"version=\"" + aVersion + u"\" encoding=\"" + e + u"\""));
  list->Insert(pi.get(), 0);
  IKytXmlElementPtr root(new TKytXmlElement(FNames, aRootElementNameID));
  list->Insert(KytXmlNodeOf(root), 1);
  return root;
}

IKytXmlElementPtr TKytXmlDocument::NewDocument(const TKytString& aVersion, const TKytString& anEncoding,
                                               const TKytString& aRootElementName) {
  return NewDocument(aVersion, anEncoding, FNames->GetIDOf(aRootElementName));
}

// The new node uses the document's name table but is not inserted, so it has no parent and belongs
// to the caller until it is added somewhere.
IKytXmlElementPtr TKytXmlDocument::CreateElement(Integer aNameID) { return new TKytXmlElement(FNames, aNameID); }

IKytXmlElementPtr TKytXmlDocument::CreateElement(const TKytString& aName) {
  return CreateElement(FNames->GetIDOf(aName));
}

IKytXmlTextPtr TKytXmlDocument::CreateText(const TKytString& aData) {
  return new TKytXmlText(FNames, Variant(aData));
}

IKytXmlCDATASectionPtr TKytXmlDocument::CreateCDATASection(const TKytString& aData) {
  return new TKytXmlCDATASection(FNames, aData);
}

IKytXmlCommentPtr TKytXmlDocument::CreateComment(const TKytString& aData) {
  return new TKytXmlComment(FNames, aData);
}

IKytXmlProcessingInstructionPtr TKytXmlDocument::CreateProcessingInstruction(const TKytString& aTarget,
                                                                             const TKytString& aData) {
  return CreateProcessingInstruction(FNames->GetIDOf(aTarget), aData);
}

IKytXmlProcessingInstructionPtr TKytXmlDocument::CreateProcessingInstruction(Integer aTargetID,
                                                                             const TKytString& aData) {
  return new TKytXmlProcessingInstruction(FNames, aTargetID, aData);
}

void TKytXmlDocument::ClearForLoad() {
  // On success both the list and the arena are gone, so the next load starts with new ones.
  if (FArena && DropTreeWithArena()) return;
  // The old tree is released as usual. Unless its list is held elsewhere
  // (which then sees the new children), the new tree starts in a list and an
  // arena of its own, so that parts of the old one still held elsewhere keep
  // only the old arena.
  decltype(FAttrs)().swap(FAttrs);
  if (FChilds && FChilds->RefCount() > 1) {
    RemoveAllChilds();
    return;
  }
  ReleaseChilds();
  if (FArena) KytReleaseSmallArena(std::exchange(FArena, nullptr));
}

void TKytXmlDocument::ApplyDefaultEncodingMark() {
  // A mark that is already set wins. With windows-1251 as the default encoding neither branch
  // applies and the mark stays bomNone.
  if (FBOM != bomNone) return;
  const TKytString e = LowerCase(DefaultEncoding);
  if (e == u"utf-8")
    FBOM = bomUTF8;
  else if (e == u"utf-16le")
    FBOM = bomUTF16LE;
}

// Nothing is translated: existing children keep the old table and the document's own attribute ids
// would be read against the new one. It therefore fits a document that has neither.
void TKytXmlDocument::ReplaceNameTable() {
  auto* t = new TKytXmlNameTable(4096);
  t->SetCaseSensitive(true);
  t->IntAddRef();
  FNames->IntRelease();
  FNames = t;
}

namespace {

// The numeric resource type a type name stands for: "#n" or a decimal
// number, or a standard type's name with or without its "RT_" prefix
// ("RCDATA", "RT_HTML"); 0 for a name the program's resources cannot have.
Integer ResourceTypeOf(const TKytString& aType) {
  std::u16string_view name = aType;
  // Both "#10" and "10" give 10. Zero and negative numbers end as 0, which means no type.
  if (!name.empty() && name.front() == u'#') name.remove_prefix(1);
  Integer number = 0;
  if (TryStrToInt(name, number)) return number > 0 ? number : 0;
  // The length test leaves a bare "RT_" as it is, so an empty name is not looked up.
  if (name.size() > 3 && SameText(name.substr(0, 3), u"RT_")) name.remove_prefix(3);
  static const struct {
    const char16_t* Name;
    Integer Type;
  } kTypes[] = {{u"CURSOR", RT_CURSOR},       {u"BITMAP", RT_BITMAP},
                {u"ICON", RT_ICON},           {u"MENU", RT_MENU},
                {u"DIALOG", RT_DIALOG},       {u"STRING", RT_STRING},
                {u"FONTDIR", RT_FONTDIR},     {u"FONT", RT_FONT},
                {u"ACCELERATOR", RT_ACCELERATOR}, {u"RCDATA", RT_RCDATA},
                {u"MESSAGETABLE", RT_MESSAGETABLE}, {u"GROUP_CURSOR", RT_GROUP_CURSOR},
                {u"GROUP_ICON", RT_GROUP_ICON}, {u"VERSION", RT_VERSION},
                {u"HTML", RT_HTML},           {u"MANIFEST", RT_MANIFEST}};
  for (const auto& t : kTypes)
    if (SameText(name, t.Name)) return t.Type;
  return 0;
}

// The bytes of the program's named resource aName of type aType; false
// when there is none, it is empty or it cannot be decoded.
bool ProgramResource(const TKytString& aType, const TKytString& aName, AnsiString& aBytes) {
  const Integer type = ResourceTypeOf(aType);
  if (type == 0) return false;
  const TResource* res = FindResource(aName, type);
  if (!res || res->Size() == 0) return false;
  // Fetching the data may raise, and that is reported like a missing resource.
  try {
    const std::vector<Byte>& data = res->Data();
    aBytes.assign(data.begin(), data.end());
  } catch (const Exception&) {
    return false;
  }
  return true;
}

}  // namespace

void TKytXmlDocument::LoadResource(const TKytString& aType, const TKytString& aName) {
  AnsiString bytes;
  const bool found = KytXmlResourceLookup ? KytXmlResourceLookup(aType, aName, bytes)
                                          : ProgramResource(aType, aName, bytes);
  // A missing or empty resource is passed over without an error, and the document keeps its
  // present content.
  if (!found || bytes.empty()) return;
  LoadXML(AnsiToKyt(bytes));
}

// [SECTION] Factory

IKytXmlDocumentPtr KytCreateXmlDocument(const TKytString& aRootElementName, const TKytString& aVersion,
                                        const TKytString& anEncoding, const IKytXmlNameTablePtr& aNames,
                                        bool ACaseSensitive) {
  TKytXmlNameTable* table;
  if (aNames) {
    // With a table supplied, ACaseSensitive has no effect and the table keeps the rule it already
    // has.
    table = static_cast<TKytXmlNameTable*>(aNames->GetObject());
  } else {
    table = EnsureDefaultNameTable();
    // This changes the shared default table, and with it the rule for the other documents that use
    // it.
    if (ACaseSensitive != DefaulCaseSensitive) table->SetCaseSensitive(ACaseSensitive);
  }
  const TKytString encoding = anEncoding.empty() ? DefaultEncoding : anEncoding;
  IKytXmlDocumentPtr doc(new TKytXmlDocument(table));
  // Without a root name the document is returned empty, with no declaration either.
  if (!aRootElementName.empty()) doc->NewDocument(aVersion, encoding, aRootElementName);
  return doc;
}

}  // namespace kyt

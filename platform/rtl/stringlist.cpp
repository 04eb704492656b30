/*
 * Holds strings, each paired with an untyped pointer, in a list that can keep itself sorted.
 * Adding goes through AddObject, which asks Find for the place when the list is sorted and then
 * applies the duplicate rule. Compare is the one comparison behind sorting, searching and name
 * lookup, so the case setting affects them all alike. Name=value access, line text and comma text
 * are views computed from the same items; streams carry the line text as UTF-8.
 */
#include "platform/rtl/stringlist.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace kyt {

void TStringList::Check(Integer index) const {
  if (index < 0 || index >= Count())
    throw EStringListError(Format(u"List index out of bounds (%d)", {Int64(index)}));
}

int TStringList::Compare(const TKytString& a, const TKytString& b) const {
  return FCaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

const TKytString& TStringList::Get(Integer index) const {
  Check(index);
  return FItems[index].Str;
}

void TStringList::Put(Integer index, const TKytString& s) {
  // Overwriting a string in place could break the order that the binary search relies on.
  // PutObject has no such test because the order depends on the strings alone.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  Check(index);
  FItems[index].Str = s;
}

void* TStringList::GetObject(Integer index) const {
  Check(index);
  return FItems[index].Obj;
}

void TStringList::PutObject(Integer index, void* obj) {
  Check(index);
  FItems[index].Obj = obj;
}

// Does no range check: callers pass an index they have tested or one that Find produced.
void TStringList::InsertItem(Integer index, const TKytString& s, void* obj) {
  FItems.insert(FItems.begin() + index, Item{s, obj});
}

Integer TStringList::Add(const TKytString& s) { return AddObject(s, nullptr); }

Integer TStringList::AddObject(const TKytString& s, void* obj) {
  Integer index;
  // An unsorted list appends and ignores FDuplicates; the duplicate rule applies only when sorted.
  if (!FSorted) {
    index = Count();
  } else if (Find(s, index)) {
    switch (FDuplicates) {
      case TDuplicates::dupIgnore:
        return -1;
      case TDuplicates::dupError:
        throw EStringListError("String list does not allow duplicates");
      // index is that of the first equal entry, so an accepted duplicate goes in front of those
      // already there.
      case TDuplicates::dupAccept:
        break;
    }
  }
  InsertItem(index, s, obj);
  return index;
}

void TStringList::Insert(Integer index, const TKytString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(Integer index, const TKytString& s, void* obj) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) throw EStringListError(Format(u"List index out of bounds (%d)", {Int64(index)}));
  InsertItem(index, s, obj);
}

void TStringList::Delete(Integer index) {
  Check(index);
  FItems.erase(FItems.begin() + index);
}

void TStringList::Clear() { FItems.clear(); }

void TStringList::Exchange(Integer a, Integer b) {
  Check(a);
  Check(b);
  std::swap(FItems[a], FItems[b]);
}

void TStringList::Assign(const TStringList& other) {
  if (&other == this) return;
  FItems = other.FItems;
  // Only the items are copied; this list keeps its own settings. The other list may be in a
  // different order, so a sorted list has to sort again.
  if (FSorted) Sort();
}

void TStringList::AddStrings(const TStringList& other) {
  std::vector<Item> copy = other.FItems;  // other may be this list
  for (const Item& it : copy) AddObject(it.Str, it.Obj);
}

// On a miss, index still receives the place where s belongs: the end when unsorted, the sorted
// position otherwise.
bool TStringList::Find(const TKytString& s, Integer& index) const {
  if (!FSorted) {
    index = IndexOf(s);
    if (index < 0) {
      index = Count();
      return false;
    }
    return true;
  }
  // Lower bound; with duplicates accepted this finds the first equal entry.
  Integer lo = 0, hi = Count() - 1;
  bool found = false;
  // An equal entry does not stop the search; it moves hi left to reach the first one. In a, c, c,
  // e, looking for c hits index 1, then a at 0, and ends with index 1. Looking for d ends with
  // index 3 and false.
  while (lo <= hi) {
    Integer mid = lo + (hi - lo) / 2;
    int c = Compare(FItems[mid].Str, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

// Find and IndexOf call each other, but on opposite values of FSorted, so the calls go one level
// deep.
Integer TStringList::IndexOf(const TKytString& s) const {
  if (FSorted) {
    Integer i;
    return Find(s, i) ? i : -1;
  }
  for (Integer i = 0; i < Count(); ++i)
    if (Compare(FItems[i].Str, s) == 0) return i;
  return -1;
}

Integer TStringList::IndexOfObject(const void* obj) const {
  for (Integer i = 0; i < Count(); ++i)
    if (FItems[i].Obj == obj) return i;
  return -1;
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // Items must be in order before the flag is set, since Find then switches to binary search.
  // Clearing the flag leaves the order as it is.
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  // The flag changes before the sort because Compare reads it.
  FCaseSensitive = value;
  if (FSorted) Sort();
}

// Equal strings keep their relative order. Calling this on an unsorted list orders it once; later
// additions still go to the end.
void TStringList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.Str, b.Str) < 0; });
}

TKytString TStringList::Names(Integer index) const {
  const TKytString& s = Get(index);
  // The first equals sign divides the line, so "a=b=c" has the name "a" and the value "b=c". A
  // line without one has neither.
  size_t p = s.find(u'=');
  return p == TKytString::npos ? TKytString() : s.substr(0, p);
}

TKytString TStringList::ValueFromIndex(Integer index) const {
  const TKytString& s = Get(index);
  size_t p = s.find(u'=');
  return p == TKytString::npos ? TKytString() : s.substr(p + 1);
}

// Scans from the start even when sorted, because the order is that of whole lines, not of names.
Integer TStringList::IndexOfName(const TKytString& name) const {
  for (Integer i = 0; i < Count(); ++i) {
    const TKytString& s = FItems[i].Str;
    size_t p = s.find(u'=');
    if (p != TKytString::npos && Compare(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

TKytString TStringList::Values(const TKytString& name) const {
  Integer i = IndexOfName(name);
  return i < 0 ? TKytString() : ValueFromIndex(i);
}

void TStringList::SetValues(const TKytString& name, const TKytString& value) {
  Integer i = IndexOfName(name);
  // An empty value deletes the entry, or does nothing when the name is absent.
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  TKytString line = name + u"=" + value;
  if (i < 0) {
    Add(line);
  } else if (FSorted) {
    // A new value can change where the line sorts, so the entry is taken out and added again. Its
    // object is saved first because Delete drops it.
    void* obj = FItems[i].Obj;
    Delete(i);
    AddObject(line, obj);
  } else {
    FItems[i].Str = line;
  }
}

TKytString TStringList::Text() const {
  TKytString out;
  // The last line gets a break too, so SetText reads the text back without an extra entry.
  for (const Item& it : FItems) {
    out += it.Str;
    out += u"\r\n";
  }
  return out;
}

// CR LF, a lone CR and a lone LF each end one line: "a\r\nb\n\nc" gives a, b, an empty string and
// c. Lines go through Add, so a sorted list orders them and applies its duplicate rule.
void TStringList::SetText(const TKytString& text) {
  Clear();
  size_t i = 0, start = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      Add(text.substr(start, i - start));
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Keeps a last line that has no break; text ending in a break adds nothing here.
  if (start < text.size()) Add(text.substr(start));
}

TKytString TStringList::CommaText() const {
  TKytString out;
  for (Integer i = 0; i < Count(); ++i) {
    if (i) out += u",";
    const TKytString& s = FItems[i].Str;
    // An empty string is quoted so that a list holding one empty entry differs from an empty list.
    bool quote = s.empty() || s.find_first_of(u" ,\"") != TKytString::npos;
    if (!quote) {
      out += s;
      continue;
    }
    out += u"\"";
    for (char16_t c : s) {
      // A quote inside the string is doubled: a"b becomes "a""b".
      if (c == u'"') out += u"\"";
      out.push_back(c);
    }
    out += u"\"";
  }
  return out;
}

void TStringList::SaveToStream(TStream& stream) const {
  std::string utf8 = KytToUtf8(Text());
  stream.WriteBuffer(utf8.data(), static_cast<Int64>(utf8.size()));
}

void TStringList::LoadFromStream(TStream& stream) {
  // Reads from the current position to the end, and a position past the end counts as no data. The
  // list changes only after the read has succeeded.
  Int64 n = stream.Size() - stream.Position();
  std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) stream.ReadBuffer(utf8.data(), n);
  SetText(Utf8ToKyt(utf8));
}

}  // namespace kyt

// TStringList: the platform's list of texts with attached objects, optional
// sorting (case-insensitive by default), duplicate handling, name=value
// access and CR LF joined Text.
#pragma once

#include <vector>

#include "platform/rtl/types.h"

namespace kyt {

class TStream;

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
 public:
  TStringList() = default;
  virtual ~TStringList() = default;

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  const TKytString& Get(Integer index) const;
  const TKytString& operator[](Integer index) const { return Get(index); }
  void Put(Integer index, const TKytString& s);  // EStringListError on a sorted list
  void* GetObject(Integer index) const;
  void PutObject(Integer index, void* obj);

  // Appends, or inserts at the sorted place; honours Duplicates on sorted lists.
  // Answers the index, or -1 when a duplicate was ignored.
  Integer Add(const TKytString& s);
  Integer AddObject(const TKytString& s, void* obj);
  void Insert(Integer index, const TKytString& s);  // EStringListError on a sorted list
  void InsertObject(Integer index, const TKytString& s, void* obj);
  void Delete(Integer index);
  void Clear();
  void Exchange(Integer a, Integer b);
  void Assign(const TStringList& other);
  void AddStrings(const TStringList& other);

  // Binary search on a sorted list; on an unsorted list a linear scan.
  // True when found; Index is the place where s is or would be inserted.
  bool Find(const TKytString& s, Integer& index) const;
  Integer IndexOf(const TKytString& s) const;
  Integer IndexOfObject(const void* obj) const;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  void Sort();

  // name=value access
  TKytString Names(Integer index) const;
  TKytString ValueFromIndex(Integer index) const;
  TKytString Values(const TKytString& name) const;
  void SetValues(const TKytString& name, const TKytString& value);  // empty value deletes
  Integer IndexOfName(const TKytString& name) const;

  // Lines joined by CR LF, each line ending with CR LF. Setting splits at CR
  // LF, LF or CR.
  TKytString Text() const;
  void SetText(const TKytString& text);
  TKytString CommaText() const;

  // Saves and loads UTF-8 text without a byte-order mark.
  void SaveToStream(TStream& stream) const;
  void LoadFromStream(TStream& stream);

 private:
  struct Item {
    TKytString Str;
    void* Obj = nullptr;
  };
  int Compare(const TKytString& a, const TKytString& b) const;
  void Check(Integer index) const;
  void InsertItem(Integer index, const TKytString& s, void* obj);

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
};

}  // namespace kyt

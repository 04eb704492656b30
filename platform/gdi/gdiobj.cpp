/*
 * Maps numeric handle ids to shared objects; handles are issued, resolved and withdrawn here.
 * Lookups return a shared_ptr, so a caller that has found an object keeps it valid even if its
 * handle is erased meanwhile. DeleteObject checks the type first and leaves the removal to
 * UnregisterObject.
 */
#include "platform/gdi/gdiobj.h"

#include <unordered_map>

namespace kyt {

struct TGdiObjectAccess {
  static void SetHandle(TGdiObject& o, HGDIOBJ h) { o.FHandle = h; }
  static void SetStock(TGdiObject& o) { o.FStock = true; }
  static bool Stock(const TGdiObject& o) { return o.FStock; }
};

namespace {
struct THandleTable {
  std::unordered_map<NativeUInt, std::shared_ptr<TGdiObject>> Objects;
  NativeUInt NextId = 0x100;
  Integer StockCount = 0;
};
THandleTable& Table() {
  static THandleTable* table = new THandleTable;  // lives until the process ends
  return *table;
}
NativeUInt Key(HGDIOBJ h) { return reinterpret_cast<NativeUInt>(h); }
}  // namespace

namespace gdi_detail {

HGDIOBJ RegisterObject(std::shared_ptr<TGdiObject> obj, bool stock) {
  if (!obj) return nullptr;
  THandleTable& t = Table();
  NativeUInt id = t.NextId;
  // The first handles are 0x100, 0x104 and 0x108, so none of them equals the null handle.
  t.NextId += 4;
  HGDIOBJ h = reinterpret_cast<HGDIOBJ>(id);
  TGdiObjectAccess::SetHandle(*obj, h);
  if (stock) {
    TGdiObjectAccess::SetStock(*obj);
    ++t.StockCount;
  }
  t.Objects.emplace(id, std::move(obj));
  return h;
}

std::shared_ptr<TGdiObject> LookupObject(HGDIOBJ h) {
  if (!h) return nullptr;
  THandleTable& t = Table();
  auto it = t.Objects.find(Key(h));
  return it == t.Objects.end() ? nullptr : it->second;
}

bool UnregisterObject(HGDIOBJ h) {
  THandleTable& t = Table();
  auto it = t.Objects.find(Key(h));
  if (it == t.Objects.end()) return false;
  // Answers true without erasing, so deleting a stock object counts as success and StockCount
  // stays in step with the map.
  if (TGdiObjectAccess::Stock(*it->second)) return true;
  // Cleared before the erase, because another owner may keep the object alive and its Handle()
  // must then read null.
  TGdiObjectAccess::SetHandle(*it->second, nullptr);
  t.Objects.erase(it);
  return true;
}

bool IsStockObject(HGDIOBJ h) {
  auto o = LookupObject(h);
  return o && TGdiObjectAccess::Stock(*o);
}

}  // namespace gdi_detail

DWORD GetObjectType(HGDIOBJ h) {
  auto o = gdi_detail::LookupObject(h);
  return o ? o->ObjectType() : 0;
}

BOOL DeleteObject(HGDIOBJ h) {
  auto o = gdi_detail::LookupObject(h);
  if (!o || o->ObjectType() == OBJ_DC || o->ObjectType() == OBJ_MEMDC) return 0;
  return gdi_detail::UnregisterObject(h) ? 1 : 0;
}

Integer GdiObjectCount() {
  THandleTable& t = Table();
  return static_cast<Integer>(t.Objects.size()) - t.StockCount;
}

}  // namespace kyt

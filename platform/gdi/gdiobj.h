// Handles of the graphics interface and the table that owns the objects
// behind them.
//
// Every pen, brush, font, bitmap, region and device context is an object in
// a process-wide handle table; a handle is its id (never reused, so a stale
// handle is recognised and refused instead of reaching freed memory). Objects
// are shared: a device context keeps the objects selected into it alive, so
// DeleteObject on a selected object removes its handle at once and frees the
// object when the last device context lets go of it. Stock objects live for
// the whole process and ignore DeleteObject.
//
// GdiObjectCount() tells how many non-stock handles are live; tests compare it
// before and after a piece of work to find leaked handles.
#pragma once

#include <memory>

#include "platform/rtl/types.h"

namespace kyt {

using UINT = Cardinal;
using DWORD = Cardinal;
using BOOL = Integer;

using HGDIOBJ = void*;
struct HDC__;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;
struct HBITMAP__;
struct HRGN__;
using HDC = HDC__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;

// Object types (GetObjectType).
enum : DWORD {
  OBJ_PEN = 1,
  OBJ_BRUSH = 2,
  OBJ_DC = 3,
  OBJ_FONT = 6,
  OBJ_BITMAP = 7,
  OBJ_REGION = 8,
  OBJ_MEMDC = 10,
};

// Base of every object in the table.
class TGdiObject {
 public:
  explicit TGdiObject(DWORD type) : FType(type) {}
  virtual ~TGdiObject() = default;
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  DWORD ObjectType() const { return FType; }
  // The object's handle while it is in the table, 0 after DeleteObject.
  HGDIOBJ Handle() const { return FHandle; }

 private:
  DWORD FType;
  HGDIOBJ FHandle = nullptr;
  bool FStock = false;
  friend struct TGdiObjectAccess;
};

namespace gdi_detail {
HGDIOBJ RegisterObject(std::shared_ptr<TGdiObject> obj, bool stock = false);
std::shared_ptr<TGdiObject> LookupObject(HGDIOBJ h);
// Removes the handle; false for an unknown handle. Stock objects stay.
bool UnregisterObject(HGDIOBJ h);
bool IsStockObject(HGDIOBJ h);

template <typename T>
std::shared_ptr<T> Lookup(HGDIOBJ h) {
  return std::dynamic_pointer_cast<T>(LookupObject(h));
}
}  // namespace gdi_detail

DWORD GetObjectType(HGDIOBJ h);  // 0 for an invalid handle
// Frees the object behind a pen, brush, font, bitmap or region handle
// (device contexts use DeleteDC). 0 for an invalid handle.
BOOL DeleteObject(HGDIOBJ h);
// Live handles that are not stock objects.
Integer GdiObjectCount();

}  // namespace kyt

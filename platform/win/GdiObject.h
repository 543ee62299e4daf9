#pragma once
// The base of every drawing object the window system hands out as a handle
// (regions, brushes, pens, bitmaps, fonts). A handle is the object's
// address; the system keeps the set of live objects, so a stale or doubled
// DeleteObject fails cleanly instead of freeing twice.
#include "platform/win/WinTypes.h"

namespace yx {

constexpr int OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_REGION = 8,
              OBJ_MEMDC = 10;

class TGdiObject {
 public:
  TGdiObject();
  virtual ~TGdiObject();
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  virtual int ObjectType() const = 0;
  // Stock objects are shared by every user and live for the whole process:
  // DeleteObject succeeds on them without freeing anything.
  virtual bool IsStockObject() const { return false; }
};

using HGDIOBJ = TGdiObject*;

// True while H names an object that exists.
bool IsGdiObject(const TGdiObject* H);
// Frees the object; FALSE for null, unknown or already freed handles.
BOOL DeleteObject(HGDIOBJ H);
// OBJ_* of a live object, 0 otherwise.
int GetObjectType(HGDIOBJ H);

}  // namespace yx

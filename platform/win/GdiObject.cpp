#include "platform/win/GdiObject.h"

#include <unordered_set>

namespace yx {

namespace {
// Every object the window system runs on belongs to the user-interface
// thread, like the rest of the library, so the set needs no lock.
std::unordered_set<const TGdiObject*>& LiveObjects() {
  static auto* live = new std::unordered_set<const TGdiObject*>();  // outlives static destructors
  return *live;
}
}  // namespace

TGdiObject::TGdiObject() { LiveObjects().insert(this); }

TGdiObject::~TGdiObject() { LiveObjects().erase(this); }

bool IsGdiObject(const TGdiObject* H) { return H && LiveObjects().count(H) != 0; }

BOOL DeleteObject(HGDIOBJ H) {
  if (!IsGdiObject(H)) return FALSE;
  if (H->IsStockObject()) return TRUE;
  delete H;
  return TRUE;
}

int GetObjectType(HGDIOBJ H) { return IsGdiObject(H) ? H->ObjectType() : 0; }

}  // namespace yx

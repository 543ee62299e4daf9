/*
 * Implements assignment by double dispatch: Assign hands the work to the source's AssignTo, whose
 * default calls back the destination's AssignError, so an unknown pair ends in EConvertError.
 * GetNamePath prefixes the owner's path recursively, and the list of event method names is
 * allocated only when the first non-empty name is set.
 */
#include "platform/rtl/Persistent.h"

namespace yx {

TPersistent::~TPersistent() = default;

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  std::string src = Source ? Source->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + src + " to a " + ClassName());
}

String TPersistent::GetNamePath() {
  String result = Utf8ToUtf16(ClassName());
  if (TPersistent* owner = GetOwner()) {
    String s = owner->GetNamePath();
    // An owner whose path is empty adds no dot, so the result is just the class name.
    if (!s.empty()) result = s + u"." + result;
  }
  return result;
}

const String* TPersistent::EventName(const std::string& PropName) const {
  if (!FEventNames) return nullptr;
  for (auto& [prop, method] : *FEventNames)
    if (prop == PropName) return &method;
  return nullptr;
}

void TPersistent::SetEventName(const std::string& PropName, const String& MethodName) {
  if (!FEventNames) {
    if (MethodName.empty()) return;
    FEventNames = std::make_unique<std::vector<std::pair<std::string, String>>>();
  }
  auto& v = *FEventNames;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].first == PropName) {
      if (MethodName.empty())
        v.erase(v.begin() + ptrdiff_t(i));
      else
        v[i].second = MethodName;
      return;
    }
  if (!MethodName.empty()) v.emplace_back(PropName, MethodName);
}

}  // namespace yx

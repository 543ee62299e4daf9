#pragma once
// The root of the class hierarchy and the plain notification event. Every
// class that raises events with a Sender derives from TObject so that one
// event type serves all of them.
#include <functional>

namespace yx {

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual const char* ClassName() const { return "TObject"; }
};

// An empty function means "not assigned".
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace yx

#pragma once
// The message of the Exception a call throws, for tests of failure paths.
#include <functional>

#include "platform/rtl/Exceptions.h"

namespace yx::test {

// Runs F and gives the message of the Exception it threw, or
// "(nothing thrown)" when it returned normally.
inline String ThrownMessage(const std::function<void()>& F) {
  try {
    F();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(nothing thrown)";
}

}  // namespace yx::test

/*
 * Declares two persistent option objects: one holding a position (X, Y) and a left or right
 * alignment, the other holding four edge insets and an Active switch. Both have get/set pairs
 * whose setters fire OnChange only on a real change, and a virtual DoChange that descendants can
 * override.
 */
#pragma once
// Placement and spacing options of in-edit items and edits.
#include "platform/rtl/Object.h"
#include "platform/rtl/Persistent.h"
#include "platform/vcl/TypInfo.h"

namespace yx {

// agLeft is the first value, 0, and is the default for the alignment.
enum class TYxAlign : uint8_t { agLeft, agRight };
using enum TYxAlign;
YX_ENUM_NAMES(TYxAlign, "agLeft", "agRight")

class TYxLocateObj : public TPersistent {
  YX_CLASS(TYxLocateObj, TPersistent)
 public:
  TYxLocateObj() = default;
  static void Publish(TPublisher<TYxLocateObj>& P);
  void Assign(TPersistent* Source) override;

  TYxAlign GetAlign() const { return FAlign; }
  void SetAlign(TYxAlign Value);
  int GetX() const { return FX; }
  void SetX(int Value);
  int GetY() const { return FY; }
  void SetY(int Value);
  TNotifyEvent OnChange;

 protected:
  virtual void DoChange();

 private:
  // These initial values equal the defaults registered in Publish.
  TYxAlign FAlign = agLeft;
  int FX = 0;
  int FY = 0;
};

class TYxSpaceSize : public TPersistent {
  YX_CLASS(TYxSpaceSize, TPersistent)
 public:
  TYxSpaceSize() = default;
  static void Publish(TPublisher<TYxSpaceSize>& P);
  void Assign(TPersistent* Source) override;

  int GetRight() const { return FRight; }
  void SetRight(int Value);
  int GetBottom() const { return FBottom; }
  void SetBottom(int Value);
  int GetTop() const { return FTop; }
  void SetTop(int Value);
  int GetLeft() const { return FLeft; }
  void SetLeft(int Value);
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  TNotifyEvent OnChange;

 protected:
  virtual void DoChange();

 private:
  int FRight = 0;
  int FBottom = 0;
  int FTop = 0;
  int FLeft = 0;
  // Starts true, unlike the edges, which start at 0.
  bool FActive = true;
};

}  // namespace yx

/*
 * Declares the timer component and the panel classes, with their bevel and alignment enums. TTimer
 * owns a hidden window, whose handle Handle returns, and its setters go through a private
 * UpdateTimer so the system timer follows Enabled, Interval and OnTimer. TCustomPanel keeps its
 * bevel, caption alignment and background flags as fields whose initialisers match the defaults it
 * publishes. TPanel only forwards its constructor.
 */
#pragma once
// TTimer (a window timer on a hidden window) and the panel.
#include "platform/vcl/Controls.h"

namespace yx {

class TTimer : public TComponent {
  YX_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  static void Publish(TPublisher<TTimer>& P);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  UINT Interval() const { return FInterval; }
  void SetInterval(UINT V);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent V);
  // This is 0 if the hidden window could not be created, and then UpdateTimer never starts a
  // timer.
  HWND Handle() const { return FWindow; }

 protected:
  // Called on every WM_TIMER; an override takes over the check of Enabled and OnTimer.
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  // Set by the constructor from AllocateHWnd and released only in the destructor.
  HWND FWindow = 0;
  bool FEnabled = true;
  // Milliseconds handed to SetTimer; 0 keeps the timer stopped.
  UINT FInterval = 1000;
  TNotifyEvent FOnTimer;
};

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
YX_ENUM_NAMES(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
YX_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

// A container with an optional bevel and a centred caption.
class TCustomPanel : public TCustomControl {
  YX_CLASS(TCustomPanel, TCustomControl)
 public:
  explicit TCustomPanel(TComponent* AOwner);
  static void Publish(TPublisher<TCustomPanel>& P);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut V);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut V);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool V);
  bool ParentBackground() const { return FParentBackground; }
  // Only stores the flag; nothing is repainted or re-laid out.
  void SetParentBackground(bool V) { FParentBackground = V; }

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;

 private:
  // The outer bevel is drawn first and takes the outermost pixels; the inner one lies inside it.
  TBevelCut FBevelOuter = bvRaised, FBevelInner = bvNone;
  int FBevelWidth = 1;
  TAlignment FAlignment = taCenter;
  bool FShowCaption = true;
  bool FParentBackground = true;
};

class TPanel : public TCustomPanel {
  YX_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

}  // namespace yx

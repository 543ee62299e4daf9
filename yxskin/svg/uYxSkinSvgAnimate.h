#pragma once
// The SVG animation: a window-less control that plays an animated SVG
// document. It keeps the document parsed and prepared, advances a playback
// clock with a timer and renders the frame of the current time on every
// paint; at the document's duration it loops or stops. The source is its
// own brush or an item of the skin's SVG list named by identifier; a tint
// colour paints every fill and stroke in one colour.
//
// The playback position follows the millisecond tick count, not the number
// of timer ticks: a late or missed tick never slows the animation down.
#include <cstdint>
#include <memory>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/svg/uYxSkinSvgLib.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

class TYxSkinSvgAnimate : public TGraphicControl {
  YX_CLASS(TYxSkinSvgAnimate, TGraphicControl)
 public:
  explicit TYxSkinSvgAnimate(TComponent* AOwner);
  ~TYxSkinSvgAnimate() override;
  static void Publish(TPublisher<TYxSkinSvgAnimate>& P);

  TYxSvgBrush* GetSvg() const { return FSvg.get(); }
  void SetSvg(TYxSvgBrush* Value);
  const TYxResID& GetYxResID() const { return FYxResID; }
  void SetYxResID(const TYxResID& Value);
  TColor GetSvgColor() const { return FSvgColor; }
  void SetSvgColor(TColor Value);
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  // Frames per second; values of 0 or less are ignored.
  int GetFPS() const { return FFPS; }
  void SetFPS(int Value);
  bool GetLoop() const { return FLoop; }
  void SetLoop(bool Value);
  // Time scale; values of 0 or less are ignored.
  float GetSpeed() const { return FSpeed; }
  void SetSpeed(float Value);
  bool GetStretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool GetCenter() const { return FCenter; }
  void SetCenter(bool Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  uint8_t GetOpacity() const { return FOpacity; }
  void SetOpacity(uint8_t Value);

  // Playback position in seconds (document time). Setting it moves the
  // position and re-anchors the clock there.
  double GetCurrentTime() const { return FTime; }
  void SetCurrentTime(double Value);

  void Play() { SetActive(true); }
  void Stop() { SetActive(false); }
  // Back to time 0 at once (playing on when active).
  void Rewind();
  // The document is valid and animated.
  bool IsAnimated() const;
  // The document's duration in seconds; 0 without a valid document.
  double Duration() const;

  // The prepared document (nullptr when the source is blank).
  const TYxSvgDocument* Document() const { return FDoc.get(); }
  // The override colour in effect (used when its alpha byte is not 0).
  TColor32 ActiveOverride() const { return FActiveOverride; }
  // The playback timer (for inspection; the control drives it).
  const TTimer* Timer() const { return FTimer.get(); }
  bool TimerRunning() const { return FTimer->Enabled(); }
  // Where the picture goes in client coordinates.
  TRect GetDestRect() const;
  // One timer tick: advance the clock, loop or stop, repaint.
  void TimerTick();

  TNotifyEvent OnComplete;

  void Dispatch(TMessage& Message) override;

 protected:
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void Paint() override;
  void Loaded() override;
  void CMColorChanged(TMessage& Message);
  void SvgChanged(TObject* Sender);
  // Works out the source and the override colour; rebuilds the document
  // only when the source text changed.
  void ResolveSource(String& Source, TColor32& Override) const;
  void RebuildDoc();
  void UpdateTimer();

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  void AnchorClock();

  std::unique_ptr<TYxSvgBrush> FSvg;
  TYxResID FYxResID;
  TColor FSvgColor = clNone;
  std::unique_ptr<TYxSvgDocument> FDoc;
  String FDocSource;
  TColor32 FActiveOverride = 0;
  std::unique_ptr<TTimer> FTimer;
  double FTime = 0;
  bool FActive = false;
  int FFPS = 60;
  bool FLoop = true;
  float FSpeed = 1.0f;
  uint64_t FClock0 = 0;
  double FTimeBase = 0;
  bool FStretch = true;
  bool FCenter = true;
  bool FTransparent = true;
  uint8_t FOpacity = 255;
};

void RegisterYxSkinSvgAnimateClasses();

}  // namespace yx

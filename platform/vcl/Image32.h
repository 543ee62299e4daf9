#pragma once
// The paint box of the graphics pack: a control that owns a 32-bit buffer
// the size of its client area (plus BufferOversize on every side), repaints
// the buffer through DoPaintBuffer only when it was invalidated, and copies it
// to the window.
#include <memory>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"

namespace yx {

class TCustomPaintBox32 : public TCustomControl {
  YX_CLASS(TCustomPaintBox32, TCustomControl)
 public:
  explicit TCustomPaintBox32(TComponent* AOwner);
  ~TCustomPaintBox32() override;
  TBitmap32* Buffer() { return FBuffer.get(); }
  int BufferOversize() const { return FBufferOversize; }
  void SetBufferOversize(int V);
  bool BufferValid() const { return FBufferValid; }
  // Marks the buffer for repainting and the window for copying.
  void Invalidate() override;
  // Repaints the buffer now if it is invalid (what painting the window does).
  void Flush();
  TNotifyEvent OnPaintBuffer;

 protected:
  virtual void DoPaintBuffer();
  void Paint() override;
  void Resize() override;
  void ResizeBuffer();
  std::unique_ptr<TBitmap32> FBuffer;
  int FBufferOversize = 0;
  bool FBufferValid = false;
};

class TPaintBox32 : public TCustomPaintBox32 {
  YX_CLASS(TPaintBox32, TCustomPaintBox32)
 public:
  explicit TPaintBox32(TComponent* AOwner) : TCustomPaintBox32(AOwner) {}
  static void Publish(TPublisher<TPaintBox32>& P);
};

}  // namespace yx

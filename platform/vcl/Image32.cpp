#include "platform/vcl/Image32.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"

namespace yx {

TCustomPaintBox32::TCustomPaintBox32(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle += csOpaque;
  FBuffer = std::make_unique<TBitmap32>();
  FWidth = 192;
  FHeight = 192;
}

TCustomPaintBox32::~TCustomPaintBox32() = default;

void TCustomPaintBox32::SetBufferOversize(int V) {
  V = std::max(V, 0);
  if (V == FBufferOversize) return;
  FBufferOversize = V;
  ResizeBuffer();
  Invalidate();
}

void TCustomPaintBox32::ResizeBuffer() {
  int w = std::max(0, ClientWidth() + 2 * FBufferOversize), h = std::max(0, ClientHeight() + 2 * FBufferOversize);
  if (FBuffer->Width() != w || FBuffer->Height() != h) {
    FBuffer->SetSize(w, h);
    FBufferValid = false;
  }
}

void TCustomPaintBox32::Resize() {
  ResizeBuffer();
  inherited::Resize();
}

void TCustomPaintBox32::Invalidate() {
  FBufferValid = false;
  inherited::Invalidate();
}

void TCustomPaintBox32::DoPaintBuffer() {
  if (OnPaintBuffer) OnPaintBuffer(this);
}

void TCustomPaintBox32::Flush() {
  ResizeBuffer();
  if (FBufferValid) return;
  DoPaintBuffer();
  FBufferValid = true;
}

void TCustomPaintBox32::Paint() {
  Flush();
  // Copy the visible part of the buffer (its oversize margin stays hidden).
  HDC mem = CreateSurfaceDC(FBuffer.get());
  BitBlt(Canvas()->Handle(), 0, 0, ClientWidth(), ClientHeight(), mem, FBufferOversize, FBufferOversize, SRCCOPY);
  DeleteDC(mem);
}

void TPaintBox32::Publish(TPublisher<TPaintBox32>& P) { P.Property("OnPaintBuffer", &TPaintBox32::OnPaintBuffer); }

}  // namespace yx

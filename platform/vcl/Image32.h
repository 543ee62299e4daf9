#pragma once
// The paint box of the graphics pack: a control that owns a 32-bit buffer
// the size of its client area (plus BufferOversize on every side), repaints
// the buffer through DoPaintBuffer only when it was invalidated, and copies it
// to the window.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"

namespace yx {

// Makes TBitmap32's draw settings published properties (DrawMode,
// CombineMode, MasterAlpha, OuterColor, ResamplerClassName), so that a
// bitmap held by a component streams as "Bitmap.DrawMode"... next to its
// "Bitmap.Data" pixels. Safe to call more than once.
void PublishBitmap32Properties();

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

// ---- layers of the image control

class TLayerCollection;
class TCustomImage32;

// Layer options: the layer gets mouse events when LOB_MOUSE_EVENTS is set.
constexpr uint32_t LOB_VISIBLE = 0x80000000u, LOB_GDI_OVERLAY = 0x40000000u, LOB_MOUSE_EVENTS = 0x20000000u,
                   LOB_NO_UPDATE = 0x10000000u, LOB_NO_CAPTURE = 0x08000000u, LOB_INVALID = 0x04000000u,
                   LOB_FORCE_UPDATE = 0x02000000u, LOB_RESERVED_24 = 0x01000000u;

using TPaintLayerEvent = std::function<void(TObject* Sender, TBitmap32* Buffer)>;
using TLayerMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TLayerMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// A layer painted over the image control's bitmap, in collection order.
class TCustomLayer : public TPersistent {
  YX_CLASS(TCustomLayer, TPersistent)
 public:
  explicit TCustomLayer(TLayerCollection* ALayerCollection);
  ~TCustomLayer() override;
  TLayerCollection* LayerCollection() const { return FLayerCollection; }
  int Index() const;
  void SetIndex(int V);
  bool Visible() const { return (FLayerOptions & LOB_VISIBLE) != 0; }
  void SetVisible(bool V);
  uint32_t LayerOptions() const { return FLayerOptions; }
  void SetLayerOptions(uint32_t V);
  bool MouseEvents() const { return (FLayerOptions & LOB_MOUSE_EVENTS) != 0; }
  // Repaint what the layer covers.
  virtual void Changed();
  // True when (X, Y) in buffer coordinates hits the layer.
  virtual bool HitTest(int X, int Y);
  // Paints into the image control's buffer.
  virtual void Paint(TBitmap32* Buffer);
  void BringToFront() { SetIndex(1 << 30); }
  void SendToBack() { SetIndex(0); }

  TPaintLayerEvent OnPaint;
  TLayerMouseEvent OnMouseDown, OnMouseUp;
  TLayerMouseMoveEvent OnMouseMove;
  TNotifyEvent OnDestroy;

 protected:
  friend class TLayerCollection;
  TLayerCollection* FLayerCollection;
  uint32_t FLayerOptions = LOB_VISIBLE;
};

// A layer at a location (buffer coordinates unless Scaled, then bitmap
// coordinates mapped like the bitmap).
class TPositionedLayer : public TCustomLayer {
  YX_CLASS(TPositionedLayer, TCustomLayer)
 public:
  explicit TPositionedLayer(TLayerCollection* ALayerCollection) : TCustomLayer(ALayerCollection) {}
  TFloatRect Location() const { return FLocation; }
  void SetLocation(const TFloatRect& V);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool V);
  // The location in buffer coordinates.
  TFloatRect GetAdjustedLocation() const;
  bool HitTest(int X, int Y) override;

 protected:
  TFloatRect FLocation;
  bool FScaled = false;
};

// A positioned layer that shows a bitmap stretched over its location.
class TBitmapLayer : public TPositionedLayer {
  YX_CLASS(TBitmapLayer, TPositionedLayer)
 public:
  explicit TBitmapLayer(TLayerCollection* ALayerCollection);
  ~TBitmapLayer() override;
  TBitmap32* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap32* V) { FBitmap->Assign(*V); }
  void Paint(TBitmap32* Buffer) override;

 private:
  std::unique_ptr<TBitmap32> FBitmap;
};

class TLayerCollection : public TPersistent {
  YX_CLASS(TLayerCollection, TPersistent)
 public:
  explicit TLayerCollection(TCustomImage32* AOwner) : FOwner(AOwner) {}
  ~TLayerCollection() override;
  int Count() const { return int(FItems.size()); }
  TCustomLayer* Items(int Index) const { return FItems[size_t(Index)]; }
  // Creates a layer of class T in this collection.
  template <class T>
  T* Add() {
    return new T(this);
  }
  void Clear();
  void Delete(int Index);
  // The topmost visible layer with mouse events at (X, Y), or null.
  TCustomLayer* FindLayerAtPos(int X, int Y, uint32_t OptionsMask = LOB_MOUSE_EVENTS) const;
  TCustomImage32* Owner() const { return FOwner; }
  void Changed();
  TNotifyEvent OnChange;

 private:
  friend class TCustomLayer;
  std::vector<TCustomLayer*> FItems;
  TCustomImage32* FOwner;
};

enum TBitmapAlign : uint8_t { baTopLeft, baCenter, baTile, baCustom };
YX_ENUM_NAMES(TBitmapAlign, "baTopLeft", "baCenter", "baTile", "baCustom")
enum TScaleMode : uint8_t { smNormal, smStretch, smScale, smResize, smOptimal, smOptimalScaled };
YX_ENUM_NAMES(TScaleMode, "smNormal", "smStretch", "smScale", "smResize", "smOptimal", "smOptimalScaled")
enum TRepaintMode : uint8_t { rmFull, rmDirect, rmOptimizer };
YX_ENUM_NAMES(TRepaintMode, "rmFull", "rmDirect", "rmOptimizer")

// The image control: a bitmap placed in the buffer by BitmapAlign and
// ScaleMode, with layers painted over it.
class TCustomImage32 : public TCustomPaintBox32 {
  YX_CLASS(TCustomImage32, TCustomPaintBox32)
 public:
  explicit TCustomImage32(TComponent* AOwner);
  ~TCustomImage32() override;
  TBitmap32* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap32* V) { FBitmap->Assign(*V); }
  TLayerCollection* Layers() const { return FLayers.get(); }
  TBitmapAlign BitmapAlign() const { return FBitmapAlign; }
  void SetBitmapAlign(TBitmapAlign V);
  TScaleMode ScaleMode() const { return FScaleMode; }
  void SetScaleMode(TScaleMode V);
  float Scale() const { return FScale; }
  void SetScale(float V);
  float OffsetHorz() const { return FOffsetHorz; }
  void SetOffsetHorz(float V);
  float OffsetVert() const { return FOffsetVert; }
  void SetOffsetVert(float V);
  TRepaintMode RepaintMode() const { return FRepaintMode; }
  void SetRepaintMode(TRepaintMode V) { FRepaintMode = V; }
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // Where the bitmap lands in the buffer.
  TRect GetBitmapRect() const;
  TPoint ControlToBitmap(TPoint P) const;
  TPoint BitmapToControl(TPoint P) const;
  void Changed();
  TNotifyEvent OnChange;
  TPaintLayerEvent OnPaintStage;

 protected:
  void DoPaintBuffer() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  std::unique_ptr<TBitmap32> FBitmap;
  std::unique_ptr<TLayerCollection> FLayers;
  TBitmapAlign FBitmapAlign = baCenter;
  friend class TCustomLayer;
  TScaleMode FScaleMode = smNormal;
  float FScale = 1, FOffsetHorz = 0, FOffsetVert = 0;
  TRepaintMode FRepaintMode = rmFull;
  int FUpdateCount = 0;
  TCustomLayer* FMouseLayer = nullptr;  // the layer that took the press
};

class TImage32 : public TCustomImage32 {
  YX_CLASS(TImage32, TCustomImage32)
 public:
  explicit TImage32(TComponent* AOwner) : TCustomImage32(AOwner) {}
};

}  // namespace yx

#pragma once
// A picture frame around a skinned form that may reach beyond the form's
// own rectangle (soft glows, thick edges, rounded outer corners).
//
// The frame picture is stretched (or tiled) to the form's size plus a
// margin, cut into four strips, and each strip is shown in a top-level,
// per-pixel-alpha layered window of its own placed around the form. The
// form skin drives the four windows so that they follow the form when it
// moves, sizes, minimises, restores, hides or closes.
//
// A transparent border is decoration only: the mouse passes through it. An
// opaque border takes the mouse, may carry title-bar controls (those whose
// PutSide names its side) and, where no control is hit, drags the form.
//
// Geometry, with X, Y, W, H the form's screen rectangle and iL, iT, iR, iB
// the absolute InflateSize values in force (all 0 for a transparent tiled
// border): the picture is rendered at FW x FH = (W + Size.Width) x
// (H + Size.Height) with its origin at (X - Size.Left, Y - Size.Top). The top
// strip is its first iT + Size.Top rows, the bottom strip its last
// iB + Size.Bottom rows, the left and right strips its first iL + Size.Left
// and last iR + Size.Right columns: full height for an opaque border, only
// the rows between the top and bottom strips for a transparent one. Each
// window sits exactly where its strip lies in the picture, so the strips
// join seamlessly. A strip that would have no pixels (a form lower than its
// top and bottom strips, negative margins) is not made, and its window
// stays hidden.
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Persistent.h"
#include "platform/vcl/Components.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TypInfo.h"
#include "yxskin/foundation/uYxSkinIntf.h"

namespace yx {

class TYxFormLayerBorder;
class TYxSkinNCCtrlBase;

// How far something reaches on each side of a rectangle. Setters store and
// report a change through OnChange.
class TYxBorderSize : public TPersistent {
  YX_CLASS(TYxBorderSize, TPersistent)
 public:
  TYxBorderSize() = default;
  TYxBorderSize(int ALeft, int ATop, int ARight, int ABottom);
  static void Publish(TPublisher<TYxBorderSize>& P);
  // Copies the four members (one change report at most).
  void Assign(TPersistent* Source) override;

  int Left() const { return FLeft; }
  void SetLeft(int Value);
  int Top() const { return FTop; }
  void SetTop(int Value);
  int Right() const { return FRight; }
  void SetRight(int Value);
  int Bottom() const { return FBottom; }
  void SetBottom(int Value);
  // Left + Right; Top + Bottom.
  int Width() const { return FLeft + FRight; }
  int Height() const { return FTop + FBottom; }

  TNotifyEvent OnChange;

 private:
  void Changed();
  int FRight = 8;
  int FBottom = 8;
  int FTop = 8;
  int FLeft = 8;
  bool FAssigning = false;
};

// skAuto: the picture is stretched as a 9-block whose fixed parts are a
// third of the picture each way. skTile: the picture is repeated.
enum class TYxStretchKind : uint8_t { skAuto, skTile };
using enum TYxStretchKind;
YX_ENUM_NAMES(TYxStretchKind, "skAuto", "skTile")

// Which strip a border window shows.
enum class TyxFormLayerBorderType : uint8_t { mpflLeft, mpflTop, mpflRight, mpflBottom };
using enum TyxFormLayerBorderType;
YX_ENUM_NAMES(TyxFormLayerBorderType, "mpflLeft", "mpflTop", "mpflRight", "mpflBottom")

// One of the four windows of a layered border: a borderless, never
// activated, per-pixel-alpha tool window owned by the border. It is shown by
// the border's placements (not through Visible) and hidden by giving it
// alpha 0, so that the system keeps it in its place in the z-order.
class TyxFormLayerWindow : public TForm {
  YX_CLASS(TyxFormLayerWindow, TForm)
 public:
  // Only a TYxFormLayerBorder creates these. AForm is the skinned form.
  TyxFormLayerWindow(TYxFormLayerBorder* AOwner, TForm* AForm, bool ATransparent);
  ~TyxFormLayerWindow() override;

  // Shows the strip again (alpha 255) / hides it (alpha 0).
  void DoShow() override;
  void DoHide() override;
  // Puts the strip (with the title-bar controls of its side when the border
  // is opaque and AFlag is 0) into the window at its current position.
  // AFlag 1 or a hidden window: alpha 0.
  void DrawSelf(int AFlag);
  bool IsHided() const { return FHided; }

  TyxFormLayerBorderType BorderType() const { return FBorderType; }
  void SetBorderType(TyxFormLayerBorderType Value) { FBorderType = Value; }
  // A click on the window that hits no title-bar control drags the form.
  bool Drag() const { return FDrag; }
  void SetDrag(bool Value) { FDrag = Value; }
  bool Transparent() const { return FTransparent; }
  TYxFormLayerBorder* LayerBorder() const { return FLayerBorder; }
  TForm* SkinnedForm() const { return FForm; }

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WMNCHitTest(TMessage& Message);
  void WMMouseActivate(TMessage& Message);
  void WMNCLButtonDown(TMessage& Message);
  void WMNCLButtonUp(TMessage& Message);
  void WMNCMouseMove(TMessage& Message);
  void SKMNCPaint(TMessage& Message);

 private:
  friend class TYxFormLayerBorder;
  // The title-bar control of this window under the mouse that takes clicks.
  TYxSkinNCCtrlBase* ControlUnderMouse() const;
  // Paints the title-bar controls of this window's side onto Bitmap,
  // adopting those met here for the first time.
  void PaintControls(TBitmap32* Bitmap);

  bool FTransparent;
  TyxFormLayerBorderType FBorderType = mpflLeft;
  bool FDrag = false;
  bool FHided = false;
  TYxFormLayerBorder* FLayerBorder;
  TForm* FForm;
};

class TYxFormLayerBorder : public TComponent {
  YX_CLASS(TYxFormLayerBorder, TComponent)
 public:
  explicit TYxFormLayerBorder(TComponent* AOwner);
  ~TYxFormLayerBorder() override;
  static void Publish(TPublisher<TYxFormLayerBorder>& P);

  // --- Driven by the form skin -------------------------------------------------------
  // Once per border: remembers the form and chains its OnClose and OnShow
  // (the previous handlers run first). A close that goes through (caHide,
  // caFree) marks the form closed and hides the border; OnShow clears the
  // mark. While the form is closed, every show, placement and restore
  // request is ignored.
  void InitFrame(TForm* AForm);
  // Builds the strips for a form at screen (X, Y) of AWidth x AHeight and
  // creates and places the four windows (again when already shown).
  void Show(int X, int Y, int AWidth, int AHeight);
  // Unless closed: keeps NCItems (the form skin's own list, not a copy, so a
  // control removed from the form is gone from the border too) and shows the
  // border for the form's current rectangle.
  void ShowWithForm(TList* NCItems);
  // Moves the windows for a new form rectangle in one deferred batch,
  // rebuilding the strips when the size changed.
  void SetBounds(int X, int Y, int AWidth, int AHeight);
  // Follows the form: a maximised form hides the border; a border hidden
  // for a minimise comes back once the form is neither minimised nor
  // maximised; then the windows take the form's rectangle.
  void SetBoundsWithForm();
  // Moves the windows for the form at (ALeft, ATop) without rebuilding.
  void MoveWithForm(int ALeft, int ATop);
  // Hidden by request (alpha 0) / shown again (unless closed; while the
  // border is down for a minimise, it only clears the request).
  void Hide();
  void Show();
  // The form minimised or maximised: the border goes down until Restoring.
  void Minimizing();
  void Restoring();
  // Minimizing for a maximised form, else Restoring.
  void ReAlign();
  // With AUpdate and a shown border: every window redraws itself.
  void CheckFormAlpha(bool AUpdate);
  void SetAlphaBlend();
  // Frees the four windows; the strips are rebuilt at the next show.
  void FreeLayerWindow();
  // The form skin's list of title-bar controls is going away: forget it.
  void ForgetNCCtrlList();

  // --- Published -----------------------------------------------------------------------------
  bool DragEnabled() const { return FDragEnabled; }
  void SetDragEnabled(bool Value);
  TYxStretchKind StretchKind() const { return FStretchKind; }
  void SetStretchKind(TYxStretchKind Value);
  const TYxResID& Image() const { return FImage; }
  void SetImage(const TYxResID& Value);
  TYxBorderSize* Size() const { return FSize.get(); }
  // Copies the members of Value.
  void SetSize(TYxBorderSize* Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // How far each strip reaches into the form; only the absolute values
  // count. A transparent tiled border uses 0 on every side, and leaves the
  // values set here as they are.
  TYxBorderSize* InflateSize() const { return FInflateSize.get(); }
  void SetInflateSize(TYxBorderSize* Value);

  // --- State ---------------------------------------------------------------------------------
  TList* NCCtrlList() const { return FNCCtrlList; }
  TForm* Form() const { return FForm; }
  bool Visible() const { return FVisible; }
  bool Hidden() const { return FHide; }
  bool Minimized() const { return FMinimized; }
  bool FormClosed() const { return FFormClosed; }
  bool Inited() const { return FInited; }
  // The form size the strips were built for (-1: to be rebuilt).
  int BuiltWidth() const { return FBuiltW; }
  int BuiltHeight() const { return FBuiltH; }
  // The InflateSize values in force: absolute, 0 for a transparent tiled
  // border.
  TRect EffectiveInflate() const;

  TyxFormLayerWindow* LeftBorder() const { return FLeftBorder; }
  TyxFormLayerWindow* TopBorder() const { return FTopBorder; }
  TyxFormLayerWindow* RightBorder() const { return FRightBorder; }
  TyxFormLayerWindow* BottomBorder() const { return FBottomBorder; }
  TyxFormLayerWindow* BorderWindow(TyxFormLayerBorderType Kind) const;
  // The strip a window shows (nullptr: none).
  TBitmap32* StripImage(TyxFormLayerBorderType Kind) const;
  // Where the strip's window goes for a form at (X, Y) of AWidth x AHeight
  // (screen coordinates, the strip's size; empty when there is no strip).
  TRect StripRect(TyxFormLayerBorderType Kind, int X, int Y, int AWidth, int AHeight) const;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TyxFormLayerWindow;
  void InitFrameImages(int AWidth, int AHeight);
  void FreeFrameImages();
  void CreateLayerWindows();
  void MarkRebuild() { FBuiltW = -1; FBuiltH = -1; }
  // The window the border windows go right below (0: no z-order change)
  // and whether the form is topmost without being stay-on-top.
  HWND InsertAfterWindow(bool& Topmost);
  // Places every window for the form rectangle; Defer batches the moves.
  void PlaceWindows(int X, int Y, int AWidth, int AHeight, bool Defer);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormShow(TObject* Sender);
  bool FormIsMinimized() const;
  bool FormIsMaximized() const;
  bool FormIsVisible() const;
  bool HasAllWindows() const;
  // A title-bar control moves onto Window; the first adoption remembers the
  // form it came from and how far its X was moved.
  void Adopt(TYxSkinNCCtrlBase* Ctrl, TyxFormLayerWindow* Window);
  // Gives every adopted control that is still in the list back to the
  // form it came from, as it was.
  void ReleaseAdopted();
  bool InList(TYxSkinNCCtrlBase* Ctrl) const;

  bool FDragEnabled = true;
  TYxStretchKind FStretchKind = skAuto;
  TYxResID FImage;
  std::unique_ptr<TYxBorderSize> FSize;
  bool FTransparent = true;
  std::unique_ptr<TYxBorderSize> FInflateSize;

  bool FMinimized = false;
  bool FHide = false;
  bool FFormClosed = false;
  TList* FNCCtrlList = nullptr;
  bool FInited = false;
  TCloseEvent FOldCloseEvent;
  TNotifyEvent FOldShowEvent;
  // Shared with the handlers chained into the form, which outlive the
  // border when the form keeps them: cleared when the border goes away.
  std::shared_ptr<TYxFormLayerBorder*> FAlive;
  TForm* FForm = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  int FBuiltW = -1;
  int FBuiltH = -1;
  // The four strips cut from the whole frame picture.
  std::unique_ptr<TBitmap32> FLeftImage, FTopImage, FRightImage, FBottomImage;
  TyxFormLayerWindow* FLeftBorder = nullptr;
  TyxFormLayerWindow* FTopBorder = nullptr;
  TyxFormLayerWindow* FRightBorder = nullptr;
  TyxFormLayerWindow* FBottomBorder = nullptr;
  bool FVisible = false;
  struct TAdopted {
    TYxSkinNCCtrlBase* Ctrl;
    int XShift;
  };
  std::vector<TAdopted> FAdopted;
};

// Makes the border known to the component reader by class name.
void RegisterYxFormBorderClasses();

}  // namespace yx

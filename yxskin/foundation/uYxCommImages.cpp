// Picture cutting, cap-inset drawing and the PNG/file helpers of uYxComm.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/gfx/Resamplers.h"
#include "platform/gfx/codecs/ImageFile.h"
#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "yxskin/foundation/uGR32_PNG.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/foundation/uYxGR32Lib.h"

namespace yx {

namespace {

// Sets a bitmap's draw mode for a while and puts the old one back however
// the scope is left. The bitmap is held in update mode meanwhile: it ends as
// it began, so its listeners hear nothing.
class TDrawModeScope {
 public:
  TDrawModeScope(TBitmap32& B, TDrawMode M) : FB(B), FOld(B.DrawMode()) {
    FB.BeginUpdate();
    FB.SetDrawMode(M);
  }
  ~TDrawModeScope() {
    FB.SetDrawMode(FOld);
    FB.EndUpdate();
  }
  TDrawModeScope(const TDrawModeScope&) = delete;
  TDrawModeScope& operator=(const TDrawModeScope&) = delete;

 private:
  TBitmap32& FB;
  TDrawMode FOld;
};

// A new picture with Img's draw settings, W x H, transparent.
TYxSkinImage* NewPieceLike(const TBitmap32& Img, int W, int H) {
  auto* P = new TYxSkinImage();
  Img.CopyPropertiesTo(*P);
  P->SetSize(W, H);
  return P;
}

TYxSkinImage* CropPiece(TBitmap32* Img, int X, int Y, int W, int H) {
  TYxSkinImage* P = NewPieceLike(*Img, W, H);
  CropBitmap32(Img, P, X, Y);
  return P;
}

// An opaque copy of all four channels of Piece into R of Dst, scaled by
// pixel replication (what a device-context stretch does); empty or inverted
// targets are skipped.
void OpaqueStretch(TBitmap32& Dst, const TRect& R, TBitmap32& Piece) {
  if (R.IsEmpty() || Piece.Empty()) return;
  TDrawModeScope Mode(Piece, dmOpaque);
  StretchTransfer(Dst, R, Dst.ClipRect(), Piece, Piece.BoundsRect(), TNearestResampler());
}

}  // namespace

// ---------------------------------------------------------------- cap insets

namespace {

// The nine pieces of a cap-inset draw, combined with Src's own draw mode.
// TileEdges repeats the top and bottom edges instead of stretching them.
void DrawCapInsetPieces(TBitmap32* Src, TBitmap32* Dst, const TRect& CapInsets, bool TileEdges) {
  const int SW = Src->Width(), SH = Src->Height(), DW = Dst->Width(), DH = Dst->Height();
  const int L = CapInsets.Left, T = CapInsets.Top, R = CapInsets.Right, B = CapInsets.Bottom;
  // Where the right column and the bottom row begin in the destination.
  const int DR = DW - (SW - R), DB = DH - (SH - B);
  Dst->BeginUpdate();
  // Centre, then the edges, then the corners: with a destination smaller
  // than the borders the right and bottom pieces come last and win.
  Dst->Draw(TRect(L, T, DR, DB), TRect(L, T, R, B), *Src);
  Dst->Draw(TRect(0, T, L, DB), TRect(0, T, L, B), *Src);
  if (TileEdges)
    TileBitmap(Src, Dst, TRect(L, 0, R, T), TRect(L, 0, DR, T));
  else
    Dst->Draw(TRect(L, 0, DR, T), TRect(L, 0, R, T), *Src);
  Dst->Draw(TRect(DR, T, DW, DB), TRect(R, T, SW, B), *Src);
  if (TileEdges)
    TileBitmap(Src, Dst, TRect(L, B, R, SH), TRect(L, DB, DR, DH));
  else
    Dst->Draw(TRect(L, DB, DR, DH), TRect(L, B, R, SH), *Src);
  Dst->Draw(TRect(0, 0, L, T), TRect(0, 0, L, T), *Src);
  Dst->Draw(TRect(DR, 0, DW, T), TRect(R, 0, SW, T), *Src);
  Dst->Draw(TRect(0, DB, L, DH), TRect(0, B, L, SH), *Src);
  Dst->Draw(TRect(DR, DB, DW, DH), TRect(R, B, SW, SH), *Src);
  Dst->EndUpdate();
  Dst->Changed();
}

}  // namespace

void DrawBitmapCapInsets(TBitmap32* Src, TBitmap32* Dst, const TRect& CapInsets, bool Opaque) {
  if (!Src || !Dst) return;
  std::unique_ptr<TDrawModeScope> Mode;
  if (Opaque) Mode = std::make_unique<TDrawModeScope>(*Src, dmOpaque);
  DrawCapInsetPieces(Src, Dst, CapInsets, !Opaque);
}

void DrawBitmapCapInsetsUnblended(TBitmap32* Src, TBitmap32* Dst, const TRect& CapInsets, bool Opaque) {
  if (!Src || !Dst) return;
  TDrawModeScope Mode(*Src, dmOpaque);
  DrawCapInsetPieces(Src, Dst, CapInsets, !Opaque);
}

bool CapInsetsCoverExactly(int SrcW, int SrcH, int DstW, int DstH, const TRect& CapInsets) {
  const int L = CapInsets.Left, T = CapInsets.Top, R = CapInsets.Right, B = CapInsets.Bottom;
  if (SrcW <= 0 || SrcH <= 0 || DstW <= 0 || DstH <= 0) return false;
  if (L < 0 || T < 0 || L > R || T > B || R > SrcW || B > SrcH) return false;
  const int DR = DstW - (SrcW - R), DB = DstH - (SrcH - B);
  // The borders must fit side by side, and a centre band the destination
  // shows must have source pixels to fill it.
  if (DR < L || DB < T) return false;
  if (DR > L && R == L) return false;
  if (DB > T && B == T) return false;
  return true;
}

void TransformImage(TBitmap32* Dst, TBitmap32* Src, const TAffineTransformation& Transformation) {
  if (!Dst || !Src) return;
  TDrawModeScope Mode(*Src, dmOpaque);
  Transform(*Dst, *Src, Transformation);
}

void CropBitmap32(TBitmap32* Src, TBitmap32* Dst, int X, int Y) {
  if (!Src || !Dst || Src->Empty() || Dst->Width() <= 0 || Dst->Height() <= 0) return;
  X = std::max(X, 0);
  Y = std::max(Y, 0);
  const int SW = Src->Width(), SH = Src->Height(), DW = Dst->Width(), DH = Dst->Height();
  const int c = X + DW > SW ? SW - X : DW;
  if (c < DW || SH < DH + Y) Dst->Clear(0);
  if (c <= 0) return;
  for (int d = 0; d < DH && Y + d < SH; ++d)
    std::memcpy(Dst->PixelPtr(0, d), Src->PixelPtr(X, Y + d), size_t(c) * sizeof(TColor32));
  Dst->Changed();
}

// ---------------------------------------------------------------- cutting

void SpliteImg(TBitmap32* Img, int N, TDynYxSkinImage& Pieces) {
  FreeDynImg(Pieces);
  if (!Img || N < 1) return;
  const int w = int(std::nearbyint(double(Img->Width()) / N));
  Pieces.reserve(size_t(N));
  for (int i = 0; i < N; ++i) Pieces.push_back(CropPiece(Img, w * i, 0, w, Img->Height()));
}

void SpliteVertImg(TBitmap32* Img, int N, TDynYxSkinImage& Pieces) {
  FreeDynImg(Pieces);
  if (!Img || N < 1) return;
  const int h = Img->Height() / N;
  Pieces.reserve(size_t(N));
  for (int i = 0; i < N; ++i) Pieces.push_back(CropPiece(Img, 0, h * i, Img->Width(), h));
}

void SpliteHorz3Img(TBitmap32* Img, int Cap, TDynYxSkinImage& Pieces) {
  FreeDynImg(Pieces);
  if (!Img) return;
  const int SW = Img->Width(), SH = Img->Height();
  if (Cap <= 0 || Cap >= SW / 3) {
    SpliteImg(Img, 3, Pieces);
    return;
  }
  Pieces.push_back(CropPiece(Img, 0, 0, Cap, SH));
  Pieces.push_back(CropPiece(Img, Cap, 0, SW - 2 * Cap, SH));
  Pieces.push_back(CropPiece(Img, SW - Cap, 0, Cap, SH));
}

void SpliteImgTo9Block(TBitmap32* Img, TImgArray9Block& Blocks) {
  if (!Img) return;
  const int bw = Img->Width() / 3, bh = Img->Height() / 3;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) Blocks[size_t(i)][size_t(j)] = CropPiece(Img, i * bw, j * bh, bw, bh);
}

TYxSkinImage* SpliteImgCenterPart(TBitmap32* Img, int H, int W) {
  if (!Img) return nullptr;
  const int SW = Img->Width(), SH = Img->Height();
  const int c = (SH - H) / 2;
  if (H <= 0 || c + H > SH || W <= 0 || W > SW) {
    auto* P = new TYxSkinImage();
    P->Assign(*Img);
    return P;
  }
  TYxSkinImage* P = NewPieceLike(*Img, W, H);
  P->Draw(0, 0, TRect(0, c, W, c + H), *Img);
  return P;
}

TYxSkinImage* ResizeImg(TBitmap32* Img, int W, int H) {
  if (!Img) return nullptr;
  TYxSkinImage* P = NewPieceLike(*Img, W, H);
  StretchBitmap(Img, P, true);
  return P;
}

TYxSkinImage* ResizeVertImg(TBitmap32* Img, int H) {
  if (!Img) return nullptr;
  const int SW = Img->Width();
  TYxSkinImage* P = NewPieceLike(*Img, SW, H);
  if (H <= 0) return P;
  TDynYxSkinImage Rows;
  SpliteVertImg(Img, 3, Rows);
  TYxSkinImage& Top = *Rows[0];
  TYxSkinImage& Mid = *Rows[1];
  TYxSkinImage& Bottom = *Rows[2];
  const int th = Top.Height(), bh = Bottom.Height();
  if (Mid.Height() < H) {
    OpaqueStretch(*P, TRect(0, th, SW, H - bh), Mid);
    OpaqueStretch(*P, TRect(0, 0, SW, th), Top);
    OpaqueStretch(*P, TRect(0, H - bh, SW, H), Bottom);
  } else {
    TYxSkinImage& Piece = H <= 3 ? Top : Mid;
    P->Draw(TRect(0, 0, SW, H), Piece.BoundsRect(), Piece);
  }
  FreeDynImg(Rows);
  return P;
}

TYxSkinImage* ResizeHorzImg(TBitmap32* Img, int W, int Cap) {
  if (!Img) return nullptr;
  const int SH = Img->Height();
  TYxSkinImage* P = NewPieceLike(*Img, W, SH);
  if (W <= 0) return P;
  TDynYxSkinImage Parts;
  if (Cap != 0)
    SpliteHorz3Img(Img, Cap, Parts);
  else
    SpliteImg(Img, 3, Parts);
  TYxSkinImage& Left = *Parts[0];
  TYxSkinImage& Mid = *Parts[1];
  TYxSkinImage& Right = *Parts[2];
  const int lw = Left.Width(), rw = Right.Width();
  if (lw < W) {
    if (Cap != 0) {
      if (Cap + 3 < W) OpaqueStretch(*P, TRect(lw, 0, W - rw, SH), Mid);
      OpaqueStretch(*P, TRect(0, 0, lw, SH), Left);
      if (Cap + 3 < W) OpaqueStretch(*P, TRect(W - rw, 0, W, SH), Right);
    } else {
      OpaqueStretch(*P, TRect(lw, 0, W - lw, SH), Mid);
      OpaqueStretch(*P, TRect(0, 0, lw, Left.Height()), Left);
      OpaqueStretch(*P, TRect(W - rw, 0, W, Right.Height()), Right);
    }
  } else {
    P->Draw(TRect(0, 0, lw, SH), Left.BoundsRect(), Left);
  }
  FreeDynImg(Parts);
  return P;
}

// ---------------------------------------------------------------- PNG pieces

namespace {

// Samples of less than a byte, first pixel in the high bits.
unsigned GetPacked(const uint8_t* Row, int X, int Depth) {
  const int Bit = X * Depth;
  const int Shift = 8 - Depth - (Bit & 7);
  return (Row[Bit >> 3] >> Shift) & ((1u << Depth) - 1);
}

void SetPacked(uint8_t* Row, int X, int Depth, unsigned V) {
  const int Bit = X * Depth;
  const int Shift = 8 - Depth - (Bit & 7);
  const unsigned Mask = ((1u << Depth) - 1) << Shift;
  uint8_t& B = Row[Bit >> 3];
  B = uint8_t((B & ~Mask) | ((V << Shift) & Mask));
}

// Copies N pixels (colour and, where both have one, alpha) from (SX, SY) of
// S to (DX, DY) of D. Both pictures have the same colour type and depth.
void CopyPngRun(const TPngImage& S, int SX, int SY, TPngImage& D, int DX, int DY, int N) {
  if (N <= 0) return;
  const int Bpp = S.BitsPerPixel();
  const uint8_t* SR = S.Scanline(SY);
  uint8_t* DR = D.Scanline(DY);
  if (Bpp >= 8) {
    const size_t Bytes = size_t(Bpp / 8);
    std::memcpy(DR + size_t(DX) * Bytes, SR + size_t(SX) * Bytes, size_t(N) * Bytes);
  } else {
    for (int i = 0; i < N; ++i) SetPacked(DR, DX + i, Bpp, GetPacked(SR, SX + i, Bpp));
  }
  const uint8_t* SA = S.AlphaScanline(SY);
  uint8_t* DA = D.AlphaScanline(DY);
  if (SA && DA) std::memcpy(DA + DX, SA + SX, size_t(N));
}

// A blank W x H picture of S's colour type, depth, palette, transparency
// and writing options; an empty picture when W or H is not positive.
TPngImage NewPngLike(const TPngImage& S, int W, int H) {
  TPngImage T;
  T.SetCompressionLevel(S.CompressionLevel());
  T.SetInterlaceMethod(S.InterlaceMethod());
  if (W <= 0 || H <= 0 || S.Empty()) return T;
  T.CreateBlank(S.Header().ColorType, S.Header().BitDepth, W, H);
  if (S.Header().ColorType == COLOR_PALETTE) {
    T.SetPalette(S.Palette());
    T.SetPaletteAlpha(S.PaletteAlpha());
  } else if (S.HasColorKey()) {
    T.SetTransparentColor(S.TransparentColor());
  }
  return T;
}

// Repeats Piece over Region of D: destination row r of the region takes
// piece row r mod height, column c piece column c mod width. A region
// starting left of or above D starts at 0; only pixels inside D are written.
void TilePng(const TPngImage* Piece, TPngImage& D, TRect Region) {
  if (!Piece || Piece->Empty() || D.Empty()) return;
  Region.Left = std::max(Region.Left, 0);
  Region.Top = std::max(Region.Top, 0);
  const int Right = std::min(Region.Right, D.Width()), Bottom = std::min(Region.Bottom, D.Height());
  const int pw = Piece->Width(), ph = Piece->Height();
  for (int y = Region.Top; y < Bottom; ++y) {
    const int sy = (y - Region.Top) % ph;
    for (int x = Region.Left; x < Right;) {
      const int sx = (x - Region.Left) % pw;
      const int n = std::min(pw - sx, Right - x);
      CopyPngRun(*Piece, sx, sy, D, x, y, n);
      x += n;
    }
  }
}

TPngImage* CropNew(TPngImage* Png, int X, int Y, int W, int H) {
  TPngImage* P = nullptr;
  CropPNG(Png, X, Y, W, H, P);
  return P;
}

// Cuts Png at the columns C1, C2 and rows R1, R2 (all inside, in order).
void CutNine(TPngImage* Png, int C1, int C2, int R1, int R2, TPngArray9Block& Pieces) {
  const int Xs[3] = {0, C1, C2}, Ws[3] = {C1, C2 - C1, Png->Width() - C2};
  const int Ys[3] = {0, R1, R2}, Hs[3] = {R1, R2 - R1, Png->Height() - R2};
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c) Pieces[r][c] = CropNew(Png, Xs[c], Ys[r], Ws[c], Hs[r]);
}

// The nine pieces laid out over a new W x H picture: the centre everywhere,
// the edges along their sides, the corners at the corners.
TPngImage* AssembleNine(const TPngImage& Like, const TPngArray9Block& P, int W, int H) {
  auto* D = new TPngImage(NewPngLike(Like, W, H));
  if (D->Empty()) return D;
  auto Wd = [](const TPngImage* I) { return I ? I->Width() : 0; };
  auto Ht = [](const TPngImage* I) { return I ? I->Height() : 0; };
  TilePng(P[1][1], *D, TRect(0, 0, W, H));
  TilePng(P[1][0], *D, TRect(0, 0, Wd(P[1][0]), H));
  TilePng(P[1][2], *D, TRect(W - Wd(P[1][2]), 0, W, H));
  TilePng(P[0][1], *D, TRect(0, 0, W, Ht(P[0][1])));
  TilePng(P[2][1], *D, TRect(0, H - Ht(P[2][1]), W, H));
  TilePng(P[0][0], *D, TRect(0, 0, Wd(P[0][0]), Ht(P[0][0])));
  TilePng(P[2][0], *D, TRect(0, H - Ht(P[2][0]), Wd(P[2][0]), H));
  TilePng(P[0][2], *D, TRect(W - Wd(P[0][2]), 0, W, Ht(P[0][2])));
  TilePng(P[2][2], *D, TRect(W - Wd(P[2][2]), H - Ht(P[2][2]), W, H));
  return D;
}

// Draws a PNG with its alpha into R of a platform bitmap.
void DrawPngOn(TBitmap* Bitmap, const TRect& R, const TPngImage* Png) {
  if (!Png || Png->Empty() || R.IsEmpty()) return;
  TPngGraphic::DrawImage(Bitmap->Canvas(), R, *Png);
}

// Puts Saved's pixels back into R of Pixels (clipped).
void RestoreRect(TBitmap32& Pixels, const TBitmap32& Saved, TRect R) {
  R.Left = std::max(R.Left, 0);
  R.Top = std::max(R.Top, 0);
  R.Right = std::min(R.Right, Pixels.Width());
  R.Bottom = std::min(R.Bottom, Pixels.Height());
  if (R.IsEmpty()) return;
  for (int y = R.Top; y < R.Bottom; ++y)
    std::memcpy(Pixels.PixelPtr(R.Left, y), Saved.PixelPtr(R.Left, y), size_t(R.Width()) * sizeof(TColor32));
}

}  // namespace

TPngImage* ConvertBmpToPng(TBitmap* Bitmap) {
  if (!Bitmap) return nullptr;
  auto* P = new TPngImage();
  if (Bitmap->Empty()) return P;
  if (Bitmap->PixelFormat() == pf32bit) {
    const TBitmap32& Px = Bitmap->Bitmap32();
    P->CreateBlank(COLOR_RGBALPHA, 8, Px.Width(), Px.Height());
    for (int y = 0; y < Px.Height(); ++y) {
      const TColor32* S = Px.ScanLine(y);
      uint8_t* D = P->Scanline(y);
      uint8_t* A = P->AlphaScanline(y);
      for (int x = 0; x < Px.Width(); ++x) {
        D[3 * x] = BlueComponent(S[x]);
        D[3 * x + 1] = GreenComponent(S[x]);
        D[3 * x + 2] = RedComponent(S[x]);
        A[x] = AlphaComponent(S[x]);
      }
    }
    return P;
  }
  BitmapToPng(Bitmap, *P);
  // A transparent bitmap keeps its transparent colour as the PNG's key.
  if (Bitmap->Transparent()) P->SetTransparentColor(ColorToRGB(Bitmap->TransparentColor()));
  return P;
}

TPngImage* GetPngFromImageList(TCustomImageList* ImageList, int Index) {
  if (!ImageList) return nullptr;
  TBitmap Bmp;
  if (ImageList->ColorDepth() == cd32Bit) {
    Bmp.SetPixelFormat(pf32bit);
    Bmp.SetSize(ImageList->Width(), ImageList->Height());
    Bmp.Bitmap32().Clear(0);
  } else {
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(ImageList->Width(), ImageList->Height());
    Bmp.Canvas()->Brush()->SetColor(clFuchsia);
    Bmp.Canvas()->FillRect(TRect(0, 0, Bmp.Width(), Bmp.Height()));
    Bmp.SetTransparentColor(clFuchsia);
    Bmp.SetTransparent(true);
  }
  ImageList->Draw(Bmp.Canvas(), 0, 0, Index);
  return ConvertBmpToPng(&Bmp);
}

TBitmap32* PngToGPImage(TPngImage* Png) {
  if (!Png || Png->Empty()) return nullptr;
  TMemoryStream S;
  Png->SaveToStream(S);
  S.SetPosition(0);
  auto Img = std::make_unique<TBitmap32>();
  LoadBitmap32FromStream(*Img, S);
  return Img.release();
}

TBitmap32* BitToGPImage(TBitmap* Bitmap) {
  if (!Bitmap || Bitmap->Empty()) return nullptr;
  TMemoryStream S;
  Bitmap->SaveToStream(S);
  S.SetPosition(0);
  auto Img = std::make_unique<TBitmap32>();
  LoadBitmap32FromStream(*Img, S);
  return Img.release();
}

void CropPNG(TPngImage* Png, int X, int Y, int W, int H, TPngImage*& Dest) {
  if (!Png) return;
  if (X < 0 || Y < 0 || W < 0 || H < 0 || int64_t(X) + W > Png->Width() || int64_t(Y) + H > Png->Height())
    throw EInvalidGraphic("Invalid position/size");
  TPngImage T = NewPngLike(*Png, W, H);
  if (!T.Empty())
    for (int i = 0; i < H; ++i) CopyPngRun(*Png, X, Y + i, T, 0, i, W);
  if (Dest)
    *Dest = std::move(T);
  else
    Dest = new TPngImage(std::move(T));
}

void CopyPng(TPngImage* Src, TPngImage* Dest, int X) {
  if (!Src || !Dest) return;
  CropPNG(Src, X, 0, Dest->Width(), Src->Height(), Dest);
}

void CopyPng(TPngImage* Src, TPngImage* Dest, int X, int Y) {
  if (!Src || !Dest) return;
  CropPNG(Src, X, Y, Src->Width() - X, Src->Height() - Y, Dest);
}

void SplitePng(TPngImage* Png, int Count, TPngArray& Pieces) {
  FreeDynPng(Pieces);
  if (!Png || Png->Empty() || Count < 1) return;
  const int w = Png->Width() / Count;
  Pieces.reserve(size_t(Count));
  for (int i = 0; i < Count; ++i) Pieces.push_back(CropNew(Png, i * w, 0, w, Png->Height()));
}

void SplitePngTo3horzBlock(TPngImage* Png, TPngArray3Block& Pieces) { SplitePngTo3horzBlock(Png, 0, Pieces); }

void SplitePngTo3horzBlock(TPngImage* Png, int Cap, TPngArray3Block& Pieces) {
  if (!Png) return;
  const int W = Png->Width(), H = Png->Height();
  int a = W / 3, b = W / 3;  // widths of the first two pieces
  if (Cap > 0 && Cap < W / 3) {
    a = Cap;
    b = W - 2 * Cap;
  }
  Pieces[0] = CropNew(Png, 0, 0, a, H);
  Pieces[1] = CropNew(Png, a, 0, b, H);
  Pieces[2] = CropNew(Png, a + b, 0, W - a - b, H);
}

void SplitePngTo3vertBlock(TPngImage* Png, TPngArray3Block& Pieces) {
  if (!Png) return;
  const int W = Png->Width(), H = Png->Height(), h3 = H / 3;
  Pieces[0] = CropNew(Png, 0, 0, W, h3);
  Pieces[1] = CropNew(Png, 0, h3, W, h3);
  Pieces[2] = CropNew(Png, 0, 2 * h3, W, H - 2 * h3);
}

void SplitePngTo9Block(TPngImage* Png, TPngArray9Block& Pieces) {
  if (!Png) return;
  const int w3 = Png->Width() / 3, h3 = Png->Height() / 3;
  CutNine(Png, w3, 2 * w3, h3, 2 * h3, Pieces);
}

TPngImage* ResizePng(TPngImage* Png, int W, int H) {
  if (!Png) return nullptr;
  if (W == Png->Width() && H == Png->Height()) return new TPngImage(*Png);
  TPngArray9Block P{};
  SplitePngTo9Block(Png, P);
  TPngImage* D = AssembleNine(*Png, P, W, H);
  FreeArray9BlockPng(P);
  return D;
}

TPngImage* ResizePng(TPngImage* Png, int W, int H, const TRect& R1, const TRect& R2) {
  if (!Png) return nullptr;
  TPngArray9Block P{};
  if (R1.Left < 0 || R2.Top < 0 || R1.Right > Png->Width() || R2.Bottom > Png->Height() || R1.Right < R1.Left ||
      R2.Bottom < R2.Top)
    SplitePngTo9Block(Png, P);
  else
    CutNine(Png, R1.Left, R1.Right, R2.Top, R2.Bottom, P);
  TPngImage* D = AssembleNine(*Png, P, W, H);
  FreeArray9BlockPng(P);
  return D;
}

TPngImage* ResizeHorzPng(TPngImage* Png, int W, int Cap) {
  if (!Png) return nullptr;
  const int H = Png->Height();
  auto* D = new TPngImage(NewPngLike(*Png, W, H));
  if (D->Empty()) return D;
  TPngArray3Block P{};
  SplitePngTo3horzBlock(Png, Cap, P);
  if (W > P[0]->Width()) {
    TilePng(P[1], *D, TRect(0, 0, W, H));
    TilePng(P[0], *D, TRect(0, 0, P[0]->Width(), H));
    TilePng(P[2], *D, TRect(W - P[2]->Width(), 0, W, H));
  } else {
    TilePng(P[0], *D, TRect(0, 0, W, H));
  }
  FreeArray3BlockPng(P);
  return D;
}

TPngImage* ResizeVertPng(TPngImage* Png, int H) {
  if (!Png) return nullptr;
  const int W = Png->Width();
  auto* D = new TPngImage(NewPngLike(*Png, W, H));
  if (D->Empty()) return D;
  TPngArray3Block P{};
  SplitePngTo3vertBlock(Png, P);
  if (H > P[0]->Height()) {
    TilePng(P[1], *D, TRect(0, 0, W, H));
    TilePng(P[0], *D, TRect(0, 0, W, P[0]->Height()));
    TilePng(P[2], *D, TRect(0, H - P[2]->Height(), W, H));
  } else {
    TilePng(P[0], *D, TRect(0, 0, W, H));
  }
  FreeArray3BlockPng(P);
  return D;
}

void ExtendPicture(TPngImage* Png, TBitmap* Bitmap) {
  if (!Png || !Bitmap || Png->Empty() || Bitmap->Empty()) return;
  const int BW = Bitmap->Width(), BH = Bitmap->Height();
  if (Png->Width() == BW && Png->Height() == BH) {
    DrawPngOn(Bitmap, TRect(0, 0, BW, BH), Png);
    return;
  }
  TBitmap32 Saved;
  Saved.Assign(Bitmap->Bitmap32());
  TPngArray9Block P{};
  SplitePngTo9Block(Png, P);
  DrawPngOn(Bitmap, TRect(0, 0, BW, BH), P[1][1]);
  // Each edge tile and corner blends over what the bitmap showed before,
  // not over the stretched centre.
  auto Place = [&](const TPngImage* Piece, int X, int Y) {
    if (!Piece || Piece->Empty()) return;
    const TRect R(X, Y, X + Piece->Width(), Y + Piece->Height());
    RestoreRect(Bitmap->Bitmap32(), Saved, R);
    DrawPngOn(Bitmap, R, Piece);
  };
  auto W = [](const TPngImage* I) { return I ? I->Width() : 0; };
  auto H = [](const TPngImage* I) { return I ? I->Height() : 0; };
  const TPngImage *Left = P[1][0], *Right = P[1][2], *Top = P[0][1], *Bottom = P[2][1];
  // A side's two pieces share their rows (columns); a piece without any is
  // skipped, and a side without any is not repeated at all.
  if (const int Step = std::max(H(Left), H(Right)); Step > 0)
    for (int y = 0; y < BH; y += Step) {
      Place(Left, 0, y);
      Place(Right, BW - W(Right), y);
    }
  if (const int Step = std::max(W(Top), W(Bottom)); Step > 0)
    for (int x = 0; x < BW; x += Step) {
      Place(Top, x, 0);
      Place(Bottom, x, BH - H(Bottom));
    }
  Place(P[0][0], 0, 0);
  Place(P[2][0], 0, BH - H(P[2][0]));
  Place(P[0][2], BW - W(P[0][2]), 0);
  Place(P[2][2], BW - W(P[2][2]), BH - H(P[2][2]));
  FreeArray9BlockPng(P);
  Bitmap->Changed();
}

bool IsHungAppWindowNT(HWND Wnd) {
  (void)Wnd;
  return false;
}

}  // namespace yx

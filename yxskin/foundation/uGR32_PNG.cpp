#include "yxskin/foundation/uGR32_PNG.h"

#include "platform/vcl/Graphics.h"

namespace yx {

namespace {

// Decodes into a temporary PNG first so that a damaged file leaves the
// picture untouched.
bool LoadFrom(TBitmap32* Bitmap32, TStream& Stream) {
  TPngImage Png;
  Png.LoadFromStream(Stream);
  return PngImageToBitmap32(Png, Bitmap32);
}

bool LoadFromFile(TBitmap32* Bitmap32, const String& FileName) {
  TPngImage Png;
  Png.LoadFromFile(FileName);
  return PngImageToBitmap32(Png, Bitmap32);
}

void SetModeByAlpha(TBitmap32* Bitmap32, bool AlphaUsed) {
  Bitmap32->SetDrawMode(AlphaUsed ? dmBlend : dmOpaque);
}

}  // namespace

bool PngImageToBitmap32(const TPngImage& Png, TBitmap32* Bitmap32) {
  if (!Bitmap32) return false;
  // The pixel conversion already turns every kind of transparency (colour
  // key, alpha grid, palette alpha) into the pixels' alpha and leaves the
  // others at 255.
  PngToBitmap32(Png, *Bitmap32);
  Bitmap32->Changed();
  return !Png.Empty() && Png.TransparencyMode() != ptmNone;
}

void LoadPNGintoBitmap32(TBitmap32* Bitmap32, TStream& Stream, bool& AlphaChannelUsed) {
  if (!Bitmap32) return;
  AlphaChannelUsed = LoadFrom(Bitmap32, Stream);
}

void LoadPNGintoBitmap32(TBitmap32* Bitmap32, const String& FileName, bool& AlphaChannelUsed) {
  if (!Bitmap32) return;
  AlphaChannelUsed = LoadFromFile(Bitmap32, FileName);
}

void LoadPNGintoBitmap32(TBitmap32* Bitmap32, TStream& Stream) {
  if (!Bitmap32) return;
  SetModeByAlpha(Bitmap32, LoadFrom(Bitmap32, Stream));
}

void LoadPNGintoBitmap32(TBitmap32* Bitmap32, const String& FileName) {
  if (!Bitmap32) return;
  SetModeByAlpha(Bitmap32, LoadFromFile(Bitmap32, FileName));
}

namespace {

// The picture goes through a platform bitmap, as any picture handed to the
// PNG object does: a 32-bit bitmap whose alpha is not declared gives an RGB
// PNG. Transparency is then added the way each colour type carries it.
void BuildPng(TBitmap32& Bitmap32, bool Transparent, TColor32 BgColor32, int CompressionLevel,
              TInterlaceMethod InterlaceMethod, TPngImage& Png) {
  TBitmap Bmp;
  Bmp.Assign(&Bitmap32);
  TPngImage T;
  BitmapToPng(&Bmp, T);
  T.SetCompressionLevel(CompressionLevel);
  T.SetInterlaceMethod(InterlaceMethod);
  if (Transparent) {
    const uint8_t Type = T.Header().ColorType;
    if (Type == COLOR_PALETTE) {
      T.SetTransparentColor(TColor(RGB(RedComponent(BgColor32), GreenComponent(BgColor32), BlueComponent(BgColor32))));
    } else if (Type == COLOR_GRAYSCALE || Type == COLOR_RGB) {
      T.CreateAlpha();
    }
    const uint8_t NewType = T.Header().ColorType;
    if (NewType == COLOR_GRAYSCALEALPHA || NewType == COLOR_RGBALPHA) {
      for (int Y = 0; Y < T.Height(); ++Y) {
        const TColor32* S = Bitmap32.ScanLine(Y);
        uint8_t* A = T.AlphaScanline(Y);
        for (int X = 0; X < T.Width(); ++X) A[X] = AlphaComponent(S[X]);
      }
    }
  }
  Png = std::move(T);
}

}  // namespace

bool SaveBitmap32ToPNG(TBitmap32* Bitmap32, bool Transparent, TColor32 BgColor32, const String& FileName,
                       int CompressionLevel, TInterlaceMethod InterlaceMethod) {
  if (!Bitmap32 || Bitmap32->Empty()) return false;
  try {
    TPngImage Png;
    BuildPng(*Bitmap32, Transparent, BgColor32, CompressionLevel, InterlaceMethod, Png);
    Png.SaveToFile(FileName);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool SaveBitmap32ToPNG(TBitmap32* Bitmap32, TPngImage*& Png) {
  if (!Bitmap32 || Bitmap32->Empty()) return false;
  try {
    TPngImage T;
    BuildPng(*Bitmap32, true, clBlack32, 9, imNone, T);
    if (!Png) Png = new TPngImage();
    *Png = std::move(T);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace yx

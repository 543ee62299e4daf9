#pragma once
// Affine transformations of the plane and the transform of a whole picture.
// Angles are in degrees; a positive angle turns anticlockwise on screen
// (y grows downwards). Each operation is applied after the ones before it.
#include "platform/gfx/Bitmap32.h"

namespace yx {

// Row-vector matrix: X' = M[0][0]*X + M[1][0]*Y + M[2][0],
//                    Y' = M[0][1]*X + M[1][1]*Y + M[2][1].
using TFloatMatrix = double[3][3];

class TAffineTransformation {
 public:
  TAffineTransformation();

  // The part of the source the transform maps; GetTransformedBounds uses it.
  TFloatRect SrcRect;

  void Clear();
  void Translate(double Dx, double Dy);
  void Scale(double Sx, double Sy);
  void Scale(double Value) { Scale(Value, Value); }
  void Rotate(double Alpha);
  void Rotate(double Cx, double Cy, double Alpha);
  void Skew(double Fx, double Fy);

  TFloatPoint Transform(const TFloatPoint& P) const;
  // Maps back from destination to source; the identity for a singular matrix.
  TFloatPoint ReverseTransform(const TFloatPoint& P) const;
  // Bounding box of the transformed SrcRect corners.
  TFloatRect GetTransformedBounds() const;
  TFloatRect GetTransformedBounds(const TFloatRect& ASrcRect) const;

  const TFloatMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const TFloatMatrix& M);
  bool IsSingular() const;

 private:
  void Multiply(const TFloatMatrix& M);  // FMatrix := M applied after FMatrix
  TFloatMatrix FMatrix;
};

// Draws Src transformed into Dst, sampling through Src's resampler and
// combining with Src's draw settings. Only destination pixels whose centre
// maps inside the transformation's SrcRect (clipped to Src) are touched,
// and only within Dst's ClipRect.
void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& Transformation);
void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& Transformation,
               const TRect& DstClip);

// A transformation that only scales and translates, sampled through the
// nearest, linear or draft resampler, takes a quicker path: the sample
// coordinates of every column and every row are computed once, with the
// same arithmetic, so it draws exactly the pixels the general path draws.
// Transform_PerPixel is the general path for every transformation (each
// pixel mapped through the matrix and sampled through the resampler), the
// reference the quicker path is checked against; Transform_Scalar is the
// quicker path without vector instructions (where it applies, otherwise
// the general path). TransformUsesAVX2 says whether Transform uses the
// 8-pixel AVX2 rows of the linear sampling.
void Transform_PerPixel(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& Transformation,
                        const TRect& DstClip);
void Transform_Scalar(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& Transformation,
                      const TRect& DstClip);
bool TransformUsesAVX2();

}  // namespace yx

#pragma once
// A contact sheet of the skin pictures for judging them by eye: every
// picture enlarged (nearest) on a checkerboard with its frames apart and
// labelled, at its own size on the background it is used on, stretched the
// way its controls stretch it, and a few mock-ups of controls built from
// the pictures the way the controls put them together.
#include <vector>

#include "tools/skinart/SkinArt.h"

namespace yx {

// Renders the sheet into Sheet (resized; opaque). Zoom (1..16) enlarges the
// frames. With Mockups the sheet ends with the control mock-ups (they look
// pictures up by identifier and leave out what is missing).
// (TBitmap32 can be neither copied nor moved, so the sheet is an out
// parameter rather than a return value.)
void RenderSkinPicturesSheet(const std::vector<TSkinArtPicture>& Pictures, int Zoom, TBitmap32& Sheet,
                             bool Mockups = true);

// The stretching rules the controls use, for previews: the nine-slice draw
// with middle thirds (top and bottom edges repeated), and the three-part
// stretches of the scroll bar and the progress fill. They blend Src into
// Dst's rectangle with Src's draw mode.
void PreviewStretchThirds(const TBitmap32& Src, TBitmap32& Dst, const TRect& R);
void PreviewStretchVert3(const TBitmap32& Src, TBitmap32& Dst, int X, int Y, int H);
void PreviewStretchHorz3(const TBitmap32& Src, TBitmap32& Dst, int X, int Y, int W, int Cap);

}  // namespace yx

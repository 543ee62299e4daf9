#include "platform/win/Regions.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace yx {

namespace {

constexpr int32_t kFar = std::numeric_limits<int32_t>::max();  // beyond every clamped coordinate

int64_t ClampCoord(int64_t v) {
  return v < -RGN_COORD_LIMIT ? -RGN_COORD_LIMIT : v > RGN_COORD_LIMIT ? RGN_COORD_LIMIT : v;
}

// Appends bands in increasing y and keeps the list canonical: a band that
// continues the previous one with the same spans only lowers its bottom.
class TBandBuilder {
 public:
  explicit TBandBuilder(std::vector<TRect>& Out) : FOut(Out) {}

  // Edges holds x0 < x1 < x2 < ...: the spans [x0, x1), [x2, x3)..., none
  // touching the next.
  void Add(int32_t Top, int32_t Bottom, const std::vector<int32_t>& Edges) {
    if (Edges.empty() || Top >= Bottom) return;
    if (FHasPrev && FOut[FPrev].Bottom == Top && SameAsPrevious(Edges)) {
      for (size_t i = FPrev; i < FOut.size(); ++i) FOut[i].Bottom = Bottom;
      return;
    }
    FPrev = FOut.size();
    FHasPrev = true;
    for (size_t i = 0; i + 1 < Edges.size(); i += 2) FOut.push_back(TRect(Edges[i], Top, Edges[i + 1], Bottom));
  }

 private:
  bool SameAsPrevious(const std::vector<int32_t>& Edges) const {
    if ((FOut.size() - FPrev) * 2 != Edges.size()) return false;
    for (size_t i = FPrev, k = 0; i < FOut.size(); ++i, k += 2)
      if (FOut[i].Left != Edges[k] || FOut[i].Right != Edges[k + 1]) return false;
    return true;
  }

  std::vector<TRect>& FOut;
  size_t FPrev = 0;
  bool FHasPrev = false;
};

size_t BandEnd(const std::vector<TRect>& R, size_t I) {
  size_t j = I + 1;
  while (j < R.size() && R[j].Top == R[I].Top) ++j;
  return j;
}

bool ApplyOp(int Mode, bool A, bool B) {
  switch (Mode) {
    case RGN_AND: return A && B;
    case RGN_OR: return A || B;
    case RGN_XOR: return A != B;
    default: return A && !B;  // RGN_DIFF
  }
}

// The spans of one output band from the spans of the two inputs' bands.
// Inside-ness of an input flips at each of its edges, which are strictly
// increasing, so walking both edge lists together gives the result's edges.
void MergeSpans(const TRect* A, size_t NA, const TRect* B, size_t NB, int Mode, std::vector<int32_t>& Edges) {
  Edges.clear();
  const size_t ea = NA * 2, eb = NB * 2;
  auto edgeA = [&](size_t k) { return (k & 1) ? A[k >> 1].Right : A[k >> 1].Left; };
  auto edgeB = [&](size_t k) { return (k & 1) ? B[k >> 1].Right : B[k >> 1].Left; };
  size_t i = 0, j = 0;
  bool in = false;
  while (i < ea || j < eb) {
    const int32_t xa = i < ea ? edgeA(i) : kFar;
    const int32_t xb = j < eb ? edgeB(j) : kFar;
    const int32_t x = std::min(xa, xb);
    if (xa == x) ++i;
    if (xb == x) ++j;
    const bool now = ApplyOp(Mode, (i & 1) != 0, (j & 1) != 0);
    if (now != in) {
      Edges.push_back(x);
      in = now;
    }
  }
}

// A sweep over the bands of both regions; each stretch of rows where
// neither input changes becomes one output band.
std::vector<TRect> Combine(const std::vector<TRect>& A, const std::vector<TRect>& B, int Mode) {
  std::vector<TRect> out;
  TBandBuilder builder(out);
  std::vector<int32_t> edges;
  size_t ia = 0, ib = 0;
  size_t ja = A.empty() ? 0 : BandEnd(A, 0), jb = B.empty() ? 0 : BandEnd(B, 0);
  bool haveA = !A.empty(), haveB = !B.empty();
  int32_t y = std::min(haveA ? A[0].Top : kFar, haveB ? B[0].Top : kFar);
  while (haveA || haveB) {
    // Nothing more can come out once the operand that bounds the result ends.
    if (!haveA && (Mode == RGN_AND || Mode == RGN_DIFF)) break;
    if (!haveB && Mode == RGN_AND) break;
    const bool inA = haveA && A[ia].Top <= y;
    const bool inB = haveB && B[ib].Top <= y;
    int32_t next = kFar;
    if (haveA) next = std::min(next, inA ? A[ia].Bottom : A[ia].Top);
    if (haveB) next = std::min(next, inB ? B[ib].Bottom : B[ib].Top);
    if (inA || inB) {
      MergeSpans(inA ? &A[ia] : nullptr, inA ? ja - ia : 0, inB ? &B[ib] : nullptr, inB ? jb - ib : 0, Mode,
                 edges);
      builder.Add(y, next, edges);
    }
    y = next;
    if (inA && A[ia].Bottom == y) {
      ia = ja;
      haveA = ia < A.size();
      if (haveA) ja = BandEnd(A, ia);
    }
    if (inB && B[ib].Bottom == y) {
      ib = jb;
      haveB = ib < B.size();
      if (haveB) jb = BandEnd(B, ib);
    }
  }
  return out;
}

std::vector<TRect> RectList(int64_t L, int64_t T, int64_t R, int64_t B) {
  L = ClampCoord(L), T = ClampCoord(T), R = ClampCoord(R), B = ClampCoord(B);
  if (L > R) std::swap(L, R);
  if (T > B) std::swap(T, B);
  if (L == R || T == B) return {};
  return {TRect(int32_t(L), int32_t(T), int32_t(R), int32_t(B))};
}

// --- Rounded rectangles and ellipses ---------------------------------------

// Whether the pixel I columns from the left of a W x H corner square, in row
// J from its top, has its centre inside or on the ellipse inscribed in the
// square. Distances are doubled so that everything stays in integers.
bool CornerPixelInside(int64_t I, int64_t J, int64_t W, int64_t H) {
  const __int128 dx = W - 2 * I - 1, dy = H - 2 * J - 1;
  const __int128 w = W, h = H;
  return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

// Number of pixels a corner takes from row J (J < H / 2) of the shape: the
// first pixel whose centre is inside the corner ellipse, or W / 2 when none
// is (the rest of the row belongs to the straight edge between the corners).
int64_t CornerCut(int64_t J, int64_t W, int64_t H) {
  const int64_t maxCut = W / 2;
  const double dy = double(H - 2 * J - 1) / double(H);
  const double hx = 0.5 * double(W) * std::sqrt(std::max(0.0, 1.0 - dy * dy));
  int64_t i = int64_t(std::ceil((double(W) - 1.0 - 2.0 * hx) / 2.0));
  i = std::clamp<int64_t>(i, 0, maxCut);
  // The estimate is off by at most a step; settle it with the exact test.
  while (i > 0 && CornerPixelInside(i - 1, J, W, H)) --i;
  while (i < maxCut && !CornerPixelInside(i, J, W, H)) ++i;
  return i;
}

bool RoundRectList(int64_t L, int64_t T, int64_t R, int64_t B, int64_t W, int64_t H, std::vector<TRect>& Out) {
  Out.clear();
  L = ClampCoord(L), T = ClampCoord(T), R = ClampCoord(R), B = ClampCoord(B);
  if (L > R) std::swap(L, R);
  if (T > B) std::swap(T, B);
  --R;  // the shape leaves out the right column and bottom row of its box
  --B;
  const int64_t boxW = R - L, boxH = B - T;
  if (boxW <= 0 || boxH <= 0) return true;
  W = std::min(std::abs(W), boxW);
  H = std::min(std::abs(H), boxH);
  if (W < 2 || H < 2) {
    Out.push_back(TRect(int32_t(L), int32_t(T), int32_t(R), int32_t(B)));
    return true;
  }
  const int64_t rows = H / 2;  // curved rows at the top, mirrored at the bottom
  if (2 * rows > RGN_MAX_SCAN_ROWS) return false;
  std::vector<int32_t> cut(static_cast<size_t>(rows));
  for (int64_t j = 0; j < rows; ++j) cut[size_t(j)] = int32_t(CornerCut(j, W, H));
  TBandBuilder builder(Out);
  std::vector<int32_t> edges(2);
  auto row = [&](int64_t top, int64_t bottom, int64_t c) {
    if (L + c >= R - c) return;  // an ellipse row whose centre pixels miss the shape
    edges[0] = int32_t(L + c);
    edges[1] = int32_t(R - c);
    builder.Add(int32_t(top), int32_t(bottom), edges);
  };
  for (int64_t j = 0; j < rows; ++j) row(T + j, T + j + 1, cut[size_t(j)]);
  if (T + rows < B - rows) row(T + rows, B - rows, 0);
  for (int64_t j = rows - 1; j >= 0; --j) row(B - 1 - j, B - j, cut[size_t(j)]);
  return true;
}

// --- Polygons ----------------------------------------------------------------

struct TPolyEdge {
  int64_t X0, Y0, X1, Y1;  // Y0 < Y1
  int Dir;                 // +1 downwards in the outline, -1 upwards
  bool Vertical() const { return X0 == X1; }
};

int64_t CeilDiv(int64_t N, int64_t D) {  // D > 0
  return N >= 0 ? (N + D - 1) / D : -((-N) / D);
}

// The first pixel column whose centre lies on or right of the edge's
// crossing with the centre line of row Y.
int32_t CrossingPixel(const TPolyEdge& E, int64_t Y) {
  const int64_t dy = E.Y1 - E.Y0, dx = E.X1 - E.X0;
  const int64_t twiceRow = 2 * Y + 1 - 2 * E.Y0;  // twice the distance from Y0 to the row's centre line
  return int32_t(CeilDiv((2 * E.X0 - 1) * dy + twiceRow * dx, 2 * dy));
}

struct TCrossing {
  int32_t X;
  int Dir;
};

void SpansFromCrossings(std::vector<TCrossing>& C, int Mode, std::vector<int32_t>& Edges) {
  Edges.clear();
  std::sort(C.begin(), C.end(), [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
  int winding = 0, count = 0;
  bool in = false;
  for (size_t k = 0; k < C.size();) {
    const int32_t x = C[k].X;
    for (; k < C.size() && C[k].X == x; ++k) {
      winding += C[k].Dir;
      ++count;
    }
    const bool now = Mode == ALTERNATE ? (count & 1) != 0 : winding != 0;
    if (now != in) {
      Edges.push_back(x);
      in = now;
    }
  }
  if (in) Edges.pop_back();  // cannot happen for closed outlines; keeps the pairs whole
}

bool PolygonList(const TPoint* Points, const int* Counts, int PolyCount, int Mode, std::vector<TRect>& Out) {
  Out.clear();
  std::vector<TPolyEdge> edges;
  const TPoint* p = Points;
  for (int k = 0; k < PolyCount; ++k) {
    const int n = Counts[k];
    for (int i = 0; i < n && n >= 3; ++i) {
      const TPoint& a = p[i];
      const TPoint& b = p[(i + 1) % n];
      TPolyEdge e{ClampCoord(a.X), ClampCoord(a.Y), ClampCoord(b.X), ClampCoord(b.Y), 1};
      if (e.Y0 == e.Y1) continue;  // horizontal edges cross no row centre line
      if (e.Y0 > e.Y1) {
        std::swap(e.X0, e.X1);
        std::swap(e.Y0, e.Y1);
        e.Dir = -1;
      }
      edges.push_back(e);
    }
    p += n;
  }
  if (edges.empty()) return true;

  // Rows crossed by slanted edges are scanned one by one; refuse shapes
  // whose scan would be unbounded before allocating anything for them.
  {
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const TPolyEdge& e : edges)
      if (!e.Vertical()) spans.push_back({e.Y0, e.Y1});
    std::sort(spans.begin(), spans.end());
    int64_t rows = 0, end = std::numeric_limits<int64_t>::min();
    for (const auto& [a, b] : spans) {
      const int64_t from = std::max(a, end);
      if (b > from) rows += b - from;
      end = std::max(end, b);
    }
    if (rows > RGN_MAX_SCAN_ROWS) return false;
  }

  std::sort(edges.begin(), edges.end(), [](const TPolyEdge& a, const TPolyEdge& b) { return a.Y0 < b.Y0; });
  std::vector<int64_t> ys;
  ys.reserve(edges.size() * 2);
  for (const TPolyEdge& e : edges) {
    ys.push_back(e.Y0);
    ys.push_back(e.Y1);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  TBandBuilder builder(Out);
  std::vector<const TPolyEdge*> active;
  std::vector<TCrossing> crossings;
  std::vector<int32_t> spanEdges;
  size_t nextEdge = 0;
  for (size_t s = 0; s + 1 < ys.size(); ++s) {
    const int64_t y0 = ys[s], y1 = ys[s + 1];
    active.erase(std::remove_if(active.begin(), active.end(), [&](const TPolyEdge* e) { return e->Y1 <= y0; }),
                 active.end());
    while (nextEdge < edges.size() && edges[nextEdge].Y0 <= y0) active.push_back(&edges[nextEdge++]);
    if (active.empty()) continue;
    const bool allVertical =
        std::all_of(active.begin(), active.end(), [](const TPolyEdge* e) { return e->Vertical(); });
    if (allVertical) {  // every row of the stretch is the same
      crossings.clear();
      for (const TPolyEdge* e : active) crossings.push_back({int32_t(e->X0), e->Dir});
      SpansFromCrossings(crossings, Mode, spanEdges);
      builder.Add(int32_t(y0), int32_t(y1), spanEdges);
      continue;
    }
    for (int64_t y = y0; y < y1; ++y) {
      crossings.clear();
      for (const TPolyEdge* e : active) crossings.push_back({CrossingPixel(*e, y), e->Dir});
      SpansFromCrossings(crossings, Mode, spanEdges);
      builder.Add(int32_t(y), int32_t(y + 1), spanEdges);
    }
  }
  return true;
}

HRGN NewRegion(std::vector<TRect>&& Rects) {
  auto* r = new TRegion();
  r->SetCanonicalRects(std::move(Rects));
  return r;
}

}  // namespace

// --- TRegion -----------------------------------------------------------------

TRegion::TRegion(const TRect& R) { Adopt(RectList(R.Left, R.Top, R.Right, R.Bottom)); }

void TRegion::Adopt(std::vector<TRect>&& Rects) {
  FRects = std::move(Rects);
  if (FRects.empty()) {
    FBox = TRect();
    return;
  }
  FBox = TRect(FRects.front().Left, FRects.front().Top, FRects.front().Right, FRects.back().Bottom);
  for (const TRect& r : FRects) {
    FBox.Left = std::min(FBox.Left, r.Left);
    FBox.Right = std::max(FBox.Right, r.Right);
  }
}

int TRegion::Type() const {
  return FRects.empty() ? NULLREGION : FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::span<const TRect> TRegion::BandAt(int32_t Y) const {
  // Bottoms never decrease along the list, so the first rectangle ending
  // below Y starts the only band that can hold row Y.
  auto first = std::upper_bound(FRects.begin(), FRects.end(), Y,
                                [](int32_t y, const TRect& r) { return y < r.Bottom; });
  if (first == FRects.end() || first->Top > Y) return {};
  auto last = std::upper_bound(first, FRects.end(), first->Top,
                               [](int32_t top, const TRect& r) { return top < r.Top; });
  return std::span<const TRect>(&*first, size_t(last - first));
}

bool TRegion::ContainsPoint(int32_t X, int32_t Y) const {
  std::span<const TRect> band = BandAt(Y);
  auto it = std::upper_bound(band.begin(), band.end(), X, [](int32_t x, const TRect& r) { return x < r.Right; });
  return it != band.end() && it->Left <= X;
}

bool TRegion::IntersectsRect(const TRect& R) const {
  int32_t l = std::min(R.Left, R.Right), r = std::max(R.Left, R.Right);
  int32_t t = std::min(R.Top, R.Bottom), b = std::max(R.Top, R.Bottom);
  if (l == r || t == b || FRects.empty()) return false;
  if (r <= FBox.Left || l >= FBox.Right || b <= FBox.Top || t >= FBox.Bottom) return false;
  auto it = std::upper_bound(FRects.begin(), FRects.end(), t, [](int32_t y, const TRect& x) { return y < x.Bottom; });
  for (; it != FRects.end() && it->Top < b; ++it)
    if (it->Right > l && it->Left < r) return true;
  return false;
}

int TRegion::Clear() {
  Adopt({});
  return NULLREGION;
}

int TRegion::SetRect(const TRect& R) {
  Adopt(RectList(R.Left, R.Top, R.Right, R.Bottom));
  return Type();
}

int TRegion::Assign(const TRegion& Src) {
  if (&Src != this) {
    FRects = Src.FRects;
    FBox = Src.FBox;
  }
  return Type();
}

int TRegion::CombineWith(const TRegion& Other, int Mode) {
  switch (Mode) {
    case RGN_COPY: return Assign(Other);
    case RGN_AND:
    case RGN_OR:
    case RGN_XOR:
    case RGN_DIFF: Adopt(Combine(FRects, Other.FRects, Mode)); return Type();
    default: return ERROR;
  }
}

int TRegion::IntersectWith(const TRect& R) {
  Adopt(Combine(FRects, RectList(R.Left, R.Top, R.Right, R.Bottom), RGN_AND));
  return Type();
}

int TRegion::UnionWith(const TRect& R) {
  Adopt(Combine(FRects, RectList(R.Left, R.Top, R.Right, R.Bottom), RGN_OR));
  return Type();
}

int TRegion::Subtract(const TRect& R) {
  Adopt(Combine(FRects, RectList(R.Left, R.Top, R.Right, R.Bottom), RGN_DIFF));
  return Type();
}

int TRegion::Offset(int32_t DX, int32_t DY) {
  if (FRects.empty() || (DX == 0 && DY == 0)) return Type();
  const int64_t l = int64_t(FBox.Left) + DX, r = int64_t(FBox.Right) + DX;
  const int64_t t = int64_t(FBox.Top) + DY, b = int64_t(FBox.Bottom) + DY;
  if (l < -RGN_COORD_LIMIT || r > RGN_COORD_LIMIT || t < -RGN_COORD_LIMIT || b > RGN_COORD_LIMIT) return ERROR;
  for (TRect& x : FRects) OffsetRect(x, DX, DY);
  OffsetRect(FBox, DX, DY);
  return Type();
}

bool TRegion::IsCanonical(const std::vector<TRect>& Rects) {
  size_t bandStart = 0, prevBandStart = 0;
  bool havePrevBand = false;
  for (size_t i = 0; i < Rects.size(); ++i) {
    const TRect& r = Rects[i];
    if (r.Left >= r.Right || r.Top >= r.Bottom) return false;
    if (r.Left < -RGN_COORD_LIMIT || r.Right > RGN_COORD_LIMIT || r.Top < -RGN_COORD_LIMIT ||
        r.Bottom > RGN_COORD_LIMIT)
      return false;
    if (i > bandStart) {  // within a band
      const TRect& p = Rects[i - 1];
      if (r.Top != p.Top || r.Bottom != p.Bottom || r.Left <= p.Right) return false;
    }
    const bool bandEnds = i + 1 == Rects.size() || Rects[i + 1].Top != r.Top;
    if (!bandEnds) continue;
    if (havePrevBand) {
      const TRect& p = Rects[prevBandStart];
      if (r.Top < p.Bottom) return false;
      if (r.Top == p.Bottom && i + 1 - bandStart == bandStart - prevBandStart) {
        bool same = true;
        for (size_t k = 0; k < i + 1 - bandStart && same; ++k)
          same = Rects[bandStart + k].Left == Rects[prevBandStart + k].Left &&
                 Rects[bandStart + k].Right == Rects[prevBandStart + k].Right;
        if (same) return false;  // should have been one band
      }
    }
    havePrevBand = true;
    prevBandStart = bandStart;
    bandStart = i + 1;
  }
  return true;
}

bool TRegion::SetCanonicalRects(std::vector<TRect> Rects) {
  if (!IsCanonical(Rects)) {
    Adopt({});
    return false;
  }
  Adopt(std::move(Rects));
  return true;
}

// --- Handle functions --------------------------------------------------------

TRegion* RegionFromHandle(HRGN H) {
  // A stale handle points at freed memory: it is only compared, never
  // converted through its (gone) dynamic type. The drawing-object base sits
  // at the start of every object, so its address is the handle's.
  const auto* o = reinterpret_cast<const TGdiObject*>(static_cast<const void*>(H));
  if (!IsGdiObject(o) || o->ObjectType() != OBJ_REGION) return nullptr;
  return H;
}

HRGN CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return NewRegion(RectList(Left, Top, Right, Bottom));
}

HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }

HRGN CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t W, int32_t H) {
  std::vector<TRect> rects;
  if (!RoundRectList(Left, Top, Right, Bottom, W, H, rects)) return nullptr;
  return NewRegion(std::move(rects));
}

HRGN CreateEllipticRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  // The corner ellipse as large as the box: clamping makes it the whole box.
  const int64_t w = std::abs(int64_t(Right) - Left), h = std::abs(int64_t(Bottom) - Top);
  std::vector<TRect> rects;
  if (!RoundRectList(Left, Top, Right, Bottom, w, h, rects)) return nullptr;
  return NewRegion(std::move(rects));
}

HRGN CreateEllipticRgnIndirect(const TRect& R) { return CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom); }

HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int PolyCount, int Mode) {
  if (Mode != ALTERNATE && Mode != WINDING) return nullptr;
  if (PolyCount < 0 || (PolyCount > 0 && !Counts)) return nullptr;
  int64_t total = 0;
  for (int k = 0; k < PolyCount; ++k) {
    if (Counts[k] < 0) return nullptr;
    total += Counts[k];
  }
  if (total > 0 && !Points) return nullptr;
  std::vector<TRect> rects;
  if (!PolygonList(Points, Counts, PolyCount, Mode, rects)) return nullptr;
  return NewRegion(std::move(rects));
}

HRGN CreatePolygonRgn(const TPoint* Points, int Count, int Mode) {
  return CreatePolyPolygonRgn(Points, &Count, 1, Mode);
}

int CombineRgn(HRGN Dst, HRGN Src1, HRGN Src2, int Mode) {
  TRegion* dst = RegionFromHandle(Dst);
  TRegion* a = RegionFromHandle(Src1);
  if (!dst || !a) return ERROR;
  if (Mode == RGN_COPY) return dst->Assign(*a);
  TRegion* b = RegionFromHandle(Src2);
  if (!b || Mode < RGN_AND || Mode > RGN_DIFF) return ERROR;
  dst->SetCanonicalRects(Combine(a->Rects(), b->Rects(), Mode));
  return dst->Type();
}

int OffsetRgn(HRGN H, int32_t DX, int32_t DY) {
  TRegion* r = RegionFromHandle(H);
  return r ? r->Offset(DX, DY) : ERROR;
}

BOOL PtInRegion(HRGN H, int32_t X, int32_t Y) {
  TRegion* r = RegionFromHandle(H);
  return r && r->ContainsPoint(X, Y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN H, const TRect* R) {
  TRegion* r = RegionFromHandle(H);
  return r && R && r->IntersectsRect(*R) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN A, HRGN B) {
  TRegion* a = RegionFromHandle(A);
  TRegion* b = RegionFromHandle(B);
  return a && b && a->Equals(*b) ? TRUE : FALSE;
}

int GetRgnBox(HRGN H, TRect* R) {
  TRegion* r = RegionFromHandle(H);
  if (!r || !R) return ERROR;
  *R = r->Box();
  return r->Type();
}

BOOL SetRectRgn(HRGN H, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  TRegion* r = RegionFromHandle(H);
  if (!r) return FALSE;
  r->SetRect(TRect(Left, Top, Right, Bottom));
  return TRUE;
}

}  // namespace yx

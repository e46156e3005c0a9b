/*
 * Turns an outline, wound either way, into counter-clockwise convex pieces. The outline is first
 * cleaned of repeated and collinear corners, then reversed if its signed area is negative, because
 * the later steps read a positive cross product as a left turn. A convex outline is cut into fans,
 * a concave one goes through ear clipping, and one with no area or no ear left is replaced by its
 * convex hull. Every piece enters the result through Add, which drops slivers whichever path made
 * them.
 */
#include "engine/physics/polygon_pieces.h"

#include <algorithm>
#include <cmath>

namespace eng::physics_internal {
namespace {

// What counts as the same corner and as no area, for an outline of a given size.
struct Tolerance {
  float weld_squared;
  float min_area;
  // Reads outline[0], so the outline must not be empty; SplitIntoConvexPieces checks the size
  // first.
  explicit Tolerance(std::span<const Vec2> outline) {
    Vec2 lo = outline[0], hi = outline[0];
    for (Vec2 v : outline) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // Both limits grow with the square of the extent, so they suit tiny and huge outlines alike:
    // at 10 across, corners up to 0.0001 apart are welded (1e-8 squared) and pieces of area 1e-6
    // or less are dropped.
    weld_squared = extent * extent * 1e-10f;
    min_area = extent * extent * 1e-8f;
  }
};

float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float SignedArea(std::span<const Vec2> p) {
  float twice = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

// Drops corners that sit on their neighbour or on the line through their neighbours.
std::vector<Vec2> Clean(std::span<const Vec2> outline, const Tolerance& tol) {
  std::vector<Vec2> p;
  for (Vec2 v : outline)
    if (p.empty() || (v - p.back()).SqrLength() > tol.weld_squared) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= tol.weld_squared) p.pop_back();
  // Removing a corner gives its neighbours a new line to be tested against, and the loop steps
  // past the one that slides into its place, so passes repeat until one removes nothing.
  for (bool removed = true; removed && p.size() >= 3;) {
    removed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      // The cross product is |c - a| times the distance of b from the line a-c, so b goes when it
      // lies within a millionth of that length.
      if (std::fabs(Cross(a, b, c)) <= 1e-6f * (c - a).SqrLength()) {
        p.erase(p.begin() + i);
        removed = true;
      }
    }
  }
  return p;
}

bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
  return true;
}

// Builds the lower chain from left to right, then the upper one back; popping on <= 0 also drops
// points on a straight edge.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The limit k + 1 keeps this pass from popping corners of the finished lower chain.
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The upper chain ends on the point the lower one began with, so the last entry is a repeat.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

void Add(std::vector<ConvexPiece>& out, const Vec2* corners, int count, const Tolerance& tol) {
  ConvexPiece piece;
  for (int i = 0; i < count; ++i) piece.corners[i] = corners[i];
  piece.count = count;
  if (SignedArea({piece.corners, size_t(count)}) > tol.min_area) out.push_back(piece);
}

// A convex outline, counter-clockwise, cut into fans of at most 8 corners.
void SplitConvex(const std::vector<Vec2>& p, std::vector<ConvexPiece>& out, const Tolerance& tol) {
  Vec2 fan[ConvexPiece::kMaxCorners];
  // Each fan starts at p[0] and shares an edge with the one before. With 10 corners the first
  // takes p[0] and p[1] to p[7], the second p[0] and p[7] to p[9].
  for (size_t start = 1; start + 1 < p.size();) {
    size_t end = std::min(start + ConvexPiece::kMaxCorners - 2, p.size() - 1);
    int n = 0;
    fan[n++] = p[0];
    for (size_t i = start; i <= end; ++i) fan[n++] = p[i];
    Add(out, fan, n, tol);
    start = end;
  }
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise outline; false when no ear is left (it crosses itself).
bool Triangulate(std::vector<Vec2> p, std::vector<ConvexPiece>& out, const Tolerance& tol) {
  while (p.size() > 3) {
    size_t n = p.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        Vec2 q = p[j];
        // Corners equal to one of the triangle's own are skipped, since InTriangle counts the
        // border as inside and they would block every ear.
        if (!(q == a || q == b || q == c)) empty = !InTriangle(q, a, b, c);
      }
      if (!empty) continue;
      Vec2 triangle[3] = {a, b, c};
      Add(out, triangle, 3, tol);
      p.erase(p.begin() + i);
      clipped = true;
    }
    if (!clipped) return false;
  }
  if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0) Add(out, p.data(), 3, tol);
  return true;
}

}  // namespace

std::vector<ConvexPiece> SplitIntoConvexPieces(std::span<const Vec2> outline) {
  std::vector<ConvexPiece> out;
  if (outline.size() < 3) return out;
  Tolerance tol(outline);
  std::vector<Vec2> p = Clean(outline, tol);
  if (p.size() < 3) return out;
  float area = SignedArea(p);
  if (area < 0) std::reverse(p.begin(), p.end());
  if (std::fabs(area) > tol.min_area) {
    if (IsConvex(p)) {
      SplitConvex(p, out, tol);
      return out;
    }
    if (Triangulate(p, out, tol)) return out;
    // The ears clipped before it got stuck would overlap the hull. Triangulate worked on a copy,
    // so p still has all its corners.
    out.clear();
  }
  // Crossing itself (a bow tie can even have no area): its hull, or nothing when it is a line.
  SplitConvex(ConvexHull(p), out, tol);
  return out;
}

}  // namespace eng::physics_internal

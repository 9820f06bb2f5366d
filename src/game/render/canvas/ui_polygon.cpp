/*
 * Walks the authored points through their rotated and mirrored copies and writes the outline that
 * a PolygonStyle turns into a mesh. Frame holds the current point and how it is turned, while
 * OutlineWriter emits a corner late, once the edges on both sides of it are known. The first edge
 * therefore emits nothing, and the walk goes on past its start to repeat the first emitted corner,
 * this time with the perimeter in uv0.x.
 */
#include "game/render/canvas/ui_polygon.h"

#include <numbers>

namespace skerwind {
namespace {

Vec2 Rotate(Vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// Where the walk stands among the authored points, and how it is turned.
struct Frame {
  int i = 0;
  int d = 1;
  Vec2 v{0, 1};
  Vec2 u{1, 0};
};

/// The outline as it is walked: corners become vertices once the edge after them is known.
struct OutlineWriter {
  VertexList& out;
  bool havePrevious = false;
  bool firstEdge = true;
  Vec2 previous{0};
  Vec2 previousNormal{0};
  float walked = 0;
  int emitted = 0;

  void Remember(Vec2 p) {
    previous = p;
    havePrevious = true;
  }

  void EdgeTo(Vec2 p) {
    // Coincident points would divide by a zero length, so they make no edge and add no corner.
    if (Same(p, previous)) return;
    const Vec2 e = p - previous;
    const float l = Length(e);
    const Vec2 n = Vec2(e.y, -e.x) / l;
    if (!std::exchange(firstEdge, false)) {
      const Vec2 m = (previousNormal + n) / 2.0f;
      // Moving a corner by offset shifts both its edges by 1 along their normals: (1, 0) and (0,
      // 1) give m = (0.5, 0.5), a dot of 0.5 and offset (1, 1). The floor of 0.5 keeps sharper
      // turns from growing spikes.
      const Vec2 offset = m / std::max(Dot(m, n), 0.5f);
      out.AddVertex({.position = {previous, 0},
                     .normal = {offset, 0},
                     .tangent = {previousNormal, 0, 0},
                     .color = {0, 0, 0, 0},
                     .uv0 = {walked, 0}});
      ++emitted;
      walked += l;
    }
    previousNormal = n;
    previous = p;
  }
};

}  // namespace

DECLARE(UiPolygon) { FIELDS(points, mirrorMode, rotations); }

UiPolygon::Point UiPolygon::Point::Lerp(const Point& p0, const Point& p1, float t) {
  return {engine::Lerp(p0.pos, p1.pos, t), engine::Lerp(p0.anchor, p1.anchor, t)};
}

// Writes the authored points alone, neither rotated, mirrored nor joined by triangles.
void UiPolygon::PupulateRaw(VertexList& vertices, const Rect& rect) const {
  for (const Point& point : points)
    vertices.AddVertex({.position = {point.GetPosInRect(rect), 0}, .color = Color32(kWhite)});
}

void UiPolygon::Populate(VertexList& vertices, const Rect& rect, bool radial) const {
  const int count = static_cast<int>(points.size());
  const int corners = count * rotations;
  if (corners <= 0) return;
  // One extra corner closes the outline; a radial one has four more, where it passes between
  // quadrants.
  const int wanted = corners + (radial ? 5 : 1);
  const Vec2 centre = rect.Center();
  float theta = 2 * std::numbers::pi_v<float> / static_cast<float>(rotations);
  // A mirrored walk, out and back, covers two copies, so the turn doubles: 4 rotations give 180
  // degrees instead of 90.
  if (mirrorMode != MirrorMode::None) theta *= 2;

  Frame frame;
  OutlineWriter writer{vertices};
  Vec2 quadrant{1, 1};
  Vec2 cut{-1, 0};
  int quadrantChanges = 0;
  bool crossed = false;

  // Dropped duplicates do not count as emitted, so the pass limit is what ends a walk whose points
  // all coincide.
  for (int pass = 0; pass < kMaxPasses && writer.emitted < wanted; ++pass) {
    const Frame before = frame;
    const Point& point = points[frame.i];
    const Vec2 toCentre = half - point.anchor;
    const Vec2 anchor = half + toCentre.x * frame.u + toCentre.y * frame.v;
    const Vec2 pos = -(point.pos.x * frame.u + point.pos.y * frame.v);
    Vec2 p = Point(pos, anchor).GetPosInRect(rect);

    const int next = frame.i + frame.d;
    switch (mirrorMode) {
      case MirrorMode::None:
        if (next == count) {
          frame.i = 0;
          frame.v = Rotate(frame.v, theta);
          frame.u = {frame.v.y, -frame.v.x};
        } else {
          frame.i = next;
        }
        break;
      case MirrorMode::X:
        if (next == count) {
          // The index stays, so the last point is taken again mirrored before the walk heads back
          // to the first.
          frame.u = -frame.u;
          frame.d = -frame.d;
        } else if (next < 0) {
          frame.v = Rotate(frame.v, theta);
          frame.u = {frame.v.y, -frame.v.x};
          frame.d = -frame.d;
        } else {
          frame.i = next;
        }
        break;
      case MirrorMode::Y:
        p.y = 2 * centre.y - p.y;
        if (next == count) {
          frame.v = -frame.v;
          frame.d = -frame.d;
        } else if (next < 0) {
          frame.u = Rotate(frame.u, theta);
          frame.v = {-frame.u.y, frame.u.x};
          frame.d = -frame.d;
        } else {
          frame.i = next;
        }
        break;
      default:
        frame.i = next;
    }

    if (radial) {
      const Vec2 side{Sign(centre.x - p.x), Sign(centre.y - p.y)};
      bool crossing = false;
      if (side == quadrant) {
        quadrant = {-quadrant.y, quadrant.x};
        cut = {-cut.y, cut.x};
        // The first match only notes where the walk came in; from the second on, the edge is cut.
        // Points before the first cut are merely remembered, so a radial outline starts at a cut.
        crossing = ++quadrantChanges >= 2 && writer.havePrevious;
      }
      if (crossing) {
        const Vec2 e = Normalized(p - writer.previous);
        p -= e * Dot(cut, p - centre);
        // The point that crossed is taken again next pass, in the frame it was taken in.
        frame = before;
        crossed = true;
      } else if (!crossed) {
        writer.Remember(p);
        continue;
      }
    } else if (!writer.havePrevious) {
      writer.Remember(p);
      continue;
    }
    writer.EdgeTo(p);
  }
}

}  // namespace skerwind

/*
 * Builds a polygon's mesh from an outline: an optional centre vertex, then for each outline corner
 * one vertex per ring, stitched to the corner before. The outline must end on a repeat of its
 * first corner, since nothing joins the last to the first. Its uv0.x must hold the distance
 * walked, which the border modes turn into texture coordinates. Populate overwrites the outline as
 * it goes, so an outline serves for one call.
 */
#include "game/render/canvas/polygon_style.h"

#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(PolygonStyle) { FIELDS(borderMode, color, segments, offset); }

std::vector<Color> PolygonStyle::CetIconColors() const {
  std::vector<Color> colors;
  for (const Segment& segment : segments) colors.push_back(segment.color * color);
  return colors;
}

// Outside Fill this needs at least one corner, which Populate's early return ensures; the last
// corner's distance is the perimeter.
float PolygonStyle::BorderFactor(const VertexList& source, const Rect& uvRect) const {
  if (borderMode == UvMode::Fill) return 0;
  const float perimeter = source.vertices.back().uv0.x;
  float f = 1 / perimeter;
  switch (borderMode) {
    case UvMode::BorderFull:
      f = 1;
      break;
    case UvMode::BorderHalf:
      f = 2 / perimeter;
      break;
    case UvMode::BorderQuarters:
      f = 4 / perimeter;
      break;
    case UvMode::BorderTiled:
      f = perimeter / uvRect.width;
      break;
    default:
      break;
  }
  // An outline of one corner has no length; its texture then stays at the area's left edge.
  return std::isfinite(f) ? f : 0;
}

Color32 PolygonStyle::RingColor(const Segment& segment, Color base) const {
  // useBaseColor steers only the rgb, while the base alpha counts in full. A base channel of 0.4
  // at useBaseColor 0.5 gives 0.7 before the segment's colour.
  const Color rgb = Lerp(kWhite, base, segment.useBaseColor) * segment.color;
  return Color(rgb.r, rgb.g, rgb.b, base.a * segment.color.a);
}

void PolygonStyle::Populate(VertexList& vertices, VertexList& source, const Sprite* sprite,
                            const Rect& rect, Color baseColor, Vec2 scale) const {
  if (segments.empty()) return;
  // A border laid along an outline that is not there has nothing to follow.
  if (borderMode != UvMode::Fill && source.vertices.empty()) return;
  const Vec2 c = rect.Center();
  const Color col = baseColor * color;
  const Vec2 off = scale * offset;
  const bool fill = segments.front().scale == 0;
  const std::span<const Segment> rings = std::span(segments).subspan(fill ? 1 : 0);
  const int ringCount = static_cast<int>(rings.size());
  const Rect uvRect = sprite && sprite->GetTexture() ? sprite->UvRect() : Rect(0, 0, 1, 1);
  // Must be read before the loop, which replaces the distances in uv0.
  const float f = BorderFactor(source, uvRect);

  int centre = -1;
  if (fill) {
    centre = vertices.VertexCount();
    vertices.AddVertex({.position = {c + off, 0},
                        .normal = {1, 1, 1},
                        .color = RingColor(segments.front(), col),
                        .uv0 = uvRect.Center()});
  }

  for (int j = 0; j < source.VertexCount(); ++j) {
    CanvasVertex& src = source.vertices[j];
    src.normal.z = 1;
    src.position += Vec3(off, 0);
    if (sprite) {
      if (borderMode != UvMode::Fill) {
        // A wave from 1 down to 0 and back: BorderQuarters on a perimeter of 200 has f = 0.02, so
        // distances 0, 25 and 50 give 1, 0 and 1.
        const float along = std::abs(std::fmod(2 * f * src.uv0.x, 2.0f) - 1);
        src.uv0 = {uvRect.XMin() + uvRect.width * along, uvRect.YMin()};
      } else {
        src.uv0 = uvRect.NormalizedToPoint(rect.PointToNormalized(Vec2(src.position)));
      }
    }
    for (int r = 0; r < ringCount; ++r) {
      const Segment& ring = rings[r];
      vertices.AddVertex({.position = Vec3(c * (1 - ring.scale), 0) + src.position * ring.scale +
                                      src.normal * ring.worldOffset,
                          .normal = src.normal,
                          .tangent = src.tangent,
                          .color = RingColor(ring, col),
                          .uv0 = {src.uv0.x, src.uv0.y + ring.v * uvRect.y},
                          .uv1 = {ring.shaderOffset, ring.lineWidthOffset},
                          .uv2 = src.uv2,
                          .uv3 = src.uv3});
      if (j == 0) continue;
      const int t = vertices.VertexCount() - 1;
      const int n = t + 1;
      if (r == 0) {
        if (fill) vertices.AddTriangle(centre, t, t - ringCount);
      } else {
        // Joins this corner to the one before, between rings r - 1 and r. With three rings and t =
        // 10 the triangles are 10, 7, 6 and 9, 10, 6, all of them vertices already added.
        vertices.AddTriangle(t, t - ringCount, n - 2 - ringCount);
        vertices.AddTriangle(n - 2, t, n - 2 - ringCount);
      }
    }
  }
}

}  // namespace skerwind

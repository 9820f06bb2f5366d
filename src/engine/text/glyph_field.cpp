#include "engine/text/glyph_field.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace engine {
namespace {

/// The edge is traced in a finer picture, or large letters wobble. Odd, so that the middle of each
/// pixel of the field is the middle of a fine one.
constexpr int kFineness = 3;

class EdgeSearch {
 public:
  EdgeSearch(GlyphCoverage fineCoverage, int spread)
      : fine(std::move(fineCoverage)), spread(spread) {
    field.left = FloorToInt(float(fine.left) / kFineness) - spread;
    field.bottom = FloorToInt(float(fine.bottom) / kFineness) - spread;
    field.width = CeilToInt(float(fine.left + fine.width) / kFineness) + spread - field.left;
    field.height = CeilToInt(float(fine.bottom + fine.height) / kFineness) + spread - field.bottom;
    originX = field.left * kFineness + kFineness / 2 - fine.left;
    originY = field.bottom * kFineness + kFineness / 2 - fine.bottom;
    nearestSquared.assign(field.width * field.height, spread * spread);
  }

  GlyphCoverage Run() {
    for (int y = -1; y < fine.height; ++y) {
      for (int x = -1; x < fine.width; ++x) {
        FindCrossing(x, y, 1, 0);
        FindCrossing(x, y, 0, 1);
      }
    }
    for (int y = 0; y < field.height; ++y) {
      for (int x = 0; x < field.width; ++x) {
        field.pixels.push_back(RoundToInt(InverseLerp(-spread, spread, Distance(x, y)) * 255));
      }
    }
    return std::move(field);
  }

 private:
  /// Of a fine pixel: from -0.5 in the open to 0.5 in solid ink.
  float Ink(int x, int y) const {
    const bool inside = x >= 0 && y >= 0 && x < fine.width && y < fine.height;
    return (inside ? fine.pixels[y * fine.width + x] / 255.0f : 0) - 0.5f;
  }

  float Distance(int x, int y) const {
    const float ink = Ink(originX + x * kFineness, originY + y * kFineness);
    // Where the edge runs through the fine pixel, its coverage tells the distance more exactly.
    if (std::abs(ink) < 0.5f) return ink / kFineness;
    return std::copysign(std::sqrt(nearestSquared[y * field.width + x]), ink);
  }

  void FindCrossing(int x, int y, int dx, int dy) {
    const float here = Ink(x, y);
    const float there = Ink(x + dx, y + dy);
    if ((here < 0) == (there < 0)) return;
    const float along = 0.5f + Sign(here) * (here + there);
    AddEdgePoint((x + dx * along - originX) / kFineness, (y + dy * along - originY) / kFineness);
  }

  void AddEdgePoint(float edgeX, float edgeY) {
    const int left = std::max(int(edgeX) - spread, 0);
    const int right = std::min(int(edgeX) + spread + 1, field.width);
    const int top = std::min(int(edgeY) + spread + 1, field.height);
    for (int y = std::max(int(edgeY) - spread, 0); y < top; ++y) {
      float* row = &nearestSquared[y * field.width];
      for (int x = left; x < right; ++x) {
        row[x] = std::min(row[x], (x - edgeX) * (x - edgeX) + (y - edgeY) * (y - edgeY));
      }
    }
  }

  GlyphCoverage fine;
  int spread;
  GlyphCoverage field;
  /// The fine pixel in the middle of the field's first.
  int originX;
  int originY;
  std::vector<float> nearestSquared;
};

}  // namespace

GlyphCoverage RenderDistanceField(const FontFace& face, uint32_t glyph, int pixelsPerEm,
                                  int spread) {
  return EdgeSearch(face.Render(glyph, pixelsPerEm * kFineness), spread).Run();
}

}  // namespace engine

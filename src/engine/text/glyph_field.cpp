#include "engine/text/glyph_field.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The coverage with its margin, and the nearest point of the edge for every pixel so far.
class EdgeSearch {
 public:
  EdgeSearch(const GlyphCoverage& coverage, int spread)
      : coverage(coverage),
        spread(spread),
        width(coverage.width + 2 * spread),
        height(coverage.height + 2 * spread),
        squared(width * height, float(spread * spread)) {}

  GlyphCoverage Run() {
    for (int y = spread - 1; y < height - spread; ++y) {
      for (int x = spread - 1; x < width - spread; ++x) {
        FindCrossing(x, y, 1, 0);
        FindCrossing(x, y, 0, 1);
      }
    }
    GlyphCoverage field{width, height, coverage.left - spread, coverage.bottom - spread};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        field.pixels.push_back(
            std::lround(std::clamp(0.5f + Distance(x, y) / (2 * spread), 0.0f, 1.0f) * 255));
      }
    }
    return field;
  }

 private:
  /// From -0.5 in the open to 0.5 in solid ink.
  float Ink(int x, int y) const {
    x -= spread;
    y -= spread;
    const bool inside = x >= 0 && y >= 0 && x < coverage.width && y < coverage.height;
    return (inside ? coverage.pixels[y * coverage.width + x] / 255.0f : 0) - 0.5f;
  }

  float Distance(int x, int y) const {
    const float ink = Ink(x, y);
    // Where the edge runs through the pixel, its coverage tells the distance more exactly.
    return std::abs(ink) < 0.45f ? ink : std::copysign(std::sqrt(squared[y * width + x]), ink);
  }

  void FindCrossing(int x, int y, int dx, int dy) {
    const float here = Ink(x, y);
    const float there = Ink(x + dx, y + dy);
    if ((here < 0) == (there < 0)) return;
    const float along = 0.5f + (here < 0 ? -1 : 1) * (here + there);
    Spread(x + dx * along, y + dy * along);
  }

  void Spread(float edgeX, float edgeY) {
    const int left = std::max(int(edgeX) - spread, 0);
    const int right = std::min(int(edgeX) + spread + 1, width);
    for (int y = std::max(int(edgeY) - spread, 0); y < std::min(int(edgeY) + spread + 1, height);
         ++y) {
      for (int x = left; x < right; ++x) {
        float& nearest = squared[y * width + x];
        nearest = std::min(nearest, (x - edgeX) * (x - edgeX) + (y - edgeY) * (y - edgeY));
      }
    }
  }

  const GlyphCoverage& coverage;
  int spread;
  int width;
  int height;
  std::vector<float> squared;
};

}  // namespace

GlyphCoverage ToDistanceField(const GlyphCoverage& coverage, int spread) {
  return EdgeSearch(coverage, spread).Run();
}

}  // namespace engine

/*
 * Turns a large drawing of a shape into a distance field in a smaller picture's alpha. Two passes,
 * down the columns and then along the rows, give squared distances to ink and to clear texels.
 * Their roots become a signed depth, which is averaged over the block behind each texel of the
 * picture.
 */
#include "distance_field.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Finite, because infinite heights would make the crossing of two empty texels NaN.
constexpr double kFar = 1e12;
constexpr int kInkAlpha = 128;

/// Turns a line of squared distances into the lower envelope of the parabolas that stand on them.
void RelaxLine(float* line, int count, int stride) {
  std::vector<double> heights(count), starts(count);
  std::vector<int> apexes(count);
  for (int i = 0; i < count; ++i) heights[i] = line[i * stride];
  // Where parabola b drops below parabola a, for b > a: with equal heights at 0 and 4 it is 16 / 8
  // = 2.
  const auto crossing = [&](int a, int b) {
    return (heights[b] + double(b) * b - heights[a] - double(a) * a) / (2.0 * (b - a));
  };

  int top = 0;
  for (int i = 1; i < count; ++i) {
    while (top > 0 && crossing(apexes[top], i) <= starts[top]) --top;
    starts[top + 1] = crossing(apexes[top], i);
    apexes[++top] = i;
  }
  for (int i = 0, k = 0; i < count; ++i) {
    while (k < top && starts[k + 1] < i) ++k;
    line[i * stride] = double(i - apexes[k]) * (i - apexes[k]) + heights[apexes[k]];
  }
}

/// For each texel, the squared distance to the nearest texel that is ink, or that is not.
std::vector<float> SquaredDistances(const Bitmap& shape, bool toInk) {
  std::vector<float> field;
  field.reserve(shape.texels.size());
  for (Texel texel : shape.texels) field.push_back((texel.a >= kInkAlpha) == toInk ? 0 : kFar);
  for (int x = 0; x < shape.width; ++x) RelaxLine(&field[x], shape.height, shape.width);
  for (int y = 0; y < shape.height; ++y) RelaxLine(&field[y * shape.width], shape.width, 1);
  return field;
}

}  // namespace

void WriteDistanceField(const Bitmap& shape, double spread, Bitmap& picture) {
  const std::vector<float> toInk = SquaredDistances(shape, true);
  const std::vector<float> toClear = SquaredDistances(shape, false);
  // The edge runs halfway between two texel centres, so ink beside a clear texel has depth 1 - 0.5
  // = 0.5, and that neighbour has -0.5.
  const auto depth = [&](int x, int y) {
    const int i = y * shape.width + x;
    return toInk[i] == 0 ? std::sqrt(toClear[i]) - 0.5 : 0.5 - std::sqrt(toInk[i]);
  };

  const int factor = shape.width / picture.width;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      double sum = 0;
      for (int i = 0; i < factor * factor; ++i) {
        sum += depth(x * factor + i % factor, y * factor + i / factor);
      }
      // Two factors give the mean, the third turns texels of `shape` into texels of `picture`.
      const double texels = sum / (factor * factor * factor);
      picture.At(x, y).a = std::lround(255 * std::clamp(0.5 + 0.5 * texels / spread, 0.0, 1.0));
    }
  }
}

}  // namespace art

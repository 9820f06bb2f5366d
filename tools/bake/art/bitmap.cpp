/*
 * Finishes pictures for a texture: spreads colour under clear texels, copies one picture into
 * another with its edges repeated, and writes the result as PNG.
 */
#include "bitmap.h"

#include <png.h>

#include <algorithm>
#include <queue>
#include <stdexcept>

namespace art {

// A flood that starts from all the ink at once and goes one step outwards at a time, so the first
// colour to reach a clear texel comes from the nearest ink, counted in steps across and down.
// Alpha stays 0.
void Bitmap::BleedColour() {
  std::vector<bool> coloured(texels.size());
  std::queue<int> front;
  for (int i = 0; i < std::ssize(texels); ++i) {
    coloured[i] = texels[i].a > 0;
    if (coloured[i]) front.push(i);
  }
  for (; !front.empty(); front.pop()) {
    const int x = front.front() % width, y = front.front() / width;
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (!Contains(nx, ny) || coloured[ny * width + nx]) continue;
      coloured[ny * width + nx] = true;
      At(nx, ny) = {At(x, y).r, At(x, y).g, At(x, y).b, 0};
      front.push(ny * width + nx);
    }
  }
}

// The target needs `extrusion` texels of room round the copy, since At checks no bounds.
void Bitmap::Paste(const Bitmap& source, int x, int y, int extrusion) {
  for (int row = -extrusion; row < source.height + extrusion; ++row) {
    for (int column = -extrusion; column < source.width + extrusion; ++column) {
      At(x + column, y + row) =
          source.At(std::clamp(column, 0, source.width - 1), std::clamp(row, 0, source.height - 1));
    }
  }
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  image.flags = PNG_IMAGE_FLAG_FAST;
  if (!png_image_write_to_file(&image, file.c_str(), 0, texels.data(), 0, nullptr)) {
    throw std::runtime_error(file.string() + ": " + image.message);
  }
}

}  // namespace art

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace art {

struct Texel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// Texels with straight alpha, top row first.
struct Bitmap {
  Bitmap() = default;
  Bitmap(int width, int height) : width(width), height(height), texels(width * height) {}

  Texel& At(int x, int y) { return texels[y * width + x]; }
  const Texel& At(int x, int y) const { return texels[y * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  /// Gives every clear texel the colour of the nearest ink, so that filtering leaves no dark rim.
  void BleedColour();

  /// Copies `source` to (x, y) and repeats its edge texels `extrusion` times on every side.
  void Paste(const Bitmap& source, int x, int y, int extrusion);

  void SavePng(const std::filesystem::path& file) const;

  int width = 0;
  int height = 0;
  std::vector<Texel> texels;
};

}  // namespace art

#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/reflect.h"
#include "engine/math/color.h"

namespace engine {

/// Pixels in memory with straight alpha, bottom row first.
struct Image {
  REFLECT_FIELDS(Image, width, height, pixels);

  Image() = default;
  Image(int width, int height, Color32 fill = {});

  /// Throws outside the image.
  Color32& At(int x, int y);
  Color32 At(int x, int y) const;

  /// Copies `source` with its bottom left corner at (x, y). What does not fit is left out.
  void Paste(const Image& source, int x, int y);

  /// Each pixel the mean of the `factor` × `factor` pixels it covers; a side that does not divide
  /// drops its last pixels.
  Image Reduced(int factor) const;

  /// Lossless, also for the colour of pixels whose alpha is 0.
  Bytes EncodePng() const;
  /// Throws when the bytes are not a whole PNG file, or a side is above 16384 pixels.
  static Image DecodePng(ByteSpan bytes);

  /// Creates folders as needed. Both throw on failure.
  void SavePng(const std::filesystem::path& file) const;
  static Image LoadPng(const std::filesystem::path& file);

  friend bool operator==(const Image&, const Image&) = default;

  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A glyph as the shaper placed it. Lengths are in ems.
struct FaceGlyph {
  uint32_t index = 0;
  int character = 0;  ///< The first of the characters that it stands for.
  float advance = 0;
  float offsetX = 0;
  float offsetY = 0;
};

/// How much of each pixel a glyph covers, bottom row first.
struct GlyphCoverage {
  int width = 0;
  int height = 0;
  int left = 0;    ///< Pixels from the pen to the first column.
  int bottom = 0;  ///< Pixels from the baseline up to the first row.
  std::vector<uint8_t> pixels;
};

/// One font file. Faces stay open until the program ends.
class FontFace {
 public:
  /// Throws when the file is not a font that can be read.
  static FontFace& Open(const std::string& path);

  explicit FontFace(const std::string& path);
  ~FontFace();

  bool Has(char32_t character) const;
  /// The height of a capital letter, in ems.
  float CapHeight() const;

  /// Shapes `count` characters of `text`, from `first` on, left to right.
  std::vector<FaceGlyph> Shape(std::u32string_view text, int first, int count) const;

  GlyphCoverage Render(uint32_t glyph, int pixelsPerEm) const;
  /// The file it was opened from.
  const std::string& Path() const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles;
};

}  // namespace engine

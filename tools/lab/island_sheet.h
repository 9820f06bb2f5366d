#pragma once

#include <string_view>

#include "engine/gfx/image.h"
#include "engine/math/vector.h"

namespace lab {

/// Pictures of many islands in a grid, each with a caption written under it in a small hand of
/// square dots. Tiles are filled row by row from the top left.
class ContactSheet {
 public:
  static constexpr int kCaptionHeight = 22;
  static constexpr int kGap = 4;

  /// As many columns as `count` needs, up to `maxColumns`.
  ContactSheet(int count, engine::Vec2Int tile, int maxColumns = 6);

  /// Throws for an index outside the sheet. The picture is the tile's size, or a whole multiple of
  /// it that is averaged down.
  void Place(int index, const engine::Image& picture, std::string_view caption);

  int Columns() const { return columns; }
  int Rows() const { return rows; }
  /// Tiles that have a picture.
  int Filled() const { return filled; }
  const engine::Image& Picture() const { return image; }

  /// Writes digits, 'x', '#', '-' and spaces; other characters leave a gap.
  static void Write(engine::Image& image, engine::Vec2Int topLeft, std::string_view text, int dot,
                    engine::Color32 ink);

 private:
  engine::Vec2Int tile;
  int count;
  int columns;
  int rows;
  int filled = 0;
  engine::Image image;
};

}  // namespace lab

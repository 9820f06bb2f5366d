#pragma once

#include <array>

#include "engine/canvas/graphics/graphic.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// A frame or panel drawn from one small corner picture: the picture is mirrored into the four
/// corners, its inner edge stretches along the sides and its innermost texel fills the centre. The
/// frame may reach `outerSize` outside the rectangle. Always a grid of 16 vertices, row by row from
/// the bottom left, so that mesh effects can find the corners.
class CornerImage : public Graphic {
 public:
  REFLECT(CornerImage, Graphic);

  enum class Alignment {
    Horizontal,  ///< `innerSize` is a piece's width; its height follows the picture.
    Vertical,    ///< `innerSize` is a piece's height.
  };

  Ref<Sprite> sprite() const { return _sprite; }
  void sprite(Ref<Sprite> value);

  void SetColor(Color value) override;

  float innerSize = 10;  ///< Canvas units that one corner piece covers inside the rectangle.
  float outerSize = 10;  ///< Canvas units that the frame reaches outside the rectangle.
  Alignment alignment = Alignment::Horizontal;
  bool flipX = false;  ///< The picture's outer edge is its left side, not its right.
  bool flipY = false;  ///< The picture's outer edge is its bottom, not its top.
  /// Trims the sampled area on its inner side by the sprite border of its outer side.
  bool borders = false;
  bool leftAndRight = true;
  bool topAndBottom = true;
  bool center = true;
  Color centerColor = kWhite;
  Color sideColor = kWhite;
  Color cornerColor = kWhite;

 protected:
  void FillMesh(VertexList& vertices) override;
  Ref<Texture> MainTexture() const override;

 private:
  /// Outer and inner texture coordinates along one axis, and the piece size inside the rectangle.
  struct Span {
    float outer = 1, inner = 0, size = 0;
  };
  void MeasureSpans(Span& across, Span& up) const;

  // Every fill rewrites the grid in place; all frames share it, on the main thread.
  static inline std::array<CanvasVertex, 16> verts{};
  static inline std::vector<int> tempTriList = [] {
    std::vector<int> list;
    list.reserve(54);
    return list;
  }();

  Ref<Sprite> _sprite;
};

}  // namespace skerwind

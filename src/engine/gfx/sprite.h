#pragma once

#include "engine/gfx/geometry.h"
#include "engine/gfx/texture.h"
#include "engine/math/bounds.h"
#include "engine/math/rect.h"

namespace engine {

/// A rectangle of a texture with a pivot and a size in the world. Those drawn in content/art are
/// found by name (docs/art.md); others are made with `Create`. It never changes afterwards.
class Sprite : public Asset {
 public:
  REFLECT(Sprite, Asset);

  static constexpr float kDefaultPixelsPerUnit = 100;

  /// `rect` and `border` are in texels, `pivot` in fractions of the rectangle.
  static Ref<Sprite> Create(Ref<Texture> texture, const Rect& rect, Vec2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = kDefaultPixelsPerUnit, Vec4 border = Vec4(0));

  Ref<Texture> GetTexture() const { return texture; }
  /// In texels, from the texture's bottom left corner.
  const Rect& TextureRect() const { return rect; }
  Rect UvRect() const;
  /// In fractions of the rectangle.
  Vec2 Pivot() const { return pivot; }
  float PixelsPerUnit() const { return pixelsPerUnit; }
  /// Left, bottom, right and top, in texels.
  Vec4 Border() const { return border; }
  /// Texels from the edge at which its distance field reaches 0 and 1; 0 if it has none.
  float Spread() const { return spread; }

  /// The rectangle in units, with the pivot at the origin.
  Rect LocalRect() const;
  /// The part of the rectangle outside which every read of the texture, at any level, is clear:
  /// in texels from the rectangle's bottom left corner, in units from the pivot, and in 0..1 of
  /// the texture. The whole rectangle unless the sprite's drawing says less.
  const Rect& InkRect() const { return ink; }
  Rect InkLocalRect() const;
  Rect InkUvRect() const;
  /// The part of the ink outside which no read of the texture, at any level, comes near half its
  /// alpha: all that a picture drawn only where its alpha reaches a half needs, as the plants are.
  /// In texels, units and 0..1 as the ink is; the ink unless the drawing says less.
  const Rect& SolidRect() const { return solid; }
  /// How far, in texels, the corners of a quad over the whole rectangle can move in along its
  /// bottom (from the left, from the right) and its top (the same) and still cover every point
  /// where a read of the texture, or one three texels to a side, above or below it, at any level,
  /// comes near half its alpha: all that a picture drawn where its alpha reaches a half, with a
  /// line round it that reads that far out, needs, as the trees are. Zero unless the drawing says.
  Vec4 Taper() const { return taper; }
  Rect SolidLocalRect() const;
  Rect SolidUvRect() const;
  Bounds GetBounds() const;

  /// Its outline: positions in units from the pivot, the first uv set, and triangles.
  const Geometry& GetGeometry() const { return geometry; }

  void OnCreate() override;

 private:
  /// A part of the rectangle, in texels from its corner, in units and in 0..1 of the texture.
  Rect LocalRectOf(const Rect& texels) const;
  Rect UvRectOf(const Rect& texels) const;

  Ref<Texture> texture;
  Rect rect;
  Vec2 pivot{0.5f};
  float pixelsPerUnit = kDefaultPixelsPerUnit;
  Vec4 border{0};
  float spread = 0;
  Rect ink;    ///< Empty for the whole rectangle.
  Rect solid;  ///< Empty for the ink.
  Vec4 taper{0};
  std::vector<Vec2> outline;  ///< Texels from the rectangle's corner; empty for the whole of it.
  std::vector<int> triangles;

  Geometry geometry;
};

}  // namespace engine

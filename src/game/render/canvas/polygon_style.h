#pragma once

#include <vector>

#include "engine/canvas/graphics/vertex_list.h"
#include "engine/core/asset.h"
#include "game/prelude.h"
#include "game/render/canvas/color_icon_preview.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// The look of a `UiPolygon`: concentric rings, each a scaled and offset copy of the outline with
/// its own colour and shader parameters, joined by quads, with an optional filled centre. The
/// polygon shader reads uv1 as (`shaderOffset`, `lineWidthOffset`) and position z as the ring's
/// height.
class PolygonStyle : public Asset, public ColorIconPreview::IIconColors {
 public:
  REFLECT(PolygonStyle, Asset);

  /// How a sprite's texture is laid over the shape: across it, or along its border forth and
  /// back, once round (`BorderFull`), twice, four times, or by the sprite's width (`BorderTiled`).
  enum class UvMode { Fill, BorderFull, BorderHalf, BorderQuarters, BorderTiled };

  struct Segment {
    REFLECT_FIELDS(Segment, worldOffset, shaderOffset, lineWidthOffset, scale, v, useBaseColor,
                   color);

    Segment() = default;
    Segment(float worldOffset, float shaderOffset, float scale, Color color, float v,
            float useBaseColor, float useLineWidth)
        : worldOffset(worldOffset),
          shaderOffset(shaderOffset),
          lineWidthOffset(useLineWidth),
          scale(scale),
          v(v),
          useBaseColor(useBaseColor),
          color(color) {}

    float worldOffset = 0;   ///< Outward shift along the outline's offset direction, canvas units.
    float shaderOffset = 0;  ///< Line widths that the shader pushes the ring outwards.
    float lineWidthOffset = 0;  ///< Canvas units that the shader adds to that push.
    float scale = 1;  ///< Size against the outline, about the centre; 0 on the first is a fill.
    float v = 0;      ///< Texture V offset factor.
    float useBaseColor = 1;  ///< How much of the graphic's colour the ring takes, 0..1.
    Color color = kWhite;
  };

  /// Builds the mesh from an outline of `UiPolygon::Populate`. `scale` is the element's per-axis
  /// sign and aspect; it turns `offset` with a mirrored element.
  void Populate(VertexList& vertices, VertexList& source, const Sprite* sprite, const Rect& rect,
                Color baseColor, Vec2 scale) const;

  /// One colour per segment, as a preview shows it.
  std::vector<Color> CetIconColors() const override;

  UvMode borderMode = UvMode::Fill;
  Color color = kWhite;
  std::vector<Segment> segments{{0, 0, 0, kWhite, 0, 1, 0},
                                {0, 0, 1, kWhite, 0, 1, 0},
                                {0, 1, 1, kBlack, 0, 1, 0},
                                {0, 2, 1, Color(0, 0, 0, 0), 0, 1, 0}};
  Vec2 offset{0};  ///< Shift of the whole shape, canvas units.

 private:
  float BorderFactor(const VertexList& source, const Rect& uvRect) const;
  Color32 RingColor(const Segment& segment, Color base) const;
};

}  // namespace skerwind

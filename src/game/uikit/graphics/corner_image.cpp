/*
 * Builds a frame as a grid of four by four vertices. MeasureSpans works out, for each axis, how
 * large a corner piece is and which texture coordinates its outer and inner edges take; FillMesh
 * uses the same pair on both sides, which is what mirrors the picture. The index tables then
 * choose which of the nine pieces are drawn, while the vertices stay the same. The grid and the
 * index list are shared scratch, so each fill writes them anew.
 */
#include "game/uikit/graphics/corner_image.h"

#include "engine/gfx/sprite.h"

namespace skerwind {
namespace {

// Vertex index = row * 4 + column, row 0 along the bottom edge, column 0 along the left.
constexpr int kCornerTris[] = {0, 5,  1, 0, 4,  5,  2,  6,  3,  3,  6,  7,
                               8, 12, 9, 9, 12, 13, 15, 11, 10, 14, 15, 10};
// The four tables add up to 54 indices, the capacity reserved for the shared list. The corner
// pieces above are each split from the outer corner to the inner point, so tints blend alike in
// all four.
constexpr int kLeftAndRightTris[] = {4, 8, 5, 5, 8, 9, 6, 10, 7, 7, 10, 11};
constexpr int kTopAndBottomTris[] = {1, 5, 2, 2, 5, 6, 9, 13, 10, 10, 13, 14};
constexpr int kCenterTris[] = {5, 9, 6, 6, 9, 10};

// The order matters: FillMesh uses these as indices into its array of three colours.
enum Tint { kCorner, kSide, kCenter };
// Which tint each grid vertex takes: the outer corners, the edges and the four inner points.
constexpr Tint kTints[16] = {kCorner, kSide, kSide, kCorner, kSide,   kCenter,
                             kCenter, kSide, kSide, kCenter, kCenter, kSide,
                             kCorner, kSide, kSide, kCorner};

}  // namespace

DECLARE(CornerImage) {
  declare.Field("sprite", &Self::_sprite);
  FIELDS(innerSize, outerSize, alignment, flipX, flipY, borders, leftAndRight, topAndBottom, center,
         centerColor, sideColor, cornerColor);
}

void CornerImage::sprite(Ref<Sprite> value) {
  _sprite = value;
  SetAllDirty();
}

void CornerImage::SetColor(Color value) {
  Graphic::SetColor(value);
  SetMaterialDirty();
}

Ref<Texture> CornerImage::MainTexture() const { return _sprite ? _sprite->GetTexture() : nullptr; }

void CornerImage::MeasureSpans(Span& across, Span& up) const {
  const Rect& r = GetRect();
  // Without a picture, alignment and borders play no part and the pieces are square, up to half
  // the rectangle.
  if (!_sprite || !_sprite->GetTexture()) {
    across = {1, 0, std::min(innerSize, 0.5f * r.width)};
    up = {1, 0, std::min(innerSize, 0.5f * r.height)};
    return;
  }
  const Vec4 border = _sprite->Border();  // Left, bottom, right, top.
  Rect a = _sprite->TextureRect();
  a.SetXMin(a.XMin() + border.x);
  a.SetYMin(a.YMin() + border.y);
  a.SetXMax(a.XMax() - border.z);
  a.SetYMax(a.YMax() - border.w);
  if (borders) {
    // Flipped, the inner side is the right one, so the width shrinks and the left edge stays;
    // otherwise the left edge moves in.
    if (flipX) {
      a.width -= border.x;
    } else {
      a.SetXMin(a.XMin() + border.z);
    }
    if (flipY) {
      a.height -= border.w;
    } else {
      a.SetYMin(a.YMin() + border.y);
    }
  }

  float px = innerSize, py = innerSize;
  // A sampled area of 40 by 20 with an innerSize of 10 gives a piece 10 wide and 5 high.
  if (alignment == Alignment::Horizontal) py = innerSize / a.width * a.height;
  if (alignment == Alignment::Vertical) px = innerSize / a.height * a.width;
  // Borders that leave no picture give it no proportions: the pieces are then square.
  if (!std::isfinite(px) || !std::isfinite(py)) px = py = innerSize;
  // Half the rectangle is the limit, so opposite pieces meet in the middle and never overlap.
  const float dx = std::min(px, 0.5f * r.width), dy = std::min(py, 0.5f * r.height);

  // A piece clamped by a small rectangle is cut on its inner side, not squashed.
  const Vec2 texels = Vec2(_sprite->GetTexture()->Size());
  const auto span = [&](float max, float size, float piece, float clamped, bool flip) {
    // With outerSize 10 and a piece of 10 clamped to 5, 15 of 20 units remain, so 0.75 of the
    // picture is shown. For a maximum of 1 and a size of 0.4 the inner coordinate is 0.7, or 0.9
    // when flipped, counted from 0.6.
    const float reach = (outerSize + clamped) / (outerSize + piece);
    // Zero outer and piece sizes divide zero by zero; the whole picture is then taken.
    const float share = std::isfinite(reach) ? reach : 1;
    const float outer = flip ? max - size : max;
    const float inner = flip ? outer + share * size : max - share * size;
    return Span{outer, inner, clamped};
  };
  across = span(a.XMax() / texels.x, a.width / texels.x, px, dx, flipX);
  up = span(a.YMax() / texels.y, a.height / texels.y, py, dy, flipY);
}

void CornerImage::FillMesh(VertexList& vertices) {
  Span across, up;
  MeasureSpans(across, up);
  const Rect& r = GetRect();
  const float xs[4] = {r.XMin() - outerSize, r.XMin() + across.size, r.XMax() - across.size,
                       r.XMax() + outerSize};
  const float ys[4] = {r.YMin() - outerSize, r.YMin() + up.size, r.YMax() - up.size,
                       r.YMax() + outerSize};
  const Color tints[3] = {cornerColor * GetColor(), sideColor * GetColor(),
                          centerColor * GetColor()};
  for (int row = 0; row < 4; ++row) {
    const bool outerRow = row == 0 || row == 3;
    for (int column = 0; column < 4; ++column) {
      const bool outerColumn = column == 0 || column == 3;
      CanvasVertex& v = verts[row * 4 + column];
      v.position = {xs[column], ys[row], 0};
      v.normal = {0, 0, 1};
      v.tangent = Vec4(0);
      v.color = tints[kTints[row * 4 + column]];
      // Both inner columns share one u and both inner rows one v, so the sides stretch a single
      // line of texels and the centre a single point.
      v.uv0 = {outerColumn ? across.outer : across.inner, outerRow ? up.outer : up.inner};
      v.uv1 = {0, 0};
      v.uv2 = {0.5f, 1};
      v.uv3 = {0, 0};
    }
  }

  vertices.Clear();
  tempTriList.clear();
  const auto append = [](std::span<const int> tris) {
    tempTriList.insert(tempTriList.end(), tris.begin(), tris.end());
  };
  append(kCornerTris);
  if (leftAndRight) append(kLeftAndRightTris);
  if (topAndBottom) append(kTopAndBottomTris);
  if (center) append(kCenterTris);
  vertices.AddStream(verts, tempTriList);
}

}  // namespace skerwind

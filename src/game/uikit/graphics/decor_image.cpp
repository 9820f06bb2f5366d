/*
 * Lays a mirrored pattern over a grid of three by three vertices: the four corners share one
 * texture coordinate, as do opposite edge midpoints, so the quarters mirror each other. The tint
 * goes to the renderer and the vertices stay white.
 */
#include "game/uikit/graphics/decor_image.h"

#include "engine/gfx/texture.h"

namespace skerwind {
namespace {

// Eight triangles, all sharing the centre vertex 4.
constexpr int kAllTris[] = {4, 1, 0, 4, 2, 1, 4, 5, 2, 4, 8, 5, 4, 7, 8, 4, 6, 7, 4, 3, 6, 4, 0, 3};
constexpr float kUntexturedTexel = 1.0f / 256;

}  // namespace

DECLARE(DecorImage) {
  declare.Field("tex", &Self::_tex);
  declare.Field("tiling", &Self::_tiling);
  FIELDS(orientation);
  OPERATIONS(IterateOrientation, DoubleTiling, HalveTiling);
}

void DecorImage::tex(Ref<Texture> value) {
  _tex = value;
  SetAllDirty();
}

void DecorImage::tiling(float value) {
  _tiling = value;
  SetAllDirty();
}

void DecorImage::IterateOrientation() {
  // Wraps from 7 to 0, which covers each combination of the three bits.
  orientation = (orientation + 1) % 8;
  SetAllDirty();
}

void DecorImage::UpdateMaterial() {
  Graphic::UpdateMaterial();
  renderer.color = GetColor();
}

void DecorImage::FillMesh(VertexList& vertices) {
  vertices.Clear();
  const Rect& r = GetRect();
  const Vec2 texel =
      _tex && _tex->Width() > 0 && _tex->Height() > 0 ? _tex->TexelSize() : Vec2(kUntexturedTexel);
  // Repeats per half: 256 units with a 128 texel texture at tiling 2 give 256 / 128 * 0.5 * 2 = 2.
  const Vec2 span = r.Size() * texel * 0.5f * _tiling;

  const float asStored = static_cast<float>(orientation & 1);
  const float f = static_cast<float>((orientation >> 1) & 1);
  const float g = static_cast<float>((orientation >> 2) & 1);
  // Runs up from 0 or down from 1: a span of 2 ends at 2 or at -1.
  const float h = f + span.x * (1 - 2 * f);
  const float l = g + span.y * (1 - 2 * g);
  // Corners D, mid-bottom/top A, mid-left/right B, centre C.
  Vec2 d{f, g}, a{h, g}, b{f, l}, c{h, l};
  if (asStored == 0) {
    d = {g, f};
    a = {g, h};
    b = {l, f};
    c = {l, h};
  }
  const Vec2 uvs[9] = {d, a, d, b, c, b, d, a, d};
  const float xs[3] = {r.XMin(), r.Center().x, r.XMax()};
  const float ys[3] = {r.YMin(), r.Center().y, r.YMax()};
  for (int i = 0; i < 9; ++i) {
    verts[i] = {.position = {xs[i % 3], ys[i / 3], 0}, .color = Color32(kWhite), .uv0 = uvs[i]};
  }
  vertices.AddStream(verts, kAllTris);
}

}  // namespace skerwind

#include "game/uikit/graphics/tiled_image.h"

#include "engine/gfx/sprite.h"

namespace skerwind {
namespace {

/// More tiles than any screen could show each; beyond it the strip draws nothing.
constexpr float kMaxTiles = 4096;

}  // namespace

DECLARE(TiledImage) {
  declare.Field("sprite", &Self::_sprite);
  FIELDS(aspectRatio, keepAspectRatio);
}

void TiledImage::sprite(Ref<Sprite> value) {
  _sprite = value;
  SetAllDirty();
}

Ref<Texture> TiledImage::MainTexture() const { return _sprite ? _sprite->GetTexture() : nullptr; }

void TiledImage::UpdateMaterial() {
  Graphic::UpdateMaterial();
  renderer.color = GetColor();
}

void TiledImage::FillMesh(VertexList& vertices) {
  if (!_sprite || !_sprite->GetTexture()) return Graphic::FillMesh(vertices);
  vertices.Clear();
  const Rect& r = GetRect();
  const float c = r.Center().x, half = r.width * 0.5f;
  const Rect texels = _sprite->TextureRect();
  const Rect u = _sprite->UvRect();

  float w = texels.width * aspectRatio;
  if (keepAspectRatio) w *= r.height / texels.height;
  // A flat rectangle makes the tile width 0 and the tile count unbounded: draw nothing then, as
  // for a sprite without width. The negated test also catches a width that is not a number.
  if (!(w > 0)) return;
  const float tiles = std::ceil(half / w);
  if (!(tiles >= 0) || tiles > kMaxTiles) return;
  const int n = static_cast<int>(tiles);

  const Color32 white = kWhite;
  for (int j = 0; j <= n; ++j) {
    const float offset = std::min(half, w * static_cast<float>(j));
    const float t = std::fmod(offset / w + 1, 2.0f);
    const float uj = u.XMin() + std::abs(t - 1) * u.width;
    vertices.AddVertex(
        {.position = {c + offset, r.YMin(), 0}, .color = white, .uv0 = {uj, u.YMin()}});
    vertices.AddVertex(
        {.position = {c + offset, r.YMax(), 0}, .color = white, .uv0 = {uj, u.YMax()}});
    vertices.AddVertex(
        {.position = {c - offset, r.YMax(), 0}, .color = white, .uv0 = {uj, u.YMax()}});
    vertices.AddVertex(
        {.position = {c - offset, r.YMin(), 0}, .color = white, .uv0 = {uj, u.YMin()}});
  }
  for (int k = 0; k < n; ++k) {
    const int q = 4 * k;
    vertices.AddTriangle(q + 1, q + 4, q);
    vertices.AddTriangle(q + 1, q + 5, q + 4);
    vertices.AddTriangle(q + 2, q + 3, q + 7);
    vertices.AddTriangle(q + 2, q + 7, q + 6);
  }
}

}  // namespace skerwind

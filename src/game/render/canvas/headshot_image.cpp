/*
 * Builds a head's quad from its sprite's texture rectangle and hands the tint to the renderer.
 * `FillMesh` supplies the geometry, while `UpdateMaterial` sets the colour separately.
 */
#include "game/render/canvas/headshot_image.h"

#include "engine/core/reflect.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(HeadshotImage) {
  declare.Field("sprite", &Self::_sprite);
  FIELDS(flipX);
}

void HeadshotImage::UpdateMaterial() {
  Graphic::UpdateMaterial();
  renderer.color = GetColor();
}

Ref<Texture> HeadshotImage::MainTexture() const {
  return _sprite ? _sprite->GetTexture() : nullptr;
}

Ref<Material> HeadshotImage::DefaultMaterial() const { return Material::Shared("canvas/headshot"); }

void HeadshotImage::FillMesh(VertexList& vertices) {
  // Clearing before the check leaves an empty mesh when there is no sprite or texture.
  vertices.Clear();
  if (!_sprite || !_sprite->GetTexture()) return;
  const Rect r = GetRect();
  const Rect u = _sprite->UvRect();
  // For a sprite spanning 0.25 to 0.5, the left edge samples 0.5 unless `flipX` is set, when it
  // samples 0.25.
  const float left = flipX ? u.XMin() : u.XMax();
  const float right = flipX ? u.XMax() : u.XMin();
  const struct {
    Vec2 position, uv0, uv1;
  } corners[] = {{{r.XMin(), r.YMin()}, {left, u.YMin()}, {0, 0}},
                 {{r.XMax(), r.YMin()}, {right, u.YMin()}, {1, 0}},
                 {{r.XMin(), r.YMax()}, {left, u.YMax()}, {0, 1}},
                 {{r.XMax(), r.YMax()}, {right, u.YMax()}, {1, 1}}};
  for (const auto& corner : corners) {
    CanvasVertex vertex;
    vertex.position = {corner.position, 0};
    // Vertices stay white because the tint travels through `renderer.color`.
    vertex.color = Color32(kWhite);
    vertex.uv0 = corner.uv0;
    vertex.uv1 = corner.uv1;
    vertices.AddVertex(vertex);
  }
  // Both triangles share the diagonal 1-2 and wind the same way.
  vertices.AddTriangle(0, 2, 1);
  vertices.AddTriangle(1, 2, 3);
}

}  // namespace skerwind

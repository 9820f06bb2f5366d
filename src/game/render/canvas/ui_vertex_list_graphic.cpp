/*
 * Marks the vertices or the material dirty when the content or colour changes; the tint reaches
 * the renderer only in the material update.
 */
#include "game/render/canvas/ui_vertex_list_graphic.h"

#include "engine/gfx/texture.h"

namespace skerwind {

DECLARE(UIVertexListGraphic) { FIELDS(texture); }

void UIVertexListGraphic::Clear() {
  verts->clear();
  tris.clear();
  SetVerticesDirty();
}

void UIVertexListGraphic::SetColor(Color value) {
  Graphic::SetColor(value);
  SetMaterialDirty();
}

void UIVertexListGraphic::UpdateMaterial() {
  Graphic::UpdateMaterial();
  renderer.color = GetColor();
}

}  // namespace skerwind

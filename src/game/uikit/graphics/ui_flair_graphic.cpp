/*
 * Draws a sprite's outline as one, two or four copies and can play it in and out over time. The
 * outline is first scaled into a unit square, which is kept until the sprite changes, and AddVerts
 * then stretches that square over an area of the rectangle. The playing routine only sets progress
 * and fade, which each copy carries to the material.
 */
#include "game/uikit/graphics/ui_flair_graphic.h"

#include "engine/core/time.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(UiFlairGraphic) { FIELDS(sprite, progress, fade, mode); }

Routine<> UiFlairGraphic::PlayOnceEnumerator(float inTime, float waitTime, float outTime) {
  for (float t = 0; t < inTime; t += Time::UnscaledDelta()) {
    SetProgress(t);
    co_yield NextFrame{};
  }
  SetProgress(1);
  for (float t = 0; t < waitTime; t += Time::UnscaledDelta()) co_yield NextFrame{};
  for (float t = 0; t < outTime; t += Time::UnscaledDelta()) {
    SetFade(t);
    co_yield NextFrame{};
  }
  SetFade(1);
  co_yield NextFrame{};
}

void UiFlairGraphic::FillMesh(VertexList& vertices) {
  if (!(progress > 0 && fade < 1 && GetColor().a > 0)) return;
  if (!sprite) return Graphic::FillMesh(vertices);
  MaybeSetupArrays();
  const Rect& rect = GetRect();
  if (mode == Mode::None) return AddVerts(vertices, rect);
  const auto addPair = [&](float y, float height) {
    AddVerts(vertices, {rect.XMin(), y, rect.width / 2, height});
    // Starting at the right edge with a negative width mirrors the copy: in a rectangle from 0 to
    // 100, a unit x of 0.2 lands at 10 on the left and at 90 here.
    AddVerts(vertices, {rect.XMax(), y, -rect.width / 2, height});
  };
  if (mode == Mode::Mirror) return addPair(rect.YMin(), rect.height);
  addPair(rect.Center().y, rect.height / 2);
  addPair(rect.Center().y, -rect.height / 2);
}

Ref<Texture> UiFlairGraphic::MainTexture() const { return sprite ? sprite->GetTexture() : nullptr; }

Ref<Material> UiFlairGraphic::DefaultMaterial() const { return Material::Shared("canvas/flair"); }

void UiFlairGraphic::MaybeSetupArrays() {
  // FillMesh returns earlier without a sprite, so a match here means that unitMesh is already
  // built.
  if (std::exchange(lastSprite, sprite) == sprite) return;
  const Geometry& outline = sprite->GetGeometry();
  const Rect bounds = sprite->LocalRect();
  unitMesh = {.indices = outline.indices};
  for (int i = 0; i < outline.VertexCount(); ++i) {
    const Vec2 position = (Vec2(outline.positions[i]) - bounds.Min()) / bounds.Size();
    unitMesh.AddVertex({.position = {position, 0}, .uv0 = outline.uvs[0].at(i)});
  }
}

void UiFlairGraphic::AddVerts(VertexList& vertices, const Rect& area) const {
  vertices.AddStream(unitMesh.vertices, unitMesh.indices);
  // Only the copy just added is moved; the earlier ones already lie in place.
  for (CanvasVertex& vertex : std::span(vertices.vertices).last(unitMesh.vertices.size())) {
    vertex.position = {area.Min() + Vec2(vertex.position) * area.Size(), 0};
    vertex.color = GetColor();
    vertex.uv1 = {progress, fade};
  }
}

}  // namespace skerwind

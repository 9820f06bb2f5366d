/*
 * Collects graphics whose look has changed and rebuilds them together in `RebuildDirty`. The
 * setters only raise a dirty flag and queue the graphic, so many changes between two rebuilds cost
 * one fill. Material and vertices have flags of their own, while layout changes go straight to
 * `Layout`.
 */
#include "engine/canvas/graphics/graphic.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_walk.h"
#include "engine/canvas/graphics/mesh_effect.h"
#include "engine/canvas/layout/layout.h"
#include "engine/core/world.h"
#include "engine/gfx/material.h"

namespace engine {
namespace {

std::vector<Ref<Graphic>> dirtyGraphics;
/// The queue of the last rebuild, emptied, kept for its memory: a steady frame allocates nothing.
std::vector<Ref<Graphic>> spareQueue;

const RegisterSystem kForgetGraphics(Phase::Reset, [] { dirtyGraphics.clear(); });

}  // namespace

DECLARE(Graphic) {
  FIELDS(color, material, takesHits);
  OPERATIONS(SetColor, SetAlpha, SetVerticesDirty);
}

DECLARE(EmptyGraphic) {}

int Graphic::RebuildDirty() {
  int filled = 0;
  // Rebuilds may queue graphics for the next round.
  std::vector<Ref<Graphic>> queue = std::exchange(dirtyGraphics, std::exchange(spareQueue, {}));
  for (const Ref<Graphic>& graphic : queue) {
    if (!graphic) continue;
    // Cleared before the rebuild, so that a graphic marked dirty during it can join the next
    // round.
    graphic->isQueued = false;
    // Its dirty flags stay set; `OnEnable` queues it again.
    if (!graphic->IsActiveAndEnabled()) continue;
    Guarded("a graphic's rebuild", [&] {
      if (std::exchange(graphic->materialIsDirty, false)) graphic->UpdateMaterial();
      // A change of material alone keeps the mesh, and is not counted.
      if (!std::exchange(graphic->verticesAreDirty, false)) return;
      graphic->RebuildMesh();
      ++filled;
    });
  }
  queue.clear();
  // The two lists take turns as queue and spare. Should a nested rebuild have left a spare
  // already, the larger one is kept.
  if (queue.capacity() > spareQueue.capacity()) spareQueue = std::move(queue);
  return filled;
}

void Graphic::SetColor(Color value) { ChangeVertices(color, value); }

void Graphic::SetMaterial(Ref<Material> value) {
  if (std::exchange(material, value) != value) SetMaterialDirty();
}

Ref<Canvas> Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(Inactive::Include); }

void Graphic::SetVerticesDirty() {
  verticesAreDirty = true;
  Enqueue();
}

void Graphic::SetMaterialDirty() {
  materialIsDirty = true;
  Enqueue();
}

void Graphic::SetLayoutDirty() {
  if (const RectTransform* rect = RectOf(*sceneObject)) Layout::MarkDirty(*rect);
}

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetMaterialDirty();
  SetLayoutDirty();
}

void Graphic::JoinWalk(CanvasWalk& walk) { walk.graphic = this; }

void Graphic::FillMesh(VertexList& vertices) { vertices.AddQuad(GetRect(), color); }

void Graphic::UpdateMaterial() {
  renderer.material = GetMaterial();
  renderer.texture = MainTexture();
}

Ref<Material> Graphic::DefaultMaterial() const { return Material::Shared("canvas/plain"); }

// The order of the tests matters: `isQueued` must not be set for an inactive graphic, which is not
// in the queue and could then never enter it.
void Graphic::Enqueue() {
  if (IsActiveAndEnabled() && !std::exchange(isQueued, true)) dirtyGraphics.push_back(this);
}

void Graphic::RebuildMesh() {
  static VertexList spare;
  static std::vector<Ref<IMeshEffect>> spareEffects;
  // Taken for the while, as a fill may have other graphics rebuilt.
  VertexList mesh = std::exchange(spare, {});
  std::vector<Ref<IMeshEffect>> effects = std::exchange(spareEffects, {});
  mesh.Clear();
  geometry.Clear();
  // A rectangle of negative size is not filled, but the effects still run, on an empty mesh.
  if (GetRect().width >= 0 && GetRect().height >= 0) FillMesh(mesh);
  GetComponents(effects);
  // Each effect works on what the one before it left.
  for (const Ref<IMeshEffect>& effect : effects) effect->ModifyMesh(mesh);
  mesh.CopyTo(geometry);
  spare = std::move(mesh);
  // Emptied first, so that the spare keeps memory but no handles.
  effects.clear();
  spareEffects = std::move(effects);
}

}  // namespace engine

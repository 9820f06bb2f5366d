/*
 * Keeps the enabled renderers in one map and, for a camera, asks those whose layer is in its mask
 * to add their draws. Subclasses hand a draw item to `AddForEachMaterial` or `AddAsSprite`, which
 * fill in its material and properties.
 */
#include "engine/gfx/renderer.h"

#include "engine/content/value_reader.h"
#include "engine/core/clone.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"

namespace engine {
namespace {

std::map<uint64_t, Ref<Renderer>> shown;
uint64_t lastTicket = 0;

}  // namespace

DECLARE(Renderer) {
  FIELDS(materials, sortingOrder);
  declare.Shorthand("material", [](Renderer& renderer, const Node& node, ValueReader& reader) {
    renderer.materials = {reader.Read<Ref<Material>>(node)};
  });
}

void Renderer::SetMaterial(Ref<Material> material) {
  if (materials.empty()) materials.emplace_back();
  materials.front() = material;
}

Ref<Material> Renderer::OwnMaterial() {
  // Once another material has been put first this fails, so the old copy is destroyed and the new
  // material is copied in turn.
  if (ownMaterial && ownMaterial == GetMaterial()) return ownMaterial;
  Destroy(ownMaterial);
  ownMaterial = Instantiate(GetMaterial());
  SetMaterial(ownMaterial);
  return ownMaterial;
}

// Tickets only grow, so the map's order is that of enabling, and a renderer enabled again moves to
// the end.
void Renderer::OnEnable() { shown[ticket = ++lastTicket] = this; }
void Renderer::OnDisable() { shown.erase(ticket); }
void Renderer::OnDestroy() { Destroy(ownMaterial); }

void Renderer::CollectAll(const Camera& camera, DrawList& list) {
  for (const auto& [ticket, renderer] : shown) {
    if (camera.cullingMask.Has(renderer->sceneObject->layer)) renderer->CollectDraws(camera, list);
  }
}

void Renderer::AddForEachMaterial(DrawItem item, DrawList& list) const {
  item.properties = properties.IsEmpty() ? nullptr : &properties;
  for (const Ref<Material>& material : materials) {
    item.material = material.Get();
    list.Add(item, sortingOrder);
  }
}

void Renderer::AddAsSprite(DrawItem item, DrawList& list) const {
  // An empty handle in first place counts as no material too.
  if (GetMaterial()) return AddForEachMaterial(item, list);
  item.properties = properties.IsEmpty() ? nullptr : &properties;
  item.material = Material::Shared("sprite").Get();
  list.Add(item, sortingOrder);
}

}  // namespace engine

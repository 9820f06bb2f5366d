/*
 * Gathers draw items and puts them in drawing order for a view. `Add` stores a rank beside each
 * item, so `items` and `ranks` must keep the same length and order. The lists handed out point
 * into `items`: finish with them before changing the list.
 */
#include "engine/gfx/draw_list.h"

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"

namespace engine {
namespace {

// The material fills the upper half, so sorting brings equal materials together and, within those,
// equal textures.
uint64_t LookOf(const DrawItem& item) {
  const Texture* texture = item.texture;
  if (!texture && item.properties) texture = item.properties->GetTexture(kMainTexId).Get();
  return uint64_t{item.material->Id().slot} << 32 | (texture ? texture->Id().slot : 0);
}

}  // namespace

void DrawList::Add(const DrawItem& item, int sortingOrder) {
  const Geometry* geometry = item.mesh ? &item.mesh->GetGeometry() : item.geometry;
  if (!geometry || geometry->indices.empty() || !item.material || !item.material->shader) return;
  items.push_back(item);
  items.back().geometry = geometry;
  // In a group the item's own queue, order and position do not count. The group lasts until the
  // next `BeginGroup` or `Clear`.
  ranks.push_back(
      group ? *group
            : Rank{item.material->Queue(), sortingOrder, PositionOf(item.matrix), LookOf(item)});
}

void DrawList::BeginGroup(int queue, int sortingOrder, Vec3 position) {
  group = Rank{queue, sortingOrder, position};
}

std::vector<const DrawItem*> DrawList::InOrderAdded() const {
  std::vector<const DrawItem*> order;
  InOrderAdded(order);
  return order;
}

void DrawList::InOrderAdded(std::vector<const DrawItem*>& into) const {
  into.clear();
  for (const DrawItem& item : items) into.push_back(&item);
}

void DrawList::Clear() {
  items.clear();
  ranks.clear();
  group.reset();
}

std::vector<const DrawItem*> DrawList::Sorted(const Mat4& view) const {
  using Key = std::tuple<int, int, float, uint64_t, const DrawItem*>;
  std::vector<Key> keys;
  keys.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Rank& rank = ranks[i];
    const bool opaque = rank.queue <= kLastOpaqueQueue;
    // Negated so that the farthest comes first: z = 10 gives -10 and sorts before -2. Opaque items
    // sort by look instead.
    const float nearness = opaque ? 0 : -MultiplyPoint(view, rank.position).z;
    // A NaN would break the strict ordering that sorting relies on.
    keys.emplace_back(rank.queue, rank.sortingOrder, std::isnan(nearness) ? 0 : nearness,
                      opaque ? rank.look : 0, &items[i]);
  }
  std::ranges::sort(keys);
  std::vector<const DrawItem*> order;
  for (const Key& key : keys) order.push_back(std::get<const DrawItem*>(key));
  return order;
}

std::vector<RegisterDrawSource::Collect>& RegisterDrawSource::All() {
  static std::vector<Collect> sources;
  return sources;
}

std::multimap<int, RegisterOverlay::Collect>& RegisterOverlay::All() {
  static std::multimap<int, Collect> overlays;
  return overlays;
}

}  // namespace engine

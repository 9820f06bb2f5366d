/*
 * Turns a squad level into one entry of a list, which is an event to raise or a mesh or sprite to
 * hand to the component that draws it. One clamped lookup serves all three, and an empty list
 * changes nothing.
 */
#include "game/units/level_parts.h"

#include <algorithm>

#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite_renderer.h"

namespace skerwind {

DECLARE(LevelColorer) { FIELDS(hero); }
DECLARE(LevelEvent) { FIELDS(events); }
DECLARE(LevelMesh) { FIELDS(meshes); }
DECLARE(LevelSprite) { FIELDS(sprites); }

int LevelEntry(int index, size_t count) {
  if (count == 0 || index < 0) return -1;
  // With three entries, level 5 gives min(5, 2) = 2.
  return std::min(index, static_cast<int>(count) - 1);
}

void LevelEvent::OnSetLevel(Ref<Agent>, int level) {
  if (const int at = LevelEntry(level, events.size()); at >= 0) events[at]();
}

void LevelMesh::OnSetLevel(Ref<Agent>, int level) {
  // Level 0 would give -1, which LevelEntry refuses, hence the floor at 0.
  const int at = LevelEntry(std::max(0, level - 1), meshes.size());
  if (at < 0) return;
  if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>()) filter->mesh = meshes[at];
}

void LevelSprite::OnSetLevel(Ref<Agent>, int level) {
  const int at = LevelEntry(std::max(0, level - 1), sprites.size());
  if (at < 0) return;
  if (const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>())
    renderer->sprite = sprites[at];
}

}  // namespace skerwind

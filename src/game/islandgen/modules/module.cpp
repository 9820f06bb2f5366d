/*
 * Holds a module's cells and expands them into one oriented module for each of its transform
 * settings. It also answers which world positions the module covers, keeps a cached hash of its
 * sets' names, and makes copies of its attached object on demand.
 */
#include "game/islandgen/modules/module.h"

#include "engine/core/clone.h"
#include "engine/math/hash.h"
#include "game/islandgen/modules/module_set.h"

namespace skerwind {

DECLARE(Module) {
  FIELDS(isNull, bounds, cells, beachLength, objectToCopy, meshFilters, orientationSettings,
         placementToShow);
}

Module::Module() {
  for (const float mirror : {1.0f, -1.0f}) {
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
      // Indices 0 to 3 are the plain turns and 4 to 7 the mirrored ones, so index 5 is mirrored in
      // x with a yaw of 90.
      orientationSettings.push_back({.scale = {mirror, 1, 1}, .rotation = {0, yaw, 0}});
    }
  }
}

int Module::GetSetKey() {
  // Reading the flag also clears it, so the names are hashed again only after `MarkDirty`, which a
  // `ModuleSet` calls when it adds itself.
  if (std::exchange(dirtyKey, false)) {
    std::string names;
    for (const Ref<ModuleSet>& set : sets) names += set->Name();
    setKey = HashCode(names);
  }
  return setKey;
}

bool Module::Contains(Vec3 worldPosition) const {
  // Cells are centred on whole numbers, so rounding finds the cell round a point: a local x of 1.4
  // belongs to cell 1.
  const Vec3 cellPosition(RoundToInt(transform->InverseTransformPoint(worldPosition)));
  return std::ranges::count(cells, cellPosition, &Cell::pos) > 0;
}

Ref<SceneObject> Module::GetOrGreateObjectToCopy() {
  if (!objectToCopy) objectToCopy = SceneObject::Create(Name(), transform);
  return objectToCopy;
}

Ref<SceneObject> Module::GetSceneObject(const TransformSettings& settings) const {
  if (!objectToCopy) return nullptr;
  const Ref<SceneObject> copy = Instantiate(objectToCopy);
  settings.ApplyLocal(*copy->transform);
  return copy;
}

void Module::Orient() {
  if (cells.empty()) Fail("the module '{}' has no cells", Name());
  orientations.clear();
  // Growing would copy each one made so far, as vectors do with what may throw on being moved.
  orientations.reserve(orientationSettings.size());
  for (const TransformSettings& settings : orientationSettings) {
    // The size before the insertion is the new element's index, which keeps `index` equal to its
    // place in the list.
    orientations.emplace_back(this, settings, static_cast<int>(orientations.size()));
  }
}

}  // namespace skerwind

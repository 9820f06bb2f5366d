#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/islandgen/modules/cell.h"
#include "game/islandgen/modules/oriented_module.h"

namespace skerwind {

class ModuleSet;

/// A piece of island that fills one or more cells of the grid. docs/islands.md says what one
/// must be like.
class Module : public Component {
 public:
  REFLECT(Module, Component);

  using Cell = catalogue::Cell;

  Module();

  /// A hash of the names of its sets, in order.
  int GetSetKey();
  void MarkDirty() { dirtyKey = true; }
  bool Contains(Vec3 worldPosition) const;
  Ref<SceneObject> GetOrGreateObjectToCopy();
  /// A new copy of `objectToCopy`, without a parent; empty when there is nothing to copy.
  Ref<SceneObject> GetSceneObject(const TransformSettings& settings) const;
  /// Fills `orientations` from `cells` and `orientationSettings`.
  void Orient();

  bool isNull = false;  ///< The air, which joins no set.
  Bounds bounds;
  std::vector<Cell> cells;  ///< Emptied once the catalogue is prepared.
  float beachLength = 0;
  Ref<SceneObject> objectToCopy;  ///< Its house or props; never its terrain.
  /// Its terrain, in module space. The material of each part's renderer says what the part is for.
  std::vector<Ref<MeshFilter>> meshFilters;
  /// By default the four turns about y, each also mirrored.
  std::vector<TransformSettings> orientationSettings;
  int placementToShow = 0;

  // What preparing the catalogue works out.
  std::vector<OrientedModule> orientations;  ///< Handed on to the placements.
  std::vector<Ref<ModuleSet>> sets;
  bool house = false;
  int goldCount = 0;
  bool forcedNavigability = false;  ///< May only be placed as part of the walkable area.

 private:
  bool dirtyKey = true;
  int setKey = 0;
};

}  // namespace skerwind

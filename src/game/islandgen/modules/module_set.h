#pragma once

#include <string>
#include <vector>

#include "engine/gfx/gizmos.h"
#include "engine/math/bounds.h"
#include "game/islandgen/modules/module_processor.h"

namespace skerwind {

class SetRule;

/// Gathers the modules that have a cell in one of its boxes, and puts the rules on its object over
/// them. A disabled set keeps its members off every island whose tile sets do not name it.
class ModuleSet : public ModuleProcessor, public IDrawGizmos {
 public:
  REFLECT(ModuleSet, ModuleProcessor);

  enum class Mode { Enabled, Disabled };

  bool IsEnabledByDefault() const { return defaultMode == Mode::Enabled; }
  bool ContainsModule(const Module& module) const;

  void PreProcessModules(std::span<const Ref<Module>> candidates) override;
  /// Moves its origin to the whole-numbered middle of its boxes, and leaves those where they are.
  void CenterPivot();
  void OnDrawGizmos() override;
  void DrawBoxes(Color pen) const;

  Color color = kWhite;
  Mode defaultMode = Mode::Enabled;
  std::vector<Bounds> bounds{Bounds(kZero, Vec3(2))};

  // What preparing the catalogue works out.
  std::string cachedName;
  std::vector<Ref<Module>> modules;
  std::vector<Ref<SetRule>> rules;

 private:
  bool Encloses(const Module& module) const;
};

/// A component that belongs to the set on its object.
class ModuleSetComponent : public Component {
 public:
  REFLECT(ModuleSetComponent, Component);

  Ref<ModuleSet> GetModuleSet();

 private:
  Ref<ModuleSet> moduleSet;
};

}  // namespace skerwind

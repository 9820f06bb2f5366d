#pragma once

#include "game/islandgen/modules/claim.h"
#include "game/islandgen/modules/module_processor.h"

namespace skerwind {

/// What the grid's border must show at sea level: the keys of the first member of its object's set.
class EdgeModules : public ModuleProcessor {
 public:
  REFLECT(EdgeModules, ModuleProcessor);

  void PostProcessModules(std::span<const Ref<Module>> modules) override;
  bool Fits(int key, int side) const { return keys[side] == key; }

  Claim::BySide<int> keys{};
};

}  // namespace skerwind

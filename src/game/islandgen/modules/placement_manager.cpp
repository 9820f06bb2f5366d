#include "game/islandgen/modules/placement_manager.h"

#include "engine/content/content.h"

#include "game/islandgen/modules/edge_modules.h"
#include "game/islandgen/modules/module_set.h"
#include "game/islandgen/solver/set_up_shelf.h"

namespace skerwind {
namespace {

// The kit's recipe is for the baker; the game reads the scene "Modules" that it bakes.
const RegisterContentFolder kKitFolder("modules", [] {});

}  // namespace

DECLARE(PlacementManager) {
  FIELDS(moduleFbx, moduleContainer, moduleSetContainer, allModules, lowEdge);
}

void PlacementManager::OnCreate() {
  Singleton::OnCreate();
  setUps = std::make_shared<SetUpShelf>();
  OnPostprocessScene();
}

void PlacementManager::OnPostprocessScene() {
  if (allModules.empty()) return;
  const auto processors = GetComponentsInChildren<ModuleProcessor>();
  moduleSets = moduleSetContainer->GetComponentsInChildren<ModuleSet>();
  for (const Ref<Module>& module : allModules) module->Orient();
  for (const auto& processor : processors) processor->PreProcessModules(allModules);
  for (const auto& processor : processors) processor->PostProcessModules(allModules);
  AddAllModules();
  MakeKeysDense();
  // Not left for the first frame: a solver may be started before it.
  for (Placement& placement : all) placement.SetupClaimDict();
}

void PlacementManager::AddAllModules() {
  // Placements are copied, not moved, when their vector grows, so the first pass counts them: each
  // orientation's placement, numbered in the order in which their keys first come.
  std::unordered_map<int, size_t> placementOfKey;
  std::vector<size_t> placementOf;
  for (const Ref<Module>& module : allModules) {
    for (const OrientedModule& oriented : module->orientations) {
      // Both keys are hashes over every int; their sum wraps round.
      const int key = static_cast<int>(static_cast<uint32_t>(module->GetSetKey()) +
                                       static_cast<uint32_t>(oriented.key));
      placementOf.push_back(
          placementOfKey.try_emplace(key, all.size() + placementOfKey.size()).first->second);
    }
  }
  all.reserve(all.size() + placementOfKey.size());
  auto placement = placementOf.begin();
  for (const Ref<Module>& module : std::exchange(allModules, {})) {
    for (OrientedModule& oriented : std::exchange(module->orientations, {})) {
      const size_t index = *placement++;
      if (index == all.size()) {
        all.emplace_back(std::move(oriented));
      } else {
        all[index].Append(std::move(oriented));
      }
    }
    module->cells.clear();
  }
}

void PlacementManager::MakeKeysDense() {
  std::unordered_map<int, int> indices;
  const auto makeDense = [&](Claim::BySide<int>& keys) {
    for (int& key : keys) key = indices.try_emplace(key, indices.size()).first->second;
  };
  for (Placement& placement : all) {
    for (OrientedModule& oriented : placement.modules) {
      for (Claim& claim : oriented.claims) makeDense(claim.keys);
    }
  }
  makeDense(lowEdge->keys);
  maxKeyCount = static_cast<int>(indices.size());
}

}  // namespace skerwind

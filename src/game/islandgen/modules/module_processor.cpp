/*
 * Moves the assigner's children under the copyable objects of the modules whose cells contain
 * them; a child that stands in no module stays where it is.
 */
#include "game/islandgen/modules/module_processor.h"

#include "game/islandgen/modules/module.h"

namespace skerwind {

DECLARE(ModuleProcessor) {}
DECLARE(ChildAssigner) {}

void ChildAssigner::PreProcessModules(std::span<const Ref<Module>> modules) {
  // A list held apart from the hierarchy, so giving children new parents does not disturb the
  // loop.
  const std::vector<Ref<Transform>> children = transform->Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    for (const Ref<Module>& module : modules) {
      if (module->Contains((*child)->Position())) {
        (*child)->SetParent(module->GetOrGreateObjectToCopy()->transform);
      }
    }
  }
}

}  // namespace skerwind

#pragma once

#include <span>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class Module;

/// Takes part in preparing the catalogue. All first steps run before any second one.
class ModuleProcessor : public Component {
 public:
  REFLECT(ModuleProcessor, Component);

  virtual void PreProcessModules(std::span<const Ref<Module>> modules) {}
  virtual void PostProcessModules(std::span<const Ref<Module>> modules) {}
};

/// Hands each of its children to the module that it stands in, to be copied with it.
class ChildAssigner : public ModuleProcessor {
 public:
  REFLECT(ChildAssigner, ModuleProcessor);

  void PreProcessModules(std::span<const Ref<Module>> modules) override;
};

}  // namespace skerwind

#pragma once

#include "game/render/shader_constants.h"

namespace skerwind {

/// Adds its modifiers to the `ShaderConstants` while it is enabled, all weighted by `alpha`.
class ShaderConstantsOverride : public Component {
 public:
  REFLECT(ShaderConstantsOverride, Component);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  float alpha = 1;
  std::vector<std::shared_ptr<ShaderConstants::Modifier>> modifiers;
};

}  // namespace skerwind

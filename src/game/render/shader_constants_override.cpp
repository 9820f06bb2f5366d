/*
 * Shares its modifier objects with ShaderConstants instead of copying them, so an alpha written in
 * Update is what the next LateUpdate composes with.
 */
#include "game/render/shader_constants_override.h"

namespace skerwind {

DECLARE(ShaderConstantsOverride) { FIELDS(alpha, modifiers); }

void ShaderConstantsOverride::OnEnable() {
  if (const Ref<ShaderConstants> constants = ShaderConstants::Instance()) {
    std::ranges::copy(modifiers, std::back_inserter(constants->modifiers));
  }
}

void ShaderConstantsOverride::Update() {
  for (const auto& modifier : modifiers) modifier->alpha = alpha;
}

void ShaderConstantsOverride::OnDisable() {
  const Ref<ShaderConstants> constants = ShaderConstants::Instance();
  if (!constants) return;
  for (const auto& modifier : modifiers) {
    // Matching is by pointer, so another source's modifier with equal values stays listed.
    const auto listed = std::ranges::find(constants->modifiers, modifier);
    if (listed != constants->modifiers.end()) constants->modifiers.erase(listed);
  }
}

}  // namespace skerwind

#pragma once

#include "engine/core/component.h"
#include "engine/gfx/gizmos.h"
#include "game/prelude.h"

namespace skerwind {

/// Shows a developer what each point of a doubled grid is, where odd coordinates are cell centres.
class VoxelField : public Component, public IDrawGizmos {
 public:
  REFLECT(VoxelField, Component);

  enum class Type { Box, Side, Edge, Corner };

  static Type GetType(Vec3 point);

  void OnDrawGizmosSelected() override;
};

}  // namespace skerwind

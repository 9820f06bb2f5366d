#pragma once

#include <vector>

#include "engine/gfx/shading/property_id.h"
#include "game/units/agent_component.h"

namespace engine {
class MeshRenderer;
}

namespace skerwind {

class BatchedSprite;

/// Shows on a player's soldier how selected and how hovered its squad is: the hero's colour and a
/// hover amount, written into the unit's meshes and batched sprites as the squad's states fade.
class AgentSelected : public AgentComponent {
 public:
  REFLECT(AgentSelected, AgentComponent);

  /// Transparent black at 0, else the hero's colour with `f` as its alpha.
  void UpdateSelection(float f);
  void UpdateHover(float h);

  void OnDestroy() override;

  std::vector<Ref<MeshRenderer>> mrs;
  std::vector<Ref<BatchedSprite>> bs;

 protected:
  void Setup() override;

 private:
  /// Writes one shader value into every mesh and sprite of the unit.
  void WriteAll(PropertyId id, Vec4 value);
};

}  // namespace skerwind

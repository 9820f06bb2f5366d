#pragma once

#include <string>

#include "game/navigation/mesh/nav_pos.h"
#include "game/units/agent_component.h"

namespace skerwind {

class SpriteStamp;

/// How a unit that falls on the ground ends: the "Death" clip, whose `Die` event leaves the
/// corpse and its blood and removes the unit.
class Death : public AgentComponent {
 public:
  REFLECT(Death, AgentComponent);

  /// The clip's event: ends the death where the unit lies.
  void Die();
  /// Ends the death at `p`, or where the unit lies when `p` is not valid. Only the first call
  /// counts: a unit leaves one corpse.
  void Die(NavPos p);

  /// The decal that every death on an island stamps, made once under the island's run.
  static inline Ref<SpriteStamp> bloodDecal;

  std::string deathSound = "Sfx/English/Militia/Die";
  std::string deathSound2 = "Sfx/Juice/Impact";

 protected:
  void Setup() override;

 private:
  static void MakeBloodDecal(const Ref<Agent>& owner);
  void OnDead();
  void LeaveRemains(NavPos p);

  bool done = false;
};

}  // namespace skerwind

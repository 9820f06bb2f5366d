#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

class EnglishSquad;
class Island;

/// The part of a hero upgrade that joins the hero's squad: a copy of it lives under the squad's
/// upgrade manager for as long as the squad does.
class UpgradeComponent : public Component {
 public:
  REFLECT(UpgradeComponent, Component);

  /// Stores the squad, its island, the level and the name, then runs `OnSquadSpawn`.
  void DoSquadSpawnAction(Ref<EnglishSquad> owner, int upgradeLevel);
  /// The level is over, for the reason given.
  virtual void LevelEnded(int reason) {}
  /// The evacuation answers whether its squad is past asking to leave.
  virtual bool IsFleeing() const { return false; }

  Ref<EnglishSquad> enSquad;
  Ref<Island> island;
  int level = 0;
  std::string upgradeName;

 protected:
  virtual void OnSquadSpawn() {}
};

/// An upgrade the player sets off: at most one of a squad's runs at a time.
class ActiveAbility : public UpgradeComponent {
 public:
  REFLECT(ActiveAbility, UpgradeComponent);

  virtual void Cancel() {}

  bool blocksMove = false;   ///< While it runs the squad takes no move orders.
  bool isCancelable = true;  ///< Another ability may cut it short.
};

}  // namespace skerwind

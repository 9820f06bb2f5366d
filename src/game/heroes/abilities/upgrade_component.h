#pragma once

#include <optional>
#include <string>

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

  bool hasLimitedCharges() const { return _chargesPerIsland > 0; }
  int chargesRemaining() const { return _chargesRemaining; }
  int numberCharges() const { return _chargesPerIsland; }
  bool isOutOfCharges() const { return _chargesPerIsland >= 1 && _chargesRemaining < 1; }
  bool hasCooldown() const { return _cooldownPeriod > 0; }
  float cooldownPeriod() const { return _cooldownPeriod; }
  /// Never below none left; taking charges away lowers the charges of an island with them.
  void AddCharges(int numToAdd);
  void modifyCooldown(float multiplier) { _cooldownPeriod *= multiplier; }
  /// A banned ability stays blocked for the rest of the squad's life.
  void BanAbility(std::string tooltipTerm, std::string paramName = {}, std::string paramValue = {});
  bool isBanned() const { return bannedTooltip.has_value(); }

  bool blocksMove = false;    ///< While it runs the squad takes no move orders.
  bool isCancelable = true;   ///< Another ability may cut it short.
  int _chargesPerIsland = 0;  ///< Uses on each island; none or fewer is unlimited.
  int _chargesRemaining = 0;
  float _cooldownPeriod = 30;
  std::optional<std::string> bannedTooltip;
  std::optional<std::string> bannedParamName;
  std::optional<std::string> bannedParamValue;

 protected:
  void OnSquadSpawn() override { _chargesRemaining = _chargesPerIsland; }
};

}  // namespace skerwind

#pragma once

#include <limits>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/color.h"
#include "game/foundation/records/shared.h"
#include "game/input/level/cursor_manager.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

class AgentState;
class EnglishSquad;
class IPathTarget;
class Island;
class IslandGameplayManager;
class IslandUINotification;
class IslandUINotificationManager;
class SquadUpgradeManager;
class WorldSpaceCursorIconPool;

/// The part of a hero upgrade that joins the hero's squad: a copy of it lives under the squad's
/// upgrade manager for as long as the squad does.
class UpgradeComponent : public Component {
 public:
  REFLECT(UpgradeComponent, Component);

  /// Stores the squad, its island, the level and the name, then sets the upgrade up.
  void DoSquadSpawnAction(Ref<EnglishSquad> owner, int level);
  /// The level is over, for the reason given.
  virtual void LevelEnded(int reason) {}
  /// The evacuation answers whether its squad is past asking to leave.
  virtual bool IsFleeing() const { return false; }

  /// None once the squad is gone.
  Ref<EnglishSquad> squad() const { return _squad; }
  Ref<Island> island() const { return _island; }

  Ref<EnglishSquad> _squad;
  Ref<Island> _island;
  int upgradeLevel = 0;   ///< 0 for the upgrades every squad has.
  std::string nameCache;  ///< The object's name at spawn; the ability's states carry it.

 protected:
  virtual void DoSquadSpawnAction_Implementation() = 0;
};

/// An upgrade the player sets off from its button: it has charges for each island, a cooldown, an
/// effect that may run for a while, and its own states in the squad's state tree. At most one of a
/// squad's abilities runs at a time.
class ActiveAbility : public UpgradeComponent {
 public:
  REFLECT(ActiveAbility, UpgradeComponent);

  static constexpr const char* cooldownToolTipText = "UPGRADES/COMMON/TOOLTIPS/COOLDOWN";
  static constexpr const char* outOfChargesToolTipText = "UPGRADES/COMMON/TOOLTIPS/ZERO_CHARGE";
  static constexpr const char* abilityInUseToolTipText = "UPGRADES/COMMON/TOOLTIPS/ABILITY_IN_USE";

  // What the button shows.
  const std::string& abilityNameTerm() const { return _abilityNameTerm; }
  Color buttonColor() const { return _buttonColor; }
  Color cooldownCompleteColor() const { return _cooldownCompleteColor; }
  Ref<Sprite> iconSprite() const { return _iconSprite; }

  /// Seconds; without a set duration, longer than any play.
  float effectDuration() const {
    return _effectDuration >= 0 ? _effectDuration : std::numeric_limits<float>::max();
  }
  float timeWhenEffectWearsOff() const { return _timeWhenEffectWearsOff; }
  bool isActive() const;
  /// A second press on the button ends the running effect.
  bool isCancelable() const { return _isCancelable && isActive(); }
  int numberCharges() const { return _chargesPerIsland; }
  bool hasLimitedCharges() const { return _chargesPerIsland > 0; }
  int chargesRemaining() const { return _chargesRemaining; }
  bool isOutOfCharges() const { return _chargesPerIsland >= 1 && _chargesRemaining < 1; }
  float cooldownPeriod() const { return _cooldownPeriod; }
  bool hasCooldown() const { return _cooldownPeriod > 0; }
  bool isCoolingDown() const;
  /// The whole period while the cooldown is off.
  float cooldownRemaining() const;
  float cooldownRatioRemaining() const;
  /// Neither running nor cooling down.
  bool idle() const;
  bool isBanned() const { return bannedTooltip.has_value(); }
  /// Blocked, and another of the squad's abilities runs and cannot be cut short.
  bool isBlockedByOther() const;

  void LevelEnded(int reason) override;
  /// The button was confirmed; abilities that act at once do it here.
  virtual void OnConfirmed() = 0;
  /// Whether the button is shown.
  virtual bool CanDisplay() const { return true; }
  /// Every frame while the squad is selected.
  virtual void UpdateSquadSelected() {}
  /// The ability confirms itself through its own cursor, so the button's confirm leaves it be.
  virtual bool WillHandleConfirmation() const { return false; }
  /// While this is the squad's current ability, move orders are refused.
  virtual bool blocksMove() const { return _blocksMove; }
  virtual CursorManager::IPointerCursor* pointerCursor() { return nullptr; }
  virtual CursorManager::IJoystickCursor* joystickCursor() { return nullptr; }
  virtual void SetGameplayManager(Ref<IslandGameplayManager> manager);
  /// Ends the running effect now.
  virtual void Cancel();
  /// The effect's time is up, or it was cancelled.
  virtual void OnEffectEnded();
  virtual bool IsBlocked() const;
  virtual bool IsAvailable() const { return !IsBlocked(); }
  /// Every frame while the button has focus: shows why the ability cannot be used, or what it does.
  virtual void UpdateNotification();
  /// The status term of the notification, empty when none applies.
  virtual std::string GetNotificationTerm(std::optional<std::string>& paramName,
                                          std::optional<std::string>& paramValue) const;

  /// With false, takes the ability's notification down.
  void UpdateNotification(bool canDisplay);
  /// Never below none left; taking charges away lowers the charges of an island with them.
  void AddCharges(int numToAdd);
  void modifyCooldown(float multiplier) { _cooldownPeriod *= multiplier; }
  /// A banned ability stays blocked for the rest of the squad's life.
  void BanAbility(std::string tooltipTerm, std::string paramName = {}, std::string paramValue = {});
  std::optional<std::string> GetBannedAbilityTerm(std::optional<std::string>& paramName,
                                                  std::optional<std::string>& paramValue) const;
  void OnDestroy() override;

  Ref<IslandGameplayManager> islandGameplayManager;
  Ref<IslandUINotificationManager> notificationManager;
  Ref<IslandUINotification> currentNotification;
  Ref<WorldSpaceCursorIconPool> wsCursorIcons;
  Shared<AgentState> focus;         ///< On while the button has focus.
  Shared<AgentState> abilityState;  ///< Holds the two below.
  Shared<AgentState> active;        ///< On while the effect runs.
  Shared<AgentState> cooldown;      ///< On while the ability cools down.

  // Set on each ability's template.
  std::string _abilityNameTerm;
  std::string _tooltipDescription;  ///< Shown when nothing stands in the way.
  Color _buttonColor{154, 35, 35, 1};
  Color _cooldownCompleteColor{200, 120, 120, 1};
  Ref<Sprite> _iconSprite;
  float _effectDuration = 0;  ///< Seconds; none lasts until cancelled or ended by the ability.
  float _timeWhenEffectWearsOff = std::numeric_limits<float>::lowest();
  bool _isCancelable = false;
  int _chargesPerIsland = 0;  ///< Uses on each island; none or fewer is unlimited.
  float _cooldownPeriod = 30;
  bool _cancelMoveOnUse = false;     ///< Using it stops the squad where its hero stands.
  bool _cancelEffectOnMove = false;  ///< A move order ends the running effect.
  bool _blocksMove = false;
  std::string actionConfirmAudioID = "UI/Menu/SelectAbility";
  std::string cooldownCompleteAudioID;  ///< At the standard when the cooldown is over.

  int _chargesRemaining = 0;
  Ref<SquadUpgradeManager> squadUpgradeManager;
  Event<> onActivated;  ///< At the end of every activation.
  std::optional<std::string> bannedTooltip;
  std::optional<std::string> bannedParamName;
  std::optional<std::string> bannedParamValue;

 protected:
  void DoSquadSpawnAction_Implementation() override;
  /// The ability has just been used.
  void OnActivated();
  /// Ends the running effect at once.
  void OnEnded();

 private:
  void OnPathTargetChanged(Ref<IPathTarget> target);
  void UpdateCooldown();
};

}  // namespace skerwind

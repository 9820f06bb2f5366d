#pragma once

#include <limits>
#include <vector>

#include "engine/core/layers.h"

#include "game/heroes/abilities/targetable_ability.h"
#include "game/input/level/target_weighting.h"

namespace skerwind {

class SquadReplenishLocation;
class WorldSpaceCursorIcon;

class HouseTargetableAbility;

/// The floating icon of a pad cursor that hops between targets: taken from the level's icon pool
/// for the squad at the first target, glided from one target to the next, and let go.
struct HopCursorIcon {
  void Place(ActiveAbility& ability, Vec3 position);
  void Drop();
  /// Sinks it onto the chosen target.
  void Sink(Vec3 position);

  Ref<WorldSpaceCursorIcon> icon;
};

/// The pad's cursor over an ability's targets, the houses of the village or the ships on the shore:
/// it rests on one and hops to the next one the stick points at, one hop for each push, its icon
/// gliding after it. `Ability` lists the targets in `locations` and lights the one the cursor
/// rests on through `SetHoverTarget`.
template <class Ability, class Target>
class HopTargetCursor : public CursorManager::IJoystickCursor {
 public:
  static constexpr float kDeadZone = 0.5f;
  static constexpr float kMaxAngle = 50;

  /// `snapSound` is posted each time the cursor comes to rest on a target.
  HopTargetCursor(Ability& owner, const char* snapSound) : ability(&owner), snapSound(snapSound) {}

  void SetMoveInput(Vec2 input) override;
  void OnSelectButtonUp() override {}
  void SetActive(bool active) override;

  Ref<Target> joystickTarget() const { return _joystickTarget; }
  void SetJoystickTargetValue(Ref<Target> target);
  /// The target it rests on, or else the nearest by path from the hero.
  Ref<Target> GetDefaultJoystickTarget() const;
  void SetJoystickTarget(Ref<Target> target);

  Ability* ability;
  TopDownWeighter joystickWeighter{kMaxAngle, std::numeric_limits<float>::max()};
  Ref<Target> _joystickTarget;
  HopCursorIcon icon;  ///< Over the target it rests on.
  /// The stick has been pushed since it was last centred.
  bool joystickInvalid = false;

 protected:
  /// How many times its path a target counts as far when the cursor picks where to start.
  virtual float DistanceScale(const Target&) const { return 1; }
  /// Whether the target the cursor rests on is lit as the one a select takes.
  virtual bool Lights(const Target&) const { return true; }

 private:
  /// One push of the stick: to the default target, or on to the next one that way.
  void Hop(Vec2 input);

  const char* snapSound;
};

/// The pad's cursor over the village: it starts on the nearest open house.
class HouseTargetingJoystick
    : public HopTargetCursor<HouseTargetableAbility, SquadReplenishLocation> {
 public:
  explicit HouseTargetingJoystick(HouseTargetableAbility& owner);

  void OnSelectButtonDown() override;

 protected:
  /// An unavailable house counts ten thousand times as far.
  float DistanceScale(const SquadReplenishLocation& house) const override;
  bool Lights(const SquadReplenishLocation& house) const override;
};

/// An ability aimed at a house of the village that a squad can go into: replenishing, and calling
/// the villagers out.
class HouseTargetableAbility : public TargetableAbility {
 public:
  REFLECT(HouseTargetableAbility, TargetableAbility);

  static constexpr const char* squadFullToolTipText = "UPGRADES/COMMON/TOOLTIPS/REPLENISH_FULL";
  static constexpr const char* noHousesToolTipText = "UPGRADES/COMMON/TOOLTIPS/REPLENISH_NO_HOUSE";
  static constexpr const char* alreadyHealingToolTipText =
      "UPGRADES/COMMON/TOOLTIPS/REPLENISH_ACTIVE";

  /// While the squad is inside the house it was sent to, and not on its way out.
  bool blocksMove() const override;
  CursorManager::IJoystickCursor* joystickCursor() override { return joystickProxy.get(); }
  bool IsAvailable() const override;
  /// For the developer's console: charges, cooldowns and a full squad no longer hold the ability
  /// back; only a free house is still needed.
  static inline bool alwaysAvailable = false;
  std::string GetNotificationTerm(std::optional<std::string>& paramName,
                                  std::optional<std::string>& paramValue) const override;
  bool isTargeting() const override { return hasFocus() && !locations.empty(); }
  bool HandleScreenSpaceClick(Vec2 screenPos) override;
  /// Highlights the houses the squad could go into now.
  void UpdateTargets() override;
  void ClearTargets() override;
  void UpdateHoverTarget(PointerRationalizer::State state, Vec2 screenPos) override;

  bool IsSquadFullStrength() const;
  bool IsAnyLocationAvailable() const;
  /// The available house under the pointer, or none.
  Ref<SquadReplenishLocation> GetLocationFromScreenPos(Vec2 screenPos) const;
  Ref<SquadReplenishLocation> hoverTarget() const { return _hoverTarget; }
  void SetHoverTarget(Ref<SquadReplenishLocation> value);
  /// The ability's effect on the chosen house.
  virtual void SelectLocation(Ref<SquadReplenishLocation> chosen) = 0;
  void OnDestroy() override;

  LayerMask layerMask;  ///< What a pointer ray may hit on its way to a house.
  std::vector<Ref<SquadReplenishLocation>> locations;
  Ref<SquadReplenishLocation> location;  ///< Where the squad was sent.
  std::unique_ptr<HouseTargetingJoystick> joystickProxy;
  Ref<SquadReplenishLocation> _hoverTarget;

 protected:
  void DoSquadSpawnAction_Implementation() override;
};

}  // namespace skerwind

#pragma once

#include <string>
#include <vector>

#include "game/foundation/access/child_component.h"
#include "game/foundation/states/agent_state.h"
#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/units/attack.h"
#include "game/units/ranged/trajectory_utility.h"
#include "game/units/worry.h"

namespace skerwind {

class Archery;
class ArcheryFocusAbility;
class Arrow;

/// One archer's part of a volley: it takes over his aim and looses his quiver at his own column
/// of the grid laid over the target, an arrow every 0.2 s after a first half second.
class ArcheryFocusComponent : public ChildComponent<Archery> {
 public:
  REFLECT(ArcheryFocusComponent, Component);

  struct Settings {
    REFLECT_FIELDS(Settings, trajectoryCalculator, ammo, attackSettings);

    Ref<TrajectoryUtility> trajectoryCalculator;
    int ammo = 0;  ///< Arrows for each archer.
    AttackSettings attackSettings;
  };

  static constexpr float kFirstShot = 0.5f;
  static constexpr float kShotInterval = 0.2f;

  bool done() const { return settings.ammo < 1; }
  bool IsFocused() const { return focus && focus->IsActive(); }
  void MaybeSetup();
  void ShootAt(Ref<ArcheryFocusAbility> ability, const Settings& volley, Vec3 firstAim, Vec3 step);

  Settings settings;
  float timer = 0;
  Vec3 targetPos{0};
  Vec3 targetDelta{0};
  float order = 0;  ///< Across the volley, from the squad's centre.
  Ref<ArcheryFocusAbility> focusAbility;
  Shared<AgentState> focus;

 private:
  void FocusUpdate();
};

/// Every archer of a squad that is free to act looses a timed rain of arrows over a spot; the
/// arrows that land stun whoever stands within half a unit, and raiders near the spot are warned.
class ArcheryFocusAbility : public NavSpotTargetableAbility, public IThreat {
 public:
  REFLECT(ArcheryFocusAbility, NavSpotTargetableAbility);

  static constexpr float targetRadius = 1;
  static constexpr int kSplashVictims = 4;
  static constexpr float kSplashRadius = 0.5f;

  /// The step across the columns for `count` archers, or between rows for `ammo` arrows.
  static float GridStep(int count) { return (0.1f + 1.5f / count) * 0.5f; }
  /// Aim points of the arrows, archer by archer (columns) and arrow by arrow (rows), round
  /// `target`.
  static std::vector<std::vector<Vec3>> AimGrid(Vec3 target, Vec3 direction, Vec3 tangent,
                                                int count, int ammo);

  bool IsBlocked() const override;
  std::string GetNotificationTerm(std::optional<std::string>& paramName,
                                  std::optional<std::string>& paramValue) const override;
  void OnEffectEnded() override;

  void ModifyArrow(Arrow& arrow);
  void OnArrowHitGround(Ref<Arrow> arrow);

  Vec3 GetPos(const Ref<Agent>& victim) override;
  Vec3 GetThreatDir(const Ref<Agent>& victim) override;
  float GetThreatDistance(const Ref<Agent>& victim) override;
  bool GetTreatValid(const Ref<Agent>& victim) override;

  std::vector<ArcheryFocusComponent::Settings> levelSettings =
      std::vector<ArcheryFocusComponent::Settings>(3);
  ArcheryFocusComponent::Settings settings;
  std::string startAudioId;
  std::string stopAudioId;
  Ref<NavSpot> navSpot;
  Vec3 direction{0, 0, 1};
  Vec3 tangent{1, 0, 0};
  std::vector<Ref<ArcheryFocusComponent>> components;
  int count = 0;
  Vec3 targetPos{0};
  float threatStartTime = 0;
  float threatEndTime = 0;

 protected:
  void DoSquadSpawnAction_Implementation() override;
  void DoTargetedAction(Ref<NavSpot> heroNavSpot, Ref<NavSpot> target) override;

 private:
  void VolleyCheck();
  Vec3 SquadCentre() const;
};

}  // namespace skerwind

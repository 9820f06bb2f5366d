#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/foundation/states/agent_state.h"
#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/spots/nav_spot_target_manager.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"

namespace skerwind {

class Agent;
class EnglishFormationAgent;
class PikeChargeAbility;
class Spear;

/// Decides where a pike charge may go: a spot nearer than `range` across, reached by a straight
/// walk over the mesh.
class LineChargeTargeter : public Component, public ITargeter {
 public:
  REFLECT(LineChargeTargeter, Component);

  bool IsTargetable(const NavSpot& origin, const NavSpot& target, int& currErrorId) override;
  std::string GetErrorTerm(int) override { return NavSpotTargetManager::kNoTargets; }

  float range = 4.5f;  ///< Set from the ability's level at spawn.
};

/// One man's part of a pike charge: he braces, then travels rigidly in his slot round the
/// charge's moving point, spear levelled, and shrugs off blows while he does.
class PikeChargeComponent : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(PikeChargeComponent, AgentComponent);

  inline static const std::string attackPrefix = "Sfx/Ability/PikeCharge";

  Ref<PikeChargeComponent> SetupPikeChargeComponent(Ref<PikeChargeAbility> ability);
  void StartAnticipation(Vec3 direction);
  void StartCharging();
  void AbilityDone();
  Ref<Spear> spear() const { return _spear; }
  bool IsAnticipating() const { return anticipation && anticipation->IsActive(); }
  bool IsCharging() const { return charge && charge->IsActive(); }
  void ModifyAttack(Attack& attack) override;
  /// This pikeman's own thrust at `enemy`, made up but not dealt.
  Attack GetAttack(const Ref<Agent>& enemy);
  void OnDestroy() override;

  Shared<AgentState> pikeCharge, anticipation, charge, travelling, arrived;
  Ref<PikeChargeAbility> pikeChargeAbility;
  Vec3 dir{0, 0, 1};
  Ref<Spear> _spear;
  Ref<EnglishFormationAgent> formation;
  float energy = 1;
  Vec3 positionInFormation{0};

 private:
  void MoveWithCharge();
};

/// A pike squad standing in formation sweeps along a straight line to a spot: it braces for half
/// a second, travels at the level's speed striking each raider it passes once with a force that
/// wanes with every victim, and on arrival knocks back everyone round the end spot.
class PikeChargeAbility : public NavSpotTargetableAbility {
 public:
  REFLECT(PikeChargeAbility, NavSpotTargetableAbility);

  struct Settings {
    REFLECT_FIELDS(Settings, attackSettings, range, speed);

    AttackSettings attackSettings;
    float range = 3.25f;  ///< Across, the farthest spot it may aim at.
    float speed = 4;      ///< Units a second; also the energy won back each second.
  };

  static constexpr float kPrepareSeconds = 0.5f;
  static constexpr float kArrivedSeconds = 0.3f;
  static constexpr float kEnergyLoss = 0.8f;  ///< Kept after each victim.
  static constexpr std::array<const char*, 3> chargeSound = {"Sfx/Ability/PikeCharge/Charge01",
                                                             "Sfx/Ability/PikeCharge/Charge02",
                                                             "Sfx/Ability/PikeCharge/Charge03"};

  void UpdateSquadSelected() override;
  bool IsBlocked() const override;
  std::string GetNotificationTerm(std::optional<std::string>& paramName,
                                  std::optional<std::string>& paramValue) const override;
  void OnDestroy() override;

  /// The hit sphere's radius for `count` men of radius `agentRadius`.
  static float HitRadius(int count, float agentRadius);
  /// Whether enough of `count` men stand in formation.
  static bool EnoughInFormation(int inFormation, int count);
  /// Works out who stands in formation now.
  void UpdateFormation();

  std::vector<Settings> levelSettings = std::vector<Settings>(3);
  Settings settings;
  std::vector<Ref<PikeChargeComponent>> components;
  std::vector<Ref<PikeChargeComponent>> compoonentsInFormation;
  Shared<AgentState> prepare, charging, arrivedState;
  Ref<NavSpot> startSpot, endSpot;
  NavPos start, end, current;
  Vec3 dir{0, 0, 1};
  float radius = 0;
  AttackSettings attackSettings;
  float duration = 0;
  bool inFormation = false;
  float energy = 1;
  std::vector<Ref<Agent>> hitAgents;

 protected:
  void DoSquadSpawnAction_Implementation() override;
  void DoTargetedAction(Ref<NavSpot> heroNavSpot, Ref<NavSpot> target) override;

 private:
  void AddComponent(const Ref<Agent>& agent);
  void PrepareUpdate();
  void ChargingStart();
  void ChargingUpdate();
  void StrikeOnTheWay(Vec3 p);
  void StrikeOnArrival();
  void ArrivedUpdate();
  void Done();
};

}  // namespace skerwind

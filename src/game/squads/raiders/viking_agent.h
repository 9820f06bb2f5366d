#pragma once

#include <map>

#include "game/squads/core/squad.h"
#include "game/squads/raiders/viking_type.h"
#include "game/units/agent_component.h"
#include "game/units/attack.h"

namespace skerwind {

class CampaignDifficultySettings;
class VikingAgent;
class VikingReference;

/// A squad that is credited with the raiders it kills: the player's squads.
struct IRaiderKillCredit {
  virtual ~IRaiderKillCredit() = default;
  /// As the raider falls: its kill sound.
  virtual void RegisterImmediateKill(Ref<VikingAgent> raider) = 0;
  /// As it is gone: the hero's count of its kind and its bounty.
  virtual void RegisterFinalKill(Ref<VikingAgent> raider) = 0;
};

/// What makes a unit a raider: its kind, and which squad gets the credit when it dies.
class VikingAgent : public AgentComponent, public IAttackResponder {
 public:
  REFLECT(VikingAgent, AgentComponent);

  static constexpr int numTypes = kVikingTypeCount;

  VikingType type() const;
  int bounty() const;

  /// Remembers the squad of the blow; the blow itself is not changed.
  void ModifyAttack(Attack& attack) override;

  Ref<VikingReference> vikingReference;
  Ref<Squad> killerSquad;

  /// Raised at each final death, with the raider's kind; the level's line-up of raiders counts it.
  static Event<Ref<VikingReference>> onAnyFinalDeath;

 protected:
  void Setup() override;

 private:
  void OnImmediateDeath();
  void OnFinalDeath();
};

/// Gives a raider squad's soldiers the level's health factor for their kind.
class VikingSquadDifficulty : public Component, public ISquadSetup {
 public:
  REFLECT(VikingSquadDifficulty, Component);

  void SquadSetup(Ref<Squad> squad) override;

  Ref<CampaignDifficultySettings> difficultySettings;
  /// Kind to health factor, from the settings.
  std::map<VikingType, float> multipliers;

 private:
  void OnAgentSpawned(Ref<Agent> agent);
};

/// A plain part of raider templates that names the coordinator walking its squad to the houses.
class VikingPatherAgent : public AgentComponent {
 public:
  REFLECT(VikingPatherAgent, AgentComponent);

  Ref<SquadCoordinator> pather;
};

}  // namespace skerwind

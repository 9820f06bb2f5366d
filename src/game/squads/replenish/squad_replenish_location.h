#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/core/squad_selector_source.h"

namespace skerwind {

class EnglishSquad;
class Agent;
class House;
class ReplenishComponent;

/// A house where a player's squad heals and fills up again. Its soldiers walk in at the door one
/// by one, the house heals the living and makes new soldiers until the squad is full, then lets
/// them out again, the hero first. A new order, the house's fall, the level's end or the squad's
/// death cut the stay short.
class SquadReplenishLocation : public Component,
                               public IPathTarget,
                               public ISquadSelector,
                               public IIslandEnter,
                               public IIslandWipe,
                               public IIslandLeave {
 public:
  REFLECT(SquadReplenishLocation, Component);

  static constexpr float kUnscheduled = std::numeric_limits<float>::max();

  bool Occupied() const { return static_cast<bool>(currentSquad); }
  bool Available() const;
  int NumContainedAgents() const { return static_cast<int>(agents.size()); }
  bool Contains(const Ref<Agent>& agent) const;

  void AssignSquad(Ref<EnglishSquad> squad, float replenishSeconds, float healSeconds);
  void CallAgents(Ref<EnglishSquad> squad, int numAgents);
  void AgentEntered(Ref<ReplenishComponent> component);
  void AgentDied(Ref<Agent> agent);
  void SquadDead();
  void StartExitHouse(float initialWaitTime);
  void Exit(int agentIdx);
  void AddAgent();
  void CheckStartHealing();
  Ref<NavSpot> GetBestNavSpot() const;
  void LevelEnded();
  void OnLevelWon();
  void OnPathTargetChanged(Ref<IPathTarget> target);
  void OnHouseDestroyed();

  void TriggerGold();
  void SetHover(bool hover);
  void SetHighlight(bool highlight);
  Vec3 GetWSCursorPos() const;

  NavPos GetTargetNavPos() const override { return entranceNavPos; }
  float GetDistanceFrom(const NavPos& p) const override;
  void SampleDistanceDir(const NavPos& p, Vec3& dir, float& dist) const override;
  Bounds EndPointBounds() const override;
  Vec3 EndPointPosition() const override;

  EnglishSquad* GetSelectableSquad() override { return currentSquad.Get(); }
  bool WantsHoverEffect() const override { return false; }

  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;
  Routine<GenInfo> OnIslandLeave(Ref<Island> island) override;
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

  Ref<Transform> entranceTransform;  ///< The door; its forward points inside.
  Ref<Transform> flagTransform;      ///< Where the banner stands while the squad is in.
  Ref<House> house;
  float perAgentExitTime = 0.15f;
  float waitForBlockedUnitsTime = 2;
  int maxEscapingAgents = 3;
  float healStartTime = kUnscheduled;
  std::string agentEnterAudio = "Sfx/House/Entered";
  std::string agentExitAudio = "Sfx/House/Left";
  std::string healLoopAudio = "Sfx/House/Left";
  std::string healCompleteAudio = "Sfx/House/HealComplete";
  std::string healTickAudio = "Sfx/House/HealTick";
  const Vert* entranceVert = nullptr;
  NavPos entranceNavPos;
  std::unique_ptr<DistanceField> distanceField;
  std::vector<Ref<ReplenishComponent>> agents;
  bool squadExiting = false;
  bool squadHealing = false;
  Ref<EnglishSquad> currentSquad;
  float replenishTime = 0;
  float healTime = 0;
  Event<> onAgentEntered;
  Event<int> onAgentHealed;
  Event<> onSquadBeginExit;

  Routine<> HealRoutine();
  Routine<> ExitRoutine(float initialWait);

 private:
  Event<Ref<IPathTarget>>::Handler pathTargetHandler;
};

}  // namespace skerwind

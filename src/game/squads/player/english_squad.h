#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level/level_seams.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/viking_type.h"

namespace skerwind {

class AnimatedState;
class EvacuateAbility;
class EnglishPatherSquad;
class HeroDefinition;
class Island;
class NavSpot;
class NavSpotController;
class SquadTemplate;
class SquadUpgradeManager;
class Standard;
class Stun;

/// The player's squad: a hero who carries its standard, and soldiers who fill it up to `maxCount`
/// in formation round its nav spot. It lives only while its hero does.
class EnglishSquad : public Squad, public IPlayerSquad {
 public:
  REFLECT(EnglishSquad, Squad);

  /// The kill cue by squad level; the lower two are silent.
  static const std::array<SoundEventReference, 4> killAudio;
  /// How far, in soldier radii, a new soldier may land from its slot.
  static constexpr float kSpawnJitter = 1.2f;

  bool Alive() const override { return Squad::Alive() && HeroAlive(); }
  void ReportDead(Ref<Agent> agent) override;
  void LevelEnded(int reason) override;

  // What the level's end, its coins and its leaving ask of the squad. A squad counts as able to
  // flee even before its evacuation ability is given it, so that it never counts as fled without
  // one; it has no philosopher's stone yet.
  Shared<HeroDefinition> HeroRecord() const override { return hero; }
  bool HasHeroAgent() const override { return static_cast<bool>(HeroAgent()); }
  bool SquadAlive() const override { return Alive(); }
  bool HasEvacuation() const override { return true; }
  /// The progress of its evacuation ability; none without one.
  EvacuationState Evacuation() const override;
  int StoneCoins() const override;
  Ref<Transform> StoneCoinSpawn() const override;
  std::vector<Ref<DispensedCoin>>* StoneCoinsShown() override;
  void Setup() override;
  std::string GetAgentName(const Ref<Agent>& templateAgent) override;
  void OnDestroy() override;

  Ref<Agent> HeroAgent() const;
  bool HeroAlive() const;
  /// Past the moment its evacuation was only asked for.
  bool Fleeing() const;
  bool Selectable() const;
  /// The soldier of the hero's look.
  Ref<Agent> MinionPrefab() const;
  static Ref<EnglishSquad> Selected();
  bool IsSelected() const;
  Ref<Island> GetIsland() const;
  /// The hero's position in the level camera's own frame; zero without either.
  Vec3 CameraPos() const;

  /// The hero, from the squad's template, at `spawnPos`.
  Ref<Agent> SpawnHero(const NavPos& spawnPos);
  /// Soldiers one a frame into the formation round `navSpot`, until the squad is full.
  Routine<> FillRoutine(Ref<NavSpot> navSpot);
  void OnSquadSpawnComplete() { onSquadSpawnComplete(); }
  void SetHover(bool hover);
  void ShowSelection(bool show, bool showGodray);
  void ApplySquadTeplate(Ref<SquadTemplate> value);
  void SetSquadTemplate(Ref<SquadTemplate> value) { squadTemplate = value; }
  void RegisterImmediateKill(Ref<Agent> vikingAgent);
  /// The raider names its own kind and bounty.
  void RegisterFinalKill(VikingType type, float bounty);
  void PlaySquadLostSound();
  bool IsHeroStunned() const;
  Ref<NavSpot> GetHeroNavSpot() const;
  static std::string GetLevelName(int level);
  void CameraFocus(Vec3& focus, float& zoom) const;
  void UpdateName() {}

  Ref<EnglishPatherSquad> pather;
  Ref<NavSpotController> navSpotOccupant;
  Ref<SquadUpgradeManager> upgradeManager;
  Ref<SquadTemplate> squadTemplate;
  std::shared_ptr<HeroDefinition> hero;
  int maxCount = 9;  ///< Agents when full, the hero among them.
  Ref<Standard> standard;
  Ref<Stun> heroStun;
  Shared<AgentState> actions;
  Shared<AgentState> idle;
  std::shared_ptr<AnimatedState> selectedState;
  std::shared_ptr<AnimatedState> hoverState;
  /// How far, in hero radii, the hero stands behind the formation's centre, away from the enemy.
  float idealHeroDist = 0.5f;

  Event<> onSquadSpawnComplete;

 private:
  /// Its evacuation ability, found again only when it may have changed.
  Ref<EvacuateAbility> Flight() const;

  /// The last search of the upgrades for the evacuation ability. Their list only grows while its
  /// manager lives, so what was found holds until the list grows, the manager changes or the
  /// ability found is gone.
  struct FlightSearch {
    ObjectId manager;
    size_t upgrades = 0;
    Ref<EvacuateAbility> flight;
    bool done = false;
  };
  mutable FlightSearch flightSearch;
};

/// Scales the health of a player's squad by the campaign's difficulty.
class EnglishSquadDifficulty : public Component, public ISquadSetup {
 public:
  REFLECT(EnglishSquadDifficulty, Component);

  void SquadSetup(Ref<Squad> squad) override;
  void OnAgentSpawned(Ref<Agent> agent);

  float healthMultiplier = 1;
};

}  // namespace skerwind

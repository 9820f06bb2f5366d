/*
 * Adds to the common squad what a player's squad needs: a hero, upgrades, selection states,
 * spawning and credit for kills. The hero is one of the agents, reached through the standard he
 * carries, so the questions about him go through that reference and give a plain negative when it
 * is empty. Flight and coins are read from abilities held by the upgrade manager, and the search
 * for the evacuation ability is kept because it is asked so often. Spawning sets up the hero in
 * one call, while the soldiers are filled in over many frames. A second component scales the
 * health of newly spawned agents by the level's difficulty.
 */
#include "game/squads/player/english_squad.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/gfx/camera.h"
#include "engine/math/random.h"
#include "engine/text/localization.h"
#include "game/campaign/level_node.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/abilities/philosophers_stone_ability.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/look/mono_hero.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/render/effects/dust_particles.h"
#include "game/squads/core/squad_formation.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_template.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/units/standard.h"
#include "game/units/stun.h"
#include "game/world/camera/cinematic_camera.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/VeteranKill"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/EliteKill"}};
}  // namespace

namespace skerwind {

DECLARE(EnglishSquad) {
  FIELDS(pather, upgradeManager, squadTemplate, maxCount, idealHeroDist);
  OPERATIONS(UpdateName);
}
DECLARE(EnglishSquadDifficulty) { FIELDS(healthMultiplier); }

const std::array<SoundEventReference, 4> EnglishSquad::killAudio = {
    SoundEventReference(""), SoundEventReference(""), SoundEventReference("Sfx/Juice/VeteranKill"),
    SoundEventReference("Sfx/Juice/EliteKill")};

namespace {

/// Soldiers of a filling squad stand this many radii apart, before their formation spreads them.
constexpr float kFillSpacing = 2 * 0.6f;

}  // namespace

void EnglishSquad::Setup() {
  navSpotOccupant = GetComponentInChildren<NavSpotController>(Inactive::Include);
  Squad::Setup();
  const Shared<AgentState>& root = stateRoot.RootState();
  selectedState = AnimatedState::Create("Selected", root);
  hoverState = AnimatedState::Create("Hover", root);
  actions = AgentState::Create("Actions", root, {.active = true});
  idle = AgentState::Create("Idle", actions, {.active = true, .exclusive = true});
  // Abilities hang their own exclusive states under "Actions"; when none is on, the squad idles.
  actions->OnEmpty.Add(this, [this] { idle->SetActive(true); });
}

// Derived on each call rather than stored, so the hero cannot disagree with the standard. Callers
// must be ready for an empty result.
Ref<Agent> EnglishSquad::HeroAgent() const { return standard ? standard->agent() : Ref<Agent>(); }

bool EnglishSquad::HeroAlive() const {
  const Ref<Agent> heroAgent = HeroAgent();
  // A hero whose alive state is missing counts as not alive.
  return heroAgent && heroAgent->aliveState && heroAgent->aliveState->IsActive();
}

bool EnglishSquad::Fleeing() const {
  // The evacuation ability reports its own progress; a squad without one never flees.
  if (!upgradeManager) return false;
  for (const Ref<UpgradeComponent>& upgrade : *upgradeManager) {
    if (upgrade && upgrade->IsFleeing()) return true;
  }
  return false;
}

int EnglishSquad::StoneCoins() const {
  const Ref<PhilosophersStoneAbility> stone =
      upgradeManager ? upgradeManager->GetUpgrade<PhilosophersStoneAbility>() : nullptr;
  return stone ? stone->numCoins() : 0;
}

Ref<Transform> EnglishSquad::StoneCoinSpawn() const {
  const Ref<PhilosophersStoneAbility> stone =
      upgradeManager ? upgradeManager->GetUpgrade<PhilosophersStoneAbility>() : nullptr;
  return stone ? stone->coinSpawnTransform : Ref<Transform>();
}

// Points into the ability's own list, so changes made through it reach the ability, and the
// pointer must not outlive it. Null without the ability, unlike an empty list.
std::vector<Ref<DispensedCoin>>* EnglishSquad::StoneCoinsShown() {
  const Ref<PhilosophersStoneAbility> stone =
      upgradeManager ? upgradeManager->GetUpgrade<PhilosophersStoneAbility>() : nullptr;
  return stone ? &stone->coins : nullptr;
}

// Keeps the last search and repeats it when the manager or its number of upgrades changes, or when
// the ability found has gone. Finding nothing is kept as well: with two upgrades and no evacuation
// ability, the empty answer stands until the count differs.
Ref<EvacuateAbility> EnglishSquad::Flight() const {
  const SquadUpgradeManager* manager = upgradeManager.Get();
  const size_t upgrades = manager ? manager->upgrades.size() : 0;
  FlightSearch& last = flightSearch;
  // Tells an ability that was found and has since gone, whose id is still set, from a search that
  // found none, whose id is not.
  const bool lost = last.flight.Id().IsSet() && !last.flight;
  if (!last.done || last.manager != upgradeManager.Id() || last.upgrades != upgrades || lost) {
    last = {.manager = upgradeManager.Id(),
            .upgrades = upgrades,
            .flight = manager ? manager->GetUpgrade<EvacuateAbility>() : Ref<EvacuateAbility>(),
            .done = true};
  }
  return last.flight;
}

EvacuationState EnglishSquad::Evacuation() const {
  // Every soldier asks it every step, as he keeps out of the hulls.
  const Ref<EvacuateAbility> flight = Flight();
  if (!flight) return EvacuationState::None;
  // The states are listed without a default, so a compiler that warns about unhandled enumerators
  // points here when one is added. The return below covers a value outside the list.
  switch (flight->state) {
    case EvacuateAbility::State::None:
      return EvacuationState::None;
    case EvacuateAbility::State::Requested:
      return EvacuationState::Requested;
    case EvacuateAbility::State::Departed:
      return EvacuationState::Departed;
    case EvacuateAbility::State::Confirmed:
      return EvacuationState::Confirmed;
    case EvacuateAbility::State::Completed:
      return EvacuationState::Completed;
  }
  return EvacuationState::None;
}

bool EnglishSquad::Selectable() const { return Alive() && HeroAgent() && !Fleeing(); }

// The look chosen for the hero goes before the template's soldier. The result is empty when
// neither is there, which `FillRoutine` allows for when it picks a radius.
Ref<Agent> EnglishSquad::MinionPrefab() const {
  if (hero && hero->monoHero && hero->monoHero->minionPrefab())
    return hero->monoHero->minionPrefab();
  return squadTemplate ? squadTemplate->agentPrefab : Ref<Agent>();
}

Ref<EnglishSquad> EnglishSquad::Selected() {
  const Ref<SquadSelector> selector = SquadSelector::Instance();
  return selector ? selector->SelectedSquad() : Ref<EnglishSquad>();
}

bool EnglishSquad::IsSelected() const {
  const Ref<EnglishSquad> selected = Selected();
  return selected && selected.Get() == this;
}

Ref<Island> EnglishSquad::GetIsland() const {
  return GetComponentInParent<Island>(Inactive::Include);
}

// The hero's place in the camera's own space. A missing hero or camera gives zero, which a caller
// cannot tell from a hero exactly at the camera.
Vec3 EnglishSquad::CameraPos() const {
  const Ref<Agent> heroAgent = HeroAgent();
  const Ref<LevelCamera> levelCamera = LevelCamera::Instance();
  if (!heroAgent || !levelCamera || !levelCamera->CameraRef()) return Vec3(0);
  return levelCamera->CameraRef()->transform->InverseTransformPoint(heroAgent->wPos);
}

// Needs `squadTemplate` to be set, as it is read without a test.
Ref<Agent> EnglishSquad::SpawnHero(const NavPos& spawnPos) {
  const Ref<Agent> heroAgent = CreateAgent(squadTemplate->standardPrefab, spawnPos);
  if (const Ref<DustParticles> dust = DustParticles::Instance())
    dust->SpawnParticles(spawnPos.WPos(), Vec3(0, 1, 0));
  // Set after the agent is created, so code that runs during `CreateAgent` does not yet get this
  // hero from `HeroAgent`.
  standard = heroAgent->GetComponentInChildren<Standard>(Inactive::Include);
  heroStun = heroAgent->GetComponentInChildren<Stun>(Inactive::Include);
  return heroAgent;
}

// Tops the squad up to `maxCount`, one soldier a frame, which spreads the cost of spawning. The
// spot is read again after each wait, so it must stay alive until the routine ends.
Routine<> EnglishSquad::FillRoutine(Ref<NavSpot> navSpot) {
  const SquadFormation formation(maxCount, navSpot->meshBounds, navSpot->lookDir);
  co_yield NextFrame{};
  const Ref<Agent> soldier = MinionPrefab();
  const float soldierRadius = soldier ? soldier->Radius() : Agent::kRadius;
  for (int i = 0; i < maxCount; ++i) {
    // Agents already there, such as the hero, use up the first places. With a `maxCount` of 9 and
    // one agent present, index 0 is passed over and eight soldiers are made.
    if (i < static_cast<int>(agents.size())) continue;
    // A soldier radius of 0.25 makes one unit of the formation 0.3 wide.
    Vec3 offset = formation.Get(i) * soldierRadius * kFillSpacing;
    Vec3 jitter = Random::InsideUnitSphere();
    // Keeps the scatter level, so no soldier is pushed above or below the spot.
    jitter.y = 0;
    offset += jitter * soldierRadius * kSpawnJitter;
    // Copied afresh for each soldier, so offsets count from the spot and do not add up from one to
    // the next.
    NavPos at = navSpot->navPos;
    at.MoveTo(at.Pos() + offset);
    CreateAgent(soldier, at);
    co_yield NextFrame{};
  }
  // Sent once, after the last soldier, rather than for each one.
  BroadcastChange();
  co_yield NextFrame{};
}

// The hero's own death counts as a lost soldier too, and it alone also plays the sound of a lost
// squad.
void EnglishSquad::ReportDead(Ref<Agent> agent) {
  Squad::ReportDead(agent);
  if (hero) hero->Stats().Add(IHeroStats::Counter::SoldiersLost);
  if (agent && agent == HeroAgent()) PlaySquadLostSound();
}

void EnglishSquad::LevelEnded(int reason) {
  if (!upgradeManager) return;
  // Walks a copy, since an upgrade's handler may add or remove upgrades and so invalidate an
  // iteration over the live list.
  const std::vector<Ref<UpgradeComponent>> upgrades = upgradeManager->upgrades;
  for (const Ref<UpgradeComponent>& upgrade : upgrades) {
    if (upgrade) upgrade->LevelEnded(reason);
  }
}

// Joins the translated hero name and the template's name with an underscore. Without a hero the
// name begins with the underscore.
std::string EnglishSquad::GetAgentName(const Ref<Agent>& templateAgent) {
  const std::string heroName = hero ? Localization::Translate(hero->nameTerm) : std::string();
  return fmt::format("{}_{}", heroName, templateAgent->Name());
}

void EnglishSquad::SetHover(bool hover) {
  // Tested because the state exists only from `Setup` until `OnDestroy` resets it.
  if (hoverState) hoverState->SetActive(hover);
}

void EnglishSquad::ShowSelection(bool show, bool showGodray) {
  if (selectedState) selectedState->SetActive(show);
  // The filming camera's pictures show no beam of light over the selected squad.
  const bool godray = showGodray && !CinematicCamera::isActive();
  // By index, re-reading the count: a handler may change the list.
  for (size_t i = 0; i < agents.size(); ++i) {
    if (const Ref<Agent> agent = agents[i]) agent->SetSelection(show, godray);
  }
}

void EnglishSquad::ApplySquadTeplate(Ref<SquadTemplate> value) {
  squadTemplate = value;
  BroadcastChange();
}

void EnglishSquad::RegisterImmediateKill(Ref<Agent> vikingAgent) {
  // The clamp keeps the level inside the table, as `at` throws outside it: level 5 uses the last
  // sound and -1 the first.
  const SoundEventReference& cue = killAudio.at(std::clamp(level, 0, 3));
  if (!cue.Name().empty() && vikingAgent)
    CombatAudio::Request(cue.Name(), vikingAgent->sceneObject);
}

void EnglishSquad::RegisterFinalKill(VikingType type, float bounty) {
  // The platform's kill count is raised where the raider's death is reported, for every death.
  if (!hero) return;
  hero->Stats().KilledViking(type, 1);
  // The cast drops the fraction, so a bounty of 2.9 adds 2.
  hero->Stats().Add(IHeroStats::Counter::BountiesCollected, static_cast<int>(bounty));
}

void EnglishSquad::PlaySquadLostSound() {
  if (hero && hero->voice) SoundWrapper::PostEvent(hero->voice->deathAudio, sceneObject);
}

// A hero without a stun component, or without its fall state, counts as not stunned.
bool EnglishSquad::IsHeroStunned() const {
  return heroStun && heroStun->fall && heroStun->fall->IsActive();
}

Ref<NavSpot> EnglishSquad::GetHeroNavSpot() const {
  const Ref<Agent> heroAgent = HeroAgent();
  const Ref<Island> island = GetIsland();
  // A hero thrown through the air stands on no spot until he lands.
  if (!heroAgent || heroAgent->navPos.IsNull() || !island || !island->navSpotter) return {};
  return island->navSpotter->GetNavSpot(heroAgent->navPos.Pos(), true);
}

// Levels outside 1 to 3 get an empty name. The level is not clamped here as it is for the kill
// sounds, so 4 does not read as the highest rank.
std::string EnglishSquad::GetLevelName(int level) {
  switch (level) {
    case 1:
      return "Professional";
    case 2:
      return "Veteran";
    case 3:
      return "Elite";
    default:
      return "";
  }
}

void EnglishSquad::CameraFocus(Vec3& focus, float& zoom) const {
  focus = navPos.Pos();
  zoom = 0.05f;
}

// The references are emptied so that a late call to `HeroAlive`, `Fleeing` or `SetHover` meets its
// own empty test and ends there.
void EnglishSquad::OnDestroy() {
  Squad::OnDestroy();
  onSquadSpawnComplete.Clear();
  pather = {};
  navSpotOccupant = {};
  upgradeManager = {};
  hero.reset();
  standard = {};
  heroStun = {};
  actions.reset();
  idle.reset();
  selectedState.reset();
  hoverState.reset();
}

void EnglishSquadDifficulty::SquadSetup(Ref<Squad> squad) {
  const Ref<EnglishSquad> enSquad = squad.As<EnglishSquad>();
  if (!enSquad) return;
  const Ref<Island> island = enSquad->GetIsland();
  // Without a level or its settings the multiplier keeps the value it already had.
  if (island && island->levelNode && island->levelNode->diffiucltySettings)
    healthMultiplier = island->levelNode->diffiucltySettings->englishHealthModifier;
  // A multiplier of 1 would change nothing, so no handler is added. Agents that spawned before
  // this point are not scaled.
  if (healthMultiplier != 1)
    squad->onAgentSpawned.Add(this, [this](Ref<Agent> agent) { OnAgentSpawned(agent); });
}

void EnglishSquadDifficulty::OnAgentSpawned(Ref<Agent> agent) {
  // The maximum is raised first and the health then filled to it: 10 with a multiplier of 1.5
  // gives 15 of 15. It multiplies in place, so a second run for the same agent would scale it
  // again.
  agent->maxHealth *= healthMultiplier;
  agent->health = agent->maxHealth;
}

}  // namespace skerwind

/*
 * Decides for a whole squad when pikes go down, from the distance between its spot and the enemy's
 * presence. The raised state watches for an enemy coming near a held spot, and the lowered one
 * keeps the shared enemy distance and direction fresh until the enemy is far again. Changes are
 * passed to each listed Spear, which handles its own states and reports back when its pike drops.
 * Move orders arrive through the squad's pather, and the hero shouts the commands.
 */
#include "game/units/melee/spear_squad_coordinator.h"

#include <algorithm>

#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/units/melee/spear.h"
#include "game/units/swordsman.h"

namespace skerwind {

DECLARE(SpearSquadCoordinator) {}

void SpearSquadCoordinator::Setup(Ref<Squad> owner) {
  SquadCoordinator::Setup(owner);
  // Agents that already exist are listed by hand, through the same path as later ones.
  for (const Ref<Agent>& agent : owner->agents) OnAgentCreated(agent);
  if (const Ref<EnglishSquad> player = PlayerSquad()) ClaimHero(player->HeroAgent());
  states = AgentState::Create("SpearSquad", owner->stateRoot.RootState(), {.active = true});
  spearsDown = AgentState::Create("SpearsDown", states, {.exclusive = true});
  spearsUp = AgentState::Create("SpearsUp", states, {.active = true, .exclusive = true});
  // Each pike reads enemyDir as it comes down, so it is sampled on the switch.
  spearsDown->OnActivate.Add(this, [this] { SampleEnemy(); });
  spearsDown->OnChange.Add(this, [this](bool on) {
    if (const Ref<EnglishSquad> player = PlayerSquad())
      player->idealHeroDist = on ? kHeroDistDown : kHeroDistUp;
    // Walk by index: a lowering may change who is listed.
    for (size_t i = 0; i < spears.size(); ++i) {
      if (const Ref<Spear> spear = spears[i]) spear->OnSpearsDownChange(on);
    }
  });
  spearsDown->OnUpdate.Add(this, [this] {
    SampleEnemy();
    if (enemyDist > kUpDistance) spearsUp->SetActive(true);
  });
  spearsUp->OnUpdate.Add(this, [this] {
    // Tried again on each update until a pather turns up.
    HookPather();
    // Pikes are lowered only where the squad holds a nav spot, not on the way to some other
    // target.
    if (!isNavSpot || !squad || !squad->faction || !squad->faction->enemy) return;
    enemyDist = squad->faction->enemy->Presence().SampleDistance(GetNavPos());
    if (enemyDist < kDownDistance) spearsDown->SetActive(true);
  });
  spearsUp->SetActive(true);
  // Added after the state is already active, so setting up does not run it.
  spearsUp->OnActivate.Add(this, [this] { SpearsUpActivated(); });
  HookPather();
  if (const Ref<EnglishSquad> player = PlayerSquad()) {
    if (player->hero && player->hero->voice) {
      // Without a hero voice the commands keep their defaults, and Shout stays silent for an empty
      // name.
      spearsDownCommandSound = player->hero->voice->spearsDownSound;
      spearsUpCommandSound = player->hero->voice->spearsUpSound;
    }
  }
}

void SpearSquadCoordinator::HookPather() {
  // Returning once a pather is known also keeps the handler from being added twice.
  if (pather || !squad) return;
  // The first pike man may make this before his own walking order has made the squad's pather.
  if (const Ref<EnglishSquad> player = PlayerSquad()) pather = player->pather;
  if (!pather) {
    const auto found = squad->specialities.find(typeid(EnglishPatherSquad));
    if (found != squad->specialities.end()) pather = found->second.As<EnglishPatherSquad>();
  }
  if (!pather) return;
  // A squad with no target yet counts as holding its spot.
  isNavSpot = !pather->target || static_cast<bool>(pather->target.As<NavSpot>());
  pather->onPathTargetChanged.Add(this,
                                  [this](Ref<IPathTarget> target) { OnPathTargetChanged(target); });
}

Ref<EnglishSquad> SpearSquadCoordinator::PlayerSquad() const {
  return squad ? squad.As<EnglishSquad>() : Ref<EnglishSquad>();
}

void SpearSquadCoordinator::ClaimHero(const Ref<Agent>& agent) {
  if (!agent || !agent->brain) return;
  // Gives the hero a way to this coordinator, provided his brain is a Swordsman.
  if (const Ref<Swordsman> hero = agent->brain.As<Swordsman>())
    hero->SetSpearSquadCoordinator(Ref<SpearSquadCoordinator>(this));
}

void SpearSquadCoordinator::Shout(const SoundEventReference& command) const {
  const Ref<EnglishSquad> player = PlayerSquad();
  const Ref<Agent> hero = player ? player->HeroAgent() : Ref<Agent>();
  if (hero && !command.Name().empty()) CombatAudio::Request(command.Name(), hero->sceneObject);
}

void SpearSquadCoordinator::OnAgentCreated(Ref<Agent> agent) {
  const Ref<Spear> spear = agent ? agent->GetComponent<Spear>() : Ref<Spear>();
  // Listed once, even if the same agent is reported again.
  if (spear && std::ranges::find(spears, spear) == spears.end()) spears.push_back(spear);
  const Ref<EnglishSquad> player = PlayerSquad();
  // The hero may be created after Setup has run, so he is claimed here as well.
  if (agent && player && agent == player->HeroAgent()) ClaimHero(agent);
}

void SpearSquadCoordinator::OnAgentRemoved(Ref<Agent> agent) {
  if (!agent) return;
  const Ref<Spear> spear = agent->GetComponent<Spear>();
  // Also sweeps out empty references. For an agent without a Spear, that is all it does.
  std::erase_if(spears, [&](const Ref<Spear>& s) { return !s || s == spear; });
}

void SpearSquadCoordinator::OnDestroy() {
  // The handler captures this object, so it must come off before the coordinator goes away.
  if (pather) pather->onPathTargetChanged.RemoveAllOf(this);
  pather = {};
  spears.clear();
  if (states) states->OnDestroy();
}

NavPos SpearSquadCoordinator::GetNavPos() const {
  // Prefers the ordered target, so distances are measured from where the squad is to stand, not
  // from where it is now.
  if (pather && pather->target) return pather->target->GetTargetNavPos();
  return squad ? squad->navPos : NavPos();
}

// Without an enemy or a valid spot, the last distance and direction stay in place.
void SpearSquadCoordinator::SampleEnemy() {
  if (!squad || !squad->faction || !squad->faction->enemy) return;
  const NavPos at = GetNavPos();
  if (!at.Valid()) return;
  triflow::Data data;
  squad->faction->enemy->Presence().SampleFullData(at, enemyDist, enemyDir, data);
  enemyDir = Normalized(enemyDir);
}

bool SpearSquadCoordinator::AnySpearDown() const {
  return std::ranges::any_of(
      spears, [](const Ref<Spear>& s) { return s && s->spearDown && s->spearDown->IsActive(); });
}

void SpearSquadCoordinator::SpearsUpActivated() {
  // Men raise their pikes later, in their own updates, so those still down here show that there is
  // something to call off. A squad whose pikes are all up stays quiet.
  if (AnySpearDown()) Shout(spearsUpCommandSound);
  hasTriggeredDown = false;
}

void SpearSquadCoordinator::OnPathTargetChanged(Ref<IPathTarget> target) {
  // Resets the shout as well, so the next lowering is called out again.
  SpearsUpActivated();
  isNavSpot = static_cast<bool>(target.As<NavSpot>());
}

void SpearSquadCoordinator::OnSpearDown() {
  // Each man calls this as his pike drops, but only the first since the last raise or move order
  // sets off the shout.
  if (hasTriggeredDown) return;
  Shout(spearsDownCommandSound);
  hasTriggeredDown = true;
}

}  // namespace skerwind

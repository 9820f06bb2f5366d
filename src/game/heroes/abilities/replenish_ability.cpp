/*
 * Runs a squad's stay in a house from the order to its exit. Choosing a location sends the squad
 * there and activates the ability, whose updates then let soldiers in one by one. The stay
 * finishes when the house signals that the squad is leaving, while the squad's death or the
 * level's end is passed on to the house. The location field marks a stay in progress, so each path
 * that clears it first unsubscribes from the house.
 */
#include "game/heroes/abilities/replenish_ability.h"

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "game/campaign/level_node.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/replenish/replenish_component.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/OrderReplenish"}};
}  // namespace

namespace skerwind {

DECLARE(ReplenishAbility) { FIELDS(replenishTime); }

void ReplenishAbility::DoSquadSpawnAction_Implementation() {
  HouseTargetableAbility::DoSquadSpawnAction_Implementation();
  const Ref<EnglishSquad> owner = squad();
  squadPather = owner ? owner->pather : Ref<EnglishPatherSquad>();
  if (active) active->OnUpdate.Add(this, [this] { EntryCheck(); });
  const Ref<Island> where = island();
  // The field is scaled in place: a multiplier of 1.5 turns the default 2.2 seconds into 3.3.
  if (where && where->levelNode && where->levelNode->diffiucltySettings)
    replenishTime *= where->levelNode->diffiucltySettings->replenishTimeMultiplier;
  if (owner) owner->onAgentRemoved.Add(this, &ReplenishAbility::Squad_onAgentRemoved);
}

// The chosen house must not be null. It is stored before activation because EntryCheck, run from
// the active state's updates, does nothing without a location.
void ReplenishAbility::SelectLocation(Ref<SquadReplenishLocation> chosen) {
  location = chosen;
  if (squadPather) squadPather->SetPatherTarget(chosen, true);
  SoundWrapper::PostEvent("UI/InGame/OrderReplenish");
  // The same time is passed for both durations.
  chosen->AssignSquad(squad(), replenishTime, replenishTime);
  chosen->onSquadBeginExit.RemoveAllOf(this);
  chosen->onSquadBeginExit.Add(this, &ReplenishAbility::OnSquadBeginExit);
  OnActivated();
}

void ReplenishAbility::EntryCheck() {
  const Ref<EnglishSquad> owner = squad();
  if (!owner || !location || Time::Now() <= timer) return;
  // With every living soldier inside there is nobody left to send in.
  if (location->NumContainedAgents() >= static_cast<int>(owner->livingAgents.size())) return;
  // The soldiers crowd at the door; the one nearest his own place there goes in.
  Ref<Agent> next;
  // Starting from the reach makes it the upper limit. A soldier must also be within his own radius
  // of his place: at distances 0.3 and 0.2 with radius 0.4 both qualify, and the second goes in.
  float nearest = kEntryReach;
  for (const Ref<Agent>& agent : owner->livingAgents) {
    if (!agent || location->Contains(agent)) continue;
    const Ref<ReplenishComponent> entry = agent->GetComponent<ReplenishComponent>();
    if (entry && entry->IsEntering()) continue;  // on his way in already
    agent->movability *= kQueueMovability;
    if (agent->orderDist < agent->Radius() && agent->orderDist < nearest) {
      nearest = agent->orderDist;
      next = agent;
    }
  }
  if (!next) return;
  next->GetOrAddComponent<ReplenishComponent>()->EnterReplenishLocation(location);
  // The wait restarts only after an entry, so a check that finds nobody close enough is repeated
  // on the next update.
  timer = Time::Now() + kEntryInterval;
}

void ReplenishAbility::OnSquadBeginExit() {
  // This has to come before location is cleared, since Unsubscribe reaches the house through that
  // field.
  Unsubscribe();
  location = {};
  OnEnded();
}

void ReplenishAbility::Squad_onAgentRemoved(Ref<Agent>) {
  const Ref<EnglishSquad> owner = squad();
  // Losing one soldier changes nothing while others live. Only when the squad is dead, or gone
  // altogether, is the house told.
  if (!location || (owner && owner->Alive())) return;
  location->SquadDead();
  Unsubscribe();
  location = {};
}

void ReplenishAbility::LevelEnded(int reason) {
  HouseTargetableAbility::LevelEnded(reason);
  // Without a stay under way, only the base class has work to do at the level's end.
  if (!isActive() || !location) return;
  location->LevelEnded();
  const Ref<EnglishSquad> owner = squad();
  const Ref<Agent> hero = owner ? owner->HeroAgent() : Ref<Agent>();
  // A hero without this component has not gone indoors, so his squad counts as still outside.
  const Ref<ReplenishComponent> rest = hero ? hero->GetComponent<ReplenishComponent>() : nullptr;
  // A squad still at the door is called back to the free spot nearest its hero: the one he
  // stands by may be held by another squad.
  if (!owner || !owner->navSpotOccupant || (rest && rest->IsIndoors())) return;
  const Ref<Island> where = island();
  if (!hero || hero->navPos.IsNull() || !where || !where->navSpotter) return;
  owner->navSpotOccupant->SetNavSpot(
      Ref<NavSpot>(where->navSpotter->GetNavSpot(hero->navPos.Pos(), false)), true);
}

void ReplenishAbility::Unsubscribe() {
  if (location) location->onSquadBeginExit.RemoveAllOf(this);
}

void ReplenishAbility::OnDestroy() {
  Unsubscribe();
  // The squad and the house both hold callbacks into this ability, so both are released before the
  // base class is torn down.
  if (const Ref<EnglishSquad> owner = squad()) owner->onAgentRemoved.RemoveAllOf(this);
  HouseTargetableAbility::OnDestroy();
}

}  // namespace skerwind

/*
 * Fills a squad's gaps from a chosen house in a single call: the horn sounds, the house is asked
 * for men, and the ability is activated and ended at once, without waiting for them to arrive.
 */
#include "game/heroes/abilities/call_troops_ability.h"

#include <algorithm>

#include "engine/content/content.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/Warhorn/Toot"}};
}  // namespace

namespace skerwind {

DECLARE(CallTroopsAbility) { FIELDS(agentsAtUpgradeLevel, chargesAtUpgradeLevel, hornSound); }

void CallTroopsAbility::DoSquadSpawnAction_Implementation() {
  HouseTargetableAbility::DoSquadSpawnAction_Implementation();
  _chargesPerIsland = _chargesRemaining = chargesAtUpgradeLevel.at(upgradeLevel);
  maxAgentsCalled = agentsAtUpgradeLevel.at(upgradeLevel);
}

void CallTroopsAbility::SelectLocation(Ref<SquadReplenishLocation> chosen) {
  const Ref<EnglishSquad> owner = squad();
  if (!owner) return;
  location = chosen;
  if (const Ref<Agent> hero = owner->HeroAgent())
    SoundWrapper::PostEvent(hornSound, hero->sceneObject);
  // The level caps the call: a squad of 9 with 7 alive asks for 2 although 3 are allowed, and with
  // 4 alive it asks for 3.
  const int missing = owner->maxCount - static_cast<int>(owner->livingAgents.size());
  chosen->CallAgents(owner, std::min(missing, maxAgentsCalled));
  OnActivated();
  // `location` is set while `OnActivated` runs and is empty again by `OnEnded`.
  location = {};
  OnEnded();
}

}  // namespace skerwind

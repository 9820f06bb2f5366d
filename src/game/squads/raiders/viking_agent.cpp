/*
 * Credits a raider's death to the squad that struck it last, and scales raiders' health as they
 * spawn. Each attack overwrites killerSquad; the dead state reports the immediate kill from it,
 * and the final death reports the second one and then clears it. The difficulty part copies the
 * level's multipliers at squad set-up and applies them to each spawned agent that has a
 * VikingAgent.
 */
#include "game/squads/raiders/viking_agent.h"

#include "game/campaign/level_node.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/gameflow/island/island.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"

namespace skerwind {
namespace {

/// The squad of the last blow when it is a living squad of the player's.
Ref<IRaiderKillCredit> Creditor(const Ref<Squad>& squad) {
  // A squad that is wiped out before its victim dies earns nothing, even if its blow was the fatal
  // one.
  if (!squad || !squad->Alive()) return {};
  return squad.As<IRaiderKillCredit>();
}

}  // namespace

DECLARE(VikingAgent) { FIELDS(vikingReference); }
DECLARE(VikingSquadDifficulty) { FIELDS(difficultySettings); }
DECLARE(VikingPatherAgent) { FIELDS(pather); }

Event<Ref<VikingReference>> VikingAgent::onAnyFinalDeath;

VikingType VikingAgent::type() const {
  return vikingReference ? vikingReference->type : VikingType::Sword;
}

int VikingAgent::bounty() const {
  return vikingReference ? static_cast<int>(vikingReference->bounty) : 0;
}

void VikingAgent::ModifyAttack(Attack& attack) { killerSquad = attack.killerSquad; }

void VikingAgent::Setup() {
  const Ref<Agent> owner = agent();
  owner->onFinalDeath.Add(this, &VikingAgent::OnFinalDeath);
  owner->deadState->OnActivate.Add(this, &VikingAgent::OnImmediateDeath);
  // A component added after the agent's set-up would miss the blows otherwise.
  if (std::ranges::find(owner->attackResponders, this) == owner->attackResponders.end())
    owner->attackResponders.push_back(this);
}

void VikingAgent::OnImmediateDeath() {
  if (const Ref<IRaiderKillCredit> credit = Creditor(killerSquad))
    credit->RegisterImmediateKill(Ref<VikingAgent>(this));
}

void VikingAgent::OnFinalDeath() {
  if (const Ref<IRaiderKillCredit> credit = Creditor(killerSquad))
    credit->RegisterFinalKill(Ref<VikingAgent>(this));
  // Raised whether or not a squad earned the credit, so listeners also hear of raiders that died
  // in other ways.
  onAnyFinalDeath(vikingReference);
  killerSquad = {};
}

void VikingSquadDifficulty::SquadSetup(Ref<Squad> squad) {
  const Ref<Island> island = squad->faction ? squad->faction->island() : Ref<Island>();
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  difficultySettings = node ? node->diffiucltySettings : Ref<CampaignDifficultySettings>();
  multipliers.clear();
  if (difficultySettings) multipliers = difficultySettings->vikingHealthMultipliers;
  // Without multipliers nothing is subscribed, and the soldiers keep the health they spawn with.
  if (multipliers.empty()) return;
  squad->onAgentSpawned.Add(this, &VikingSquadDifficulty::OnAgentSpawned);
}

void VikingSquadDifficulty::OnAgentSpawned(Ref<Agent> agent) {
  const Ref<VikingAgent> viking = agent->GetComponent<VikingAgent>();
  if (!viking) return;
  const auto found = multipliers.find(viking->type());
  const float factor = found != multipliers.end() ? found->second : 1.0f;
  // The maximum is scaled first and the health filled from it: a maximum of 2 with factor 1.5
  // gives 3 of 3. A kind missing from the map has factor 1.
  agent->maxHealth *= factor;
  agent->health = agent->maxHealth;
}

}  // namespace skerwind

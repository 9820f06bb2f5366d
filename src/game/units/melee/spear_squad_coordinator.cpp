#include "game/units/melee/spear_squad_coordinator.h"

#include <algorithm>

#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/melee/spear.h"

namespace skerwind {

DECLARE(SpearSquadCoordinator) {}

void SpearSquadCoordinator::Setup(Ref<Squad> owner) {
  SquadCoordinator::Setup(owner);
  for (const Ref<Agent>& agent : owner->agents) OnAgentCreated(agent);
  states = AgentState::Create("SpearSquad", owner->stateRoot.RootState(), {.active = true});
  spearsDown = AgentState::Create("SpearsDown", states, {.exclusive = true});
  spearsUp = AgentState::Create("SpearsUp", states, {.active = true, .exclusive = true});
  spearsDown->OnActivate.Add(this, [this] { SampleEnemy(); });
  spearsDown->OnChange.Add(this, [this](bool on) {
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
    if (!isNavSpot || !squad || !squad->faction || !squad->faction->enemy) return;
    enemyDist = squad->faction->enemy->Presence().SampleDistance(GetNavPos());
    if (enemyDist < kDownDistance) spearsDown->SetActive(true);
  });
  spearsUp->SetActive(true);
  spearsUp->OnActivate.Add(this, [this] { SpearsUpActivated(); });
}

void SpearSquadCoordinator::OnAgentCreated(Ref<Agent> agent) {
  const Ref<Spear> spear = agent ? agent->GetComponent<Spear>() : Ref<Spear>();
  if (spear && std::ranges::find(spears, spear) == spears.end()) spears.push_back(spear);
}

void SpearSquadCoordinator::OnAgentRemoved(Ref<Agent> agent) {
  if (!agent) return;
  const Ref<Spear> spear = agent->GetComponent<Spear>();
  std::erase_if(spears, [&](const Ref<Spear>& s) { return !s || s == spear; });
}

void SpearSquadCoordinator::OnDestroy() {
  spears.clear();
  if (states) states->OnDestroy();
}

NavPos SpearSquadCoordinator::GetNavPos() const { return squad ? squad->navPos : NavPos(); }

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
  // The hero's command to raise the pikes joins here once player squads name their hero.
  hasTriggeredDown = false;
}

void SpearSquadCoordinator::OnPathTargetChanged(bool toNavSpot) {
  SpearsUpActivated();
  isNavSpot = toNavSpot;
}

void SpearSquadCoordinator::OnSpearDown() {
  // As above for the command to lower them: given once a lowering.
  hasTriggeredDown = true;
}

}  // namespace skerwind

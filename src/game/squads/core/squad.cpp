/*
 * Turns squad templates into live squads and keeps the lists that say which squads and agents
 * exist and live. A spawn copies the template, and Setup then registers the copy and leaves its
 * root state off. From there each agent's spawned state drives livingAgents and the root state,
 * and the root's change switches the object and the live lists. Deaths and removals are reported
 * separately, so a dead agent stays in agents until it is destroyed.
 */
#include "game/squads/core/squad.h"

#include <algorithm>

#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/math/random.h"
#include "game/gameflow/island/island.h"
#include "game/input/level/click_passer.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/raiders/viking_agent.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(SquadCoordinator) {}
DECLARE(Squad) { FIELDS(level); }
DECLARE(SquadComponent) {}

// Inactive objects are searched too, since a squad is switched off until its first agent spawns. A
// failed search is not kept: the next call looks again.
Ref<Squad> SquadComponent::squad() {
  if (!cachedSquad) cachedSquad = GetComponentInParent<Squad>(Inactive::Include);
  return cachedSquad;
}

std::vector<Ref<Squad>> Squad::all;
std::vector<Ref<Squad>> Squad::allLiving;

namespace {

// Tells whether the item was there, which lets ReportDead and ReportDestroyed act once per agent.
// The order of the rest is kept.
template <class T>
bool RemoveFrom(std::vector<Ref<T>>& list, const T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// Only agents created from now on are announced here; a coordinator that needs those already
// present must walk owner->agents itself. Overrides have to call this one or they hear of no
// agents.
void SquadCoordinator::Setup(Ref<Squad> owner) {
  squad = owner;
  enSquad = owner.As<EnglishSquad>();
  owner->onAgentCreated.Add(this, [this](Ref<Agent> agent) { OnAgentCreated(agent); });
  owner->onAgentRemoved.Add(this, [this](Ref<Agent> agent) { OnAgentRemoved(agent); });
}

// Called on the template. Position and faction are set before Setup, which enters the squad in its
// faction's list and hands it to parts that may read both.
Ref<Squad> Squad::SpawnGetFromPrefab(const NavPos& at, Ref<Faction> side, Ref<Transform> parent) {
  const Ref<SceneObject> copy = Instantiate(sceneObject, parent);
  const Ref<Squad> made = copy->GetComponent<Squad>();
  made->navPos = at;
  made->faction = side;
  made->Setup();
  return made;
}

Ref<Squad> Squad::SpawnGetFromPrefab(Ref<Faction> side) {
  const Ref<Island> island = side ? side->island() : Ref<Island>();
  return SpawnGetFromPrefab(GetRandomNavPos(), side,
                            island ? island->runContainer : Ref<Transform>());
}

NavPos Squad::GetRandomNavPos() {
  const Ref<NavigationMesh> mesh = NavigationMesh::Instance();
  if (!mesh || mesh->tris.empty()) return {};
  const int n = static_cast<int>(mesh->tris.size());
  // A mesh smaller than six triangles gives one of all it has.
  const int k = Random::Range(0, std::min(n, 6));
  // Counts back from the end: with 100 triangles, k from 0 to 5 gives indices 99 down to 94.
  const Tri* tri = mesh->tris.at(static_cast<size_t>(n - 1 - k));
  return NavPos(tri, tri->pos);
}

// Uses the box of the last Update, so an agent that has moved since may lie slightly outside -1 to
// 1. With the centre at x 10 and an extent of 2, an agent at x 11 gives 0.5.
Vec3 Squad::GetRelativePositionInBounds(const Ref<Agent>& agent) const {
  const Vec3 offset = agent->wPos - bounds.center;
  Vec3 result;
  for (int axis = 0; axis < 3; ++axis) {
    const float extent = bounds.extents[axis];
    result[axis] = extent > 0 ? offset[axis] / extent : Random::Range(-1.0f, 1.0f);
  }
  return result;
}

IPassedClick* Squad::PassedClicker() const { return passedClicker ? passedClicker.Get() : nullptr; }

// Coordinators are set up before the ISquadSetup parts, so those parts can already find them
// through GetSquadCoordinator.
void Squad::Setup() {
  passedClicker = GetComponent<IPassedClick>();
  for (const Ref<SquadCoordinator>& coordinator :
       GetComponentsInChildren<SquadCoordinator>(Inactive::Include)) {
    const SquadCoordinator& held = *coordinator;
    // typeid of the dereferenced object gives its most derived type. GetSquadCoordinator therefore
    // finds a coordinator under its exact class only, not under a base class.
    const std::type_index type = typeid(held);
    if (!specialities.emplace(type, coordinator).second)
      throw std::runtime_error(fmt::format("{} has two coordinators of one type", Name()));
    ++specialitiesChanged;
    coordinator->Setup(Ref<Squad>(this));
  }
  for (const Ref<Component>& part : GetComponentsInChildren<Component>(Inactive::Include)) {
    if (auto* setup = dynamic_cast<ISquadSetup*>(part.Get())) setup->SquadSetup(Ref<Squad>(this));
  }
  AddOnce(all, this);
  if (faction) AddOnce(faction->allSquads, this);
  BroadcastChange();
  // The listener is added before the root is switched off, so that this change can already reach
  // OnRootChanged and turn the object off.
  stateRoot->OnChange.Add(this, [this](bool on) { OnRootChanged(on); });
  stateRoot->SetActive(false);
}

// May run when the lists are already right, for instance after ReportDead has taken the squad out,
// so both branches tolerate repeats.
void Squad::OnRootChanged(bool on) {
  sceneObject->SetActive(on);
  if (on) {
    if (faction) AddOnce(faction->livingSquads, this);
    AddOnce(allLiving, this);
  } else {
    if (faction) RemoveFrom(faction->livingSquads, this);
    RemoveFrom(allLiving, this);
  }
}

Ref<Agent> Squad::CreateAgent(Ref<Agent> templateAgent, const NavPos& at) {
  Ref<Agent> agent;
  {
    // What a unit is made of (its objects, components, states and their lists) lies together,
    // for the frames that walk all of it.
    const Memory::Gathering gathering;
    const Ref<SceneObject> copy = Instantiate(templateAgent->sceneObject, transform);
    copy->SetName(GetAgentName(templateAgent));
    agent = copy->GetComponent<Agent>();
    // Faction, squad and list entry come before the agent's own Setup, so that code run from there
    // can already rely on them.
    agent->faction = faction;
    agent->squad = Ref<Squad>(this);
    AddOnce(agents, agent.Get());
    agent->Setup(at);
  }
  // Raised once the agent is set up and listed, because coordinators look for its components in
  // their handlers.
  onAgentCreated(agent);
  // The root follows after the lists: the first spawn turns it on and the loss of the last living
  // agent turns it off. Handlers of onAgentSpawned for that first agent thus run before this call
  // has switched the root on.
  agent->spawned->OnChange.Add(this, [this, agent](bool on) {
    if (on) {
      AddOnce(livingAgents, agent.Get());
      onAgentSpawned(agent);
    } else {
      RemoveFrom(livingAgents, agent.Get());
    }
    stateRoot->SetActive(Alive());
  });
  BroadcastChange();
  return agent;
}

// All start on the triangle of the squad's own position. Each CreateAgent broadcasts as well, so a
// count of 3 raises onSquadChanged four times.
void Squad::SpawnAgent(Ref<Agent> templateAgent, int count) {
  for (int i = 0; i < count; ++i) CreateAgent(templateAgent, NavPos(navPos.GetTri()));
  BroadcastChange();
}

// The number runs on across all templates of the squad and is not reused after a death: Axe_0,
// Bow_1, Axe_2.
std::string Squad::GetAgentName(const Ref<Agent>& templateAgent) {
  return fmt::format("{}_{}", templateAgent->Name(), iterator++);
}

namespace {

/// Counts a death in the account's statistics and in the campaign being played.
void CountDeath(const Faction* faction, const Ref<Agent>& agent) {
  CampaignStats* account = Profile::userSave ? Profile::userSave->stats.get() : nullptr;
  CampaignStats* campaign = Profile::campaign ? Profile::campaign->stats.get() : nullptr;
  // A missing faction counts as English. For the other side the platform statistic rises even when
  // the agent has no VikingAgent; the counts by type need one.
  if (faction && faction->side != Faction::Side::English) {
    if (BasePlatformManager* platform = BasePlatformManager::Instance())
      platform->IncrementStatistic("STAT_KILLS", 1);
    const Ref<VikingAgent> raider = agent->GetComponent<VikingAgent>();
    if (!raider) return;
    const VikingType type = raider->type();
    if (account) account->KilledViking(type);
    if (campaign) campaign->KilledViking(type);
  } else {
    if (account) ++account->englishKilled;
    if (campaign) ++campaign->englishKilled;
  }
}

}  // namespace

void Squad::ReportDead(Ref<Agent> agent) {
  // A second report, or one for an agent that is not living, ends here and is not counted.
  if (!RemoveFrom(livingAgents, agent.Get())) return;
  CountDeath(faction.Get(), agent);
  if (livingAgents.empty()) {
    // Listeners still find the squad in the live lists; it leaves them just after.
    onAllDead();
    RemoveFrom(allLiving, this);
    if (faction) RemoveFrom(faction->livingSquads, this);
  }
}

// Takes the agent off the living list without counting a death, then drops it from the squad. For
// the last agent, onAllDestroyed comes before onAgentRemoved.
void Squad::ReportDestroyed(Ref<Agent> agent) {
  RemoveFrom(livingAgents, agent.Get());
  if (!RemoveFrom(agents, agent.Get())) return;
  if (agents.empty()) {
    onAllDestroyed();
    sceneObject->SetActive(false);
  }
  onAgentRemoved(agent);
  BroadcastChange();
}

// Averages all agents still held, dead ones included, and borrows the navigation position of the
// one nearest the mean. Agents at x 0, 1 and 5 have their mean at 2, so the one at 1 is used. The
// mesh is searched only if no agent has a valid position.
NavPos Squad::GetAverageNavPos() const {
  if (agents.empty()) return navPos;
  Vec3 average(0);
  for (const Ref<Agent>& agent : agents) average += agent->wPos;
  average /= static_cast<float>(agents.size());
  const Agent* nearest = nullptr;
  float nearestSq = 0;
  for (const Ref<Agent>& agent : agents) {
    if (!agent->navPos.Valid()) continue;
    const Vec3 d = agent->wPos - average;
    if (!nearest || Dot(d, d) < nearestSq) {
      nearest = agent.Get();
      nearestSq = Dot(d, d);
    }
  }
  NavPos result = nearest ? nearest->navPos : NavPos(*NavigationMesh::Instance(), average, true, 1);
  result.SetWPos(average);
  return result;
}

void Squad::Update() {
  if (agents.empty()) return;
  // Starts from an agent's position rather than the origin, which would otherwise be stretched
  // into the box.
  bounds = Bounds(agents.front()->wPos, Vec3(0));
  for (const Ref<Agent>& agent : agents) bounds.Encapsulate(agent->wPos);
  // The margin keeps every extent above zero, even for a single agent, so
  // GetRelativePositionInBounds can divide by it.
  bounds.extents += Vec3(0.1f);
  stateRoot.Update();
}

void Squad::OnDestroy() {
  // Raised first, while listeners can still reach the faction, agents and coordinators.
  onDestroy();
  RemoveFrom(allLiving, this);
  RemoveFrom(all, this);
  if (faction) {
    RemoveFrom(faction->livingSquads, this);
    RemoveFrom(faction->allSquads, this);
  }
  // Dropped only after the squad has left the faction's lists, which are reached through it.
  faction = {};
  agents.clear();
  livingAgents.clear();
  passedClicker = {};
  specialities.clear();
  // Tells holders of a coordinator found earlier that their copy is out of date.
  ++specialitiesChanged;
  for (Event<>* event : {&onAllDead, &onDestroy, &onAllDestroyed, &onSquadChanged}) event->Clear();
  for (Event<Ref<Agent>>* event : {&onAgentCreated, &onAgentSpawned, &onAgentRemoved})
    event->Clear();
  stateRoot.OnDestroy();
}

}  // namespace skerwind

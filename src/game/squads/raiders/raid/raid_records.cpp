/*
 * Keeps the tree of a raid's waves, ship groups and loads, and plays each wave out when its turn
 * comes. Bounties add up from loads through groups to waves, while start times come down from the
 * wave to its groups. The Add methods keep lists, back links and scene parents in step, so the
 * tree should be changed through them. RefreshLandings must have sorted a wave's landings before
 * BeginWave launches them; Update and OnShipArrival then drive the music, and Reset returns the
 * wave to its state before the launch.
 */
#include "game/squads/raiders/raid/raid_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Mus/VikingSwordWave"},
    {engine::RequireContent::Kind::Sound, "Mus/VikingSwordSting"}};
}  // namespace

namespace skerwind {
namespace {

/// The approach music follows the nearest ship in steps larger than this.
constexpr float kIntensityStep = 0.05f;
/// Each time spread is the product of two draws up to this.
constexpr float kSpreadDraw = 4;
/// The deck area of a load without a kind, and the radius of its raider.
constexpr float kNoKindArea = 1;
constexpr float kNoKindRadius = 0.12f;

template <class T>
Ref<T> RandomEntry(const std::vector<Ref<T>>& list) {
  if (list.empty()) return {};
  return list.at(Random::Range(0, static_cast<int>(list.size())));
}

}  // namespace

// Only the plan of the wave is listed here; the sorted landings and the flags of a running wave
// are left out.
DECLARE(Wave) {
  FIELDS(shipGroups, waveStartTime, timeSpreadGroup, timeSpreadShip, raid, approachAudioId,
         arriveAudioId, spreadsDrawn);
}

DECLARE(ShipGroup) { FIELDS(timeOffset, wave, landings); }

DECLARE(ShipLoad) { FIELDS(vikingRef, count, landing); }

// Wave

void Wave::OnCreate() {
  // The flag keeps the spreads from being drawn again if this runs on a wave that already has
  // them.
  if (spreadsDrawn) return;
  spreadsDrawn = true;
  const float g1 = Random::Range(0.0f, kSpreadDraw);
  const float g2 = Random::Range(0.0f, kSpreadDraw);
  // The product leans towards small values: it can reach 16 but averages 4, so most waves arrive
  // fairly close together and a few are strung out.
  timeSpreadGroup = g1 * g2;
  const float s1 = Random::Range(0.0f, kSpreadDraw);
  const float s2 = Random::Range(0.0f, kSpreadDraw);
  timeSpreadShip = s1 * s2;
}

int Wave::bounty() const {
  int sum = 0;
  for (const Ref<ShipGroup>& group : shipGroups) sum += group ? group->bounty() : 0;
  return sum;
}

Color Wave::color() const {
  constexpr float kMinute = 60;
  // The hue goes round once a minute: a start at 90 seconds gives 0.5, the same as one at 30.
  const float hue = waveStartTime / kMinute - std::floor(waveStartTime / kMinute);
  return Color::FromHsv(hue, 0.7f, 1);
}

float Wave::launchDuration() const {
  if (shipGroups.empty()) return 0;
  float latest = -std::numeric_limits<float>::max();
  float earliest = std::numeric_limits<float>::max();
  for (const Ref<ShipGroup>& group : shipGroups) {
    // Tracks the group's widest offsets. Groups at 0.2 with landings at 0 and 0.5, and at 0.6 with
    // one at 0, span 0.7 - 0.2 = 0.5. A group without landings counts with its own offset.
    float most = 0, least = 0;
    bool any = false;
    for (const Ref<Landing>& landing : group->landings) {
      most = any ? std::max(most, landing->timeOffset) : landing->timeOffset;
      least = any ? std::min(least, landing->timeOffset) : landing->timeOffset;
      any = true;
    }
    latest = std::max(latest, group->timeOffset + most);
    earliest = std::min(earliest, group->timeOffset + least);
  }
  return latest - earliest;
}

Ref<ShipGroup> Wave::randomGroup() const { return RandomEntry(shipGroups); }

Ref<ShipGroup> Wave::AddShipGroup(Ref<ShipGroup> group) {
  // A group already in this wave is taken out first, so adding it again moves it to the end
  // instead of listing it twice.
  if (group->wave) std::erase(group->wave->shipGroups, group);
  shipGroups.push_back(group);
  group->wave = Ref<Wave>(this);
  // The parent has to be set before RefreshLandings, which finds landings by searching this wave's
  // children.
  group->transform->SetParent(transform);
  RefreshLandings();
  return group;
}

void Wave::RefreshLandings() {
  // Inactive objects must be included, because this method itself leaves the landings inactive and
  // a second call would otherwise miss them.
  landings = GetComponentsInChildren<Landing>(Inactive::Include);
  std::ranges::stable_sort(landings, {}, [](const Ref<Landing>& l) { return l->startTime(); });
  hasLandings = true;
  for (const Ref<Landing>& landing : landings) {
    landing->sceneObject->SetActive(true);
    landing->sceneObject->SetActive(false);
  }
}

Routine<> Wave::BeginWave() {
  triggered = true;
  SoundWrapper::PostEvent(approachAudioId, sceneObject);
  if (!landings.empty()) {
    // Shifts the plan to the moment the wave really begins, keeping the gaps. If the first landing
    // was due at 40 and it is now 43, one due at 42 launches at 45.
    const float offset = Time::Now() - landings.front()->startTime();
    for (const Ref<Landing>& landing : std::vector(landings)) {
      while (landing && Time::Now() < landing->startTime() + offset) co_yield NextFrame{};
      if (landing) landing->Launch();
    }
    const Ref<Landing> last = landings.back();
    // The wave counts as arrived when the ship launched last arrives, not when the first one does.
    if (last && last->spawnedShip) last->spawnedShip->onShipArrival.Add(this, &Wave::OnShipArrival);
  }
  haveAllLaunched = true;
  // Waiting for the ships one by one is enough, since all must have finished before the flag is
  // set. A wave without landings gets both flags at once.
  for (const Ref<Landing>& landing : std::vector(landings)) {
    while (landing && landing->spawnedShip && !landing->spawnedShip->haveAllSpawned())
      co_yield NextFrame{};
  }
  haveAllSpawned = true;
  co_yield NextFrame{};
}

void Wave::OnShipArrival() {
  if (hasArrived) return;
  SoundWrapper::PostEvent(approachAudioId, SoundAction::Stop, sceneObject);
  SoundWrapper::PostEvent(arriveAudioId, sceneObject);
  // From here on Update leaves the approach music alone and Reset no longer stops it. Without a
  // campaign save the sounds still play, but no raider is marked through Saw.
  hasArrived = true;
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
  if (!campaign || !campaign->CampaignSave()) return;
  for (const Ref<ShipGroup>& group : shipGroups) {
    for (const Ref<Landing>& landing : group->landings) {
      for (const Ref<ShipLoad>& load : landing->shipLoads) {
        if (load->vikingRef) load->vikingRef->Saw();
      }
    }
  }
}

void Wave::Update() {
  if (!triggered || hasArrived || !hasLandings) return;
  float closest = 0;
  for (const Ref<Landing>& landing : landings) {
    if (landing && landing->spawnedShip)
      closest = std::max(closest, landing->spawnedShip->interpolator);
  }
  // Small movements are held back to spare calls: after 0.40 was sent, 0.44 is skipped and 0.46
  // goes out.
  if (std::abs(closest - prevClosestValue) > kIntensityStep) {
    SoundWrapper::SetParameter(approachAudioId, "Intensity", closest, sceneObject);
    prevClosestValue = closest;
  }
}

void Wave::Reset() {
  // The flags must be read before they are cleared below, or the approach music of a wave still
  // under way would play on.
  if (triggered && !hasArrived)
    SoundWrapper::PostEvent(approachAudioId, SoundAction::Stop, sceneObject);
  landings.clear();
  hasLandings = false;
  triggered = hasArrived = haveAllLaunched = haveAllSpawned = false;
  for (const Ref<ShipGroup>& group : shipGroups) {
    if (group) group->Reset();
  }
}

void Wave::OnDestroy() {
  shipGroups.clear();
  landings.clear();
}

// ShipGroup

float ShipGroup::startTime() const {
  // With a wave start of 40, an offset of 0.5 and a spread of 6, the group starts at 43. A group
  // outside any wave has just its offset.
  return wave ? wave->waveStartTime + timeOffset * wave->timeSpreadGroup : timeOffset;
}

int ShipGroup::bounty() const {
  int sum = 0;
  for (const Ref<Landing>& landing : landings) sum += landing ? landing->bounty() : 0;
  return sum;
}

bool ShipGroup::anyPlaced() const {
  return std::ranges::any_of(landings, [](const Ref<Landing>& l) { return l && l->placed; });
}

Vec3 ShipGroup::avPos() const {
  Vec3 sum(0);
  int count = 0;
  for (const Ref<Landing>& landing : landings) {
    if (!landing || !landing->placed) continue;
    sum += landing->pos();
    ++count;
  }
  // With nothing placed this is the origin, which looks like a real position, so ask anyPlaced()
  // first as Generate does.
  return count ? sum / static_cast<float>(count) : Vec3(0);
}

Ref<Landing> ShipGroup::randomLanding() const { return RandomEntry(landings); }

// Spawns the squad on first use and then returns the same one. If the prefab, the first landing's
// island or its vikings are missing, null is returned and nothing is stored, so a later call tries
// again. The squad starts on a random triangle of the island's mesh.
Ref<Squad> ShipGroup::squad() {
  if (_squad) return _squad;
  const Ref<Squad> prefab = PrefabManager::Instance()->vikingSquad;
  const Ref<Landing> first = landings.empty() ? Ref<Landing>() : landings.front();
  const Ref<Island> island = first ? first->island : Ref<Island>();
  if (!prefab || !island || !island->vikings) return {};
  const Ref<NavigationMesh> mesh = island->navMesh();
  NavPos at;
  if (mesh && !mesh->tris.empty())
    at = NavPos(mesh->tris.at(Random::Range(0, static_cast<int>(mesh->tris.size()))));
  const Ref<Transform> parent =
      island->runContainer ? island->runContainer : island->vikings->transform;
  _squad = prefab->SpawnGetFromPrefab(at, island->vikings, parent);
  return _squad;
}

Ref<Landing> ShipGroup::AddLanding(Ref<Landing> landing) {
  // Removes the landing from its old group, so it is in one list at a time. The wave's sorted
  // landings are not updated here; RefreshLandings does that.
  if (landing->shipGroup) std::erase(landing->shipGroup->landings, landing);
  landings.push_back(landing);
  landing->shipGroup = Ref<ShipGroup>(this);
  landing->transform->SetParent(transform);
  return landing;
}

Ref<ShipGroup> ShipGroup::Duplicate() {
  const Ref<SceneObject> copy = Instantiate(sceneObject, transform->Parent());
  copy->SetName(sceneObject->Name());
  const Ref<ShipGroup> group = copy->GetComponent<ShipGroup>();
  // Links in the copy are cleared and rebuilt from its own children, so that it shares no
  // landings, loads or squad with the original and the Add methods do not act on the original's
  // lists.
  group->wave = {};
  group->landings.clear();
  group->_squad = {};
  for (const Ref<Landing>& landing : copy->GetComponentsInChildren<Landing>(Inactive::Include)) {
    landing->shipGroup = {};
    landing->shipLoads.clear();
    for (const Ref<ShipLoad>& load :
         landing->GetComponentsInChildren<ShipLoad>(Inactive::Include)) {
      load->landing = {};
      landing->AddShipLoad(load);
    }
    group->AddLanding(landing);
  }
  if (wave) wave->AddShipGroup(group);
  return group;
}

// The group does not take itself off its wave's list, so whoever destroys it must do that first,
// as Generate does.
void ShipGroup::OnDestroy() {
  wave = {};
  landings.clear();
  _squad = {};
}

// ShipLoad

int ShipLoad::agentBounty() const { return vikingRef ? static_cast<int>(vikingRef->bounty) : 0; }

// Deck space for the whole load: 8 raiders of area 0.5 need 4. A load without a kind counts 1 per
// raider.
float ShipLoad::area() const {
  const Ref<Agent> kind = vikingRef ? vikingRef->agent() : Ref<Agent>();
  return (kind ? kind->Area() : kNoKindArea) * static_cast<float>(count);
}

float ShipLoad::agentRadius() const {
  const Ref<Agent> kind = vikingRef ? vikingRef->agent() : Ref<Agent>();
  return kind ? kind->Radius() : kNoKindRadius;
}

}  // namespace skerwind

namespace skerwind {

Color ShipLoad::agentColor() const {
  const Ref<Agent> kind = vikingRef ? vikingRef->agent() : Ref<Agent>();
  return kind ? kind->uniqueDebugColor : Color(1, 1, 1, 1);
}

std::string ShipLoad::agentName() const {
  return vikingRef ? vikingRef->sceneObject->Name() : "No Agent";
}

VikingType ShipLoad::vikingType() const { return vikingRef ? vikingRef->type : VikingType::Sword; }

Bounds ShipLoad::bounds() const {
  // Lays the raiders out in a block about four times as long as it is wide: 10 raiders give 2
  // across and 5 along. The count must be at least 1, as SetLoadCount ensures, because a is 0 for
  // an empty load and is divided by next.
  const float a = std::ceil(std::sqrt(static_cast<float>(count)) * 0.5f);
  const float b = std::ceil(static_cast<float>(count) / a);
  return Bounds(transform->Position(), Vec3(a, 0, b) * agentDiameter());
}

}  // namespace skerwind

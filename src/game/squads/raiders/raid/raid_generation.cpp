// The making of an island's raid on its first entry: one ship of one kind per wave, grown by random
// changes until the raid is worth the level's bounty, then timed, given ships and placed on the
// beaches so that no two ships meet on their way in or on the sand.

#include <algorithm>
#include <limits>

#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_prefs.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/beaches/beaches.h"
#include "game/profile/records/campaign_save.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"

namespace skerwind {
namespace {

using BeachPos = Beaches::Beach::Pos;
constexpr auto kForce = GenInfo::Mode::forceInterrupt;

// Ends the growth loop even if the bounty target is never met, since a change may do nothing: a
// full load stays as it is and a swap leaves the total alone.
constexpr int kMostModifiers = 10000;
constexpr float kBeachSpacing = 0.1f;
// Stretches just the default spacings, so on Easy 20 to 22 becomes 24 to 26.4; spacings set by the
// level are not scaled.
constexpr float kEasySpacingFactor = 1.2f;
constexpr float kDefaultMinSpacing = 20;
constexpr float kDefaultMaxSpacing = 22;
/// How much the way in of a group's first ship leans away from the island's middle.
constexpr float kOutwardLean = 0.3f;
/// How much the rest of a group follow the first ship's way in.
constexpr float kFollowFirst = 0.6f;

// An empty list gives a null Ref. The size is passed as the upper bound of the draw, so that bound
// must be exclusive for at() to stay in range.
template <class T>
Ref<T> Pick(const std::vector<Ref<T>>& list) {
  if (list.empty()) return {};
  return list.at(Random::Range(0, static_cast<int>(list.size())));
}

template <class T>
Ref<T> AddChild(Ref<Transform> parent, const char* name) {
  return SceneObject::Create(name, parent)->AddComponent<T>();
}

/// A random load of a random landing of a random group of `wave`.
Ref<ShipLoad> PickLoad(const Ref<Wave>& wave) {
  const Ref<ShipGroup> group = wave ? wave->randomGroup() : Ref<ShipGroup>();
  const Ref<Landing> landing = group ? group->randomLanding() : Ref<Landing>();
  return landing ? landing->randomLoad() : Ref<ShipLoad>();
}

// A missing kind counts as 0, so callers that divide by the result have to raise it to 1 first.
int AgentBountyOf(const Ref<VikingReference>& kind) {
  return kind ? static_cast<int>(kind->bounty) : 0;
}

float ShipArea(const Ref<Longship>& ship) { return ship->area(); }

// The level's own ships win over the raid's defaults. The order of the list matters to Generate,
// which takes the first ship that is big enough and falls back on the last one, so ships should
// run from small to large.
std::vector<Ref<Longship>> PossibleShips(const Raid& raid, const LevelNode* node) {
  if (node && !node->possibleShips.empty()) return node->possibleShips;
  return raid.defaultShips;
}

}  // namespace

// Modifiers

void Raid::RaidModifier::SetLoadCount(Raid& raid, ShipLoad& load, int newCount) {
  // Cuts the wanted count to what the biggest possible ship can hold beside the landing's other
  // loads. With a biggest area of 6, other loads filling 1 and raiders of area 0.5, ten fit, so a
  // wish for 16 gives 10. The result is at least 1, even if the others already fill the ship.
  const Ref<Island> island = raid.island();
  const LevelNode* node = island ? island->levelNode.Get() : nullptr;
  float biggest = 0;
  for (const Ref<Longship>& ship : PossibleShips(raid, node))
    biggest = std::max(biggest, ShipArea(ship));
  float others = 0;
  if (load.landing) {
    for (const Ref<ShipLoad>& other : load.landing->shipLoads) {
      if (other.Get() != &load) others += other->area();
    }
  }
  const Ref<Agent> kind = load.vikingRef ? load.vikingRef->agent() : Ref<Agent>();
  const float agentArea = kind ? kind->Area() : 1.0f;
  const int fits = RoundToInt((biggest - others) / agentArea);
  load.count = std::max(1, std::min(newCount, fits));
}

void Raid::RaidModifier::ModRaidMultiplier() {
  // Steps 1, 2, 3, 4, 5 and back to 1: after 5 the remainder is 0, which is turned into 1. A
  // multiplier of 0 would make the bounty target 0, and Generate would then apply no changes at
  // all.
  const int next = (RoundToInt(bountyMultiplier) + 1) % 6;
  bountyMultiplier = next == 0 ? 1.0f : static_cast<float>(next);
}

void Raid::RaidModifier::DoubleLoad(Raid& raid) {
  // A null load, from an empty wave, group or landing, makes this a change without effect.
  // SetLoadCount trims the doubled count, so a load that already fills the biggest ship does not
  // grow.
  if (const Ref<ShipLoad> load = PickLoad(raid.LowestBountyWave()))
    SetLoadCount(raid, *load, load->count * 2);
}

void Raid::RaidModifier::MultiplyOneLoad(Raid& raid) {
  if (const Ref<ShipLoad> load = PickLoad(raid.LowestBountyWave())) {
    const float factor = Random::Range(1.0f, 2.0f);
    // Truncation makes small loads slow to grow: 3 raiders times 1.5 is 4.5 and gives 4, while a
    // single raider stays single for any factor below 2.
    SetLoadCount(raid, *load, TruncateToInt(static_cast<float>(load->count) * factor));
  }
}

void Raid::RaidModifier::MultiplyOneGroupLoads(Raid& raid) {
  const Ref<Wave> wave = raid.LowestBountyWave();
  const Ref<ShipGroup> group = wave ? wave->randomGroup() : Ref<ShipGroup>();
  if (!group) return;
  // One factor is drawn for the whole group, so its landings grow in step, though in each landing
  // just one random load is changed.
  const float factor = Random::Range(1.0f, 2.0f);
  for (const Ref<Landing>& landing : std::vector(group->landings)) {
    if (const Ref<ShipLoad> load = landing->randomLoad())
      SetLoadCount(raid, *load, TruncateToInt(static_cast<float>(load->count) * factor));
  }
}

void Raid::RaidModifier::MultiplyOneWaveLoads(Raid& raid) {
  const Ref<Wave> wave = raid.LowestBountyWave();
  if (!wave) return;
  // As with a group, a single factor serves the whole wave, and one random load per landing takes
  // it.
  const float factor = Random::Range(1.0f, 2.0f);
  for (const Ref<ShipGroup>& group : std::vector(wave->shipGroups)) {
    for (const Ref<Landing>& landing : std::vector(group->landings)) {
      if (const Ref<ShipLoad> load = landing->randomLoad())
        SetLoadCount(raid, *load, TruncateToInt(static_cast<float>(load->count) * factor));
    }
  }
}

// Swaps the kinds of two loads while keeping each load's worth about the same. With 6 raiders of
// bounty 2 (worth 12) and 5 of bounty 4 (worth 20), the first load becomes 12 / 4 = 3 of the
// second kind and the other 20 / 2 = 10 of the first kind. Loads of the same kind, and so also one
// load drawn twice, are left alone.
void Raid::RaidModifier::ChangeOneLoad(Raid& raid) {
  const Ref<ShipLoad> first = PickLoad(raid.randomWave());
  const Ref<ShipLoad> second = PickLoad(raid.randomWave());
  if (!first || !second || first->vikingRef == second->vikingRef) return;
  const Ref<VikingReference> firstKind = first->vikingRef, secondKind = second->vikingRef;
  // Both worths must be taken before the kinds change places, because agentBounty() reads the
  // load's current vikingRef.
  const int firstWorth = first->agentBounty() * first->count;
  const int secondWorth = second->agentBounty() * second->count;
  first->vikingRef = secondKind;
  second->vikingRef = firstKind;
  // Raising the bounty to 1 keeps a kind worth nothing from causing a division by zero. If the
  // integer division gives 0, SetLoadCount lifts the count back to 1.
  const int secondBounty = std::max(1, AgentBountyOf(secondKind));
  const int firstBounty = std::max(1, AgentBountyOf(firstKind));
  SetLoadCount(raid, *first, firstWorth / secondBounty);
  SetLoadCount(raid, *second, secondWorth / firstBounty);
}

void Raid::RaidModifier::DuplicateOneShip(Raid& raid) {
  const Ref<Wave> wave = raid.LowestBountyWave();
  const Ref<ShipGroup> group = wave ? wave->randomGroup() : Ref<ShipGroup>();
  const Ref<Landing> landing = group ? group->randomLanding() : Ref<Landing>();
  // The fresh offset gives the copy a launch time of its own rather than the one it was copied
  // with.
  if (landing) landing->Duplicate()->timeOffset = Random::Value();
}

void Raid::RaidModifier::DuplicateOneGroup(Raid& raid) {
  const Ref<Wave> wave = raid.LowestBountyWave();
  const Ref<ShipGroup> group = wave ? wave->randomGroup() : Ref<ShipGroup>();
  // ShipGroup::startTime multiplies this offset by the wave's timeSpreadGroup, so the same draw
  // means a longer delay in a wave with a wide spread.
  if (group) group->Duplicate()->timeOffset = Random::Value();
}

void Raid::RaidModifier::MirrorOneGroup(Raid& raid) {
  const Ref<Wave> wave = raid.LowestBountyWave();
  const Ref<ShipGroup> group = wave ? wave->randomGroup() : Ref<ShipGroup>();
  if (!group) return;
  const float v = Random::Value();
  // Half the time the whole group is doubled, otherwise its first ship is left out: three landings
  // become six or five. A group of one ship is then left unchanged.
  const int last = v < 0.5f ? 0 : 1;
  // The loop walks a copy of the list, so landings added to the group while it runs are not
  // duplicated in turn.
  const std::vector<Ref<Landing>> landings = group->landings;
  for (int i = static_cast<int>(landings.size()) - 1; i >= last; --i) landings.at(i)->Duplicate();
}

void Raid::RaidModifier::SwapTwoShips(Raid& raid) {
  const Ref<Wave> wave1 = raid.randomWave();
  const Ref<ShipGroup> group1 = wave1 ? wave1->randomGroup() : Ref<ShipGroup>();
  const Ref<Landing> first = group1 ? group1->randomLanding() : Ref<Landing>();
  const Ref<Wave> wave2 = raid.randomWave();
  const Ref<ShipGroup> group2 = wave2 ? wave2->randomGroup() : Ref<ShipGroup>();
  const Ref<Landing> second = group2 ? group2->randomLanding() : Ref<Landing>();
  if (!first || !second) return;
  // Both groups are noted before either ship moves, since AddLanding rewrites shipGroup; reading
  // the second group after the first move would send both ships to the same place. AddLanding also
  // takes the ship out of its old group, so no removal is needed here.
  const Ref<ShipGroup> firstGroup = first->shipGroup, secondGroup = second->shipGroup;
  firstGroup->AddLanding(second);
  secondGroup->AddLanding(first);
}

void Raid::RaidModifier::SwapTwoGroups(Raid& raid) {
  const Ref<Wave> wave1 = raid.randomWave();
  const Ref<ShipGroup> first = wave1 ? wave1->randomGroup() : Ref<ShipGroup>();
  const Ref<Wave> wave2 = raid.randomWave();
  const Ref<ShipGroup> second = wave2 ? wave2->randomGroup() : Ref<ShipGroup>();
  if (!first || !second) return;
  // The waves are read first for the same reason as in SwapTwoShips: AddShipGroup changes the
  // group's wave.
  const Ref<Wave> firstWave = first->wave, secondWave = second->wave;
  firstWave->AddShipGroup(second);
  secondWave->AddShipGroup(first);
}

// The actions hold a plain pointer to the raid, so the list must not outlive it. Generate draws
// them by index, so adding an entry makes the others rarer, and listing one twice makes it
// likelier.
std::vector<std::function<void()>> Raid::RaidModifier::GetActions(Raid& raid) {
  Raid* r = &raid;
  return {[r] { DoubleLoad(*r); },
          [r] { MultiplyOneLoad(*r); },
          [r] { MultiplyOneGroupLoads(*r); },
          [r] { MultiplyOneWaveLoads(*r); },
          [r] { ChangeOneLoad(*r); },
          [r] { DuplicateOneShip(*r); },
          [r] { DuplicateOneGroup(*r); },
          [r] { MirrorOneGroup(*r); },
          [r] { SwapTwoShips(*r); },
          [r] { SwapTwoGroups(*r); }};
}

// The routine

Routine<GenInfo> Raid::Generate(Ref<Island> island) {
  const Ref<LevelNode> node = island->levelNode;
  if (!node || !node->LevelStateRecord())
    throw std::runtime_error("a raid needs its level's record");
  // Without ships the raid is left before anything is touched, so the existing waves stay. The
  // later exit, for no waves or no raiders, comes after the waves have been cleared and the
  // container made.
  const std::vector<Ref<Longship>> possibleShips = PossibleShips(*this, node.Get());
  if (possibleShips.empty()) co_return;
  float minArea = std::numeric_limits<float>::max();
  for (const Ref<Longship>& ship : possibleShips) minArea = std::min(minArea, ShipArea(ship));
  const LevelState& levelState = *node->LevelStateRecord();
  const int waveCount = levelState.wavesCount;
  const float bountyPerWave = bountyMultiplier * static_cast<float>(levelState.bountyPerWave);
  const Ref<CampaignDifficultySettings> difficulty = node->diffiucltySettings;
  const float speedMultiplier = difficulty ? difficulty->shipSpeedMultiplier : 1.0f;
  float minWaveSpacing = levelState.minWaveSpacing;
  float maxWaveSpacing = levelState.maxWaveSpacing;
  // One missing bound is enough to replace both: a level with a minimum of 15 and a maximum of 0
  // gets the defaults, not 15 to 22.
  if (minWaveSpacing == 0 || maxWaveSpacing == 0) {
    const Ref<Campaign> campaign = node->GetCampaign();
    const bool easy = campaign && campaign->CampaignSave() &&
                      campaign->CampaignSave()->prefs.difficulty == Difficulty::Easy;
    const float f = easy ? kEasySpacingFactor : 1.0f;
    minWaveSpacing = kDefaultMinSpacing * f;
    maxWaveSpacing = kDefaultMaxSpacing * f;
  }

  landingContainer = SceneObject::Create("Landings", transform);
  waves.clear();
  possibleAgents = node->enemies;
  // Kinds without an agent have to go before the waves are built, because the starting count below
  // reads the agent's area without a check.
  std::erase_if(possibleAgents,
                [](const Ref<VikingReference>& kind) { return !kind || !kind->agent(); });
  // A level without waves, or without raiders to send, is left in peace.
  if (waveCount == 0 || possibleAgents.empty()) co_return;
  // Builds the smallest tree for each wave: one group with one landing with one load. The
  // modifiers only multiply, copy or swap what exists, so they need this seed to work on.
  for (int w = 0; w < waveCount; ++w) {
    const Ref<Wave> wave = AddChild<Wave>(landingContainer->transform, "Wave");
    wave->raid = Ref<Raid>(this);
    const Ref<ShipGroup> group = AddChild<ShipGroup>(wave->transform, "Group");
    const Ref<Landing> landing = AddChild<Landing>(group->transform, "Landing");
    const Ref<ShipLoad> load = AddChild<ShipLoad>(landing->transform, "Load");
    wave->AddShipGroup(group);
    group->AddLanding(landing);
    landing->Init(island);
    landing->AddShipLoad(load);
    // The first waves take the kinds in list order so that as many kinds as possible appear. With
    // 3 kinds and 5 waves, waves 0 to 2 get one kind each and the last two draw at random.
    load->vikingRef =
        w < static_cast<int>(possibleAgents.size()) ? possibleAgents.at(w) : Pick(possibleAgents);
    // Starts with about as many raiders as fill the smallest ship: an area of 4 and raiders of 0.5
    // give 8. A raider larger than the ship still counts as one.
    load->count = std::max(1, RoundToInt(minArea / load->vikingRef->agent()->Area()));
    waves.push_back(wave);
  }

  const std::vector<std::function<void()>> raidModifiers = RaidModifier::GetActions(*this);
  const float bountyTarget = bountyPerWave * static_cast<float>(waveCount);
  // The target is for the raid as a whole: 3 waves at 10 each grow until the sum is at least 30,
  // however it is split. The last change may overshoot, and nothing is taken back.
  for (int safetyCount = 0;
       static_cast<float>(bounty()) < bountyTarget && safetyCount < kMostModifiers; ++safetyCount) {
    raidModifiers.at(Random::Range(0, static_cast<int>(raidModifiers.size())))();
    co_yield {"Raid", kForce};
  }

  // Weaker waves tend to come first; each then starts a spacing after the last one's launch.
  {
    // The random keys are drawn once per wave, before sorting, because a comparison that drew anew
    // would give the sort no consistent order. With factors from 1 to 2, waves worth 10 and 15 may
    // change places, but one worth more than twice another comes after it.
    std::vector<std::pair<float, Ref<Wave>>> keyed;
    for (const Ref<Wave>& wave : waves)
      keyed.emplace_back(Random::Range(1.0f, 2.0f) * static_cast<float>(wave->bounty()), wave);
    std::ranges::stable_sort(keyed, {}, [](const auto& entry) { return entry.first; });
    for (size_t i = 0; i < keyed.size(); ++i) waves.at(i) = keyed.at(i).second;
  }
  float startTime = 0;
  for (size_t i = 0; i < waves.size(); ++i) {
    const Ref<Wave>& wave = waves.at(i);
    // Keeps the order of the children in the scene the same as that of the waves list.
    wave->transform->SetSiblingIndex(static_cast<int>(i));
    wave->waveStartTime = startTime;
    startTime += Random::Range(minWaveSpacing, maxWaveSpacing) + wave->launchDuration();
  }

  for (const Ref<Wave>& wave : waves) {
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) {
        // Runs after the growth, when load areas are final. With ships of area 3, 6 and 9, a
        // landing that needs 5 takes the 6, and one that needs 12 falls back on the 9.
        landing->shipPrefab = possibleShips.back();
        for (const Ref<Longship>& ship : possibleShips) {
          if (ShipArea(ship) >= landing->agentArea()) {
            landing->shipPrefab = ship;
            break;
          }
        }
      }
    }
  }

  std::vector<Ref<ShipGroup>> orderedGroups;
  for (const Ref<Wave>& wave : waves) {
    for (const Ref<ShipGroup>& group : wave->shipGroups) orderedGroups.push_back(group);
  }
  // Small, cheap groups are placed first: two ships worth 15 score 3.5 and one ship worth 30
  // scores 4. Equal scores keep wave order.
  std::ranges::stable_sort(orderedGroups, {}, [](const Ref<ShipGroup>& group) {
    return static_cast<float>(group->bounty()) * 0.1f + static_cast<float>(group->landings.size());
  });
  // On an island without beaches the list stays empty, no ship can be placed, and the last pass
  // removes all the waves.
  std::vector<BeachPos> beachPositions;
  if (island->beaches) beachPositions = island->beaches->GetBeachPositions(kBeachSpacing);
  co_yield {"before of ordered groups", kForce};

  std::vector<Ref<Landing>> placedLandings;
  // A placed ship takes the beach positions under its hull away from every later ship.
  const auto removeBeachPositions = [&beachPositions](const Ref<Landing>& landing) {
    const float r = landing->radius();
    // The cleared circle is centred half a radius along dir from the landing point: a ship of
    // radius 2 clears what lies within 2 of a point 1 unit along. It reads navPos and dir, so it
    // must follow a successful TryPlace.
    const Vec3 c = landing->navPos.Pos() + landing->dir * r * 0.5f;
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (int k = static_cast<int>(beachPositions.size()) - 1; k >= 0; --k) {
      if (SqrDistance(beachPositions.at(k).navPos.Pos(), c) < r * r)
        beachPositions.erase(beachPositions.begin() + k);
    }
  };

  // Groups are appended to this list while the loop runs, so it must go by index and keep its own
  // Ref. It still ends, because a leftover group lacks the first ship of the group it came from
  // and so is always smaller.
  for (size_t i = 0; i < orderedGroups.size(); ++i) {
    co_yield {"beginning of ordered groups loop", kForce};
    const Ref<ShipGroup> group = orderedGroups.at(i);
    // The whole group's radii are summed to demand room along the beach: three ships of radius 1.5
    // need more than 4.5 to the edge. A leftover group has fewer ships and may fit where the full
    // one did not.
    float extent = 0;
    for (const Ref<Landing>& landing : group->landings) extent += landing->shipPrefab->radius();
    const Ref<Landing> landing0 =
        group->landings.empty() ? Ref<Landing>() : group->landings.front();
    Vec3 dir0(0);
    BeachPos beachPos0;

    // Fitting positions in a random order that favours the village; then, once the wave has a
    // placed group, positions away from it first.
    std::vector<std::pair<float, BeachPos>> fitting;
    for (const BeachPos& p : beachPositions) {
      if (p.distToEdge > extent) fitting.emplace_back(Random::Value() + p.randomOffset, p);
    }
    std::ranges::stable_sort(fitting, {}, [](const auto& entry) { return entry.first; });
    std::vector<std::pair<float, BeachPos>> ordered;
    for (const auto& [key, p] : fitting) {
      float s = 0;
      for (const Ref<ShipGroup>& other : group->wave->shipGroups) {
        if (other->anyPlaced()) s += SqrDistance(other->avPos(), p.navPos.Pos());
      }
      // The larger the sum of squared distances, the smaller the penalty: 4 adds 0.25, 100 adds
      // 0.01. With no placed group in the wave all keys are infinite, and the stable sort then
      // keeps the order of the fitting list.
      const float far = s == 0 ? std::numeric_limits<float>::infinity() : 1 / s;
      ordered.emplace_back(Random::Value() + far, p);
    }
    std::ranges::stable_sort(ordered, {}, [](const auto& entry) { return entry.first; });
    co_yield {"before ordered positions", kForce};

    // The first position that TryPlace accepts is taken. If all refuse, the first ship stays
    // unplaced until the last pass and beachPos0 stays invalid, which sends the rest of the group
    // on to a group of their own.
    for (const auto& [key, p] : ordered) {
      if (!landing0) break;
      dir0 = p.dir + kOutwardLean * Normalized(p.navPos.Pos());
      if (landing0->TryPlace(p.navPos, dir0, speedMultiplier, placedLandings)) {
        co_yield {"placed", kForce};
        removeBeachPositions(landing0);
        beachPos0 = p;
        break;
      }
    }
    co_yield {"after ordered positions", kForce};

    std::vector<Ref<Landing>> pool(group->landings.begin() + (landing0 ? 1 : 0),
                                   group->landings.end());
    if (!pool.empty() && beachPos0.navPos.Valid()) {
      std::vector<std::pair<float, BeachPos>> sameBeach;
      for (const BeachPos& p : beachPositions) {
        if (p.beach != beachPos0.beach) continue;
        // Low scores come first, favouring spots near the first ship that face the same way. With
        // unit directions, a spot 3 away facing alike scores 1 and beats one 2 away at a right
        // angle, which scores 2.
        sameBeach.emplace_back(
            Distance(p.navPos.Pos(), landing0->pos()) - 2 * Dot(p.dir, beachPos0.dir), p);
      }
      std::ranges::stable_sort(sameBeach, {}, [](const auto& entry) { return entry.first; });
      // One pass over the spots serves the whole pool: a success moves on to the next ship, a
      // refusal offers the next spot to the same ship. A spot that one ship refused is not offered
      // to the others in this pass.
      for (const auto& [key, p] : sameBeach) {
        const Ref<Landing> next = pool.front();
        if (next->TryPlace(p.navPos, p.dir + kFollowFirst * dir0, speedMultiplier,
                           placedLandings)) {
          co_yield {"placed", kForce};
          removeBeachPositions(next);
          pool.erase(pool.begin());
          if (pool.empty()) break;
        }
        co_yield {"Raid"};
      }
    }
    co_yield {"after ordered positions 2", kForce};

    // What found no room here tries again later as a group of its own, with a fresh first ship.
    if (!pool.empty()) {
      const Ref<ShipGroup> rest = AddChild<ShipGroup>(group->wave->transform, "Group");
      group->wave->AddShipGroup(rest);
      // AddLanding removes the ship from the old group's list, so the loop walks the pool, which
      // is a separate copy. A group of 4 with 2 placed leaves a new group of 2.
      for (const Ref<Landing>& landing : pool) rest->AddLanding(landing);
      orderedGroups.push_back(rest);
    }
  }

  // Whatever is still unplaced takes any beach that will have it, or goes; so may its group and
  // its wave, and the later waves close the gap.
  for (int w = static_cast<int>(waves.size()) - 1; w >= 0; --w) {
    const Ref<Wave> wave = waves.at(w);
    for (int g = static_cast<int>(wave->shipGroups.size()) - 1; g >= 0; --g) {
      const Ref<ShipGroup> group = wave->shipGroups.at(g);
      for (int l = static_cast<int>(group->landings.size()) - 1; l >= 0; --l) {
        const Ref<Landing> landing = group->landings.at(l);
        if (landing->placed) continue;
        bool placed = false;
        // Here neither the room to the beach's edge nor the rest of the group matters. The
        // positions are copied because removeBeachPositions erases from the original list.
        for (const BeachPos& p : std::vector(beachPositions)) {
          if (landing->TryPlace(p.navPos, -p.navPos.GetCliffVector(), speedMultiplier,
                                placedLandings)) {
            removeBeachPositions(landing);
            placed = true;
            break;
          }
        }
        if (!placed) {
          co_yield {"before destroyed", kForce};
          // The landing leaves its group's list before it is destroyed, so that the list does not
          // keep a destroyed entry; groups and waves are handled the same way.
          std::erase(group->landings, landing);
          Destroy(landing->sceneObject);
          co_yield {"after destroyed", kForce};
        }
        if (group->landings.empty()) {
          std::erase(wave->shipGroups, group);
          Destroy(group->sceneObject);
        }
      }
    }
    if (wave->shipGroups.empty()) {
      Log::Info("Removing unused wave at {}", w);
      if (w + 1 < static_cast<int>(waves.size())) {
        // The next wave inherits the removed wave's start and the rest shift by as much: with
        // starts 0, 25 and 50, dropping the first leaves 0 and 25. This has to happen before the
        // erase, while the indexes still match.
        const float gap = waves.at(w + 1)->waveStartTime - wave->waveStartTime;
        for (size_t later = w + 1; later < waves.size(); ++later)
          waves.at(later)->waveStartTime -= gap;
      }
      waves.erase(waves.begin() + w);
      Destroy(wave->sceneObject);
    }
  }

  co_yield {"before disable", kForce};
  for (const Ref<engine::Collider>& collider :
       landingContainer->GetComponentsInChildren<engine::Collider>(Inactive::Skip))
    collider->SetEnabled(false);
  co_yield {"Picking wave audio"};

  for (const Ref<Wave>& wave : waves) {
    int highest = 0;
    for (const Ref<ShipGroup>& group : wave->shipGroups) {
      for (const Ref<Landing>& landing : group->landings) {
        for (const Ref<ShipLoad>& load : landing->shipLoads) {
          // The most valuable raider kind gives the wave both of its sounds, and the first one
          // found wins a tie. Loads worth 0 are skipped, which also means vikingRef is set
          // wherever it is read below.
          if (load->agentBounty() <= highest) continue;
          highest = load->agentBounty();
          wave->approachAudioId = load->vikingRef->approachAudioId;
          wave->arriveAudioId = load->vikingRef->arriveAudioId;
        }
      }
    }
    co_yield {"Assigning wave audio"};
  }
}

}  // namespace skerwind

namespace skerwind {
namespace {

// The developer's bounty multiplier, stepped through 1 to 5.
[[maybe_unused]] const bool kDeveloperSettings =
    DebugSettings::Register("Modify Raid Multiplier", "", DebugSettingLocation::Campaign,
                            &Raid::RaidModifier::ModRaidMultiplier);

}  // namespace
}  // namespace skerwind

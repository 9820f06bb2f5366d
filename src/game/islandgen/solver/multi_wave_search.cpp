#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#include "engine/math/random.h"
#include "game/islandgen/modules/module_set.h"
#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {
namespace {

constexpr float kHouseBoost = 10;
constexpr float kClimbBoostPerLayer = 1.5f;
constexpr float kSpreadBoost = 2;
/// How far the gold placed may run ahead of the cells filled.
constexpr float kIslandGoldSlack = 1.2f;
constexpr float kLayerGoldSlack = 1.5f;
/// Of the grid's width plus its depth.
constexpr float kLeastWalkableSpan = 0.7f;

/// The same as `random.Range(0, std::numeric_limits<int>::max())`, taken as a share of 2^31.
float DrawFraction(RandomGenerator& random) {
  constexpr uint64_t kSpan = std::numeric_limits<int>::max();
  return static_cast<float>(static_cast<int>(random.NextBits() * kSpan >> 32)) * 0x1p-31f;
}

/// A key whose order as an unsigned number is the order of the costs, and which is equal for equal
/// costs (0 and -0 among them).
uint32_t SortKey(float cost) {
  const uint32_t bits = std::bit_cast<uint32_t>(cost + 0.0f);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

/// Sorts by key, keeping the order of equal keys: three passes of eleven bits, each of them
/// stable, which is far quicker than comparing for an attempt's tens of thousands of candidates.
/// The counts of all three are taken in one read, and a pass that would move nothing is skipped.
/// `other` is room of the same size.
void SortStably(std::vector<std::pair<uint32_t, uint32_t>>& entries,
                std::vector<std::pair<uint32_t, uint32_t>>& other) {
  constexpr int kBits = 11;
  constexpr int kPasses = 3;
  constexpr uint32_t kMask = (1u << kBits) - 1;
  std::array<std::array<uint32_t, kMask + 2>, kPasses> start{};
  for (const auto& entry : entries) {
    for (int pass = 0; pass < kPasses; ++pass) {
      ++start[pass][((entry.first >> (pass * kBits)) & kMask) + 1];
    }
  }
  for (int pass = 0; pass < kPasses; ++pass) {
    std::array<uint32_t, kMask + 2>& first = start[pass];
    const int shift = pass * kBits;
    if (std::ranges::find(first, entries.size()) != first.end()) continue;
    std::partial_sum(first.begin(), first.end(), first.begin());
    for (const auto& entry : entries) other[first[(entry.first >> shift) & kMask]++] = entry;
    entries.swap(other);
  }
}

Vec3 Growth(const Bounds& box, const Bounds& added) {
  return glm::max(box.Max(), added.Max()) - glm::min(box.Min(), added.Min()) - box.Size();
}

}  // namespace

bool MultiWave::Attempt() {
  Routine<bool> attempt = Resolve();
  while (attempt.Step() && attempt.Current()) {
  }
  return attempt.Current();
}

Routine<bool> MultiWave::Resolve() {
  BeginAttempt();
  if (Domino* house = FindSeedHouse()) co_yield PlaceSeedHouse(*house);
  while (!openSlots.empty()) co_yield Grow();
  if (!CheckWalkableArea()) co_yield false;
  navigating = false;

  for (Domino* guess : guessQueue) {
    if (RemainingDominos() <= 0) break;
    if (!IsIdle(*guess)) continue;
    co_yield guess->GetPlacement().HasForcedNavigability() ? RemoveDomino(*guess) : Place(*guess);
  }
  co_yield CheckLayout();
  SaveLayout();
  co_yield true;
}

void MultiWave::BeginAttempt() {
  phase = Phase::Resolve;
  afterSetUp = false;
  openSlots.clear();
  openBounds = {};
  navigating = true;
  boundsDrawn = false;
  resolvedSlotsPerHeight = savedResolvedSlotsPerHeight;
  std::ranges::fill(goldPerHeight, 0);
  InitializeSeed();
}

void MultiWave::InitializeSeed() {
  // Both seeds range over every int; their sum wraps round.
  RandomGenerator random(
      static_cast<int>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(seed2.load())));
  const size_t count = allDominos.size();
  if (drawnByPlace.size() != count) {
    drawnByPlace.clear();
    for (size_t i = 0; i < count; ++i) {
      drawnByPlace.emplace_back(allDominos[i] - candidates.data(), static_cast<uint32_t>(i));
    }
    std::ranges::sort(drawnByPlace);
  }
  // Drawn in the order of `allDominos`, and handed to the candidates in the order they lie.
  draws.resize(count);
  for (auto& [fraction, share] : draws) {
    fraction = DrawFraction(random);
    share = DrawFraction(random);
  }
  byCost.resize(count);
  sortRoom.resize(count);
  for (const auto& [place, i] : drawnByPlace) {
    Domino& domino = candidates[place];
    domino.fraction = draws[i].first;
    domino.score = domino.defaultScore * draws[i].second;
    byCost[i] = {SortKey(domino.Cost()), i};
  }
  SortStably(byCost, sortRoom);
  guessQueue.resize(allDominos.size());
  for (size_t i = 0; i < byCost.size(); ++i) guessQueue[i] = allDominos[byCost[i].second];
}

Domino* MultiWave::FindSeedHouse() const {
  if (!bestHouseSet) return nullptr;
  for (Domino* domino : guessQueue) {
    const Module& module = *domino->GetPlacement().FirstModule();
    if (IsIdle(*domino) && module.house && bestHouseSet->ContainsModule(module)) return domino;
  }
  return nullptr;
}

bool MultiWave::PlaceSeedHouse(Domino& house) {
  for (const Claim& claim : house.GetPlacement().Claims()) {
    if (!claim.anyNavigable) continue;
    Slot& slot = GetSlot(house.Offset() + claim.pos);
    slot.navigability = Slot::Navigability::Open;
    openSlots.push_back(&slot);
    if (openSlots.size() == 1) {
      openBounds = navigableBounds = Bounds(Vec3(slot.pos), kZero);
      boundsDrawn = true;
    }
  }
  return Place(house);
}

bool MultiWave::Grow() {
  Domino* best = FirstLeft(slots.front().dominos);
  float highestScore = std::numeric_limits<float>::lowest();
  for (const Slot* slot : openSlots) {
    const bool housesAllowed = AllowsHouses(slot->pos.y);
    for (Domino* domino : slot->dominos) {
      if (!IsIdle(*domino) || (!housesAllowed && domino->GetPlacement().IsHouse())) continue;
      const float score = GrowthScore(*domino);
      if (score > highestScore) {
        highestScore = score;
        best = domino;
      }
    }
  }
  // Placing one that is not idle would change nothing, and the growth would never end.
  if (!best || !IsIdle(*best)) return Break("nothing left to grow with");
  return Place(*best);
}

bool MultiWave::AllowsHouses(int layer) const {
  if (coinCount >= coinTarget) return false;
  const float goldTargetPerSlot = static_cast<float>(coinTarget) / slots.size();
  const float resolved = std::reduce(resolvedSlotsPerHeight.begin(), resolvedSlotsPerHeight.end());
  const float resolvedInLayer = resolvedSlotsPerHeight[layer];
  return coinCount / resolved < goldTargetPerSlot * kIslandGoldSlack ||
         goldPerHeight[layer] / resolvedInLayer < goldTargetPerSlot * kLayerGoldSlack;
}

float MultiWave::GrowthScore(const Domino& domino) const {
  const Placement& placement = domino.GetPlacement();
  float score = placement.IsHouse() ? domino.score * kHouseBoost : domino.score;
  if (!placement.navigable || Same(openBounds.Size(), Vec3(size))) return score;
  for (const Vec3& growth : {Growth(navigableBounds, domino.GetNavigableBounds()),
                             Growth(openBounds, domino.GetOpenBounds())}) {
    if (growth.y != 0) score *= size.y * kClimbBoostPerLayer;
    if (growth.x != 0 || growth.z != 0) score *= kSpreadBoost;
  }
  return score;
}

bool MultiWave::CheckWalkableArea() {
  if (navigableBounds.Min().y > 0) return Break("navigableBounds.min.y > 0");
  const Vec3 span = navigableBounds.Size();
  // Without a house set no area is grown, and there is nothing to measure.
  if (bestHouseSet && span.x + span.z < kLeastWalkableSpan * (size.x + size.z)) {
    return Break("navigable bounds too small");
  }
  if (beach < minimumBeach) return Break("beach < minimumBeach");
  return true;
}

bool MultiWave::CheckLayout() {
  for (const Domino* domino : guessQueue) {
    if (StateOf(*domino) == Domino::State::done && !DominoFits(*domino)) {
      return Break("domino.state == Domino.State.done && !DominoFits(domino)");
    }
  }
  return true;
}

void MultiWave::SaveLayout() {
  hasLevel = true;
  savedWave = std::make_shared<SavedWave>(Vec3(size), slots.size());
  for (const auto* dominos : {&guessQueue, &placedInSetup}) {
    for (const Domino* domino : *dominos) {
      if (StateOf(*domino) != Domino::State::done) continue;
      savedWave->dominos.push_back(
          {&domino->GetOrientedModule(), &domino->GetPlacement(), Vec3(domino->Offset())});
    }
  }
}

}  // namespace skerwind

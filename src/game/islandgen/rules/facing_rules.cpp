/*
 * Thins out candidates after each placement of a module of the set, so that copies that face alike
 * do not stand side by side. The cave rule serves the hook itself and keeps nothing, while the
 * waterfall rule shares one counter per wave among its wrappers, since the columns taken must be
 * counted for the whole set. Each step returns false when a removal fails, and that ends the
 * attempt.
 */
#include "game/islandgen/rules/facing_rules.h"

#include <set>
#include <tuple>

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {
namespace {

constexpr float kSameFacing = 0.5f;
constexpr float kColumnsPerWidth = 0.8f;
constexpr double kColumnsPerLayer = -0.3;
constexpr int kHighestCommonLayer = 3;

bool RemoveSameFacingNeighbours(const Domino& placed, MultiWave& wave) {
  for (const Claim& claim : placed.GetPlacement().Claims()) {
    for (const int side : Constants::horizontalSides) {
      const Vec3Int cell = placed.Offset() + claim.pos + Constants::directions[side];
      if (!wave.Contains(cell)) continue;
      const auto facesTheSameWay = [&](const Domino& other) {
        // The normals compared are those of the two cells that touch, so a piece of several cells
        // is judged at each of them. For unit normals 0.5 means within 60 degrees.
        return other.HasModuleOf(placed) &&
               Dot(claim.normal, other.GetClaim(cell).normal) >= kSameFacing;
      };
      if (!wave.RemoveIdleBackwards(wave.GetSlot(cell).dominos, facesTheSameWay)) return false;
    }
  }
  return true;
}

class WaterfallCounter : public IOnPlaced, public IKeptState {
 public:
  WaterfallCounter(Ref<SetRule> rule, MultiWave& wave) : rule(rule) {
    wave.onReset.Add([this] {
      poleHashes.clear();
      count = 0;
    });
  }

  bool OnPlaced(Domino& placed, MultiWave& wave) override {
    return RemoveSameFacingNeighbours(placed, wave) && LimitColumns(placed, wave) &&
           LimitHeight(placed, wave);
  }

  std::any Held() const override { return std::pair(poleHashes, count); }
  void TakeOver(const std::any& held) override {
    // The cast needs exactly the pair type that Held stores, or it throws.
    std::tie(poleHashes, count) = std::any_cast<std::pair<std::set<int>, int>>(held);
  }

 private:
  bool LimitColumns(const Domino& placed, MultiWave& wave) {
    const auto column = [&](const Domino& d) { return d.Offset().x + d.Offset().z * wave.size.x; };
    if (!poleHashes.insert(column(placed)).second) return true;
    const double limit = wave.size.x * kColumnsPerWidth + wave.size.y * kColumnsPerLayer;
    // A grid 10 wide and 5 high gives 8 - 1.5 = 6.5, so six columns pass and the seventh rules out
    // the set's idle candidates everywhere but in the columns already taken.
    if (poleHashes.size() <= limit) return true;
    return wave.RemoveIdle(wave.allDominos, [&](const Domino& other) {
      return rule->IsInSet(other) && !poleHashes.contains(column(other));
    });
  }

  bool LimitHeight(const Domino& placed, MultiWave& wave) const {
    // The first piece above layer 3 bars the set's remaining idle candidates up there; lower ones
    // stay.
    if (placed.Offset().y <= kHighestCommonLayer) return true;
    return wave.RemoveIdle(wave.allDominos, [&](const Domino& other) {
      return other.Offset().y > kHighestCommonLayer && rule->IsInSet(other);
    });
  }

  Ref<SetRule> rule;
  std::set<int> poleHashes;  ///< The columns that hold a piece of the set.
  int count = 0;             ///< Nothing counts it up; a reset sets it back.
};

}  // namespace

DECLARE(CaveRule) {}
DECLARE(WaterfallRule) {}

bool CaveRule::OnPlaced(Domino& placed, MultiWave& wave) {
  return RemoveSameFacingNeighbours(placed, wave);
}

void WaterfallRule::GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) {
  WaterfallCounter& counter = wave.Keep<WaterfallCounter>(this, wave);
  for (Wrapper* wrapper : wrappers) wrapper->FillRules(counter);
}

}  // namespace skerwind

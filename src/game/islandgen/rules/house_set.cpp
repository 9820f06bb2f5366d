/*
 * Marks modules as houses while the catalogue is prepared, then steers where they land through
 * scores alone. A counter kept by the wave gathers the house candidates as they are created,
 * weighs each by layer and size, and after a placement lowers the score of its like nearby.
 * Nothing here removes a candidate, so these hooks never end an attempt.
 */
#include "game/islandgen/rules/house_set.h"

#include "game/gameflow/village/house.h"
#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {
namespace {

constexpr float kSeaLevelFactor = 0.4f;
constexpr float kBonusPerCell = 0.1f;
constexpr float kBonusPerLayer = 0.1f;
constexpr float kRepeatFactor = 0.4f;
constexpr Vec3 kRepeatReach(4, 0, 4);

class HouseCounter : public IOnPlaced, public IOnDominoCreated, public IKeptState {
 public:
  void OnDominoAdded(Domino& domino, MultiWave& wave) override {
    const int layer = domino.Offset().y;
    if (layer == 0 && wave.size.y > 1) domino.defaultScore *= kSeaLevelFactor;
    domino.defaultScore *= kBonusPerCell * domino.GetPlacement().Claims().size() + 1;
    // A house of two cells on layer 3 ends up with 1.2 * 1.3 = 1.56 times its score.
    domino.defaultScore *= kBonusPerLayer * layer + 1;
    houses.push_back(&domino);
  }

  bool OnPlaced(Domino& placed, MultiWave&) override {
    Bounds nearby = placed.GetBounds();
    nearby.extents += kRepeatReach;
    for (Domino* other : houses) {
      if (other->HasModuleOf(placed) && other->GetBounds().Intersects(nearby)) {
        // The factors pile up: two placed houses of the same module nearby leave 0.16 of the
        // score.
        other->score *= kRepeatFactor;
      }
    }
    return true;
  }

  // The houses are gathered again as a wave that takes over a set-up makes its candidates.
  std::any Held() const override { return {}; }
  void TakeOver(const std::any&) override {}

 private:
  std::vector<Domino*> houses;
};

}  // namespace

DECLARE(HouseSet) { FIELDS(houseSetScore); }

void HouseSet::OnPreProcess(Module& module) {
  // The house that the module copies onto the island, or one standing on the module itself.
  Ref<House> house;
  if (module.objectToCopy) house = module.objectToCopy->GetComponent<House>();
  if (!house) house = module.GetComponentInChildren<House>(Inactive::Include);
  // This must come before the read of coinCount, which needs a house.
  if (!house) Fail("the module '{}' of the house set '{}' has no house", module.Name(), Name());
  module.house = true;
  module.goldCount = house->coinCount;
  module.forcedNavigability = true;
}

void HouseSet::GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) {
  HouseCounter& counter = wave.Keep<HouseCounter>();
  for (Wrapper* wrapper : wrappers) wrapper->FillRules(counter);
}

}  // namespace skerwind

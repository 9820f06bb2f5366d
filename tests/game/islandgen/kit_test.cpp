#include <fmt/format.h>

#include "engine/content/scenes.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/solver/multi_wave.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class Kit : public test::EngineTest {
 protected:
  Kit() {
    Scenes::Load("Modules");
    catalogue = PlacementManager::Instance();
  }

  /// Solves an island and returns its number of attempts.
  static int Solve(Vec3Int size, int seed, std::vector<std::string> tiles = {}) {
    MultiWave wave("Island", size, seed, 0, size.x - 3.0f, size.x, std::move(tiles));
    wave.Setup().Finish();
    wave.Generate().Finish();
    EXPECT_TRUE(wave.hasLevel);
    return wave.broke + 1;
  }

  Ref<PlacementManager> catalogue;
};

TEST_F(Kit, IsCatalogued) {
  fmt::print("{} placements {} keys\n", catalogue->all.size(), catalogue->maxKeyCount);
  EXPECT_EQ(catalogue->all.size(), 245u);
  EXPECT_EQ(catalogue->maxKeyCount, 65);
}

TEST_F(Kit, SolvesEverySize) {
  for (int height = 1; height <= 4; ++height) {
    for (int width = 6; width <= 11; ++width) {
      const int attempts = Solve({width, height, width}, width * 10 + height);
      fmt::print("{}x{}: {} attempts\n", width, height, attempts);
    }
  }
}

}  // namespace
}  // namespace skerwind

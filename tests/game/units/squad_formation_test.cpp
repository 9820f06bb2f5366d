/*
 * Compares the slots that `SquadFormation` hands out with a table of expected ones, in index order
 * and on x and z alone.
 */
#include <gmock/gmock.h>

#include "game/squads/core/squad_formation.h"
#include "support/near.h"

namespace skerwind::test {
namespace {

// Take five in the wide box looking along +x: the lone man stands at x = -1, behind the others,
// then the slots run out along z = -0.5 and back along z = 0.5. Looking along +z, the row of two
// is at the back and is centred on x = ±0.5.
TEST(SquadFormation, FillsASnakeAndPutsTheGapAwayFromTheLook) {
  const Bounds wide(Vec3(0), Vec3(2, 0, 1));
  const Bounds square(Vec3(0), Vec3(1, 0, 1));
  const struct {
    int count;
    Bounds bounds;
    Vec3 look;
    std::vector<Vec2> slots;  ///< x, z.
  } cases[] = {
      {1, square, {0, 0, 1}, {{0, 0}}},
      {2, wide, {0, 0, 1}, {{0.5f, 0}, {-0.5f, 0}}},
      {4, square, {1, 0, 0}, {{0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}},
      {5, wide, {1, 0, 0}, {{-1, 0}, {0, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0, 0.5f}}},
      {5, wide, {-1, 0, 0}, {{1, 0}, {0, -0.5f}, {-1, -0.5f}, {-1, 0.5f}, {0, 0.5f}}},
      {5, wide, {0, 0, 1}, {{0.5f, -0.5f}, {-0.5f, -0.5f}, {-1, 0.5f}, {0, 0.5f}, {1, 0.5f}}},
      {5, wide, {0, 0, -1}, {{1, -0.5f}, {0, -0.5f}, {-1, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} looking {}", c.count, c.look));
    const SquadFormation formation(c.count, c.bounds, c.look);
    for (int i = 0; i < c.count; ++i) {
      const Vec3 slot = formation.Get(i);
      EXPECT_NEAR(slot.x, c.slots[i].x, 1e-6) << "slot " << i;
      EXPECT_NEAR(slot.z, c.slots[i].y, 1e-6) << "slot " << i;
    }
  }
}

}  // namespace
}  // namespace skerwind::test

#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/units/lazy_beats.h"
#include "game/units/worry.h"
#include "support/engine_test.h"

namespace skerwind::test {

/// An archer's aim, reduced to where it stands and whether it still aims.
class TestThreat : public Component, public IThreat {
 public:
  REFLECT(TestThreat, Component);

  Vec3 GetPos(const Ref<Agent>&) override { return {}; }
  Vec3 GetThreatDir(const Ref<Agent>&) override { return {1, 0, 0}; }
  float GetThreatDistance(const Ref<Agent>&) override { return distance; }
  bool GetTreatValid(const Ref<Agent>&) override { return aiming; }

  float distance = 4;
  bool aiming = true;
};

DECLARE(TestThreat) {}

namespace {

class BeatsAndWorry : public ::test::EngineTest {};

TEST_F(BeatsAndWorry, AnEighthBeatTicksEverySeventhOrEighthFrameAtSixty) {
  const LazyBeats beats(100);
  int last = -1;
  std::vector<int> gaps;
  for (int frame = 0; frame < 240; ++frame) {
    RunFrames(1, 1.0f / 60);
    if (!beats.Hz8()) continue;
    if (last >= 0) gaps.push_back(frame - last);
    last = frame;
  }
  ASSERT_GT(gaps.size(), 25u);
  for (int gap : gaps) EXPECT_THAT(gap, testing::AnyOf(7, 8));
  // Frames longer than the period tick every time.
  RunFrames(1, 0.2f);
  EXPECT_TRUE(beats.Hz8());
}

// Late in a long game the clock reads coarsely; every unit still gets each of its beats once,
// whatever its phase.
TEST_F(BeatsAndWorry, LateInAGameEveryPhaseGetsEachHalfSecondBeatOnce) {
  RunFrames(1, 1.0f / 30);
  Time::SkipToMultipleOf(7105);
  // Phases that cover a whole period finely: some of them fall where the coarse clock skips.
  std::vector<LazyBeats> units(2048, LazyBeats(0));
  for (size_t i = 0; i < units.size(); ++i)
    units[i].offset = 15 + static_cast<float>(i) / static_cast<float>(units.size()) / 2;
  std::vector<int> beats(units.size(), 0);
  for (int frame = 0; frame < 120; ++frame) {
    RunFrames(1, 1.0f / 30);
    for (size_t i = 0; i < units.size(); ++i) beats[i] += units[i].Hz2();
  }
  for (size_t i = 0; i < units.size(); ++i)
    EXPECT_THAT(beats[i], testing::AnyOf(7, 8, 9)) << "phase " << units[i].offset;
}

TEST_F(BeatsAndWorry, AWorryKeepsTheNearestValidThreat) {
  const Ref<TestThreat> far = Make<TestThreat>();
  const Ref<TestThreat> near = Make<TestThreat>();
  near->distance = 1;
  Worry worry({});
  worry.PoseThreat(*far);
  EXPECT_FALSE(worry.Valid()) << "refused before the first update";

  worry.Update();
  worry.PoseThreat(*far);
  worry.PoseThreat(*near);
  EXPECT_EQ(worry.threat, near);
  const Ref<TestThreat> level = Make<TestThreat>();
  level->distance = 1;
  worry.PoseThreat(*level);
  EXPECT_EQ(worry.threat, near) << "a threat as near does not replace it";

  worry.Update();
  EXPECT_EQ(worry.dir, Vec3(1, 0, 0));
  near->aiming = false;
  EXPECT_FALSE(worry.Valid());
  worry.Update();
  EXPECT_FALSE(worry.threat);
  worry.PoseThreat(*far);
  EXPECT_EQ(worry.threat, far);
}

}  // namespace
}  // namespace skerwind::test

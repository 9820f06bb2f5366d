#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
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

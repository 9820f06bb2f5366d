#include <gmock/gmock.h>

#include "engine/gfx/mesh_renderer.h"
#include "game/world/ships/wake.h"
#include "support/engine_test.h"

namespace skerwind::test {
namespace {

class WakeTest : public ::test::EngineTest {
 protected:
  Ref<Wake> MakeWake() {
    const Ref<Wake> wake = Make<Wake>();
    wake->sceneObject->AddComponent<MeshFilter>();
    return wake;
  }
};

/// Whether the triangle joins the drops of two neighbouring slots, or is flat.
bool JoinsNeighbours(int a, int b, int c) {
  if (a == b || b == c || a == c) return true;
  const auto slot = [](int v) { return v / 2; };
  for (int v : {a, b, c}) {
    for (int w : {a, b, c}) {
      const int apart = (slot(v) - slot(w) + Wake::maxCount) % Wake::maxCount;
      if (apart > 1 && apart < Wake::maxCount - 1) return false;
    }
  }
  return true;
}

TEST_F(WakeTest, EveryTriangleJoinsNeighbouringDropsOnEveryLap) {
  const Ref<Wake> wake = MakeWake();
  RunFrames(1);
  for (int frame = 0; frame < 2 * Wake::maxCount + 7; ++frame) {
    wake->transform->SetPosition(wake->transform->Position() + Vec3(0.3f, 0, 0));
    RunFrames(1);
    const auto& t = wake->Triangles();
    for (int i = 0; i < Wake::kIndexCount; i += 3) {
      ASSERT_TRUE(JoinsNeighbours(t[i], t[i + 1], t[i + 2]))
          << "frame " << frame << " triangle " << i / 3 << ": " << t[i] << " " << t[i + 1] << " "
          << t[i + 2];
    }
    // The newest drop's block is flat until the next drop completes it.
    const int k = wake->Index();
    for (int e = 6 * k + 1; e < 6 * k + 6; ++e) EXPECT_EQ(t.at(e), 2 * k);
  }
}

TEST_F(WakeTest, ADropNeedsMoreThanTheLeastDistance) {
  const Ref<Wake> wake = MakeWake();
  wake->minDist = 0.25f;
  RunFrames(1);
  wake->transform->SetPosition(Vec3(0.25f, 0, 0));
  RunFrames(1);
  EXPECT_EQ(wake->Index(), 0);
  wake->transform->SetPosition(Vec3(0.26f, 0, 0));
  RunFrames(1);
  EXPECT_EQ(wake->Index(), 1);
}

TEST_F(WakeTest, ABoatThatStandsStillIsSwitchedOffAfterItsAge) {
  const Ref<Wake> wake = MakeWake();
  wake->maxAge = 2;
  RunFrames(1);
  RunFor(1.9f);
  EXPECT_TRUE(wake->sceneObject->IsActiveSelf());
  RunFor(0.3f);
  EXPECT_FALSE(wake->sceneObject->IsActiveSelf());
}

}  // namespace
}  // namespace skerwind::test

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/world/ships/wake.h"
#include "support/drawing_test.h"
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

/// A stretch of wake a second old, seen from above: one drop at x = -2 and one
/// at x = 2, a unit wide on either side, laid along x on the water as the
/// boat's records lay it.
class WakeLook : public ::test::DrawingTest {
 protected:
  /// How bright the foam is in each row of the screen's middle column, across
  /// the wake.
  std::vector<int> Across() {
    const Ref<Camera> camera = AddCamera();
    camera->transform->SetPosition({0, 10, 0});
    camera->transform->SetEuler({90, 0, 0});
    const float dropped = Time::Now() - 1;
    const Ref<Mesh> mesh = CreateAsset<Mesh>("Wake");
    mesh->SetVertices(std::vector<Vec3>(4));
    mesh->SetUvs(0, std::vector<Vec2>{{1, dropped}, {-1, dropped}, {1, dropped}, {-1, dropped}});
    mesh->SetUvs(1, std::vector<Vec2>(4, Vec2(1, 0)));
    mesh->SetUvs(2, std::vector<Vec2>{{-2, 0}, {-2, 0}, {2, 0}, {2, 0}});
    mesh->SetUvs(3, std::vector<Vec2>{{0, 1}, {0, -1}, {0, 1}, {0, -1}});
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 2, 1, 3});
    const Ref<SceneObject> wake = SceneObject::Create("Wake");
    wake->AddComponent<MeshFilter>()->mesh = mesh;
    wake->AddComponent<MeshRenderer>()->SetMaterial(Material::Shared("wake"));
    RunFrames();
    const Image screen = Graphics::CaptureScreen();
    std::vector<int> rows;
    for (int y = 0; y < kScreenSide; ++y) {
      const Color32 c = screen.At(kScreenSide / 2, y);
      rows.push_back(c.r + c.g + c.b);
    }
    return rows;
  }
};

// A boat's wake lies on the water as two lines of foam that fade out on either
// side, and not as a flat white blade cut off hard along its edges: on each
// side of the wake the last foam before the open water is faint beside the
// brightest.
TEST_F(WakeLook, ItsFoamFadesOutAtItsEdges) {
  const std::vector<int> rows = Across();
  constexpr int kFoam = 6;  ///< Brighter than the black behind it.
  int low = 0, high = kScreenSide - 1;
  while (low < kScreenSide && rows[low] <= kFoam) ++low;
  ASSERT_LT(low, kScreenSide) << "the wake is drawn";
  while (rows[high] <= kFoam) --high;
  ASSERT_GT(high - low, kScreenSide / 3) << "the wake crosses the middle";
  const int brightest = *std::ranges::max_element(rows);
  EXPECT_LT(rows[low] * 3, brightest) << "its lower edge";
  EXPECT_LT(rows[high] * 3, brightest) << "its upper edge";
}

}  // namespace
}  // namespace skerwind::test

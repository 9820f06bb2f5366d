#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shader_globals.h"
#include "game/prelude.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

/// The land's shader on a square that fills the view, tilted back so that its normal rises by
/// `rise` toward the sky.
class LandLook : public ::test::DrawingTest {
 protected:
  LandLook() { AddCamera(); }

  Color32 Drawn(Color32 paint, float rise, float snow) {
    const float back = std::sqrt(1 - rise * rise);
    const Vec3 normal(0, rise, -back);
    const auto corner = [&](float x, float y) { return Vec3(x * 2, y * 2, y * 2 * rise / back); };
    const std::vector<Vec3> corners = {corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
    const Ref<Mesh> mesh = CreateAsset<Mesh>("Square");
    mesh->SetVertices(corners);
    mesh->SetNormals(std::vector<Vec3>(4, normal));
    mesh->SetColors(std::vector<Color32>(4, paint));
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    const Ref<SceneObject> square = SceneObject::Create("Land");
    square->AddComponent<MeshFilter>()->mesh = mesh;
    square->AddComponent<MeshRenderer>()->SetMaterial(Material::Shared("land"));
    ShaderGlobals().SetFloat("_SnowAmount", snow);
    RunFrames();
    const Color32 seen = Graphics::CaptureScreen().At(kScreenSide / 2, kScreenSide / 2);
    Destroy(square);
    Destroy(mesh);
    RunFrames();
    return seen;
  }
};

// A crag's top slopes as steeply as a normal rising 0.7: snow must lie white there, as on flat
// ground, and not leave it a grey patch; its steep faces and turf on the same slope stay as they
// were.
TEST_F(LandLook, SnowLiesWhiteOnTheTopsOfCragsAndLeavesTheirFacesBare) {
  const Color32 rock(150, 130, 110), turf(110, 150, 70);
  const struct {
    const char* what;
    Color32 paint;
    float rise;
    bool white;
  } cases[] = {{"a crag's top", rock, 0.7f, true},
               {"flat ground", rock, 0.95f, true},
               {"a crag's face", rock, 0.35f, false},
               {"a steep bank of turf", turf, 0.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Color32 bare = Drawn(c.paint, c.rise, 0), snowy = Drawn(c.paint, c.rise, 1);
    if (c.white) {
      EXPECT_GE(std::min({snowy.r, snowy.g, snowy.b}), 180);
    } else {
      EXPECT_EQ(snowy, bare);
    }
  }
}

}  // namespace
}  // namespace skerwind

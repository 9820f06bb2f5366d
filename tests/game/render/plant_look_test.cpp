#include <gmock/gmock.h>

#include "engine/content/assets.h"
#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/sprite.h"
#include "game/prelude.h"
#include "game/render/sprites/sprite_mesh.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

/// Tufts of grass standing in a gale, half buried in snow, as the island's merged plants draw.
class PlantLook : public ::test::DrawingTest {
 protected:
  PlantLook() {
    AddCamera();
    ShaderGlobals().SetVector("_WindDir", Vec4(1, 0, 0, 0));
    ShaderGlobals().SetFloat("_WindSpeed", 12);
    ShaderGlobals().SetFloat("_WindTime", 0.3f);
    ShaderGlobals().SetFloat("_SqrtWindTime", 0.7f);
    ShaderGlobals().SetFloat("_SnowAmount", 0.6f);
  }
  ~PlantLook() override {
    for (const char* name : {"_WindSpeed", "_WindTime", "_SqrtWindTime", "_SnowAmount"}) {
      ShaderGlobals().SetFloat(name, 0);
    }
    ShaderGlobals().SetVector("_WindDir", Vec4(0));
  }

  Image Drawn(bool cut) {
    SpriteMesh mesh(2);
    mesh.cutToInk = cut;
    SpriteStampDef stamp;
    stamp.sprite = Assets::Get<Sprite>("trees/tuft_tall");
    stamp.matrix = Trs(Vec3(-0.5f, -1.0f, 0), Quat(1, 0, 0, 0), Vec3(3.5f));
    mesh.SetVerts(0, stamp);
    stamp.matrix = Trs(Vec3(0.5f, -0.9f, 0), Quat(1, 0, 0, 0), Vec3(3.0f));
    stamp.flipX = true;
    mesh.SetVerts(1, stamp);
    mesh.Apply();
    const Ref<SceneObject> plants = SceneObject::Create("Plants");
    plants->AddComponent<MeshFilter>()->mesh = mesh.mesh;
    const Ref<MeshRenderer> renderer = plants->AddComponent<MeshRenderer>();
    renderer->SetMaterial(Assets::Get<Material>("Grass"));
    renderer->properties.SetTexture("_MainTex", stamp.sprite->GetTexture());
    RunFrames();
    Image seen = Graphics::CaptureScreen();
    Destroy(plants);
    RunFrames();
    mesh.DestroyMesh();
    return seen;
  }
};

// A tuft's quad cut to where its picture's alpha can reach a half leans in the wind and sinks
// into the snow just as its whole quad does, flipped or not: the picture stays as it was.
TEST_F(PlantLook, ATuftCutToItsInkLeansAndLiesInSnowAsTheWholeDoes) {
  // The cut must leave some of the ink's rectangle out, or it would cut no closer than the ink.
  const Ref<Sprite> tuft = Assets::Get<Sprite>("trees/tuft_tall");
  const Rect ink = tuft->InkRect(), solid = tuft->SolidRect(), rect = tuft->TextureRect();
  ASSERT_LT(ink.width * ink.height, 0.9f * rect.width * rect.height);
  ASSERT_LT(solid.width * solid.height, 0.8f * ink.width * ink.height);
  const Image cut = Drawn(true), whole = Drawn(false);
  int grass = 0, moved = 0;
  for (size_t i = 0; i < cut.pixels.size(); ++i) {
    const Color32 a = cut.pixels[i], b = whole.pixels[i];
    grass += b.g > 40;
    moved += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2;
  }
  ASSERT_GT(grass, 400);
  // A pixel on the edge of the alpha test may fall the other way.
  EXPECT_LE(moved, 2);
}

}  // namespace
}  // namespace skerwind

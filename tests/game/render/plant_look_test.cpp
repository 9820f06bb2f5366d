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

  /// Two of the sprite, one flipped, drawn with `material`, or with the trees' inner and outer
  /// lines when it is "Trees", as the merger draws them.
  Image Drawn(bool cut, const char* sprite = "trees/tuft_tall", const char* material = "Grass",
              bool taper = false) {
    SpriteMesh mesh(2);
    mesh.cutToInk = cut;
    mesh.taperToLine = taper;
    SpriteStampDef stamp;
    stamp.sprite = Assets::Get<Sprite>(sprite);
    stamp.matrix = Trs(Vec3(-0.5f, -1.0f, 0), Quat(1, 0, 0, 0), Vec3(3.5f));
    mesh.SetVerts(0, stamp);
    stamp.matrix = Trs(Vec3(0.5f, -0.9f, 0), Quat(1, 0, 0, 0), Vec3(3.0f));
    stamp.flipX = true;
    mesh.SetVerts(1, stamp);
    mesh.Apply();
    const Ref<SceneObject> plants = SceneObject::Create("Plants");
    plants->AddComponent<MeshFilter>()->mesh = mesh.mesh;
    const Ref<MeshRenderer> renderer = plants->AddComponent<MeshRenderer>();
    const Ref<Material> drawn = Instantiate(Assets::Get<Material>(material));
    if (std::string_view(material) == "Trees") {
      const Ref<Material> outer = Instantiate(drawn);
      outer->SetKeyword("_OUTLINE_OUTER");
      drawn->SetKeyword("_OUTLINE_INNER");
      renderer->materials = {drawn, outer};
    } else {
      renderer->SetMaterial(drawn);
    }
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

// A tree's quad narrowed to its taper, flipped or not, draws its picture and the line round it
// as the whole quad does, in the same wind and snow.
TEST_F(PlantLook, ATreeNarrowedToItsTaperDrawsItsLineAsTheWholeDoes) {
  const Ref<Sprite> pine = Assets::Get<Sprite>("trees/pine_stunted");
  const Vec4 taper = pine->Taper();
  ASSERT_GT(taper.x + taper.y + taper.z + taper.w, 0.25f * pine->TextureRect().width);
  const Image narrowed = Drawn(false, "trees/pine_stunted", "Trees", true);
  const Image whole = Drawn(false, "trees/pine_stunted", "Trees", false);
  int ink = 0, moved = 0;
  for (size_t i = 0; i < narrowed.pixels.size(); ++i) {
    const Color32 a = narrowed.pixels[i], b = whole.pixels[i];
    ink += b.r < 60 && b.g < 60 && b.b < 60;
    moved += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2;
  }
  ASSERT_GT(ink, 100) << "the line shows";
  // A pixel on the edge of the alpha test may fall the other way.
  EXPECT_LE(moved, 2);
}

}  // namespace
}  // namespace skerwind

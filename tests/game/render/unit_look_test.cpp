#include "engine/content/assets.h"
#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "game/prelude.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

/// A swordsman's picture drawn large with the units' shader, as a hero's picture draws it.
class UnitLook : public ::test::DrawingTest {
 protected:
  UnitLook() { AddCamera(); }

  Image Drawn(Color selection) {
    const Ref<SpriteRenderer> unit = SceneObject::Create("Unit")->AddComponent<SpriteRenderer>();
    unit->sprite = Assets::Get<Sprite>("units/sword/idle");
    unit->SetMaterial(Assets::Get<Material>("Unit"));
    // The vertex colour carries the unit's data: unhurt, in no grass.
    unit->color = Color(0, 0, 0, 0);
    unit->properties.SetColor("_SelectionColor", selection);
    unit->transform->SetPosition({0, -0.9f, 0});
    unit->transform->SetLocalScale(Vec3(2.5f));
    RunFrames();
    Image seen = Graphics::CaptureScreen();
    Destroy(unit->sceneObject);
    RunFrames();
    return seen;
  }
};

int Brightness(Color32 c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// Selecting a squad lifts its soldiers' colours a little; their ink stays ink, so that they read
// as picked out and not as ghosts washed in their hero's colour.
TEST_F(UnitLook, ASelectedUnitKeepsItsInkAndBrightens) {
  const Image plain = Drawn(Color(0, 0, 0, 0)), selected = Drawn(Color(0.8f, 0.2f, 0.1f, 1));
  int inkPixels = 0, inkMoved = 0, paintPixels = 0;
  long paintBefore = 0, paintAfter = 0;
  for (int y = 0; y < kScreenSide; ++y) {
    for (int x = 0; x < kScreenSide; ++x) {
      const Color32 a = plain.At(x, y), b = selected.At(x, y);
      const int level = Brightness(a);
      if (level >= 20 && level < 60) {
        ++inkPixels;
        if (std::abs(Brightness(b) - level) > 12 || std::abs(b.r - a.r) > 16) ++inkMoved;
      } else if (level > 100) {
        ++paintPixels;
        paintBefore += level;
        paintAfter += Brightness(b);
      }
    }
  }
  ASSERT_GT(inkPixels, 40);
  ASSERT_GT(paintPixels, 40);
  EXPECT_LT(inkMoved, inkPixels / 10);
  EXPECT_GT(paintAfter, paintBefore + paintPixels * 5);
}

}  // namespace
}  // namespace skerwind

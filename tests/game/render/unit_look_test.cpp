#include <optional>

#include "engine/content/assets.h"
#include "engine/gfx/image.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "game/prelude.h"
#include "game/render/units/batched_sprite.h"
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

/// A soldier drawn as a level draws him, through a batched quad.
class SoldierQuad : public ::test::DrawingTest {
 protected:
  SoldierQuad() {
    AddCamera();
    GlobalKeywords().Set("_GAME_ON");
  }
  ~SoldierQuad() override { GlobalKeywords().Set("_GAME_ON", false); }

  /// Also gives the quad's corners, cut and whole.
  Image Drawn(const Ref<Sprite>& frame, float scale, std::vector<Vec2>* cut = nullptr,
              std::vector<Vec2>* whole = nullptr) {
    const Ref<SceneObject> soldier = Spawn(R"(
name: Soldier
components:
  SpriteRenderer: {material: Unit, color: [0, 0, 0, 0]}
  BatchedSprite: {}
)");
    soldier->transform->SetPosition({0.1f, -0.8f, 0});
    soldier->transform->SetLocalScale(Vec3(scale));
    const Ref<BatchedSprite> quad = soldier->GetComponent<BatchedSprite>();
    quad->SetSprite(frame);
    if (cut) *cut = quad->QuadMesh()->Uvs(1);
    if (whole) *whole = quad->QuadMesh()->Uvs(2);
    RunFrames();
    Image seen = Graphics::CaptureScreen();
    Destroy(soldier);
    RunFrames();
    return seen;
  }
};

// The quad covers only the picture's ink and the room round it that a filtered read takes in, and
// shows what the whole rectangle shows, large or so small that the texture's last level is read.
TEST_F(SoldierQuad, CutToItsInkShowsWhatItsWholeRectangleShows) {
  const Ref<Sprite> inked = Assets::Get<Sprite>("units/sword/idle");
  const Ref<Sprite> whole = Sprite::Create(inked->GetTexture(), inked->TextureRect(),
                                           inked->Pivot(), inked->PixelsPerUnit());
  ASSERT_LT(inked->InkRect().width, whole->InkRect().width);
  for (const float scale : {2.5f, 1.0f, 0.3f}) {
    SCOPED_TRACE(scale);
    std::vector<Vec2> cut, all;
    const Image a = Drawn(inked, scale, &cut, &all), b = Drawn(whole, scale);
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_GT(cut[0].x, all[0].x);
    EXPECT_LT(cut[3].x, all[3].x);
    int largest = 0, lit = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
      const Color32 p = a.pixels[i], q = b.pixels[i];
      largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      lit += p.r + p.g + p.b > 30;
    }
    EXPECT_GT(lit, scale > 1 ? 200 : 4);
    EXPECT_LE(largest, 2);
  }
}

/// Defenders of one squad side by side, as a level draws them, behind a wall: a high one hides
/// them whole, a low one only their legs.
class HiddenSquad : public ::test::DrawingTest {
 protected:
  static constexpr float kHighWall = 0.4f, kLowWall = 0.1f;  ///< The wall's top, in the world.

  HiddenSquad() {
    AddCamera();
    GlobalKeywords().Set("_GAME_ON");
  }
  ~HiddenSquad() override { GlobalKeywords().Set("_GAME_ON", false); }

  struct Marks {
    int hidden = 0;  ///< Pixels of the soldiers that the wall hides.
    int marked = 0;  ///< Pixels of the wall that they change.
    int warm = 0;    ///< Those of them in the hero's colour.
  };

  /// What `soldiers` soldiers, each `apart` to the right of the one before, leave on a wall whose
  /// top stands at `wallTop`.
  Marks Seen(int soldiers, float apart, float wallTop = kHighWall) {
    const Image wall = Drawn(wallTop, 0, apart), squad = Drawn({}, soldiers, apart),
                both = Drawn(wallTop, soldiers, apart);
    // Rows from the bottom of the screen, the wall's top one left out.
    const int rows = static_cast<int>((wallTop + 1) / 2 * kScreenSide);
    Marks marks;
    for (int y = 0; y < rows - 1; ++y) {
      for (int x = 0; x < kScreenSide; ++x) {
        marks.hidden += Differ(squad.At(x, y), Color32(0, 0, 0, 255));
        const Color32 seen = both.At(x, y);
        if (!Differ(seen, wall.At(x, y))) continue;
        ++marks.marked;
        marks.warm += seen.r > seen.b + 60 && seen.g > seen.b + 40;
      }
    }
    return marks;
  }

 private:
  static bool Differ(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
  }

  Image Drawn(std::optional<float> wallTop, int soldiers, float apart) {
    std::vector<Ref<SceneObject>> shown;
    if (wallTop) {
      const float top = *wallTop;
      const Ref<Mesh> mesh = CreateAsset<Mesh>("Wall");
      mesh->SetVertices(std::vector<Vec3>{{-1, -1, -1}, {-1, top, -1}, {1, top, -1}, {1, -1, -1}});
      mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
      mesh->SetColors(std::vector<Color32>(4, Color32(120, 100, 80, 255)));
      mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
      shown.push_back(SceneObject::Create("Wall"));
      shown.back()->AddComponent<MeshFilter>()->mesh = mesh;
      shown.back()->AddComponent<MeshRenderer>()->SetMaterial(Material::Shared("house"));
    }
    for (int i = 0; i < soldiers; ++i) {
      shown.push_back(Spawn(R"(
name: Soldier
components:
  SpriteRenderer: {sprite: units/sword/idle, material: Unit, color: [0, 0, 0, 0]}
  BatchedSprite: {}
)"));
      shown.back()->transform->SetPosition({apart * (i - 1), -0.1f, 0.1f * i});
      shown.back()->transform->SetLocalScale(Vec3(1.2f));
      const Ref<BatchedSprite> quad = shown.back()->GetComponent<BatchedSprite>();
      quad->EditBlock().SetTexture("_PartTex", heroColour);
      quad->CommitBlock();
    }
    RunFrames();
    Image seen = Graphics::CaptureScreen();
    for (const Ref<SceneObject>& object : shown) Destroy(object);
    RunFrames();
    return seen;
  }

  Ref<PixelTexture> heroColour = PixelTexture::Create(4, 4, Color32(250, 200, 20, 255));
};

// What hides a squad keeps its own colour: the squad shows through as a thin line in its hero's
// colour round its hidden part, and not as a coat of paint. A crowd shows one line round them
// all, not every soldier's outline across the others.
TEST_F(HiddenSquad, ShowsThroughAWallAsOneThinLineInItsHerosColour) {
  const Marks row = Seen(3, 0.3f);
  ASSERT_GT(row.hidden, 300) << "the wall hides much of the squad";
  EXPECT_GT(row.marked, row.hidden / 10) << "the squad can still be found";
  EXPECT_LT(row.marked, row.hidden * 4 / 10) << "a line, not a coat of the hero's colour";
  EXPECT_GT(row.warm, row.marked * 9 / 10) << "in the hero's colour";

  const Marks one = Seen(1, 0), crowd = Seen(3, 0.04f);
  ASSERT_GT(one.marked, 0);
  // For the part of it hidden, a crowd's line is no longer than a lone soldier's.
  EXPECT_LT(crowd.marked * one.hidden, one.marked * crowd.hidden * 5 / 4)
      << "one line round the crowd";
}

// A squad whose legs alone are behind a roof is in plain sight: the roof keeps its own colour,
// with no row of arcs under the soldiers' feet.
TEST_F(HiddenSquad, WhoseLegsAloneAreHiddenLeavesTheWallAsItIs) {
  for (const float apart : {0.04f, 0.3f}) {
    SCOPED_TRACE(apart);
    const Marks legs = Seen(3, apart, kLowWall);
    ASSERT_GT(legs.hidden, 60) << "the wall hides their legs";
    EXPECT_LT(legs.marked, 4);
  }
}

}  // namespace
}  // namespace skerwind

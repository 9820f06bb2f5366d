/*
 * Covers three canvas pieces: a mirrored head picture, a palette that colours its children by
 * role, and a coin badge with a number. The head and colour tests change an input, let the canvas
 * rebuild and compare the mesh, or call the colour function directly. The coin tests drive the
 * badge through its number, its affordable flag and its discount object, then read scale, height
 * and saturation off its parts. Its effects overlap, so most of these tests first wait for the
 * pop-in to end.
 */
#include <cmath>

#include "engine/canvas/text/text.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/render/canvas/headshot_image.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/uikit/animators/coin_graphic.h"
#include "game/uikit/graphics/graphic_color_parent.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

using HeadshotTest = test::CanvasTest;

TEST_F(HeadshotTest, TheHeadIsMirroredUnlessToldAndSamplesOnlyItsOwnRectangle) {
  Show(
      "[{name: Head, rect: {anchor: BottomLeft, size: [100, 50]}, components: {HeadshotImage: }}]");
  const auto head = Find<HeadshotImage>("Head");
  // With no sprite set there is nothing to sample, and the mesh stays empty.
  EXPECT_EQ(head->GetGeometry().VertexCount(), 0);

  // The right half of a 64 by 32 atlas.
  const Ref<Sprite> picture = Sprite::Create(PixelTexture::Create(64, 32), {32, 0, 32, 32});
  head->sprite(picture);
  head->SetColor(Color(1, 0.5f, 0.5f, 0.8f));
  const struct {
    bool flipX;
    std::vector<Vec2> uv0;
  } cases[] = {{false, {{1, 0}, {0.5f, 0}, {1, 1}, {0.5f, 1}}},
               {true, {{0.5f, 0}, {1, 0}, {0.5f, 1}, {1, 1}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flipX);
    head->flipX = c.flipX;
    // flipX is a plain field, so the mesh has to be marked stale by hand before the frames run.
    head->SetVerticesDirty();
    RunFrames();
    const Geometry& mesh = head->GetGeometry();
    EXPECT_EQ(mesh.uvs[0], c.uv0);
    EXPECT_EQ(mesh.positions,
              (std::vector<Vec3>{{0, 0, 0}, {100, 0, 0}, {0, 50, 0}, {100, 50, 0}}));
    // The second set runs from 0 to 1 across the rectangle whichever way the head faces.
    EXPECT_EQ(mesh.uvs[1], (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(mesh.colors[3], Color32(kWhite));
  }
  // The tint goes through the renderer instead.
  EXPECT_EQ(head->renderer.color, Color(1, 0.5f, 0.5f, 0.8f));
  EXPECT_EQ(head->renderer.texture, picture->GetTexture());
}

TEST(GraphicColorParentTest, EachRoleTakesItsColourFromThePalette) {
  using enum GraphicColorParent::Type;
  const Ref<GraphicColorParent> panel =
      SceneObject::Create("Panel")->AddComponent<GraphicColorParent>();
  const struct {
    GraphicColorParent::Type type;
    bool withParent;
    Color palette, expected;
  } cases[] = {
      {Button, true, kRed, kRed},
      {None, true, kRed, kRed},
      {Background, true, kWhite, {0.8f, 0.8f, 0.8f, 1}},
      {Background, true, Color(0, 1, 0, 0.2f), {0.21f, 0.71f, 0.21f, 1}},
      {Decor, true, kRed, {0, 0, 0, 0.4f}},
      {Dim, true, Color(0.5f, 1, 0, 1), {0.1f, 0.2f, 0, 0.7f}},
      {Dim, false, kRed, {0.2f, 0.2f, 0.2f, 0.7f}},
      {Header, false, kRed, {0, 0, 0, 0.8f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", EnumName(c.type), c.withParent));
    panel->color = c.palette;
    const Color got = GraphicColorParent::GetColor(c.type, c.withParent ? panel : nullptr);
    EXPECT_TRUE(Same(got, c.expected)) << fmt::format("{}", got.ToVec4());
  }
  // This test has no canvas fixture to clear up after it, so it destroys its own object.
  Destroy(panel->sceneObject);
}

struct ColorChildTest : test::CanvasTest {};

TEST_F(ColorChildTest, AChildTakesItsRoleOnceAndAFixedColourNeverLooksForAParent) {
  Show(
      "[{name: Panel, components: {GraphicColorParent: {color: '#FFFFFF'}}, children: [{name: "
      "Back, components: {Image: , GraphicColorChild: {type: Background}}}, {name: Fixed, "
      "components: {Image: , GraphicColorChild: {type: None}}}]}]");
  const auto fixed = Find<GraphicColorChild>("Fixed");
  fixed->SetColor(Color(0, 0, 1, 0.5f));
  RunFrames();
  EXPECT_EQ(Find<Graphic>("Back")->GetGeometry().colors[0], Color32(Color(0.8f, 0.8f, 0.8f, 1)));
  EXPECT_EQ(Find<Graphic>("Fixed")->GetGeometry().colors[0], Color32(Color(0, 0, 1, 0.5f)));
  // Type None keeps the colour it was given, and the parent stays unset although a panel stands
  // right above it.
  EXPECT_FALSE(fixed->parent);
}

/// A coin badge from its template, showing 3.
struct CoinTest : test::CanvasTest {
  CoinTest() {
    Show("[{name: Badge, extends: UICoinBadge}]");
    coin = Find<CoinGraphic>("Badge");
    face = Find<Transform>("Coin");
  }

  // The second lets the pop-in finish, so that later readings don't mix with its scaling.
  void Show3() {
    coin->number(3);
    RunFor(1);
  }
  // The z scale of the flat coin carries its brightness, leaving x and y for its size.
  float Brightness() const { return face->LocalScale().z; }
  float Saturation() const { return Find<MaskedSprite>("Coin")->saturation(); }

  Ref<CoinGraphic> coin;
  Ref<Transform> face;
};

TEST_F(CoinTest, APositiveNumberPopsTheCoinInAndZeroShrinksItAway) {
  // Never set, the coin is off.
  EXPECT_FALSE(coin->sceneObject->IsActiveSelf());
  coin->number(3);
  EXPECT_TRUE(coin->sceneObject->IsActiveSelf());
  EXPECT_EQ(Find<Text>("Label")->GetText(), "3");
  RunFrames();
  EXPECT_LT(coin->transform->LocalScale().x, 1);
  RunFor(1);
  EXPECT_EQ(coin->transform->LocalScale(), Vec3(1));

  coin->number(0);
  RunFrames();
  // The badge must stay active while it shrinks, or the animation would never be seen; it is
  // switched off at the end.
  EXPECT_TRUE(coin->sceneObject->IsActiveSelf());
  RunFor(1);
  EXPECT_FALSE(coin->sceneObject->IsActiveSelf());
  EXPECT_EQ(coin->transform->LocalScale().x, 0);
}

TEST_F(CoinTest, AnAffordableCoinFlashesAndHopsInStepAndAnUnaffordableOneShrinksAndPales) {
  coin->SetAffordable(true);
  EXPECT_FALSE(coin->bouncy->IsActive());  // Nothing for a coin that shows no number.

  Show3();
  coin->SetAffordable(true);
  EXPECT_TRUE(coin->bouncy->IsActive());
  // The flash is at full strength before a frame has passed, then fades back to 1.
  EXPECT_EQ(Brightness(), 1.5f);
  RunFor(1);
  EXPECT_NEAR(Brightness(), 1, 1e-3f);
  // The hop follows the shared pulse; let it settle for a moment, then compare.
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames();
    // The hop is twice the pulse, about 1.16 units at a peak of 0.58. The tolerance leaves room
    // for the face to lag behind it.
    EXPECT_NEAR(face->LocalPosition().y, 2 * CoinGraphic::pulse(), 0.35f);
  }

  coin->SetAffordable(false);
  RunFor(1);
  // Losing affordability also stops the hop, so the height returns to 0.
  EXPECT_NEAR(Saturation(), 0.5f, 1e-3f);
  EXPECT_NEAR(face->LocalScale().x, 0.9f, 1e-3f);
  EXPECT_NEAR(face->LocalPosition().y, 0, 1e-3f);
}

TEST_F(CoinTest, ThePulseRestsInTheFirstAndLastQuarterOfEverySecond) {
  for (int frame = 0; frame < 90; ++frame) {
    RunFrames();
    const float t = Time::UnscaledNow();
    // Just the fraction of the clock counts: 2.41 seconds reads as 0.41, near the peak. Coins that
    // read this shared clock hop together.
    const float inSecond = t - std::floor(t);
    SCOPED_TRACE(inSecond);
    const float pulse = CoinGraphic::pulse();
    if (inSecond < 0.25f || inSecond > 0.75f) EXPECT_EQ(pulse, 0);
    EXPECT_LE(std::abs(pulse), 0.59f);
    if (std::abs(inSecond - 0.41f) < 0.02f) EXPECT_NEAR(pulse, 0.58f, 0.03f);
  }
}

TEST_F(CoinTest, ADiscountSwellsTheTagAndTiltsTheCoin) {
  Show3();
  const auto tag = Find<DistanceFieldSettings>("Tag");
  EXPECT_FALSE(tag->sceneObject->IsActiveSelf());
  coin->discount->SetActive(true);
  RunFor(1);
  EXPECT_TRUE(tag->sceneObject->IsActiveSelf());
  EXPECT_NEAR(tag->fraction(), 0.5f, 1e-3f);
  EXPECT_NEAR(tag->transform->LocalScale().x, 1, 1e-3f);
  // A tilt of -10 degrees is reported as 350, since the angle is read in the range from 0 to 360.
  EXPECT_NEAR(coin->transform->Euler().z, 350, 0.1f);
}

}  // namespace
}  // namespace skerwind

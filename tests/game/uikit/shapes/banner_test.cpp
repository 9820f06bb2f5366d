#include "engine/content/assets.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/heroes/hero_definition.h"
#include "game/render/canvas/color_object.h"
#include "game/render/canvas/ui_polygon.h"
#include "game/uikit/graphics/banner_polygon.h"
#include "game/uikit/graphics/corner_image.h"
#include "game/uikit/graphics/small_banner_graphic.h"
#include "game/uikit/graphics/tiled_image.h"
#include "support/canvas_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

Ref<UiPolygon> Path(std::vector<UiPolygon::Point> points) {
  const Ref<UiPolygon> polygon = CreateAsset<UiPolygon>();
  polygon->points = std::move(points);
  return polygon;
}

UiPolygon::Point At(Vec2 pos) { return UiPolygon::Point(pos, {0, 0}); }

using BannerTest = test::CanvasTest;

TEST_F(BannerTest, APennantKeepsTheFlagsBordersAndRunsItsTipByDistance) {
  Show(
      "[{name: Banner, rect: {anchor: BottomLeft, size: [120, 24]}, components: {BannerPolygon: "
      "}}]");
  const auto banner = Find<BannerPolygon>("Banner");
  // A 64 by 32 flag with borders of 4 above and below a middle band of 24: over a rectangle 24
  // high the flag stands 4 above and 4 below, 32 in all, and runs 1/64 of the texture a unit.
  banner->sprite =
      Sprite::Create(PixelTexture::Create(64, 32), {0, 0, 64, 32}, {0.5f, 0.5f}, 100, {0, 4, 0, 4});
  banner->SetColor(Color(1, 0.5f, 0.5f));
  const Color32 full = Color(1, 0.5f, 0.5f),
                third = Lerp(Color(1, 0.5f, 0.5f), Color(1, 0.25f, 0.25f), 1.0f / 3);
  // The tip square starts at x 96; the profile is turned over and lifted by the top border.
  const struct {
    Vec2 second;
    std::vector<Vec3> tops;
    std::vector<float> us;
    std::vector<Color32> colors;
  } cases[] = {
      // 20 units along (a 16-12 step) advance u by 20 / 64; the end runs on to the flag's edge.
      {{16, 12},
       {{0, 28, 0}, {96, 28, 0}, {112, 16, 0}, {154, 16, 0}},
       {2.0f / 64, 2.0f / 64, 2.0f / 64 + 20.0f / 64, 1},
       {full, full, third, full}},
      // A step past the texture's end stops there, and the end adds nothing.
      {{200, 0},
       {{0, 28, 0}, {96, 28, 0}, {296, 28, 0}, {296, 28, 0}},
       {2.0f / 64, 2.0f / 64, 1, 1},
       {full, full, full, full}}};
  for (const auto& c : cases) {
    banner->polygon = Path({At({0, 0}), At(c.second)});
    banner->SetVerticesDirty();
    RunFrames();
    const Geometry& mesh = banner->GetGeometry();
    ASSERT_EQ(mesh.VertexCount(), 8);
    for (int pair = 0; pair < 4; ++pair) {
      SCOPED_TRACE(pair);
      EXPECT_TRUE(test::Near(mesh.positions[2 * pair], c.tops[pair]));
      EXPECT_TRUE(test::Near(mesh.positions[2 * pair + 1], c.tops[pair] - Vec3(0, 32, 0)));
      EXPECT_NEAR(mesh.uvs[0][2 * pair].x, c.us[pair], 1e-5f);
      EXPECT_EQ(mesh.uvs[0][2 * pair].y, 1);
      EXPECT_EQ(mesh.uvs[0][2 * pair + 1].y, 0);
      EXPECT_EQ(mesh.colors[2 * pair], c.colors[pair]);
    }
    EXPECT_EQ(mesh.indices,
              (std::vector<int>{4, 6, 7, 5, 4, 7, 2, 4, 5, 3, 2, 5, 0, 2, 3, 1, 0, 3}));
  }

  // Without a profile, or without a flag, nothing is drawn.
  banner->polygon = {};
  banner->SetVerticesDirty();
  RunFrames();
  EXPECT_EQ(banner->GetGeometry().VertexCount(), 0);
}

TEST(BannerColorTest, AHeroColourIsMutedAndFadedFurther) {
  const Vec3 muted = BannerPolygon::BannerColor(kRed, false).ToHsv();
  EXPECT_NEAR(muted.y, 0.6f, 1e-5f);
  EXPECT_NEAR(muted.z, 0.9f, 1e-5f);
  const Vec3 faded = BannerPolygon::BannerColor(kRed, true).ToHsv();
  EXPECT_NEAR(faded.x, 0, 1e-5f);
  EXPECT_NEAR(faded.y, 0.3f, 1e-5f);
  EXPECT_NEAR(faded.z, 0.55f, 1e-5f);
}

TEST_F(BannerTest, SetupTintsThePennantInTheHerosMutedColour) {
  Show(
      "[{name: Banner, rect: {anchor: BottomLeft, size: [120, 24]}, components: {BannerPolygon: "
      "}}]");
  const auto banner = Find<BannerPolygon>("Banner");
  // Hue kept; saturation 0.6 and value 0.9 of the hero's, faded 0.3 and 0.55; opaque. An orange
  // of value 0.8, saturation 0.75 and hue 20 degrees keeps green a third of the way from the
  // lowest channel to the highest.
  const struct {
    Color hero;
    bool faded;
    Color expected;
  } cases[] = {
      {Color(0.8f, 0.4f, 0.2f, 0.5f), false, Color(0.72f, 0.504f, 0.396f)},
      {Color(0.8f, 0.4f, 0.2f, 0.5f), true, Color(0.44f, 0.374f, 0.341f)},
      {kRed, false, Color(0.9f, 0.36f, 0.36f)},
      {kRed, true, Color(0.55f, 0.385f, 0.385f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faded);
    HeroDefinition hero;
    hero.SetColor(c.hero);
    banner->SetColor(kWhite);
    banner->Setup(hero, c.faded);
    const Color got = banner->GetColor();
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
    EXPECT_EQ(got.a, 1);
  }
}

TEST_F(BannerTest, ASmallFlagRibbonsAlongItsPathAtTheFlagsProportions) {
  Show(
      "[{name: Flag, rect: {anchor: BottomLeft, size: [100, 20]}, components: {SmallBannerGraphic: "
      "}}]");
  const auto flag = Find<SmallBannerGraphic>("Flag");
  flag->sprite = Sprite::Create(PixelTexture::Create(64, 16), {0, 0, 64, 16});
  flag->SetColor(Color(0.5f, 1, 1));
  // Out 40, then back 20, which counts a quarter: a path of 50 stretched by (20 / 50) / (16 / 64).
  flag->polygon = Path({At({0, 0}), At({40, 0}), At({20, 0})});
  flag->SetVerticesDirty();
  RunFrames();
  const Geometry& mesh = flag->GetGeometry();
  ASSERT_EQ(mesh.VertexCount(), 6);
  const float xs[] = {0, 64, 32}, us[] = {0, 0.8f, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(test::Near(mesh.positions[2 * i], {xs[i], 20, 0}));
    EXPECT_TRUE(test::Near(mesh.positions[2 * i + 1], {xs[i], 0, 0}));
    EXPECT_NEAR(mesh.uvs[0][2 * i].x, us[i], 1e-5f);
    // A level path takes the colour squared all along.
    EXPECT_EQ(mesh.colors[2 * i], Color32(64, 255, 255, 255));
  }
  EXPECT_EQ(mesh.indices, (std::vector<int>{2, 4, 5, 3, 2, 5, 0, 2, 3, 1, 0, 3}));

  // A climb shades from the colour squared at its foot to the colour at its head.
  flag->polygon = Path({At({0, 0}), At({0, 10})});
  flag->SetVerticesDirty();
  RunFrames();
  ASSERT_EQ(mesh.VertexCount(), 4);
  EXPECT_EQ(mesh.colors[0], Color32(64, 255, 255, 255));
  EXPECT_EQ(mesh.colors[2], Color32(Color(0.5f, 1, 1)));
  EXPECT_EQ(mesh.positions[2].y, 10);

  // A single point has no length to stretch by.
  flag->polygon = Path({At({5, 5})});
  flag->SetVerticesDirty();
  RunFrames();
  EXPECT_EQ(mesh.VertexCount(), 0);
}

TEST_F(BannerTest, APictureWithoutATextureDrawsTheFallbackAndLogsNothing) {
  // A sprite whose texture is gone: each piece falls back as it does without a sprite, and the
  // fixture fails on any logged error.
  Show(
      "[{name: Banner, rect: {anchor: BottomLeft, size: [120, 24]}, components: {BannerPolygon: }},"
      " {name: Flag, rect: {anchor: BottomLeft, size: [40, 60]}, components: {SmallBannerGraphic: "
      "}},"
      " {name: Corner, rect: {anchor: BottomLeft, size: [80, 80]}, components: {CornerImage: }},"
      " {name: Strip, rect: {anchor: BottomLeft, size: [300, 100]}, components: {TiledImage: }}]");
  const Ref<Sprite> bare = Sprite::Create(nullptr, {0, 0, 64, 32});
  const Ref<UiPolygon> path = Path({At({0, 0}), At({40, 0}), At({40, 60})});
  const auto banner = Find<BannerPolygon>("Banner");
  banner->sprite = bare;
  banner->polygon = path;
  const auto flag = Find<SmallBannerGraphic>("Flag");
  flag->sprite = bare;
  flag->polygon = path;
  Find<CornerImage>("Corner")->sprite(bare);
  Find<TiledImage>("Strip")->sprite(bare);
  for (Ref<Graphic> piece : std::initializer_list<Ref<Graphic>>{banner, flag})
    piece->SetVerticesDirty();
  RunFrames();
  EXPECT_EQ(banner->GetGeometry().VertexCount(), 0);
  EXPECT_EQ(flag->GetGeometry().VertexCount(), 0);
  EXPECT_GT(Find<CornerImage>("Corner")->GetGeometry().VertexCount(), 0);
  EXPECT_EQ(Find<TiledImage>("Strip")->GetGeometry().VertexCount(), 4);
}

TEST_F(BannerTest, SetupKeepsTheAlphaAndAStyleTintsEveryVertex) {
  Show("[{name: Flag, components: {SmallBannerGraphic: {color: '#FFFFFF80'}, StyledUiGraphic: }}]");
  const auto flag = Find<SmallBannerGraphic>("Flag");
  HeroDefinition hero;
  hero.SetColor(Color(0, 0, 1));
  flag->Setup(hero);
  EXPECT_EQ(flag->GetColor(), Color(0, 0, 1, 128 / 255.0f));

  const auto style = Find<StyledUiGraphic>("Flag");
  VertexList mesh;
  mesh.AddVertex({0, 0, 0}, Color32(200, 100, 50, 255), {});
  style->ModifyMesh(mesh);
  EXPECT_EQ(mesh.vertices[0].color, Color32(200, 100, 50, 255));
  AddContent("data", "{name: HalfInk, class: ColorObject, color: '#80808080'}");
  style->colorObject = Assets::Get<ColorObject>("HalfInk");
  style->ModifyMesh(mesh);
  EXPECT_EQ(mesh.vertices[0].color, Color32(100, 50, 25, 128));
}

}  // namespace
}  // namespace skerwind

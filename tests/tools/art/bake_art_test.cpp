#include <gmock/gmock.h>

#include <fstream>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite.h"
#include "support/child_process.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::test::ChildProcess;
using ::test::Near;

struct BakeArt : ::test::EngineTest {
  BakeArt() { RemountAfterwards(); }

  void Draw(const std::string& name, const std::string& settings, const std::string& body) {
    const fs::path file = source.Path() / (name + ".svg");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" {}>{}</svg>)", settings,
        body);
  }

  /// Returns the baker's complaint, if it has one.
  std::string Bake() {
    ChildProcess baker(fmt::format("{} '{}' '{}/art'", ChildProcess::Built("bake-art"),
                                   source.Path().string(), baked.Path().string()));
    if (baker.Wait() != 0) return baker.Output();
    World::Reset();
    Content::Mount({baked.Path()});
    return "";
  }

  /// At a point in units from the pivot.
  static Color32 TexelOf(const std::string& name, Vec2 point) {
    const Ref<Sprite> sprite = Assets::Get<Sprite>(name);
    const Vec2Int texel(sprite->TextureRect().Min() +
                        (point - sprite->LocalRect().Min()) * sprite->PixelsPerUnit());
    return sprite->GetTexture().As<PixelTexture>()->GetPixel(texel.x, texel.y);
  }

  ::test::TemporaryFolder source, baked;
};

TEST_F(BakeArt, LayersAreDrawnAloneAndShareAPivot) {
  Draw("hero/face", R"(data-pivot="10 20" data-ppu="1" data-scale="2" data-border="1 2 3 4")",
       R"svg(<rect data-sprite="skin" x="0" y="0" width="20" height="20" fill="#f00"/>
          <g transform="translate(12 0)"><rect data-sprite="eye" width="4" height="4" fill="#00f"/></g>)svg");
  ASSERT_EQ(Bake(), "");
  EXPECT_EQ(TexelOf("hero/face/skin", {4, 18}), Color32(kRed));
  EXPECT_EQ(TexelOf("hero/face/eye", {4, 18}), Color32(kBlue));
  EXPECT_EQ(TexelOf("hero/face/eye", {1.75f, 18}), Color32(0, 0, 255, 0)) << "colour bleeds out";
  const Ref<Sprite> eye = Assets::Get<Sprite>("hero/face/eye");
  EXPECT_TRUE(Near(eye->LocalRect().Center(), {4, 18}));
  EXPECT_EQ(eye->Border(), Vec4(2, 4, 6, 8));
  EXPECT_EQ(eye->GetTexture(), Assets::Get<Sprite>("hero/face/skin")->GetTexture());
}

TEST_F(BakeArt, ADistanceFieldCrossesOneHalfAtTheEdge) {
  Draw("ui/disc", R"(data-spread="4" data-ppu="1")", R"(<circle cx="20" cy="10" r="6"/>)");
  ASSERT_EQ(Bake(), "");
  for (const float x : {0.5f, 3.5f, 6.5f, 8.5f, 15.5f}) {
    const float depth = 6 - Length(Vec2(x, 0.5f));
    EXPECT_NEAR(TexelOf("ui/disc", {x, 0.5f}).a, 255 * Clamp01(0.5f + depth / 8), 5) << x;
  }
}

// A sprite knows the part of its rectangle that its ink and the reach of a filtered read on its
// smallest level (two halvings in a shared atlas) fill, within the rectangle; a picture without
// clear room keeps its whole rectangle.
TEST_F(BakeArt, ASpriteKnowsWhereItsInkCanBeRead) {
  Draw("ui/dot", R"(data-ppu="1")", R"(<rect x="10" y="5" width="4" height="4"/>)");
  Draw("ui/full", R"(data-ppu="1")", R"(<rect width="40" height="20"/>)");
  ASSERT_EQ(Bake(), "");
  // Texels 10 to 13 across and, from the bottom, 11 to 14 up, then 7 more on every side.
  EXPECT_EQ(Assets::Get<Sprite>("ui/dot")->InkRect(), Rect(3, 4, 18, 16));
  EXPECT_EQ(Assets::Get<Sprite>("ui/full")->InkRect(), Rect(0, 0, 40, 20));
}

// A picture drawn only where its alpha reaches a half needs only where a read on some level can
// come near that: the dot's texels, then one texel on the picture, two where two texels halve to
// one and three where four do; faint ink is left out, and opaque ink keeps its whole rectangle.
TEST_F(BakeArt, ASpriteKnowsWhereItsAlphaCanReachAHalf) {
  Draw("ui/dot", R"(data-ppu="1")", R"(<rect x="10" y="5" width="4" height="4"/>)");
  Draw("ui/halo", R"(data-ppu="1")",
       R"(<rect x="2" y="2" width="36" height="16" fill-opacity="0.3"/>
          <rect x="18" y="8" width="4" height="4"/>)");
  Draw("ui/full", R"(data-ppu="1")", R"(<rect width="40" height="20"/>)");
  ASSERT_EQ(Bake(), "");
  // Texels 10 to 13 across and, from the bottom, 11 to 14 up: a square of four texels halves to
  // half its alpha where it takes in two columns or rows of the dot.
  EXPECT_EQ(Assets::Get<Sprite>("ui/dot")->SolidRect(), Rect(5, 6, 14, 14));
  const Ref<Sprite> halo = Assets::Get<Sprite>("ui/halo");
  EXPECT_EQ(halo->InkRect(), Rect(0, 0, 40, 20));
  const Rect solid = halo->SolidRect();
  EXPECT_LE(solid.XMin(), 18);
  EXPECT_GE(solid.XMax(), 22);
  EXPECT_LT(solid.width, 20) << "the faint ink counts";
  EXPECT_EQ(Assets::Get<Sprite>("ui/full")->SolidRect(), Rect(0, 0, 40, 20));
}

// A tree's quad narrows along its bottom and its top as far as neither its picture nor the line
// round it, which reads three texels out, can show: a pine from 10 to 30 across at its foot up to
// its tip at 20, 20 texels up. A picture that fills its rectangle keeps it whole.
TEST_F(BakeArt, ATreesQuadNarrowsWhereNeitherItNorItsLineCanShow) {
  Draw("trees/pine", R"(data-ppu="1")", R"(<polygon points="20,0 30,20 10,20"/>)");
  Draw("trees/full", R"(data-ppu="1")", R"(<rect width="40" height="20"/>)");
  ASSERT_EQ(Bake(), "");
  EXPECT_EQ(Assets::Get<Sprite>("trees/full")->Taper(), Vec4(0));
  const Vec4 taper = Assets::Get<Sprite>("trees/pine")->Taper();
  // Each side, from the bottom's corner to the top's, keeps the line's three texels clear of the
  // pine's flank at every height.
  for (const float up : {0.0f, 5.0f, 10.0f, 15.0f}) {
    const float flank = 10 + 10 * up / 20 - 3;
    EXPECT_LE(taper.x + (taper.z - taper.x) * up / 20, flank) << up;
    EXPECT_LE(taper.y + (taper.w - taper.y) * up / 20, flank) << up;
  }
  EXPECT_GE(std::min(taper.z, taper.w), 8) << "the tip leaves room at the top";
}

TEST_F(BakeArt, OnlyChangedFoldersAreBakedAgainAndRemovedDrawingsGo) {
  for (const char* name : {"a/one", "b/two", "c/three"}) Draw(name, "", "");
  ASSERT_EQ(Bake(), "");
  const fs::path untouched = baked.Path() / "art/a/_shared.png";
  const auto longAgo = fs::last_write_time(untouched) - std::chrono::hours(1);
  fs::last_write_time(untouched, longAgo);

  Draw("b/two", "", R"(<rect width="40" height="20" fill="#0f0"/>)");
  fs::remove_all(source.Path() / "c");
  ASSERT_EQ(Bake(), "");
  EXPECT_EQ(fs::last_write_time(untouched), longAgo);
  EXPECT_EQ(TexelOf("b/two", kZero2), Color32(kGreen));
  EXPECT_FALSE(Assets::Find<Sprite>("c/three"));
}

TEST_F(BakeArt, AFaultyDrawingIsNamed) {
  for (const char* settings :
       {R"(data-pivto="1 1")", R"(data-pivot="1")", R"(data-scale="0")", "<"}) {
    Draw("a/bad", settings, "");
    EXPECT_THAT(Bake(), testing::HasSubstr("a/bad.svg: ")) << settings;
  }
}

}  // namespace
}  // namespace engine

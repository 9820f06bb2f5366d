#include "engine/content/assets.h"
#include "engine/core/scene.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/prelude.h"
#include "game/render/island/fog.h"
#include "game/render/island/land_noise.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

/// The largest difference of a colour channel between two pictures of one size.
int LargestDifference(const Image& a, const Image& b) {
  int largest = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Color32 p = a.At(x, y), q = b.At(x, y);
      largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  }
  return largest;
}

/// An island shader drawn on a mesh that fills the view, read in the middle of the screen.
class ShaderLook : public ::test::DrawingTest {
 protected:
  ShaderLook() { AddCamera(); }

  /// Draws `mesh` with `material`, reads the screen, and takes the mesh away again.
  static Image Drawn(const Ref<Mesh>& mesh, const Ref<Material>& material) {
    const Ref<SceneObject> shown = SceneObject::Create(mesh->Name());
    shown->AddComponent<MeshFilter>()->mesh = mesh;
    shown->AddComponent<MeshRenderer>()->SetMaterial(material);
    RunFrames();
    const Image seen = Graphics::CaptureScreen();
    Destroy(shown);
    Destroy(mesh);
    RunFrames();
    return seen;
  }

  /// Draws `mesh` with the shared material of that name and reads the middle of the screen.
  static Color32 DrawnInTheMiddle(const Ref<Mesh>& mesh, const char* material) {
    return Drawn(mesh, Material::Shared(material)).At(kScreenSide / 2, kScreenSide / 2);
  }
};

/// The land's shader on a square that fills the view, tilted back so that its normal rises by
/// `rise` toward the sky.
class LandLook : public ShaderLook {
 protected:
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
    // As the weather sets them: the land leaves snow out while its keyword is off.
    ShaderGlobals().SetFloat("_SnowAmount", snow);
    GlobalKeywords().Set("_SNOW_ON", snow > 0);
    const Color32 seen = DrawnInTheMiddle(mesh, "land");
    GlobalKeywords().Set("_SNOW_ON", false);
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

// Flat turf reads its noises where the island baked them over its ground, and must look as it
// does with the noises worked out for each pixel: seen from above, eight units of styled turf
// whose season, sward and patches all follow the noises.
TEST_F(ShaderLook, FlatTurfLooksTheSameFromTheBakedNoises) {
  const Ref<Camera> camera = FindFirst<Camera>();
  camera->orthographicSize = 4;
  camera->transform->SetPosition({0, 10, 0});
  camera->transform->SetEuler({90, 0, 0});
  const Ref<PixelTexture> ramp = PixelTexture::Create(2, 1, {}, "Turf ramp");
  ramp->SetPixels(std::vector<Color32>{Color32(40, 140, 30), Color32(200, 170, 60)});
  ShaderGlobals().SetTexture("_TurfTex", ramp);
  ShaderGlobals().SetColor("_TurfColor", Color(0.5f, 0.62f, 0.3f));
  ShaderGlobals().SetFloat("_Year", 0.5f);
  const Ref<Material> flat = Instantiate(Material::Shared("land"));
  flat->SetKeyword("_FLAT_TURF");
  const auto drawn = [&] {
    const Ref<Mesh> ground = CreateAsset<Mesh>("Turf");
    ground->SetVertices(std::vector<Vec3>{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}});
    ground->SetNormals(std::vector<Vec3>(4, Vec3(0, 1, 0)));
    ground->SetColors(std::vector<Color32>(4, Color32(110, 150, 70)));
    ground->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return Drawn(ground, flat);
  };
  // Voxels from -6 to 6 along x and z.
  PublishTurfNoise(TranslationMatrix({-6, 0, -6}), {12, 2, 12});
  const Image baked = drawn();
  WithdrawTurfNoise();
  const Image worked = drawn();
  EXPECT_LE(LargestDifference(baked, worked), 3);
  int darkest = 255, lightest = 0;
  for (int y = 0; y < kScreenSide; ++y) {
    for (int x = 0; x < kScreenSide; ++x) {
      darkest = std::min<int>(darkest, worked.At(x, y).g);
      lightest = std::max<int>(lightest, worked.At(x, y).g);
    }
  }
  EXPECT_GT(lightest - darkest, 20) << "the noises shade the turf";
}

// Each island bakes the turf's noises over its own ground; an island of another size must not
// leave the last one's texture behind, a megabyte for each.
TEST_F(ShaderLook, TheTurfsNoisesOfTheLastIslandGoWhenAnotherIsBaked) {
  const PropertyId baked("_TurfNoiseTex");
  PublishTurfNoise(TranslationMatrix({-6, 0, -6}), {12, 2, 12});
  const Ref<Texture> first = ShaderGlobals().GetTexture(baked);
  ASSERT_TRUE(first);
  PublishTurfNoise(TranslationMatrix({-6, 0, -6}), {12, 2, 12});
  EXPECT_EQ(ShaderGlobals().GetTexture(baked), first) << "the same ground is not baked again";
  PublishTurfNoise(TranslationMatrix({-8, 0, -5}), {16, 2, 10});
  EXPECT_TRUE(ShaderGlobals().GetTexture(baked));
  RunFrames();
  EXPECT_FALSE(first);
  WithdrawTurfNoise();
}

// The island's banks of haze are all the soft dot, whose opacity the quick way works out rather
// than reads: at the brightest a bank gets, over a dot magnified as the banks are, it must look as
// the dot's picture does, and still show.
TEST_F(ShaderLook, TheBanksSoftDotIsWorkedOutAsItsPictureHoldsIt) {
  const Ref<Sprite> dot = Assets::Get<Sprite>("effects/dots/soft");
  ASSERT_TRUE(dot);
  const Rect uvs = dot->UvRect();
  const Ref<Material> banks = Instantiate(Material::Shared("haze_drift"));
  banks->SetKeyword("_SOFT_DOT");
  banks->SetTexture(PropertyId("_MainTex"), dot->GetTexture());
  const auto drawn = [&] {
    // The dot four units across, its middle in the middle of the view.
    const Ref<Mesh> quad = CreateAsset<Mesh>("Bank");
    quad->SetVertices(std::vector<Vec3>{{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}});
    quad->SetUvs(0, std::vector<Vec2>{
                        uvs.Min(), {uvs.XMin(), uvs.YMax()}, uvs.Max(), {uvs.XMax(), uvs.YMin()}});
    quad->SetUvs(1, std::vector<Vec2>{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    quad->SetColors(std::vector<Color32>(4, Color32(255, 255, 255, 0x1C)));
    quad->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return Drawn(quad, banks);
  };
  const Image worked = drawn();
  GlobalKeywords().Set("_REFERENCE_ON", true);
  const Image read = drawn();
  GlobalKeywords().Set("_REFERENCE_ON", false);
  EXPECT_LE(LargestDifference(worked, read), 1);
  const int middle = worked.At(kScreenSide / 2, kScreenSide / 2).g;
  EXPECT_GT(middle - worked.At(0, 0).g, 6) << "the bank fades out from its middle";
}

/// The coastal sea's shader on a square of open water (far from the shore) that fills the view.
class SeaLook : public ShaderLook {
 protected:
  /// The open sea under a style whose ramp runs from `deep` to pale shallows, at a point of the
  /// year whose colour is `ofTheYear`.
  Color32 Drawn(Color32 deep, Color ofTheYear) {
    const Ref<PixelTexture> ramp = PixelTexture::Create(2, 1, {}, "Sea ramp");
    const Color32 shallows(164, 226, 212);
    ramp->SetPixels(std::vector<Color32>{deep, shallows});
    ShaderGlobals().SetTexture("_SeaTex", ramp);
    ShaderGlobals().SetColor("_SeaColor", ofTheYear);
    const Ref<Mesh> mesh = CreateAsset<Mesh>("Sea");
    mesh->SetVertices(std::vector<Vec3>{{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}});
    mesh->SetUvs(0, std::vector<Vec2>(4, Vec2(0, 0)));
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return DrawnInTheMiddle(mesh, "water");
  }
};

// A style's sea ramp runs from the deep to the shallows, while its colour of the year is a point
// part way along it: the open sea is the ramp's deep end at any time of the year, so that it stays
// deep and dark rather than taking a pale shade of the shallows in summer.
TEST_F(SeaLook, TheOpenSeaIsTheDeepEndOfTheStylesRampAllYear) {
  const Color32 deep(51, 98, 106), darker(20, 40, 50);
  const Color32 winter = Drawn(deep, Color(0.2f, 0.4f, 0.4f)),
                summer = Drawn(deep, Color(0.45f, 0.75f, 0.7f));
  EXPECT_EQ(winter, summer);
  const Color32 darkerSea = Drawn(darker, Color(0.45f, 0.75f, 0.7f));
  EXPECT_LT(darkerSea.g + 20, summer.g);
  EXPECT_LT(darkerSea.b + 20, summer.b);
}

// A low sun lays the land's shade on the sea beside it, softly and close; it laid a hard copy of
// the coast's squares over the water far out, as if the island had slipped. Seen from above, a
// bank of land a unit high in the middle of the sea, a dawn sun low from +x: the water just behind
// it is in its shade, and two units and more behind it the sea is as bright as on the sunny side.
TEST_F(ShaderLook, ALowSunsShadeOnTheSeaLiesCloseToTheLand) {
  const Ref<Camera> camera = FindFirst<Camera>();
  camera->orthographicSize = 4;
  camera->transform->SetPosition({0, 10, 0});
  camera->transform->SetEuler({90, 0, 0});
  // The island's picture from above, 8 units across: land where |x| < 1, one unit high; open sea
  // elsewhere.
  constexpr int kSide = 32;
  std::vector<Color32> top(kSide * kSide, Color32(0, 0, 0, 0));
  for (int y = 0; y < kSide; ++y) {
    for (int x = kSide * 3 / 8; x < kSide * 5 / 8; ++x) top[y * kSide + x] = Color32(0, 0, 0, 191);
  }
  const Ref<PixelTexture> picture = PixelTexture::Create(kSide, kSide, {}, "Island from above");
  picture->SetPixels(top);
  ShaderGlobals().SetTexture("_TopdownTex", picture);
  ShaderGlobals().SetVector("_AoTexVolume", Vec4(8, 2, 0, 0));
  ShaderGlobals().SetVector("_SunDir", Vec4(0.98f, 0.17f, 0, 0));
  const Ref<Mesh> sea = CreateAsset<Mesh>("Sea");
  sea->SetVertices(std::vector<Vec3>{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}});
  sea->SetNormals(std::vector<Vec3>(4, Vec3(0, 1, 0)));
  sea->SetUvs(0, std::vector<Vec2>(4, Vec2(0, 0)));
  sea->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
  const Ref<SceneObject> water = SceneObject::Create("Sea");
  water->AddComponent<MeshFilter>()->mesh = sea;
  water->AddComponent<MeshRenderer>()->SetMaterial(Material::Shared("water"));
  RunFrames();
  const Image screen = Graphics::CaptureScreen();
  // The sea at `d` units from the land's edge, behind it and on its sunny side.
  const auto light = [&](float d) {
    const auto at = [&](float x) {
      const Color32 c = screen.At(static_cast<int>((x / 4 + 1) / 2 * kScreenSide), kScreenSide / 2);
      return c.r + c.g + c.b;
    };
    return std::pair{at(-1 - d), at(1 + d)};
  };
  const auto [shaded, sunny] = light(0.3f);
  EXPECT_LT(shaded + 12, sunny) << "the shade lies beside the land";
  for (const float d : {2.0f, 2.6f}) {
    SCOPED_TRACE(d);
    const auto [behind, beside] = light(d);
    EXPECT_NEAR(behind, beside, 3) << "no shade far out on the sea";
  }
}

// The banks of haze drift over the open sea, seen from above as a level's camera sees them. Where
// one stood upright it dipped into the water, and the sea in front of it cut it off along a
// straight line across the screen. Below the horizon's haze no row may hold a run of columns that
// each step from the row above far more sharply than the rows beside it do. (An upright bank cut by
// the water leaves a run of ten or more here; the soft rims of banks lying flat, about five.)
TEST_F(ShaderLook, BanksOfHazeFadeIntoTheSeaWithoutStraightEdges) {
  const Ref<Camera> camera = FindFirst<Camera>();
  camera->orthographic = false;
  camera->fieldOfView = 60;
  camera->transform->SetPosition({0, 5, -8});
  camera->transform->SetEuler({40, 0, 0});
  const Ref<Mesh> sea = CreateAsset<Mesh>("Open sea");
  sea->SetVertices(std::vector<Vec3>{{-80, 0, -80}, {-80, 0, 80}, {80, 0, 80}, {80, 0, -80}});
  sea->SetNormals(std::vector<Vec3>(4, Vec3(0, 1, 0)));
  sea->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
  const Ref<SceneObject> water = SceneObject::Create("Open sea");
  water->AddComponent<MeshFilter>()->mesh = sea;
  water->AddComponent<MeshRenderer>()->SetMaterial(Material::Shared("fog"));
  const Ref<Fog> fog = Spawn("extends: IslandLook")->GetComponentInChildren<Fog>();
  ASSERT_TRUE(fog && fog->fogParticles);
  fog->UpdateSize({12, 6, 12});
  RunFrames(3);
  const Image screen = Graphics::CaptureScreen();
  const auto step = [&](int x, int y) {
    const Color32 a = screen.At(x, y), b = screen.At(x, y + 1);
    return std::abs(a.r + a.g + a.b - b.r - b.g - b.b);
  };
  int longest = 0, shaded = 0;
  for (int y = kScreenSide / 4; y + 2 < kScreenSide; ++y) {
    int run = 0;
    for (int x = 0; x < kScreenSide; ++x) {
      shaded += step(x, y) > 0;
      const bool edge = step(x, y) > std::max(step(x, y - 1), step(x, y + 1)) + 8;
      run = edge ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  EXPECT_LT(longest, 8) << "a straight edge across the sea";
  EXPECT_GT(shaded, kScreenSide * 4) << "the banks show on the sea";
}

}  // namespace
}  // namespace skerwind

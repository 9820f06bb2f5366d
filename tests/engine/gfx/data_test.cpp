/*
 * Checks the values behind drawing without rendering a picture: PNG coding, mesh channels, merged
 * geometry, property sets, materials, shader text, camera conversions and the pool of temporary
 * textures. The fixture's one helper builds a fresh triangle, so a test may alter its mesh freely.
 * Expected results are worked out by hand or reached by a second route, such as appending against
 * placing. Several tests go in steps, where later checks rest on the state that earlier calls
 * left.
 */
#include <gmock/gmock.h>

#include "engine/core/clone.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/shading/property_set.h"
#include "engine/gfx/sprite.h"
#include "engine/host/file_system.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using ::test::Near;
using testing::ElementsAre;

struct GraphicsData : ::test::EngineTest {
  // The winding zero, up, right makes the face normal kBack. The triangle starts without normals
  // or colours, which the tests of padding rely on.
  static Ref<Mesh> Triangle() {
    const Ref<Mesh> mesh = CreateAsset<Mesh>();
    mesh->SetVertices(std::vector{kZero, kUp, kRight});
    mesh->SetTriangles(std::vector{0, 1, 2});
    return mesh;
  }
};

TEST_F(GraphicsData, PngKeepsColourUnderAlphaZeroAndRejectsDamage) {
  Image image(3, 2, Color32(10, 20, 30, 0));
  image.At(2, 0) = {1, 2, 3, 4};
  const Bytes png = image.EncodePng();
  EXPECT_EQ(Image::DecodePng(png), image);
  EXPECT_THROW(Image(0, 2).EncodePng(), std::runtime_error) << "libpng's own fault comes back";
  // The cuts leave nothing, a header broken off after 20 bytes, and a file without its last 20
  // bytes: the 12 of the end chunk and 8 before it.
  for (const size_t length : {size_t{0}, size_t{20}, png.size() - 20}) {
    EXPECT_THROW(Image::DecodePng(std::span(png).first(length)), std::runtime_error) << length;
  }
  // Read from a file, a damaged picture is refused by the file's name.
  const ::test::TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "cut.png";
  FileSystem::Replace(file, std::span(png).first(png.size() - 20));
  try {
    Image::LoadPng(file);
    ADD_FAILURE() << "a cut picture was read";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), testing::StartsWith(file.string() + ": "));
  }
}

TEST_F(GraphicsData, AReducedImageAveragesEachBlockAndDropsWhatDoesNotDivide) {
  // Five columns in blocks of 2 give two blocks, so column 4 is dropped and its white must not
  // show. In the first block two of four pixels are set: red is 400 / 4 = 100 and alpha 510 / 4 =
  // 127.5, cut to 127. Weighted by alpha, red would have stayed 200.
  Image picture(5, 2, Color32(0, 0, 0, 0));
  picture.At(0, 0) = Color32(200, 100, 40, 255);
  picture.At(1, 1) = Color32(200, 100, 40, 255);
  picture.At(4, 0) = Color32(255, 255, 255, 255);
  const Image reduced = picture.Reduced(2);
  ASSERT_EQ(reduced.width, 2);
  ASSERT_EQ(reduced.height, 1);
  EXPECT_EQ(reduced.At(0, 0), Color32(100, 50, 20, 127));
  EXPECT_EQ(reduced.At(1, 0), Color32(0, 0, 0, 0));
}

TEST_F(GraphicsData, AMeshRefusesWhatWouldMakeItInconsistent) {
  const Ref<Mesh> mesh = Triangle();
  // Index 3 is past the last vertex; a single vertex is too few for triangles that name vertex 2;
  // one normal cannot serve three vertices. A refused call must leave the mesh as it was, since
  // the steps below go on with it.
  EXPECT_THROW(mesh->SetTriangles(std::vector{0, 1, 3}), std::runtime_error);
  EXPECT_THROW(mesh->SetVertices(std::vector{kZero}), std::runtime_error);
  EXPECT_THROW(mesh->SetNormals(std::vector{kUp}), std::runtime_error);

  mesh->RecalculateNormals();
  mesh->SetVertices(std::vector{kZero, kUp, kRight, kOne});
  EXPECT_THAT(Instantiate(mesh)->Normals(), ElementsAre(kBack, kBack, kBack, kZero));
  EXPECT_EQ(mesh->GetBounds(), Bounds::FromMinMax(kZero, kOne));
}

TEST_F(GraphicsData, AMeshChannelTakesEachNewSetOfValuesWhole) {
  const Ref<Mesh> mesh = Triangle();
  mesh->SetUvs(1, std::vector<Vec2>{{1, 2}, {3, 4}, {5, 6}});
  mesh->SetUvs(1, mesh->Uvs(1));
  EXPECT_THAT(mesh->Uvs(1), ElementsAre(Vec2(1, 2), Vec2(3, 4), Vec2(5, 6)));
  mesh->SetUvs(1, std::vector<Vec2>{{7, 8}, {9, 10}, {11, 12}});
  EXPECT_THAT(mesh->Uvs(1), ElementsAre(Vec2(7, 8), Vec2(9, 10), Vec2(11, 12)));
  mesh->SetUvs(1, {});
  EXPECT_TRUE(mesh->Uvs(1).empty());
  mesh->SetVertices(std::vector{kOne, kZero, kUp, kRight});
  EXPECT_THAT(mesh->Vertices(), ElementsAre(kOne, kZero, kUp, kRight));
}

TEST_F(GraphicsData, APropertySetReadsTheSameHoweverItsValuesCame) {
  // Few values and many, as a set is searched differently past a handful.
  for (const int count : {3, 8, 9, 20}) {
    // The second set gets its names in descending order with -1, then each is overwritten in two
    // strides: for 8 these are 7, 5, 3, 1 and then 6, 4, 2, 0. The sets are equal only if
    // overwriting replaces an entry and the order of arrival does not count.
    PropertySet forward, backward;
    for (int i = 0; i < count; ++i) {
      forward.SetFloat(fmt::format("_P{}", i), static_cast<float>(i));
      backward.SetFloat(fmt::format("_P{}", count - 1 - i), -1);
    }
    for (int i = count - 1; i >= 0; i -= 2) backward.SetFloat(fmt::format("_P{}", i), i);
    for (int i = count - 2; i >= 0; i -= 2) backward.SetFloat(fmt::format("_P{}", i), i);
    EXPECT_EQ(forward, backward) << count;
    EXPECT_EQ(backward.GetFloat(fmt::format("_P{}", count - 1)), count - 1);
    EXPECT_FALSE(backward.FindVector("_Unset"));
  }
}

TEST_F(GraphicsData, CombiningPlacesVerticesTurnsNormalsAndPadsChannels) {
  const Ref<Mesh> lit = Triangle();
  lit->RecalculateNormals();
  Geometry all = Triangle()->GetGeometry();
  all.colors.assign(3, kRed);
  // Vertex 4 starts as kUp: it is scaled to (0, 3, 0), turned to (0, 0, 3) and moved to (0, 1, 3).
  // The zero matrix below cannot turn anything, and the normal at 8 comes through it as kBack.
  all.Append(lit->GetGeometry(), Trs(kUp, FromEuler(90, 0, 0), {2, 3, 4}));
  all.Append(lit->GetGeometry(), Mat4(0));

  EXPECT_THAT(all.indices, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_TRUE(Near(all.positions.at(4), {0, 1, 3}));
  EXPECT_EQ(all.normals.at(0), kZero);
  EXPECT_TRUE(Near(all.normals.at(4), kUp));
  EXPECT_EQ(all.normals.at(8), kBack);
  EXPECT_EQ(all.colors.at(8), Color32(kWhite));
}

TEST_F(GraphicsData, PartsPlacedInAnyOrderMatchThemAppendedInTurn) {
  // A part with normals and tangents, one with colours only, one with more normals than
  // vertices and a second texture set, and one with nothing but its positions.
  Geometry lit = Triangle()->GetGeometry();
  lit.normals = {kUp, kRight, kBack};
  lit.tangents.assign(3, Vec4(0.3f, 0.4f, 0.5f, -1));
  Geometry coloured = Triangle()->GetGeometry();
  coloured.colors.assign(3, kRed);
  Geometry extra = Triangle()->GetGeometry();
  extra.normals = {kBack, kBack, kUp, kUp, kRight};
  extra.uvs[1].assign(2, Vec2(0.25f, 0.75f));
  Geometry bare;
  bare.positions = {kOne, kUp};
  bare.indices = {1, 0, 1};
  const std::vector<std::pair<const Geometry*, Mat4>> parts{
      {&coloured, Trs({0.1f, 2, 3}, FromEuler(33, 71, 9), {1.5f, 0.7f, 2})},
      {&lit, Trs(kUp, FromEuler(90, 0, 0), {2, 3, 4})},
      {&bare, ScaleMatrix({-1, 1, 1})},
      {&extra, Mat4(0)},
      {&lit, Trs(kRight, FromEuler(0, 180, 45), {-1, 1, 1})}};

  Geometry appended;
  // Vertex and index offsets of each part. With 3, 3, 2, 3 and 3 vertices the vertex starts are 0,
  // 3, 6, 8 and 11, while the indices start at every third place.
  std::vector<std::pair<size_t, size_t>> starts;
  for (const auto& [part, matrix] : parts) {
    starts.emplace_back(appended.positions.size(), appended.indices.size());
    appended.Append(*part, matrix);
  }
  Geometry placed;
  placed.positions.resize(appended.positions.size());
  placed.indices.resize(appended.indices.size());
  // Every channel that appending filled, filled with what placing must overwrite.
  placed.normals.assign(appended.normals.size(), Vec3(7));
  placed.tangents.assign(appended.tangents.size(), Vec4(7));
  placed.colors.assign(appended.colors.size(), Color32(1, 2, 3, 4));
  for (int set = 0; set < kUvSetCount; ++set)
    placed.uvs[set].assign(appended.uvs[set].size(), Vec2(7));
  for (size_t k = parts.size(); k-- > 0;) {
    placed.PlaceAt(*parts[k].first, parts[k].second, starts[k].first, starts[k].second);
  }

  // Compared as bytes, -0 differs from 0 and identical NaNs match, which == on floats would judge
  // the other way round.
  const auto bits = [](const auto& list) {
    return std::string(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(list[0]));
  };
  EXPECT_EQ(bits(placed.positions), bits(appended.positions));
  EXPECT_EQ(placed.indices, appended.indices);
  EXPECT_EQ(bits(placed.normals), bits(appended.normals));
  EXPECT_EQ(bits(placed.tangents), bits(appended.tangents));
  EXPECT_EQ(bits(placed.colors), bits(appended.colors));
  for (int set = 0; set < kUvSetCount; ++set)
    EXPECT_EQ(bits(placed.uvs[set]), bits(appended.uvs[set]));
  EXPECT_FALSE(appended.uvs[1].empty());
  EXPECT_FALSE(appended.colors.empty());
}

TEST_F(GraphicsData, ASpriteLiesAboutItsPivot) {
  // At 50 pixels to the unit the 50 by 100 cut measures 1 by 2, and a pivot at its top left puts
  // it from y = -2 to 0. Corner 2 is the top right, with texture coordinates (10 + 50) / 100 and
  // (20 + 100) / 200.
  const auto sprite = Sprite::Create(PixelTexture::Create(100, 200), {10, 20, 50, 100}, {0, 1}, 50);
  EXPECT_EQ(sprite->LocalRect(), Rect(0, -2, 1, 2));
  EXPECT_TRUE(Near(sprite->GetGeometry().positions.at(2), {1, 0, 0}));
  EXPECT_TRUE(Near(sprite->GetGeometry().uvs[0].at(2), {0.6f, 0.6f}));
}

TEST_F(GraphicsData, ACopiedMaterialKeepsItsValuesAndGoesItsOwnWay) {
  const Ref<Material> original =
      Material::Create(Shader::FromText("property float _Mirror = 2\n[fragment]\n//"));
  const Ref<Texture> texture = PixelTexture::Create(1, 1);
  original->SetTexture(kMainTexId, texture);
  original->SetMatrix("_M", ScaleMatrix({1, 2, 3}));
  const Ref<Material> copy = Instantiate(original);
  EXPECT_EQ(copy->Values(), original->Values());
  copy->SetFloat("_Mirror", 5);
  EXPECT_EQ(original->GetFloat("_Mirror"), 2);
  // HasProperty goes by what the shader declares: the texture was set and copied, yet its name is
  // not in the shader text.
  EXPECT_TRUE(copy->HasProperty("_Mirror"));
  EXPECT_FALSE(copy->HasProperty(kMainTexId));
}

TEST_F(GraphicsData, TheConstantShaderNamesAreTheIdsTheirNamesGet) {
  EXPECT_EQ(PropertyId("_MainTex"), kMainTexId);
  EXPECT_EQ(PropertyId(std::string("_Color")), kColorId);
  EXPECT_EQ(kColorId.Name(), "_Color");
  EXPECT_NE(PropertyId("_Colour"), kColorId);
}

TEST_F(GraphicsData, AFaultyShaderDeclarationIsNamedWithItsLine) {
  for (const std::string line :
       {"cull sideways", "blend", "glow on", "queue opaque x", "property float", "[geometry]",
        "depthWrite on off", "colorMask rgbx", "cull off if"}) {
    EXPECT_THAT([&] { Shader::FromText("\n" + line + "\n[fragment]\n//", "bad"); },
                testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("bad:2: ")))
        << line;
  }
}

TEST_F(GraphicsData, CameraConversionsAgreeWithTheMatricesThatDraw) {
  const Ref<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
  camera->transform->SetPosition({1, 8, -9});
  camera->transform->SetEuler({30, 10, 0});
  camera->transform->SetLocalScale(Vec3(3));
  // On a screen of 1280 by 720 this viewport starts at x = 320 and is 640 wide, so its centre is
  // (640, 360) and its edges lie 320 and 360 pixels away.
  camera->viewport = {0.25f, 0, 0.5f, 1};
  const Vec3 point(2, 1, 3);
  for (const bool orthographic : {false, true}) {
    camera->orthographic = orthographic;
    const Vec2 drawn = ProjectPoint(camera->ProjectionMatrix() * camera->ViewMatrix(), point);
    const Vec3 onScreen = camera->WorldToScreenPoint(point);
    EXPECT_TRUE(Near(Vec2(onScreen), Vec2(640, 360) + drawn * Vec2(320, 360), 0.01f));
    // The way back needs the depth that WorldToScreenPoint put in z, as a pixel alone stands for a
    // whole line of points.
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(onScreen), point));
    const Ray ray = camera->ScreenPointToRay(onScreen);
    EXPECT_TRUE(Near(ray.GetPoint(Distance(ray.origin, point)), point));
  }
}

TEST_F(GraphicsData, TemporaryTexturesComeBackOnceAndAreLentAgainBySize) {
  const Ref<RenderTexture> first = RenderTexture::GetTemporary(64, 32);
  EXPECT_EQ(first->Size(), Vec2Int(64, 32));
  EXPECT_NE(RenderTexture::GetTemporary(64, 32), first);
  // Neither the second release nor that of a texture never lent may add to the free ones, or one
  // texture could be lent to two borrowers at once.
  RenderTexture::ReleaseTemporary(first);
  RenderTexture::ReleaseTemporary(first);
  RenderTexture::ReleaseTemporary(RenderTexture::Create(64, 32));
  EXPECT_EQ(RenderTexture::FreeTemporaryCount(), 1);
  EXPECT_NE(RenderTexture::GetTemporary(32, 64), first);
  EXPECT_EQ(RenderTexture::GetTemporary(64, 32), first);
  EXPECT_EQ(RenderTexture::FreeTemporaryCount(), 0);
}

}  // namespace
}  // namespace engine

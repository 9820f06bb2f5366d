#include "engine/gfx/mesh.h"
#include "engine/gfx/shader_globals.h"
#include "engine/gfx/texture.h"
#include "engine/physics/mesh_collider.h"
#include "game/foundation/math/extensions.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/foundation/pools/texture_pool.h"
#include "game/render/island/ao_baker.h"
#include "game/render/island/voxel_light.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

// A 3 by 2 by 3 island: a solid floor under every corner of the lowest row, and a wall along +x.
struct LightBakeTest : ::test::EngineTest {
  LightBakeTest() {
    for (int z = 0; z <= 3; ++z) {
      for (int x = 0; x <= 3; ++x) voxels->SetCornerCoverage({x, 0, z}, 1);
      for (int y = 0; y <= 2; ++y) voxels->SetCornerCoverage({3, y, z}, 1);
    }
    baker->voxels = voxels;
    baker->texturePool = Make<TexturePool>();
  }

  Vec4 LightAt(Vec3Int corner) {
    static Marcher tree(5);
    AoBaker::PropagateColor(*tree.center, 1);
    return baker->GetAo(*tree.center, Vec3(corner));
  }

  std::shared_ptr<LayoutVoxels> voxels = std::make_shared<LayoutVoxels>(
      Vec3Int(3, 2, 3), TranslationMatrix(Vec3(1)), TranslationMatrix(Vec3(-1)));
  Ref<AoBaker> baker = Make<AoBaker>();
};

TEST(MarcherTest, HangsEachRayUnderTheOneNearerTheCorner) {
  const Marcher tree(5);
  EXPECT_EQ(tree.nodes.size(), 485u);
  EXPECT_EQ(tree.center->nodes.size(), 26u);
  EXPECT_EQ(std::ranges::count_if(tree.nodes, [](const auto& node) { return node->nodes.empty(); }),
            306);
  const auto parentOf = [&](Vec3 pos) {
    for (const auto& node : tree.nodes) {
      for (const Marcher::Node* child : node->nodes) {
        if (child->pos == pos) return node->pos;
      }
    }
    return Vec3(99);
  };
  EXPECT_EQ(parentOf({2, 1, 0}), Vec3(1, 0, 0));
  EXPECT_EQ(parentOf({3, 1, 0}), Vec3(2, 1, 0));
  EXPECT_EQ(parentOf({4, 1, 0}), Vec3(3, 0, 0));
  EXPECT_EQ(parentOf({1, 1, 1}), Vec3(0, 0, 0));
}

TEST_F(LightBakeTest, AnOpenCornerSeesMoreSunAndSkyThanOneAtTheFootOfAWall) {
  const Vec4 top = LightAt({1, 2, 1});
  const Vec4 foot = LightAt({2, 1, 1});
  EXPECT_GT(top.w, foot.w);
  EXPECT_GT(top.x, foot.x * 1.5f) << "the wall stands to the +x side of the foot";
  EXPECT_EQ(LightAt({3, 1, 1}), Vec4(0)) << "solid";

  // With nothing in the way every ray leaves the grid, and a ground corner's downward rays see
  // the mirror image of the open sky.
  voxels = std::make_shared<LayoutVoxels>(Vec3Int(3, 2, 3), Mat4(1), Mat4(1));
  baker->voxels = voxels;
  for (const Vec3Int& corner : {Vec3Int(1, 1, 1), Vec3Int(1, 0, 1)}) {
    const Vec4 open = LightAt(corner);
    EXPECT_NEAR(open.x, 0.0649f, 5e-4f);
    EXPECT_NEAR(open.y, 0.0608f, 5e-4f);
    EXPECT_NEAR(open.z, 0.0649f, 5e-4f);
    EXPECT_NEAR(open.w, 0.5f, 1e-4f);
  }
  voxels->SetCornerCoverage({1, 1, 1}, 0.5f);
  EXPECT_NEAR(LightAt({1, 1, 1}).w, 0.5f * 0.75f, 1e-4f) << "scaled by 1 - coverage squared";
}

TEST_F(LightBakeTest, BakesIntoFlatTexturesInTheVolumeLayoutAndPublishesThem) {
  baker->OnIslandFirstEnter({}).Finish();
  baker->OnIslandEnter({}).Finish();

  const Fake3dTex& light = *baker->textureAO;
  ASSERT_EQ(light.Size(), Vec3Int(4, 3, 4));
  // Cell (x, y, z) is texel (x + y * 4, z) of a 16 by 4 texture.
  EXPECT_EQ(light.GetIndex({2, 1, 3}), 2 + 1 * 4 + 3 * 16);
  const Color32 foot = light.pixels[light.GetIndex({2, 1, 1})];
  const Vec4 expected = LightAt({2, 1, 1});
  EXPECT_NEAR(foot.g, LinearToGamma(expected.y) * 255, 1.0f) << "gamma-encoded";
  EXPECT_NEAR(foot.a, expected.w * 255, 1.0f) << "stored as it is";
  EXPECT_EQ(light.texture->Pixels()[light.GetIndex({3, 1, 1})], Color32(0, 0, 0, 0));

  // The normal of the voxel under the top at the wall points away from it, to -x and up.
  const Fake3dTex& normals = *baker->textureNormal;
  ASSERT_EQ(normals.Size(), Vec3Int(3, 2, 3));
  const Color32 wallside = normals.pixels[normals.GetIndex({2, 0, 1})];
  EXPECT_LT(wallside.r, 128);
  EXPECT_GT(wallside.g, 128);
  EXPECT_EQ(wallside.b, 127);
  EXPECT_NEAR(wallside.a, 255 * 2 / 8.0f, 1.0f) << "two of its eight corners are open";

  // The openness again, each texel holding its cell's and those at +x, +y and +x +y, held inside
  // the grid at its far edges.
  const Fake3dTex& openness = *baker->textureOpenness;
  ASSERT_EQ(openness.Size(), normals.Size());
  const auto open = [&](Vec3Int cell) { return normals.pixels[normals.GetIndex(cell)].a; };
  const Color32 four = openness.pixels[openness.GetIndex({1, 0, 1})];
  EXPECT_EQ(four, Color32(open({1, 0, 1}), open({2, 0, 1}), open({1, 1, 1}), open({2, 1, 1})));
  EXPECT_NE(four.r, four.g) << "the wall's side is more open than the cell before it";
  const uint8_t corner = open({2, 1, 2});
  EXPECT_EQ(openness.pixels[openness.GetIndex({2, 1, 2})], Color32(corner, corner, corner, corner));
  EXPECT_EQ(openness.texture->Pixels()[openness.GetIndex({2, 0, 1})],
            Color32(open({2, 0, 1}), open({2, 0, 1}), open({2, 1, 1}), open({2, 1, 1})));
  EXPECT_EQ(ShaderGlobals().GetTexture("_OpenTex"), Ref<Texture>(openness.texture));

  EXPECT_EQ(ShaderGlobals().GetVector("_AoTexVolume"), Vec4(4, 3, 4, 0));
  EXPECT_EQ(ShaderGlobals().GetVector("_AoTexSize"), Vec4(16, 4, 0, 0));
  EXPECT_EQ(ShaderGlobals().GetVector("_NormalTexVolume"), Vec4(3, 2, 3, 0));
  EXPECT_EQ(ShaderGlobals().GetTexture("_AoTex"), Ref<Texture>(light.texture));
  EXPECT_EQ(ShaderGlobals().GetMatrix("_World2Voxel"), TranslationMatrix(Vec3(1)));

  baker->OnIslandDestroyEntered({});
  EXPECT_FALSE(baker->textureAO);
  EXPECT_FALSE(baker->textureSea);
  EXPECT_FALSE(baker->textureHaze);
  EXPECT_FALSE(baker->textureOpenness);
}

TEST_F(LightBakeTest, EveryCornerIsBakedAsTheTreeOfRaysSumsIt) {
  // Corners partly covered, whose rays go on dimmed, beside the floor and the wall.
  voxels->SetCornerCoverage({1, 1, 1}, 0.5f);
  voxels->SetCornerCoverage({0, 2, 2}, 0.25f);
  voxels->SetCornerCoverage({2, 2, 0}, 0.75f);
  baker->OnIslandFirstEnter({}).Finish();
  const Fake3dTex& light = *baker->textureAO;
  for (int z = 0; z <= 3; ++z) {
    for (int y = 0; y <= 2; ++y) {
      for (int x = 0; x <= 3; ++x) {
        const Vec4 sum = LightAt({x, y, z});
        const Color32 expected = TruncateToBytes(
            Color(LinearToGamma(sum.x), LinearToGamma(sum.y), LinearToGamma(sum.z), sum.w));
        EXPECT_EQ(light.pixels[light.GetIndex({x, y, z})], expected) << x << " " << y << " " << z;
      }
    }
  }
}

// What the plain way reads at a point of the water's surface, in cells along x and z: the eight
// cells round it blended, held inside the grid, and the light of +x, above and -x made linear.
Vec4 PlainSeaLight(const Fake3dTex& grid, Vec2 at, float level) {
  const Vec3Int size = grid.Size();
  const auto cell = [&](Vec3Int c) {
    const Color color = grid.pixels[grid.GetIndex(glm::clamp(c, Vec3Int(0), size - 1))];
    return Vec4(color.r, color.g, color.b, color.a);
  };
  const Vec3 p(at.x, level, at.y);
  const Vec3Int base = FloorToInt(p);
  const Vec3 f = p - Vec3(base);
  Vec4 sum(0);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3Int offset(corner & 1, corner >> 1 & 1, corner >> 2);
    const Vec3 w = glm::mix(Vec3(1) - f, f, Vec3(offset));
    sum += cell(base + offset) * (w.x * w.y * w.z);
  }
  const Vec3 linear = glm::pow(Vec3(sum), Vec3(2.2f)) / Vec3(0.0649f, 0.0608f, 0.0649f);
  return {linear, sum.w};
}

TEST_F(LightBakeTest, TheSeasSurfaceIsBakedAsThePlainWayReadsTheGridThere) {
  // A wall that stands in the water along +x, so that the light changes across the surface.
  for (int z = 0; z <= 3; ++z) voxels->SetCornerCoverage({2, 1, z}, 1);
  baker->OnIslandFirstEnter({}).Finish();
  baker->OnIslandEnter({}).Finish();
  ASSERT_TRUE(baker->textureSea);
  ASSERT_TRUE(baker->textureHaze);
  // The surface lies at the water's level, lifted as the shaders lift a point to read its light,
  // in the voxels' frame (which is the world moved by one) less the half cell of the corners.
  const float level = -0.105f + 0.42f + 1 - 0.5f;
  // The coastal sea's light, blended by the device, and the haze's finer one, read at the nearest.
  struct Bake {
    Ref<PixelTexture> texture;
    int texels;
    TextureFilter filter;
    const char* name;
    const char* size;
  };
  const Bake bakes[] = {
      {baker->textureSea, AoBaker::kSeaLightTexels, TextureFilter::Bilinear, "_SeaLightTex",
       "_SeaLightSize"},
      {baker->textureHaze, AoBaker::kHazeLightTexels, TextureFilter::Point, "_HazeLightTex",
       "_HazeLightSize"},
  };
  for (const Bake& bake : bakes) {
    SCOPED_TRACE(bake.name);
    const PixelTexture& sea = *bake.texture;
    const int kTexels = bake.texels;
    ASSERT_EQ(sea.Size(), Vec2Int(3 * kTexels + 1, 3 * kTexels + 1)) << "a texel on every cell";
    EXPECT_EQ(sea.filter, bake.filter);
    EXPECT_EQ(sea.wrap, TextureWrap::Clamp) << "beyond the grid the edge holds, as the cells do";
    const Vec4 published = ShaderGlobals().GetVector(bake.size);
    EXPECT_EQ(ShaderGlobals().GetTexture(bake.name), Ref<Texture>(bake.texture));
    EXPECT_EQ(Vec3(published), Vec3(kTexels, sea.Width(), sea.Height()));
    const float scale = published.w;
    EXPECT_GE(scale, 1.0f);
    EXPECT_EQ(scale, ShaderGlobals().GetVector("_SeaLightSize").w) << "the shaders' one weight";

    int lit = 0, shaded = 0;
    for (int k = 0; k < sea.Height(); ++k) {
      for (int i = 0; i < sea.Width(); ++i) {
        const Vec4 plain = PlainSeaLight(*baker->textureAO, Vec2(i, k) / float(kTexels), level);
        const Color texel = sea.GetPixel(i, k);
        const Vec4 baked(Vec3(texel.r, texel.g, texel.b) * scale, texel.a);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(baked[c], plain[c], 0.6f / 255 * scale) << i << k;
        EXPECT_NEAR(baked.w, plain.w, 0.6f / 255) << i << " " << k;
        (plain.y > 0.5f ? lit : shaded) += 1;
      }
    }
    EXPECT_GT(lit, 0);
    EXPECT_GT(shaded, 0) << "the wall shades the water round it";
  }
}

TEST_F(LightBakeTest, AMeshWhoseRaysAllMissIsBakedWhite) {
  const Ref<Mesh> mesh = CreateAsset<Mesh>("Flat");
  mesh->SetVertices(std::vector<Vec3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}});
  mesh->SetTriangles(std::vector<int>{0, 1, 2});
  const Ref<MeshCollider> collider = Make<MeshCollider>();
  collider->SetSharedMesh(mesh);
  ModuleAo::BakeAo(mesh, collider);
  ASSERT_EQ(mesh->Colors().size(), 4u);
  for (const Color32& color : mesh->Colors()) EXPECT_EQ(color, Color32(255, 255, 255, 255));
}

}  // namespace
}  // namespace skerwind

/*
 * Checks a voxel grid that keeps its slices side by side in a flat texture. Writes go to a pixel
 * array first and reach the texture through ApplyPixels, while Destroy hands a pooled texture back
 * to its pool.
 */
#include "game/foundation/meshes/fake_3d_tex.h"

#include "engine/gfx/shader_globals.h"
#include "game/foundation/pools/texture_pool.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class VolumeTexture : public test::EngineTest {};

TEST_F(VolumeTexture, LaysSlicesInRowsAndShowsThemWhenApplied) {
  const Ref<TexturePool> pool = SceneObject::Create()->AddComponent<TexturePool>();
  Fake3dTex grid({5.9f, 3, 6}, kBlue, pool);
  const Ref<PixelTexture> texture = grid.texture;
  EXPECT_EQ(texture->filter, TextureFilter::Point);
  grid.SetPixel({4, 2, 5}, kRed);
  grid.Apply();
  // Slice 5 sits in column 2 of row 1, so {4, 2, 5} lands at x = 2 * 5 + 4 = 14 and y = 1 * 3 + 2
  // = 5. Apply alone leaves the old blue there.
  EXPECT_EQ(texture->GetPixel(14, 5), Color32(kBlue));
  grid.ApplyPixels();
  EXPECT_EQ(texture->GetPixel(14, 5), Color32(kRed));

  grid.SetShaderVariables("", "_Volume", "_Size");
  EXPECT_EQ(ShaderGlobals().GetVector("_Volume"), Vec4(5, 3, 6, 0));
  EXPECT_EQ(ShaderGlobals().GetVector("_Size"), Vec4(16, 8, 0, 0));

  grid.Destroy();
  grid.Destroy();
  // Two calls to Destroy must return the texture once, or both requests would get it.
  EXPECT_EQ(pool->GetTexture(16, 8), texture);
  EXPECT_NE(pool->GetTexture(16, 8), texture);
}

TEST_F(VolumeTexture, AnAdoptedTextureKeepsItsWidthAndItsTexels) {
  Fake3dTex grid({2, 1, 2}, PixelTexture::Create(7, 2, {200, 10, 0, 255}));
  grid.AddPixel({1, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f});
  // Index 8 is one row of 7 plus 1, so rows follow the texture's own width. Half a channel is 127
  // after truncation: 10 becomes 137, and 200 clamps at 255.
  EXPECT_EQ(grid.pixels[8], Color32(255, 137, 127, 255));
  grid.Destroy();
  EXPECT_TRUE(grid.texture);
}

TEST_F(VolumeTexture, WritingOneChannelNeverErodesTheOthers) {
  Fake3dTex grid(kOne, PixelTexture::Create(1, 1));
  // Turning a byte into a float and back with truncation could lose a step, so each level is
  // tried.
  for (int level = 0; level < 256; ++level) {
    grid.pixels[0] = Color32(level, level, level, 0);
    grid.LerpComponent({0, 0, 0}, 3, 1, 0.5f);
    ASSERT_EQ(grid.pixels[0], Color32(level, level, level, 127)) << level;
  }
}

TEST_F(VolumeTexture, SpreadsWritesAndLosesWhatFallsOutside) {
  Fake3dTex grid({3, 1, 1}, PixelTexture::Create(4, 1));
  // Weights 0.75 and 0.25, halved by the alpha, give 95 at x = 1 and 31 at x = 2.
  grid.SetPixelLinear({1.25f, 0, 0}, kRed.WithAlpha(0.5f));
  grid.AddPixelLinear({-0.5f, 0, 0}, kGreen);
  // The other half would go to x = 3, which is in the texture but outside the grid, so that texel
  // stays clear.
  grid.SetComponentLinear({2.5f, 0, 0}, 2, 1, 1);
  const std::vector<Color32> expected{
      {0, 127, 0, 127}, {95, 0, 0, 95}, {31, 0, 127, 31}, {0, 0, 0, 0}};
  EXPECT_EQ(grid.pixels, expected);
}

}  // namespace
}  // namespace skerwind

#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/uikit/graphics/corner_image.h"
#include "game/uikit/graphics/decor_image.h"
#include "game/uikit/graphics/tiled_image.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

using FrameImagesTest = test::CanvasTest;

Ref<Sprite> HalfOfASquare() {
  // 50 by 100 texels on the left of a 100 by 100 texture: u runs 0 to 0.5.
  return Sprite::Create(PixelTexture::Create(100, 100), {0, 0, 50, 100});
}

TEST_F(FrameImagesTest, ATiledImageGrowsMirroredTilesFromTheCentreAndCutsTheLast) {
  Show("[{name: Strip, rect: {anchor: BottomLeft, size: [300, 100]}, components: {TiledImage: }}]");
  const auto strip = Find<TiledImage>("Strip");
  strip->sprite(HalfOfASquare());
  // Worked by hand: the tile is 50 wide at a height of 100; u is 0 on the centre line, 0.5 one tile
  // out, 0 again two tiles out, and where the last tile is cut it is that share of the way.
  const struct {
    Vec2 size;
    int vertices, triangles;
    float edgeU;
  } cases[] = {{{300, 100}, 16, 12, 0.5f},
               {{320, 100}, 20, 16, 0.4f},
               {{320, 50}, 32, 28, 0.2f},
               {{0, 100}, 4, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{}", c.size));
    Find<RectTransform>("Strip")->SetSizeDelta(c.size);
    RunFrames();
    const Geometry& mesh = strip->GetGeometry();
    ASSERT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.indices.size(), 3u * c.triangles);
    const int last = c.vertices - 4;
    EXPECT_FLOAT_EQ(mesh.positions[last].x, c.size.x);
    EXPECT_FLOAT_EQ(mesh.positions[last + 2].x, 0);
    EXPECT_NEAR(mesh.uvs[0][last].x, c.edgeU, 1e-5f);
    EXPECT_EQ(mesh.uvs[0][0].x, 0);
    EXPECT_EQ(mesh.uvs[0][0].y, 0);
    EXPECT_EQ(mesh.uvs[0][1].y, 1);
  }
}

TEST_F(FrameImagesTest, AFlatTiledImageDrawsNothingInsteadOfEndlessTiles) {
  Show("[{name: Strip, rect: {anchor: BottomLeft, size: [300, 0]}, components: {TiledImage: }}]");
  const auto strip = Find<TiledImage>("Strip");
  strip->sprite(HalfOfASquare());
  RunFrames();
  EXPECT_EQ(strip->GetGeometry().VertexCount(), 0);

  // Without keeping the aspect the height does not matter: texels times the stretch.
  strip->keepAspectRatio = false;
  strip->aspectRatio = 2;
  strip->SetVerticesDirty();
  RunFrames();
  EXPECT_EQ(strip->GetGeometry().VertexCount(), 4 * (2 + 1));
}

TEST_F(FrameImagesTest, ADecorImageMirrorsItsPatternIntoTheQuadrantsInEightWays) {
  Show("[{name: Decor, rect: {anchor: BottomLeft, size: [512, 256]}, components: {DecorImage: }}]");
  const auto decor = Find<DecorImage>("Decor");
  decor->tex(PixelTexture::Create(256, 256));
  // A quadrant spans (2, 1) repeats at tiling 2; corners, bottom middle, left middle, centre.
  const struct {
    int orientation;
    Vec2 corner, bottom, left, centre;
  } cases[] = {{1, {0, 0}, {2, 0}, {0, 1}, {2, 1}},
               {0, {0, 0}, {0, 2}, {1, 0}, {1, 2}},
               {3, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}},
               {6, {1, 1}, {1, -1}, {0, 1}, {0, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    decor->orientation = c.orientation;
    decor->SetVerticesDirty();
    RunFrames();
    const Geometry& mesh = decor->GetGeometry();
    ASSERT_EQ(mesh.VertexCount(), 9);
    EXPECT_EQ(mesh.indices.size(), 24u);
    for (int corner : {0, 2, 6, 8}) EXPECT_EQ(mesh.uvs[0][corner], c.corner);
    EXPECT_EQ(mesh.uvs[0][1], c.bottom);
    EXPECT_EQ(mesh.uvs[0][7], c.bottom);
    EXPECT_EQ(mesh.uvs[0][3], c.left);
    EXPECT_EQ(mesh.uvs[0][4], c.centre);
  }
  decor->orientation = 7;
  decor->IterateOrientation();
  EXPECT_EQ(decor->orientation, 0);
  decor->HalveTiling();
  RunFrames();
  EXPECT_EQ(decor->GetGeometry().uvs[0][4], Vec2(0.5f, 1));
}

TEST_F(FrameImagesTest, ACornerImageMirrorsOnePictureIntoFourCornersAndCutsWhenSmall) {
  Show(
      "[{name: Frame, rect: {anchor: BottomLeft, size: [200, 100]}, components: {CornerImage: "
      "{innerSize: 20, outerSize: 10, cornerColor: '#FF0000'}}}]");
  const auto frame = Find<CornerImage>("Frame");
  // A 40 by 20 picture on a 64 by 32 texture: a piece is 20 by 10 inside the rectangle.
  frame->sprite(Sprite::Create(PixelTexture::Create(64, 32), {0, 0, 40, 20}));
  RunFrames();
  const Geometry& mesh = frame->GetGeometry();
  ASSERT_EQ(mesh.VertexCount(), 16);
  EXPECT_EQ(mesh.indices.size(), 3u * 18);
  EXPECT_EQ(mesh.positions[0], Vec3(-10, -10, 0));
  EXPECT_EQ(mesh.positions[5], Vec3(20, 10, 0));
  EXPECT_EQ(mesh.positions[15], Vec3(210, 110, 0));
  EXPECT_EQ(mesh.uvs[0][0], Vec2(40.0f / 64, 20.0f / 32));
  EXPECT_EQ(mesh.uvs[0][5], Vec2(0, 0));
  EXPECT_EQ(mesh.uvs[2][7], Vec2(0.5f, 1));
  EXPECT_EQ(mesh.colors[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(mesh.colors[1], Color32(255, 255, 255, 255));

  // Narrower than two pieces: the inner columns meet, and the corners show only their outer
  // (15 + 10) / (20 + 10) of the picture.
  Find<RectTransform>("Frame")->SetSizeDelta({30, 100});
  frame->leftAndRight = frame->topAndBottom = frame->center = false;
  RunFrames();
  EXPECT_EQ(mesh.indices.size(), 3u * 8);
  EXPECT_FLOAT_EQ(mesh.positions[1].x, 15);
  EXPECT_FLOAT_EQ(mesh.positions[2].x, 15);
  EXPECT_NEAR(mesh.uvs[0][1].x, 40.0f / 64 * (1 - 25.0f / 30), 1e-6f);

  // Without a picture the UVs run from 1 outside to 0 inside.
  frame->sprite({});
  RunFrames();
  EXPECT_EQ(mesh.uvs[0][0], Vec2(1, 1));
  EXPECT_EQ(mesh.uvs[0][5], Vec2(0, 0));
}

TEST_F(FrameImagesTest, DegenerateRectanglesAndPicturesGiveFiniteMeshes) {
  Show(
      "[{name: Frame, rect: {anchor: BottomLeft, size: [0, 0]}, components: {CornerImage: "
      "{innerSize: 0, outerSize: 0}}}, {name: Strip, rect: {anchor: BottomLeft, size: [1000, "
      "1e-30]}, components: {TiledImage: }}, {name: Decor, rect: {anchor: BottomLeft, size: [-5, "
      "-5]}, components: {DecorImage: }}]");
  // All of the picture is border, and no piece has a size.
  Find<CornerImage>("Frame")->sprite(
      Sprite::Create(PixelTexture::Create(8, 8), {0, 0, 8, 8}, {0.5f, 0.5f}, 100, {4, 4, 4, 4}));
  Find<TiledImage>("Strip")->sprite(HalfOfASquare());
  Find<DecorImage>("Decor")->tex(PixelTexture::Create(8, 8));
  RunFrames();
  for (const char* name : {"Frame", "Strip", "Decor"}) {
    SCOPED_TRACE(name);
    const Geometry& mesh = Find<Graphic>(name)->GetGeometry();
    for (int i = 0; i < mesh.VertexCount(); ++i) {
      EXPECT_TRUE(std::isfinite(Length(mesh.positions[i])));
      EXPECT_TRUE(std::isfinite(Length(mesh.uvs[0][i])));
    }
  }
  EXPECT_EQ(Find<Graphic>("Frame")->GetGeometry().VertexCount(), 16);
  // A tile a hair wide would need more tiles than there are: none are drawn.
  EXPECT_EQ(Find<Graphic>("Strip")->GetGeometry().VertexCount(), 0);
}

}  // namespace
}  // namespace skerwind

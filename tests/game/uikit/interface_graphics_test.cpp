/*
 * Checks the meshes of three interface graphics: a flair drawn in mirrored copies, graphics
 * drawing from a shared vertex list, and text with extra copies behind its data. The flair is also
 * played as a routine in fixed time steps, which makes its progress and fade exact.
 */
#include "engine/gfx/sprite.h"
#include "game/render/canvas/ui_vertex_list_graphic.h"
#include "game/uikit/graphics/ui_flair_graphic.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

using InterfaceGraphicsTest = test::CanvasTest;

TEST_F(InterfaceGraphicsTest, AFlairsCopiesMeetAtTheCentreWhateverThePivot) {
  Show(
      "[{name: Flair, rect: {anchor: BottomLeft, size: [200, 80]}, components: {UiFlairGraphic: "
      "{fade: 0.25}}}]");
  const auto flair = Find<UiFlairGraphic>("Flair");
  flair->SetSprite(Sprite::Create(PixelTexture::Create(8, 8), {0, 0, 8, 8}));
  using enum UiFlairGraphic::Mode;
  const struct {
    UiFlairGraphic::Mode mode;
    int copies;
    // The texture's bottom right corner is the one that meets in the middle: two copies touch at
    // half the width, four at half the width and height.
    Vec2 bottomRight;
  } cases[] = {{None, 1, {200, 0}}, {Mirror, 2, {100, 0}}, {Quadrants, 4, {100, 40}}};
  for (const auto& c : cases) {
    flair->SetMode(c.mode);
    RunFrames();
    const Geometry& mesh = flair->GetGeometry();
    int corners = 0;
    for (int i = 0; i < mesh.VertexCount(); ++i) {
      EXPECT_EQ(mesh.uvs[1][i], Vec2(1, 0.25f));
      // Adds 1 for each vertex that has both that texture corner and the expected place.
      corners += mesh.uvs[0][i] == Vec2(1, 0) && Vec2(mesh.positions[i]) == c.bottomRight;
    }
    EXPECT_EQ(corners, c.copies);
    EXPECT_EQ(std::ranges::max(mesh.indices), c.copies * 4 - 1);
  }
}

TEST_F(InterfaceGraphicsTest, AFlairPlaysByElapsedSecondsAndEndsUnseen) {
  Show("[{name: Flair, components: {UiFlairGraphic: }}]");
  const auto flair = Find<UiFlairGraphic>("Flair");
  flair->StartRoutine(flair->PlayOnceEnumerator(0.5f, 0.25f, 0.5f));
  std::vector<Vec2> states;
  for (int frame = 0; frame < 5; ++frame) {
    RunFrames(1, 0.25f);
    states.emplace_back(flair->Progress(), flair->Fade());
    EXPECT_EQ(flair->GetGeometry().indices.empty(), frame == 4);
  }
  // Both phases ease by the square: 0.25 of 0.5 seconds is half way and gives 0.25. The third step
  // is the hold between them, and at a fade of 1 no triangles are left.
  EXPECT_EQ(states, (std::vector<Vec2>{{0.25f, 0}, {1, 0}, {1, 0}, {1, 0.25f}, {1, 1}}));
}

TEST_F(InterfaceGraphicsTest, GraphicsShareAVertexListAndAStaleIndexDrawsNothing) {
  Show(
      "[{name: A, components: {UIVertexListGraphic: }}, {name: B, components: "
      "{UIVertexListGraphic: }}]");
  const auto a = Find<UIVertexListGraphic>("A");
  const auto b = Find<UIVertexListGraphic>("B");
  // The list is shared by reference while the indices stay b's own.
  b->verts = a->verts;
  a->verts->resize(3);
  b->tris = {0, 1, 2};
  b->SetColor(kRed);
  RunFrames();
  EXPECT_EQ(b->GetGeometry().VertexCount(), 3);
  EXPECT_EQ(b->renderer.color, kRed);

  a->Clear();
  // Clearing through a empties b's vertices too, but b's indices still name 0 to 2. Its rebuild
  // has to notice this, log one error and draw nothing.
  b->SetVerticesDirty();
  RunFrames();
  EXPECT_TRUE(b->GetGeometry().indices.empty());
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(InterfaceGraphicsTest, TextGetsFourShiftedCopiesWithoutAlpha) {
  Show("[{name: Label, components: {Text: {text: oar}, UITextUV2: }}]");
  const Geometry& mesh = Find<Graphic>("Label")->GetGeometry();
  // Three letters of four vertices make 12, kept once as they are and followed by four shifted
  // copies. Vertex 5 of the second copy is thus at 2 * 12 + 5.
  ASSERT_EQ(mesh.VertexCount(), 5 * 12);
  EXPECT_EQ(mesh.indices.size(), 5u * 6 * 3);
  EXPECT_LT(Distance(mesh.positions[2 * 12 + 5] - mesh.positions[5], Vec3(-3, 3, 0)), 0.001f);
  EXPECT_EQ(mesh.uvs[1][2 * 12 + 5], Vec2(1, 1));
  EXPECT_EQ(mesh.colors[11].a, 255);
  EXPECT_EQ(mesh.colors[12].a, 0);
}

}  // namespace
}  // namespace skerwind

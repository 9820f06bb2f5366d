/*
 * Checks the packing of padded rectangles into a sheet, and the composed sprites that draw a tree
 * of parts into such a sheet. A sprite asks its composer's sheet for an area, draws its parts
 * there and keeps the area until its size changes. The sheet tests compare the lists of taken and
 * free rectangles. The drawing tests use a probe that records calls, or read texels and the
 * texture's change counter to tell a real redraw from a skipped one.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "game/render/sheets/composed_sprite.h"
#include "game/render/sheets/sheet.h"
#include "support/drawing_test.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 132 and one starting there are neighbours.
bool Overlap(const Rect& a, const Rect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// The sum is the true free area only while the free rectangles are disjoint; shared space would
// count twice.
float FreeArea(const Sheet& sheet) {
  float area = 0;
  for (const Rect& free : sheet.AvailableSquares()) area += free.width * free.height;
  return area;
}

TEST(SpriteSheet, PaddingAndSnappingPlaceTheSpriteInsideItsArea) {
  // Width, height, padding and snap. From (1, 0) the padding leads to (3, 2), which snaps up to
  // (4, 4); the far corner is 4 + 10 + 2 = 16 by 4 + 6 + 2 = 12. A snap of 0 leaves (3, 2) as it
  // is.
  const RectRequest request{10, 6, 2, 4};
  EXPECT_EQ(request.GetSpriteRect({1, 0}), Rect(4, 4, 10, 6));
  EXPECT_EQ(request.GetMax({1, 0}), Vec2(16, 12));
  EXPECT_EQ((RectRequest{10, 6, 2, 0}).GetSpriteRect({1, 0}), Rect(3, 2, 10, 6));
}

TEST(SpriteSheet, RequestsFitWithoutOverlapAndTheTightestFreeRectangleWins) {
  Sheet sheet(256, 256);
  const Rect first = sheet.GetSquare({128, 128, 2, 1});
  EXPECT_EQ(first, Rect(0, 0, 132, 132));
  // The rest is split along its longer leftover: a 124-wide strip beside and a full-width one
  // above.
  EXPECT_THAT(sheet.AvailableSquares(),
              testing::ElementsAre(Rect(0, 132, 132, 124), Rect(132, 0, 124, 256)));
  // With its padding this takes 120 by 120 and fits both free rectangles. The upper one, 132 by
  // 124, would have 1968 square texels left over, the side one, 124 by 256, as many as 17344.
  const Rect second = sheet.GetSquare({116, 116, 2, 1});
  EXPECT_EQ(second, Rect(0, 132, 120, 120)) << "the strip above leaves less over";
  std::vector<Rect> taken{first, second};
  for (int i = 0; i < 6; ++i) taken.push_back(sheet.GetSquare({36, 36, 2, 1}));
  for (size_t a = 0; a < taken.size(); ++a) {
    for (size_t b = a + 1; b < taken.size(); ++b) EXPECT_FALSE(Overlap(taken[a], taken[b]));
    for (const Rect& free : sheet.AvailableSquares()) EXPECT_FALSE(Overlap(taken[a], free));
  }
}

TEST(SpriteSheet, ReturnedRectanglesMergeBackIntoTheWholeSheet) {
  Sheet sheet(512, 512);
  std::vector<Rect> taken;
  for (int i = 0; i < 12; ++i) taken.push_back(sheet.GetSquare({60 + i * 3, 50, 2, 4}));
  // The areas go back in the reverse order of taking. A sliver left unmerged would show up as a
  // second free rectangle.
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) sheet.ReturnRect(*it);
  EXPECT_THAT(sheet.AvailableSquares(), testing::ElementsAre(Rect(0, 0, 512, 512)));
}

TEST(SpriteSheet, ARequestThatFitsNowhereChangesNothing) {
  Sheet sheet(64, 64);
  sheet.GetSquare({30, 30, 1, 1});
  const std::vector<Rect> before = sheet.AvailableSquares();
  // Total free space is not enough: a request must fit one free rectangle. The empty band above y
  // 32 is 64 wide, but it is cut at x 32 into pieces of the two free rectangles, 32 by 32 and 32
  // by 64, so neither this request nor the next finds room.
  EXPECT_THROW(sheet.GetSquare({64, 10, 0, 0}), std::out_of_range);
  EXPECT_THROW(sheet.GetSquare({40, 40, 0, 0}), std::out_of_range);
  EXPECT_EQ(sheet.AvailableSquares(), before);
  EXPECT_FLOAT_EQ(FreeArea(sheet), 64 * 64 - 32 * 32);
  EXPECT_EQ(sheet.GetSquare({32, 64, 0, 0}), Rect(32, 0, 32, 64)) << "an exact fit";
}

class ComposedSprites : public test::EngineTest {};

/// A part that notes its name and where the drawing puts its object.
struct PartProbe : Component, ISpritePart {
  REFLECT(PartProbe, Component);
  void Draw(CommandBuffer&, const Mat4& matrix) override {
    drawn.push_back(Name());
    // Column 3 of the combined matrix holds the translation, so this is the x at which the part
    // would be drawn.
    at.push_back((matrix * transform->LocalToWorld())[3].x);
  }
  // Static, because the probes are created from scene text and one draw may reach several of them.
  // The lists outlive a test, so a test clears the one it reads before drawing.
  static inline std::vector<std::string> drawn;
  static inline std::vector<float> at;
};
DECLARE(PartProbe) {}

TEST_F(ComposedSprites, TheRectangleIsWholePixelsRoundThePivot) {
  const auto composed = Make<ComposedSprite>();
  EXPECT_EQ(composed->rect(), Rect(-64, -64, 128, 128));
  // The edges move outward to whole pixels: x from -10.5..9.5 to -11..10, y from -3.2..6.8 to
  // -4..7. The pivot is then the origin's share of the new size, 11 of 21 and 4 of 11.
  composed->SetRect({-10.5f, -3.2f, 20, 10});
  EXPECT_EQ(composed->size, Vec2(21, 11));
  EXPECT_FLOAT_EQ(composed->pivot.x, 11.0f / 21.0f);
  EXPECT_FLOAT_EQ(composed->pivot.y, 4.0f / 11.0f);
}

TEST_F(ComposedSprites, RedrawingKeepsTheSpriteUntilTheSizeChanges) {
  const auto composed = Make<ComposedSprite>();
  const Ref<Sprite> first = composed->sprite();
  ASSERT_TRUE(first);
  EXPECT_EQ(composed->OuterRect().Size(), Vec2(132, 132));
  EXPECT_EQ(composed->InnerRect(), Rect(2, 2, 128, 128));
  composed->SetDirty();
  EXPECT_EQ(composed->sprite(), first);
  composed->size = Vec2(600, 300);
  composed->Draw();
  EXPECT_NE(composed->sprite(), first);
  // With 2 texels of border on each side the sprite needs 604 by 304, rounded up to powers of two.
  // The tall one below needs 104 by 704, which raises the height to 1024 while the width stays.
  EXPECT_EQ(ComposedSprite::SharedRenderTexture()->Size(), Vec2Int(1024, 512));
  const auto tall = Make<ComposedSprite>(composed->transform);
  tall->size = Vec2(100, 700);
  tall->Draw();
  EXPECT_EQ(ComposedSprite::SharedRenderTexture()->Size(), Vec2Int(1024, 1024));
  EXPECT_EQ(tall->Composer(), composed->Composer()) << "the sheet above is shared";
}

TEST_F(ComposedSprites, PartsDrawChildrenFirstSkipSwitchedOffOnesAndOnlyTheirFirstPart) {
  // The expected order is children before their parent. "Under" is active itself but is left out,
  // since its parent is switched off.
  PartProbe::drawn.clear();
  const Ref<SceneObject> root = Spawn(R"(
name: Root
components: {PartProbe: }
children:
  - {name: A, components: {PartProbe: }, children: [{name: A1, components: {PartProbe: }}]}
  - {name: Off, active: false, components: {PartProbe: }, children: [{name: Under, components: {PartProbe: }}]}
  - {name: Both, components: {PartProbe: , SpriteRenderReference: {reference: A, count: 1}, SpriteRenderer: }}
)");
  CommandBuffer buffer;
  ComposedSprite::RecursiveDraw(root->transform, buffer, kIdentity);
  // "Both" draws its first part only: neither the row of A nor its renderer.
  EXPECT_THAT(PartProbe::drawn, testing::ElementsAre("A1", "A", "Both", "Root"));
}

TEST_F(ComposedSprites, AReferenceDrawsItsCopiesInEqualSlotsAlongItsWidth) {
  const Ref<SceneObject> root = Spawn(R"(
name: Row
children:
  - {name: Figure, position: [5, 2, 0], components: {PartProbe: }}
  - {name: Copies, position: [1, 0, 0], components: {SpriteRenderReference: {reference: Figure}}}
)");
  const auto reference = root->transform->Find("Copies")->GetComponent<SpriteRenderReference>();
  struct Case {
    int count, extraCount;
    std::vector<float> at;
  };
  // The two counts add up to the number of slots, and each copy stands in the middle of its slot.
  // Four slots over a width of 1 put the first at 1 - 0.125 = 0.875; a sum of zero draws nothing.
  // Figure's own position at x 5 plays no part.
  for (const Case& c : std::vector<Case>{{3, 1, {0.875f, 0.625f, 0.375f, 0.125f}},
                                         {2, 0, {0.75f, 0.25f}},
                                         {0, 0, {}},
                                         {1, -1, {}}}) {
    reference->count = c.count;
    reference->extraCount = c.extraCount;
    PartProbe::at.clear();
    CommandBuffer buffer;
    reference->Draw(buffer, kIdentity);
    // This has to stop the test on a mismatch, because the loop below indexes the recorded list by
    // the expected size.
    ASSERT_EQ(PartProbe::at.size(), c.at.size()) << c.count << "+" << c.extraCount;
    // The copies stand where the reference stands (x 1), shifted along its -x.
    for (size_t i = 0; i < c.at.size(); ++i) EXPECT_NEAR(PartProbe::at[i], c.at[i], 1e-5f);
  }
}

TEST_F(ComposedSprites, AFullSheetFailsTheDrawAfterTheOldRectangleWentBack) {
  const auto composer = Make<SpriteComposer>();
  composer->width = composer->height = 64;
  const auto composed = Make<ComposedSprite>(composer->transform);
  composed->size = Vec2(32, 32);
  ASSERT_TRUE(composed->sprite());
  EXPECT_EQ(composed->Composer(), composer);
  // With its border this is 104 wide, more than the sheet's 64. The old area is given back before
  // the new one is requested, so after the failure the whole sheet is free again.
  composed->size = Vec2(100, 20);
  composed->SetDirty();
  EXPECT_THROW(composed->sprite(), std::out_of_range);
  EXPECT_THAT(composer->GetSheet()->AvailableSquares(), testing::ElementsAre(Rect(0, 0, 64, 64)));
}

using DrawnComposedSprites = test::DrawingTest;

TEST_F(DrawnComposedSprites, ADrawingThatReadsAllItReadBeforeLeavesTheSheetAsItIs) {
  const auto composed = Make<ComposedSprite>();
  composed->size = Vec2(4, 4);
  composed->pixelsPerUnit = 1;
  const auto part =
      SceneObject::Create("Part", composed->transform)->AddComponent<SpriteRenderer>();
  part->sprite = Sprite::Create(PixelTexture::Create(4, 4, kWhite), {0, 0, 4, 4}, {0.5f, 0.5f}, 1);
  // Reads a texel in the middle of the 4 by 4 sprite, asking for its area at each call rather than
  // keeping an old position.
  const auto pixel = [&] {
    const Rect inner = composed->InnerRect();
    return composed->Composer()->Texture()->GetPixel(int(inner.x) + 2, int(inner.y) + 2);
  };
  ASSERT_TRUE(composed->sprite());
  const Ref<PixelTexture> sheet = composed->Composer()->Texture();
  const uint64_t drawn = sheet->Changes();
  EXPECT_EQ(pixel(), Color32(kWhite));
  composed->Draw();
  // Even a sprite marked dirty writes nothing while its inputs are unchanged, and the skipped
  // redraw still clears the mark.
  composed->SetDirty();
  composed->sprite();
  EXPECT_EQ(sheet->Changes(), drawn) << "nothing that it reads has changed";
  EXPECT_FALSE(composed->IsDirty());
  const Rect inner = composed->InnerRect();
  sheet->SetPixel(int(inner.x) + 2, int(inner.y) + 2, Color32(kGreen));
  composed->Draw();
  EXPECT_EQ(pixel(), Color32(kWhite)) << "what else wrote into the sheet is drawn over";
  part->color = kRed;
  composed->Draw();
  EXPECT_GT(sheet->Changes(), drawn);
  EXPECT_EQ(pixel(), Color32(kRed));
  // Only the texels of the part's texture change here, not the part itself, and MaybeRedraw must
  // notice without a call to SetDirty. Blue times the red tint leaves no channel lit.
  part->sprite->GetTexture().As<PixelTexture>()->Fill(Color32(kBlue));
  composed->MaybeRedraw();
  EXPECT_EQ(pixel(), Color32(kBlack)) << "blue under a red tint";
}

}  // namespace
}  // namespace skerwind

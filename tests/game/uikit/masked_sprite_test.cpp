#include "game/render/canvas/masked_sprite.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/input_helpers.h"
#include "game/render/canvas/masked_sprite_constants.h"
#include "game/uikit/animators/masked_sprite_animated.h"
#include "support/allocation_count.h"
#include "support/canvas_test.h"
#include "support/near.h"

// Counts what this program allocates, so that a test can show that a build allocates nothing. The
// sanitizers keep an allocator of their own, which tells its hooks of every allocation; elsewhere
// the program's own operator new counts.
namespace skerwind {
namespace {

using Border = MaskedSprite::BorderSettings;

Border Frame(Ref<Sprite> sprite, float alpha) {
  Border border{kWhite.WithAlpha(alpha), 1, 0};
  border.sprite = sprite;
  return border;
}

void ExpectNear(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << i;
  }
}

/// An icon of 100 by 100 at the canvas's corner, whose picture is the right half of a 200 by 100
/// texture, and a whole 64 by 64 mask.
struct MaskedSpriteTest : test::CanvasTest {
  MaskedSpriteTest() {
    Show(
        "[{name: Icon, rect: {anchor: BottomLeft, size: [100, 100]}, components: {Image: {type: "
        "Simple}, MaskedSprite: }}]");
    icon = Find<MaskedSprite>("Icon");
    picture = Sprite::Create(PixelTexture::Create(200, 100), {100, 0, 100, 100});
    icon->sprite(picture);
    icon->mask(Sprite::Create(PixelTexture::Create(64, 64), {0, 0, 64, 64}));
  }

  const Geometry& Built() {
    RunFrames();
    return icon->image()->GetGeometry();
  }

  /// UV0 of the first corner of every quad, in drawing order.
  std::vector<Vec2> QuadUVs() {
    const Geometry& mesh = Built();
    std::vector<Vec2> firsts;
    for (int i = 0; i < mesh.VertexCount(); i += 4) firsts.push_back(mesh.uvs[0][i]);
    return firsts;
  }

  Ref<MaskedSprite> icon;
  Ref<Sprite> picture;
};

TEST_F(MaskedSpriteTest, WithoutAMaskTheImageKeepsItsOwnQuad) {
  icon->mask(nullptr);
  const Geometry& mesh = Built();
  ASSERT_EQ(mesh.VertexCount(), 4);
  EXPECT_EQ(mesh.uvs[1][0], Vec2(0));
  EXPECT_EQ(mesh.uvs[0][0], Vec2(0.5f, 1));
}

TEST_F(MaskedSpriteTest, ThePictureOverrunsItsRectangleAtThreeQuartersScale) {
  icon->spriteScale = 0.75f;
  icon->SetDirty();
  const Geometry& mesh = Built();
  ASSERT_EQ(mesh.VertexCount(), 4);
  // Corners from the top left, clockwise; the picture spans -1/6 to 7/6 of its half of the texture.
  const struct {
    Vec3 position;
    Vec2 uv0, uv1;
    Vec3 normal;
  } corners[] = {{{0, 100, 0}, {0.5f - 1 / 12.0f, 7 / 6.0f}, {0, 1}, {-1, 1, 0}},
                 {{100, 100, 0}, {1 + 1 / 12.0f, 7 / 6.0f}, {1, 1}, {1, 1, 0}},
                 {{100, 0, 0}, {1 + 1 / 12.0f, -1 / 6.0f}, {1, 0}, {1, -1, 0}},
                 {{0, 0, 0}, {0.5f - 1 / 12.0f, -1 / 6.0f}, {0, 0}, {-1, -1, 0}}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(mesh.positions[k], corners[k].position);
    EXPECT_NEAR(mesh.uvs[0][k].x, corners[k].uv0.x, 1e-5f);
    EXPECT_NEAR(mesh.uvs[0][k].y, corners[k].uv0.y, 1e-5f);
    EXPECT_EQ(mesh.uvs[1][k], corners[k].uv1);
    EXPECT_EQ(mesh.normals[k], corners[k].normal);
    EXPECT_EQ(mesh.tangents[k], Vec4(0, 0, 1, 1));
    // Brightness and saturation 1 arrive halved, the outline of 1 in tenths.
    EXPECT_EQ(mesh.colors[k], Color32(128, 128, 26, 255));
  }
  EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST_F(MaskedSpriteTest, ANegativeScaleTurnsThePictureAndNoScaleLeavesItOut) {
  // The picture's coordinates run through the scale's sign: below 0 it is turned half a turn,
  // each corner showing what the opposite one shows at the same size; the foreground turns with it.
  icon->foreground(Sprite::Create(PixelTexture::Create(32, 32), {0, 0, 20, 10}, {0.5f, 0}));
  icon->spriteScale = 0.75f;
  icon->SetDirty();
  const Geometry upright = Built();
  icon->spriteScale = -0.75f;
  icon->SetDirty();
  const Geometry& turned = Built();
  ASSERT_EQ(turned.VertexCount(), 8);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(turned.positions[k], upright.positions[k]);
    EXPECT_NEAR(Distance(turned.uvs[0][k], upright.uvs[0][(k + 2) % 4]), 0, 1e-5f);
    EXPECT_NEAR(Distance(turned.positions[4 + k] - Vec3(50, 50, 0),
                         -(upright.positions[4 + k] - Vec3(50, 50, 0))),
                0, 1e-4f);
  }
  // At 0 the picture would span infinitely many of its own sizes: it is left out, and the ring
  // round it still drawn.
  icon->borders = {Border{kWhite, 0.2f, 1}};
  icon->spriteScale = 0;
  icon->SetDirty();
  ExpectNear(QuadUVs(), {{-1.2f, 1}});
  for (const Vec2& uv : icon->image()->GetGeometry().uvs[0])
    EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
}

TEST_F(MaskedSpriteTest, RingsAreDrawnOutsideInAndReachBeyondTheOnesWithin) {
  const Border white{kWhite, 0.2f, 2}, red{kRed, 0.5f, 1};
  const Border thin{kRed, 0, 1}, clear{kClear, 0.3f, 1};
  const struct {
    std::vector<Border> borders;
    bool shadow;
    std::vector<Vec2> quads;  // Shadow, rings from the outermost, picture.
  } cases[] = {
      {{}, false, {{0.5f, 1}}},
      {{white, red}, true, {{-1.7f, -1}, {-1.7f, 1}, {-1.2f, 2}, {0.5f, 1}}},
      // Skipped rings draw nothing, but a clear one still counts in the reach of those inside it.
      {{white, thin, clear}, false, {{-1.5f, 2}, {0.5f, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quads.size());
    icon->borders = c.borders;
    icon->shadowSettings.color = c.shadow ? Color(0, 0, 0, 0.5f) : kClear;
    icon->SetDirty();
    ExpectNear(QuadUVs(), c.quads);
  }
  // The shadow is moved by its offset, halved in colour and uncut by the radial fill.
  icon->borders = {white, red};
  icon->shadowSettings.color = Color(0, 0, 0, 0.5f);
  icon->radial(0.5f);
  const Geometry& mesh = Built();
  EXPECT_EQ(mesh.positions[0], Vec3(0 + 2, 100 - 6, 0));
  EXPECT_EQ(mesh.colors[0], Color32(0, 0, 0, 64));
  EXPECT_EQ(mesh.tangents[0].w, 1);
  EXPECT_EQ(mesh.colors[4], Color32(Color(0.5f, 0, 0, 0.5f)));
  EXPECT_EQ(mesh.positions[4], Vec3(0, 100, 0));
}

TEST_F(MaskedSpriteTest, WithoutAPictureAPlainQuadEndsTheStackAndTheForegroundIsLeftOut) {
  icon->image()->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
  icon->borders = {Border{kWhite, 0.2f, 1}};
  icon->foreground(Sprite::Create(PixelTexture::Create(8, 8), {0, 0, 8, 8}));
  icon->sprite(nullptr);
  ExpectNear(QuadUVs(), {{-1.2f, 1}, {-1, 1}});
  EXPECT_EQ(icon->image()->GetGeometry().colors[4], Color32(Color(0.1f, 0.2f, 0.3f, 0.5f)));
}

TEST_F(MaskedSpriteTest, TheForegroundKeepsThePicturesTexelSizeAndIsNotMasked) {
  icon->spriteScale = 0.5f;
  // 20 by 10 texels standing on its pivot at the bottom middle.
  icon->foreground(Sprite::Create(PixelTexture::Create(32, 32), {0, 0, 20, 10}, {0.5f, 0}));
  const Geometry& mesh = Built();
  ASSERT_EQ(mesh.VertexCount(), 8);
  // A picture texel covers one unit, halved by the sprite scale: the head is 10 by 5 units.
  const Vec3 corners[] = {{45, 55, 0}, {55, 55, 0}, {55, 50, 0}, {45, 50, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(mesh.positions[4 + k], corners[k]);
    EXPECT_EQ(mesh.uvs[1][4 + k], Vec2(-2, -2));
    EXPECT_EQ(mesh.normals[4 + k], corners[k] - Vec3(50, 50, 0));
  }
  EXPECT_EQ(mesh.uvs[0][4], Vec2(0, 10 / 32.0f));
}

TEST_F(MaskedSpriteTest, AnUpgradeShowsItsLevelInItsSpriteBorders) {
  const auto type = CreateAsset<HeroUpgradeType>("KitTestKind");
  type->mask = Sprite::Create(PixelTexture::Create(16, 16), {0, 0, 16, 16});
  const auto upgrade = CreateAsset<HeroUpgradeDefinition>("KitTestUpgrade");
  upgrade->upgradeType = type;
  upgrade->infoSprite = picture;
  const Ref<Sprite> frame = Sprite::Create(PixelTexture::Create(4, 4), {0, 0, 4, 4});
  const Border framed = Frame(frame, 1);
  const struct {
    int borders, level;
    float first, last;
  } cases[] = {{2, 0, 0, 0}, {2, 1, 0, 1}, {2, 2, 1, 1}, {2, 5, 1, 1}, {1, 0, 0, 0}, {1, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} frames at level {}", c.borders, c.level));
    icon->borders = {framed, Border{kRed, 0.2f, 1}};
    if (c.borders == 2) icon->borders.push_back(framed);
    icon->Set(*upgrade, c.level);
    EXPECT_EQ(icon->borders.front().color.a, c.first);
    EXPECT_EQ(icon->borders.back().color.a, c.borders == 2 ? c.last : 1);
    EXPECT_EQ(icon->borders[1].color.a, 1);
    EXPECT_EQ(icon->mask(), type->mask);
    EXPECT_EQ(icon->spriteScale, 0.75f);
  }
}

TEST_F(MaskedSpriteTest, ASpriteBorderSpansTheQuadInTheFramesOwnCoordinates) {
  const Ref<Sprite> frame = Sprite::Create(PixelTexture::Create(8, 8), {4, 0, 4, 8});
  icon->borders = {Frame(frame, 0.5f)};
  const Geometry& mesh = Built();
  ASSERT_EQ(mesh.VertexCount(), 8);
  // (2 tx + 2, ty) at each corner; the picture's colour with the frame's alpha.
  EXPECT_EQ(mesh.uvs[0][0], Vec2(2 * 0.5f + 2, 1));
  EXPECT_EQ(mesh.uvs[0][2], Vec2(2 * 1 + 2, 0));
  EXPECT_EQ(mesh.colors[0], Color32(128, 128, 26, 128));
}

TEST_F(MaskedSpriteTest, ABuildAllocatesNothing) {
  ASSERT_TRUE(test::CountsAllocations()) << "the sanitizer's allocator took no counting hook";
  icon->borders = {Border{kWhite, 0.2f, 2}, Border{kRed, 0.5f, 1}};
  icon->shadowSettings.color = kBlack.WithAlpha(0.5f);
  icon->foreground(Sprite::Create(PixelTexture::Create(8, 8), {0, 0, 8, 8}));
  VertexList mesh;
  icon->ModifyMesh(mesh);
  const long before = test::AllocationCount();
  for (int i = 0; i < 10; ++i) icon->ModifyMesh(mesh);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(mesh.VertexCount(), 5 * 4);
}

// MaskedSpriteAnimated ------------------------------------------------------------------------

struct AnimatedIconTest : MaskedSpriteTest {
  AnimatedIconTest() {
    Make<InputHelpers>();
    Show(
        "[{name: Icon, rect: {anchor: BottomLeft, size: [100, 100]}, components: {Image: {type: "
        "Simple}, MaskedSprite: , MaskedSpriteAnimated: , UINavigable: , UIPointerReceiver: , "
        "UIClickable: , MaskedSpriteClickable: }}]");
    icon = Find<MaskedSprite>("Icon");
    icon->sprite(picture);
    icon->mask(Sprite::Create(PixelTexture::Create(64, 64), {0, 0, 64, 64}));
    animated = Find<MaskedSpriteAnimated>("Icon");
    clickable = Find<UIClickable>("Icon");
  }

  /// What the animated look hands the masked sprite now.
  std::pair<MaskedSprite::ShaderSettings, std::vector<Border>> Handed() {
    MaskedSprite::ShaderSettings settings = icon->shaderSettings;
    std::vector<Border> borders;
    animated->ModifyMaskedSprite(settings, borders);
    return {settings, borders};
  }

  Ref<MaskedSpriteAnimated> animated;
  Ref<UIClickable> clickable;
};

TEST_F(AnimatedIconTest, ASelectedControlRestsWithAGoldRingOutsideAThinnerInnerOne) {
  clickable->SetSelected(true);
  RunFrames(20);
  const auto [settings, borders] = Handed();
  EXPECT_NEAR(settings.brightness, 1.1f, 1e-5f);
  EXPECT_NEAR(settings.outlineWidth, 2, 1e-5f);
  EXPECT_NEAR(settings.maskScale, 1.02f, 1e-5f);
  EXPECT_NEAR(settings.spriteScale, 1.01f, 1e-5f);
  ASSERT_EQ(borders.size(), 2u);
  EXPECT_NEAR(borders[0].width, 0.16f, 1e-5f);
  EXPECT_TRUE(Same(borders[0].color, Color(1.1f, 1.1f, 1.1f, 1)));
  EXPECT_NEAR(borders[1].width, 0.5f, 1e-5f);
  EXPECT_TRUE(Same(borders[1].color, MaskedSpriteConstants::Instance()->SelectionBorderColor));
  EXPECT_NEAR(borders[1].outlineWidth, 0.5f, 1e-5f);
}

TEST_F(AnimatedIconTest, PressAndSelectionAddUpAndAnUnavailableControlIsGrey) {
  animated->selected = true;
  animated->state = UIInteractable::State::PointerButtonDown;
  animated->avaliable = false;
  animated->UpdateSettings(1, false);
  const auto [settings, borders] = Handed();
  EXPECT_NEAR(settings.brightness, 1.3f, 1e-5f);
  EXPECT_NEAR(settings.maskScale, 1.02f * 0.98f, 1e-5f);
  EXPECT_EQ(settings.saturation, 0);
  EXPECT_NEAR(settings.spriteScale, 1.01f * 0.98f, 1e-5f);
  EXPECT_NEAR(borders[0].width, 0.16f + 0.03f, 1e-5f);
}

TEST_F(AnimatedIconTest, HoverEasesInAndARestingIconRebuildsNothing) {
  // Enabling snaps to the targets, so nothing moves on the first frame.
  RunFrames(3);
  const int atRest = Canvas::RebuildCount();
  RunFrames(60);
  EXPECT_EQ(Canvas::RebuildCount(), atRest);

  animated->state = UIInteractable::State::Hover;
  RunFrames(1);
  const float first = Handed().first.brightness;
  EXPECT_GT(first, 1);
  EXPECT_LT(first, 1.1f);
  RunFrames(30);
  EXPECT_NEAR(Handed().first.brightness, 1.1f, 1e-4f);
  const int settled = Canvas::RebuildCount();
  RunFrames(60);
  EXPECT_EQ(Canvas::RebuildCount(), settled);
}

TEST_F(AnimatedIconTest, WhileDisabledTheMaskedSpriteKeepsItsOwnLook) {
  icon->borders = {Border{kRed, 0.3f, 1}};
  animated->SetEnabled(false);
  icon->SetDirty();
  ExpectNear(QuadUVs(), {{-1.3f, 1}, {0.5f, 1}});
  animated->SetEnabled(true);
  icon->SetDirty();
  // The inner ring joins; the selection ring has no width yet.
  ExpectNear(QuadUVs(), {{-1.5f, 2}, {-1.3f, 1}, {0.5f, 1}});
}

}  // namespace
}  // namespace skerwind

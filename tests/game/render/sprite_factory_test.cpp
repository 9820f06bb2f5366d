#include "game/render/sprites/sprite_factory.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "support/drawing_test.h"

namespace skerwind {
namespace {

/// A camera with a factory, looking at a world canvas of 256 by 512 units with three plain
/// elements: red and green near the bottom, blue high up.
constexpr auto kRig = R"(
name: Rig
components:
  Camera: {backgroundColor: '#00000000'}
  SpriteFactory:
children:
  - name: Layout
    position: [0, 0, 10]
    rect: [256, 512]
    components: {Canvas: {mode: World}}
    children:
      - name: Red
        rect: {anchor: BottomLeft, size: [40, 30], pos: [10, 20]}
        components: {Image: {color: '#FF0000'}, FactorySprite: }
      - name: Green
        rect: {anchor: BottomLeft, size: [50, 50], pos: [100, 60]}
        components: {Image: {color: '#00FF00'}, FactorySprite: }
      - name: Blue
        rect: {anchor: BottomLeft, size: [20, 40], pos: [200, 300]}
        components: {Image: {color: '#0000FF'}, FactorySprite: }
)";

struct SpriteFactoryTest : test::DrawingTest {
  SpriteFactoryTest() {
    rig = Spawn(kRig);
    factory = rig->GetComponent<SpriteFactory>();
    for (const char* name : {"Red", "Green", "Blue"})
      elements.push_back(
          rig->transform->Find(fmt::format("Layout/{}", name))->GetComponent<FactorySprite>());
  }

  /// Every texel of the atlas is the colour of the element whose sprite covers it, or clear.
  void ExpectOwnPixelsOnly(const std::vector<Color32>& colors) {
    const PixelTexture& atlas = *factory->tex;
    for (int y = 0; y < atlas.Height(); ++y) {
      for (int x = 0; x < atlas.Width(); ++x) {
        Color32 expected{0, 0, 0, 0};
        for (size_t i = 0; i < elements.size(); ++i)
          if (elements[i]->sprite->TextureRect().Contains({x + 0.5f, y + 0.5f}))
            expected = colors[i];
        if (atlas.GetPixel(x, y) != expected) {
          ADD_FAILURE() << fmt::format("texel ({}, {}) is {}, not {}", x, y,
                                       ToHexRgba(atlas.GetPixel(x, y)), ToHexRgba(expected));
          return;
        }
      }
    }
  }

  Ref<SceneObject> rig;
  Ref<SpriteFactory> factory;
  std::vector<Ref<FactorySprite>> elements;
};

TEST_F(SpriteFactoryTest, EverySpriteShowsExactlyItsOwnElement) {
  factory->StartRoutine(factory->RenderEnumerator());
  RunFrames(6);
  // The elements reach x = 220, so the atlas is 256 wide; its height stays.
  EXPECT_EQ(factory->size(), Vec2(256, 512));
  ASSERT_TRUE(factory->tex);
  const Rect rects[] = {{10, 20, 40, 30}, {100, 60, 50, 50}, {200, 300, 20, 40}};
  for (size_t i = 0; i < elements.size(); ++i) {
    ASSERT_TRUE(elements[i]->sprite);
    EXPECT_EQ(elements[i]->sprite->TextureRect(), rects[i]);
    EXPECT_EQ(elements[i]->sprite->GetTexture(), factory->tex);
  }
  ExpectOwnPixelsOnly({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});

  // Drawn again alone, one element takes its new look; the others keep what they had.
  rig->transform->Find("Layout/Red")->GetComponent<Graphic>()->SetColor(kWhite);
  rig->transform->Find("Layout/Green")->GetComponent<Graphic>()->SetColor(kWhite);
  elements[0]->Redraw();
  ExpectOwnPixelsOnly({{255, 255, 255, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
}

}  // namespace
}  // namespace skerwind

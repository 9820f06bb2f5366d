/*
 * Sets up a small square screen without a window, and helps tests to place a camera and coloured
 * squares and to read back single pixels.
 */
#include "support/drawing_test.h"

#include "engine/gfx/screen.h"
#include "engine/host/window/gl_surface.h"

namespace test {

using namespace engine;

DrawingTest::DrawingTest() {
  OpenOffScreenDevice();
  Screen::ReportSize(Vec2Int(kScreenSide), false);
  // One texel at one pixel per unit gives sides of 1, and the middle pivot makes an object's
  // position the square's centre.
  square = Sprite::Create(PixelTexture::Create(1, 1, kWhite), {0, 0, 1, 1}, {0.5f, 0.5f}, 1);
}

DrawingTest::~DrawingTest() { Screen::ReportSize(Screen::kDefaultSize, false); }

Ref<Camera> DrawingTest::AddCamera() {
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->transform->SetPosition({0, 0, -10});
  camera->orthographic = true;
  camera->orthographicSize = 1;
  return camera;
}

Ref<SpriteRenderer> DrawingTest::AddSquare(Color color, Vec3 position) {
  const Ref<SpriteRenderer> renderer = SceneObject::Create()->AddComponent<SpriteRenderer>();
  renderer->sprite = square;
  renderer->color = color;
  renderer->transform->SetPosition(position);
  return renderer;
}

std::string DrawingTest::ScreenAt(float x, float y) {
  // Maps -1 to 1 onto the screen's pixels: on 64 pixels, -1 gives 0, 0 gives 32 and 0.5 gives 48.
  const Vec2Int pixel((Vec2(x, y) + 1.0f) * 0.5f * Vec2(Screen::Size()));
  return ToHexRgb(Graphics::CaptureScreen().At(pixel.x, pixel.y));
}

}  // namespace test

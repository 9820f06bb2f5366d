#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/sprite_renderer.h"
#include "support/engine_test.h"

namespace test {

/// Adds an off-screen graphics device and a small screen, for tests that read pixels.
class DrawingTest : public EngineTest {
 protected:
  static constexpr int kScreenSide = 64;

  DrawingTest();
  ~DrawingTest() override;

  /// Orthographic, at z = -10. It sees x and y from -1 to 1 against black.
  static engine::Ref<engine::Camera> AddCamera();
  /// A plain square with sides of 1.
  engine::Ref<engine::SpriteRenderer> AddSquare(engine::Color color, engine::Vec3 position = {});

  /// Draws the screen and reads it at a point from -1 to 1, as "RRGGBB".
  static std::string ScreenAt(float x = 0, float y = 0);

 private:
  engine::Ref<engine::Sprite> square;
};

}  // namespace test

#pragma once

#include "engine/canvas/rect_transform.h"
#include "support/engine_test.h"

namespace test {

/// For tests of what lies on an overlay canvas of 1280 by 720 pixels, origin bottom left.
class CanvasTest : public EngineTest {
 protected:
  ~CanvasTest() override;

  /// Replaces the canvas by one with this YAML list of children, and runs a frame.
  void Show(const std::string& children);

  /// The `T` of the first object of that name on the canvas.
  template <class T>
  engine::Ref<T> Find(std::string_view name) const {
    for (const engine::Ref<T>& found :
         canvas->GetComponentsInChildren<T>(engine::Inactive::Include)) {
      if (found->Name() == name) return found;
    }
    engine::Fail("Nothing fitting is named {}", name);
  }

  engine::Rect OnScreen(std::string_view name) const {
    return Find<engine::RectTransform>(name)->BoundsIn(nullptr);
  }

  // These go the way of a player's input, and run frames until all of it has arrived.
  static void DeliverInput();
  static void MoveMouse(engine::Vec2 to);
  static void Click(engine::Vec2 at);
  static void Drag(engine::Vec2 from, engine::Vec2 to);
  static void Tap(engine::Vec2 at);

  engine::Ref<engine::SceneObject> canvas;
};

}  // namespace test

namespace engine {
inline void PrintTo(const Rect& rect, std::ostream* stream) { *stream << fmt::format("{}", rect); }
}  // namespace engine

/*
 * Plays pointer input to a canvas built from YAML. Each gesture posts its events and then runs
 * frames until none is pending, so a test can check the outcome as soon as the call returns.
 */
#include "support/canvas_test.h"

#include "engine/core/lifetime.h"
#include "engine/gfx/screen.h"
#include "engine/input/input_event.h"

namespace test {

using namespace engine;

CanvasTest::~CanvasTest() { Screen::ReportSize(Screen::kDefaultSize, false); }

void CanvasTest::Show(const std::string& children) {
  if (canvas) Destroy(canvas);
  canvas = Spawn("components: {Canvas: }\nchildren: " + children);
  RunFrames();
}

void CanvasTest::DeliverInput() {
  while (HasPendingInput()) RunFrames();
}

void CanvasTest::MoveMouse(Vec2 to) {
  PostInput(MouseMoveEvent{to.x, to.y});
  DeliverInput();
}

void CanvasTest::Click(Vec2 at) { Drag(at, at); }

void CanvasTest::Drag(Vec2 from, Vec2 to) {
  MoveMouse(from);
  PostInput(MouseButtonEvent{PointerButton::Left, true});
  // The press posted above arrives with this move. A drag from (0, 0) to (10, 4) passes (5, 2)
  // with the button held.
  MoveMouse((from + to) / 2.0f);
  MoveMouse(to);
  PostInput(MouseButtonEvent{PointerButton::Left, false});
  DeliverInput();
}

void CanvasTest::Tap(Vec2 at) {
  PostInput(TouchEvent{0, TouchPhase::Began, at.x, at.y});
  PostInput(TouchEvent{0, TouchPhase::Ended, at.x, at.y});
  DeliverInput();
}

}  // namespace test

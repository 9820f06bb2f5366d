/*
 * Runs once in each input phase and turns the state of the mouse and the touches into calls on
 * `Pointer` objects, which send the events. A pointer is first moved to its new position with the
 * result of a `HitTest`, and only then hovers, presses, drags or releases. `pointers` lasts from
 * frame to frame, so that a release can be matched with its press.
 */
#include "engine/canvas/events/event_system.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_walk.h"
#include "engine/canvas/events/pointer.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine::EventSystem {
namespace {

// In pixels. A finger wanders further than a mouse while it means to stay still.
constexpr float kMouseDragThreshold = 10;
constexpr float kTouchDragThreshold = 16;

struct Pointers {
  /// The left button also does the mouse's hovering and scrolling.
  std::array<Pointer, kPointerButtonCount> mouse{Pointer(kMousePointer, PointerButton::Left),
                                                 Pointer(kMousePointer, PointerButton::Right),
                                                 Pointer(kMousePointer, PointerButton::Middle)};
  std::map<int, Pointer> fingers;
};

Pointers pointers;

// All three buttons share one hit test. Only the left one hovers, or objects would hear of each
// enter and exit three times.
void FollowMouse() {
  const Vec2 position = Input::PointerPosition();
  const Vec2 delta(Input::Mouse().Value(int(MouseElement::X)),
                   Input::Mouse().Value(int(MouseElement::Y)));
  const Ref<SceneObject> hit = HitTest(position);
  for (Pointer& pointer : pointers.mouse) pointer.MoveTo(position, delta, hit);
  Pointer& left = pointers.mouse.front();
  left.Hover();
  for (int index = 0; index < kPointerButtonCount; ++index) {
    const auto button = static_cast<PointerButton>(index);
    Pointer& pointer = pointers.mouse[index];
    if (Input::MouseDown(button)) {
      // Ends an earlier press whose release went unseen while the system was blocked. Without such
      // a press it sends nothing.
      pointer.Cancel();
      pointer.Press();
    } else if (Input::MouseHeld(button) || Input::MouseUp(button)) {
      // The drag goes before the release, so that the movement of the last frame still counts.
      pointer.Drag(kMouseDragThreshold);
      if (Input::MouseUp(button)) pointer.Release();
    } else {
      pointer.Cancel();
    }
  }
  if (Input::WheelNotches() != 0) left.Scroll(Input::WheelNotches());
}

void Dismiss(Pointer& pointer) {
  pointer.Cancel();
  pointer.Leave();
}

void FollowTouch(const Touch& touch) {
  if (touch.phase == TouchPhase::Began)
    pointers.fingers.try_emplace(touch.finger, touch.finger, PointerButton::Left);
  const auto found = pointers.fingers.find(touch.finger);
  // A finger that came down while the system was blocked has no entry, and is ignored until it
  // touches anew.
  if (found == pointers.fingers.end()) return;
  Pointer& finger = found->second;
  finger.MoveTo(touch.position, touch.delta, HitTest(touch.position));
  finger.Hover();
  if (touch.phase == TouchPhase::Began) {
    finger.Cancel();
    finger.Press();
  }
  finger.Drag(kTouchDragThreshold);
  if (touch.phase == TouchPhase::Ended) finger.Release();
}

// Must run after `FollowTouch`, since a release needs the entry that is erased here. A finger
// already released has only its hover left to end; any other has its press cancelled too.
void DismissLiftedFingers() {
  for (auto entry = pointers.fingers.begin(); entry != pointers.fingers.end();) {
    const auto touch = std::ranges::find(Input::Touches(), entry->first, &Touch::finger);
    if (touch != Input::Touches().end() && !touch->IsOver()) {
      ++entry;
    } else {
      Dismiss(entry->second);
      entry = pointers.fingers.erase(entry);
    }
  }
}

void SendPointerEvents() {
  if (systemBlocked) return;
  if (Input::MouseIsPointer()) {
    FollowMouse();
  } else {
    std::ranges::for_each(pointers.mouse, Dismiss);
  }
  std::ranges::for_each(Input::Touches(), FollowTouch);
  DismissLiftedFingers();
}

const RegisterSystem kSendEvents(Phase::Input, SendPointerEvents);
// Presses and hovers are forgotten here without up or exit events.
const RegisterSystem kForgetPointers(Phase::Reset, [] {
  pointers = {};
  systemBlocked = false;
});

}  // namespace

Ref<SceneObject> HitTest(Vec2 screenPosition) {
  // The last test's layers, kept for their memory.
  static std::vector<CanvasLayer> spare;
  // Taken out of `spare`, so that a test begun during this one would get a list of its own.
  std::vector<CanvasLayer> layers = std::exchange(spare, {});
  WalkCanvases([](const Canvas& root) { return root.takesHits; }, layers);
  Ref<SceneObject> hit;
  for (auto layer = layers.rbegin(); layer != layers.rend() && !hit; ++layer) {
    if (const Graphic* graphic = layer->GraphicAt(screenPosition)) hit = graphic->sceneObject;
  }
  spare = std::move(layers);
  return hit;
}

}  // namespace engine::EventSystem

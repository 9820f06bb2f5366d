/*
 * Keeps the state of one pointer between frames and sends its events to the handlers on scene
 * objects. `MoveTo` comes first in a frame, as the other steps read the position and the hit from
 * `event`. `Press` chooses the objects that take the press and the drag, `Drag` and `Release`
 * report to them, and `EndPress` forgets them.
 */
#include "engine/canvas/events/pointer.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {
namespace {

template <class Handler>
bool IsListening(const Ref<Handler>& handler) {
  return handler && handler.template As<Component>()->IsActiveAndEnabled();
}

// Calls all listening handlers of the kind on this one object. Each is checked just before its
// call, so one that an earlier handler switched off is skipped.
template <class Handler>
void Send(Ref<SceneObject> object, void (Handler::*method)(PointerEvent&), PointerEvent& event) {
  if (!object) return;
  for (const Ref<Handler>& handler : object->GetComponents<Handler>()) {
    if (IsListening(handler)) Guarded("a pointer handler", [&] { (*handler.*method)(event); });
  }
}

/// The nearest object, from `start` upwards, that listens with a `Handler`.
template <class Handler>
Ref<SceneObject> ReceiverFrom(Ref<SceneObject> start) {
  for (SceneObject* object = start.Get(); object; object = object->ParentObject()) {
    if (std::ranges::any_of(object->GetComponents<Handler>(), IsListening<Handler>)) return object;
  }
  return nullptr;
}

bool Contains(const std::vector<Ref<SceneObject>>& objects, const Ref<SceneObject>& object) {
  return std::ranges::find(objects, object) != objects.end();
}

}  // namespace

Pointer::Pointer(int pointerId, PointerButton button) : event{pointerId, button} {}

void Pointer::MoveTo(Vec2 position, Vec2 delta, Ref<SceneObject> hit) {
  event.position = position;
  event.delta = delta;
  event.hit = hit;
  event.scroll = 0;
  event.used = false;
}

void Pointer::Hover() {
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* object = event.hit.Get(); object; object = object->ParentObject())
    chain.push_back(object);
  HoverOver(std::move(chain));
}

void Pointer::Leave() { HoverOver({}); }

// Going from button A to button B on the same panel, A gets an exit and B an enter, while the
// panel, being in both chains, gets neither. Exits come first.
void Pointer::HoverOver(std::vector<Ref<SceneObject>> chain) {
  const auto before = std::exchange(hovered, chain);
  for (const Ref<SceneObject>& object : before) {
    if (!Contains(chain, object)) Send(object, &IPointerExitHandler::OnPointerExit, event);
  }
  for (const Ref<SceneObject>& object : chain) {
    if (!Contains(before, object)) Send(object, &IPointerEnterHandler::OnPointerEnter, event);
  }
}

void Pointer::Press() {
  isPressed = event.eligibleForClick = true;
  event.pressPosition = event.position;
  // A handler for the press itself wins over one for clicks, even if the latter is nearer to the
  // hit.
  pressed = ReceiverFrom<IPointerDownHandler>(event.hit);
  if (!pressed) pressed = ReceiverFrom<IPointerClickHandler>(event.hit);
  dragged = ReceiverFrom<IDragHandler>(event.hit);
  Send(pressed, &IPointerDownHandler::OnPointerDown, event);
}

void Pointer::Drag(float threshold) {
  if (!dragged || event.delta == kZero2) return;
  if (!event.dragging) {
    // With a threshold of 10, a press at x = 100 is no drag at 110 but becomes one at 111, where
    // begin and first drag are sent together.
    if (Distance(event.position, event.pressPosition) <= threshold) return;
    event.dragging = true;
    Send(dragged, &IDragHandler::OnBeginDrag, event);
    if (pressed != dragged) {
      event.eligibleForClick = false;
      // Emptying `pressed` keeps `Release` from sending a second up or a click.
      Send(std::exchange(pressed, nullptr), &IPointerUpHandler::OnPointerUp, event);
    }
  }
  Send(dragged, &IDragHandler::OnDrag, event);
}

void Pointer::Release() {
  if (!isPressed) return;
  Send(pressed, &IPointerUpHandler::OnPointerUp, event);
  // A drag that ends over its own pressed object counts as a click there, and so never as a drop.
  if (pressed && pressed == ReceiverFrom<IPointerClickHandler>(event.hit)) {
    Send(pressed, &IPointerClickHandler::OnPointerClick, event);
  } else if (event.dragging) {
    Send(ReceiverFrom<IDropHandler>(event.hit), &IDropHandler::OnDrop, event);
  }
  EndPress();
}

// May be called with no press under way: both handles are empty then, and nothing is sent.
void Pointer::Cancel() {
  Send(pressed, &IPointerUpHandler::OnPointerUp, event);
  EndPress();
}

void Pointer::EndPress() {
  isPressed = event.eligibleForClick = false;
  // `dragging` is still true while the handlers of the end run, but a click is already ruled out.
  if (event.dragging) Send(dragged, &IDragHandler::OnEndDrag, event);
  event.dragging = false;
  pressed = dragged = nullptr;
}

void Pointer::Scroll(float notches) {
  event.scroll = notches;
  Send(ReceiverFrom<IScrollHandler>(event.hit), &IScrollHandler::OnScroll, event);
}

}  // namespace engine

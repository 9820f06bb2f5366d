/*
 * Shows the active system message in a window made from a template and reads presses on its
 * buttons straight from the input. ShowMessage lets the base class settle which message is active,
 * then fills in a new window. Update turns a press on a button into ActivateOption, and
 * DiscardMessage destroys the window before the base class discards the message.
 */
#include "game/platform/events/gui_system_messages.h"

#include "engine/canvas/events/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/host/device.h"
#include "engine/input/input.h"

namespace skerwind {
namespace {

/// The parts of the window's template that change with the message.
struct SystemMessageWindow : Component {
  REFLECT(SystemMessageWindow, Component);

  // ShowMessage uses these four without a check, so the template must set them all.
  Ref<RectTransform> panel;
  Ref<Text> body;
  Ref<SceneObject> buttonA;
  Ref<SceneObject> buttonB;
};

DECLARE(SystemMessageWindow) { FIELDS(panel, body, buttonA, buttonB); }

std::optional<Vec2> PressOfThisFrame() {
  for (const Touch& touch : Input::Touches()) {
    // Touches come before the mouse, and only the first one that began in this frame is used.
    if (touch.phase == TouchPhase::Began) return touch.position;
  }
  if (Input::MouseDown(PointerButton::Left)) return Input::PointerPosition();
  return std::nullopt;
}

}  // namespace

void GUISystemMessages::ShowMessage() {
  PlatformSystemMessenger::ShowMessage();
  // The base class may leave nothing showing, and ActiveMessage is dereferenced just below.
  if (!ShowingMessage()) return;
  const MessageInfo& message = *ActiveMessage();
  const auto parts =
      Instantiate(Assets::Template<SystemMessageWindow>("SystemMessageWindow"), transform);
  window = parts->sceneObject;
  parts->body->SetText(message.messageBody);
  // Each button needs a Text at or below it in the template, even the second one, whose text is
  // set before it may be hidden.
  parts->buttonA->GetComponentInChildren<Text>()->SetText(message.optionAText);
  parts->buttonB->GetComponentInChildren<Text>()->SetText(message.optionBText);
  parts->buttonB->SetActive(message.HasOptionB());
  const Device& device = Device::Current();
  parts->panel->SetAnchoredPosition({-(device.leftCutout + device.rightCutout) / 2, 0});
}

void GUISystemMessages::DiscardMessage() {
  DestroyNow(window);
  PlatformSystemMessenger::DiscardMessage();
}

void GUISystemMessages::Update() {
  const std::optional<Vec2> press = window ? PressOfThisFrame() : std::nullopt;
  if (!press) return;
  const Ref<SceneObject> hit = EventSystem::HitTest(*press);
  const auto parts = window->GetComponent<SystemMessageWindow>();
  // The hit object must be the button itself; a press on anything else in the window is ignored.
  if (hit == parts->buttonA) ActivateOption(kOptionA);
  if (hit == parts->buttonB) ActivateOption(kOptionB);
}

}  // namespace skerwind

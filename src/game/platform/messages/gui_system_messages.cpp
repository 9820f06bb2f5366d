#include "game/platform/messages/gui_system_messages.h"

#include "engine/canvas/events/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/host/device.h"
#include "engine/input/input.h"
#include "game/platform/core/base_platform_manager.h"

namespace skerwind {
namespace {

/// Without it no failed save or load could be told.
const RequireContent kRequired[] = {{RequireContent::Kind::Template, "SystemMessageWindow"}};

/// The parts of the window's template that change with the message.
struct SystemMessageWindow : Component {
  REFLECT(SystemMessageWindow, Component);

  Ref<RectTransform> panel;
  Ref<Text> body;
  Ref<SceneObject> buttonA;
  Ref<SceneObject> buttonB;
};

DECLARE(SystemMessageWindow) { FIELDS(panel, body, buttonA, buttonB); }

std::optional<Vec2> PressOfThisFrame() {
  for (const Touch& touch : Input::Touches()) {
    if (touch.phase == TouchPhase::Began) return touch.position;
  }
  if (Input::MouseDown(PointerButton::Left)) return Input::PointerPosition();
  return std::nullopt;
}

/// A confirm or a cancel from the keyboard or any gamepad in this frame: option A, option B, or
/// none. Where the platform swaps the face buttons, east confirms and south cancels.
std::optional<int> AnswerOfThisFrame() {
  using enum KeyCode;
  for (const KeyCode key : {Return, KeypadEnter, Space}) {
    if (Input::KeyDown(key)) return GUISystemMessages::kOptionA;
  }
  for (const KeyCode key : {Escape, Backspace}) {
    if (Input::KeyDown(key)) return GUISystemMessages::kOptionB;
  }
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  const bool swapped = manager && manager->IsSelectInverted();
  const int confirm = static_cast<int>(swapped ? PadElement::East : PadElement::South);
  const int cancel = static_cast<int>(swapped ? PadElement::South : PadElement::East);
  for (const Controller& pad : Input::Pads()) {
    if (pad.WentDown(confirm)) return GUISystemMessages::kOptionA;
    if (pad.WentDown(cancel) || pad.WentDown(static_cast<int>(PadElement::Back))) {
      return GUISystemMessages::kOptionB;
    }
  }
  return std::nullopt;
}

}  // namespace

void GUISystemMessages::ShowMessage() {
  PlatformSystemMessenger::ShowMessage();
  if (!ShowingMessage()) return;
  const MessageInfo& message = *ActiveMessage();
  const auto parts =
      Instantiate(Assets::Template<SystemMessageWindow>("SystemMessageWindow"), transform);
  window = parts->sceneObject;
  parts->body->SetText(message.messageBody);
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
  if (!window) return;
  if (const std::optional<int> answer = AnswerOfThisFrame()) {
    // A message with one answer takes a cancel as that answer.
    const bool twoAnswers = ActiveMessage() && ActiveMessage()->HasOptionB();
    return ActivateOption(twoAnswers ? *answer : kOptionA);
  }
  const std::optional<Vec2> press = PressOfThisFrame();
  if (!press) return;
  const Ref<SceneObject> hit = EventSystem::HitTest(*press);
  const auto parts = window->GetComponent<SystemMessageWindow>();
  if (hit == parts->buttonA) ActivateOption(kOptionA);
  if (hit == parts->buttonB) ActivateOption(kOptionB);
}

}  // namespace skerwind

/*
 * Works out which kind of controller the player is using and tells listeners when it changes.
 * OnCreate marks the input player as available; from then on Update compares the last active
 * controller's type with the one it stored and raises onControllerTypeChanged on a difference.
 * While the player has no pad, Update also looks for one in use to assign. The flag and the events
 * are static, so the reset handler restores them.
 */
#include "game/input/input_helpers.h"

#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "engine/text/localization.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/input/cursor_wrapper.h"
#include "game/input/input_map_helpers.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/device/platform.h"

namespace skerwind {
namespace {

/// Said when the pad in use goes.
const RequireContent kRequired[] = {{RequireContent::Kind::Text, "SYSTEM/INPUT/CONTOLLER_LOST"}};

// False until OnCreate runs; GetController then returns null without asking for the input player,
// and the type falls back to the mouse.
bool hasPlayer = false;

const RegisterSystem kForget(Phase::Reset, [] {
  hasPlayer = false;
  InputHelpers::SearchForJoystick = true;
  InputHelpers::OnActiveControllerLost.Clear();
  InputHelpers::onControllerTypeChanged.Clear();
});

}  // namespace

DECLARE(InputHelpers) {}

const Controller* InputHelpers::GetController() {
  return hasPlayer ? InputPlayer::Get().LastActiveController() : nullptr;
}

ControllerType InputHelpers::GetControllerType() {
  const Controller* controller = GetController();
  return controller ? controller->type : GetDefaultControllerType();
}

bool InputHelpers::IsSelectInverted() {
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  return Platform::Is(EPlatform::Switch) || (manager && manager->IsSelectInverted());
}

void InputHelpers::OnCreate() {
  InputPlayer::Get().onPadDisconnecting.Add(this, &InputHelpers::OnPadDisconnecting);
  // Set before the Update below, which would otherwise find no controller and settle on the mouse.
  hasPlayer = true;
  Update();
}

void InputHelpers::Update() {
  if (SearchForJoystick && InputPlayer::Get().Pads().empty()) TakeFreeJoystick();
  const ControllerType now = GetControllerType();
  // The new type is stored as it is compared, so an unchanged frame ends here and a change is
  // announced once.
  if (std::exchange(controllerType, now) == now) return;
  const ScopedProfiler profiler("OnInputTypeChangedDelegate");
  onControllerTypeChanged(now);
  if (now == ControllerType::Joystick) {
    CursorWrapper::BlockVisibility(this);
  } else {
    CursorWrapper::UnblockVisibility(this);
  }
}

void InputHelpers::OnDestroy() { InputPlayer::Get().onPadDisconnecting.RemoveAllOf(this); }

void InputHelpers::TakeFreeJoystick() {
  for (const Controller& pad : Input::Pads()) {
    // An idle pad is passed over; if several are in use, the first in the list wins.
    if (!pad.AnyButtonDown() && !pad.AxisMoved()) continue;
    InputPlayer::Get().AssignPad(pad.id);
    InputMapHelpers::ApplyPendingSwaps(ControllerType::Joystick, pad.id);
    return;
  }
}

void InputHelpers::OnPadDisconnecting(const Controller& pad) {
  if (!InputPlayer::Get().HasController(pad.type, pad.id)) return;
  // Without a platform manager there is no message, but the event is still raised.
  if (BasePlatformManager* manager = BasePlatformManager::Instance()) {
    manager->ShowSystemMessageOK(Localization::Translate("SYSTEM/INPUT/CONTOLLER_LOST"), {});
  }
  OnActiveControllerLost();
}

}  // namespace skerwind

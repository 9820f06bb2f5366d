/*
 * Adds up frame time without input and fires `OnTimedOut` when it reaches `timeOutTime`;
 * `timerExpired` then keeps `Update` from firing it again until a reset. Input resets the count
 * and fires `OnTimerReset`. The blockers are static and switch the one `instance` off, which
 * resets it through `OnDisable`.
 */
#include "game/gameflow/attract/idle_timeout.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "game/gameflow/boot/application_environment_init.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"

namespace skerwind {

DECLARE(Timeout) { FIELDS(allow, timeOutTime); }

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool Active(const engine::Controller* controller) {
  return controller && (controller->AnyButtonHeld() || controller->AnyAxisActive());
}

bool Loading() {
  const Ref<Stack> stack = Stack::Instance();
  return stack && stack->stateLoading && stack->stateLoading->IsActive();
}

}  // namespace

void Timeout::OnStart() {
  for (const std::string& argument : ApplicationEnvironmentInit::CommandLine())
    if (EqualsIgnoringCase(argument, "NOATTRACT")) allow = false;
}

void Timeout::ResetTimer() {
  timerExpired = false;
  timer = 0;
  OnTimerReset();
}

void Timeout::ExpireTimeout() {
  // An expiry forced early also gets its grace second, since `InputDetected` measures that from
  // `timeOutTime`.
  timer = timeOutTime;
  OnTimedOut();
  timerExpired = true;
}

bool Timeout::InputDetected() const {
  // With a limit of 30, input goes unheard from 30 up to 31. The timer has to keep counting after
  // expiry, or this would never end.
  if (timer >= timeOutTime && timer < timeOutTime + kGraceSeconds) return false;
  if (!engine::Input::Touches().empty()) return true;
  if (engine::Input::Keyboard().AnyButtonHeld()) return true;
  for (const int pad : engine::InputPlayer::Get().Pads())
    if (Active(engine::Input::FindController(engine::ControllerType::Joystick, pad))) return true;
  return Active(&engine::Input::Mouse());
}

void Timeout::Update() {
  // Held input resets the timer in every frame, so listeners to `OnTimerReset` must bear repeated
  // calls.
  if (InputDetected()) {
    ResetTimer();
    return;
  }
  // The cap keeps one long frame from passing for a long idle time. Unscaled time goes on counting
  // when the game's time is slowed or stopped.
  timer += std::min(engine::Time::UnscaledDelta(), engine::Time::kLongestStep);
  // A loading phase finishes first: a second one on the same screen would lose one of the two
  // completions.
  if (allow && timer >= timeOutTime && !timerExpired && !Loading()) ExpireTimeout();
}

void Timeout::AddBlocker(Ref<Object> blocker) {
  // A blocker is held once however often it is added, so a single removal frees it.
  if (std::ranges::find(blockers, blocker) == blockers.end()) blockers.push_back(blocker);
  FollowBlockers();
}

void Timeout::RemoveBlocker(Ref<Object> blocker) {
  std::erase(blockers, blocker);
  FollowBlockers();
}

void Timeout::FollowBlockers() {
  std::erase_if(blockers, [](const Ref<Object>& blocker) { return !blocker; });
  if (instance) instance->SetEnabled(blockers.empty());
}

}  // namespace skerwind

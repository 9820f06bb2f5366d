/*
 * Runs a two-press confirmation around one static holder that all confirm buttons share. Every
 * change of holder goes through SetCurrent, which tells the old and the new button, so sounds and
 * tooltips follow from the focus and are not set by the callers. Presses arrive from the button's
 * own pointer receiver, and clicks on the world from the level's PointerRationalizer. Subclasses
 * add their reactions by overriding the three protected methods.
 */
#include "game/hud/confirm/confirm_button.h"

#include "engine/content/content.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/hud_hooks.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/input/level/pointer_rationalizer.h"
#include "game/input/menus/ui_pointer_receiver.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/ConfirmButtonAsk"},
    {engine::RequireContent::Kind::Sound, "UI/ConfirmButtonConfirm"}};
}  // namespace

namespace skerwind {

DECLARE(ConfirmButton) {
  FIELDS(interactable, toolTip);
  OPERATIONS(SetTooltipVisible);
}
DECLARE(ConfirmButtonEvent) { FIELDS(onConfirm, onGainedFocus, onLostFocus); }

namespace {

// The level's deselect key drops the pending confirmation by this.
[[maybe_unused]] const bool kDropHooked = [] {
  // Installed by the initialiser of the constant, so nothing has to call it; the value itself is
  // never read.
  HudHooks::dropConfirm = [] { ConfirmButton::SetCurrent({}); };
  return true;
}();

}  // namespace

void ConfirmButton::SetCurrent(Ref<Component> holder) {
  if (holder == current) return;
  const Ref<Component> old = current;
  // Changed before anyone is told, so HasFocus already gives the new answer inside both callbacks.
  // A holder that is not a ConfirmButton is stored all the same, but the casts below come out
  // empty and it is not called.
  current = holder;
  if (const Ref<ConfirmButton> button = old ? old.As<ConfirmButton>() : Ref<ConfirmButton>())
    button->OnLostFocus();
  if (const Ref<ConfirmButton> button = holder ? holder.As<ConfirmButton>() : Ref<ConfirmButton>())
    button->OnGainedFocus();
}

void ConfirmButton::OnAwake(Ref<IslandGameplayManager> manager) {
  const Ref<PointerRationalizer> clicks =
      manager ? manager->pointerRationalizer : Ref<PointerRationalizer>();
  if (!clicks) return;
  // A second call moves the subscription to the new source; otherwise a world click would reach
  // this button from both.
  if (const Ref<PointerRationalizer> old = worldClicks.As<PointerRationalizer>())
    old->onClick.RemoveAllOf(this);
  worldClicks = clicks;
  clicks->onClick.Add(this, &ConfirmButton::PointerWorldClick);
}

void ConfirmButton::OnCreate() {
  pointer = GetComponent<UIPointerReceiver>();
  if (!pointer) {
    Log::Warning("{} needs a pointer receiver", sceneObject->Name());
    return;
  }
  pointer->onClick.Add(this, &ConfirmButton::OnClick);
}

void ConfirmButton::OnEnable() { SetTooltipVisible(false); }

void ConfirmButton::OnDisable() {
  // A button that is switched off can no longer be pressed, so it must not keep the confirmation
  // pending.
  if (HasFocus()) SetCurrent({});
}

void ConfirmButton::OnDestroy() {
  // Both sources can outlive the button, so its handlers are taken off them here.
  if (pointer) pointer->onClick.RemoveAllOf(this);
  if (const Ref<PointerRationalizer> clicks = worldClicks.As<PointerRationalizer>())
    clicks->onClick.RemoveAllOf(this);
}

void ConfirmButton::OnClick(PointerButton, Vec2) {
  if (HasFocus()) {
    // Confirms while the button still holds the focus, then releases it. The release also runs
    // OnLostFocus, which hides the tooltip.
    OnConfirmed();
    SetCurrent({});
  } else if (interactable) {
    SetCurrent(this);
  }
}

void ConfirmButton::PointerWorldClick(PointerButton, Vec2) {
  if (HasFocus()) SetCurrent({});
}

void ConfirmButton::SetTooltipVisible(bool visible) {
  if (toolTip) toolTip->SetActive(visible);
}

void ConfirmButton::OnGainedFocus() {
  SoundWrapper::PostEvent("UI/ConfirmButtonAsk");
  SetTooltipVisible(true);
}

void ConfirmButton::OnLostFocus() { SetTooltipVisible(false); }

void ConfirmButton::OnConfirmed() { SoundWrapper::PostEvent("UI/ConfirmButtonConfirm"); }

void ConfirmButtonEvent::OnGainedFocus() {
  // The sound and the tooltip come first, then the reactions set in content.
  ConfirmButton::OnGainedFocus();
  onGainedFocus();
}

void ConfirmButtonEvent::OnLostFocus() {
  // Repeats the base method's body instead of calling it, so a change to
  // ConfirmButton::OnLostFocus does not reach this class by itself.
  SetTooltipVisible(false);
  onLostFocus();
}

void ConfirmButtonEvent::OnConfirmed() {
  ConfirmButton::OnConfirmed();
  onConfirm();
}

}  // namespace skerwind

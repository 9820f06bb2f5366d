/*
 * Drives a saving icon from the storage events, and turns an object in ticks with a second,
 * independent component. The event handlers only set openTime, openAlpha and hideTimer; Update
 * works out the alpha from them, first fading in, then holding, then fading out once a hide has
 * been asked for.
 */
#include "game/platform/glue/save_icon_display.h"

#include <algorithm>

#include "engine/canvas/graphics/graphic.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/events/platform_events.h"

namespace skerwind {

DECLARE(SaveIconDisplay) { FIELDS(saveIcon, showTime, fadeTime, minDisplayTime); }

DECLARE(SaveIconRotate) { FIELDS(tickDuration, tockDuration); }

void SaveIconDisplay::OnStart() {
  PlatformEvents::OnSaveLocalStartedEvent.Add(this, &Self::ShowSaveIcon);
  PlatformEvents::OnSaveLocalCompleteEvent.Add(this, &Self::OnSaveComplete);
  PlatformEvents::OnSaveLoadFailEvent.Add(this, &Self::OnSaveFailed);
  hideTimer = 0;
  const BasePlatformManager* manager = BasePlatformManager::Instance();
  // A save that began before the listeners were added has already raised its start event.
  if (manager && manager->IsLocalSaving()) {
    ShowSaveIcon();
  } else {
    HideSaveIcon(true);
  }
}

void SaveIconDisplay::OnDestroy() {
  PlatformEvents::OnSaveLocalStartedEvent.Remove(this, &Self::ShowSaveIcon);
  PlatformEvents::OnSaveLocalCompleteEvent.Remove(this, &Self::OnSaveComplete);
  PlatformEvents::OnSaveLoadFailEvent.Remove(this, &Self::OnSaveFailed);
}

void SaveIconDisplay::ShowSaveIcon() {
  hideTimer = 0;
  openTime = Time::UnscaledNow();
  // The fade-in starts from the present alpha, so an icon shown again halfway through its fade-out
  // does not jump.
  openAlpha = saveIcon ? saveIcon->GetColor().a : 0;
  if (saveIcon) saveIcon->sceneObject->SetActive(true);
}

void SaveIconDisplay::HideSaveIcon(bool instant) {
  if (!instant) {
    HideSaveIcon();
    return;
  }
  hideTimer = 0;
  openTime = 0;
  SetAlpha(0);
  if (saveIcon) saveIcon->sceneObject->SetActive(false);
}

void SaveIconDisplay::ShowAndHideAfter(float seconds) {
  ShowSaveIcon();
  CallAfter(seconds, &Self::OnSaveComplete);
}

void SaveIconDisplay::SetAlpha(float a) {
  if (saveIcon) saveIcon->SetAlpha(a);
}

void SaveIconDisplay::Update() {
  const float t = Time::UnscaledNow();
  // The hide timer stands still until the least display time is over. By default, a save that ends
  // after 0.1 s leaves the icon up until 1.5 s, and it is gone at about 2 s.
  if (t < EarliestCloseTime()) {
    const float s = Clamp01((t - openTime) * 2 / fadeTime);
    SetAlpha(openAlpha + (1 - openAlpha) * s);
    return;
  }
  if (hideTimer <= 0) return;
  hideTimer -= Time::UnscaledDelta();
  SetAlpha(Clamp01(hideTimer / fadeTime));
  if (hideTimer <= 0 && saveIcon) saveIcon->sceneObject->SetActive(false);
}

void SaveIconRotate::OnEnable() {
  isTick = true;
  timeRemainingInPhase = tickDuration;
  transform->SetRotation(AngleAxis(kStepDegrees, {0, 0, 1}));
}

void SaveIconRotate::Update() {
  if (timeRemainingInPhase <= 0) {
    isTick = !isTick;
    timeRemainingInPhase = isTick ? tickDuration : tockDuration;
  }
  // A step never passes the end of its phase, so a tick adds up to 30 degrees whatever the frame
  // rate. By default, a step of 1/30 s turns 5 degrees, and six of them fill the 0.2 s.
  const float step = std::min({Time::UnscaledDelta(), kLongestStep, timeRemainingInPhase});
  timeRemainingInPhase -= step;
  if (isTick) {
    transform->SetLocalRotation(transform->LocalRotation() *
                                AngleAxis(-(step * kStepDegrees / tickDuration), {0, 0, 1}));
  }
}

}  // namespace skerwind

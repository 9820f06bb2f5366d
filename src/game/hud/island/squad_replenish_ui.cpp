/*
 * Shows how far a squad's recovery in a house has come, driven by the events of the house's
 * replenish location. The first soldier to enter starts a use: the bars are emptied, tinted and
 * popped up, and later entries and healings only refill them. When the squad begins to leave, the
 * display shrinks and is switched off at the end of that animation. `inUse` separates the first
 * entry from the rest, and entering or wiping an island puts everything back to hidden.
 */
#include "game/hud/island/squad_replenish_ui.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "game/foundation/scene/transform_extensions.h"
#include "game/heroes/hero_definition.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/uikit/graphics/progress_bar.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

DECLARE(SquadReplenishUI) {
  FIELDS(location, scaler, visibility, startUnitsProgress, healedUnitsProgress);
}

namespace {

constexpr float kPopUp = 15;
constexpr float kShrink = 7.5f;
constexpr float kClose = 0.001f;  ///< How near a scale must come before it lands on its target.
constexpr Color kInsideTint{0.75f, 0.75f, 0.75f, 1};
constexpr float kHealedBoost = 1.2f;

void Tint(const Ref<ProgressBar>& bar, Color color) {
  if (bar && bar->image()) bar->image()->SetColor(color);
}

}  // namespace

Routine<> SquadReplenishUI::AnimateExpScaleTo(Ref<Transform> transform, float target,
                                              float exponent, ScaleDone onDone) {
  if (!transform) co_return;
  float s = transform->LocalScale().y;
  // `sign` lets one loop serve both directions. Growing from 0 to 1 gives a sign of 1 and a
  // threshold of 0.999, so it runs while s < 0.999; shrinking from 1 to 0 gives -1 and 0.001, so
  // it runs while s > 0.001. A step beyond the target ends the loop as well.
  const float sign = target - s < 0 ? -1.0f : 1.0f;
  const float threshold = target - kClose * sign;
  while (s * sign < threshold * sign) {
    // Each step closes a share of the remaining gap, so the motion slows as it nears the target
    // and needs the threshold to finish. At 15 and a frame of 0.02 seconds the share is 0.3: from
    // 0 towards 1 the scale goes to 0.3, then 0.51.
    s = Lerp(s, target, Time::UnscaledDelta() * exponent);
    transform->SetLocalScale(Vec3(s));
    co_yield NextFrame{};
    // The transform may have gone during the wait. The routine then ends without calling `onDone`.
    if (!transform) co_return;
  }
  transform->SetLocalScale(Vec3(target));
  if (onDone) onDone(transform);
}

// Set-up and the island's hooks

void SquadReplenishUI::OnCreate() {
  if (visibility) visibility->sceneObject->SetActive(false);
  if (!location) return;
  location->onAgentEntered.Add(this, &SquadReplenishUI::OnAgentEntered);
  location->onAgentHealed.Add(this, &SquadReplenishUI::OnAgentHealed);
  location->onSquadBeginExit.Add(this, &SquadReplenishUI::OnSquadBeginExit);
}

void SquadReplenishUI::OnDestroy() {
  if (!location) return;
  location->onAgentEntered.RemoveAllOf(this);
  location->onAgentHealed.RemoveAllOf(this);
  location->onSquadBeginExit.RemoveAllOf(this);
}

Routine<GenInfo> SquadReplenishUI::OnIslandEnter(Ref<Island>) {
  ResetDisplay();
  co_yield GenInfo("replenishUI", GenInfo::Mode::interruptable);
}

Routine<GenInfo> SquadReplenishUI::OnIslandWipe(Ref<Island>) {
  ResetDisplay();
  co_yield GenInfo("replenishUI", GenInfo::Mode::interruptable);
}

void SquadReplenishUI::ResetDisplay() {
  // A house placed mirrored must not show its bars back to front.
  CorrectNegativeScale(transform);
  if (scaler) scaler->SetLocalScale(Vec3(0));
  if (visibility) visibility->sceneObject->SetActive(false);
  healedUnits = 0;
  inUse = false;
}

// The squad in the house

void SquadReplenishUI::OnAgentEntered() {
  if (!inUse) {
    inUse = true;
    if (visibility) visibility->sceneObject->SetActive(true);
    // A shrink from the squad before may still be running. It would pull the scale the other way
    // and hide the display when done, so it is stopped first; the growth goes on from the scale
    // reached.
    StopAllRoutines();
    StartRoutine(AnimateExpScaleTo(scaler, 1, kPopUp));
    if (startUnitsProgress) startUnitsProgress->ResetRatio(0);
    if (healedUnitsProgress) healedUnitsProgress->ResetRatio(0);
    const Ref<EnglishSquad> squad = location ? location->currentSquad : Ref<EnglishSquad>();
    const Shared<HeroDefinition> hero = squad ? squad->HeroRecord() : Shared<HeroDefinition>();
    const Color color = hero ? hero->GetColor() : kWhite;
    // The two tints keep the bars apart in one hero's colour: a channel of 0.6 becomes 0.45 for
    // those inside and 0.72 for those healed.
    Tint(startUnitsProgress, color * kInsideTint);
    Tint(healedUnitsProgress, color * kHealedBoost);
  }
  UpdateBars();
}

void SquadReplenishUI::OnAgentHealed(int total) {
  healedUnits = total;
  UpdateBars();
}

void SquadReplenishUI::OnSquadBeginExit() {
  healedUnits = 0;
  inUse = false;
  StopAllRoutines();
  // The object is hidden by the callback, not here, so that the shrinking stays visible. The bars
  // keep their last fill meanwhile.
  StartRoutine(AnimateExpScaleTo(scaler, 0, kShrink, {this, &SquadReplenishUI::Hide}));
}

void SquadReplenishUI::Hide(Ref<Transform>) {
  if (visibility) visibility->sceneObject->SetActive(false);
}

void SquadReplenishUI::UpdateBars() {
  const Ref<EnglishSquad> squad = location ? location->currentSquad : Ref<EnglishSquad>();
  // Falls back to 1 when there is no squad or its size is 0, so the divisions below are always
  // defined. With a full size of 9, 3 soldiers inside fill a third of the bar.
  const float most = squad && squad->maxCount > 0 ? static_cast<float>(squad->maxCount) : 1.0f;
  if (startUnitsProgress && location)
    startUnitsProgress->ratio(static_cast<float>(location->NumContainedAgents()) / most);
  if (healedUnitsProgress) healedUnitsProgress->ratio(static_cast<float>(healedUnits) / most);
}

void SquadReplenishUI::Update() {
  if (!visibility || !visibility->sceneObject->IsActiveInHierarchy()) return;
  const Ref<LevelCamera> level = LevelCamera::Instance();
  const Ref<Camera> camera = level ? level->CameraRef() : Ref<Camera>();
  // Uses the camera's direction, not its position, so the bars lie parallel to the screen wherever
  // the house stands.
  if (camera) visibility->SetRotation(LookRotation(camera->transform->Forward(), kUp));
}

}  // namespace skerwind

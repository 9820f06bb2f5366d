/*
 * Runs the group of buttons that appears when a squad is about to be sent to a spot: move there,
 * select the squad already there, or swap with it. Activate stores the squad and the spot, takes
 * the shared confirmation and opens the group. From then on LateUpdate either places it on the
 * screen or closes it once something else holds the confirmation. The group opens and closes
 * through a State when Awake was given one, and through its own scene object otherwise. Commands
 * come in by SetCommands, and without them the three actions do nothing.
 */
#include "game/hud/confirm/touch_move_confirmer.h"

#include "engine/canvas/graphics/graphic.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/input/level/level_squad_commands.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_pool_manager.h"
#include "game/squads/player/english_squad.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/UnitMarkPlace"}};
}  // namespace

namespace skerwind {

DECLARE(TouchMoveConfirmer) {
  FIELDS(moveButton, selectButton, swapButton, targetPos, navSpotMarker);
  OPERATIONS(DoMove, DoSelect, DoSwap);
}

namespace {

// Inactive children are searched too, because the select and swap buttons spend much of their time
// switched off.
Ref<Graphic> FirstGraphic(const Ref<SceneObject>& button) {
  return button ? button->GetComponentInChildren<Graphic>(Inactive::Include) : Ref<Graphic>();
}

// Keeps the graphic's own alpha, so a tint does not undo its transparency.
void Tint(const Ref<Graphic>& graphic, Color color) {
  if (graphic) graphic->SetColor(color.WithAlpha(graphic->GetColor().a));
}

}  // namespace

void TouchMoveConfirmer::SetCommands(LevelSquadCommands* value) {
  // Leaves the old commands before joining the new ones. Passing null only unsubscribes, which is
  // how OnDestroy uses it.
  if (commands) commands->onSelectionChanged.RemoveAllOf(this);
  commands = value;
  if (commands) {
    commands->onSelectionChanged.Add(this, &TouchMoveConfirmer::OnSquadSelectionChanged);
  }
}

bool TouchMoveConfirmer::IsOpen() const {
  return activationState ? activationState->IsActive() : sceneObject->IsActiveSelf();
}

// Any missing link on the way gives an empty reference, and Awake copes with both being empty.
void TouchMoveConfirmer::OnAwake(Ref<IslandUIManager> hub) {
  const Ref<IslandGameplayManager> manager = hub ? hub->gameplayManager() : nullptr;
  const Ref<IslandStateTree> states = manager ? manager->states : Ref<IslandStateTree>();
  Awake(states ? states->touchMoveConfirm : Ref<State>(),
        manager ? manager->navSpotPoolManager : Ref<NavSpotPoolManager>());
}

void TouchMoveConfirmer::Awake(Ref<State> state, Ref<NavSpotPoolManager> pools) {
  // Awake may be called again with another state, and the former one must then stop driving the
  // group.
  if (activationState) activationState->OnChange.RemoveAllOf(this);
  activationState = state;
  if (activationState) activationState->OnChange.Add(this, &TouchMoveConfirmer::OnStateChanged);
  moveGraphic = FirstGraphic(moveButton);
  selectGraphic = FirstGraphic(selectButton);
  swapGrahic = FirstGraphic(swapButton);
  // SetAltSquad cannot do this at the start: altSquad is already empty, so a call with no squad
  // returns before it reaches the buttons.
  if (selectButton) selectButton->SetActive(false);
  if (swapButton) swapButton->SetActive(false);
  // The pool is taken at its first marker: the pool manager may wake after this.
  poolManager = pools;
  // Forgets the earlier choice, so the next marker picks its pool from the manager just given.
  navSpotHighlights = nullptr;
  // Shown only while its state is on.
  sceneObject->SetActive(IsOpen());
}

void TouchMoveConfirmer::OnStateChanged(bool on) {
  // Only the hiding is done here, since the state does not know the spot; Activate shows the
  // marker after opening.
  if (!on) DisplayNavSpotMarker({});
  sceneObject->SetActive(on);
}

void TouchMoveConfirmer::Activate(Ref<EnglishSquad> squad, Ref<NavSpot> target, Vec3 hitPosition) {
  selectedSquad = squad;
  navSpot = target;
  displayPosition = hitPosition;
  if (commands) Tint(moveGraphic, commands->SquadColor(squad));
  // Taken before the next LateUpdate, which would otherwise close the group at once. A confirm
  // button that was waiting for its second press loses its hold here.
  ConfirmButton::SetCurrent(Ref<Component>(this));
  if (activationState) {
    // The change of state comes back through OnStateChanged, which shows the scene object.
    activationState->SetActive(true);
  } else {
    sceneObject->SetActive(true);
  }
  DisplayNavSpotMarker(target);
  // The group starts exactly at the point that was hit; UpdateDisplay brings the offset in later.
  screenSpaceOffset = Vec3(0);
  SoundWrapper::PostEvent("UI/InGame/UnitMarkPlace");
}

// An empty spot just hides the current marker. A new spot gets a fresh instance, so the old marker
// can fade out while the new one appears.
void TouchMoveConfirmer::DisplayNavSpotMarker(Ref<NavSpot> spot) {
  if (highlight) highlight->SetVisible(false);  // fades out, then goes back to its pool
  highlight = {};
  if (!spot || !navSpotMarker) return;
  if (!navSpotHighlights) {
    // The choice is made once and kept until the next Awake. The manager's pool is preferred; a
    // private one is set up only when there is no manager.
    if (poolManager) {
      navSpotHighlights = &poolManager->GetPool(navSpotMarker);
    } else {
      if (!ownPool.IsInitialized()) ownPool.Init(navSpotMarker);
      navSpotHighlights = &ownPool;
    }
  }
  highlight = navSpotHighlights->GetInstance();
  // A pooled marker may have served another spot, so it is set up before it is shown.
  highlight->Setup(spot);
  highlight->SetVisible(true);
}

void TouchMoveConfirmer::OnSquadSelectionChanged() {
  // An empty selection is tested separately below, as two empty references would otherwise pass
  // for the same squad.
  const Ref<Squad> now = commands ? commands->SelectedSquad() : Ref<Squad>();
  // Another squad, or none, closes the group.
  if (now && now == selectedSquad) return;
  Close();
}

void TouchMoveConfirmer::Close() {
  // Cleared before the group is switched off, so an action called afterwards finds no squad or
  // spot to work on. Closing twice does no harm.
  navSpot = {};
  selectedSquad = {};
  if (activationState) {
    activationState->SetActive(false);
  } else if (sceneObject->IsActiveSelf()) {
    OnStateChanged(false);
  }
}

void TouchMoveConfirmer::SetAltSquad(Ref<EnglishSquad> squad) {
  // UpdateDisplay calls this every frame, so the buttons and their colours are touched only when
  // the squad changes.
  if (squad == altSquad) return;
  altSquad = squad;
  if (selectButton) selectButton->SetActive(static_cast<bool>(squad));
  if (swapButton) swapButton->SetActive(static_cast<bool>(squad));
  if (!squad || !commands) return;
  const Color color = commands->SquadColor(squad);
  Tint(selectGraphic, color);
  Tint(swapGrahic, color);
}

// Does not close the group itself, unlike DoSelect; that is left to a change of the selection or
// the loss of the confirmation.
void TouchMoveConfirmer::DoMove() {
  if (commands && selectedSquad && navSpot) commands->MoveTo(selectedSquad, navSpot);
}

void TouchMoveConfirmer::DoSelect() {
  const Ref<Squad> other = commands && navSpot ? commands->SquadOnSpot(navSpot) : Ref<Squad>();
  if (!other) return;
  // The selection change may already call Close and empty navSpot. The squad is held in a local
  // reference, so it stays valid, and the Close below is then harmless.
  commands->SelectSquad(other, false);
  Close();
}

void TouchMoveConfirmer::DoSwap() {
  // Asks who stands on the spot at the moment of the press rather than relying on altSquad, which
  // is as old as the last LateUpdate.
  const Ref<Squad> other = commands && navSpot ? commands->SquadOnSpot(navSpot) : Ref<Squad>();
  if (!other || !selectedSquad) return;
  commands->SwapWith(selectedSquad, other);
}

float TouchMoveConfirmer::CameraYaw() {
  const Ref<LevelCamera> camera = LevelCamera::Instance();
  return camera ? camera->Yaw() : 0.0f;
}

// Starts from the present yaw, so a turn made while the group was closed does not count as one big
// turn in its first frame.
void TouchMoveConfirmer::OnEnable() { camRotation = CameraYaw(); }

void TouchMoveConfirmer::LateUpdate() {
  if (ConfirmButton::CurrentConfirmMono() != this) {
    Close();
    return;
  }
  UpdateDisplay();
}

void TouchMoveConfirmer::UpdateDisplay() {
  // The group glides onto the spot only while the camera turns: twenty degrees in a frame take it
  // all the way.
  const float yaw = CameraYaw();
  // A turn of 5 degrees gives 0.25, and 30 degrees is clamped to 1. DeltaAngle takes the short way
  // round, so going from 359 to 1 counts as 2 degrees, or 0.1.
  const float t = Clamp01(std::abs(DeltaAngle(camRotation, yaw)) * 0.05f);
  camRotation = yaw;
  if (targetPos) {
    // Eases towards the distance from targetPos to the group's own origin, so that in the end
    // targetPos, not the origin, lies over the spot. With an origin 80 pixels above targetPos, a
    // first step of 0.25 lifts the group by 20.
    screenSpaceOffset = Lerp(screenSpaceOffset, transform->Position() - targetPos->Position(), t);
  }
  // In the same way the anchor slides from the point that was hit to the spot's own position.
  if (navSpot) displayPosition = Lerp(displayPosition, navSpot->transform->Position(), t);
  const Ref<LevelCamera> level = LevelCamera::Instance();
  if (level && level->CameraRef()) {
    const Vec3 v = level->CameraRef()->WorldToViewportPoint(displayPosition);
    // Viewport coordinates run from 0 to 1 across the screen, so 0.5 on a screen 1920 wide becomes
    // 960. The depth is passed on unscaled.
    transform->SetPosition(Vec3(v.x * static_cast<float>(Screen::Width()),
                                v.y * static_cast<float>(Screen::Height()), v.z) +
                           screenSpaceOffset);
  }
  // Looked up every frame, since a squad may reach or leave the spot while the group is open. A
  // squad that is not an EnglishSquad counts as none, which hides the select and swap buttons.
  const Ref<Squad> onSpot = commands && navSpot ? commands->SquadOnSpot(navSpot) : Ref<Squad>();
  SetAltSquad(onSpot ? onSpot.As<EnglishSquad>() : Ref<EnglishSquad>());
}

void TouchMoveConfirmer::OnDestroy() {
  SetCommands(nullptr);
  if (activationState) activationState->OnChange.RemoveAllOf(this);
  // The holder is static and outlives this component, so it must not go on naming it.
  if (ConfirmButton::CurrentConfirmMono() == this) ConfirmButton::SetCurrent({});
}

}  // namespace skerwind

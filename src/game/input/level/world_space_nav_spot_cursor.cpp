/*
 * Turns stick input into a choice among the candidate nav spots. SetWorldInput shapes the stick,
 * tracks the gesture and feeds the mover; the mover's onPostMove then calls UpdateNavSpot, which
 * takes the spot under the ball, and a release goes through OnInputReleased. receivedAnyInput
 * decides who leads: until it is set the cursor follows the hero, afterwards the ball. The mover
 * must be assigned before Init, which hooks up its event, and candidates must be set before any
 * spot can be found.
 */
#include "game/input/level/world_space_nav_spot_cursor.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/math/bounds.h"
#include "engine/physics/physics.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/input/level/target_mesh.h"
#include "game/input/level/world_space_cursor_icon.h"
#include "game/input/level/world_space_cursor_mover.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/world/camera/level_camera.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/TileHover"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/TileDistance"}};
}  // namespace

namespace skerwind {

DECLARE(WorldSpaceNavSpotCursor) { FIELDS(mover, initAtHero, requiresSomeInput); }

namespace {

constexpr float kFirstPushLockout = 0.0667f;
constexpr float kStickBoost = 1.1f;
constexpr Vec3 kSpotProbe{1.2f, 1, 1.2f};
/// How far the hero must have walked from the squad's spot for a shown cursor to start there.
constexpr float kWalkedAway = 0.33f;
/// An icon taken fresh rises out of the ground.
constexpr float kRiseFrom = 0.5f;

}  // namespace

// The spot

void WorldSpaceNavSpotCursor::navSpot(Ref<NavSpot> value) {
  // The new spot is stored before anything is reported, so a handler that reads navSpot() sees the
  // new value.
  const Ref<NavSpot> old = std::exchange(_navSpot, value);
  // Snaps even when the spot is unchanged, which is how a release centres a ball that rolled
  // within its spot.
  SnapTo(value);
  if (value != old) ReportChange(value);
}

void WorldSpaceNavSpotCursor::SnapTo(Ref<NavSpot> spot) {
  if (spot && mover) mover->TeleportTo(spot->transform->Position());
}

void WorldSpaceNavSpotCursor::ReportChange(Ref<NavSpot> spot) {
  if (navSpotChangedAction) navSpotChangedAction(spot);
  NavspotHighlightAudio(spot);
}

void WorldSpaceNavSpotCursor::NavspotHighlightAudio(Ref<NavSpot> spot) {
  if (!spot) return;
  const Ref<NavSpot> heroSpot = _squad ? _squad->GetHeroNavSpot() : Ref<NavSpot>();
  // Without a hero spot the distance counts as zero.
  Vec3 apart = heroSpot ? spot->transform->Position() - heroSpot->transform->Position() : kZero;
  apart.y = 0;
  SoundWrapper::PostEvent(hoverAudio, spot->sceneObject);
  SoundWrapper::SetParameter(hoverAudio, "Distance", Length(apart) / islandDiagonal,
                             spot->sceneObject);
}

Vec3 WorldSpaceNavSpotCursor::HeroPosition() const {
  const Ref<Agent> hero = _squad ? _squad->HeroAgent() : Ref<Agent>();
  return hero ? hero->transform->Position() : transform->Position();
}

// Set-up and candidates

void WorldSpaceNavSpotCursor::Init(Ref<EnglishSquad> squad, Ref<Island> island, SpotHandler select,
                                   SpotHandler changed) {
  _squad = squad;
  selectAction = select;
  navSpotChangedAction = changed;
  if (mover) {
    mover->Init(island);
    mover->onPostMove.Add(this, &WorldSpaceNavSpotCursor::PostMove);
  }
  if (island) {
    if (island->navSpotter) candidates.reserve(island->navSpotter->navSpots.size());
    // One less than the size is the span between the centres of opposite edge cells: a 7 by 7
    // island gives 6 by 6, a diagonal of about 8.49. The minimum of 1 keeps the division in
    // NavspotHighlightAudio off zero on a single-cell island.
    Vec3 span = island->size - kOne;
    span.y = 0;
    islandDiagonal = std::max(Length(span), 1.0f);
  }
  sceneObject->SetActive(false);
}

void WorldSpaceNavSpotCursor::SetCandidates(const std::vector<Ref<NavSpot>>& spots) {
  candidates.assign(spots.begin(), spots.end());
  // Goes through the setter, so the owner hears that the choice is gone.
  if (_navSpot && std::ranges::find(candidates, _navSpot) == candidates.end()) navSpot({});
}

void WorldSpaceNavSpotCursor::SetCandidates(const std::vector<Ref<TargetNavSpot>>& markers) {
  candidates.clear();
  for (const Ref<TargetNavSpot>& marker : markers) {
    if (marker) candidates.push_back(marker->GetNavSpot());
  }
  if (_navSpot && std::ranges::find(candidates, _navSpot) == candidates.end()) navSpot({});
}

Ref<NavSpot> WorldSpaceNavSpotCursor::GetFlickTarget(Vec3 currentPos, Vec3 inputNormal) {
  return weighter.GetHighestWeighted<NavSpot>(currentPos, candidates, inputNormal);
}

Ref<NavSpot> WorldSpaceNavSpotCursor::GetNavSpot(Vec3 position) const {
  const Bounds probe(position, kSpotProbe);
  Ref<NavSpot> best;
  float bestDistance = kInfinity;
  for (const Ref<NavSpot>& spot : candidates) {
    if (!spot) continue;
    // Squared distances are enough for ranking. At a tie the earlier candidate stays.
    const float distance = SqrDistance(spot->bounds.center, position);
    if (distance < bestDistance && spot->bounds.Intersects(probe)) {
      best = spot;
      bestDistance = distance;
    }
  }
  return best;
}

// The stick

float WorldSpaceNavSpotCursor::ApplyDeadZone(float axis, float deadzone) {
  if (std::abs(axis) < deadzone) return 0;
  // Stretches what lies beyond the dead zone back to 0 to 1, so the output starts at zero without
  // a jump: 0.5 with a dead zone of 0.35 gives 0.15 / 0.65, about 0.23.
  return (axis < 0 ? -1.0f : 1.0f) * Clamp01(InverseLerp(deadzone, 1, std::abs(axis)));
}

float WorldSpaceNavSpotCursor::ComputeDeadzone(float complimentaryAxis) {
  // Runs from deadzoneMin with the other axis centred to deadzoneMax with it fully pushed.
  return Lerp(deadzoneMin, deadzoneMax, std::abs(ApplyDeadZone(complimentaryAxis, deadzoneMin)));
}

Vec3 WorldSpaceNavSpotCursor::ApplyDeadZone(Vec3 in) {
  const float x = ApplyDeadZone(in.x, ComputeDeadzone(in.z));
  const float z = ApplyDeadZone(in.z, ComputeDeadzone(in.x));
  // For a stick at (0.95, 0.3) the z dead zone is about 0.33, so z drops out and the ball runs
  // straight along x. The boost gives full speed from a raw length of about 0.91.
  return ClampLength(Normalized(Vec3(x, 0, z)) * Length(in) * kStickBoost, 1);
}

void WorldSpaceNavSpotCursor::SetMoveInput(Vec2 moveInput) {
  const Ref<LevelCamera> level = LevelCamera::Instance();
  const Ref<Camera> camera = level ? level->CameraRef() : Ref<Camera>();
  SetWorldInput(camera ? GetTopDownInputVector(*camera, moveInput)
                       : Vec3(moveInput.x, 0, moveInput.y));
}

void WorldSpaceNavSpotCursor::SetWorldInput(Vec3 worldInput) {
  const Vec3 v = ApplyDeadZone(worldInput);
  const float dt = Time::UnscaledDelta();
  if (Same(v, kZero)) {
    // previousVec is set only after two deflected frames in a row, so a single-frame twitch
    // releases nothing. A short gesture ends on its first centred frame. A longer one waits out
    // releaseTime, tested before this frame is added: at 60 frames a second it ends on the ninth
    // centred frame.
    if (!Same(input.previousVec, kZero) &&
        (input.time < maxFlickTime || input.releaseTime > releaseTime)) {
      OnInputReleased();
    }
    input.releaseTime += dt;
  } else {
    if (!receivedAnyInput) {
      // The first push jumps straight to a spot beside the hero in that direction.
      receivedAnyInput = true;
      if (!_navSpot) {
        navSpot(GetFlickTarget(HeroPosition(), Normalized(v)));
        // Holds the ball on the new spot for a moment, so the push that made the jump does not
        // roll it straight off.
        if (mover) mover->InvalidateInput(kFirstPushLockout);
        // Marks the jump as this gesture's move, so that letting go quickly does not flick a
        // second time.
        input.hasMoved = true;
      }
    }
    input.releaseTime = 0;
    // Keeps the frame before the latest one as the flick direction, since the last deflected
    // reading may already be on its way back to centre.
    input.previousVec = input.currentVec;
    input.time += dt;
  }
  input.currentVec = v;
  if (mover) mover->SetInput(v);
}

void WorldSpaceNavSpotCursor::UpdateNavSpot() {
  if (receivedAnyInput) {
    const Ref<NavSpot> under = mover ? GetNavSpot(mover->floorPosition()) : Ref<NavSpot>();
    if (under == _navSpot) return;
    // Written directly, not through the setter, because a snap here would pull the rolling ball to
    // the centre of each spot it enters.
    _navSpot = under;
    input.hasMoved = true;
    ReportChange(under);
  } else if (!requiresSomeInput) {
    // Repeated each frame until the first push, so the choice and the ball keep up with a walking
    // hero.
    navSpot(GetNavSpot(HeroPosition()));
  }
}

void WorldSpaceNavSpotCursor::OnInputReleased() {
  Ref<NavSpot> spot = _navSpot;
  if (!input.hasMoved) {
    // A flick: the gesture never reached another spot, so it jumps to the best one that way.
    const Vec3 from = spot ? spot->transform->Position()
                           : (mover ? mover->basePosition() : transform->Position());
    // When no candidate lies that way, the current spot stays and the ball returns to it.
    if (const Ref<NavSpot> flicked = GetFlickTarget(from, Normalized(input.previousVec)))
      spot = flicked;
  }
  if (spot) SoundWrapper::PostEvent("UI/InGame/TileHover", spot->sceneObject);
  navSpot(spot);
  // Comes last, because the flick above still needs previousVec and hasMoved.
  input.Clear();
}

// The frame

void WorldSpaceNavSpotCursor::Update() {
  Vec3 pos = HeroPosition();
  if (receivedAnyInput && mover) {
    // No UpdateNavSpot here: the mover's onPostMove has already called it for each frame in which
    // the ball moved.
    pos = mover->floorPosition();
  } else {
    UpdateNavSpot();
  }
  if (!icon) return;
  const Vec3 from = mover ? mover->transform->Position() : pos;
  const RaycastHit below =
      Physics::SphereCast(Ray(from, kDown), WorldSpaceCursorIcon::shadowProbeRadius,
                          WorldSpaceCursorIcon::shadowReach, LayerMaster::cursorShadowMask);
  // Takes the higher of the two heights, so a probe that touches something above the ball's floor
  // lifts the icon onto it.
  icon->UpdateFloorPos(below ? Vec3(pos.x, std::max(below.point.y, pos.y), pos.z) : pos);
}

// The cursor manager's calls

void WorldSpaceNavSpotCursor::SetActive(bool active) {
  // Reset first, so each showing starts out following the hero unless the branch below starts it
  // on the squad's spot.
  receivedAnyInput = false;
  navSpot({});
  if (active) {
    if (!icon) {
      const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
      const Ref<WorldSpaceCursorIconPool> pool =
          manager ? manager->worldSpaceCursorIconPool : Ref<WorldSpaceCursorIconPool>();
      icon = pool ? pool->GetInstance(_squad) : Ref<WorldSpaceCursorIcon>();
      if (icon) icon->UpdateFloorPos(HeroPosition());
      const Ref<NavSpot> own = _squad && _squad->navSpotOccupant
                                   ? _squad->navSpotOccupant->GetNavSpot()
                                   : Ref<NavSpot>();
      const Ref<Agent> hero = _squad ? _squad->HeroAgent() : Ref<Agent>();
      // The distance comes from the spot's own distance field at the hero's position, not from a
      // straight line.
      if (icon && !initAtHero && own && hero && own->distanceField &&
          own->distanceField->SampleDistance(hero->navPos) > kWalkedAway) {
        icon->UpdateFloorPos(own->transform->Position());
        navSpot(own);
        // Counts as input already given: Update then follows the ball instead of the hero, and the
        // first push rolls on from this spot instead of jumping.
        receivedAnyInput = true;
      }
    }
    // A ball that has never stood on the island (the cursor's first showing) starts at the hero,
    // not at the island's centre under the ground, where no push could ever move it.
    if (mover && !mover->hasFloor() && !_navSpot) mover->TeleportTo(HeroPosition());
    if (icon && icon->isNew()) {
      const Vec3 p = _navSpot ? _navSpot->transform->Position() : HeroPosition();
      icon->SetCurrentPos(p - kUp * kRiseFrom);
    }
  } else if (icon) {
    icon->Deactivate();
    icon = {};
  }
  // Drops a half-finished gesture, which could otherwise be released as a flick at the next
  // showing.
  input.Clear();
  sceneObject->SetActive(active);
}

void WorldSpaceNavSpotCursor::OnSelectButtonDown() {
  if (!selectAction || !_navSpot) {
    SoundWrapper::PostEvent(SoundID::uiError);
    return;
  }
  // Done before the owner is called, since a handler that switches the cursor off would clear both
  // the icon and the spot.
  if (icon) icon->SetTargetPos(_navSpot->transform->Position() - kUp * kRiseFrom, false);
  selectAction(_navSpot);
  // The icon stays and sinks into the chosen spot until the cursor manager switches the cursor off.
  sceneObject->SetActive(false);
}

void WorldSpaceNavSpotCursor::OnDestroy() {
  // Unhooked while the mover is still held, so that it cannot call back into a destroyed cursor.
  if (mover) mover->onPostMove.RemoveAllOf(this);
  // A cursor that goes with its squad while shown lets its marker fade back into the pool.
  if (icon) icon->Deactivate();
  icon = {};
  // Cleared without the setter, so the owner is not told of a change during teardown.
  _navSpot = {};
  candidates.clear();
  selectAction = {};
  navSpotChangedAction = {};
  mover = {};
}

}  // namespace skerwind

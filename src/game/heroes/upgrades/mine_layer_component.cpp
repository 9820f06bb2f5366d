/*
 * Runs the walk that brings a mine to its spot as an exclusive agent state. StartPlacing stores
 * the mine, target and callback and activates the state; LayingUpdate then steers by the spot's
 * distance field until the hero arrives or time runs out. Place throws the mine and switches the
 * state off, and the deactivation handler drops a mine still held and reports the end. An empty
 * proximityMine marks the mine as already thrown.
 */
#include "game/heroes/upgrades/mine_layer_component.h"

#include <utility>

#include "engine/content/content.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/combat_audio.h"
#include "game/units/melee/proximity_mine.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Torch/Throw"}};
}  // namespace

namespace skerwind {

DECLARE(MineLayerComponent) { FIELDS(attachmentTransform, defaultPlaceSound); }

void MineLayerComponent::Setup() {
  const Ref<Agent> owner = agent();
  mineLaying = AgentState::Create("MineLaying", owner->exclusives, {.exclusive = true});
  mineLaying->OnUpdate.Add(this, [this] { LayingUpdate(); });
  mineLaying->OnDeactivate.Add(this, [this] { LayingEnded(); });
}

const DistanceField* MineLayerComponent::distanceField() const {
  return navSpot ? navSpot->distanceField.get() : nullptr;
}

void MineLayerComponent::StartPlacing(const Ref<ProximityMine>& mine, const Ref<NavSpot>& spot,
                                      std::function<void()> ended, std::string sound) {
  onEnded = std::move(ended);
  audioOverride = std::move(sound);
  navSpot = spot;
  proximityMine = mine;
  targetPos = spot ? spot->navPos : NavPos();
  // Never quite the same spot twice, so that mines laid on one spot do not stack.
  if (targetPos.Valid()) targetPos.SetPos(targetPos.Pos() + Random::InsideUnitSphere() * 0.1f);
  if (mine && attachmentTransform) {
    const Quat rotation = mine->transform->LocalRotation();
    mine->transform->SetParent(attachmentTransform, Keep::LocalPose);
    mine->transform->SetLocalPosition(Vec3(0, -0.05f, 0.04f));
    mine->transform->SetLocalRotation(rotation);
  }
  // Comes last, because the state's handlers read the fields set above.
  mineLaying->SetActive(true);
}

void MineLayerComponent::LayingUpdate() {
  const Ref<Agent> owner = agent();
  Vec3 direction(0);
  // Starts far above placeRange, so that a missing field or an invalid position does not count as
  // arrival; the direction then stays zero until the walk limit passes.
  float distance = 10;
  if (const DistanceField* field = distanceField(); field && owner->navPos.Valid())
    field->Sample(owner->navPos, direction, distance);
  if (distance < placeRange) {
    Place(targetPos);
    mineLaying->SetActive(false);
    return;
  }
  if (mineLaying->TimeSinceActivation() <= kWalkLimit) {
    owner->walkDir = direction;
    owner->LookInDirection(direction, 720, 20);
    owner->movability = 0.1f;
    owner->speed = 0.6f * owner->maxSpeed;
    return;
  }
  // Too long on the way: the mine is tossed the last stretch, and lands short when that is far.
  PullTargetTowardsMine(kTossReach);
  Place(targetPos);
  if (owner->body) owner->body->StopStep();
  mineLaying->SetActive(false);
}

void MineLayerComponent::LayingEnded() {
  if (proximityMine) {
    PullTargetTowardsMine(kDropReach);
    Place(targetPos);
  }
  if (onEnded) {
    // Moved out and cleared before the call, so that the callback can start another placement
    // without its new onEnded being wiped.
    const std::function<void()> ended = std::move(onEnded);
    onEnded = nullptr;
    ended();
  }
}

void MineLayerComponent::PullTargetTowardsMine(float reach) {
  if (!proximityMine || !targetPos.Valid()) return;
  const Vec3 from = proximityMine->transform->Position();
  const Vec3 to = targetPos.WPos();
  const Vec3 offset = to - from;
  const float length = Length(offset);
  // With a reach of 0.5, a target 2 units away is scaled by 0.25 and ends 0.5 from the mine.
  // Nearer targets stay put, which also keeps a zero length out of the division.
  if (length > reach) targetPos.SetWPos(from + offset * (reach / length));
}

void MineLayerComponent::Place(const NavPos& navPos) {
  if (!proximityMine) return;
  const Ref<ProximityMine> mine = proximityMine;
  // Cleared before the state is switched off, or LayingEnded would find the mine and place it a
  // second time.
  proximityMine = {};
  mine->Throw(navPos);
  if (mineLaying) mineLaying->SetActive(false);
  CombatAudio::Request(audioOverride.empty() ? defaultPlaceSound : audioOverride, sceneObject);
  audioOverride.clear();
}

}  // namespace skerwind

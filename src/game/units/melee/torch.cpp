/*
 * Flies a pooled torch to a house and tells the house of both the throw and the landing. Shoot
 * launches the projectile and fixes the heading, then Update follows it until it arrives, plays
 * the impact and hands the torch back to the pool. The thrown flag keeps Update idle between
 * flights, and enabling the torch clears it again for the next use.
 */
#include "game/units/melee/torch.h"

#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/village/house.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/ranged/simple_projectile.h"
#include "game/world/camera/camera_motion.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Torch/Throw"}};
}  // namespace

namespace skerwind {

DECLARE(Torch) {
  FIELDS(projectileGravityScale, rotationSpeed, throwSound, impactParticle, impactAudioID,
         cameraShake);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"throwSound", "impactAudioID"});
}

// Constructor and destructor are defined here because the header only declares SimpleProjectile,
// and its unique_ptr needs the full type.
Torch::Torch() : projectile(std::make_unique<SimpleProjectile>()) {}
Torch::~Torch() = default;

void Torch::OnInstantiate() { solver = GetComponent<HeightBasedProjectileSolver>().Get(); }

void Torch::OnEnable() { thrown = false; }

void Torch::Shoot(Vec3 start, const Ref<House>& target) {
  house = target;
  // Spreads the landing points by up to 0.1 sideways; the height is left alone so the torch still
  // ends level with its target.
  Vec3 jitter = Random::InsideUnitSphere() * 0.1f;
  jitter.y = 0;
  const Vec3 end = (target ? target->worldTargetPos : start) + jitter;
  if (solver) projectile->Launch(start, end, projectileGravityScale * Physics::kGravity.y, *solver);
  transform->SetPosition(start);
  Vec3 heading = end - start;
  heading.y = 0;
  // A heading shorter than 0.0001 can't be normalised reliably, so such a throw starts unrotated.
  initialQuat =
      Dot(heading, heading) > 1e-8f ? LookRotation(Normalized(heading), Vec3(0, 1, 0)) : Quat();
  if (target) target->TorchThrow(Ref<Component>(this));
  SoundWrapper::PostEvent(throwSound, sceneObject);
  ReturnToParent();
  thrown = true;
}

void Torch::Update() {
  if (!thrown) return;
  projectile->Update();
  transform->SetPosition(projectile->position());
  // Worked out from the launch time instead of added up, so the frame rate does not alter it: half
  // a second at 500 gives 250. Multiplying on the right turns the torch about its own x axis.
  const float spin = (Time::Now() - projectile->launchTime()) * rotationSpeed;
  transform->SetRotation(initialQuat * AngleAxis(spin, Vec3(1, 0, 0)));
  if (!projectile->hasArrived()) return;
  if (!impactAudioID.empty()) SoundWrapper::PostEvent(impactAudioID, sceneObject);
  if (const Ref<CameraShaker> shaker = CameraShaker::Instance()) shaker->ShakeOnce(cameraShake);
  // A burst of sparks of its own, which ends itself; the torch goes back to the pool at once.
  if (impactParticle) Instantiate(impactParticle, transform->Position(), Quat());
  if (house) house->TorchLand(Ref<Component>(this));
  thrown = false;
  ReturnToPool();
}

}  // namespace skerwind

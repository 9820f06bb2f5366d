#include "game/units/death.h"

#include "game/foundation/audio/sound_wrapper.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/combat_audio.h"

namespace skerwind {

DECLARE(Death) {
  FIELDS(deathSound, deathSound2);
  declare.template Operation<static_cast<void (Death::*)()>(&Death::Die)>("Die");
}

namespace {

constexpr float kSnapDistanceSquared = 0.04f;

}  // namespace

void Death::Setup() {
  const Ref<Agent> owner = agent();
  owner->deadState->OnActivate.Add(this, [this] { OnDead(); });
  owner->deadState->OnUpdate.Add(this, [this] { transform->SetPosition(agent()->wPos); });
}

void Death::OnDead() {
  const Ref<Agent> owner = agent();
  if (!owner->groundedState->IsActive()) return;
  SoundWrapper::PostEvent(deathSound, sceneObject);
  SoundWrapper::PostEvent(deathSound2, sceneObject);
  owner->PlayAnimation("Death");
  owner->SetMoveAnimate(false);
  if (owner->body) owner->body->sliding->SetActive(true);
}

void Death::Die() {
  const Ref<Agent> owner = agent();
  Die(owner ? owner->navPos : NavPos());
}

void Death::Die(NavPos p) {
  const Ref<Agent> owner = agent();
  if (done || !owner) return;
  done = true;
  if (!p.Valid()) {
    if (const Ref<NavigationMesh> mesh = NavigationMesh::Instance()) {
      const NavPos nearest(*mesh, transform->Position(), true, 1);
      const Vec3 offset = nearest.WPos() - transform->Position();
      if (Dot(offset, offset) < kSnapDistanceSquared) p = nearest;
    }
  }
  if (p.Valid()) LeaveRemains(p);
  owner->FinalDeath();
}

void Death::LeaveRemains(const NavPos&) {
  // Corpses and stains come with the island's painters; until then the stain is only heard.
  const Ref<Agent> owner = agent();
  if (owner->faction) CombatAudio::RequestFootstep(owner->faction->bloodStainSound, sceneObject);
}

}  // namespace skerwind

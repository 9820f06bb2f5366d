#include "game/units/death.h"

#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/corpses/corpse_manager.h"
#include "game/render/effects/reusable_effect.h"
#include "game/render/island/painter.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/render/units/sprite_animator.h"
#include "game/squads/core/faction.h"
#include "game/units/agent.h"
#include "game/units/body.h"
#include "game/units/combat_audio.h"
#include "game/units/mesh_painter.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/English/Militia/Die"},
    {engine::RequireContent::Kind::Sound, "Sfx/Juice/Impact"}};
}  // namespace

namespace skerwind {

DECLARE(Death) {
  FIELDS(deathSound, deathSound2);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound}, {"deathSound", "deathSound2"});
  declare.template Operation<static_cast<void (Death::*)()>(&Death::Die)>("Die");
}

namespace {

constexpr float kSnapDistanceSquared = 0.04f;
constexpr float kDecalSize = 10;  ///< Times the unit's radius.

}  // namespace

namespace {

Ref<CorpseManager> CorpsesOn(const NavPos& at) {
  const NavigationMesh* mesh = at.GetNavigationMesh();
  return mesh ? mesh->GetComponent<CorpseManager>() : Ref<CorpseManager>();
}

/// The island the unit died on, for its painter; none on a skirmish's bare field.
Ref<Island> IslandOf(const Ref<Agent>& owner) {
  Ref<Island> island = owner->faction ? owner->faction->island() : Ref<Island>();
  const NavigationMesh* mesh = owner->navPos.GetNavigationMesh();
  if (!island && mesh && mesh->OnIsland()) island = mesh->GetComponentInParent<Island>();
  return island;
}

void PaintIslandBlood(const Ref<Agent>& owner, Vec3 at) {
  if (const Ref<Island> island = IslandOf(owner); island && island->painter)
    island->painter->PaintBlood(at);
}

}  // namespace

void Death::Setup() {
  const Ref<Agent> owner = agent();
  MakeBloodDecal(owner);
  // The corpse object of this kind of unit is made before the fighting, not at the first death.
  if (const Ref<CorpseManager> corpses = CorpsesOn(owner->navPos))
    corpses->RegisterCorpse(owner->spriteAnimator);
  owner->deadState->OnActivate.Add(this, [this] { OnDead(); });
  owner->deadState->OnUpdate.Add(this, [this] { transform->SetPosition(agent()->wPos); });
}

void Death::MakeBloodDecal(const Ref<Agent>& owner) {
  if (bloodDecal) return;
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  if (!prefabs || !prefabs->bloodDecal) return;
  // The island whose mesh the unit stands on: a skirmish's sides belong to no island of their own.
  const Ref<Island> island = IslandOf(owner);
  if (!island) return;
  // Under the run, so that a replay's wipe takes it; an island that is not being played keeps it.
  bloodDecal = Instantiate(prefabs->bloodDecal,
                           island->runContainer ? island->runContainer : island->transform);
}

void Death::OnDead() {
  const Ref<Agent> owner = agent();
  if (!owner->groundedNow) return;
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
  // Once the unit has been counted out (its linger ran out, or the sea took it), a late event of
  // its clip lays no second body.
  if (done || !owner || owner->FinalDeathDone()) return;
  done = true;
  if (!p.Valid()) {
    if (const Ref<NavigationMesh> mesh = NavigationMesh::Instance()) {
      const NavPos nearest(*mesh, transform->Position(), true, 1);
      const Vec3 offset = nearest.WPos() - transform->Position();
      if (Dot(offset, offset) < kSnapDistanceSquared) p = nearest;
    }
  }
  // The remains are for the eye: should they fail, the unit is still removed, or the level would
  // wait for it.
  try {
    if (p.Valid()) {
      LeaveRemains(p);
    } else {
      PaintIslandBlood(owner, transform->Position());
    }
  } catch (const std::exception& error) {
    Log::Error("A unit's remains could not be laid: {} ({})", error.what(), owner->Name());
  }
  owner->FinalDeath();
}

void Death::LeaveRemains(NavPos p) {
  const Ref<Agent> owner = agent();
  // Exactly under the body, which may have slid on from where its feet last stood.
  p.SetWPos(transform->Position());
  const Vec3 w = p.WPos();
  const Vec3 n = p.GetNormal();
  if (const Ref<CorpseManager> corpses = CorpsesOn(p)) {
    // Flat on the ground, the head roughly the way the unit faced.
    const Vec3 up = -transform->Forward() + Random::InsideUnitSphere();
    const Quat lying = LookRotation(n, up) * AngleAxis(90, Vec3(1, 0, 0));
    corpses->AddCorpse(Trs(w, lying, transform->LocalScale()), owner->spriteAnimator, p);
  }
  if (const Ref<PrefabManager> prefabs = PrefabManager::Instance()) {
    if (prefabs->bloodStain) prefabs->bloodStain->PlayAt(w, n);
  }
  if (owner->faction) CombatAudio::RequestFootstep(owner->faction->bloodStainSound, sceneObject);
  // The island's blood is its decals; a deck keeps its blood in the colours of its planks.
  const NavigationMesh* mesh = p.GetNavigationMesh();
  if (mesh && mesh->OnIsland()) {
    // Stamps need the level's spare stamp meshes; a level always has them.
    if (bloodDecal && SpriteStamperPool::Instance())
      bloodDecal->Stamp(p, kDecalSize * owner->Radius());
    PaintIslandBlood(owner, w);
  } else if (mesh) {
    if (const Ref<MeshPainter> painter = mesh->GetComponent<MeshPainter>()) painter->Paint(w);
  }
}

}  // namespace skerwind

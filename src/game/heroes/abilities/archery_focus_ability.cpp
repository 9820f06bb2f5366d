/*
 * Turns one order into a volley: `DoTargetedAction` picks the archers free to act, sorts them
 * across the line of fire and hands each a column of `AimGrid`. Each `ArcheryFocusComponent` then
 * looses its arrows on its own timer while its exclusive `focus` state is open. `VolleyCheck` runs
 * on the updates of `active`, warns enemies near the spot and ends the ability once no component
 * is focused any more. Arrows carry a callback to the ability, so the splash at a landing does not
 * depend on the archer who shot.
 */
#include "game/heroes/abilities/archery_focus_ability.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/time.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/scene/layer_master.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/render/effects/dust_particles.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/agent_enumerators.h"
#include "game/units/ranged/archery.h"
#include "game/units/ranged/shootable.h"
#include "game/units/ranged/trajectory_utility.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UPGRADES/COMMON/TOOLTIPS/VOLLEY_TOO_FEW"},
    {engine::RequireContent::Kind::Sound, "Stun/Hit"},
    {engine::RequireContent::Kind::Sound, "Stun/Kill"}};
}  // namespace

namespace skerwind {

DECLARE(ArcheryFocusComponent) {}
DECLARE(ArcheryFocusAbility) { FIELDS(levelSettings); }

// One archer

void ArcheryFocusComponent::MaybeSetup() {
  // The state is made once and kept for later volleys. When the archer has no `aiming` state yet,
  // `focus` stays empty and the next volley tries again.
  if (focus) return;
  const Ref<Archery> archery = Manager();
  if (!archery || !archery->aiming) return;
  focus = AgentState::Create("FocusFire", archery->aiming, {.exclusive = true});
  focus->OnActivate.Add(this, [this] { timer = Time::Now() + kFirstShot; });
  focus->OnUpdate.Add(this, [this] { FocusUpdate(); });
  // However the state closes, the copied settings go with it: `ammo` is 0 and the calculator is
  // empty until the next `ShootAt`.
  focus->OnDeactivate.Add(this, [this] {
    settings = Settings();
    focusAbility = {};
  });
}

// The volley is stored before the state opens, because `FocusUpdate` closes the state as soon as
// it finds no calculator. An archer without a `focus` state is passed over here, and `VolleyCheck`
// then drops him, as `IsFocused` is false for him.
void ArcheryFocusComponent::ShootAt(Ref<ArcheryFocusAbility> ability, const Settings& volley,
                                    Vec3 firstAim, Vec3 step) {
  const Ref<Archery> archery = Manager();
  if (!archery || !archery->brainState || !archery->brainState->IsActive() || !focus) return;
  settings = volley;
  targetPos = firstAim;
  targetDelta = step;
  focusAbility = ability;
  focus->SetActive(true);
}

void ArcheryFocusComponent::FocusUpdate() {
  const Ref<Archery> archery = Manager();
  // Aim is renewed on every update, also between shots. When it fails, this archer's volley ends
  // and his remaining arrows are not shot.
  if (!archery || !settings.trajectoryCalculator ||
      !archery->AimAt(*settings.trajectoryCalculator, targetPos, Vec3(0))) {
    focus->SetActive(false);
    return;
  }
  // At most one arrow leaves per update. The timer advances from the planned time and not from
  // now, so a slow frame does not shift the rhythm: activated at 10.0, the shots fall due at 10.5,
  // 10.7 and 10.9.
  if (Time::Now() <= timer) return;
  // An archer who has had no mark of his own yet would loose arrows that meet nothing; a volley
  // falls on open ground, as a shot in the open does.
  if (archery->target.mask0 == LayerMask() && archery->target.mask1 == LayerMask())
    archery->target.mask0 = archery->target.mask1 = LayerMask(LayerMaster::arrowLow);
  const Ref<Shootable> shot =
      archery->Shoot(archery->aimDir, settings.trajectoryCalculator->settings);
  if (const Ref<Arrow> arrow = shot.As<Arrow>(); arrow && focusAbility)
    focusAbility->ModifyArrow(*arrow);
  settings.ammo -= 1;
  if (settings.ammo <= 0) {
    focus->SetActive(false);
    return;
  }
  targetPos += targetDelta;
  timer += kShotInterval;
}

// The volley

std::vector<std::vector<Vec3>> ArcheryFocusAbility::AimGrid(Vec3 target, Vec3 direction,
                                                            Vec3 tangent, int count, int ammo) {
  // The grid is centred on `target` both ways. Three archers are 0.3 apart, at -0.3, 0 and 0.3
  // along `tangent`; five arrows are 0.2 apart, from -0.4 to 0.4 along `direction`, so the nearest
  // row is shot first. Both vectors must have unit length here.
  const Vec3 across = tangent * GridStep(count);
  const Vec3 along = direction * GridStep(ammo);
  std::vector<std::vector<Vec3>> grid(count);
  for (int i = 0; i < count; ++i) {
    Vec3 aim = target - across * ((count - 1) * 0.5f - i) - along * ((ammo - 1) * 0.5f);
    for (int k = 0; k < ammo; ++k, aim += along) grid[i].push_back(aim);
  }
  return grid;
}

Vec3 ArcheryFocusAbility::SquadCentre() const {
  const Ref<EnglishSquad> owner = squad();
  return owner ? owner->bounds.center : Vec3(0);
}

void ArcheryFocusAbility::DoSquadSpawnAction_Implementation() {
  NavSpotTargetableAbility::DoSquadSpawnAction_Implementation();
  // The level's settings are copied at spawn, and `at` throws when the level has no entry.
  settings = levelSettings.at(upgradeLevel);
  const Ref<EnglishSquad> owner = squad();
  if (owner && owner->hero && owner->hero->voice) {
    startAudioId = HeroVoice::AtLevel(owner->hero->voice->archeryFocusStartAudioId, upgradeLevel);
    stopAudioId = HeroVoice::AtLevel(owner->hero->voice->archeryFocusStopAudioId, upgradeLevel);
  }
  if (active) active->OnUpdate.Add(this, [this] { VolleyCheck(); });
}

bool ArcheryFocusAbility::IsBlocked() const {
  const Ref<EnglishSquad> owner = squad();
  // A squad of one cannot fire a volley. `GetNotificationTerm` uses the same limit, so its text
  // agrees with the block.
  return ActiveAbility::IsBlocked() || !owner || owner->livingAgents.size() < 2;
}

std::string ArcheryFocusAbility::GetNotificationTerm(std::optional<std::string>& paramName,
                                                     std::optional<std::string>& paramValue) const {
  const Ref<EnglishSquad> owner = squad();
  if (owner && owner->livingAgents.size() > 1)
    return NavSpotTargetableAbility::GetNotificationTerm(paramName, paramValue);
  paramName.reset();
  paramValue.reset();
  return "UPGRADES/COMMON/TOOLTIPS/VOLLEY_TOO_FEW";
}

void ArcheryFocusAbility::DoTargetedAction(Ref<NavSpot>, Ref<NavSpot> target) {
  navSpot = target;
  const Ref<EnglishSquad> owner = squad();
  const Ref<ArcherSquadCoordinator> archers =
      owner ? owner->GetComponentInChildren<ArcherSquadCoordinator>(Inactive::Include)
            : Ref<ArcherSquadCoordinator>();
  if (!archers || !target) return;
  targetPos = target->navPos.Pos();
  const Vec3 centre = SquadCentre();
  const Vec3 delta = targetPos - centre;
  // Height is left out, so the grid lies level even when the target is above or below the squad.
  // `tangent` is the level right angle to it: (0, 0, 1) gives (1, 0, 0).
  direction = Normalized(Vec3(delta.x, 0, delta.z));
  tangent = Vec3(direction.z, 0, -direction.x);
  components.clear();
  const float flight =
      settings.trajectoryCalculator ? settings.trajectoryCalculator->Sample(delta).impactTime() : 0;
  // For a flight of 1.5 s the warning starts 1.3 s after activation, just ahead of the first
  // possible landing. The end, 2.5 s, is counted from deactivation instead, which leaves the last
  // arrows time to come down.
  threatStartTime = flight - 0.2f;
  threatEndTime = flight + 1;
  for (const Ref<Archery>& archer : archers->archers) {
    if (!archer || !archer->brainState || !archer->brainState->IsActive()) continue;
    Ref<ArcheryFocusComponent> part = archer->GetComponent<ArcheryFocusComponent>();
    if (!part) part = archer->sceneObject->AddComponent<ArcheryFocusComponent>();
    part->MaybeSetup();
    part->order = Dot(tangent, archer->transform->Position() - centre);
    // Keeps `components` in ascending `order`. Column 0 lies furthest against `tangent`, so each
    // archer shoots at the column on his own side and the paths do not cross.
    const auto at = std::ranges::find_if(
        components, [&](const Ref<ArcheryFocusComponent>& c) { return !(c->order < part->order); });
    components.insert(at, part);
  }
  count = static_cast<int>(components.size());
  const int ammo = settings.ammo;
  if (count > 0 && ammo > 0) {
    const std::vector<std::vector<Vec3>> grid = AimGrid(targetPos, direction, tangent, count, ammo);
    const Vec3 step = direction * GridStep(ammo);
    for (int i = 0; i < count; ++i)
      components[i]->ShootAt(Ref<ArcheryFocusAbility>(this), settings, grid[i].front(), step);
  }
  // From here the two vectors hold grid steps and no longer unit lengths, so this must follow
  // `AimGrid`, which scales them itself. The lower bound of 1 keeps `GridStep` from dividing by
  // zero when nobody shoots.
  tangent *= GridStep(std::max(count, 1));
  direction *= GridStep(std::max(ammo, 1));
  if (const Ref<Agent> hero = owner->HeroAgent())
    SoundWrapper::PostEvent(startAudioId, hero->sceneObject);
}

void ArcheryFocusAbility::VolleyCheck() {
  const Ref<EnglishSquad> owner = squad();
  if (owner && owner->faction && active->TimeSinceActivation() > threatStartTime) {
    for (const Ref<Agent>& enemy :
         AgentEnumerators::GetStaticListRadius(targetPos, targetRadius, owner->faction->enemy)) {
      if (enemy && enemy->rangeWorry) enemy->rangeWorry->PoseThreat(*this);
    }
  }
  // Goes from the back, so that erasing an entry does not move those still to be checked. A volley
  // that no archer joined has an empty list and ends here at its first check.
  for (size_t i = components.size(); i-- > 0;) {
    if (!components[i] || !components[i]->IsFocused()) components.erase(components.begin() + i);
  }
  if (!components.empty()) return;
  if (owner) {
    if (const Ref<Agent> hero = owner->HeroAgent())
      SoundWrapper::PostEvent(stopAudioId, hero->sceneObject);
  }
  OnEnded();
}

void ArcheryFocusAbility::OnEffectEnded() {
  OnEnded();
  navSpot = {};
}

void ArcheryFocusAbility::ModifyArrow(Arrow& arrow) {
  arrow.onHitGround = [self = Ref<ArcheryFocusAbility>(this)](Ref<Arrow> landed) {
    if (self) self->OnArrowHitGround(landed);
  };
  // The volley's blow comes on top of the arrow's own, while the splash in `OnArrowHitGround` uses
  // the volley's alone.
  arrow.attackSettings = arrow.attackSettings + settings.attackSettings;
}

void ArcheryFocusAbility::OnArrowHitGround(Ref<Arrow> arrow) {
  const Ref<EnglishSquad> owner = squad();
  if (!arrow || !owner || !owner->faction) return;
  const Vec3 at = arrow->transform->Position();
  // Everyone in reach, both sides, nearest first.
  std::vector<Ref<Agent>> near =
      AgentEnumerators::GetStaticListRadiusSorted(at, kSplashRadius, owner->faction);
  const std::vector<Ref<Agent>>& theirs =
      AgentEnumerators::GetStaticListRadiusSorted(at, kSplashRadius, owner->faction->enemy);
  near.insert(near.end(), theirs.begin(), theirs.end());
  std::ranges::stable_sort(near, {}, [&](const Ref<Agent>& a) {
    return a ? SqrDistance(a->wPos, at) : std::numeric_limits<float>::max();
  });
  if (const Ref<DustParticles> dust = DustParticles::Instance())
    dust->SpawnParticles(at, Vec3(0, 1, 0));
  const AttackSettings& base = settings.attackSettings;
  // The blow weakens from victim to victim: damage goes 0.3, 0.09, 0.027 of the base, knockback 1,
  // 0.5, 0.25 and stun 1, 0.7, 0.49. A dead or missing entry does not weaken it, but still uses up
  // one of the `kSplashVictims` places.
  float damage = base.damage * 0.3f;
  float knockback = base.knockback;
  float stun = base.stun;
  for (size_t k = 0; k < near.size() && k < static_cast<size_t>(kSplashVictims); ++k) {
    const Ref<Agent> victim = near[k];
    if (!victim || victim->IsDead()) continue;
    AttackSettings blow{damage, knockback, base.launchImpulse, stun};
    // The squad's own side takes no damage and only part of the stun and knockback, yet still
    // weakens the blow for those further out.
    if (victim->faction == owner->faction) {
      blow.damage = 0;
      blow.stun *= 0.2f;
      blow.knockback *= 0.3f;
    }
    const Vec3 hitAt =
        victim->WChestPos() + Normalized(at - victim->WChestPos()) * (victim->Radius() * 0.5f);
    victim->DealDamage(Attack(blow, victim->wPos - at, hitAt, Ref<Component>(this), owner, "Stun"));
    damage *= 0.3f;
    knockback *= 0.5f;
    stun *= 0.7f;
  }
}

// The warning raiders near the spot get

Vec3 ArcheryFocusAbility::GetPos(const Ref<Agent>&) { return SquadCentre(); }

Vec3 ArcheryFocusAbility::GetThreatDir(const Ref<Agent>& victim) {
  // Points from the victim to the squad and is tilted upwards; with both at one height it rises at
  // 45 degrees.
  return Normalized(SquadCentre() - victim->wPos) + Vec3(0, 1, 0);
}

float ArcheryFocusAbility::GetThreatDistance(const Ref<Agent>& victim) {
  // This is the squared distance: a squad 3 units away gives 9.
  return SqrDistance(SquadCentre(), victim->wPos);
}

bool ArcheryFocusAbility::GetTreatValid(const Ref<Agent>& victim) {
  return active && active->TimeSinceDeactivation() < threatEndTime &&
         SqrDistance(victim->wPos, targetPos) < targetRadius * targetRadius;
}

}  // namespace skerwind

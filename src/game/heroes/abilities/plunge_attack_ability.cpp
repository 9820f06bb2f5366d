/*
 * Sends a squad leaping from its spot onto a lower one and ends the ability when the first man
 * lands. Spawning prepares what a plunge needs: the solver, the height limit of the drop targeter
 * and a private copy of the level's blast. An order then measures every man's distance to the
 * target, gives those in reach a take-off point, a landing point and a delay, and hands them to
 * their plunge components. Landings and a timeout share one callback, so whichever comes first
 * closes the ability.
 */
#include "game/heroes/abilities/plunge_attack_ability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/math/random.h"
#include "game/heroes/abilities/cliff_drop_targeter.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/core/squad_mover.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/explosion.h"
#include "game/units/melee/plunge_attack_component.h"
#include "game/units/ranged/projectile_math.h"
#include "game/units/swordsman.h"

namespace skerwind {

DECLARE(PlungeAttackAbility) {
  FIELDS(landPositionError, timeout, levelSettings);
  OPERATIONS(OnAgentLanded);
}

namespace {

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

float AtLevel(const std::vector<float>& table, int level) {
  // An empty table adds nothing, and a level past the end reads the last entry: level 5 of a
  // three-entry table reads index 2.
  if (table.empty()) return 0;
  return table.at(std::clamp(level, 0, static_cast<int>(table.size()) - 1));
}

}  // namespace

float PlungeAttackAbility::JumpDelay(float d, float nearest, float farthest) {
  // A lone jumper, or men equally far away, would otherwise make the division below divide by
  // zero. With nearest 1 and farthest 3, a man at 2 waits half of 0.6, which is 0.3 seconds.
  if (farthest <= nearest) return kLongestDelay;
  return std::clamp((d - nearest) / (farthest - nearest), 0.0f, 1.0f) * kLongestDelay;
}

void PlungeAttackAbility::DoSquadSpawnAction_Implementation() {
  NavSpotTargetableAbility::DoSquadSpawnAction_Implementation();
  projectileSolver = GetComponent<IProjectileSolver>().Get();
  const Settings& level = levelSettings.at(upgradeLevel);
  if (const Ref<CliffDropTargeter> cliff = GetComponent<CliffDropTargeter>())
    cliff->maxDropHeight = level.maxHeight;
  // A repeated spawn drops the earlier copy first. A level without a blast then leaves
  // explosionDef null, and that null is what the jumpers are given.
  if (explosionDef) Destroy(explosionDef);
  explosionDef = {};
  if (!level.explosion) return;
  // The bonuses below are added to a copy, so the definition held in levelSettings keeps its own
  // numbers for the next squad.
  explosionDef = Instantiate(level.explosion);
  const Ref<EnglishSquad> owner = squad();
  const Ref<Agent> soldier = owner ? owner->MinionPrefab() : Ref<Agent>();
  const Ref<Swordsman> sword = soldier ? soldier->GetComponent<Swordsman>() : Ref<Swordsman>();
  if (sword && owner) {
    explosionDef->damage += 2 * AtLevel(sword->damageLevels, owner->level);
    explosionDef->maxStun += 2 * AtLevel(sword->stunLevels, owner->level);
  }
}

void PlungeAttackAbility::DoTargetedAction(Ref<NavSpot> heroNavSpot, Ref<NavSpot> target) {
  const Ref<EnglishSquad> owner = squad();
  if (!owner || !heroNavSpot || !target) return;
  const Vec3 h = heroNavSpot->transform->Position();
  const Vec3 t = target->transform->Position();
  const Vec3 dir = Normalized(Flat(t - h));
  const float drop = h.y - t.y;

  std::vector<float> distances;
  float nearest = std::numeric_limits<float>::max();
  float farthest = std::numeric_limits<float>::lowest();
  for (const Ref<Agent>& agent : owner->agents) {
    // A missing agent still takes an entry, because the second loop pairs distances[i] with
    // agents[i]. Infinity keeps him out of nearest and farthest.
    const float d = agent ? Length(Flat(agent->transform->Position() - t)) : INFINITY;
    distances.push_back(d);
    if (d * d > kJumpReach * kJumpReach) continue;
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  const Ref<Agent> hero = owner->HeroAgent();
  for (size_t i = 0; i < owner->agents.size(); ++i) {
    const Ref<Agent> agent = owner->agents[i];
    const float d = distances[i];
    if (!agent || d > kJumpReach) continue;  // the others stay on top
    const Ref<PlungeAttackComponent> plunge = agent->GetComponent<PlungeAttackComponent>();
    if (!plunge) continue;
    Vec3 rel = owner->GetRelativePositionInBounds(agent);
    rel.y = 0;
    // Only the sideways part of his place in the squad is kept, so the men leave the edge in a
    // line. With dir (1,0,0) and rel (2,0,1), across is (0,0,1).
    const Vec3 across = rel - dir * Dot(rel, dir);
    const Vec3 jumpOff = h + dir + across;
    // The squad lands at half its usual spacing, and the scatter grows with height: a drop of 2
    // gives a radius of 0.3 * 2 = 0.6.
    Vec3 landing =
        target->navPos.Pos() + rel * 0.5f + Random::InsideUnitSphere() * (landPositionError * drop);
    const Vec3 back = agent->transform->Position() - landing;
    // Moves the landing up to 0.1 back towards the jumper. The minimum stops it from passing him,
    // and the check avoids normalizing a zero vector.
    if (Length(back) > 0) landing += Normalized(back) * std::min(0.1f, Length(back));
    NavPos landPos = target->navPos;
    landPos.SetPos(landing);
    std::string sound = PlungeAttackComponent::soundLaunchID;
    if (agent == hero && owner->hero && owner->hero->voice) {
      const std::string own =
          HeroVoice::AtLevel(owner->hero->voice->plungeJumpSounds, upgradeLevel);
      if (!own.empty()) sound = own;
    }
    plunge->DoPlungeAttack(jumpOff, landPos, rel, projectileSolver, explosionDef, sound,
                           JumpDelay(d, nearest, farthest));
    // Removing first leaves one subscription per man, however often the squad plunges.
    plunge->OnLanded.RemoveAllOf(this);
    plunge->OnLanded.Add(this, &PlungeAttackAbility::OnAgentLanded);
  }
  SquadMover::MoveToDirect(owner, target, false);
  // A timer left from an earlier plunge would otherwise end this one too soon.
  CancelCalls(&PlungeAttackAbility::OnAgentLanded);
  CallAfter(timeout, &PlungeAttackAbility::OnAgentLanded);
}

void PlungeAttackAbility::OnAgentLanded() {
  // Later landings and the timeout still call this after the first landing, and must not end the
  // ability twice.
  if (isActive()) OnEnded();
}

void PlungeAttackAbility::OnDestroy() {
  if (const Ref<EnglishSquad> owner = squad()) {
    for (const Ref<Agent>& agent : owner->agents) {
      const Ref<PlungeAttackComponent> plunge =
          agent ? agent->GetComponent<PlungeAttackComponent>() : Ref<PlungeAttackComponent>();
      if (plunge) plunge->OnLanded.RemoveAllOf(this);
    }
  }
  if (explosionDef) Destroy(explosionDef);
  NavSpotTargetableAbility::OnDestroy();
}

}  // namespace skerwind

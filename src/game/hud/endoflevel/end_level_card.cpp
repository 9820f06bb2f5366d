/*
 * Runs a result card from its own animation clip. Prepare looks up the line-ups and the animator,
 * fills the line-ups and switches the card on; from there the clip's marks post sounds and start
 * the line-up routines. Each of those routines is wrapped in PauseRoutine, which freezes the clip,
 * so Playing stays true until the reveal is over and the clip has run out.
 */
#include "game/hud/endoflevel/end_level_card.h"

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/hud/endoflevel/end_level_hero_lineup.h"
#include "game/hud/endoflevel/enemy_lineup.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/VictorySplash"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/VictoryDespawn"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/EnemyFaceCard"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/VictoryCoin"}};
}  // namespace

namespace skerwind {

DECLARE(EndLevelCard) {
  FIELDS(coin, coinFlair, victoryAppearAudio, disappearAudio);
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound},
                     {"victoryAppearAudio", "disappearAudio"});
  OPERATIONS(VictorySplash, EnemyLineupStart, DisappearStart, PlayCointSound, StartKillStats,
             StartHeroLineupStats);
}

// Without an animator this is false, so a caller that waits on it goes straight on.
bool EndLevelCard::Playing() const { return animator && animator->NormalizedTime() < 1; }

void EndLevelCard::Prepare(Ref<LevelNode> node) {
  // The children are searched even while switched off, and only until an animator has been found;
  // later calls reuse the same references.
  if (!animator) {
    enemyLineup = GetComponentInChildren<EnemyLineup>(Inactive::Include);
    heroLineup = GetComponentInChildren<EndLevelHeroLineup>(Inactive::Include);
    animator = GetComponent<Animator>();
  }
  if (heroLineup) heroLineup->Prepare(node);
  sceneObject->SetActive(true);
  if (enemyLineup) enemyLineup->Prepare();
}

void EndLevelCard::VictorySplash() { SoundWrapper::PostEvent(victoryAppearAudio); }

void EndLevelCard::EnemyLineupStart() { SoundWrapper::PostEvent(showEnemyLineupAudio); }

void EndLevelCard::DisappearStart() { SoundWrapper::PostEvent(disappearAudio); }

void EndLevelCard::PlayCointSound() { SoundWrapper::PostEvent(coinAudio); }

void EndLevelCard::StartKillStats() {
  if (enemyLineup) StartRoutine(PauseRoutine(enemyLineup->EndOfLevelRoutine()));
}

void EndLevelCard::StartHeroLineupStats() {
  if (heroLineup) StartRoutine(PauseRoutine(heroLineup->Routine()));
}

Routine<> EndLevelCard::PauseRoutine(Routine<> inner) {
  // At speed 0 the clip's time stands still, and that is what holds Playing true while inner runs.
  if (animator) animator->speed = 0;
  while (inner.Step()) co_yield NextFrame{};
  if (animator) animator->speed = 1;
}

}  // namespace skerwind

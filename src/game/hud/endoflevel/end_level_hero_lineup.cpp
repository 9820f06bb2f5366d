/*
 * Fills a row of pooled portraits from the island's player squads and reveals the fallen one at a
 * time. Prepare comes first: it decides which markers are on, and Routine later reads the dead
 * marker back from each icon in use. A card steps Routine inside its own pause, while
 * AnimatedRoutine plays the row's own clip around it, with DoLineup as the clip's signal to hold.
 */
#include "game/hud/endoflevel/end_level_hero_lineup.h"

#include "engine/animation/animator.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/campaign/level_node.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/look/mono_hero.h"
#include "game/hud/endoflevel/unscaled_wait.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/Heroes"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/HeroDie"}};
}  // namespace

namespace skerwind {

DECLARE(EndLevelHeroIcon) { FIELDS(maskedSprite, nameText, dead, fled, recruited, blood); }
DECLARE(EndLevelHeroLineup) {
  FIELDS(animator, showAudio, heroDeadAudio);
  OPERATIONS(DoLineup);
}

namespace {

constexpr std::string_view kDead = "Dead";

void Switch(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool IsOn(const Ref<SceneObject>& object) { return object && object->IsActiveSelf(); }

}  // namespace

bool SquadFled(const EnglishSquad& squad) {
  // A squad without an upgrade manager, or without the evacuate upgrade, counts as not fled.
  const Ref<EvacuateAbility> evacuate = squad.upgradeManager
                                            ? squad.upgradeManager->GetUpgrade<EvacuateAbility>()
                                            : Ref<EvacuateAbility>();
  return evacuate && evacuate->state != EvacuateAbility::State::None;
}

void EndLevelHeroIcon::OnRemoved() { sceneObject->SetActive(true); }

void EndLevelHeroIcon::OnReturned() { sceneObject->SetActive(false); }

void EndLevelHeroLineup::OnGameAwake() {
  const std::vector<Ref<EndLevelHeroIcon>> icons =
      GetComponentsInChildren<EndLevelHeroIcon>(Inactive::Include);
  // The icons already placed under the row become the pool. With none, the pool stays
  // uninitialised and Prepare leaves the row empty.
  if (!icons.empty()) heroIconPool.Init(icons, icons.front()->transform->Parent());
  if (!animator) animator = GetComponent<Animator>();
}

void EndLevelHeroLineup::Prepare(Ref<LevelNode> node) {
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  Prepare(manager ? manager->island() : Ref<Island>(), node);
}

void EndLevelHeroLineup::Prepare(Ref<Island> island, Ref<LevelNode> node) {
  // Icons from the last level go back before the checks below, so an early return leaves an empty
  // row rather than old heroes.
  heroIconPool.ReturnAll();
  if (!island || !island->english || !heroIconPool.IsInitialized()) return;
  const std::shared_ptr<HeroDefinition> levelHero =
      node ? node->GetHeroDefinition() : std::shared_ptr<HeroDefinition>();
  const bool showBlood = Profile::userSettings && Profile::userSettings->ShowBlood();
  for (const Ref<Squad>& member : island->english->allSquads) {
    const Ref<EnglishSquad> squad = member.As<EnglishSquad>();
    if (!squad) continue;
    const bool fled = SquadFled(*squad);
    const Ref<EndLevelHeroIcon> icon = heroIconPool.GetInstance();
    if (squad->hero) {
      if (icon->maskedSprite && squad->hero->monoHero)
        icon->maskedSprite->Set(*squad->hero->monoHero);
      if (icon->nameText) icon->nameText->SetTerm(squad->hero->nameTerm);
    }
    // Dead and fled are set apart from each other, so an icon can carry both. Blood needs a death
    // and the user's setting. The markers are switched off as well as on, because a pooled icon
    // may still show its last hero's state.
    const bool dead = !squad->HeroAlive();
    Switch(icon->dead, dead);
    Switch(icon->blood, dead && showBlood);
    if (icon->blood)
      icon->blood->transform->SetLocalRotation(
          AngleAxis(static_cast<float>(Random::Range(0, 360)), Vec3(0, 0, 1)));
    Switch(icon->fled, fled);
    // The level's hero by its very record: a namesake from another campaign is not recruited.
    Switch(icon->recruited, levelHero && squad->hero == levelHero);
  }
}

void EndLevelHeroLineup::DoLineup() {
  // Clearing the flag lets AnimatedRoutine leave its first wait; speed 0 keeps the clip at this
  // point until that routine sets it back to 1.
  playing = false;
  if (animator) animator->speed = 0;
}

engine::Routine<> EndLevelHeroLineup::Routine() {
  // One step comes before the first portrait, one after each dead hero and one at the end: two
  // dead among four take 0.6 + 2 x 0.6 + 0.6 = 2.4 seconds, and with none dead the row still holds
  // for 1.2.
  co_await WaitUnscaled(kStepSeconds);
  const std::vector<Ref<EndLevelHeroIcon>> icons = heroIconPool.InUse();
  for (const Ref<EndLevelHeroIcon>& icon : icons) {
    if (!icon || !IsOn(icon->dead)) continue;
    if (const Ref<Animator> iconAnimator = icon->GetComponent<Animator>())
      iconAnimator->Play(kDead);
    SoundWrapper::PostEvent(heroDeadAudio);
    co_await WaitUnscaled(kStepSeconds);
  }
  co_await WaitUnscaled(kStepSeconds);
}

engine::Routine<> EndLevelHeroLineup::AnimatedRoutine() {
  // Set before the object is switched on, so a DoLineup call from the clip cannot be overwritten
  // afterwards.
  playing = true;
  SoundWrapper::PostEvent(showAudio);
  sceneObject->SetActive(true);
  while (playing) co_yield NextFrame{};
  engine::Routine<> reveal = Routine();
  while (reveal.Step()) co_yield NextFrame{};
  co_await WaitUnscaled(kStepSeconds);
  if (animator) animator->speed = 1;
  while (animator && animator->NormalizedTime() < 1) co_yield NextFrame{};
  sceneObject->SetActive(false);
}

}  // namespace skerwind

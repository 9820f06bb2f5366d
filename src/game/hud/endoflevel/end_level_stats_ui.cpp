/*
 * Builds the list of defending heroes from pooled entries, one for each player squad on the
 * island. OnAwake has to run first to set up the pool; without a template the pool stays
 * uninitialised and Setup does nothing. Setup only adds entries, so OnWipe must empty the list
 * between two fillings.
 */
#include "game/hud/endoflevel/end_level_stats_ui.h"

#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "game/gameflow/island/island.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/hud/endoflevel/end_level_hero_lineup.h"
#include "game/render/canvas/masked_sprite.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/uikit/graphics/banner_polygon.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/GAMEPLAY/RESULTS/DEAD"},
    {engine::RequireContent::Kind::Text, "UI/GAMEPLAY/RESULTS/FLED"}};
}  // namespace

namespace skerwind {

DECLARE(EndLevelHeroPerformanceUI) {
  FIELDS(heroPortraitImage, heroNameText, extraInfoText, bannerPolgon, deadOrFled);
}
DECLARE(EndLevelStatsUI) { FIELDS(heroPerformanceTemplate); }

void EndLevelHeroPerformanceUI::Setup(const std::shared_ptr<HeroDefinition>& hero, bool dead,
                                      bool fled) {
  heroDef = hero;
  if (hero) {
    if (heroPortraitImage && hero->monoHero) heroPortraitImage->Set(*hero->monoHero);
    if (heroNameText) heroNameText->SetTerm(hero->nameTerm);
    if (bannerPolgon) bannerPolgon->Setup(*hero, false);
  }
  const bool noted = dead || fled;
  if (deadOrFled) deadOrFled->SetActive(noted);
  if (extraInfoText) {
    // Death outranks flight: a squad that is both dead and fled shows the dead text. With neither,
    // the term is empty and the note is hidden.
    extraInfoText->SetTerm(!noted ? std::string()
                           : dead ? std::string("UI/GAMEPLAY/RESULTS/DEAD")
                                  : std::string("UI/GAMEPLAY/RESULTS/FLED"));
    extraInfoText->sceneObject->SetActive(noted);
  }
  sceneObject->SetActive(true);
}

// 1 << 20 is 1,048,576, far beyond the length of a real list, so an entry taken from the pool goes
// behind the others and the order follows the squads.
void EndLevelHeroPerformanceUI::OnRemoved() { transform->SetSiblingIndex(1 << 20); }

void EndLevelHeroPerformanceUI::OnReturned() { sceneObject->SetActive(false); }

void EndLevelStatsUI::OnAwake(Ref<IslandUIManager> hub) {
  manager = hub;
  if (!heroPerformanceTemplate) return;
  heroPerformancePool.Init(heroPerformanceTemplate);
  heroPerformancePool.ExpandTo(kReadyEntries);
}

void EndLevelStatsUI::Setup(Ref<Island> island) {
  if (!island || !island->english || !heroPerformancePool.IsInitialized()) return;
  for (const Ref<Squad>& member : island->english->allSquads) {
    const Ref<EnglishSquad> squad = member.As<EnglishSquad>();
    if (!squad) continue;
    const bool fled = SquadFled(*squad);
    const Ref<EndLevelHeroPerformanceUI> entry = heroPerformancePool.GetInstance();
    entry->sceneObject->SetActive(true);
    entry->Setup(squad->hero, !squad->HeroAlive(), fled);
    // A hero who fled is left out even when alive. A squad without a hero still gets an entry but
    // is not gathered here.
    if (!fled && squad->hero && squad->hero->Alive()) coinAssignable.push_back(entry);
  }
}

void EndLevelStatsUI::OnWipe(Ref<Island>) {
  // Both go together: the second list points at entries that the pool is now free to hand out
  // again.
  heroPerformancePool.ReturnAll();
  coinAssignable.clear();
}

}  // namespace skerwind

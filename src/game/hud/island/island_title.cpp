/*
 * Picks the terms for the island's labels from its campaign node and, later, from the level's
 * outcome. OnAwake fills in missing references and subscribes to the end of the level; OnSetup
 * then chooses a line for each island, and OnEndOfLevel overwrites it. ShowSubtitle governs the
 * line alone, apart from the title's own object.
 */
#include "game/hud/island/island_title.h"

#include <stdexcept>

#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/compose.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/heroes/hero_definition.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "LOADOUT/START_LEVEL_SUBTITLE"},
    {engine::RequireContent::Kind::Text, "LOADOUT/END_LEVEL_SUBTITLE"},
    {engine::RequireContent::Kind::Text, "LOADOUT/HERO_ISLAND_SUBTITLE"},
    {engine::RequireContent::Kind::Text, "CHECKPOINT/ISLAND_SUBTITLE"},
    {engine::RequireContent::Kind::Text, "UI/GAMEPLAY/VICTORY_TITLE"},
    {engine::RequireContent::Kind::Text, "UI/GAMEPLAY/DEFEAT_TITLE"},
    {engine::RequireContent::Kind::Text, "UI/GAMEPLAY/FLED_TITLE"}};
}  // namespace

namespace skerwind {

DECLARE(IslandTitle) {
  FIELDS(islandNameText, subtitleContainer, islandSubtitleText, islandSubtitleParams, showSubtitle);
}

void IslandTitle::OnAwake(Ref<IslandGameplayManager> manager) {
  sceneObject->SetActive(false);
  if (manager && manager->endOfLevel) {
    manager->endOfLevel->preProcess.Add(this, &IslandTitle::OnEndOfLevel);
  }
  // Both fallbacks are settled once here, so a reference set in the content wins and the later
  // methods need to test only one.
  if (!subtitleContainer && islandSubtitleText) subtitleContainer = islandSubtitleText->sceneObject;
  if (!islandSubtitleParams) islandSubtitleParams = islandSubtitleText;
}

void IslandTitle::ShowSubtitle(bool visible) {
  if (subtitleContainer) subtitleContainer->SetActive(visible);
}

void IslandTitle::OnSetup(Ref<Island> island) {
  const Ref<LevelNode> node = island ? island->levelNode : Ref<LevelNode>();
  const std::shared_ptr<LevelState> state = node ? node->LevelStateRecord() : nullptr;
  if (islandNameText && state) islandNameText->SetTerm(state->nameTerm);
  // Hidden first, so that the early returns below cannot leave the previous island's line on show.
  ShowSubtitle(false);
  if (!showSubtitle || !node || !islandSubtitleText) return;
  // The first rule that holds.
  const std::shared_ptr<HeroDefinition> hero = node->GetHeroDefinition();
  // The order decides: a start node that also has a hero gets the start line, and the hero is not
  // mentioned.
  if (node->IsStart()) {
    islandSubtitleText->SetTerm("LOADOUT/START_LEVEL_SUBTITLE");
  } else if (node->IsEnd()) {
    islandSubtitleText->SetTerm("LOADOUT/END_LEVEL_SUBTITLE");
  } else if (hero) {
    islandSubtitleText->SetTerm("LOADOUT/HERO_ISLAND_SUBTITLE");
    // The name goes to the label that holds the parameters, which may be another one than the
    // label that shows the term.
    if (islandSubtitleParams) islandSubtitleParams->SetLocalizedParameter("NAME", hero->nameTerm);
  } else if (node->CheckpointAvailable()) {
    islandSubtitleText->SetTerm("CHECKPOINT/ISLAND_SUBTITLE");
  } else {
    return;
  }
  ShowSubtitle(true);
}

void IslandTitle::OnEndOfLevel(Ref<Island>, EndOfLevel::Reason reason) {
  const char* term = nullptr;
  switch (reason) {
    case EndOfLevel::Reason::Won:
      term = "UI/GAMEPLAY/VICTORY_TITLE";
      break;
    case EndOfLevel::Reason::Wiped:
      term = "UI/GAMEPLAY/DEFEAT_TITLE";
      break;
    case EndOfLevel::Reason::Fled:
      term = "UI/GAMEPLAY/FLED_TITLE";
      break;
    default:
      // Thrown before the label is touched, so a reason without a term here cannot show a wrong
      // outcome.
      throw std::logic_error(Compose("unknown reason {0}", static_cast<int>(reason)));
  }
  if (islandSubtitleText) islandSubtitleText->SetTerm(term);
  ShowSubtitle(true);
}

}  // namespace skerwind

/*
 * Fills a column of campaign statistics from a pool of lines and reveals them one at a time. The
 * wrapper places the panel and fades its background, then awaits the column, which sets up its
 * lines before showing the first. The reason for the campaign's end travels down with the call and
 * decides the panel's place, the lines' tint and whether the completion percentage appears. Lines
 * stay in use after a showing, so Clear has to run before the next one, or the old lines would be
 * shown again with the new.
 */
#include "game/hud/endoflevel/game_over_stats_ui.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_node.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/hud/endoflevel/unscaled_wait.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/render/canvas/ui_visibility.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/DIFFICULTY"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/PERCENT_COMPLETE"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/VIKINGS_KILLED"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/ENGLISH_KILLED"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/GOLD_COLLECTED"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/HEROES_RECRUITED"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/HEROES_SURVIVED"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/ISLANDS_VISITED"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/ISLANDS_DEFENDED"},
    {engine::RequireContent::Kind::Text, "GAME_OVER/STATS/ISLANDS_FLED"},
    {engine::RequireContent::Kind::Text, "CHECKPOINT/STATS/NUM_SAVED"},
    {engine::RequireContent::Kind::Text, "CHECKPOINT/STATS/NUM_LOST"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/NotificationOn"}};
}  // namespace

namespace skerwind {

DECLARE(GameOverStatWidget) {
  FIELDS(locLabel, valueText, valueLoc, wonColor, lostColor, visibility, texts, openAudioId);
}
DECLARE(GameOverStatsUI) {}
DECLARE(VictoryStatsUIWrapper) { FIELDS(stats, cameraRef, background); }

void GameOverStatWidget::Setup(GameOverReason why, std::string labelTerm, int value) {
  Setup(why, std::move(labelTerm), IntStringCache::GetClean(value));
}

// The int and float overloads end here too. The reason is only stored; SetVisible turns it into a
// tint, so set the line up before showing it.
void GameOverStatWidget::Setup(GameOverReason why, std::string labelTerm, std::string value) {
  if (locLabel) locLabel->SetTerm(std::move(labelTerm));
  if (valueText) valueText->SetText(std::move(value));
  reason = why;
}

// The format is an fmt pattern read at run time, so "{:.2f}" with 0.5 gives "0.50". A pattern that
// does not suit a float throws instead of failing to compile.
void GameOverStatWidget::Setup(GameOverReason why, std::string labelTerm, float value,
                               std::string_view format) {
  Setup(why, std::move(labelTerm), fmt::format(fmt::runtime(format), value));
}

// For a value that is itself a term to translate. The value's object is switched on here and off
// again in OnReturned, so a reused line with a plain value does not carry it along.
void GameOverStatWidget::SetupLocalized(GameOverReason why, std::string labelTerm,
                                        std::string valueTerm) {
  if (locLabel) locLabel->SetTerm(std::move(labelTerm));
  if (valueLoc) {
    valueLoc->SetTerm(std::move(valueTerm));
    valueLoc->sceneObject->SetActive(true);
  }
  reason = why;
}

void GameOverStatWidget::SetVisible(bool visible) {
  // Every reason but Won takes the lost colour, including None on a line that was never set up.
  const Color tint = reason == GameOverReason::Won ? wonColor : lostColor;
  for (const Ref<Text>& text : texts)
    if (text) text->SetColor(tint);
  if (visibility) visibility->SetVisible(visible);
  SoundWrapper::PostEvent(openAudioId);
}

// A visibility that is already wired is kept; otherwise one is looked up on the same object.
void GameOverStatWidget::SetPool() {
  if (!visibility) visibility = GetComponent<IUIVisibility>();
}

void GameOverStatWidget::OnRemoved() {
  // The index, 1048576, is far beyond any real number of siblings, so the line goes last and the
  // column keeps the order in which lines are taken.
  transform->SetSiblingIndex(1 << 20);
  sceneObject->SetActive(true);
}

void GameOverStatWidget::OnReturned() {
  sceneObject->SetActive(false);
  // A line taken again for a value that is a term would show the old number beside it.
  if (valueText) valueText->SetText({});
  if (valueLoc) {
    valueLoc->SetTerm({});
    valueLoc->sceneObject->SetActive(false);
  }
  if (visibility) visibility->SetVisible(false, true);
}

void GameOverStatsUI::OnGameAwake() {
  rect = transform.As<RectTransform>();
  // The lines already placed under this object, even inactive ones, stock the pool. With none the
  // pool stays uninitialised and ShowStats ends at once.
  const std::vector<Ref<GameOverStatWidget>> lines =
      GetComponentsInChildren<GameOverStatWidget>(Inactive::Include);
  if (lines.empty()) return;
  statsWidgets.Init(lines);
  // A showing takes at most 12 lines: difficulty, percentage, eight counts and two for
  // checkpoints. The 16 made ready cover that.
  statsWidgets.ExpandTo(kReadyLines);
}

void GameOverStatsUI::Clear() {
  // Walks a copy of the list, since returning a line changes what is in use.
  const std::vector<Ref<GameOverStatWidget>> used = statsWidgets.InUse();
  for (const Ref<GameOverStatWidget>& line : used) statsWidgets.ReturnToPool(line);
}

Ref<GameOverStatWidget> GameOverStatsUI::Line() { return statsWidgets.GetInstance(); }

// Counted from the campaign's heroes as they are now, not from the collected statistics. A living
// hero who was never recruited does not count, and without a campaign the result is 0.
int GameOverStatsUI::GetTotalHeroesSurvived() {
  int survived = 0;
  if (Profile::campaign)
    for (const Shared<HeroDefinition>& hero : Profile::campaign->heroes)
      if (hero && hero->Alive() && hero->recruited) ++survived;
  return survived;
}

Routine<> GameOverStatsUI::ShowStats(Shared<CampaignStats> counts, GameOverReason why,
                                     float secondsBetween) {
  if (!statsWidgets.IsInitialized()) co_return;
  const Shared<CampaignSave> save = Profile::campaign;
  const CampaignStats blank;
  // Missing statistics are shown as zeros rather than leaving the lines out.
  const CampaignStats& s = counts ? *counts : blank;
  Line()->SetupLocalized(why, "GAME_OVER/STATS/DIFFICULTY",
                         DifficultyLocTerm(save ? save->prefs.difficulty : Difficulty::None));
  // Left out after a victory; without a save it reads 0%.
  if (why != GameOverReason::Won)
    Line()->Setup(why, "GAME_OVER/STATS/PERCENT_COMPLETE",
                  fmt::format("{}%", save ? save->PercentComplete() : 0));
  Line()->Setup(why, "GAME_OVER/STATS/VIKINGS_KILLED", s.vikingsKilled);
  Line()->Setup(why, "GAME_OVER/STATS/ENGLISH_KILLED", s.englishKilled);
  Line()->Setup(why, "GAME_OVER/STATS/GOLD_COLLECTED", s.coinsCollected);
  Line()->Setup(why, "GAME_OVER/STATS/HEROES_RECRUITED", s.heroesRecruited);
  Line()->Setup(why, "GAME_OVER/STATS/HEROES_SURVIVED", GetTotalHeroesSurvived());
  Line()->Setup(why, "GAME_OVER/STATS/ISLANDS_VISITED", s.uniqueIslandsVisited);
  Line()->Setup(why, "GAME_OVER/STATS/ISLANDS_DEFENDED", s.uniqueIslandsDefended);
  Line()->Setup(why, "GAME_OVER/STATS/ISLANDS_FLED", s.islandsFled);
  // Checkpoint lines appear only for a campaign that has a checkpoint, so a lost one without it
  // shows 10 lines and a won one 9.
  if (save && save->hasCheckpoint) {
    Line()->Setup(why, "CHECKPOINT/STATS/NUM_SAVED", s.checkpointsSaved);
    Line()->Setup(why, "CHECKPOINT/STATS/NUM_LOST", s.checkpointsLost);
  }
  const std::vector<Ref<GameOverStatWidget>> lines = statsWidgets.InUse();
  for (const Ref<GameOverStatWidget>& line : lines) {
    if (!line) continue;
    line->SetVisible(true);
    // The wait follows the last line too: 10 lines at 0.2 seconds keep the caller for about 2
    // seconds.
    co_await WaitUnscaled(secondsBetween);
  }
}

// Hides the lines but leaves them in use; only Clear gives them back to the pool.
void GameOverStatsUI::FadeAway() {
  const std::vector<Ref<GameOverStatWidget>> lines = statsWidgets.InUse();
  for (const Ref<GameOverStatWidget>& line : lines)
    if (line) line->SetVisible(false);
}

void VictoryStatsUIWrapper::OnGameAwake() {
  rect = transform.As<RectTransform>();
  sceneObject->SetActive(false);
}

void VictoryStatsUIWrapper::OnNewCampaign(CampaignManager&, Campaign& campaign) {
  // The final island's node is the anchor that LateUpdate follows until a defeat or the campaign's
  // exit drops it.
  levelNode = campaign.EndLevel();
  if (stats) stats->Clear();
  if (background) background->alpha = 0;
  sceneObject->SetActive(false);
}

void VictoryStatsUIWrapper::OnCampaignExit(CampaignManager&, Campaign&) {
  levelNode = {};
  if (stats) stats->Clear();
  sceneObject->SetActive(false);
}

void VictoryStatsUIWrapper::LateUpdate() {
  if (!levelNode || !cameraRef) return;
  const Vec3 node = levelNode->transform->Position();
  // Only x follows the island; y and z stay as they are. With an outer radius of 10 the point lies
  // 18 units to the side, and the panel sits 20 to the right of where that lands on screen.
  const Vec3 aside = node + Vec3(kRadiiAside * levelNode->OuterRadius(), 0, 0);
  const Vec3 onScreen = cameraRef->WorldToScreenPoint(aside);
  Vec3 at = transform->Position();
  at.x = onScreen.x + kScreenGap;
  transform->SetPosition(at);
}

Routine<> VictoryStatsUIWrapper::ShowStats(Shared<CampaignStats> counts, GameOverReason why,
                                           float secondsBetween) {
  sceneObject->SetActive(true);
  if (why == GameOverReason::Won) {
    // Pivot 0 puts the panel's left edge at the x that LateUpdate sets, so it extends away from
    // the island.
    if (rect) rect->SetPivot({0, rect->Pivot().y});
    float t = 0;
    while (t < 1) {
      if (background) background->alpha = t;
      co_yield NextFrame{};
      t += Time::UnscaledDelta() / kFadeSeconds;
    }
    // The loop ends without drawing a t of 1 or more, so full opacity is set here.
    if (background) background->alpha = 1;
  } else {
    if (rect) {
      rect->SetPivot({0.5f, rect->Pivot().y});
      Vec3 local = transform->LocalPosition();
      local.x = 0;
      transform->SetLocalPosition(local);
    }
    // Without this LateUpdate would pull the panel back beside the island and undo the centring
    // above.
    levelNode = {};
    if (background) background->alpha = 0;
  }
  if (stats) co_await stats->ShowStats(counts, why, secondsBetween);
}

}  // namespace skerwind

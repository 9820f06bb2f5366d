// The gallery's pieces of the campaign map that the level's interface holds ready for it: the
// column of the campaign's statistics, revealed line by line, and the clickable element over a
// level. Each piece prints a line for each thing it checks, and a check that fails fails the verb.

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/foundation/animators/animated_state.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/hud/endoflevel/game_over_stats_ui.h"
#include "game/hud/island/level_node_ui_proxy.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_stats.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/menus/modal_overlay.h"
#include "lab/campaigns.h"
#include "lab/json_line.h"
#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr float kSecondsBetweenLines = 0.35f;

/// One line for one check of a piece; one that fails is logged as an error, which fails the verb.
void Check(const GalleryPage& page, std::string_view name, bool ok) {
  JsonLine().Add("piece", page.Piece()).Add("check", name).Add("ok", ok).Print();
  if (!ok) Log::Error("the {} page: {} does not hold", page.Piece(), name);
}

// ---- The campaign's statistics.

struct StatsPage {
  Ref<VictoryStatsUIWrapper> host;
};

StatsPage& Stats() {
  static StatsPage page;
  return page;
}

void BuildStats(GalleryPage& page) {
  const Ref<SceneObject> made = page.Add("EndOfLevelCampaignStats");
  Stats().host = made->GetComponent<VictoryStatsUIWrapper>();
  for (const Ref<IGameSetup>& hook : made->GetComponentsInChildren<IGameSetup>(Inactive::Include))
    hook->OnGameAwake();
}

/// Reveals the column for a campaign that ended so, and gives the label terms of its lines.
std::vector<std::string> Reveal(GalleryPage& page, GameOverReason why) {
  const Ref<VictoryStatsUIWrapper> host = Stats().host;
  host->stats->Clear();
  const Shared<CampaignStats> stats = Profile::campaign->stats;
  // Stepped here, as the map will step it: the host is off until its first step.
  Routine<> showing = host->ShowStats(stats, why, kSecondsBetweenLines);
  while (showing.Step()) page.session.Step();
  page.Wait(1);
  std::vector<std::string> terms;
  for (const Ref<GameOverStatWidget>& line : host->stats->Lines().InUse())
    terms.push_back(line->locLabel->Term());
  return terms;
}

void PlayStats(GalleryPage& page) {
  const Ref<VictoryStatsUIWrapper> host = Stats().host;
  Check(page, "statistics wait hidden", !host->sceneObject->IsActiveSelf());
  auto save = std::make_shared<CampaignSave>();
  save->stats->vikingsKilled = 41;
  save->stats->coinsCollected = 96;
  Profile::campaign = save;

  const std::vector<std::string> won = Reveal(page, GameOverReason::Won);
  page.Shot("won");
  Check(page, "a victory lists nine lines and no share completed",
        won.size() == 9 && won.at(1) == "GAME_OVER/STATS/VIKINGS_KILLED");

  save->hasCheckpoint = true;
  const std::vector<std::string> lost = Reveal(page, GameOverReason::VikingFrontier);
  page.Shot("lost");
  Check(page, "a defeat lists the share completed second and the checkpoints last",
        lost.size() == 12 && lost.at(1) == "GAME_OVER/STATS/PERCENT_COMPLETE" &&
            lost.back() == "CHECKPOINT/STATS/NUM_LOST");

  host->stats->FadeAway();
  page.Wait(1);
  bool hidden = true;
  for (const Ref<GameOverStatWidget>& line : host->stats->Lines().InUse())
    hidden = hidden && !line->visibility->IsVisible();
  Check(page, "fading away hides every line", hidden);
  Profile::campaign = nullptr;
}

const RegisterGalleryPiece kStats({"campaign-stats", BuildStats, PlayStats});

// ---- A level's element on the map.

struct NodePage {
  Ref<Campaign> campaign;
  Ref<LevelNode> node;
  Ref<LevelNodeUIProxy> proxy;
};

NodePage& Node() {
  static NodePage page;
  return page;
}

/// A campaign of its own, and the element over its first level as the map will place it.
void BuildNode(GalleryPage& page) {
  NodePage& node = Node();
  if (!ModalOverlayPool::pool.IsInitialized()) {
    if (const Ref<ModalOverlayPool> dialogs = FindFirst<ModalOverlayPool>(Inactive::Include))
      dialogs->OnGameAwake();
  }
  // The level assignment and the campaign manager, which a campaign is made with.
  const CampaignMaker maker;
  node.campaign = Instantiate(Assets::Template<Campaign>("Campaign"));
  auto made = std::make_shared<CampaignSave>();
  made->seed = 5;
  node.campaign->Create(made).Finish();
  node.campaign->Setup(made).Finish();
  Profile::campaign = node.campaign->CampaignSave();
  node.node = node.campaign->StartLevel();
  node.campaign->heroesAvaliable->SetActive(true);
  const Ref<CampaignMapUI> map =
      SceneObject::Create("Map", page.Root()->transform)->AddComponent<CampaignMapUI>();

  const Ref<SceneObject> element = SceneObject::Create("Level Node", page.Root()->transform);
  const Ref<RectTransform> rect = element->AddComponent<RectTransform>();
  rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  rect->SetSizeDelta({120, 120});
  element->AddComponent<EmptyGraphic>();
  element->AddComponent<UIPointerReceiver>();
  const Ref<UIClickable> clickable = element->AddComponent<UIClickable>();
  node.proxy = element->AddComponent<LevelNodeUIProxy>();
  clickable->onClick.Add(node.proxy, &LevelNodeUIProxy::HandleClick);
  node.proxy->Setup(map, node.node, 1.5f);
}

/// The title of the dialog that stands open, or nothing; the dialog is closed.
std::string TakeDialog() {
  const std::vector<Ref<ModalOverlay>> open = ModalOverlayPool::pool.InUse();
  if (open.empty()) return {};
  const std::string title = open.back()->title->GetText();
  for (const Ref<ModalOverlay>& dialog : open) dialog->CloseMenu();
  return title;
}

void PlayNode(GalleryPage& page) {
  NodePage& node = Node();
  const Ref<LevelVisuals> visuals = node.node->GetComponentInChildren<LevelVisuals>();
  if (!visuals || !visuals->cloudState || !visuals->hoverState)
    Fail("the campaign's first level has no looks");
  visuals->cloudState->SetActive(false);
  const bool hidden = !node.proxy->sceneObject->IsActiveSelf();
  visuals->cloudState->SetActive(true);
  Check(page, "a level's element shows once its clouds clear",
        hidden && node.proxy->sceneObject->IsActiveSelf());

  const Vec2 point = page.PointOf(node.proxy->sceneObject);
  page.player.Move(point);
  page.Wait(0.2f);
  page.Shot("hover");
  Check(page, "the pointer over it lights the level", visuals->hoverState->IsActive());

  node.node->LevelStateRecord()->playCount = 1;
  page.player.Click(point);
  page.Wait(0.3f);
  page.Shot("replay");
  Check(page, "a click on a level played before asks first",
        TakeDialog() == "Defend this island again?");

  node.node->LevelStateRecord()->checkpointState = LevelState::CheckpointState::Current;
  Profile::campaign->hasAnyCheckpoints = true;
  page.player.Click(point);
  page.Wait(0.3f);
  Check(page, "a click on the current checkpoint asks to go back to it", !TakeDialog().empty());

  page.player.Move({0, 0});
  page.Wait(0.2f);
  Profile::campaign = nullptr;
  DestroyNow(node.campaign->sceneObject);
  node = {};
}

const RegisterGalleryPiece kNode({"campaign-level-node", BuildNode, PlayNode});

}  // namespace
}  // namespace lab

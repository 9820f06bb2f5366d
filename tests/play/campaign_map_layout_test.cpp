#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/events/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_visuals.h"
#include "game/campaign/map/campaign_background.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/campaign/screen/campaign_map_buttons.h"
#include "game/campaign/screen/campaign_map_game_over_header.h"
#include "game/campaign/screen/campaign_map_level_nodes.h"
#include "game/campaign/screen/campaign_map_next_turn_display.h"
#include "game/campaign/screen/campaign_map_options.h"
#include "game/campaigngen/map/campaign_triangles.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/hud/endoflevel/game_over_stats_ui.h"
#include "game/hud/island/level_node_ui_proxy.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/profile/records/campaign_save.h"
#include "game/render/canvas/ui_vertex_list_graphic.h"
#include "game/render/frontier/frontier.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/game_session.h"
#include "play/map_on_device.h"

namespace skerwind {
namespace {

/// The screen's rows, in pixels from the foot, that the map's whole height lies between.
std::pair<float, float> MapRows(const CampaignCameraController& controller, const Rect& map) {
  const Camera& camera = *controller.cameraRef;
  return {camera.WorldToScreenPoint({map.XMin(), map.YMin(), 0}).y,
          camera.WorldToScreenPoint({map.XMin(), map.YMax(), 0}).y};
}

// The map's whole height shows below the top edge, with room above its top row for the marks and
// the frontier's numbers over it, and above the shop's strip, with room for the names under its
// bottom row. At the right end of its scroll the islands in sight stand clear
// of the buttons at the foot, which a phone draws across half the screen, so that none stays
// under them. After a defeat the options button lies whole over the header, which is shorter
// than a phone's button, and takes the press.
TEST(CampaignMapLayout, TheMapShowsWholeClearOfTheButtonsAndTheOptionsOverTheHeader) {
  for (const std::string device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    MapOnDevice game(device);
    lab::GameSession& session = game.session;
    session.Wait(1);
    Canvas::UpdateAll();
    const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
    const Ref<Campaign> campaign = CampaignManager::Instance()->GetCampaign();
    ASSERT_TRUE(map && campaign);
    const float height = static_cast<float>(Screen::Height());
    const auto [foot, top] = MapRows(*map->cameraController, campaign->rect);
    EXPECT_LE(top, 0.95f * height);
    // And the names under its bottom row above the shop's strip.
    const std::optional<float> strip = SuperUpgradeMenu::instance->LoweredBarTop();
    ASSERT_TRUE(strip);
    EXPECT_GE(foot, *strip + 0.03f * height);

    map->cameraController->SnapTo(map->cameraController->ScrollTargetMax());
    session.Wait(0.2f);
    Canvas::UpdateAll();
    float buttons = 1e9f;
    for (const Ref<SceneObject>& button :
         {map->nextTurnDisplay->sceneObject, map->upgradesClickable->sceneObject})
      buttons = std::min(buttons, button->GetComponent<RectTransform>()->BoundsIn(nullptr).XMin());
    float rightmost = -1e9f;
    for (const Ref<LevelNodeUIProxy>& proxy : map->nodes->Proxies().InUse()) {
      if (proxy->sceneObject->IsActiveInHierarchy())
        rightmost =
            std::max(rightmost, proxy->GetComponent<RectTransform>()->BoundsIn(nullptr).XMax());
    }
    EXPECT_GT(rightmost, 0);
    EXPECT_LE(rightmost, buttons);

    map->gameOverHeader->SetActive(true);
    map->gameOverHeader->SetVisible(true, true);
    session.Wait(0.5f);
    Canvas::UpdateAll();
    const Rect options = map->optionsButton->GetComponent<RectTransform>()->BoundsIn(nullptr);
    const Rect title = map->gameOverHeader->title->BoundsIn(nullptr);
    // The header is drawn across the button's place, so a fault would show.
    ASSERT_TRUE(title.Overlaps(options));
    for (const Vec2& corner : {Vec2(options.Center().x, options.YMin() + 4),
                               Vec2(options.Center().x, options.YMax() - 4), options.Center()}) {
      const Ref<SceneObject> hit = EventSystem::HitTest(corner);
      EXPECT_TRUE(hit && (hit == map->optionsButton->sceneObject ||
                          hit->transform->IsChildOf(map->optionsButton->transform)))
          << (hit ? hit->Name() : "nothing") << " at " << corner.x << ", " << corner.y;
    }
    EXPECT_EQ(session.Finish(), 0);
  }
}

/// The map screen of a game walked onto the map, and its campaign, once the first level's result
/// has ended.
std::pair<Ref<CampaignMapUI>, Ref<Campaign>> AfterTheResult(lab::GameSession& session) {
  const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
  if (map) session.Until("the result's end", [&] { return !map->BlockingInput(); }, 20);
  return {map, CampaignManager::Instance()->GetCampaign()};
}

/// The whole screen, in pixels.
Rect WholeScreen() {
  return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

/// The screen's bounds of an element, in pixels.
Rect BoundsOf(const Ref<SceneObject>& element) {
  return element->GetComponent<RectTransform>()->BoundsIn(nullptr);
}

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 1;
  return inner.XMin() >= outer.XMin() - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
         inner.YMin() >= outer.YMin() - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

// A lost campaign shows its title, its reason, the statistics and its two ways on, and a won one
// its title, the statistics beside the end island and the won buttons: each whole on the screen
// and none over another, on a desktop and on a phone, whose larger units would stack them.
TEST(CampaignMapLayout, TheEndOfACampaignShowsEachOfItsPartsWholeAndApart) {
  for (const std::string device : {"desktop", "phone"}) {
    for (const bool won : {false, true}) {
      SCOPED_TRACE(device + (won ? " won" : " lost"));
      MapOnDevice game(device);
      lab::GameSession& session = game.session;
      const auto [map, campaign] = AfterTheResult(session);
      ASSERT_TRUE(map && campaign);
      // A church saved on the way shows the second way on, and the two lines of the checkpoints.
      const Shared<CampaignSave> save = campaign->CampaignSave();
      save->hasCheckpoint = true;
      if (won) {
        save->gameOverReason = GameOverReason::Won;
        campaign->lastPlayedLevel = campaign->EndLevel();
        map->WonGame();
      } else {
        save->gameOverReason = GameOverReason::VikingFrontier;
        map->GameOver(GameOverReason::VikingFrontier);
      }
      session.Until("the ways on", [&] { return !map->BlockingInput(); }, 30);
      session.Wait(1);
      Canvas::UpdateAll();

      const Rect screen = WholeScreen();
      const Rect title = map->gameOverHeader->title->BoundsIn(nullptr);
      const Rect column = BoundsOf(map->stats->sceneObject);
      std::vector<Rect> parts = {title, column};
      std::vector<Rect> ways;
      if (won) {
        for (const Ref<UIClickable>& button :
             {map->buttons->wonGameMainManu, map->buttons->wonGameUpgrade})
          ways.push_back(BoundsOf(button->sceneObject));
      } else {
        parts.push_back(BoundsOf(map->gameOverHeader->reason));
        for (const Ref<CanvasGroup>& button :
             {map->gameOverHeader->continueButton, map->gameOverHeader->checkpointButton}) {
          ASSERT_TRUE(button->sceneObject->IsActiveInHierarchy());
          ways.push_back(BoundsOf(button->sceneObject));
        }
      }
      EXPECT_EQ(map->stats->stats->GetComponentsInChildren<GameOverStatWidget>().size(),
                won ? 11u : 12u);
      for (const Rect& part : parts) EXPECT_TRUE(Inside(part, screen)) << fmt::format("{}", part);
      for (const Rect& way : ways) EXPECT_TRUE(Inside(way, screen)) << fmt::format("{}", way);
      // The statistics begin below the title and the reason.
      for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_FALSE(parts[i].Overlaps(parts[j]))
              << fmt::format("{} over {}", parts[i], parts[j]);
        for (const Rect& way : ways)
          EXPECT_FALSE(way.Overlaps(parts[i])) << fmt::format("{} under {}", way, parts[i]);
      }
      EXPECT_FALSE(ways[0].Overlaps(ways[1]));
      // However much the header widens the view, its left end lies in the raiders' haze and over
      // the map's triangles, where the ground is drawn.
      const float viewLeft = map->cameraController->CurrentPosition() -
                             GetOrthoHalfWidth(*map->cameraController->cameraRef);
      const Ref<FrontierGraphic> haze = FindFirst<FrontierGraphic>();
      ASSERT_TRUE(haze);
      EXPECT_GE(viewLeft, haze->transform->TransformPoint(Vec3(haze->drawRect().Min(), 0)).x);
      const Ref<CampaignTriangles> mesh =
          campaign->GetComponentInChildren<CampaignTriangles>(Inactive::Include);
      float mapLeft = 1e9f;
      for (const CampaignTriangles::Vertex& vertex : mesh->verts)
        mapLeft = std::min(mapLeft, mesh->transform->TransformPoint(Vec3(vertex.pos, 0)).x);
      EXPECT_GE(viewLeft, mapLeft);
      // Scrolled as far right as a won campaign lets it, with the end in sight, the view ends in
      // the sea that the ground draws.
      if (won) {
        for (const Ref<LevelNode>& level : campaign->levels)
          LevelVisuals::CloudStateOf(level)->SetActive(true);
        session.Wait(0.1f);
        const Ref<CampaignCameraController> camera = map->cameraController;
        camera->SnapTo(camera->ScrollTargetMax());
        const float viewRight = camera->CurrentPosition() + GetOrthoHalfWidth(*camera->cameraRef);
        const Ref<CampaignBackground> ground =
            campaign->GetComponentInChildren<CampaignBackground>(Inactive::Include);
        float groundRight = -1e9f;
        for (const Ref<UIVertexListGraphic>& graphic : ground->graphics1)
          for (const int index : graphic->tris)
            groundRight =
                std::max(groundRight,
                         graphic->transform->TransformPoint(graphic->verts->at(index).position).x);
        EXPECT_LE(viewRight, groundRight);
      }
      // The ways on take the press.
      for (const Rect& way : ways) {
        const Ref<SceneObject> hit = EventSystem::HitTest(way.Center());
        EXPECT_TRUE(hit && !hit->transform->IsChildOf(map->stats->transform) &&
                    hit != map->stats->sceneObject)
            << (hit ? hit->Name() : "nothing");
      }
      EXPECT_EQ(session.Finish(), 0);
    }
  }
}

// The header at a lost campaign's end widens the view, which moves the left limit by what the
// view gains. The limit in force eases there, a share of the way each frame, as it does towards
// any new limit, and never jumps.
TEST(CampaignMapLayout, TheLeftLimitEasesAsTheHeaderAtTheEndWidensTheView) {
  MapOnDevice game("desktop");
  lab::GameSession& session = game.session;
  const auto [map, campaign] = AfterTheResult(session);
  ASSERT_TRUE(map && campaign);
  const Ref<CampaignCameraController> camera = map->cameraController;
  session.Wait(3);
  const float halfWidth = GetOrthoHalfWidth(*camera->cameraRef);
  const float targetBefore = camera->ScrollTargetMin();
  EXPECT_NEAR(camera->ScrollMin(), targetBefore, 0.05f);
  campaign->CampaignSave()->gameOverReason = GameOverReason::VikingFrontier;
  map->GameOver(GameOverReason::VikingFrontier);
  float last = camera->ScrollMin();
  float target = targetBefore;
  float worst = 0;  // The largest step in a frame, over what its ease allows.
  const auto watch = [&] {
    // A routine may set the limits before the frame eases towards them, or after.
    const float gap = std::max(std::abs(target - last), std::abs(camera->ScrollTargetMin() - last));
    const float step = std::abs(camera->ScrollMin() - last);
    const float allowed = std::min(1.0f, 3 * Time::UnscaledDelta()) * gap + 1e-3f;
    worst = std::max(worst, step / allowed);
    last = camera->ScrollMin();
    target = camera->ScrollTargetMin();
  };
  session.Until("the ways on", [&] {
    watch();
    return !map->BlockingInput();
  });
  session.Until("the limit's ease", [&] {
    watch();
    return std::abs(camera->ScrollMin() - camera->ScrollTargetMin()) < 0.05f;
  });
  EXPECT_GT(GetOrthoHalfWidth(*camera->cameraRef), halfWidth + 1) << "the header widens the view";
  EXPECT_GT(camera->ScrollTargetMin(), targetBefore + 1);
  EXPECT_LE(worst, 1.0f);
  EXPECT_EQ(session.Finish(), 0);
}

/// Leaves a picture of the screen in the folder that `MAP_SHOTS` names, if it names one.
void Shoot(lab::GameSession& session, const std::string& name) {
  if (const char* shots = std::getenv("MAP_SHOTS"))
    session.Shot().SavePng(std::string(shots) + "/" + name + ".png");
}

// The map between levels, with the panel of the next turn opened on its warning, and the options
// with the way back to a church: each part whole on the screen, on a desktop and on a phone.
TEST(CampaignMapLayout, TheMapItsWarningAndItsOptionsStayWholeOnTheScreen) {
  for (const std::string device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    MapOnDevice game(device);
    lab::GameSession& session = game.session;
    const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
    ASSERT_TRUE(map);
    // Half way through the level's result.
    session.Wait(2.5f);
    Shoot(session, device + "-result");
    session.Until("the result's end", [&] { return !map->BlockingInput(); }, 20);
    session.Wait(1);
    Canvas::UpdateAll();
    const Rect screen = WholeScreen();
    for (const Ref<SceneObject>& part :
         {map->optionsButton->sceneObject, map->nextTurnDisplay->sceneObject,
          map->upgradesClickable->sceneObject, map->coinTransform->sceneObject})
      EXPECT_TRUE(Inside(BoundsOf(part), screen)) << part->Name();

    map->nextTurnDisplay->PromptHeroesAvailable();
    session.Wait(1);
    Canvas::UpdateAll();
    Shoot(session, device + "-warning");
    const Rect panel = map->nextTurnDisplay->container->BoundsIn(nullptr);
    EXPECT_TRUE(Inside(panel, screen)) << fmt::format("{}", panel);
    EXPECT_FALSE(panel.Overlaps(BoundsOf(map->coinTransform->sceneObject)));

    CampaignManager::Instance()->GetCampaign()->CampaignSave()->hasCheckpoint = true;
    map->Options();
    session.Wait(1);
    Canvas::UpdateAll();
    Shoot(session, device + "-options");
    const Rect column = map->optionsMenu->contents.As<RectTransform>()->BoundsIn(nullptr);
    EXPECT_EQ(map->optionsMenu->GetComponentsInChildren<ButtonWidget>().size(), 5u);
    EXPECT_TRUE(Inside(column, screen)) << fmt::format("{}", column);
    EXPECT_EQ(session.Finish(), 0);
  }
}

/// The map's result after `level` was won, as the level's end leaves the campaign: the level
/// played once and its locked neighbours ahead of the frontier unlocked. `meanwhile` runs as the
/// result begins. Gives those neighbours once the result has ended, each of them is out of the
/// clouds and the camera has come to rest.
std::vector<Ref<LevelNode>> WinOnTheMap(lab::GameSession& session, CampaignMapUI& map,
                                        Campaign& campaign, const Ref<LevelNode>& level,
                                        const std::function<void()>& meanwhile = {}) {
  level->LevelStateRecord()->playCount = 1;
  campaign.pendingUnlocks.clear();
  for (const Ref<LevelNode>& next : level->ConnectedLevels()) {
    if (next->IsUnlocked() || next->IsBehindFrontier()) continue;
    next->LevelStateRecord()->SetUnlocked(true);
    campaign.pendingUnlocks.push_back(next);
  }
  const std::vector<Ref<LevelNode>> unlocked = campaign.pendingUnlocks;
  campaign.lastPlayedLevel = level;
  map.LevelComplete();
  if (meanwhile) meanwhile();
  session.Until("the result's end", [&] { return !map.BlockingInput(); }, 20);
  // An island comes out of the clouds once its picture is made, on a thread that a busy machine
  // may keep waiting for longer than the result lasts.
  session.Until("the unlocked islands out of the clouds", [&] {
    return std::ranges::all_of(unlocked, [&](const Ref<LevelNode>& next) {
      const Ref<LevelNodeUIProxy> proxy = map.nodes->GetProxy(next);
      return proxy && proxy->sceneObject->IsActiveInHierarchy();
    });
  });
  // The focus that the routine's end gives a pad player seeks on its own.
  session.Step();
  const CampaignCameraController& camera = *map.cameraController;
  session.Until("the camera's rest", [&] { return !camera.IsSeeking(); }, 20);
  // A frame at rest, which places the islands' elements over them.
  session.Step();
  Canvas::UpdateAll();
  return unlocked;
}

/// The lowest map height of the levels that winning `level` would unlock.
float LowestUnlock(const Ref<LevelNode>& level) {
  float lowest = std::numeric_limits<float>::infinity();
  for (const Ref<LevelNode>& next : level->ConnectedLevels()) {
    if (!next->IsUnlocked() && !next->IsBehindFrontier())
      lowest = std::min(lowest, next->transform->Position().y);
  }
  return lowest;
}

// The camera follows a result's unlocks to the islands that it opens, and each of them then shows
// whole on the screen and clear of the end-turn panel and the shop's button at the foot, which a
// phone draws large across the map's lower rows, and of the options button at the top. The walk
// wins its way towards the foot of the map: each time the open island with the lowest locked
// neighbour. The first result is watched with the pointer, the second with the panel's warning
// held open, taller, throughout, and the third by a pad player, whose focus the routine's end
// takes to the best of the islands. The campaign is a fixed one, whose walk passes under the panel.
// Keeping them clear must not cost the rest of the map: the islands that the player can still play
// stay in sight and clear of the buttons as well, not pushed off into the raiders' haze.
TEST(CampaignMapLayout, TheIslandsThatAResultUnlocksShowWholeClearOfTheButtons) {
  for (const std::string device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    MapOnDevice game(device, 6);
    lab::GameSession& session = game.session;
    const auto [map, campaign] = AfterTheResult(session);
    ASSERT_TRUE(map && campaign);
    const Rect screen = WholeScreen();
    const Rect shop = BoundsOf(map->upgradesClickable->sceneObject);
    const Rect options = BoundsOf(map->optionsButton->sceneObject);
    const Ref<CampaignMapNextTurnDisplay> display = map->nextTurnDisplay;
    bool inThePanelsRows = false;
    for (int result = 0; result < 3; ++result) {
      SCOPED_TRACE(result);
      Ref<LevelNode> next;
      for (const Ref<LevelNode>& level : campaign->levels) {
        if (level->IsUnlocked() && !level->IsPlayed() && !level->IsBehindFrontier() &&
            (!next || LowestUnlock(level) < LowestUnlock(next)))
          next = level;
      }
      ASSERT_TRUE(next);
      Rect panel = display->container->BoundsIn(nullptr);
      std::function<void()> meanwhile;
      if (result == 1) {
        // From the frame it opens, the warning counts at its full height.
        display->PromptHeroesAvailable();
        session.Step();
        Canvas::UpdateAll();
        const Rect opening = display->TallestBounds();
        session.Wait(1);
        Canvas::UpdateAll();
        const Rect open = display->container->BoundsIn(nullptr);
        EXPECT_NEAR(opening.YMin(), open.YMin(), 1);
        EXPECT_NEAR(opening.YMax(), open.YMax(), 1);
        EXPECT_GT(open.height, display->kClosedHeight * display->container->WorldScale().y + 1);
        session.afterStep = [&] {
          if (!display->promptingHeroesAvailable()) display->PromptHeroesAvailable();
          const Rect now = display->container->BoundsIn(nullptr);
          panel =
              Rect::FromMinMax(glm::min(panel.Min(), now.Min()), glm::max(panel.Max(), now.Max()));
        };
      } else if (result == 2) {
        // Pressed while the routine blocks the map, which ignores it.
        meanwhile = [&] { game.walk.hands.Pad(PadElement::South); };
      }
      const std::vector<Ref<LevelNode>> unlocked =
          WinOnTheMap(session, *map, *campaign, next, meanwhile);
      session.afterStep = {};
      if (result == 1) {
        display->Close();
        session.Wait(0.5f);
      }
      ASSERT_FALSE(unlocked.empty()) << next->sceneObject->Name();
      ASSERT_TRUE(std::ranges::all_of(unlocked, &LevelNode::IsAvailable));
      if (result == 1)
        EXPECT_GT(panel.height, display->kClosedHeight * display->container->WorldScale().y + 1);
      if (result == 2) {
        ASSERT_TRUE(InputHelpers::ControllerTypeIs(ControllerType::Joystick));
        EXPECT_TRUE(std::ranges::any_of(unlocked, [&](const Ref<LevelNode>& level) {
          return map->nodes->GetProxy(level)->navigable->HasFocus();
        }));
      }
      // The islands just unlocked, and with them the rest of the map that the player can still
      // play or has played ahead of the frontier.
      for (const Ref<LevelNode>& level : campaign->levels) {
        if (!level->IsAvailable()) continue;
        SCOPED_TRACE(level->sceneObject->Name());
        const Rect node = BoundsOf(map->nodes->GetProxy(level)->sceneObject);
        if (std::ranges::find(unlocked, level) != unlocked.end())
          inThePanelsRows =
              inThePanelsRows || (node.YMin() < panel.YMax() && node.YMax() > panel.YMin());
        EXPECT_TRUE(Inside(node, screen)) << fmt::format("{}", node);
        EXPECT_FALSE(node.Overlaps(panel)) << fmt::format("{} under {}", node, panel);
        EXPECT_FALSE(node.Overlaps(shop)) << fmt::format("{} under {}", node, shop);
        // The warning's panel may leave them no place that is clear of the options too.
        if (result != 1)
          EXPECT_FALSE(node.Overlaps(options)) << fmt::format("{} under {}", node, options);
      }
      Shoot(session, fmt::format("{}-unlocks-{}", device, result));
    }
    // On a phone the walk reaches islands low enough to pass under the panel.
    if (device == "phone") EXPECT_TRUE(inThePanelsRows);
    EXPECT_EQ(session.Finish(), 0);
  }
}

}  // namespace
}  // namespace skerwind

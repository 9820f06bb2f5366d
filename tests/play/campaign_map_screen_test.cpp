#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/events/event_system.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/host/file_system.h"
#include "engine/input/input_event.h"
#include "engine/serial/serializer.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/campaign/map/campaign_camera_controller.h"
#include "game/campaign/screen/campaign_map_buttons.h"
#include "game/campaign/screen/campaign_map_game_over_header.h"
#include "game/campaign/screen/campaign_map_level_nodes.h"
#include "game/campaign/screen/campaign_map_next_turn_display.h"
#include "game/campaign/screen/campaign_map_options.h"
#include "game/campaigngen/map/line_frontier.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/math/camera_extensions.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/hud/endoflevel/game_over_stats_ui.h"
#include "game/hud/loadout/loadout_ui.h"
#include "game/input/level/pointer_rationalizer.h"
#include "game/input/menus/ui_common_back_button.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/menus/upgrades/selectable_token.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/battle_player.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/menu_walk.h"
#include "lab/player.h"
#include "support/posted_sounds.h"
#include "support/temporary_folder.h"

namespace skerwind {
namespace {

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

Ref<Campaign> TheCampaign() {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  return manager ? manager->GetCampaign() : Ref<Campaign>();
}

/// Where the player's hands find the middle of an element: pixels from the top left.
Vec2 PointOf(const Ref<SceneObject>& element) {
  const Vec2 middle = element->GetComponent<RectTransform>()->BoundsIn(nullptr).Center();
  return {middle.x, static_cast<float>(Screen::Height()) - middle.y};
}

/// Leaves a picture of the screen in the folder that `MAP_SHOTS` names, if it names one.
/// How far the foot of the lowest of the buttons stands above the shop's dark strip, in pixels.
float ClearanceOverTheStrip(std::initializer_list<Ref<SceneObject>> buttons) {
  Canvas::UpdateAll();
  const Ref<SuperUpgradeMenu> shop = SuperUpgradeMenu::instance;
  if (!shop || !shop->LoweredBarTop()) return -1000;
  float foot = 1e9f;
  for (const Ref<SceneObject>& button : buttons)
    foot = std::min(foot, button->GetComponent<RectTransform>()->BoundsIn(nullptr).YMin());
  return foot - *shop->LoweredBarTop();
}

/// The same for the map's own buttons.
float ClearanceOverTheStrip(const CampaignMapUI& map) {
  return ClearanceOverTheStrip(
      {map.nextTurnClickable->sceneObject, map.upgradesClickable->sceneObject});
}

/// Whether the map's own area takes the pointer all along the row from `from` to `to`, in pixels
/// from the top left: a drag there meets no island, no button and no shop.
bool OpenSea(const CampaignMapUI& map, Vec2 from, Vec2 to) {
  Canvas::UpdateAll();
  for (int step = 0; step <= 50; ++step) {
    const Vec2 at = Lerp(from, to, static_cast<float>(step) / 50);
    const Vec2 pixel(at.x, static_cast<float>(Screen::Height()) - 1 - at.y);
    if (EventSystem::HitTest(pixel) != map.cameraController->sceneObject) return false;
  }
  return true;
}

/// The highest stretch of open sea on the screen that a drag `length` pixels to the left can
/// sweep, as its start and its end.
std::optional<std::pair<Vec2, Vec2>> OpenStretch(const CampaignMapUI& map, float length) {
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  for (float y = 0.05f * height; y < 0.95f * height; y += 6) {
    for (float x = 0.05f * width + length; x < 0.95f * width; x += 12)
      if (OpenSea(map, {x, y}, {x - length, y})) return std::pair(Vec2(x, y), Vec2(x - length, y));
  }
  return std::nullopt;
}

/// The island shown nearest the middle of the screen whose middle takes the pointer itself.
Ref<LevelNodeUIProxy> IslandNearTheMiddle(const CampaignMapUI& map) {
  Canvas::UpdateAll();
  const Vec2 middle(static_cast<float>(Screen::Width()) / 2,
                    static_cast<float>(Screen::Height()) / 2);
  Ref<LevelNodeUIProxy> best;
  float nearest = 1e9f;
  for (const Ref<LevelNodeUIProxy>& proxy : map.nodes->Proxies().InUse()) {
    if (!proxy->sceneObject->IsActiveInHierarchy()) continue;
    const Vec2 at = PointOf(proxy->sceneObject);
    const Ref<SceneObject> hit =
        EventSystem::HitTest({at.x, static_cast<float>(Screen::Height()) - 1 - at.y});
    if (!hit || !(hit == proxy->sceneObject || hit->transform->IsChildOf(proxy->transform)))
      continue;
    if (const float distance = glm::distance(at, middle); distance < nearest) {
      nearest = distance;
      best = proxy;
    }
  }
  return best;
}

/// The island whose element has the map's focus, if one has it.
Ref<LevelNode> FocusedIsland(const CampaignMapUI& map) {
  const Ref<IUINavigable> focused = map.GetCurrentNavigable();
  for (const Ref<LevelNodeUIProxy>& proxy : map.nodes->Proxies().InUse())
    if (focused && proxy->navigable && Ref<IUINavigable>(proxy->navigable) == focused)
      return proxy->levelNode();
  return nullptr;
}

void Shoot(lab::GameSession& session, const std::string& name) {
  if (const char* shots = std::getenv("MAP_SHOTS"))
    session.Shot().SavePng(std::string(shots) + "/" + name + ".png");
}

/// A new campaign's first level won, and the map that comes back after it.
class CampaignMapScreenTest : public testing::Test {
 protected:
  /// `MAP_DEVICE` plays as a phone or a tablet, for pictures of the screen there.
  explicit CampaignMapScreenTest(std::string playedOn = std::getenv("MAP_DEVICE")
                                                            ? std::getenv("MAP_DEVICE")
                                                            : "desktop")
      : device(std::move(playedOn)) {}

  void SetUp() override {
    session.realPatienceSeconds = 20;
    lab::StartCampaign(session, {.device = device});
    session.Until("the first level", [] {
      const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
      return level && level->states && IsOn(level->states->running);
    });
    DebugSettings::Run("Win Level");
    session.Until("the end screen's continue",
                  [] { return static_cast<bool>(lab::OfferedEndButton()); });
    hands.Click(PointOf(lab::OfferedEndButton()->sceneObject));
    session.Until("the map", [this] {
      map = FindFirst<CampaignMapUI>();
      return map && map->IsOpen() && IsOn(Stack::Instance()->stateCampaign);
    });
    campaign = TheCampaign();
    ASSERT_TRUE(campaign);
    save = campaign->CampaignSave();
  }

  /// The island being entered shows its loadout.
  static bool InLoadout() {
    const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
    return level && level->states && IsOn(level->states->loadout);
  }

  /// From the loadout: the commanders are deployed, the raid is won, and the map comes back.
  void DeployWinAndReturn() {
    Deploy();
    WinAndReturn();
  }

  /// From the loadout: the commanders are deployed, and the raid begins.
  void Deploy() {
    const Ref<LoadoutUI> loadout = FindFirst<LoadoutUI>();
    session.Until("the deploy button", [&] {
      const Ref<IUIVisibility> shown = loadout->GetComponent<IUIVisibility>();
      return shown && shown->Alpha() >= 1;
    });
    hands.Click(PointOf(loadout->deployButtonClickable->sceneObject));
    session.Until("the raid", [] {
      const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
      return level && level->states && IsOn(level->states->running);
    });
  }

  /// From the raid: it is won, and the map comes back.
  void WinAndReturn() {
    DebugSettings::Run("Win Level");
    session.Until(
        "the end screen's continue", [] { return static_cast<bool>(lab::OfferedEndButton()); }, 60);
    hands.Click(PointOf(lab::OfferedEndButton()->sceneObject));
    session.Until(
        "the map", [&] { return map->IsOpen() && IsOn(Stack::Instance()->stateCampaign); }, 30);
  }

  void WaitForTheResult() {
    session.Until("the result's end", [&] { return !map->BlockingInput(); }, 20);
  }

  /// The campaign as its file on disk holds it, once the storage has written it.
  std::shared_ptr<CampaignSave> Saved() const {
    const std::optional<Bytes> bytes =
        FileSystem::Read(folder.Path() / "Saves" / Profile::activeCampaignMeta->TargetFileName());
    return bytes ? Deserialize<CampaignSave>(*bytes) : nullptr;
  }

  test::TemporaryFolder folder;
  std::string device;
  lab::GameSession session{{.device = device, .dataFolder = folder.Path()}};
  lab::Player hands{session};
  Ref<CampaignMapUI> map;
  Ref<Campaign> campaign;
  Shared<CampaignSave> save;
};

TEST_F(CampaignMapScreenTest, AWonLevelIsShownOnTheMapAndAClickOnANewIslandReachesItsLoadout) {
  // The result blocks the map while it plays, and clears the level that it showed.
  EXPECT_TRUE(map->BlockingInput());
  // The island won is marked played, with the win's sound, in the result's turn: after the
  // heroes' portraits have been brought up to date half a second in, not as the map opens.
  const Ref<LevelNode> won = campaign->lastPlayedLevel;
  ASSERT_TRUE(won);
  EXPECT_FALSE(won->played->IsActive());
  test::PostedSounds sounds;
  const float opened = Time::UnscaledNow();
  session.Until("the result's mark", [&] { return won->played->IsActive(); }, 5);
  EXPECT_GT(Time::UnscaledNow() - opened, 0.9f);
  EXPECT_EQ(std::ranges::count(sounds.Take(), "UI/Map/Won"), 1);
  EXPECT_TRUE(map->BlockingInput());
  WaitForTheResult();
  EXPECT_FALSE(campaign->lastPlayedLevel);
  EXPECT_TRUE(campaign->pendingUnlocks.empty());

  // One element for each island; the islands that the win opened are out of the clouds.
  ASSERT_TRUE(map->nodes);
  EXPECT_EQ(map->nodes->Proxies().InUse().size(), campaign->levels.size());
  Ref<LevelNode> next;
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (level && level->IsPlayable() && !level->IsPlayed() && level->unlocked->IsActive()) {
      next = level;
      break;
    }
  }
  ASSERT_TRUE(next);
  const Ref<LevelNodeUIProxy> proxy = map->nodes->GetProxy(next);
  ASSERT_TRUE(proxy);
  session.Until("the island's element", [&] { return proxy->sceneObject->IsActiveInHierarchy(); });
  Shoot(session, "map");
  // The buttons at the foot stand on the shop's strip, not under its bar.
  EXPECT_GE(ClearanceOverTheStrip(*map), 0);
  session.Wait(0.5f);
  // Escape opens the options over the map and closes them again.
  hands.Key(KeyCode::Escape);
  session.Until("the options", [&] { return map->optionsMenu->IsOpen(); }, 2);
  session.Wait(1);
  Shoot(session, "options");
  hands.Key(KeyCode::Escape);
  session.Until("the options to close", [&] { return !map->optionsMenu->IsOpen(); }, 2);
  session.Wait(1);
  EXPECT_TRUE(map->IsFocussed());

  // Both commanders have fought: the turn may end, and must before another island is defended.
  EXPECT_TRUE(map->ShouldEnableNextTurnButton());
  EXPECT_FALSE(map->nextTurnClickable->Disabled());
  EXPECT_FALSE(campaign->heroesAvaliable->IsActive());
  const int frontier = save->vikingFrontierPosition;
  const Ref<LineFrontier> lines = campaign->GetComponentInChildren<LineFrontier>(Inactive::Include);
  const float drawnBefore = lines->mainLineAnim->Current();
  // The panel's word presses the button as its disc does.
  hands.Click(PointOf(map->nextTurnDisplay->nextTurnTransform->sceneObject));
  session.Until("the turn", [&] { return map->BlockingInput(); }, 1);
  // A second press, and a third in the same frame, start nothing more.
  map->HandleNextTurnButton();
  map->HandleNextTurnButton();
  EXPECT_EQ(save->vikingFrontierPosition, frontier + 1);
  EXPECT_EQ(save->turnCount, 1);
  // The turn is saved before the frontier has moved on the map.
  session.Until("the turn's save", [&] {
    const std::shared_ptr<CampaignSave> saved = Saved();
    return saved && saved->turnCount == 1;
  });
  EXPECT_EQ(Saved()->vikingFrontierPosition, frontier + 1);
  session.Wait(0.6f);
  Shoot(session, "turn");
  // The window shrinks to its smallest while the frontier moves: the islands' click areas follow.
  Screen::ReportSize({320, 180}, false);
  session.Until("the turn's end", [&] { return !map->BlockingInput(); }, 10);
  // A frame at the new size at least, however soon the turn ended.
  session.Step();
  Shoot(session, "turned-small");
  EXPECT_GE(ClearanceOverTheStrip(*map), 0);
  const float reach =
      map->nodes->PixelsPerUnit() * next->OuterRadius() * CampaignMapLevelNodes::kRimShare;
  EXPECT_NEAR(CampaignMapLevelNodes::kProxyPixels * proxy->transform->WorldScale().x, reach,
              reach * 0.01f);
  Screen::ReportSize(Screen::kDefaultSize, false);
  session.Wait(0.5f);
  Shoot(session, "turned");
  EXPECT_EQ(lines->mainLineAnim->Current(), static_cast<float>(frontier + 1));
  EXPECT_NE(drawnBefore, lines->mainLineAnim->Current());
  EXPECT_TRUE(campaign->heroesAvaliable->IsActive());
  // Nobody has fought in the new turn, so it cannot end yet.
  EXPECT_TRUE(map->nextTurnClickable->Disabled());

  hands.Click(PointOf(proxy->sceneObject));
  session.Until("the island's loadout", InLoadout);
  EXPECT_FALSE(IsOn(Stack::Instance()->stateCampaign));
  EXPECT_EQ(session.Finish(), 0);
}

// The map goes with its state: while a level is played, a click, a tap or the pad where an island
// or a button of the map lay reaches the level, and nothing of the map stirs or is walked.
TEST_F(CampaignMapScreenTest, WhileALevelIsPlayedTheMapTakesNoPointerAndNoFocus) {
  WaitForTheResult();
  hands.Click(PointOf(map->nextTurnClickable->sceneObject));
  session.Until("the turn", [&] { return map->BlockingInput(); }, 1);
  session.Until("the turn's end", [&] { return !map->BlockingInput(); }, 10);
  session.Wait(0.5f);

  // Every control of the map, with where it lies on the screen, and what it hears.
  struct Control {
    std::string name;
    Ref<UIClickable> clickable;
    Vec2 at;
  };
  std::vector<Control> controls;
  Canvas::UpdateAll();
  for (const Ref<LevelNodeUIProxy>& proxy : map->nodes->Proxies().InUse()) {
    if (proxy->sceneObject->IsActiveInHierarchy())
      controls.push_back(
          {proxy->levelNode()->sceneObject->Name(), proxy->clickable, PointOf(proxy->sceneObject)});
  }
  for (const Ref<UIClickable>& button :
       {map->nextTurnClickable, map->upgradesClickable, map->optionsButton}) {
    controls.push_back({button->sceneObject->Name(), button, PointOf(button->sceneObject)});
  }
  ASSERT_GT(controls.size(), 4u);
  const auto stirred = std::make_shared<int>(0);
  for (const Control& control : controls) {
    control.clickable->onClick.Add(control.clickable, [stirred] { ++*stirred; });
    control.clickable->onClickFailed.Add(control.clickable, [stirred] { ++*stirred; });
    control.clickable->onStateChanged.Add(control.clickable,
                                          [stirred](UIInteractable::State) { ++*stirred; });
  }

  Ref<LevelNode> next;
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (level->IsPlayable() && !level->IsPlayed() && level->unlocked->IsActive() &&
        map->nodes->GetProxy(level)->sceneObject->IsActiveInHierarchy()) {
      next = level;
      break;
    }
  }
  ASSERT_TRUE(next);
  // From the loadout on, neither the screen nor the map under it is among the canvases that the
  // pointer meets.
  const Ref<CampaignGameplayRoot> mapRoot = FindFirst<CampaignGameplayRoot>(Inactive::Include);
  ASSERT_TRUE(mapRoot);
  const auto noMapCanvas = [&] {
    for (const Ref<Canvas>& canvas : Canvas::All()) {
      EXPECT_FALSE(canvas->transform->IsChildOf(mapRoot->transform)) << canvas->sceneObject->Path();
      EXPECT_FALSE(canvas->transform->IsChildOf(campaign->transform))
          << canvas->sceneObject->Path();
    }
  };
  hands.Click(PointOf(map->nodes->GetProxy(next)->sceneObject));
  session.Until("the island's loadout", InLoadout);
  noMapCanvas();
  Deploy();
  const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
  session.Wait(1);
  *stirred = 0;
  noMapCanvas();

  const UIManager& menus = *UIManager::Instance();
  EXPECT_FALSE(menus.StackContains(*map));

  const int playing = save->lastPlayedLevelIdx;
  const int turn = save->turnCount;
  const float view = map->cameraController->CurrentPosition();
  test::PostedSounds sounds;
  int pressed = 0;  // Controls whose place the level's ground takes, pressed there.
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    // The level's own elements take the pointer there: its ground, or its interface.
    const Vec2 pixel(control.at.x, static_cast<float>(Screen::Height()) - 1 - control.at.y);
    const Ref<SceneObject> hit = EventSystem::HitTest(pixel);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->transform->IsChildOf(level->transform)) << hit->Path();
    // Only on the level's ground, where a press commands nothing that would end the level.
    if (!hit->GetComponent<PointerRationalizer>()) continue;
    hands.Click(control.at);
    hands.Tap(control.at);
    ++pressed;
  }
  EXPECT_GT(pressed, static_cast<int>(controls.size()) / 2);
  const Vec2 middle(static_cast<float>(Screen::Width()) / 2,
                    static_cast<float>(Screen::Height()) / 2);
  hands.Drag(middle, middle - Vec2(200, 0));
  for (const PadElement press :
       {PadElement::Right, PadElement::Down, PadElement::Left, PadElement::Up}) {
    hands.Pad(press);
    session.Wait(0.3f);
    const Ref<UIMenu> active = menus.ActiveMenu();
    EXPECT_FALSE(active && active->transform->IsChildOf(mapRoot->transform))
        << active->sceneObject->Path();
    for (const Control& control : controls)
      EXPECT_NE(control.clickable->GetState(), UIInteractable::State::Focus) << control.name;
  }
  EXPECT_EQ(*stirred, 0);
  EXPECT_TRUE(IsOn(level->states->running));
  EXPECT_EQ(save->lastPlayedLevelIdx, playing);
  EXPECT_EQ(save->turnCount, turn);
  EXPECT_EQ(map->cameraController->CurrentPosition(), view);
  EXPECT_FALSE(map->optionsMenu->IsOpen());
  for (const std::string& sound : sounds.Take()) {
    EXPECT_NE(sound, "UI/InGame/Resume");
    EXPECT_EQ(sound.find("UI/Map/"), std::string::npos) << sound;
  }

  // Won, the level gives the map back, its islands taking the pointer and the focus again.
  WinAndReturn();
  WaitForTheResult();
  EXPECT_TRUE(map->IsFocussed());
  const Ref<LevelNodeUIProxy> island = IslandNearTheMiddle(*map);
  EXPECT_TRUE(island);
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, TheMapIsDraggedAndFlungAPressedIslandStopsItAndKeysAndPadLeadIt) {
  WaitForTheResult();
  const Ref<CampaignCameraController> camera = map->cameraController;
  const Ref<Camera> view = camera->cameraRef;
  const float middle = (camera->ScrollTargetMin() + camera->ScrollTargetMax()) / 2;
  camera->SnapTo(middle);
  session.Step();
  constexpr float kSweep = 80;
  const std::optional<std::pair<Vec2, Vec2>> sea = OpenStretch(*map, kSweep);
  ASSERT_TRUE(sea);

  // A drag to the left shows what lies to the right: as many map units as the pixels show.
  const float unitsPerPixel = view->orthographicSize * 2 / static_cast<float>(view->PixelHeight());
  hands.Drag(sea->first, sea->second);
  EXPECT_FALSE(camera->IsDragging());
  EXPECT_NEAR(camera->CurrentPosition() - middle, kSweep * unitsPerPixel,
              0.25f * kSweep * unitsPerPixel);

  // Let go while it moves, the map glides on.
  camera->SnapTo(middle);
  session.Step();
  hands.Flick(sea->first, sea->second);
  ASSERT_GT(camera->Velocity().x, 0);
  const float flung = camera->CurrentPosition();
  session.Step();
  EXPECT_GT(camera->CurrentPosition(), flung);

  // A finger on an island stops it at once.
  const Ref<LevelNodeUIProxy> island = IslandNearTheMiddle(*map);
  ASSERT_TRUE(island);
  hands.Press(PointOf(island->sceneObject));
  EXPECT_EQ(camera->Velocity(), Vec2(0));
  const float held = camera->CurrentPosition();
  session.Wait(0.3f);
  EXPECT_EQ(camera->CurrentPosition(), held);
  hands.Release();
  session.Wait(0.5f);

  // The arrow keys and then the pad's d-pad lead the focus from island to island, and the camera
  // keeps the island in focus well inside the view, unless a limit holds it back.
  const float h = GetOrthoHalfWidth(*view);
  for (const bool byPad : {false, true}) {
    SCOPED_TRACE(byPad ? "the pad" : "the keys");
    std::vector<Ref<LevelNode>> visited;
    const float start = camera->CurrentPosition();
    bool moved = false;
    for (int press = 0; press < 12; ++press) {
      if (byPad) {
        hands.Pad(press < 6 ? PadElement::Right : PadElement::Left);
      } else {
        hands.Key(press < 6 ? KeyCode::RightArrow : KeyCode::LeftArrow);
      }
      session.Wait(1.5f);
      const Ref<LevelNode> focused = FocusedIsland(*map);
      if (!focused) continue;
      if (std::ranges::find(visited, focused) == visited.end()) visited.push_back(focused);
      const float x = camera->CurrentPosition();
      moved = moved || x != start;
      const bool held = std::abs(x - camera->ScrollTargetMin()) < 0.5f ||
                        std::abs(x - camera->ScrollTargetMax()) < 0.5f;
      EXPECT_TRUE(held || std::abs(focused->transform->Position().x - x) <=
                              h * camera->seekMarginMax + 0.5f)
          << focused->sceneObject->Name() << " at " << focused->transform->Position().x
          << ", the camera at " << x;
    }
    EXPECT_GE(visited.size(), 3u);
    // It follows once an island in focus lies beyond the margin and the limits let it, which a
    // phone's wider view may never need among the first islands.
    if (std::ranges::any_of(visited, [&](const Ref<LevelNode>& island) {
          const float x = std::clamp(island->transform->Position().x, camera->ScrollTargetMin(),
                                     camera->ScrollTargetMax());
          return std::abs(x - start) > h * camera->seekMarginMax;
        }))
      EXPECT_TRUE(moved);
  }
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, TheShopRaisedFromTheStripGoesDownWhenTheMapIsDragged) {
  WaitForTheResult();
  const Ref<SuperUpgradeMenu> shop = SuperUpgradeMenu::instance;
  ASSERT_TRUE(shop);
  ASSERT_FALSE(shop->AvailablePortraits().empty());
  const auto lowered = [&] { return !shop->IsRaised() && !shop->IsOpen(); };
  // A hero's portrait on the strip raises the shop over the whole map, and back lowers it.
  const Vec2 portrait = PointOf(shop->AvailablePortraits().front()->sceneObject);
  hands.Click(portrait);
  session.Until("the raised shop", [&] { return shop->IsRaised() && shop->RaiseAmount() > 0.99f; });
  EXPECT_TRUE(shop->IsOpen());
  session.Wait(0.5f);
  Shoot(session, "shop");
  lab::MenuWalk walk(session, {.device = device});
  walk.Back();
  session.Until("the lowered shop", lowered, 3);
  session.Wait(0.5f);

  // Raised while a finger holds the map, as a second finger on the strip raises it, the shop goes
  // down as soon as the first finger drags the map.
  const std::optional<std::pair<Vec2, Vec2>> sea = OpenStretch(*map, 60);
  ASSERT_TRUE(sea);
  hands.Press(sea->first);
  shop->OpenMenu();
  session.Until("the shop to rise", [&] { return shop->IsRaised() && shop->RaiseAmount() > 0.5f; });
  const float before = map->cameraController->CurrentPosition();
  hands.Move(Lerp(sea->first, sea->second, 0.5f));
  hands.Move(sea->second);
  session.Until("the lowered shop", lowered, 3);
  hands.Release();
  EXPECT_NE(map->cameraController->CurrentPosition(), before);
  session.Wait(0.5f);
  EXPECT_TRUE(map->IsFocussed());

  // The map's upgrades button raises it as well.
  hands.Click(PointOf(map->upgradesClickable->sceneObject));
  session.Until("the shop raised by the button", [&] { return shop->IsRaised(); }, 2);
  walk.Back();
  session.Until("the lowered shop", lowered, 3);
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest,
       AnOrdinaryTurnGlidesTheFrontierOverItsIslandsAndCountsAFallenChurchOnce) {
  WaitForTheResult();
  // The raiders stand a step short of the island won, whose neighbour stays open to play.
  save->vikingFrontierPosition = campaign->StartLevel()->FrontierDepth() - 1;
  const int frontier = save->vikingFrontierPosition;
  std::vector<Ref<LevelNode>> taken;  // The islands that the turn gives to the raiders.
  for (const Ref<LevelNode>& level : campaign->levels)
    if (level->FrontierDepth() == frontier + 1) taken.push_back(level);
  ASSERT_FALSE(taken.empty());
  for (const Ref<LevelNode>& level : taken) EXPECT_FALSE(level->behindFrontier->IsActive());
  // A church still stands on one of them.
  LevelState& church = *taken.back()->LevelStateRecord();
  church.checkpointState = LevelState::CheckpointState::Available;
  const int lost = save->stats->checkpointsLost;
  const int everLost = Profile::userSave->stats->checkpointsLost;
  const Ref<LineFrontier> lines = campaign->GetComponentInChildren<LineFrontier>(Inactive::Include);
  const float drawn = lines->mainLineAnim->Current();
  ASSERT_LT(drawn, static_cast<float>(frontier + 1));

  hands.Click(PointOf(map->nextTurnClickable->sceneObject));
  session.Until("the turn", [&] { return map->BlockingInput(); }, 1);
  EXPECT_EQ(church.checkpointState, LevelState::CheckpointState::Destroyed);
  std::vector<float> line;  // The drawn frontier, frame by frame.
  session.Until(
      "the turn's end",
      [&] {
        line.push_back(lines->mainLineAnim->Current());
        return !map->BlockingInput();
      },
      10);
  // It glides over many frames, and stops on the new depth.
  const auto between = [&](float depth) {
    return depth > drawn + 0.1f && depth < static_cast<float>(frontier + 1) - 0.1f;
  };
  EXPECT_GE(std::ranges::count_if(line, between), 10);
  EXPECT_EQ(lines->mainLineAnim->Current(), static_cast<float>(frontier + 1));
  // Its islands darken and can no longer be played.
  for (const Ref<LevelNode>& level : taken) {
    EXPECT_TRUE(level->behindFrontier->IsActive()) << level->sceneObject->Name();
    EXPECT_FALSE(level->IsAvailable()) << level->sceneObject->Name();
  }
  // The church is counted lost once, in the campaign's record and in the player's, and the turn's
  // save holds it so.
  EXPECT_EQ(save->stats->checkpointsLost, lost + 1);
  EXPECT_EQ(Profile::userSave->stats->checkpointsLost, everLost + 1);
  session.Until("the turn's save", [&] {
    const std::shared_ptr<CampaignSave> saved = Saved();
    return saved && saved->turnCount == save->turnCount;
  });
  EXPECT_EQ(Saved()->stats->checkpointsLost, lost + 1);
  Shoot(session, "turn-taken");
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, ATurnThatCutsTheLastOpenIslandOffTheEndEndsTheCampaignForWantOfWays) {
  WaitForTheResult();
  // The turn takes the two islands open to play. One island beyond them, open to play as well,
  // stays ahead of the raiders, but every island around it falls to them: no way from the end
  // reaches it.
  save->vikingFrontierPosition = 0;
  const int next = save->vikingFrontierPosition + 1;
  Ref<LevelNode> cutOff;
  for (const Ref<LevelNode>& level : campaign->levels) {
    const std::vector<Ref<LevelNode>> around = level->ConnectedLevels();
    if (level->FrontierDepth() > next + 1 && level != campaign->EndLevel() &&
        std::ranges::find(around, campaign->EndLevel()) == around.end()) {
      cutOff = level;
      break;
    }
  }
  ASSERT_TRUE(cutOff);
  cutOff->LevelStateRecord()->SetUnlocked(true);
  for (const Ref<LevelNode>& level : cutOff->ConnectedLevels())
    level->LevelStateRecord()->frontierDepth =
        static_cast<uint8_t>(std::min(level->FrontierDepth(), next));
  ASSERT_TRUE(cutOff->IsPlayable());

  hands.Click(PointOf(map->nextTurnClickable->sceneObject));
  session.Until("the header", [&] { return map->gameOverHeader->visibleState->IsActive(); }, 10);
  EXPECT_TRUE(cutOff->IsPlayable());
  EXPECT_EQ(save->gameOverReason, GameOverReason::NoLevels);
  EXPECT_TRUE(std::ranges::none_of(save->heroes, [](const Shared<HeroDefinition>& hero) {
    return hero->recruited && hero->Alive();
  }));
  const Ref<Localize> reason =
      map->gameOverHeader->reason->GetComponentInChildren<Localize>(Inactive::Include);
  EXPECT_EQ(reason->Term(), "GAME_OVER/REASON/NO_LEVELS");
  session.Until("the way on", [&] { return !map->BlockingInput(); }, 15);
  EXPECT_TRUE(map->gameOverHeader->continueState->IsActive());
  Shoot(session, "no-levels");
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, TheOptionsFlyToTheChurchAndAskBeforeTheCampaignGoesBackToIt) {
  WaitForTheResult();
  // The island won holds the campaign's church, and its checkpoint is saved; coins come after.
  const Ref<LevelNode> church = campaign->StartLevel();
  church->LevelStateRecord()->checkpointState = LevelState::CheckpointState::Current;
  save->hasAnyCheckpoints = true;
  Profile::SaveCampaign(true);
  const int coins = save->coinBank;
  save->coinBank += 50;
  Profile::SaveCampaign(false);
  const std::filesystem::path checkpoint =
      folder.Path() / "Saves" / Profile::activeCampaignMeta->CheckpointFileName();
  session.Until("the checkpoint's file", [&] { return FileSystem::Read(checkpoint).has_value(); });

  // The view stands as far from the church as it may.
  const Ref<CampaignCameraController> camera = map->cameraController;
  camera->SnapTo(camera->ScrollTargetMax());
  session.Step();
  const float churchX = church->transform->Position().x;
  ASSERT_GT(std::abs(camera->CurrentPosition() - churchX), 12);

  lab::MenuWalk walk(session, {.device = device});
  hands.Key(KeyCode::Escape);
  session.Until("the options", [&] { return map->optionsMenu->IsFocussed(); }, 2);
  session.Wait(0.6f);
  Shoot(session, "options-checkpoint");
  // Its row carries the mark of a church on the map.
  const Ref<IconButtonWidget> row = walk.Button("CHECKPOINT/LOAD/BUTTON").As<IconButtonWidget>();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->image->GetSprite(), map->optionsMenu->checkpointIcon);
  EXPECT_TRUE(row->image->GetSprite());
  walk.Press("CHECKPOINT/LOAD/BUTTON");
  // The camera flies to the church, which lights up, and then the question comes.
  session.Until("the flight", [&] { return camera->IsSeeking(); }, 1);
  EXPECT_TRUE(map->BlockingInput());
  const Ref<LevelVisuals> visuals = church->GetComponentInChildren<LevelVisuals>(Inactive::Include);
  session.Until("the church lit", [&] { return visuals->hoverState->IsActive(); }, 5);
  EXPECT_LE(std::abs(camera->CurrentPosition() - churchX),
            std::max(12.0f, camera->ScrollTargetMin() - churchX + 0.5f));
  Ref<ModalOverlay> dialog;
  session.Until(
      "the question",
      [&] {
        dialog = lab::MenuWalk::TopMenu().As<ModalOverlay>();
        return dialog && !map->BlockingInput();
      },
      5);
  EXPECT_EQ(dialog->titleLocalize->Term(), "CHECKPOINT/LOAD/TITLE");
  EXPECT_EQ(dialog->messageLocalize->Term(), "CHECKPOINT/LOAD/MESSAGE");
  session.Wait(0.5f);
  Shoot(session, "checkpoint");
  walk.Press("UI/COMMON/CONTINUE");
  // The campaign comes back as the church saved it, on its map.
  session.Until(
      "the map of the checkpoint",
      [&] {
        return map->IsOpen() && IsOn(Stack::Instance()->stateCampaign) && TheCampaign() &&
               TheCampaign() != campaign;
      },
      60);
  EXPECT_EQ(Profile::campaign->coinBank, coins);
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, AContinuedSlotOpensOnTheIslandPlayedLast) {
  WaitForTheResult();
  hands.Click(PointOf(map->nextTurnClickable->sceneObject));
  session.Until("the turn's end", [&] { return map->BlockingInput(); }, 1);
  session.Until("the turn's end", [&] { return !map->BlockingInput(); }, 10);
  // The island open to play farthest to the east is defended next.
  Ref<LevelNode> far;
  for (const Ref<LevelNode>& level : campaign->levels) {
    if (!level->IsPlayable() || level->IsPlayed() || !level->unlocked->IsActive()) continue;
    if (!far || level->transform->Position().x > far->transform->Position().x) far = level;
  }
  ASSERT_TRUE(far);
  const int farIndex = far->LevelStateRecord()->index;
  const Ref<LevelNodeUIProxy> proxy = map->nodes->GetProxy(far);
  session.Until("the island's element", [&] { return proxy->sceneObject->IsActiveInHierarchy(); });
  hands.Click(PointOf(proxy->sceneObject));
  session.Until("the island's loadout", InLoadout);
  DeployWinAndReturn();
  WaitForTheResult();

  // Quit for the main menu, and continue the slot.
  lab::MenuWalk walk(session, {.device = device});
  hands.Key(KeyCode::Escape);
  session.Until("the options", [&] { return map->optionsMenu->IsFocussed(); }, 2);
  session.Wait(0.6f);
  walk.Press("UI/CAMPAIGN/EXIT_MAIN");
  session.Until("the main menu", [] { return IsOn(Stack::Instance()->stateHome); });
  ASSERT_TRUE(lab::ContinueFromTheMenu(walk));
  session.Until("the map", [&] {
    return map->IsOpen() && IsOn(Stack::Instance()->stateCampaign) && TheCampaign();
  });
  session.Wait(2);
  Shoot(session, "continued");
  // The view has come to the island last defended, which the pad's focus starts from.
  const Ref<Campaign> continued = TheCampaign();
  EXPECT_EQ(Profile::campaign->lastPlayedLevelIdx, farIndex);
  const Ref<LevelNode> last = continued->levels.at(farIndex);
  const Ref<CampaignCameraController> camera = map->cameraController;
  EXPECT_FALSE(camera->IsSeeking());
  EXPECT_LE(std::abs(last->transform->Position().x - camera->CurrentPosition()),
            GetOrthoHalfWidth(*camera->cameraRef) * camera->seekMarginMax);
  const Ref<LevelNodeUIProxy> lastProxy = map->nodes->GetProxy(last);
  ASSERT_TRUE(lastProxy);
  EXPECT_EQ(map->GetDefaultNavigable(), Ref<IUINavigable>(lastProxy->navigable));
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, ATurnThatLeavesNothingToPlayEndsTheCampaignWithItsReason) {
  WaitForTheResult();
  // The raiders stand one step short of every island: the next turn takes them all.
  int deepest = 0;
  for (const Ref<LevelNode>& level : campaign->levels)
    deepest = std::max(deepest, level->FrontierDepth());
  save->vikingFrontierPosition = deepest - 1;
  hands.Click(PointOf(map->nextTurnClickable->sceneObject));
  session.Until("the turn", [&] { return map->BlockingInput(); }, 1);
  EXPECT_EQ(save->gameOverReason, GameOverReason::VikingFrontier);
  EXPECT_TRUE(std::ranges::none_of(save->heroes, [](const Shared<HeroDefinition>& hero) {
    return hero->recruited && hero->Alive();
  }));

  session.Until("the header", [&] { return map->gameOverHeader->visibleState->IsActive(); }, 5);
  // The lost map takes no more clicks, and its buttons are gone.
  EXPECT_FALSE(map->nodes->sceneObject->IsActiveSelf());
  EXPECT_FALSE(map->buttons->visibility->IsActive());
  EXPECT_FALSE(map->GetDefaultNavigable());
  const Ref<Localize> reason =
      map->gameOverHeader->reason->GetComponentInChildren<Localize>(Inactive::Include);
  EXPECT_EQ(reason->Term(), "GAME_OVER/REASON/VIKING_FRONTIER");

  session.Until("the way on", [&] { return !map->BlockingInput(); }, 15);
  EXPECT_TRUE(map->gameOverHeader->continueState->IsActive());
  // A campaign without a church has nothing to go back to.
  EXPECT_FALSE(map->gameOverHeader->checkpointState->IsActive());
  // The ways on stand clear of the strip, whose bar would dim them.
  EXPECT_GE(ClearanceOverTheStrip({map->gameOverHeader->continueButton->sceneObject,
                                   map->gameOverHeader->checkpointButton->sceneObject}),
            0);
  session.Wait(0.5f);
  Shoot(session, "lost");
  hands.Click(PointOf(map->gameOverHeader->continueButton->sceneObject));
  session.Until("the main menu", [] { return IsOn(Stack::Instance()->stateHome); });
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, LeavingInTheMiddleOfAResultLeavesNothingStuck) {
  ASSERT_TRUE(map->BlockingInput());
  session.Wait(0.3f);
  ASSERT_TRUE(campaign->lastPlayedLevel);
  const int played = campaign->lastPlayedLevel->LevelStateRecord()->index;
  MetaMenuHelpers::ExitToMainMenu();
  session.Until("the main menu", [] { return IsOn(Stack::Instance()->stateHome); });
  EXPECT_FALSE(map->IsOpen());

  // Continued from the main menu, the map opens on the island played last, ready for the player.
  lab::MenuWalk walk(session, {.device = device});
  ASSERT_TRUE(lab::ContinueFromTheMenu(walk));
  session.Until("the map", [&] {
    return map->IsOpen() && IsOn(Stack::Instance()->stateCampaign) && TheCampaign();
  });
  session.Wait(1);
  EXPECT_FALSE(map->BlockingInput());
  EXPECT_FALSE(TheCampaign()->lastPlayedLevel);
  EXPECT_EQ(Profile::campaign->lastPlayedLevelIdx, played);
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, OptionsLeftForTheMainMenuAreNotShownWhenTheMapComesBack) {
  WaitForTheResult();
  hands.Key(KeyCode::Escape);
  session.Until("the options", [&] { return map->optionsMenu->IsFocussed(); }, 2);
  session.Wait(0.6f);
  Ref<ButtonWidget> exit;
  for (const Ref<ButtonWidget>& row : map->optionsMenu->GetComponentsInChildren<ButtonWidget>())
    if (row->localize && row->localize->Term() == "UI/CAMPAIGN/EXIT_MAIN") exit = row;
  ASSERT_TRUE(exit);
  hands.Click(PointOf(exit->sceneObject));
  session.Until("the main menu", [] { return IsOn(Stack::Instance()->stateHome); });

  lab::MenuWalk walk(session, {.device = device});
  ASSERT_TRUE(lab::ContinueFromTheMenu(walk));
  session.Until("the map", [&] {
    return map->IsOpen() && IsOn(Stack::Instance()->stateCampaign) && TheCampaign();
  });
  session.Wait(1);
  Shoot(session, "back-on-the-map");
  EXPECT_FALSE(map->optionsMenu->IsOpen());
  EXPECT_FALSE(map->optionsMenu->sceneObject->IsActiveInHierarchy());
  EXPECT_TRUE(map->IsFocussed());
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, LeavingTheSettingsOrTheInventoryLeadsBackToTheOptions) {
  WaitForTheResult();
  lab::MenuWalk walk(session, {.device = device});
  const auto optionsOnTop = [&] {
    const Ref<UIMenu> top = lab::MenuWalk::TopMenu();
    return top && top->sceneObject == map->optionsMenu->sceneObject;
  };
  hands.Key(KeyCode::Escape);
  session.Until("the options", optionsOnTop, 2);
  session.Wait(1);
  // The settings and the inventory, each left by Escape and by the back button, lead back to
  // the options, not past them to the map.
  for (const std::string_view term : {"UI/COMMON/SETTINGS", "META_INVENTORY/TITLE"}) {
    for (const bool byKey : {true, false}) {
      SCOPED_TRACE(testing::Message() << term << (byKey ? " by Escape" : " by the back button"));
      walk.Press(term);
      walk.Wait(1.5f);
      ASSERT_FALSE(optionsOnTop());
      if (byKey) {
        walk.Back();
      } else {
        walk.Press(FindFirst<UICommonBackButton>()->sceneObject);
      }
      walk.Wait(1.5f);
      EXPECT_TRUE(optionsOnTop());
      EXPECT_TRUE(map->optionsMenu->IsOpen());
    }
  }
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, WinningTheEndLevelShowsTheVictoryAndItsButtons) {
  WaitForTheResult();
  // The commanders of the first level rest once the turn is over.
  hands.Click(PointOf(map->nextTurnClickable->sceneObject));
  session.Until("the turn's end", [&] { return !map->BlockingInput(); }, 10);

  // The end level at once, as the developers' switch allows.
  LevelNode::allowLockedLevels = true;
  campaign->EndLevel()->Play();
  session.Until("the end level's loadout", InLoadout);
  LevelNode::allowLockedLevels = false;
  DeployWinAndReturn();

  EXPECT_TRUE(save->WonGame());
  EXPECT_TRUE(map->BlockingInput());
  EXPECT_TRUE(map->gameOverHeader->victory->IsActiveSelf());
  EXPECT_TRUE(map->buttons->wonGameButtons->IsActiveSelf());
  EXPECT_FALSE(map->buttons->normalButtons->IsActiveSelf());
  EXPECT_TRUE(map->buttons->wonGameMainManu->Disabled());
  session.Until("the victory's end", [&] { return !map->BlockingInput(); }, 20);
  Shoot(session, "won");
  // The statistics stand clear of the won buttons, which stand on the strip.
  Canvas::UpdateAll();
  const Rect column = map->stats->GetComponent<RectTransform>()->BoundsIn(nullptr);
  for (const Ref<UIClickable>& button :
       {map->buttons->wonGameMainManu, map->buttons->wonGameUpgrade})
    EXPECT_FALSE(button->GetComponent<RectTransform>()->BoundsIn(nullptr).Overlaps(column));
  EXPECT_GE(ClearanceOverTheStrip({map->buttons->wonGameMainManu->sceneObject,
                                   map->buttons->wonGameUpgrade->sceneObject}),
            0);
  // A won map still takes clicks; its buttons lead on.
  EXPECT_TRUE(map->nodes->sceneObject->IsActiveSelf());
  EXPECT_FALSE(campaign->lastPlayedLevel);
  EXPECT_FALSE(map->buttons->wonGameMainManu->Disabled());
  EXPECT_TRUE(std::ranges::none_of(
      campaign->levels, [](const Ref<LevelNode>& level) { return level->encouraged->IsActive(); }));
  hands.Click(PointOf(map->buttons->wonGameMainManu->sceneObject));
  session.Until("the main menu", [] { return IsOn(Stack::Instance()->stateHome); });
  EXPECT_EQ(session.Finish(), 0);
}

TEST_F(CampaignMapScreenTest, AnUrgedIslandsNameRisesTowardsItAndEveryOtherSitsAlikeUnderIt) {
  WaitForTheResult();
  session.Wait(1);
  // Below the island's middle, for an island nine modules wide: the names of islands that are not
  // urged all at one depth, those of urged ones all at another, higher, still under the island.
  std::optional<float> restDrop, urgedDrop;
  for (const Ref<LevelNode>& level : campaign->levels) {
    const Ref<LevelVisuals> visuals =
        level->GetComponentInChildren<LevelVisuals>(Inactive::Include);
    const Ref<Transform> name = visuals->nameLocalize->transform;
    if (!name->sceneObject->IsActiveInHierarchy()) continue;
    std::optional<float>& drop = level->encouraged->IsActive() ? urgedDrop : restDrop;
    const Vec3 offset = (name->Position() - level->transform->Position()) / visuals->scaling();
    if (!drop) drop = offset.y;
    EXPECT_NEAR(offset.x, 0, 1e-3f) << level->sceneObject->Name();
    EXPECT_NEAR(offset.y, *drop, 1e-3f) << level->sceneObject->Name();
  }
  ASSERT_TRUE(restDrop && urgedDrop);
  EXPECT_LT(*restDrop, *urgedDrop - 1);
  EXPECT_LT(*urgedDrop, 0);
  EXPECT_EQ(session.Finish(), 0);
}

// A level with a recruitable hero flies the hero's own flag for markers, in the hero's colour, on
// its marker; a level without one has no marker and no flag.
TEST_F(CampaignMapScreenTest, AHerosMarkerFliesTheHerosOwnFlagInTheHerosColour) {
  WaitForTheResult();
  bool sawHero = false, sawOther = false;
  for (const Ref<LevelNode>& level : campaign->levels) {
    SCOPED_TRACE(level->sceneObject->Name());
    const Ref<LevelVisuals> visuals =
        level->GetComponentInChildren<LevelVisuals>(Inactive::Include);
    if (!level->HasHero()) {
      sawOther = true;
      EXPECT_FALSE(visuals->heroCanvasGroup);
      EXPECT_FALSE(visuals->bannerGraphic);
      continue;
    }
    sawHero = true;
    const Shared<HeroDefinition> hero = level->GetHeroDefinition();
    ASSERT_TRUE(hero && hero->monoHero && visuals->bannerGraphic);
    EXPECT_TRUE(visuals->bannerGraphic->GetSprite());
    EXPECT_EQ(visuals->bannerGraphic->GetSprite(), hero->monoHero->mapFlag());
    EXPECT_EQ(visuals->bannerGraphic->GetColor(), hero->GetColor());
  }
  EXPECT_TRUE(sawHero && sawOther);
  EXPECT_EQ(session.Finish(), 0);
}

/// The same map on a phone, whose larger portraits reach under the buttons once a few heroes
/// have joined.
class CampaignMapOnAPhoneTest : public CampaignMapScreenTest {
 protected:
  CampaignMapOnAPhoneTest() : CampaignMapScreenTest("phone") {}
};

TEST_F(CampaignMapOnAPhoneTest, TheButtonsStandClearOfThePortraitsAndTheirCrescents) {
  WaitForTheResult();
  const Ref<SuperUpgradeMenu> shop = SuperUpgradeMenu::instance;
  ASSERT_TRUE(shop);
  // Two heroes more join, as a level's reward brings them.
  int joining = 2;
  for (const Shared<HeroDefinition>& hero : save->heroes) {
    if (joining > 0 && !hero->recruited && hero->Alive()) {
      hero->recruited = true;
      --joining;
    }
  }
  ASSERT_EQ(joining, 0);
  shop->RevealRecruitedHeroes();
  session.Wait(1);
  Canvas::UpdateAll();
  int under = 0;  // Portraits that pass beneath a button.
  for (const Ref<SceneObject>& button :
       {map->nextTurnClickable->sceneObject, map->upgradesClickable->sceneObject}) {
    const Rect face = button->GetComponent<RectTransform>()->BoundsIn(nullptr);
    for (const Ref<PortraitToken>& portrait : shop->AvailablePortraits()) {
      const Rect bounds = portrait->GetComponent<RectTransform>()->BoundsIn(nullptr);
      if (bounds.XMax() < face.XMin() || bounds.XMin() > face.XMax()) continue;
      ++under;
      EXPECT_GE(face.YMin(), bounds.YMax() - 1) << button->Name() << " over " << portrait->Name();
    }
  }
  EXPECT_GT(under, 0);
  EXPECT_GE(ClearanceOverTheStrip(*map), 0);
  Shoot(session, "phone");
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace skerwind

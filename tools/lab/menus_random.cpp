// The random player of the menus: rounds in the front end, in a level's pause menu and in the
// shop between islands, each of about a minute of random presses by the walk's hands. After each
// round it finds its way back to the main menu, and it counts a check failed when there is none,
// when an error was logged, when a round in the shop changed a save without a purchase, or when a
// save was lost or left broken.

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "engine/canvas/text/localize.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/gfx/screen.h"
#include "engine/input/input_event.h"
#include "engine/serial/stream_reader.h"
#include "game/campaign/campaign_map_ui.h"
#include "game/campaign/screen/campaign_map_options.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/state.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/menus/pause/pause_menu.h"
#include "game/menus/title/main_menu.h"
#include "game/menus/upgrades/selectable_token.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/super_upgrades_campaign_proxy.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/profile_debug.h"
#include "game/profile/queue/save_game_handler.h"
#include "game/profile/queue/save_game_utilities.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/menu_walk.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;
using Clock = std::chrono::steady_clock;

constexpr auto kRoundLength = std::chrono::seconds(60);
/// The presses that finding the way back to the main menu may take.
constexpr int kLongestWayBack = 40;
/// How often a shop round waits again for the map's work behind it to come to rest.
constexpr int kMostSettles = 20;
/// Coins put into the purse of a shop round, as the developers' console does, so that the random
/// taps can afford what they choose; a first level alone pays for little.
constexpr int kShopPurse = 400;

/// Every file of the data folder and its bytes, but the logs, which every frame may add to.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".log") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[std::filesystem::relative(entry.path(), folder).string()] = {
        std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

/// What is amiss with the saves: a campaign that a slot lists without its files, or a file that
/// does not read whole as the record that its name promises. The player may delete or abandon a
/// campaign, but none may vanish from under its slot or be left half written.
std::vector<std::string> SavesAmiss(const std::filesystem::path& folder) {
  std::map<std::string, std::string> byName;
  for (auto& [path, bytes] : Files(folder))
    byName[std::filesystem::path(path).filename().string()] = std::move(bytes);
  std::vector<std::string> amiss;
  const auto expect = [&](const std::string& name, const std::string& storedName, bool needed) {
    const auto file = byName.find(name);
    if (file == byName.end()) {
      if (needed) amiss.push_back(fmt::format("{} is missing", name));
      return;
    }
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(file->second.data()),
                         file->second.size());
    try {
      const nrbf::RecordGraph graph = nrbf::ReadStream(bytes);
      const nrbf::Node& root = graph.nodes[graph.root];
      if (root.kind != nrbf::Node::Kind::Instance || graph.classes[root.type].name != storedName)
        amiss.push_back(fmt::format("{} holds no {}", name, storedName));
    } catch (const nrbf::FormatError& error) {
      amiss.push_back(fmt::format("{} does not read whole: {}", name, error.what()));
    }
  };
  expect(UserSave::defaultFileName, ClassOf<UserSave>().storedName, false);
  expect(UserSettings::defaultFileName, ClassOf<UserSettings>().storedName, false);
  if (Profile::meta) {
    for (const Shared<CampaignSaveMeta>& header : Profile::meta->campaigns) {
      if (!header) continue;
      if (header->damaged) {
        amiss.push_back(fmt::format("the header of slot {} is damaged", header->SaveSlot()));
        continue;
      }
      expect(header->TargetFileName(), ClassOf<CampaignSave>().storedName, true);
      expect(header->MetaFileName(), ClassOf<CampaignSaveMeta>().storedName, true);
    }
  }
  return amiss;
}

/// The question whether to leave the game stands over the main menu; its OK would end the run.
bool QuitQuestionOnTop() {
  const Ref<UIManager> manager = UIManager::Instance();
  if (!manager || manager->MenuStack().size() < 2) return false;
  const auto& stack = manager->MenuStack();
  return stack.back().As<ModalOverlay>() && stack[stack.size() - 2].As<MainMenu>();
}

/// The open button of that term, or none.
Ref<ButtonWidget> Offered(std::string_view term) {
  for (const Ref<ButtonWidget>& button : FindAll<ButtonWidget>()) {
    if (button->localize && button->localize->Term() == term &&
        button->sceneObject->IsActiveInHierarchy())
      return button;
  }
  return {};
}

/// No island waits to be built, and no file to be written.
bool IslandsBuilt() {
  const Ref<IslandGenerator> generator = IslandGenerator::instance;
  const bool built =
      !generator || (!generator->Queue().ContainsAny() && generator->Queue().threads.empty() &&
                     !generator->CurrentIslandProxy());
  return built && SaveGameUtilities::Idle();
}

bool ShopRaised() { return SuperUpgradeMenu::instance && SuperUpgradeMenu::instance->IsRaised(); }

/// The map is open, has the focus and plays nothing that holds input back.
bool MapTakesInput() {
  const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
  return map && map->IsOpen() && map->IsFocussed() && !map->BlockingInput();
}

bool Loading() {
  const Ref<LoadingScreen> card = LoadingScreen::Instance();
  return card && card->IsOpen();
}

/// A level waits at its loadout, with no loading screen over it.
bool AtTheLoadout() {
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  return manager && manager->states && manager->states->loadout &&
         manager->states->loadout->IsActive() && !Loading();
}

class RandomHands {
 public:
  RandomHands(MenuWalk& walk, unsigned seed) : walk(walk), random(seed) {}

  /// One press at random: a button on screen, back, a pad's button, a key, or a point anywhere.
  /// In the raised shop the hands mostly go for its tokens and its buy button instead of the
  /// buttons, which it has few of.
  void Act() {
    if (QuitQuestionOnTop()) {
      walk.Back();
      return;
    }
    if (!walk.options.pad && ShopRaised() && Pick(3) != 0) {
      TapTheShop();
      walk.Wait(static_cast<float>(Pick(4)) * 0.15f);
      ++presses;
      return;
    }
    switch (Pick(walk.options.pad ? 3 : 6)) {
      case 0:
      case 1:
        PadPress();
        break;
      case 2:
        if (!MainMenuOnTop()) walk.Back();
        break;
      case 3:
        PressAButton();
        break;
      case 4:
        PressAButton();
        break;
      default:
        PointAnywhere();
        break;
    }
    walk.Wait(static_cast<float>(Pick(4)) * 0.15f);
    ++presses;
  }

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

  int presses = 0;

 private:
  void PadPress() {
    static constexpr PadElement kElements[] = {
        PadElement::Up,           PadElement::Down,          PadElement::Left,  PadElement::Right,
        PadElement::South,        PadElement::East,          PadElement::North, PadElement::West,
        PadElement::LeftShoulder, PadElement::RightShoulder, PadElement::Start};
    const PadElement element = kElements[Pick(static_cast<int>(std::size(kElements)))];
    // South on the quit question's focused OK ends the run; the question was cancelled above.
    walk.hands.Pad(element);
  }

  void PressAButton() {
    std::vector<Ref<ButtonWidget>> buttons;
    for (const Ref<ButtonWidget>& button : FindAll<ButtonWidget>()) {
      if (!button->sceneObject->IsActiveInHierarchy()) continue;
      if (button->localize && button->localize->Term() == "UI/COMMON/EXIT_TO_DESKTOP") continue;
      buttons.push_back(button);
    }
    if (buttons.empty()) return;
    const Vec2 at = walk.PointOf(buttons[Pick(static_cast<int>(buttons.size()))]->sceneObject);
    Point(at);
  }

  /// A token of the raised shop, or its buy button, touched once or twice: a second touch of an
  /// upgrade buys it, as a player's does.
  void TapTheShop() {
    std::vector<Ref<SceneObject>> targets;
    for (const Ref<SelectableToken>& token : FindAll<SelectableToken>())
      if (token->IsVisible() && token->sceneObject->IsActiveInHierarchy())
        targets.push_back(token->sceneObject);
    const Ref<UIClickable> buy = SuperUpgradeMenu::instance->BuyButton();
    if (buy && buy->sceneObject->IsActiveInHierarchy()) targets.push_back(buy->sceneObject);
    if (targets.empty()) return;
    const Vec2 at = walk.PointOf(targets[Pick(static_cast<int>(targets.size()))]);
    Point(at);
    if (Pick(2) == 0) {
      walk.Wait(0.3f);
      Point(at);
    }
  }

  void PointAnywhere() {
    Point({static_cast<float>(Pick(engine::Screen::Width())),
           static_cast<float>(Pick(engine::Screen::Height()))});
  }

  void Point(Vec2 at) {
    if (walk.options.device != "desktop") {
      walk.hands.Tap(at);
    } else {
      walk.hands.Click(at);
    }
  }

  MenuWalk& walk;
  std::mt19937 random;
};

/// Deletes the oldest save when every slot holds a campaign, as a player would from the slots.
void MakeRoomForACampaign(MenuWalk& walk) {
  if (!Profile::meta) return;
  Shared<CampaignSaveMeta> oldest;
  for (const Shared<CampaignSaveMeta>& slot : Profile::meta->campaigns) {
    if (!slot) return;
    if (!oldest || slot->campaignNumber < oldest->campaignNumber) oldest = slot;
  }
  if (!oldest) return;
  const std::shared_ptr<SaveCallback> deleting = Profile::meta->DeleteSaveSlot(oldest);
  walk.Until("the oldest save's deletion", [&] { return !deleting || !deleting->Step(); });
}

/// The menu that offers the way out to the main menu, a level's pause menu or the map's options,
/// has the focus.
bool ExitMenuOnTop() {
  const Ref<PauseMenu> pause = FindFirst<PauseMenu>();
  if (pause && pause->IsFocussed()) return true;
  const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
  return map && map->optionsMenu && map->optionsMenu->IsFocussed();
}

/// Back, the pause key and the exit of the pause menu or the map's options until the main menu
/// has the focus. A level and the map open their menus by the pause key: Escape, which is also
/// back, or the pad's Start, where back is East.
bool WayBack(MenuWalk& walk) {
  for (int press = 0; press < kLongestWayBack; ++press) {
    if (MainMenuOnTop()) return true;
    if (World::IsQuitRequested()) return false;
    if (Loading()) {
      walk.Wait(1);
      continue;
    }
    const Ref<PauseMenu> pause = FindFirst<PauseMenu>();
    const bool paused = pause && pause->IsFocussed();
    if (const Ref<ButtonWidget> exit = Offered("UI/CAMPAIGN/EXIT_MAIN"); exit && ExitMenuOnTop()) {
      walk.Press(exit);
      continue;
    }
    // A level that offers no way to the main menu, as at its loadout, leads to the map first.
    if (const Ref<ButtonWidget> exit = Offered("UI/PAUSE/EXIT_LEVEL"); exit && paused) {
      walk.Press(exit);
      continue;
    }
    const Ref<CampaignMapUI> map = FindFirst<CampaignMapUI>();
    const bool onTheMap = map && map->IsOpen() && map->IsFocussed();
    // Between the loadout and the first wave, as the squads land, no menu stands over the level.
    const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
    const bool landing = level && level->island() && !MenuWalk::TopMenu();
    if ((LevelInPlay() || AtTheLoadout() || onTheMap || landing) && !paused) {
      if (walk.options.pad) {
        walk.hands.Pad(PadElement::Start);
      } else {
        walk.hands.Key(KeyCode::Escape);
      }
      walk.Wait(0.6f);
      continue;
    }
    walk.Back();
  }
  if (MainMenuOnTop()) return true;
  // What stood in the way, for whoever looks into the run.
  std::string stack;
  if (const Ref<UIManager> manager = UIManager::Instance())
    for (const Ref<UIMenu>& menu : manager->MenuStack())
      stack += fmt::format(" {}{}", menu ? menu->sceneObject->Name() : "(gone)",
                           menu && menu->IsFocussed() ? "*" : "");
  std::string level;
  if (const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
      manager && manager->island() && manager->states) {
    const IslandStateTree& states = *manager->states;
    for (const Ref<State>& state : {states.pause, states.loadout, states.Spawning, states.Prepare,
                                    states.tutorial, states.running, states.EndOfLevel})
      if (state && state->IsActive()) level += " " + state->sceneObject->Name();
    if (manager->levelPauser && manager->levelPauser->IsPaused()) level += " (paused)";
  }
  fmt::print(stderr, "skerwind-lab: no way back from the menus:{}{}{}\n", stack,
             level.empty() ? "" : "; in the level:", level);
  return false;
}

}  // namespace

int WalkAtRandom(MenuWalk& walk, const std::filesystem::path& dataFolder, float minutes,
                 unsigned seed) {
  RandomHands hands(walk, seed);
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<float, std::ratio<60>>(minutes));
  bool purchased = false;
  // The menus that had the focus, in the round and in the whole run.
  std::set<std::string> reached;
  std::set<std::string> reachedInRound;
  walk.session.afterStep = [&] {
    const Ref<SuperUpgradesCampaignProxy> proxy = FindFirst<SuperUpgradesCampaignProxy>();
    if (proxy && proxy->UpgradesPurchased()) purchased = true;
    if (const Ref<UIMenu> top = MenuWalk::TopMenu(); top && top->IsFocussed())
      reachedInRound.insert(top->sceneObject->Name());
  };
  int failures = 0;
  for (int round = 0; Clock::now() < end; ++round) {
    static constexpr std::string_view kPlaces[] = {"front end", "pause menu", "shop"};
    const std::string_view place = kPlaces[static_cast<size_t>(round) % std::size(kPlaces)];
    // The saves as a visit of the shop found them; each visit, from raising to lowering, is
    // judged alone, as most of them buy nothing.
    std::map<std::string, std::string> before;
    int visits = 0;
    int visitsBought = 0;
    bool savesKept = true;
    const auto visitEnds = [&] {
      ++visits;
      // Lowering the shop saves the campaign once, after a purchase.
      walk.Wait(2);
      walk.Until("the shop's save", SaveGameUtilities::Idle, 120);
      if (purchased) {
        ++visitsBought;
        return;
      }
      const std::map<std::string, std::string> after = Files(dataFolder);
      if (after == before) return;
      savesKept = false;
      for (const auto& [name, bytes] : after)
        if (!before.contains(name) || before.at(name) != bytes)
          fmt::print(stderr, "skerwind-lab: a visit of the shop without a purchase changed {}\n",
                     name);
      for (const auto& [name, bytes] : before)
        if (!after.contains(name))
          fmt::print(stderr, "skerwind-lab: a visit of the shop without a purchase removed {}\n",
                     name);
    };
    const auto visitBegins = [&] {
      before = Files(dataFolder);
      purchased = false;
    };
    // Rounds in the shop win levels, and so fill the slots; a new campaign needs an empty one.
    if (place != "front end") MakeRoomForACampaign(walk);
    if (place == "pause menu") {
      BeginNewCampaign(walk, Difficulty::Normal, std::nullopt, true);
      walk.Until("the first level", LevelInPlay, 600);
      if (walk.options.pad) {
        walk.hands.Pad(PadElement::Start);
      } else {
        walk.hands.Key(KeyCode::Escape);
      }
      walk.Wait(0.6f);
    } else if (place == "shop") {
      ToTheMap(walk);
      ProfileDebug::AddCoins(kShopPurse);
      if (SuperUpgradeMenu::instance) SuperUpgradeMenu::instance->UpdateCoinBank();
      RaiseTheShop(walk);
      walk.Wait(2);
      // The map goes on building islands behind the shop, and saves the campaign once they are all
      // built; that save is the map's, so the shop's round begins after it.
      // The save follows a frame after the last island, so it has to hold for a while.
      for (int settle = 0; settle < kMostSettles; ++settle) {
        walk.Until("the islands built behind the shop", IslandsBuilt, 600);
        walk.Wait(1);
        if (IslandsBuilt()) break;
      }
      visitBegins();
    }
    reachedInRound.clear();
    const Clock::time_point roundBegan = Clock::now();
    const Clock::time_point roundEnd = std::min(end, roundBegan + kRoundLength);
    const int pressesBefore = hands.presses;
    bool inTheShop = place == "shop";
    while (Clock::now() < roundEnd && !World::IsQuitRequested()) {
      // The shop's round stays in the shop, so that its saves are its own: lowered, it is raised
      // again from the map before anything on the map is pressed, while the map takes input.
      if (inTheShop && !ShopRaised()) {
        visitEnds();
        inTheShop = MapTakesInput();
        if (!inTheShop) break;
        visitBegins();
        RaiseTheShop(walk);
        continue;
      }
      hands.Act();
    }
    const std::chrono::duration<double> pressing = Clock::now() - roundBegan;
    const int menus = static_cast<int>(reachedInRound.size());
    reached.insert(reachedInRound.begin(), reachedInRound.end());
    if (inTheShop) {
      if (ShopRaised()) walk.Back();
      visitEnds();
    }
    const bool back = WayBack(walk);
    walk.Wait(0.5f);
    walk.Until("the saves written", SaveGameUtilities::Idle, 120);
    const std::vector<std::string> amiss = SavesAmiss(dataFolder);
    for (const std::string& what : amiss) fmt::print(stderr, "skerwind-lab: {}\n", what);
    const int errors = static_cast<int>(walk.session.Faults().size());
    if (!back || !savesKept || !amiss.empty() || errors > 0) ++failures;
    JsonLine()
        .Add("round", round)
        .Add("place", place)
        .Add("seconds", std::round(pressing.count()))
        .Add("presses", hands.presses - pressesBefore)
        .Add("menus", menus)
        .Add("wayBack", back)
        .Add("visits", visits)
        .Add("visitsBought", visitsBought)
        .Add("savesKept", savesKept)
        .Add("savesWhole", amiss.empty())
        .Add("errors", errors)
        .Print();
    if (!back) break;
  }
  walk.session.afterStep = nullptr;
  std::string names;
  for (const std::string& name : reached)
    names += (names.empty() ? "" : ",") + JsonLine::Quote(name);
  JsonLine().AddRaw("menusReached", "[" + names + "]").Print();
  return failures;
}

}  // namespace lab

/*
 * Finds what a battle's player can see and press on screen, and provides the idle and random
 * players that press it. The `BattleView` helpers look up the camera, loadout or end screen
 * through the game's instances on each call and hand back pixels from the top left, which the
 * players pass to `Player`. A player is made by kind and seed; the battle loop then calls its
 * `Loadout` until the squads deploy and its `Step` afterwards. Wishes to quit or give up travel
 * back as flags on the view.
 */
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/gfx/camera.h"
#include "engine/input/key_code.h"
#include "engine/math/random.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/hud/endoflevel/end_of_level_ui_root.h"
#include "game/hud/endoflevel/won_game_screen.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/loadout/loadout_replace_popup.h"
#include "game/hud/loadout/loadout_ui.h"
#include "game/input/menus/ui_interactable.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/world/camera/level_camera.h"
#include "lab/battle_player.h"
#include "lab/campaigns.h"

namespace lab {

using namespace engine;
using namespace skerwind;

// The camera counts y upwards from the bottom, so it is flipped: on a screen 1080 high, a point at
// y 200 becomes 880. On false, `screen` is left as it was.
bool BattleView::ToScreen(Vec3 world, Vec2& screen) const {
  const Ref<LevelCamera> rig = LevelCamera::Instance();
  const Ref<Camera> camera = rig ? rig->CameraRef() : Ref<Camera>();
  if (!camera) return false;
  const Vec3 point = camera->WorldToScreenPoint(world);
  // A point behind the camera can still project to a pixel within the screen, so only its depth
  // tells it apart.
  if (point.z < 0) return false;
  screen = {point.x, static_cast<float>(screenSize.y) - point.y};
  return true;
}

bool BattleView::ToScreen(const Ref<RectTransform>& element, Vec2& screen) const {
  if (!element || !element->sceneObject->IsActiveInHierarchy()) return false;
  // The interface's canvases count in pixels from the bottom left.
  const Vec2 middle = element->BoundsIn(nullptr).Center();
  screen = {middle.x, static_cast<float>(screenSize.y) - middle.y};
  return true;
}

// Hidden screens are found too, so a result does not mean that the loadout is open; `ClickDeploy`
// checks its visibility for that reason.
Ref<LoadoutUI> BattleView::Loadout() const {
  const Ref<IslandUIManager> hub = IslandUIManager::Instance();
  return hub ? hub->GetComponentInChildren<LoadoutUI>(Inactive::Include) : Ref<LoadoutUI>();
}

bool BattleView::ClickDeploy() {
  const Ref<LoadoutUI> loadout = Loadout();
  // Not while the screen still slides in.
  const Ref<IUIVisibility> shown = loadout ? loadout->GetComponent<IUIVisibility>() : nullptr;
  // `shown` is set only when `loadout` is, which lets the lines below use `loadout` unchecked.
  // While the screen fades in the answer is false, and the caller tries again at a later step.
  if (!shown || shown->Alpha() < 1) return false;
  Vec2 at;
  if (!loadout->deployButtonClickable ||
      !ToScreen(loadout->deployButtonClickable->GetComponent<RectTransform>(), at))
    return false;
  hands.Click(at);
  return true;
}

// Looks for the ordinary end screen first and turns to the won campaign's screen only when that
// one is not active. Both leave a button and the row that holds it, and one set of checks below
// decides whether the button can be pressed.
Ref<UIClickable> OfferedEndButton(bool replay) {
  const Ref<IslandUIManager> hub = IslandUIManager::Instance();
  if (!hub) return {};
  Ref<UIClickable> button;
  Ref<SceneObject> row;
  if (const Ref<EndOfLevelUIRoot> screen =
          hub->GetComponentInChildren<EndOfLevelUIRoot>(Inactive::Include);
      screen && screen->sceneObject->IsActiveInHierarchy()) {
    button = replay ? screen->replayClickable : screen->continueClickable;
    row = screen->ButtonContainer;
  } else if (const Ref<WonGameScreen> won =
                 hub->GetComponentInChildren<WonGameScreen>(Inactive::Include);
             won && won->sceneObject->IsActiveInHierarchy() && won->buttonContainer) {
    row = won->buttonContainer;
    // Found by its name in the scene: if that child is renamed, no button is offered and whoever
    // waits for one runs out of time.
    if (const Ref<Transform> found = row->transform->Find("Continue"))
      button = found->sceneObject->GetComponent<UIClickable>();
  }
  if (!button || !row || !button->sceneObject->IsActiveInHierarchy()) return {};
  const Ref<CanvasGroup> group = row->GetComponent<CanvasGroup>();
  // The fade belongs to the whole row, not to the button. A row without a `CanvasGroup` counts as
  // fully shown.
  if (group && (group->alpha < 0.99f || !group->interactable)) return {};
  return button;
}

namespace {

// Overrides only `Step`, so the inherited `Loadout` still clicks deploy and the battle gets under
// way.
class IdlePlayer : public BattlePlayer {
 public:
  void Step(BattleView&) override {}
};

/// Does what a careless person might: clicks and drags anywhere, rolls the wheel, presses the
/// game's keys, pauses, and now and then restarts, leaves or abandons the level, or quits the game.
/// It draws from its own generator, so that the game's stream stays the seed's.
class RandomPlayer : public BattlePlayer {
 public:
  // One seed feeds two generators: seed 1 starts the battle's with 1 and the loadout's with 1 ^
  // 0x5A17, which is 23062.
  explicit RandomPlayer(uint32_t seed)
      : random(static_cast<int>(seed)), loadoutRandom(static_cast<int>(seed ^ kLoadoutSeed)) {}

  /// Picks, cycles and clears heroes for a while, now and then leaving or restarting, and then
  /// deploys. Its own generator keeps the battle's draws what they would be without it.
  void Loadout(BattleView& view) override {
    const Ref<LoadoutUI> loadout = view.Loadout();
    if (!loadout) return;
    ++loadoutSteps;
    // From the 61st call on, about six seconds in, it stops choosing. If the loadout cannot be
    // deployed yet, it goes on choosing until it can.
    if (loadoutSteps > kLoadoutSteps && loadout->CanDeploy()) {
      view.ClickDeploy();
      return;
    }
    const std::vector<Ref<LoadoutUIListBanner>>& slots = loadout->HeroBanners();
    // The list must not be empty, since `at` throws when there is nothing to pick; each caller
    // checks this first.
    const auto pick = [&](const auto& list) {
      return list.at(loadoutRandom.Range(0, static_cast<int>(list.size())));
    };
    Vec2 at;
    // One roll is held against rising bounds, so a branch's chance is the gap to the bound before
    // it: 0.55 to 0.7 gives the pad's left or right 15%. A branch whose extra condition fails
    // passes its roll on: 0.2 without slots goes to the popup's entries, or else to the pad.
    const float roll = loadoutRandom.Value();
    if (roll < 0.3f && !slots.empty()) {
      if (view.ToScreen(pick(slots)->GetComponent<RectTransform>(), at)) view.hands.Click(at);
    } else if (roll < 0.55f && loadout->replacePopup && !loadout->replacePopup->Entries().empty()) {
      const Ref<LoadoutUIListBanner> entry = pick(loadout->replacePopup->Entries());
      if (view.ToScreen(entry->GetComponent<RectTransform>(), at)) view.hands.Click(at);
    } else if (roll < 0.7f) {
      view.hands.Pad(loadoutRandom.Value() < 0.5f ? PadElement::Left : PadElement::Right);
    } else if (roll < 0.75f) {
      view.hands.Pad(PadElement::West);
    } else if (roll < 0.8f && !slots.empty()) {
      // The close icon shows under the pointer only.
      const Ref<LoadoutUIListBanner> slot = pick(slots);
      if (view.ToScreen(slot->GetComponent<RectTransform>(), at)) view.hands.Move(at);
      // Asked only after the move, because `ToScreen` refuses an icon that is not active.
      if (slot->closeIcon && view.ToScreen(slot->closeIcon->GetComponent<RectTransform>(), at))
        view.hands.Click(at);
    } else if (roll < 0.81f) {
      Log::Info("The random player leaves the loadout");
      if (loadout->buttonContainer) {
        const Ref<Transform> exit = loadout->buttonContainer->Find("Exit");
        if (exit && view.ToScreen(exit->GetComponent<RectTransform>(), at)) view.hands.Click(at);
      }
    } else if (roll < 0.815f) {
      Log::Info("The random player restarts the level at its loadout");
      DebugSettings::Run("Restart Level");
    } else if (roll < 0.9f) {
      const Vec2 size(view.screenSize);
      view.hands.Click({loadoutRandom.Range(0.0f, size.x), loadoutRandom.Range(0.0f, size.y)});
    } else if (loadout->CanDeploy()) {
      view.ClickDeploy();
    }
  }

  void Step(BattleView& view) override {
    // Acts on about three steps in ten, so roughly three times a second. Every draw moves the
    // generator on, so one added or removed here changes all that the same seed does afterwards.
    if (random.Value() > 0.3f) return;
    const Vec2 size(view.screenSize);
    const auto anywhere = [&] {
      return Vec2(random.Range(0.0f, size.x), random.Range(0.0f, size.y));
    };
    // The bounds work as in `Loadout`. The last 0.6% restart, leave, abandon or quit, which comes
    // to about one such act in 55 seconds of play and leaves most of a battle to ordinary input.
    const float roll = random.Value();
    if (roll < 0.35f) {
      view.hands.Click(anywhere(),
                       random.Value() < 0.8f ? PointerButton::Left : PointerButton::Right);
    } else if (roll < 0.55f) {
      view.hands.Drag(anywhere(), anywhere());
    } else if (roll < 0.65f) {
      view.hands.Wheel(random.Range(-3.0f, 3.0f));
    } else if (roll < 0.9f) {
      static constexpr KeyCode kKeys[] = {KeyCode::Escape, KeyCode::P,       KeyCode::Space,
                                          KeyCode::Tab,    KeyCode::Alpha1,  KeyCode::Alpha2,
                                          KeyCode::Alpha3, KeyCode::Alpha4,  KeyCode::Q,
                                          KeyCode::E,      KeyCode::UpArrow, KeyCode::Return};
      view.hands.Key(kKeys[random.Range(0, static_cast<int>(std::size(kKeys)))]);
    } else if (roll < 0.994f) {
      view.hands.Move(anywhere());
    } else if (roll < 0.9965f) {
      Log::Info("The random player replays the level");
      DebugSettings::Run("Restart Level");
    } else if (roll < 0.998f) {
      Log::Info("The random player leaves the level");
      DebugSettings::Run("Exit Level");
    } else if (roll < 0.999f) {
      Log::Info("The random player abandons the level");
      if (view.manager && view.manager->levelLeaver) {
        view.manager->levelLeaver->AbandonLevel();
        // Tells the battle loop to count the level as played, which leaving through "Exit Level"
        // does not.
        view.abandoned = true;
      }
    } else {
      Log::Info("The random player quits the game");
      // Only a request: the battle loop reads it after its next frame and ends the fight there.
      view.quit = true;
    }
  }

 private:
  static constexpr uint32_t kLoadoutSeed = 0x5A17u;
  /// Steps of choosing before it deploys whatever it has.
  static constexpr int kLoadoutSteps = 60;

  RandomGenerator random;
  RandomGenerator loadoutRandom;
  // Never set back, so a loadout reopened for the same player goes on from the earlier count.
  int loadoutSteps = 0;
};

}  // namespace

std::unique_ptr<BattlePlayer> MakeIdlePlayer() { return std::make_unique<IdlePlayer>(); }

// Any other name gives the computer player; `PlayOptions::Read` has already refused unknown names
// given on the command line.
std::unique_ptr<BattlePlayer> MakeBattlePlayer(std::string_view kind, uint32_t seed) {
  if (kind == "idle") return MakeIdlePlayer();
  if (kind == "random") return MakeRandomPlayer(seed);
  return MakeBotPlayer(seed);
}

std::unique_ptr<BattlePlayer> MakeRandomPlayer(uint32_t seed) {
  return std::make_unique<RandomPlayer>(seed);
}

// False leaves the argument untouched for the caller's own options, as `ParseOptions` does with
// "--level". Ranges are the caller's to check, such as a count below 1.
bool PlayOptions::Read(OptionReader& reader) {
  if (reader.argument() == "--seed") {
    seed = Whole(reader.value());
  } else if (reader.argument() == "--count") {
    count = Whole(reader.value());
  } else if (reader.argument() == "--difficulty") {
    difficulty = reader.value();
    // Called only to refuse a bad name early; the result is dropped, and the text is parsed again
    // where a campaign is made.
    ParseDifficulty(difficulty);
  } else if (reader.argument() == "--player") {
    player = reader.value();
    if (player != "bot" && player != "idle" && player != "random")
      throw UsageError("the player is bot, idle or random");
  } else if (reader.argument() == "--shots") {
    shots = reader.value();
  } else {
    return false;
  }
  return true;
}

}  // namespace lab

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "lab/player.h"
#include "lab/verb.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace skerwind {
class UIClickable;
}

namespace skerwind {
class Island;
class IslandGameplayManager;
class LoadoutUI;
}  // namespace skerwind

namespace lab {

/// What a player of a battle sees of the level each step. Points on screen are pixels from the
/// top left, as the player's hands take them.
struct BattleView {
  GameSession& session;
  Player& hands;
  engine::Ref<skerwind::IslandGameplayManager> manager;
  engine::Ref<skerwind::Island> island;
  engine::Vec2Int screenSize;
  float gameSeconds = 0;  ///< Since the level began to run.
  bool running = false;   ///< The raid is under way; before it the squads deploy.
  bool paused = false;
  /// Set by a player to quit the whole game at once, as closing its window does.
  bool quit = false;
  /// Set by a player that gives the level up, which counts it as played like an end does.
  bool abandoned = false;

  /// Where a point of the world lies on screen; false when it is behind the camera.
  bool ToScreen(engine::Vec3 world, engine::Vec2& screen) const;
  /// The middle of an element of the interface on screen; false when it is not shown.
  bool ToScreen(const engine::Ref<engine::RectTransform>& element, engine::Vec2& screen) const;

  /// The loadout screen of the level.
  engine::Ref<skerwind::LoadoutUI> Loadout() const;
  /// Clicks the loadout's deploy button; false when there is none to click.
  bool ClickDeploy();
};

/// The continue button of the end screen that is up (or, with `replay`, its replay button), once
/// it can be pressed: on, fully shown and not yet pressed.
engine::Ref<skerwind::UIClickable> OfferedEndButton(bool replay = false);

/// Plays a battle through the game's real input path, a step at a time: it may move the pointer,
/// click, drag, press keys or pause. It must not reach into the game's rules.
class BattlePlayer {
 public:
  virtual ~BattlePlayer() = default;
  /// Once a level is in play, before the first step.
  virtual void Begin(BattleView& view) {}
  /// About a tenth of a second of game time apart.
  virtual void Step(BattleView& view) = 0;
  /// About a tenth of a second apart while the loadout screen is open: choose the heroes and
  /// deploy, or leave. What the game offers first is deployed unless a player chooses otherwise.
  virtual void Loadout(BattleView& view) { view.ClickDeploy(); }
};

/// Does nothing at all.
std::unique_ptr<BattlePlayer> MakeIdlePlayer();
/// Arbitrary clicks, drags, keys, pauses, replays and exits, from its own seed; at the loadout it
/// opens the popup, picks, cycles and clears heroes, leaves or restarts before it deploys.
std::unique_ptr<BattlePlayer> MakeRandomPlayer(uint32_t seed);
/// The computer player, which selects and orders squads to meet ships at their beaches.
std::unique_ptr<BattlePlayer> MakeBotPlayer(uint32_t seed);
/// One of the three by its name: "bot", "idle" or "random".
std::unique_ptr<BattlePlayer> MakeBattlePlayer(std::string_view kind, uint32_t seed);

/// What the verbs that play campaigns are told alike: which campaigns, how hard, who plays them
/// and where their pictures go.
struct PlayOptions {
  int seed = 1;
  int count = 1;
  std::string difficulty = "normal";
  std::string player = "bot";
  std::optional<std::filesystem::path> shots;

  /// Takes the reader's argument when it is one of these; throws `UsageError` on a bad value.
  bool Read(OptionReader& reader);
};

}  // namespace lab

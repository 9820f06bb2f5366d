#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "lab/player.h"

namespace skerwind {
class ButtonWidget;
class UIMenu;
class Widget;
}  // namespace skerwind

namespace lab {

/// The hands that walk the game's menus, and the page that each screen of the walk is reported
/// on. A step presses what a player would: with the mouse on a desktop, a finger on a phone or
/// tablet, or the pad alone with `--pad`.
class MenuWalk {
 public:
  struct Options {
    std::string device = "desktop";
    bool pad = false;
    std::optional<std::filesystem::path> shots;
  };

  MenuWalk(GameSession& session, Options options);

  /// Prints the screen's line (its draw calls, the time of a drawn frame and the errors logged so
  /// far) and, with `--shots`, saves it at 1280x720 and 2560x1440. Answers the draw calls.
  int Screen(std::string_view name);

  /// Presses the button as the walk's hands do: the pointer or a finger on it, or the pad's focus
  /// moved onto it and South.
  void Press(const engine::Ref<skerwind::Widget>& button);
  /// The pointer or a finger on an element, such as a row's arrow; the pad has no use for it.
  void Press(const engine::Ref<engine::SceneObject>& element);
  /// The open button whose label is that term, or a failure that names it.
  engine::Ref<skerwind::ButtonWidget> Button(std::string_view term) const;
  void Press(std::string_view term) { Press(Button(term)); }
  /// The menu system's back: Escape, or the pad's East.
  void Back();
  /// Runs the game until `done`, failing with `what` after `seconds` of game time.
  void Until(std::string_view what, const std::function<bool()>& done, float seconds = 30);
  void Wait(float seconds);
  /// The menu on top of the stack.
  static engine::Ref<skerwind::UIMenu> TopMenu();
  /// Moves the pad's focus towards the widget until it has it.
  void FocusByPad(const engine::Ref<skerwind::Widget>& button);
  /// Where the element's centre is, in pixels from the screen's top left.
  engine::Vec2 PointOf(const engine::Ref<engine::SceneObject>& element) const;

  GameSession& session;
  Player hands;
  const Options options;
  int failures = 0;
};

/// A stretch of the walk, in a file of its own for each part of the front end. The walk runs them
/// in the order of `order`; each begins and ends at the main menu, unless it leaves the front end
/// and says so.
struct MenuStretch {
  int order;
  std::string_view name;
  void (*walk)(MenuWalk& walk);
};

struct RegisterMenuStretch {
  explicit RegisterMenuStretch(const MenuStretch& stretch);
};

/// The title and its start, by the walk's hands, up to the main menu.
void WalkTitle(MenuWalk& walk);
/// Starts the game with its menus left to the walk, and walks the title.
void BootIntoTheMenus(MenuWalk& walk);
/// The main menu has the focus.
bool MainMenuOnTop();
/// A level is being played, with no loading screen over it.
bool LevelInPlay();
/// A new campaign from the main menu, its first level won, and its map after the result. With no
/// seed the campaign is the one that the new-game panel draws.
void ToTheMap(MenuWalk& walk, std::optional<int> seed = std::nullopt);
/// The shop raised from the map, by the map's upgrades button on a pad or a portrait otherwise.
void RaiseTheShop(MenuWalk& walk);

/// The random player in the front end, the pause menu and the shop for `minutes` of real time.
/// Returns how many of its checks failed.
int WalkAtRandom(MenuWalk& walk, const std::filesystem::path& dataFolder, float minutes,
                 unsigned seed);

}  // namespace lab

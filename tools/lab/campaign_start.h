#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/campaign/campaign_prefs.h"

namespace lab {

class GameSession;
class MenuWalk;

/// The campaign that a lab run plays, and the level of it that the run wants.
struct CampaignStart {
  int seed = 1;
  skerwind::Difficulty difficulty = skerwind::Difficulty::Normal;
  /// A later level is reached from the map with the developers' switch on.
  int level = 0;
  /// The first level's lessons wait for a person's hands, so the lab leaves them out unless asked.
  bool tutorial = false;
  /// The hands' device, as `--device` names it: the mouse on a desktop, a finger elsewhere.
  std::string device = "desktop";
  /// Words after the program's name on the game's command line, such as `--dev`.
  std::vector<std::string> arguments;
  /// Runs after every frame of the way there: a verb that holds the game's time while a level
  /// loads, or answers the platform's questions, does it here too.
  std::function<void()> eachFrame;
};

/// Boots the game and goes into a level as a player does: the title's start, the main menu's play,
/// and either the save slot of an unfinished campaign of the seed, which opens on its map, or a
/// new campaign from the new-game panel (the difficulty stepped to, the tutorial chosen and the
/// seed typed into its dialog), which opens on its first level. For another level the first one
/// is left for the map, where the heroes and coins of the levels before the one wanted count as
/// won, the developers' switch `LevelNode::allowLockedLevels` opens it, and its island is clicked.
/// Returns once that level's loadout or squads are there; the switch is off again by then.
/// Throws, as `Fail` does, when a screen never comes.
void StartCampaign(GameSession& session, const CampaignStart& start);

/// Holds game time while a level loads, for a run that must repeat (a `CampaignStart::eachFrame`
/// calls it): after its first minute it stands still while islands are still being made, since
/// they are built on threads, and however many frames they took the level must start on the same
/// game time (the next whole minute), or the fight would round its times otherwise and turn out
/// otherwise, and the picture's clock would read otherwise. Once they are made it creeps on: the
/// loading's own short waits count game time, and would never end.
void HoldLoadingTime();

/// From the main menu: its play, an empty save slot when saves are there, and the new-game panel
/// with the difficulty, the tutorial and the seed typed in, or without a seed its begin, which
/// draws one. Returns once the campaign is asked for.
void BeginNewCampaign(MenuWalk& walk, skerwind::Difficulty difficulty, std::optional<int> seed,
                      bool tutorial);

/// From the main menu: the save slot of the newest unfinished campaign of the seed (of any seed
/// without one) that the game has not refused, pressed. False when there is none.
bool ContinueCampaign(MenuWalk& walk, std::optional<int> seed);

/// A player back on the main menu goes on with the newest campaign through its save slot. False
/// when there is no save, as a campaign left on its first level has none.
bool ContinueFromTheMenu(MenuWalk& walk);

/// Waits for the main menu to have the focus, and a moment for it to settle.
void AwaitMainMenu(MenuWalk& walk);

}  // namespace lab

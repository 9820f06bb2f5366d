#pragma once

#include "engine/core/routine.h"
#include "game/input/menus/ui_menu.h"
#include "game/prelude.h"

namespace skerwind {

class Campaign;
class LevelNode;

/// The campaign map's screen, the menu shown while a campaign is open and no island is played.
/// So far it holds what a click on a level node asks of it: being told of the click, the prompt
/// when no commander can fight this turn, and the checkpoint's reload.
class CampaignMapUI : public UIMenu {
 public:
  REFLECT(CampaignMapUI, UIMenu);

  /// Every level-node click, first. The next-turn display that it closes is not on the map yet.
  void AnyMapClick() {}
  /// The error sound; the all-fatigued warning belongs to the next-turn display, still to come.
  void NoCommandsAvailablePrompt();
  /// False when the campaign has no checkpoint at all; otherwise goes back to it, asking first
  /// with `showConfirmPrompt`, after at least `minSeekTime` seconds on the checkpoint's level.
  bool ReloadCheckpoint(bool showConfirmPrompt, float minSeekTime);

  /// The level that holds the campaign's current checkpoint, if any.
  static Ref<LevelNode> CheckpointLevel(const Campaign& campaign);

 private:
  Routine<> ConfirmReloadCheckpointRoutine(bool showConfirmPrompt, float minSeekTime);
};

}  // namespace skerwind

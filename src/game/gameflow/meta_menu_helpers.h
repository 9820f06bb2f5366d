#pragma once

#include <map>
#include <memory>

#include "engine/core/delegate.h"
#include "engine/core/routine.h"
#include "game/prelude.h"

namespace skerwind {

class CampaignSave;
class CampaignSaveMeta;

/// The moves that change the whole game rather than one level. Each but quitting runs behind a
/// loading phase and ends by switching the global states or by entering the campaign's first level.
class MetaMenuHelpers {
 public:
  /// A new campaign for the seed in the first free slot.
  static void NewGame(int seed);
  static void NewGame(std::shared_ptr<CampaignSave> campaign);
  /// Plays the new campaign's start level.
  static void EnterNewCampaign();
  /// Continues the slot's campaign, or its checkpoint when the game is over. True in every case.
  static bool LoadGame(std::shared_ptr<CampaignSaveMeta> campaignMeta);
  /// Back to the main menu, with a word on why the slot's campaign could not be loaded: the
  /// slot's name when the player is signed in and online, else what keeps them from it. The slot
  /// is marked `refused`, and the start passes it over.
  static void CampaignLoadFailed(std::shared_ptr<CampaignSaveMeta> campaignMeta);
  /// Goes back to the slot's checkpoint. The islands of `newerCampaignSave` that turned out well
  /// keep their seeds. True in every case.
  static bool LoadCheckpoint(std::shared_ptr<CampaignSaveMeta> campaignSaveMeta,
                             std::shared_ptr<CampaignSave> newerCampaignSave);
  static bool ExitToMainMenu();
  /// Takes the campaign down and ends every solver.
  static Routine<> ExitToMainMenuRoutine();
  /// Forgets the slot's campaign when it is the one being played, then empties the slot.
  static void DeleteSave(std::shared_ptr<CampaignSaveMeta> campaignMeta, Action<> afterMath);
  /// Ends the game at once; nothing is saved here.
  static bool Quit();

  /// Runs a campaign-building phase. Should it throw, what was built comes down as on the way back
  /// to the menu, nothing more is saved, the player hears why, and `failed` is set so that the
  /// phase's completion does not go on. A campaign that was `stored` in the slot, and read from it,
  /// is then noted as refused, so that later starts do not try it again by themselves.
  static Routine<> Guarded(Routine<> routine, std::shared_ptr<CampaignSaveMeta> slot,
                           std::shared_ptr<bool> failed, bool stored = false);
  /// Index to seed, for the levels whose islands were built from their seeds.
  static std::map<int, int> KnownSeeds(const CampaignSave& newer);

 private:
  static Routine<> LoadCheckpointRoutine(std::shared_ptr<CampaignSaveMeta> campaignSaveMeta,
                                         std::shared_ptr<CampaignSave> newerCampaignSave);
};

}  // namespace skerwind

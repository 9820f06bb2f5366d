#pragma once

#include <map>
#include <string>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/foundation/records/shared.h"

namespace skerwind {

class CampaignSave;
class CampaignSaveMeta;
class MetaSave;
class UserSave;
class UserSettings;

/// Everything that the game keeps from one run to the next. docs/saves.md lists the files.
class Profile {
 public:
  enum class UpdateType { Load, Save };

  /// Before the first scene: no slots, and default settings.
  static void GameInit();

  /// Reads the user's record, the settings, the control map and the slots' headers. A file that
  /// cannot be read is replaced by defaults, and the player is told.
  static void ReloadProfile();
  static bool Loading();

  /// All defaults but the gamepad layout.
  static void ResetUserSettings(bool dirty);

  /// Takes the first free slot. Nothing is written until `SaveCampaign`.
  static Shared<CampaignSave> CreateNewCampaign(int seed);

  /// Reads the slot's campaign, or its checkpoint, and builds its map. A campaign that cannot be
  /// read, or (from the campaign file) is over, sends the player back to the main menu.
  static Routine<> LoadCampaign(Shared<CampaignSaveMeta> header, bool loadCheckpoint);
  /// Goes back to the slot's checkpoint, which becomes its campaign file. Islands that are known
  /// to have turned out well keep their seeds.
  static Routine<> LoadCampaignCheckpoint(Shared<CampaignSaveMeta> header,
                                          std::map<int, int> knownSeeds);
  /// Reads one of the slot's files into `campaign`, which stays empty when that fails.
  static Routine<> Load(Shared<CampaignSaveMeta> header, std::string file);

  /// Writes the campaign, its header and the user's record in one pass. A campaign that is over and
  /// has no checkpoint to go back to is deleted instead.
  static void SaveCampaign(bool saveCheckpoint);
  static void SaveCheckpoint() { SaveCampaign(true); }
  static void DeleteCurrentCampaign();

  static void SaveSettings();
  static void SaveUserSave();
  static void DeleteUserSave();

  static std::string GetUserControlMappingFilename(int playerId);
  static void SaveUserControlMapping(int playerId);
  static void LoadUserControlMapping(int playerId);
  static void DeletedUserControlMappings(int playerId);

  static int VikingFrontier();
  static void SetVikingFrontier(int position);

  static inline Shared<UserSave> userSave;  ///< Empty until the profile has been read.
  static inline Shared<MetaSave> meta;
  static inline Shared<CampaignSaveMeta> activeCampaignMeta;
  static inline Shared<CampaignSave> campaign;  ///< The one being played, if any.
  static inline Shared<UserSettings> userSettings;

  static inline Event<UpdateType> OnProfileUpdated;
  static inline Event<> OnSettingsLoaded;
};

}  // namespace skerwind

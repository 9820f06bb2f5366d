#pragma once

#include <string>

#include "engine/serial/date_time.h"
#include "game/campaign/campaign_prefs.h"
#include "game/profile/records/save_game_object.h"

namespace skerwind {

class CampaignSave;

/// The header of a save slot: what the menus show of a campaign without loading it.
class CampaignSaveMeta : public ISaveGameObject {
 public:
  REFLECT(CampaignSaveMeta);

  static constexpr int expectedVersion = 1;

  /// "campaign-2.meta" for slot 2.
  static std::string MetaFileNameOf(int slot);

  CampaignSaveMeta() = default;
  explicit CampaignSaveMeta(const CampaignSave& campaign) { Refresh(campaign, false); }

  /// Also gives it the slot's three file names.
  void SetSaveSlot(int slot);
  int SaveSlot() const { return saveSlot; }
  const std::string& TargetFileName() const { return targetFileName; }
  const std::string& MetaFileName() const { return metaFileName; }
  const std::string& CheckpointFileName() const { return checkpointFileName; }

  void Refresh(const CampaignSave& campaign, bool refreshCheckpoint);

  bool GameOver() const { return gameOverReason != GameOverReason::None; }
  /// Continuing this campaign means going back to its checkpoint.
  bool LoadToCheckpoint() const { return GameOver() && hasCheckpoint; }
  const std::string& GetDisplayName() const { return displayName; }

  void PostCreate(const std::string&) override {}
  std::string FileName() const override { return "meta"; }

  int metaVersion = expectedVersion;
  int serilizedVersion = -1;
  int seed = 0;
  DateTime savedTime = DateTime::LocalNow();
  int playTime = 0;  ///< In seconds.
  // The next three are -1 in a header from before they were kept.
  float campaignFraction = 0;
  int checkpointPlayTime = 0;
  float checkpointFraction = 0;
  GameOverReason gameOverReason = GameOverReason::None;
  CampaignPrefs prefs;
  bool hasCheckpoint = false;
  int checkpointReloads = 0;
  std::string displayName;
  int campaignNumber = 0;  ///< Counts all campaigns that the player has started.

  // Never stored with the header.
  bool damaged = false;  ///< The stored header could not be read, and this one stands in for it.
  /// Its campaign could not be loaded, in this run or (as `RefusedCampaigns` recalls) an earlier
  /// one; nothing may load it again by itself.
  bool refused = false;

 private:
  void PostLoad();

  int saveSlot = 0;
  std::string targetFileName;
  std::string metaFileName;
  std::string checkpointFileName;
};

}  // namespace skerwind

/*
 * Fills a slot's header from its campaign and brings older headers up to date. Refresh copies only
 * what the campaign knows; the slot, its file names and the display name stay as they are.
 */
#include "game/profile/records/campaign_save_meta.h"

#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(CampaignSaveMeta) {
  declare.StoredAs("Vavuvo.DarovAzizudu.ProfileInternals.CampaignSaveMeta");
  FIELDS(saveSlot, targetFileName, metaFileName, checkpointFileName, metaVersion, serilizedVersion,
         seed, savedTime, playTime, campaignFraction, checkpointPlayTime, checkpointFraction,
         gameOverReason, prefs, hasCheckpoint, checkpointReloads, displayName, campaignNumber);
  declare.AfterRestore(&Self::PostLoad);
}

std::string CampaignSaveMeta::MetaFileNameOf(int slot) {
  return CampaignSave::FileNameGen(slot) + ".meta";
}

void CampaignSaveMeta::SetSaveSlot(int slot) {
  saveSlot = slot;
  targetFileName = CampaignSave::FileNameGen(slot);
  metaFileName = MetaFileNameOf(slot);
  // Slot 2 gives "campaign-2", "campaign-2.meta" and "campaign-2.checkpoint".
  checkpointFileName = targetFileName + ".checkpoint";
}

void CampaignSaveMeta::Refresh(const CampaignSave& campaign, bool refreshCheckpoint) {
  serilizedVersion = campaign.serializedVersion;
  seed = campaign.seed;
  playTime = campaign.PlayTime();
  savedTime = campaign.saveTimeStamp;
  gameOverReason = campaign.gameOverReason;
  prefs = campaign.prefs;
  hasCheckpoint = campaign.hasCheckpoint;
  campaignFraction = campaign.FractionComplete();
  if (!refreshCheckpoint) return;
  // The checkpoint's figures are those just copied, so ask for this only when the campaign stands
  // at its checkpoint.
  checkpointFraction = campaignFraction;
  checkpointPlayTime = playTime;
}

void CampaignSaveMeta::PostLoad() {
  if (prefs.difficulty == Difficulty::None) prefs.difficulty = Difficulty::Hard;
  // Must come before metaVersion is raised, which wipes out the sign of an old header.
  if (metaVersion < 1) campaignFraction = checkpointFraction = checkpointPlayTime = -1;
  metaVersion = expectedVersion;
}

}  // namespace skerwind

/*
 * Finds slots by whether they hold a header, and deletes a slot's files while keeping its entry,
 * so that the other slots keep their numbers.
 */
#include "game/profile/meta_save.h"

#include "game/profile/queue/save_game_utilities.h"

namespace skerwind {

int MetaSave::FirstSlot(bool taken) const {
  for (size_t slot = 0; slot < campaigns.size(); ++slot) {
    if (static_cast<bool>(campaigns[slot]) == taken) return slot;
  }
  return -1;
}

std::shared_ptr<SaveCallback> MetaSave::DeleteSaveSlot(Shared<CampaignSaveMeta> header) {
  // Matches by pointer; a header that isn't listed still has its files deleted.
  const auto listed = std::ranges::find(campaigns, header.get(), &Shared<CampaignSaveMeta>::get);
  if (listed != campaigns.end()) *listed = nullptr;
  if (header->hasCheckpoint) SaveGameUtilities::DeleteFile(header->CheckpointFileName());
  SaveGameUtilities::DeleteFile(header->MetaFileName());
  return SaveGameUtilities::DeleteFile(header->TargetFileName());
}

}  // namespace skerwind

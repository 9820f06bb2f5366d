#pragma once

#include <vector>

#include "game/foundation/records/shared.h"
#include "game/profile/queue/save_game_handler.h"
#include "game/profile/records/campaign_save_meta.h"

namespace skerwind {

/// The save slots. It is rebuilt from their header files and never saved itself.
class MetaSave {
 public:
  static constexpr int maxCampaignSlots = 5;

  /// -1 when there is none, here and below.
  int FirstFreeSlot() const { return FirstSlot(false); }
  int FirstTakenSlot() const { return FirstSlot(true); }
  bool HasFreeSlot() const { return FirstFreeSlot() >= 0; }
  bool HasSaves() const { return FirstTakenSlot() >= 0; }

  /// Frees the slot and deletes its files. The result is that of the last of them.
  std::shared_ptr<SaveCallback> DeleteSaveSlot(Shared<CampaignSaveMeta> header);

  /// By slot, and empty where a slot is free. It has no entries until the headers have been read.
  std::vector<Shared<CampaignSaveMeta>> campaigns;

 private:
  int FirstSlot(bool taken) const;
};

}  // namespace skerwind

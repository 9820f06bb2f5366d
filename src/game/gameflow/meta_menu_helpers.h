#pragma once

#include <memory>

namespace skerwind {

class CampaignSaveMeta;

/// The moves that change the whole game rather than one level.
class MetaMenuHelpers {
 public:
  /// Back to the main menu, with a word on why the slot's campaign could not be loaded: the
  /// slot's name when the player is signed in and online, else what keeps them from it.
  static void CampaignLoadFailed(std::shared_ptr<CampaignSaveMeta> campaignMeta);
};

}  // namespace skerwind

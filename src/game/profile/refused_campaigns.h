#pragma once

#include <vector>

#include "game/foundation/records/shared.h"

namespace skerwind {

class CampaignSaveMeta;

/// The slots whose campaign a start has already refused, kept beside the saves so that the next
/// start neither tries the same file again by itself nor tells the player of it a second time. A
/// slot is known by its header as stored: once the slot is saved anew, deleted or given a new
/// campaign, its old mark no longer fits and is forgotten.
namespace RefusedCampaigns {

/// Notes that the campaign of `header`'s slot was refused. Marks of slots that `slots` no longer
/// holds as they were are dropped.
void Remember(const CampaignSaveMeta& header, const std::vector<Shared<CampaignSaveMeta>>& slots);

/// Marks `refused` each header of `slots` whose campaign an earlier start refused.
void Recall(const std::vector<Shared<CampaignSaveMeta>>& slots);

}  // namespace RefusedCampaigns
}  // namespace skerwind

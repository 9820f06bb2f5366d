/*
 * Gives the levels of a newly created campaign their name terms. The keys are read from the texts
 * once and kept; each campaign shuffles its own copies, names both ends from the generic list and
 * deals the other list out to the levels between.
 */
#include "game/campaigngen/graph/level_namer.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "game/campaign/level_state.h"
#include "game/foundation/math/array_extensions.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {
namespace {

// The names that islands are given, below.
const RequireContent kNamedHere[] = {{RequireContent::Kind::TextStem, "ISLAND_NAMES"},
                                     {RequireContent::Kind::TextStem, "ISLAND_NAMES/GENERIC"}};

}  // namespace

DECLARE(LevelNamer) {}

const std::vector<std::string>& IslandNameTerms::Names() {
  static const std::vector<std::string> names = Localization::TermsIn("ISLAND_NAMES");
  return names;
}

const std::vector<std::string>& IslandNameTerms::GenericNames() {
  static const std::vector<std::string> names = Localization::TermsIn("ISLAND_NAMES/GENERIC");
  return names;
}

Routine<> LevelNamer::OnCampaigCreation(Ref<Campaign> campaign, std::shared_ptr<ProtoCampaign>) {
  randomNames = IslandNameTerms::Names();
  Shuffle(randomNames);
  randomGenericNames = IslandNameTerms::GenericNames();
  Shuffle(randomGenericNames);
  const std::vector<Shared<LevelState>>& levels = campaign->CampaignSave()->levelStates;
  if (levels.empty()) co_return;
  if (randomGenericNames.size() < 2) Fail("The texts hold fewer than two generic island names");
  // With a single level, front and back are the same, and the second name stays.
  levels.front()->nameTerm = randomGenericNames[0];
  levels.back()->nameTerm = randomGenericNames[1];
  // The full list may hold the generic names too, so the two just used are taken out to keep them
  // unique to the ends.
  for (const std::string& taken : {randomGenericNames[0], randomGenericNames[1]}) {
    const auto found = std::ranges::find(randomNames, taken);
    if (found != randomNames.end()) randomNames.erase(found);
  }
  const int n = static_cast<int>(levels.size());
  if (n > 2 && randomNames.empty()) Fail("The texts hold no island names for the levels");
  for (int i = 1; i < n - 1; ++i) {
    // The index wraps round: with five names, level 5 takes name 0 and level 6 shares name 1 with
    // level 1. The check above keeps the divisor from being zero.
    levels[i]->nameTerm = randomNames[i % randomNames.size()];
    co_yield {};
  }
}

}  // namespace skerwind

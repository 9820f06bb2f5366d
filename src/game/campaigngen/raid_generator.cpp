/*
 * Walks the campaign's levels and the proto campaign's nodes by the same index and samples the
 * difficulty curves for each pair. The raid figures go into the saved level, the number of enemy
 * types into the node. The routine yields after each pair, once both are written.
 */
#include "game/campaigngen/raid_generator.h"

#include <algorithm>
#include <cstdint>

#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/profile/records/campaign_save.h"

namespace skerwind {

DECLARE(RaidGenerator) {}

namespace {

// The cast does not clamp, so the rounded value must already fit T: 256 would become 0 as a
// uint8_t.
template <class T>
T Rounded(float value) {
  return static_cast<T>(RoundToInt(value));
}

}  // namespace

Routine<> RaidGenerator::OnCampaigCreation(Ref<Campaign> campaign,
                                           std::shared_ptr<ProtoCampaign> protoCampaign) {
  Random::Seed(campaign->Seed());
  const std::vector<Shared<LevelState>>& levels = campaign->CampaignSave()->levelStates;
  const CampaignDifficultySettings& settings = *campaign->GetDifficultySettings();
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelState& level = *levels[i];
    // A copy, so changes reach the proto campaign only through the write at the end of the loop
    // body.
    Node node = protoCampaign->nodes.at(i);
    const float fraction = CampaignSave::GetLevelFraction(level);
    const int fromStart = level.stepsFromStart;
    const int fromEnd = level.stepsFromEnd;
    const float d = node.difficulty;
    // A difficulty of 0.2 is stored as 51 and one of 1.5 as 255, while the curves get the
    // unclamped value.
    level.relativeDifficulty = Rounded<uint8_t>(255 * std::clamp(d, 0.0f, 1.0f));
    level.wavesCount = Rounded<uint8_t>(settings.waves.Sample(fromStart, fromEnd, fraction, d));
    level.bountyPerWave = Rounded<int16_t>(settings.bounty.Sample(fromStart, fromEnd, fraction, d));
    node.enemyTypes = Rounded<uint8_t>(settings.enemyTypes.Sample(fromStart, fromEnd, fraction, d));
    // Added after rounding, so a sampled 3.4 waves becomes 3 and then 4.
    if (node.reward == RewardType::Eldorado || node.reward == RewardType::Checkpoint) {
      level.wavesCount += 1;
      node.enemyTypes += 1;
    }
    const Vec2 spacing = settings.waveSpacing.SampleMinMax(fromStart, fromEnd, fraction);
    level.minWaveSpacing = Rounded<uint8_t>(spacing.x);
    level.maxWaveSpacing = Rounded<uint8_t>(spacing.y);
    protoCampaign->nodes.at(i) = node;
    co_yield {};
  }
}

}  // namespace skerwind

/*
 * Runs single steps of campaign creation over a hand-made campaign and checks what they write into
 * its levels and nodes. The fixture ties a save, a proto campaign and difficulty settings to one
 * Campaign; a test adds levels, may change the settings, and then applies one step in place with
 * Run. The raid step turns a level's place and difficulty into waves, bounty and enemy kinds, and
 * the naming step hands out name terms. The last test picks hero hues and needs none of this.
 */
#include <gmock/gmock.h>

#include "engine/text/localization.h"
#include "game/campaign/campaign.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/difficulty/campaign_difficulty_settings.h"
#include "game/campaigngen/graph/level_namer.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/campaigngen/raid_generator.h"
#include "game/heroes/hero_generator.h"
#include "game/profile/records/campaign_save.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class CreationStepsTest : public test::EngineTest {
 protected:
  CreationStepsTest() {
    campaign = Make<Campaign>();
    settings = CreateAsset<CampaignDifficultySettings>("Steps");
    campaign->normalSettings = settings;
    save = std::make_shared<CampaignSave>();
    // This has to match normalSettings above, so that the curves a test changes in `settings` are
    // the ones that the step reads.
    save->prefs.difficulty = Difficulty::Normal;
    campaign->SetCampaignSave(save);
    proto = std::make_shared<ProtoCampaign>();
  }

  // The reference stays good while more levels are added, as the save holds pointers to them.
  // Nodes are held by value, so tests reach them by index instead.
  LevelState& AddLevel(int fromStart, int fromEnd, float difficulty,
                       RewardType reward = RewardType::None) {
    auto level = std::make_shared<LevelState>();
    level->stepsFromStart = static_cast<uint8_t>(fromStart);
    level->stepsFromEnd = static_cast<uint8_t>(fromEnd);
    save->levelStates.push_back(level);
    Node node;
    node.difficulty = difficulty;
    node.reward = reward;
    proto->nodes.push_back(node);
    return *level;
  }

  template <class Step>
  void Run() {
    Make<Step>()->OnCampaigCreation(campaign, proto).Finish();
  }

  Ref<Campaign> campaign;
  Ref<CampaignDifficultySettings> settings;
  std::shared_ptr<CampaignSave> save;
  std::shared_ptr<ProtoCampaign> proto;
};

TEST_F(CreationStepsTest, RaidsFollowTheCurvesByTheLevelsRank) {
  // Two steps from either end is 2 / (2 + 2) = 0.5 of the way for all four levels, so they differ
  // only in difficulty and reward.
  const LevelState& easiest = AddLevel(2, 2, 0);
  const LevelState& hardest = AddLevel(2, 2, 1);
  const LevelState& beyond = AddLevel(2, 2, 3);
  const LevelState& checkpoint = AddLevel(2, 2, 1, RewardType::Checkpoint);
  Run<RaidGenerator>();
  // Halfway along the default curves: waves 5 to 7.5, bounty 70 to 91, kinds 2 to 3.5.
  EXPECT_EQ(easiest.relativeDifficulty, 0);
  EXPECT_EQ(easiest.wavesCount, 5);
  EXPECT_EQ(easiest.bountyPerWave, 70);
  EXPECT_EQ(proto->nodes[0].enemyTypes, 2);
  // The rank is kept in a byte, 255 for a difficulty of 1. A difficulty of 3 is held to the same
  // top, and so are its waves.
  EXPECT_EQ(hardest.relativeDifficulty, 255);
  EXPECT_EQ(hardest.wavesCount, 8);  // 7.5 goes to the even 8.
  EXPECT_EQ(hardest.bountyPerWave, 91);
  EXPECT_EQ(proto->nodes[1].enemyTypes, 4);  // 3.5 goes to 4.
  EXPECT_EQ(beyond.wavesCount, hardest.wavesCount);
  EXPECT_EQ(beyond.relativeDifficulty, 255);
  // At equal difficulty a checkpoint gets 9 waves to the 8 of a plain level, and 5 kinds to 4.
  // Adding one before rounding would not do: 8.5 goes to the even 8.
  EXPECT_EQ(checkpoint.wavesCount, 9);
  EXPECT_EQ(proto->nodes[3].enemyTypes, 5);
  EXPECT_EQ(hardest.minWaveSpacing, 20);
  EXPECT_EQ(hardest.maxWaveSpacing, 22);
}

TEST_F(CreationStepsTest, AHalfRoundsToTheEvenNeighbour) {
  // 6.5 must go down to 6, while 7.5 goes up to 8 in the test above; only rounding to even gives
  // both.
  settings->waves = CampaignCurve(6.5f, 6.5f, 0, 0);
  const LevelState& start = AddLevel(0, 4, 0.5f);
  Run<RaidGenerator>();
  EXPECT_EQ(start.wavesCount, 6);
}

TEST_F(CreationStepsTest, TheEndsTakeGenericNamesAndTheRestIslandNames) {
  for (int i = 0; i < 60; ++i) AddLevel(i, 60 - i, 0);
  Run<LevelNamer>();
  const std::vector<std::string> generic = Localization::TermsIn("ISLAND_NAMES/GENERIC");
  const auto isGeneric = [&](const std::string& term) {
    return std::ranges::find(generic, term) != generic.end();
  };
  const auto& levels = save->levelStates;
  EXPECT_TRUE(isGeneric(levels.front()->nameTerm));
  EXPECT_TRUE(isGeneric(levels.back()->nameTerm));
  EXPECT_NE(levels.front()->nameTerm, levels.back()->nameTerm);
  std::set<std::string> inner;
  for (size_t i = 1; i + 1 < levels.size(); ++i) {
    // The category holds the generic names too; only the two that the ends took are left out.
    EXPECT_NE(levels[i]->nameTerm, levels.front()->nameTerm);
    EXPECT_NE(levels[i]->nameTerm, levels.back()->nameTerm);
    EXPECT_TRUE(Localization::HasTerm(levels[i]->nameTerm));
    inner.insert(levels[i]->nameTerm);
  }
  // More levels than names: they come round again, each as often.
  const size_t names = Localization::TermsIn("ISLAND_NAMES").size() - 2;
  EXPECT_EQ(inner.size(), std::min(names, levels.size() - 2));
}

TEST(HeroGenerator, PicksAHueFarFromTheOthers) {
  // Hues lie on a circle of length 1, so the farthest from 0.7 is 0.7 + 0.5 = 1.2, which is 0.2.
  EXPECT_FLOAT_EQ(HeroGenerator::GetDistinguisedFloat(std::vector<float>{0.7f}), 0.2f);
  for (int i = 0; i < 20; ++i) {
    const float hue = HeroGenerator::GetDistinguisedFloat(std::vector<float>{0.1f, 0.2f});
    // The wide gap runs from 0.2 round to 1.1, with its middle at 0.65. The pick may stray from
    // there by a tenth of the gap, 0.09 to either side.
    EXPECT_TRUE(hue >= 0.56f && hue <= 0.74f) << hue;
  }
  const float any = HeroGenerator::GetDistinguisedFloat({});
  EXPECT_TRUE(any >= 0 && any <= 1);
}

}  // namespace
}  // namespace skerwind

/*
 * Runs the level assignment over small hand-made campaigns and checks which objects each level is
 * given. Campaign fills the save and the proto campaign in step, and has to run before Assign,
 * which works on both. Assign spawns a tree of candidates, lets the assignment go through the
 * levels and reads back the names that it wrote into them. The formulas in the trees see the
 * level's own place and plan, such as its index, fraction, month and enemies.
 */
#include <gmock/gmock.h>

#include "engine/math/random.h"
#include "game/campaign/level_state.h"
#include "game/campaigngen/assignment/level_arc_consistency.h"
#include "game/campaigngen/assignment/level_assigners.h"
#include "game/campaigngen/graph/proto_campaign.h"
#include "game/profile/records/campaign_save.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class AssignmentTest : public test::EngineTest {
 protected:
  /// A campaign of `count` levels in a row, each planning `enemies` raider kinds.
  void Campaign(int count, int enemies) {
    // Level i and node i belong together, so both lists start afresh and grow by one entry each
    // per round. The node's enemyTypes is what formulas read as "enemies".
    save = std::make_shared<CampaignSave>();
    proto = std::make_shared<ProtoCampaign>();
    for (int i = 0; i < count; ++i) {
      auto level = std::make_shared<LevelState>();
      level->index = static_cast<uint8_t>(i);
      level->width = 8;
      level->height = 2;
      level->SetPos(Vec2(static_cast<float>(i) * 20 + 10, 0));
      save->levelStates.push_back(level);
      Node node;
      node.enemyTypes = static_cast<uint8_t>(enemies);
      proto->nodes.push_back(node);
    }
  }

  // Gives one string per level in campaign order, its names parted by spaces. A level without
  // objects gives an empty string, so places in the result still match levels, and a name assigned
  // twice is listed twice.
  std::vector<std::string> Assign(const std::string& yaml) {
    const Ref<LevelArcConsistency> assignment = Spawn(yaml)->GetComponent<LevelArcConsistency>();
    assignment->AssignThingsToCampaign(save, proto).Finish();
    std::vector<std::string> all;
    for (const Shared<LevelState>& level : save->levelStates) {
      std::string names;
      for (const LevelObjectReference& reference : level->objectReferences) {
        names += (names.empty() ? "" : " ") + reference.name;
      }
      all.push_back(names);
    }
    return all;
  }

  std::shared_ptr<CampaignSave> save;
  std::shared_ptr<ProtoCampaign> proto;
};

TEST_F(AssignmentTest, GivesEachLevelWhatItsRulesAllow) {
  Campaign(5, 2);
  // Two of three kinds, the last only from the middle on; a string assigner of its own.
  const auto levels = Assign(R"(
components: {LevelArcConsistency: }
children:
  - name: Kinds
    components: {LevelRuleSum: {min: "enemies", max: "enemies"}}
    children:
      - {name: Axe, components: {DomainBool: , LevelStringAssigner: {toAssign: Axe}, LevelGuessable: {probability: "1"}}}
      - {name: Bow, components: {DomainBool: , LevelStringAssigner: {toAssign: Bow}, LevelGuessable: {probability: "2 - fraction * 4"}}}
      - name: Ram
        components:
          DomainBool:
          LevelStringAssigner: {toAssign: Ram}
          LevelGuessable: {probability: "3"}
          LevelRule: {condition: "fraction >= 0.5"}
)");
  // The fractions are 0, 0.25, 0.5, 0.75 and 1. Ram is barred from the first two levels, so two
  // kinds can only be Axe and Bow. From the third on Ram leads with 3, and Axe's 1 beats Bow,
  // whose priority has sunk to 2 - 0.5 * 4 = 0 and falls further.
  EXPECT_THAT(levels, ElementsAre("Axe Bow", "Axe Bow", "Axe Ram", "Axe Ram", "Axe Ram"));
}

TEST_F(AssignmentTest, ReadsTheLevelsPlaceAndSeason) {
  Campaign(3, 1);
  const auto levels = Assign(R"(
components: {LevelArcConsistency: }
children:
  - {name: Spring, components: {DomainBool: , LevelStringAssigner: {toAssign: Spring}, LevelRule: {condition: "month == 4"}, LevelGuessable: {probability: "1"}}}
  - {name: First, components: {DomainBool: , LevelStringAssigner: {toAssign: First}, LevelRule1: {condition: "a == 0 || index == 0"}, LevelGuessable: {probability: "1"}}}
)");
  // The three months are 4, 10 and 16 - 12 = 4, so Spring fits the first and the last level. In
  // First's rule `a` is the candidate's own value: "a == 0" lets it stay out of every level but
  // index 0.
  EXPECT_THAT(levels, ElementsAre("Spring First", "", "Spring"));
}

TEST_F(AssignmentTest, AnUndecidedOrSwitchedOffCandidateAssignsByItsOwnDomain) {
  Campaign(1, 1);
  const auto levels = Assign(R"(
components: {LevelArcConsistency: }
children:
  - {name: Open, components: {DomainBool: , LevelStringAssigner: {toAssign: Open}}}
  - name: Off
    active: false
    components: {DomainBool: {values: [1]}, LevelObjectsAssigner: {key: Tiles, objectReferences: [., ., .]}}
)");
  // Open has no rule or guess to decide it, so it keeps both values and assigns nothing. Off is
  // inactive, but its domain already holds just 1, so its assigner writes all three references,
  // each to Off itself.
  EXPECT_THAT(levels, ElementsAre("Off Off Off"));
  EXPECT_EQ(save->levelStates[0]->objectReferences[0].key, LevelObjectReference::Key::Tiles);
}

TEST_F(AssignmentTest, ABadFormulaEndsTheAssignmentNamingWhatIsWrong) {
  Campaign(1, 1);
  try {
    Assign(R"(
components: {LevelArcConsistency: }
children:
  - {name: Broken, components: {DomainBool: , LevelRule: {condition: "height > (2"}}}
)");
    // Reached only if nothing was thrown; without it a formula that wrongly passed would leave the
    // test green.
    ADD_FAILURE() << "a broken formula passed";
  } catch (const std::exception& error) {
    EXPECT_THAT(error.what(), HasSubstr("Bracket not closed!"));
    EXPECT_THAT(error.what(), HasSubstr("/Broken"));
  }
}

TEST_F(AssignmentTest, FractionAndMonthRunOverTheCampaign) {
  Campaign(4, 1);
  const Ref<LevelArcConsistency> assignment =
      Spawn("components: {LevelArcConsistency: }")->GetComponent<LevelArcConsistency>();
  // Fraction and Month read these two fields, set by hand here as no assignment is running. The
  // fraction is index / (count - 1), so the last of four levels has 3 / 3 = 1.
  assignment->count = 4;
  assignment->levelState = save->levelStates[0];
  EXPECT_EQ(assignment->Fraction(), 0);
  EXPECT_EQ(assignment->Month(), 4);
  assignment->levelState = save->levelStates[3];
  EXPECT_EQ(assignment->Fraction(), 1);
  EXPECT_EQ(assignment->Month(), 4);
  assignment->levelState = save->levelStates[2];
  // 2 / 3 * 12 + 4 is 12, right where the month wraps to 0. A rounding error just below would
  // leave nearly 12, so the expected value goes through the same float steps.
  EXPECT_FLOAT_EQ(assignment->Month(), std::fmod(2.0f / 3 * 12 + 4, 12.0f));
  // Noise must repeat for the same level and argument, and may go somewhat beyond 0 to 1.
  const float noise = assignment->GetNoise(17);
  EXPECT_EQ(assignment->GetNoise(17), noise);
  EXPECT_TRUE(noise > -0.5f && noise < 1.5f) << noise;
}

}  // namespace
}  // namespace skerwind

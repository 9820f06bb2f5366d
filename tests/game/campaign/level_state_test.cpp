/*
 * Checks the record of a single level on its own, without building a campaign. It covers the
 * record's small rules for unlocking and rounding, what reading it back from bytes repairs or
 * refuses, and the lookup of the objects it names. That lookup goes through a shared dictionary
 * which objects have to enter first. The console's processor finds levels through the campaign
 * held in Profile, so a level is unknown to it until that is set.
 */
#include "game/campaign/level_state.h"
#include "engine/serial/serializer.h"
#include "game/campaign/level_state_object_references.h"
#include "game/campaign/level_state_parameter_processor.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
namespace References = LevelStateObjectReferences;
using Key = LevelObjectReference::Key;

class LevelStateTest : public test::EngineTest {};

// The event belongs to the change from locked to unlocked. Of the three calls only the first makes
// that change: the second finds the level open, and the third locks it.
TEST_F(LevelStateTest, AnnouncesOnlyTheUnlockingAndKeepsItsShapeInWholeNumbers) {
  LevelState level;
  int announced = 0;
  level.onUnlocked.Add([&](LevelState&) { ++announced; });
  level.SetUnlocked(true);
  level.SetUnlocked(true);
  level.SetUnlocked(false);
  EXPECT_EQ(announced, 1);

  // Fractions are cut off, not rounded: 10.9 becomes 10 and 64.7 becomes 64. The right edge is
  // then 10 + 64 = 74.
  level.SetSpriteRect(Rect(10.9f, 3.2f, 64.7f, 32));
  EXPECT_EQ(level.SpriteRect(), Rect(10, 3, 64, 32));
  EXPECT_EQ(level.RectMaxX(), 74);
  level.width = 10;
  EXPECT_FLOAT_EQ(level.OuterRadius(), 11);
  level.coinCount = 2;
  level.coinTarget = 9;
  EXPECT_THAT(level.ToString(), EndsWith(":  2/9 coins"));
}

// A stored target of 0 stands for a record that has none and is read as 7, while a real target
// such as 5 is kept. The width and height are set because reading refuses sizes outside the game's
// range.
TEST_F(LevelStateTest, ALevelFromBeforeCoinTargetsAimsForSeven) {
  for (const auto [stored, read] : {std::pair{0, 7}, std::pair{5, 5}}) {
    LevelState level;
    level.width = 6;
    level.height = 1;
    level.coinTarget = stored;
    EXPECT_EQ(Deserialize<LevelState>(Serialize(level))->coinTarget, read);
  }
}

// The bounds are 6 to 11 across and 1 to 4 high, both ends included. Each refused pair breaks just
// one of them, and the refusal comes on reading, not on writing.
TEST_F(LevelStateTest, AnIslandOutsideTheSizesOfTheGameIsRefused) {
  for (const auto [width, height, whole] :
       {std::tuple{6, 1, true}, std::tuple{11, 4, true}, std::tuple{5, 2, false},
        std::tuple{12, 2, false}, std::tuple{8, 0, false}, std::tuple{8, 5, false}}) {
    LevelState level;
    level.width = width;
    level.height = height;
    const Bytes stored = Serialize(level);
    if (whole) {
      EXPECT_NO_THROW(Deserialize<LevelState>(stored)) << width << "x" << height;
    } else {
      EXPECT_THROW(Deserialize<LevelState>(stored), std::runtime_error) << width << "x" << height;
    }
  }
}

TEST_F(LevelStateTest, FindsWhatALevelRefersToByNameAndPassesOverTheRest) {
  const Ref<SceneObject> pine = SceneObject::Create("Pine");
  const Ref<SceneObject> first = SceneObject::Create("Fir");
  const Ref<SceneObject> fir = SceneObject::Create("Fir");
  const Ref<Transform> firTransform = fir->transform;
  // Two objects share the name Fir. The one added last takes the name, so the lookups below give
  // fir and not first.
  for (const Ref<SceneObject>& object : {pine, first, fir}) References::AddToDict(object);

  LevelState level;
  level.objectReferences = {{Key::Forest, "Fir"}, {Key::Misc, "Gone"}, {Key::Forest, "Pine"}};
  // The order is that of the level's references, not of registration, and the name Gone, which
  // nobody registered, leaves no gap.
  EXPECT_THAT(References::GetReferencedObjects(level), ElementsAre(fir, pine));
  std::vector<Ref<Transform>> transforms{firTransform};
  // Without a key this overload adds to what the vector holds, so the entry put there beforehand
  // stays in front.
  References::GetReferencedObjects(level, transforms);
  EXPECT_THAT(transforms, ElementsAre(firTransform, firTransform, pine->transform));
  // With a key the vector is emptied first: the three entries from before are gone although
  // nothing new was found.
  References::GetReferencedObjects(level, Key::Misc, transforms);
  EXPECT_THAT(transforms, IsEmpty());

  EXPECT_THAT(References::GetReferencedStrings(level, Key::Forest), ElementsAre("Fir", "Pine"));
  // A key the level does not use gives an empty string, not an error.
  EXPECT_EQ(References::GetReferencedString(level, Key::Enemy), "");

  // One that was destroyed since it was registered is passed over.
  DestroyNow(pine);
  EXPECT_THAT(References::GetReferencedObjects(level), ElementsAre(fir));
}

// The display name keeps letters and digits only, so that it can be typed as a single word.
TEST_F(LevelStateTest, AConsoleNamesALevelWithoutMarksOrSpaces) {
  using Processor = LevelStateParameterProcessor;
  auto level = std::make_shared<LevelState>();
  level->nameTerm = "St. Olaf's Holm (North-East), #2 & @^*\"";
  EXPECT_EQ(Processor::GetDisplayName(*level), "StOlafsHolmNorthEast2");
  // Has to run before the profile gets its campaign: with none there are no levels to suggest.
  EXPECT_THAT(Processor::GetSuggestions("St", 10), IsEmpty());
  Profile::campaign = std::make_shared<CampaignSave>();
  Profile::campaign->levelStates.push_back(level);
  // The console ignores case, in its prefix test and in its equality test alike.
  EXPECT_THAT(Processor::GetSuggestions("stolaf", 10), ElementsAre("StOlafsHolmNorthEast2"));
  EXPECT_THAT(Processor::GetSuggestions("Holm", 10), IsEmpty());
  // Compares pointers, so the result has to be the very level in the save and not a copy. The
  // whole name is needed, as the next check shows with a mere beginning.
  EXPECT_EQ(Processor::ConvertString("stolafsholmnortheast2"), level);
  EXPECT_FALSE(Processor::ConvertString("StOlafsHolm"));
}

}  // namespace
}  // namespace skerwind

#include <gmock/gmock.h>

#include "engine/math/random.h"
#include "game/foundation/variation/property_bank.h"
#include "game/foundation/variation/seeded_component.h"
#include "game/heroes/look/hero_parts.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/psd_group.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using engine::Random;

/// The choosing parts on small hand-made groups: a look only lends them its seed.
class HeroChoosingParts : public test::EngineTest {
 protected:
  HeroChoosingParts() : look(Make<MonoHero>()) {}

  /// A pick with one layer group for each value ("" for one without a "#" word), and a child
  /// without a layer group, which is never an option.
  Ref<HeroPick> Pick(const std::vector<std::string>& values, int salt) {
    std::string yaml = "name: \"Helmet #Helmet\"\ncomponents: {HeroPick: }\nchildren:\n";
    for (size_t i = 0; i < values.size(); ++i) {
      yaml += fmt::format(
          "  - {{name: \"Part{} {}\", components: {{PsdGroup: {{innerRect: [0, 0, 1, 1], "
          "outerRect: [0, 0, 1, 1]}}}}}}\n",
          i, values[i].empty() ? "" : "#" + values[i]);
    }
    yaml += "  - {name: Loose}\n";
    const Ref<HeroPick> pick = Spawn(yaml)->GetComponent<HeroPick>();
    pick->SetSeed(salt);
    return pick;
  }

  Ref<HeroMaybe> Maybe(const std::string& name, int salt) {
    const Ref<HeroMaybe> maybe =
        Spawn(fmt::format("name: \"{}\"\ncomponents: {{HeroMaybe: , PsdGroup: {{innerRect: [0, 0, "
                          "1, 1], outerRect: [0, 0, 1, 1]}}}}\nchildren: [{{name: Inner}}]\n",
                          name))
            ->GetComponent<HeroMaybe>();
    maybe->SetSeed(salt);
    return maybe;
  }

  static std::vector<std::string> Children(const Transform& t) {
    std::vector<std::string> names;
    for (const Ref<Transform>& child : t.Children()) names.push_back(child->Name());
    return names;
  }

  Ref<MonoHero> look;
};

TEST_F(HeroChoosingParts, APickKeepsOneOptionAndRemovesTheOthersAtOnce) {
  std::set<std::string> kept;
  for (int salt = 0; salt < 24; ++salt) {
    const Ref<HeroPick> pick = Pick({"Kettle", "Nasal", "Crest"}, salt);
    const std::vector<Ref<Transform>> before = pick->transform->Children();
    PropertyBank bank;
    EXPECT_TRUE(pick->HeroSetup(*look, bank));

    const std::vector<std::string> left = Children(*pick->transform);
    ASSERT_EQ(left.size(), 2u) << salt;
    EXPECT_EQ(left[1], "Loose") << "a child without a layer group is no option";
    kept.insert(left[0]);
    // The bank remembers the choice under the pick's key.
    EXPECT_EQ(
        "Part" +
            std::to_string(std::ranges::find(before, pick->transform->Child(0)) - before.begin()) +
            " #" + *bank.TryGetValue("Helmet"),
        left[0]);
    // What was not picked is gone from the look's searches at once, before its destruction ends.
    for (const Ref<Transform>& option : before) {
      if (option == pick->transform->Child(0) || option->Name() == "Loose") continue;
      EXPECT_FALSE(option->Parent());
      EXPECT_FALSE(option->sceneObject->IsActiveSelf());
    }
    EXPECT_EQ(pick->GetComponentsInChildren<PsdGroup>(Inactive::Include).size(), 1u);
  }
  EXPECT_EQ(kept.size(), 3u) << "every option comes up for some part";
}

TEST_F(HeroChoosingParts, APickFollowsItsBankAndWithoutOptionsKeepsEverything) {
  // A bank that already holds the value allows only that option, whatever the seed.
  for (int salt = 0; salt < 8; ++salt) {
    const Ref<HeroPick> pick = Pick({"Kettle", "Nasal", "Crest"}, salt);
    PropertyBank bank;
    bank.AddTag("Helmet", "Nasal");
    pick->HeroSetup(*look, bank);
    EXPECT_THAT(Children(*pick->transform), testing::ElementsAre("Part1 #Nasal", "Loose"));
  }
  // Options without a "#" word all carry the pick's own name; one of them still stays.
  const Ref<HeroPick> unnamed = Pick({"", ""}, 3);
  PropertyBank bank;
  unnamed->HeroSetup(*look, bank);
  EXPECT_EQ(Children(*unnamed->transform).size(), 2u);
  EXPECT_EQ(bank.TryGetValue("Helmet"), "Helmet #Helmet");
  // No layer groups: nothing to choose, nothing removed.
  const Ref<HeroPick> empty = Pick({}, 3);
  EXPECT_TRUE(empty->HeroSetup(*look, bank));
  EXPECT_THAT(Children(*empty->transform), testing::ElementsAre("Loose"));
}

TEST_F(HeroChoosingParts, AMaybeKeepsItselfByItsChanceAndTheBankRemembersIt) {
  struct Case {
    const char* name;
    int lowest, highest;  // of 200 parts kept
  };
  for (const Case& c : std::vector<Case>{{"Scar #Scar ?0.3", 40, 80},
                                         {"Scar #Scar ?0.9", 165, 195},
                                         {"Scar #Scar", 80, 120},
                                         {"Scar #Scar ?0", 0, 0}}) {
    int kept = 0;
    for (int salt = 0; salt < 200; ++salt) {
      const Ref<HeroMaybe> maybe = Maybe(c.name, salt);
      PropertyBank bank;
      const bool stays = maybe->HeroSetup(*look, bank);
      kept += stays;
      // Kept or removed, the bank holds the answer; a removed part leaves the look at once.
      EXPECT_EQ(bank.PickBool("Scar", [] { return false; }), stays);
      EXPECT_EQ(static_cast<bool>(maybe->transform->Parent()) || stays, stays);
      EXPECT_EQ(maybe->sceneObject->IsActiveSelf(), stays);
    }
    EXPECT_GE(kept, c.lowest) << c.name;
    EXPECT_LE(kept, c.highest) << c.name;
  }
}

TEST_F(HeroChoosingParts, ARememberedMaybeMakesNoDrawAndABadChanceIsReported) {
  for (const bool remembered : {true, false}) {
    const Ref<HeroMaybe> maybe = Maybe("Scar #Scar ?0.3", 5);
    PropertyBank bank;
    bank.SetBool("Scar", remembered);
    EXPECT_EQ(maybe->HeroSetup(*look, bank), remembered);
    // The generator stands where the part's reseeding left it.
    const float next = Random::Value();
    Random::Seed(look->Seed() ^ (5 + 2791));
    EXPECT_EQ(next, Random::Value());
  }
  const Ref<HeroMaybe> bad = Maybe("Scar #Scar ?", 5);
  PropertyBank bank;
  bad->HeroSetup(*look, bank);
  EXPECT_THAT(TakeErrors(),
              testing::ElementsAre(testing::HasSubstr("String is too short, Scar #Scar ?, ?")));
}

TEST_F(HeroChoosingParts, NamesSplitAtEveryBlankAndAMaybeNeedsALayerGroup) {
  const Ref<PsdGroup> group = Make<PsdGroup>();
  group->sceneObject->SetName("Hat Tall  #Red");
  group->SetupSplitName();
  EXPECT_THAT(group->splitName, testing::ElementsAre("Hat", "Tall", "", "#Red"));
  // The pick reads its key from its own name the same way.
  const Ref<HeroPick> pick = Pick({"Kettle"}, 1);
  pick->sceneObject->SetName("Helmet  #Hat");
  PropertyBank bank;
  pick->HeroSetup(*look, bank);
  EXPECT_EQ(bank.TryGetValue("Hat"), "Kettle");

  const Ref<HeroMaybe> bare = Make<HeroMaybe>();
  EXPECT_THROW(bare->HeroSetup(*look, bank), std::runtime_error);
}

}  // namespace
}  // namespace skerwind

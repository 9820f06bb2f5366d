/*
 * Tests how figures and scenery are varied repeatably from seeds and rules. A PropertyBank carries
 * tags and ranges that limit what may be chosen, and choices write back into it so that later ones
 * agree. Swapping and random transforms take such a bank together with a seed, and the tests
 * repeat a seed to see the same result. The shuffler draws from the shared Random, whose state
 * some tests set or compare.
 */
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/random.h"
#include "engine/serial/serializer.h"
#include "game/foundation/variation/random_transform.h"
#include "game/foundation/variation/seed_bank.h"
#include "game/foundation/variation/smart_shuffler.h"
#include "game/foundation/variation/sprite_swapper.h"
#include "game/foundation/variation/sprite_variants.h"
#include "game/foundation/variation/swappable.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using VariationTest = test::EngineTest;

TEST_F(VariationTest, PicksByWeightAmongWhatTheBankAllows) {
  const auto options = Spawn(R"(
components:
  GenOption: {tags: [Gender: Female]}
  GenOption#2: {ranges: [[Height, 5, 9]]}
  GenOption#3: {probability: 0}
  GenOption#4: {tags: [Gender: Male, Hat: Red]}
  GenOption#5: {probability: 3, ranges: [[Height, 4, 9]]}
)")
                           ->GetComponents<GenOption>();
  // Option 0 wants another Gender, and option 1's Height of 5 to 9 misses 2 to 4, so neither takes
  // part. Taking an unset probability as 1, the others weigh 0, 1 and 3, and the draws fall at 0,
  // 1 and 2 of 4. A draw of 0 thus lands on option 2 despite its zero weight.
  const struct {
    float draw;
    int chosen;
    const char* after;
  } cases[] = {{0, 2, "Gender : Male\nHeight : 2 - 4"},
               {0.25f, 3, "Gender : Male\nHat : Red\nHeight : 2 - 4"},
               {0.5f, 4, "Gender : Male\nHeight : 4 - 4"}};
  for (const auto& c : cases) {
    // A pick changes the bank: it adds the option's tags and narrows ranges to the overlap, as 2
    // to 4 with 4 to 9 becomes 4 to 4. Each case therefore needs a fresh one.
    PropertyBank bank;
    bank.AddTag("Gender", "Male");
    bank.AddRange("Height", 2, 4);
    EXPECT_FALSE(bank.Pick(std::vector{options[0], options[1]}, c.draw));
    EXPECT_EQ(bank.Pick(options, c.draw), options[c.chosen]);
    EXPECT_EQ(bank.GetPrint(), c.after);
  }
}

TEST(PropertyBank, RemembersPicksAsTheTextThatSavesHold) {
  PropertyBank bank;
  EXPECT_EQ(bank.PickFloat("Nose", [] { return 1.0f / 3; }), 1.0f / 3);
  // The first pick returns the made value itself, and later ones read it back from text of seven
  // digits, which is a slightly different float. The empty function is not called, since the name
  // is known.
  EXPECT_EQ(bank.PickFloat("Nose", {}), 0.3333333f);
  bank.PickFloat("Mole", [] { return 0.00001234f; });
  EXPECT_EQ(bank.PickFloat("Mole", {}), 0.00001234f);
  EXPECT_EQ(bank.PickColor("Hair", [] { return Color(2, 0.5f, -1); }), Color(2, 0.5f, -1));
  bank.SetColor("Hair", kBlue);
  // SetColor adds a second entry, and the pick still finds the first. Its text holds bytes, so 2
  // was cut to FF, 0.5 became 80 and -1 became 00.
  EXPECT_EQ(bank.PickColor("Hair", {}), Color(1, 128 / 255.0f, 0));
  bank.PickBool("Scar", [] { return false; });
  // Unlike SetColor, this replaces the stored entry, so the print below has a single ScarBool.
  bank.SetBool("Scar", true);
  EXPECT_TRUE(bank.PickBool("Scar", {}));
  EXPECT_EQ(bank.GetPrint(),
            "NoseFloat : 0.3333333\nMoleFloat : 1.234E-05\nHairColor : #FF8000FF\n"
            "HairColor : #0000FFFF\nScarBool : true");

  // Text that is not a number throws, while an unreadable colour yields kClear.
  bank.tags = {{"AFloat", "tall"}, {"AColor", "#nonsense"}};
  EXPECT_ANY_THROW(bank.PickFloat("A", {}));
  EXPECT_EQ(bank.PickColor("A", {}), kClear);
  EXPECT_ANY_THROW(bank.GetValue("B"));
}

TEST(PropertyBank, SurvivesASave) {
  PropertyBank bank;
  // A tag may have no value at all, and that must survive the round trip.
  bank.tags = {{"Hair", "Long"}, {"Hat", ""}, {"Eye", std::nullopt}};
  bank.AddRange("Age", 2, 5);
  const auto read = Deserialize<PropertyBank>(Serialize(bank));
  EXPECT_EQ(read->tags, bank.tags);
  EXPECT_EQ(read->ranges, bank.ranges);
}

TEST_F(VariationTest, ASaltIsMixedIntoTheSeedAndWrapsRoundAtTheTop) {
  const Random::ScopedSeed kept(0);
  const auto part = Make<SeededComponent>();
  // The seed is combined by xor with salt + 2791. A salt of -2791 leaves it unchanged, and kMaxInt
  // + 2791 wraps round to kMinInt + 2790.
  const struct {
    int salt, seed, mixed;
  } cases[] = {{0, 7, 7 ^ 2791}, {-2791, 5, 5}, {kMaxInt, 1, 1 ^ (kMinInt + 2790)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.salt);
    part->SetSeed(c.salt);
    part->Seed(c.seed);
    // Read before the next line reseeds, because both go through the same shared state.
    const Random::State seeded = Random::GetState();
    Random::Seed(c.mixed);
    EXPECT_EQ(seeded, Random::GetState());
  }
}

TEST_F(VariationTest, PartsThatShareAWordVaryAsMirrorImages) {
  const auto ears = Spawn(R"(
scale: [2, 1, 1]
children:
  - name: "Left #Ear"
    position: [-1, 0, 0]
    components: {RandomTransform: {uniqueSeed: 1, randomOffset: 0.5, randomRotation: 30}}
  - name: "Right #Ear"
    position: [1, 0, 0]
    components:
      RandomTransform: {uniqueSeed: 2, randomOffset: 0.5, randomRotation: 30, normalizationMode: FitY}
)")
                        ->GetComponentsInChildren<RandomTransform>();
  const Transform& left = *ears[0]->transform;
  const Transform& right = *ears[1]->transform;
  ears[1]->OnReset();
  PropertyBank bank;
  for (const auto& ear : ears) ear->OnGenerate(bank, 7);
  // Without this, two ears that had not moved at all would also pass as mirror images.
  EXPECT_NE(left.LocalPosition().x, -1);
  // The ears have different uniqueSeeds, so the agreement comes from the shared word "#Ear".
  EXPECT_TRUE(Same(right.LocalPosition(), left.LocalPosition() * Vec3(-1, 1, 1)));
  EXPECT_NEAR(left.LocalEuler().z + right.LocalEuler().z, 360, 1e-3);
  // The parent stretches x by 2. FitY makes up for it with 1 / 2, so that x ends up at the same
  // world scale as y.
  EXPECT_EQ(right.LocalScale(), Vec3(0.5f, 1, 1));

  const Vec3 first = left.LocalPosition();
  // Resetting must bring back the starting place, or the second offset would be added to the
  // first. The cleared bank leaves the seed as the source of the repeated result.
  ears[0]->OnReset();
  bank.Clear();
  ears[0]->OnGenerate(bank, 7);
  EXPECT_EQ(left.LocalPosition(), first);
}

class SwapTest : public test::EngineTest {
 protected:
  // Builds a library or a figure as a flat row of Swappable objects, in the order of the names.
  Ref<Transform> Parts(const std::vector<std::string>& names) {
    const Ref<Transform> holder = SceneObject::Create()->transform;
    for (const std::string& name : names) Make<Swappable>(holder)->sceneObject->SetName(name);
    return holder;
  }

  // Swaps on a copy of the bank, so that repeated calls start from the same rules. The parts are
  // looked up again afterwards, because a swap puts other objects in their place.
  std::vector<std::string> Swapped(Ref<Transform> library, Ref<Transform> figure, int seed = 1) {
    const Ref<SpriteSwapper> swapper = Make<SpriteSwapper>();
    swapper->Setup(library);
    PropertyBank copy = bank;
    swapper->Swap(copy, figure, seed);
    std::vector<std::string> names;
    for (const auto& part : figure->GetComponentsInChildren<Swappable>()) {
      names.push_back(part->Name());
    }
    return names;
  }

  PropertyBank bank;
};

TEST_F(SwapTest, TheBankRulesExamplesOutButAPlaceholderStillTakesOne) {
  const auto library = Parts({"Hair #Long Length:2-5", "Hair .Back #Tail", "Nose placeholder"});
  bank.AddRange("Length", 6, 9);
  // Length 2 to 5 does not meet 6 to 9, so "Hair" keeps its own part while the placeholder takes
  // the example all the same. "Nose" stays, as a placeholder in the library does not serve as an
  // example.
  EXPECT_THAT(Swapped(library, Parts({"Hair", "Hair Placeholder", "Hair .Back", "Nose"})),
              ElementsAre("Hair", "Hair #Long Length:2-5", "Hair .Back #Tail", "Nose"));
  EXPECT_ANY_THROW(Swapped(Parts({"Hair Length:2-x"}), Parts({"Hair"})));
}

TEST_F(SwapTest, PartsOfOneSlotAgreeAndASeedRepeats) {
  // The lids are listed in the opposite order to the eyes, so choosing the same index for both
  // would not make them agree.
  const auto library = Parts({"Eye #Round", "Eye #Narrow", "Eye .Lid #Narrow", "Eye .Lid #Round"});
  std::set<std::string> seen;
  for (int seed = 0; seed < 12; ++seed) {
    const auto face = Swapped(library, Parts({"Eye .Lid", "Eye"}), seed);
    EXPECT_EQ(face[0].ends_with("Round"), face[1].ends_with("Round"));
    EXPECT_EQ(Swapped(library, Parts({"Eye .Lid", "Eye"}), seed), face);
    seen.insert(face[1]);
  }
  // Both styles must turn up within the twelve seeds, or agreement could mean that one style is
  // chosen whatever the seed.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SwapTest, ANewcomerMustFitAndIsScaledIntoPlaceAndSwappedInTurn) {
  const auto library = Spawn(R"(
name: "Library #Plain"
children:
  - {name: Hat Wide, position: [-1, 0, 0], components: {Swappable: , PsdGroup: {innerRect: [0, 0, 9, 1]}}}
  - {name: Hat Right, components: {Swappable: , PsdGroup: {innerRect: [0, 0, 4, 1]}}}
  - name: Hat Good
    position: [-1, 0, 0]
    components: {Swappable: , PsdGroup: {innerRect: [0, 0, 4, 1]}}
    children: [{name: Plume placeholder, components: {Swappable: }}]
  - {name: "Plume Style:Tall", components: {Swappable: }}
)");
  const auto figure = Spawn(R"(
children:
  - name: Hat
    position: [-2, 3, 0]
    components:
      Swappable: {fittedX: true, sameSideX: true, normX: true}
      PsdGroup: {innerRect: [0, 0, 2, 1], outerRect: [0, 0, 5, 1]}
)");
  // Hat Wide is 9 across and does not fit the outer width of 5, and Hat Right is not on the left
  // like the figure's hat. Hat Good passes both tests, and the placeholder it brings along is then
  // swapped too.
  EXPECT_THAT(Swapped(library->transform, figure->transform),
              ElementsAre("Hat Good", "Plume Style:Tall"));
  EXPECT_EQ(figure->transform->Child(0)->LocalPosition(), Vec3(-2, 3, 0));
  // The inner widths give the scale, 2 / 4 = 0.5, while the place stays that of the replaced part.
  EXPECT_EQ(figure->transform->Child(0)->LocalScale(), Vec3(0.5f, 1, 1));

  const auto examples = library->GetComponentsInChildren<Swappable>();
  // Hat Wide has no tag in its own name and takes the one from its parent's name. The last
  // example's own tag goes before the parent's.
  EXPECT_EQ(examples.front()->TagValue(), "Plain");
  EXPECT_EQ(examples.back()->TagValue(), "Tall");
  EXPECT_EQ(examples.back()->SwapKey(), "Plume");
}

TEST_F(VariationTest, SpritesAreReplacedByIndexOrDrawnAtRandom) {
  const auto bank = Make<SpriteBank>();
  bank->allSprites = {CreateAsset<Sprite>("a"), CreateAsset<Sprite>("b")};
  const auto beyond = CreateAsset<Sprite>("walk0002");
  // The digits at the end of the name are the index. An index past the list gives the sprite back
  // unchanged, and a name without digits throws.
  EXPECT_EQ(bank->GetReplacement(CreateAsset<Sprite>("walk0001")), bank->allSprites[1]);
  EXPECT_EQ(bank->GetReplacement(beyond), beyond);
  EXPECT_ANY_THROW(bank->GetReplacement(CreateAsset<Sprite>("walk")));

  // Spawned inactive, so that the sprites can be set before the randomizer runs on activation.
  const auto bush = Spawn(R"(
active: false
components: {SpriteRenderer: , SpriteRandomizer: {minScale: 2, maxScale: 3}})");
  bush->GetComponent<SpriteRandomizer>()->sprites = {beyond};
  bush->SetActive(true);
  EXPECT_EQ(bush->GetComponent<SpriteRenderer>()->sprite, beyond);
  EXPECT_NEAR(bush->transform->LocalScale().z, 2.5, 0.5);
}

TEST_F(VariationTest, ASeedBankForgetsBrokenSeeds) {
  const auto bank = Spawn("components: {SeedBank: {vaults: [{key: Isle, boxes: [11, 22]}]}}")
                        ->GetComponent<SeedBank>();
  EXPECT_EQ(bank->GetSeed("Isle", 1), 22);
  EXPECT_ANY_THROW(bank->GetSeed("Isle", -1));
  bank->ReportBroken("Isle", 11);
  EXPECT_EQ(bank->GetSeed("Isle"), 22);
  bank->ReportBroken("Isle", 22);
  // With both stored seeds reported, each call makes up a new one.
  EXPECT_NE(bank->GetSeed("Isle"), bank->GetSeed("Isle"));
}

TEST(SmartShuffler, DealsEachCycleByFrequencyInAFreshOrder) {
  const Random::ScopedSeed seed(3);
  SmartShuffler<char> shuffler({'a', 'b', 'c'}, [](char c) { return c == 'b' ? 2.0f : 1.0f; });
  std::set<std::string> orders;
  for (int cycle = 0; cycle < 10; ++cycle) {
    std::string dealt;
    while (dealt.size() < 4) dealt += shuffler.Get();
    // Frequencies of 1, 2 and 1 make a cycle of four with b twice. Reading in fours keeps the test
    // in step with the cycles.
    EXPECT_TRUE(std::ranges::is_permutation(dealt, std::string("abbc"))) << dealt;
    orders.insert(dealt);
  }
  EXPECT_GT(orders.size(), 1u);

  const Random::State before = Random::GetState();
  // With no match this returns an empty value and draws no random number, whereas
  // GetByCriteriaFirst falls back to some item.
  EXPECT_EQ(shuffler.GetByCriteria([](char) { return false; }), 0);
  EXPECT_EQ(Random::GetState(), before);
  EXPECT_NE(shuffler.GetByCriteriaFirst([](char) { return false; }), 0);
  EXPECT_EQ(shuffler.GetByCriteriaFirst([](char c) { return c == 'c'; }), 'c');
  EXPECT_ANY_THROW(SmartShuffler<int>().Get());
}

}  // namespace
}  // namespace skerwind

/*
 * Builds small sets of base characters from scene text and checks how the generator copies one of
 * them and swaps its parts for parts of the same name from the bases. Most tests run the
 * generator's routine by hand to its end and compare the records it yields, then let frames pass
 * so that replaced parts are really gone before the result is examined. The last test loads the
 * real scene and lets the generator run by itself. Parts are recognised by name and sprite, so the
 * bases differ in their sprites.
 */
#include "game/devtools/portrait_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/content/scenes.h"
#include "engine/core/scene.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/random.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace engine;

// Holds the generator's container and the row that receives the characters. Generator() has to be
// called first in a test, because it also creates the row.
class PortraitGeneratorTest : public test::EngineTest {
 protected:
  /// A generator that has not started, over these base characters, each written as a child of
  /// the container.
  Ref<PortraitGenerator> Generator(std::string_view bases) {
    // The doubled braces come out of the formatting as single ones. The bases are inserted right
    // after "children:", so their text has to begin with a newline and be indented by four spaces.
    // The generator is disabled so that it doesn't begin a row of its own.
    const Ref<SceneObject> root = Spawn(fmt::format(R"(
name: Bench
components:
  PortraitGenerator: {{enabled: false, baseCharacterContainer: Bases}}
children:
  - name: Bases
    children:{})",
                                                    bases));
    const Ref<PortraitGenerator> generator = root->GetComponent<PortraitGenerator>();
    // A generator that hasn't started has not gathered its parts, so this is done by hand; the
    // tests read partCollections and generate from it.
    generator->CollectParts();
    generated = SceneObject::Create("Row", root->transform)->transform;
    return generator;
  }

  /// Every record of one character's making, in order.
  static std::vector<std::string> Records(Routine<GenInfo> routine) {
    // The steps run one after another with no frame between them, so the parts replaced on the way
    // are still waiting to be destroyed when this returns.
    std::vector<std::string> records;
    while (routine.Step()) records.emplace_back(routine.Current().Text());
    return records;
  }

  /// The sprite that each part of `character` shows, by the part's name.
  static std::multimap<std::string, std::string> Looks(Ref<Transform> character) {
    // A multimap, because a character may have several parts of one name, such as two hands.
    std::multimap<std::string, std::string> looks;
    for (const Ref<SpriteRenderer>& part : character->GetComponentsInChildren<SpriteRenderer>())
      looks.emplace(part->Name(), part->sprite ? part->sprite->Name() : "none");
    return looks;
  }

  // The parent of the generated characters; it is empty until Generator() has made it.
  Ref<Transform> generated;
};

/// A part of a base character: a name, the picture it shows, and what hangs below it.
std::string Part(std::string_view name, std::string_view sprite, std::string_view below = "",
                 int indent = 6) {
  // The indent decides where the part hangs. The default of 6 fits a part directly under a base,
  // which stands at 4; a part below another has to stand deeper, as the eyes do at 10 under a head
  // at 8.
  const std::string pad(indent, ' ');
  std::string yaml = fmt::format(
      "\n{}- name: {}\n{}  components: {{SpriteRenderer: {{sprite: {}}}}}", pad, name, pad, sprite);
  // The text below begins with its own newline, as each result of this function does, so parts can
  // be joined with a plain + or nested here.
  if (!below.empty()) yaml += fmt::format("\n{}  children:{}", pad, below);
  return yaml;
}

TEST_F(PortraitGeneratorTest, EachPartIsFoundSwappedAndThenSearchedInsideTheNewCopy) {
  // Two bases of one shape: a head with eyes. The eyes are looked for in the head that came in,
  // never in the one that went, though it stays until the frame ends.
  const std::string eyes = Part("Eyes", "heroes/faces/eyes_keen", "", 10);
  const Ref<PortraitGenerator> generator = Generator(fmt::format(
      "\n    - name: A\n      children:{}\n    - name: B\n      children:{}",
      Part("Head", "heroes/faces/round", eyes, 8), Part("Head", "heroes/faces/long", eyes, 8)));
  ASSERT_EQ(generator->partCollections.size(), 2u);
  EXPECT_EQ(generator->partCollections[0].Count("Head"), 1u);
  EXPECT_EQ(generator->partCollections[0].Count("A"), 1u);  // a base counts itself
  const Vec3 at(6, 0, 0);
  EXPECT_THAT(
      Records(generator->GenerateRoutine(generated, at)),
      testing::ElementsAre("Finding Head", "Swapping Head", "Finding Eyes", "Swapping Eyes"));
  ASSERT_EQ(generated->ChildCount(), 1);
  const Ref<Transform> character = generated->Child(0);
  EXPECT_EQ(character->LocalPosition(), at);
  EXPECT_TRUE(character->Name() == "A" || character->Name() == "B");
  // The replaced head and eyes go when the frame ends. Only then does the count come down to the
  // two parts that belong to the character.
  RunFrames();
  EXPECT_EQ(Looks(character).size(), 2u);
  // Two steps up from the eyes must lead to the character, so the new eyes hang in the head that
  // stayed.
  EXPECT_EQ(character->Find("Head/Eyes")->Parent()->Parent(), character);
}

TEST_F(PortraitGeneratorTest, APairIsSwappedTogetherFromOneBaseAndNeverFromAnotherCount) {
  // Both bases have a pair of hands; a third has one, so a copy of it keeps its own.
  const auto hands = [](std::string_view sprite) {
    return Part("Hand", sprite) + Part("Hand", sprite);
  };
  const Ref<PortraitGenerator> generator = Generator(fmt::format(
      "\n    - name: Round\n      children:{}\n    - name: Long\n      children:{}"
      "\n    - name: OneHanded\n      children:{}",
      hands("heroes/faces/round"), hands("heroes/faces/long"), Part("Hand", "heroes/faces/soft")));
  // The base and the hands are drawn at random, so thirty seeds are tried to meet the different
  // combinations. The characters pile up in one row, and the newest is its last child.
  for (int seed = 0; seed < 30; ++seed) {
    Random::Seed(seed);
    Records(generator->GenerateRoutine(generated, kZero));
    RunFrames();
    const Ref<Transform> character = generated->Child(generated->ChildCount() - 1);
    const auto looks = Looks(character);
    SCOPED_TRACE(fmt::format("seed {}: {}", seed, character->Name()));
    // The copy keeps its base's name, which tells how many hands it must have.
    if (character->Name() == "OneHanded") {
      EXPECT_EQ(looks.count("Hand"), 1u);
      EXPECT_EQ(looks.find("Hand")->second, "heroes/faces/soft");
    } else {
      ASSERT_EQ(looks.count("Hand"), 2u);
      const auto [first, last] = looks.equal_range("Hand");
      // The range holds exactly two entries, so its first and its last are the two hands. Swapped
      // one by one, they could come out as one round and one long.
      EXPECT_EQ(first->second, std::prev(last)->second);
      // That sprite belongs to the base with a single hand, whose count doesn't match the pair.
      EXPECT_NE(first->second, "heroes/faces/soft");
    }
  }
}

TEST_F(PortraitGeneratorTest, APartTwiceInTheCopyButOnceInEveryBaseStaysAsItIs) {
  const Ref<PortraitGenerator> generator =
      Generator(fmt::format("\n    - name: A\n      children:{}\n    - name: B\n      children:{}",
                            Part("Hand", "heroes/faces/round"), Part("Hand", "heroes/faces/long")));
  // The copy is put together by hand, because no base has two hands and generating could not
  // produce this case.
  const Ref<Transform> character = SceneObject::Create("Copy", generated)->transform;
  std::vector<Ref<Transform>> hands;
  for (int i = 0; i < 2; ++i) hands.push_back(SceneObject::Create("Hand", character)->transform);
  // Both hands are looked up, but neither lookup is followed by a swap, as no base holds two parts
  // of that name.
  EXPECT_THAT(Records(generator->Swap(character, character)),
              testing::ElementsAre("Finding Hand", "Finding Hand"));
  // This compares the objects themselves, so a hand replaced by an equal one would fail here.
  EXPECT_EQ(character->Children(), hands);
  EXPECT_TRUE(TakeInfos().empty());
}

TEST_F(PortraitGeneratorTest, WithOneBaseEverySwapBringsCopiesOfTheSameParts) {
  const Ref<PortraitGenerator> generator =
      Generator("\n    - name: Only\n      children:" + Part("Back", "heroes/portrait/back") +
                Part("Face", "heroes/faces/round", Part("Eyes", "heroes/faces/eyes_calm", "", 10)) +
                Part("Hair", "heroes/hair/bun"));
  const Ref<Transform> base = generator->baseCharacterContainer->Child(0);
  Records(generator->GenerateRoutine(generated, kZero));
  RunFrames();
  const Ref<Transform> character = generated->Child(0);
  // With one base to draw from, the sprites must match it whatever the random choice. That alone
  // can't tell a swap from no swap, so the log is counted next.
  EXPECT_EQ(Looks(character), Looks(base));
  // Every part was replaced: one line for each part that went.
  const std::vector<std::string> infos = TakeInfos();
  // The four are Back, Face, Eyes and Hair: the eyes count although they hang inside the face.
  EXPECT_EQ(std::ranges::count_if(infos,
                                  [](const std::string& line) {
                                    return line.find("Destroying old") != std::string::npos;
                                  }),
            4);
  std::vector<std::string> names;
  for (const Ref<Transform>& part : character->Children()) names.push_back(part->Name());
  // Each new part takes the place of the old one among its siblings, so the order is still that of
  // the base.
  EXPECT_THAT(names, testing::ElementsAre("Back", "Face", "Hair"));
}

TEST_F(PortraitGeneratorTest, TheScenesRowHoldsAHundredMixedCharactersThreeUnitsApart) {
  // A fixed seed makes the number of different characters below the same from run to run.
  Random::Seed(5);
  Scenes::Load("PortraitGenerator");
  Ref<PortraitGenerator> generator;
  // The limit turns a generator that never finishes into a failed test instead of an endless one.
  for (int frame = 0; frame < 5000; ++frame) {
    RunFrames();
    generator = FindFirst<PortraitGenerator>();
    // The row is tested too, because a generator that hasn't begun isn't generating either and
    // would end the wait too early.
    if (generator && generator->generated && !generator->IsGenerating()) break;
  }
  ASSERT_TRUE(generator && !generator->IsGenerating());
  EXPECT_GE(generator->partCollections.size(), 4u);
  const std::vector<Ref<Transform>> row = generator->generated->Children();
  ASSERT_EQ(row.size(), 100u);
  // Two characters count as the same when their parts have the same names and sprites.
  std::set<std::multimap<std::string, std::string>> distinct;
  for (size_t i = 0; i < row.size(); ++i) {
    // The first stands at 0, the second at 3 and the last at 297.
    EXPECT_FLOAT_EQ(row[i]->LocalPosition().x, 3.0f * static_cast<float>(i));
    distinct.insert(Looks(row[i]));
  }
  // Chance may repeat a mixture, so the test asks for more than half to differ and not for a
  // hundred.
  EXPECT_GT(distinct.size(), 50u);
  // The task logs its progress, one step a frame.
  const std::vector<std::string> infos = TakeInfos();
  EXPECT_TRUE(
      std::ranges::any_of(infos, [](const std::string& line) { return line == "Finding Face"; }));
  EXPECT_TRUE(
      std::ranges::any_of(infos, [](const std::string& line) { return line == "Swapping Face"; }));
}

}  // namespace
}  // namespace skerwind

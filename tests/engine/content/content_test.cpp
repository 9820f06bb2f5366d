/*
 * Tests how YAML becomes components, templates, assets and scenes, and how faults in it are
 * reported. The small classes at the top stand for game classes: reflection lets the tests name
 * them and their fields in YAML. Most tests add content to the mounted set or mount a temporary
 * folder, then spawn, get or load by name and compare the result. Those that mount something else
 * call RemountAfterwards first. The last test needs no engine and compares the number reader with
 * std::from_chars.
 */
#include "engine/content/content.h"

#include <bit>
#include <charconv>
#include <fstream>
#include <limits>
#include <random>

#include "engine/content/assets.h"
#include "engine/content/internal/catalog.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/layers.h"
#include "lab/verb.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

enum class Fuel { Tallow, Tar };

// The order given to REFLECT_FIELDS is the order of the short form: [18, 23] sets min, then max,
// and a third value is an error.
struct Span {
  REFLECT_FIELDS(Span, min, max);
  float min = 0;
  float max = 1;
};

class TestWick : public Asset {
 public:
  REFLECT(TestWick, Asset);
  // Eight bits wide on purpose: the fault table writes 256 here, one more than fits.
  uint8_t length = 1;
  Span heat;
  // Lets one asset refer to another of its class, also in a circle.
  Ref<TestWick> spare;
};
DECLARE(TestWick) { FIELDS(length, heat, spare); }

class TestLamp : public Component {
 public:
  REFLECT(TestLamp, Component);
  // Takes a float as onGust does, so YAML can bind it either to the event's own argument or to a
  // fixed one.
  void Dim(float by) { gustLimit -= by; }
  // Shows whether the object really came to life: it stays false on a template.
  void OnCreate() override { created = true; }

  float gustLimit = 3;
  Fuel fuel = Fuel::Tallow;
  Span hours;
  Color color;
  Curve flicker;
  Gradient glow;
  LayerMask lights;
  // The optional lets a key be present with no value, which YAML writes as null.
  std::map<std::string, std::optional<int>> stock;
  Ref<TestWick> wick;
  Ref<Transform> flame;
  Ref<TestLamp> next;
  Event<float> onGust;
  bool created = false;
};
// A name can be used in YAML only if it is listed here; Dim has to be an operation for onGust to
// call it.
DECLARE(TestLamp) {
  FIELDS(gustLimit, fuel, hours, color, flicker, glow, lights, stock, wick, flame, next, onGust);
  OPERATIONS(Dim);
}

// Has no fields. It is there to be repeated and reordered beside TestLamp.
class TestPost : public Component {
 public:
  REFLECT(TestPost, Component);
};
DECLARE(TestPost) {}

using ContentFiles = test::EngineTest;

TEST_F(ContentFiles, ValuesAreReadInTheirShortForms) {
  const auto lamp = Spawn(R"(
components:
  TestLamp:
    fuel: Tar
    hours: [18, 23]
    color: "#FF000080"
    flicker: [[0, 0], [2, 1], [3, 1]]
    glow: ["#000000", "#FFFFFF00"]
    lights: {except: [Default]}
    stock: {tar: 2, oil: null}
    onGust: [Dim, {Dim: 0.5}, {SetActive: false}]
)")
                        ->GetComponent<TestLamp>();
  EXPECT_EQ(lamp->fuel, Fuel::Tar);
  EXPECT_EQ(lamp->hours.max, 23);
  // The last two digits are alpha: 0x80 is 128 of 255, about 0.502, hence the tolerance.
  EXPECT_NEAR(lamp->color.a, 0.5f, 0.01f);
  // Keys given as pairs are joined by straight lines: a quarter of the way from (0, 0) to (2, 1)
  // is 0.25.
  EXPECT_FLOAT_EQ(lamp->flicker.Evaluate(0.5f), 0.25f);
  // A colour of six digits is opaque and the second one here ends in 00, so alpha is halfway
  // between 1 and 0 as well.
  EXPECT_EQ(lamp->glow.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  // Default is bit 0, and `except` sets all the other bits.
  EXPECT_EQ(lamp->lights.bits, ~1u);
  // Goes through a clone, so the map and its empty optional must survive copying as well as
  // reading.
  EXPECT_EQ(Instantiate(lamp)->stock, (decltype(lamp->stock){{"tar", 2}, {"oil", std::nullopt}}));
  // The bare Dim takes the event's 1 and the second call its own 0.5, so gustLimit goes 3, 2, 1.5.
  // SetActive then switches the object off.
  lamp->onGust(1);
  EXPECT_EQ(lamp->gustLimit, 1.5f);
  EXPECT_FALSE(lamp->sceneObject->IsActiveSelf());
  // The address must lead to the live field, not to a copy of it, so pointers are compared.
  EXPECT_EQ(FieldAddress::Find(*lamp, "flicker.keys.1.value").value, &lamp->flicker.keys[1].value);
  // There are three keys, 0 to 2; an index past the end finds nothing.
  EXPECT_FALSE(FieldAddress::Find(*lamp, "flicker.keys.3.value"));
}

// StormLamp changes part of PlainLamp, and PlainLamp refers to StormLamp, which is written after
// it. The name with a dollar sign means the template itself, while '/' means the root of whichever
// object the template is spawned as.
TEST_F(ContentFiles, TemplatesExtendEachOtherAndKeepTheirOwnReferences) {
  AddContent("templates", R"(
name: PlainLamp
components:
  TestLamp: {hours: {min: 18, max: 23}, flame: Flame, next: $StormLamp}
  TestPost:
children:
  - {name: Flame, position: [0, 1, 0], components: {TestLamp: {next: /}}}
  - name: Smoke
---
name: StormLamp
extends: PlainLamp
components: {TestLamp: {hours: {max: 24}}, TestPost#2: {}}
componentOrder: [TestPost#2, TestLamp]
children: [{name: Flame, scale: 2}, {remove: Smoke}]
)");
  const auto jetty = Spawn("children: [{extends: PlainLamp}, {name: Far, extends: StormLamp}]");
  const auto far = jetty->transform->Find("Far")->GetComponent<TestLamp>();
  // Maps are merged field by field: StormLamp writes only max, so min stays 18 from PlainLamp.
  EXPECT_EQ(far->hours.min, 18);
  EXPECT_EQ(far->hours.max, 24);
  // Smoke was removed, and `flame` must point at this lamp's own child, not at that of the
  // template.
  EXPECT_THAT(far->transform->Children(), ElementsAre(far->flame));
  // The position comes from PlainLamp and the scale from StormLamp: up is (0, 1, 0), doubled to
  // (0, 2, 0), then moved by (0, 1, 0).
  EXPECT_EQ(far->flame->TransformPoint(kUp), Vec3(0, 3, 0));
  // '/' stops at Far, where the template begins, and doesn't climb to the object spawned around
  // it.
  EXPECT_EQ(far->flame->GetComponent<TestLamp>()->next, far);
  // PlainLamp writes TestLamp before TestPost; componentOrder puts it last.
  EXPECT_EQ(far->GetComponents<Component>().back(), far);

  const auto storm = Assets::Template<TestLamp>("StormLamp");
  EXPECT_EQ(far->next, storm);
  EXPECT_TRUE(storm->sceneObject->IsTemplate());
  EXPECT_FALSE(storm->created);
  // A change to the loaded template shows in what is instantiated from it later.
  storm->gustLimit = 8;
  EXPECT_EQ(Instantiate(storm)->gustLimit, 8);
}

// Thin and Fat name each other as spare, so neither can be complete before the other exists.
TEST_F(ContentFiles, AssetsComeByNameAndClassInOrderOfName) {
  AddContent("data", R"(
{name: Thin, class: TestWick, length: 4, heat: {min: 0.5}, spare: Fat}
---
{name: Fat, class: TestWick, extends: Thin, heat: {max: 2}, spare: Thin}
)");
  const auto fat = Assets::Get<TestWick>("Fat");
  // Fat comes first by name although Thin is written first.
  EXPECT_THAT(Assets::All<TestWick>(), ElementsAre(fat, fat->spare));
  EXPECT_EQ(fat->spare->spare, fat);
  EXPECT_EQ(fat->length, 4);
  EXPECT_EQ(fat->heat.min + fat->heat.max, 2.5f);
  EXPECT_FALSE(Assets::Find<TestWick>("Wet"));
}

TEST_F(ContentFiles, AMadeAssetLetsGoOfItsFieldsUntilItIsMadeAgain) {
  RemountAfterwards();
  const test::TemporaryFolder folder;
  std::filesystem::create_directories(folder.Path() / "data");
  // The temporary stream closes at the end of this statement, so the text is on disk before Mount
  // reads the folder.
  std::ofstream(folder.Path() / "data" / "wicks.yaml") << R"(
{name: Thin, class: TestWick, length: 4, heat: {min: 0.5}}
---
{name: Long, class: TestWick, length: 9, spare: Thin}
---
{name: Fat, class: TestWick, extends: Thin, heat: {max: 2}}
)";
  Content::Mount({folder.Path()});
  // Counts the entries that the catalog still holds for an asset. Each of the three is written
  // with four or five.
  const auto fields = [](std::string_view name) {
    return Catalog::Get().FindAsset(ClassOf<TestWick>(), name)->document.Entries().size();
  };
  // A base is read again by what extends it, whenever that is made.
  EXPECT_EQ(Assets::Get<TestWick>("Thin")->length, 4);
  // Thin keeps its four entries after it is made, because Fat extends it and has yet to read them.
  EXPECT_EQ(fields("Thin"), 4u);
  const Ref<TestWick> long_ = Assets::Get<TestWick>("Long");
  // Nothing extends Long, so two of its four entries are gone once it is made.
  EXPECT_EQ(fields("Long"), 2u);
  const Ref<TestWick> fat = Assets::Get<TestWick>("Fat");
  EXPECT_EQ(fat->length, 4);
  EXPECT_EQ(fat->heat.min + fat->heat.max, 2.5f);
  // Made again, as after the world was cleared, each comes out as it was first made.
  DestroyNow(long_);
  DestroyNow(fat);
  EXPECT_EQ(Assets::Get<TestWick>("Long")->length, 9);
  EXPECT_EQ(Assets::Get<TestWick>("Long")->spare, Assets::Get<TestWick>("Thin"));
  EXPECT_EQ(Assets::Get<TestWick>("Fat")->heat.max, 2);
}

// A scene whose activation is held back waits with its load done, while one asked for later goes
// through.
TEST_F(ContentFiles, AHeldSceneIsListedAndDoesNotBlockTheNext) {
  AddContent("scenes", R"(
{name: Held, objects: [{components: {TestLamp: {flame: /Fire}}}, {name: Fire}]}
---
{name: Free, objects: []}
)");
  const auto held = Scenes::LoadInBackground("Held");
  held->allowActivation = false;
  const auto free = Scenes::LoadInBackground("Free");
  // Found by name as soon as it is asked for, before its objects exist.
  EXPECT_TRUE(Scene::Find("Held"));
  RunFrames(5);
  // Progress rests at 0.9 until activation is allowed; no TestLamp can be found before then.
  EXPECT_EQ(held->Progress(), 0.9f);
  EXPECT_TRUE(free->IsDone());
  EXPECT_FALSE(FindFirst<TestLamp>());

  held->allowActivation = true;
  RunFrames();
  const auto lamp = FindFirst<TestLamp>();
  // `/Fire` is listed after the object that refers to it, so references must be resolved once the
  // whole scene is read.
  EXPECT_TRUE(held->IsDone() && lamp->created && lamp->flame);
  Scenes::Unload("Held");
  RunFrames();
  // The reference itself turns false when its object is destroyed with the scene.
  EXPECT_FALSE(lamp || Scene::Find("Held"));
  EXPECT_THROW(Scenes::Load("Nowhere"), std::runtime_error);
}

TEST_F(ContentFiles, EachFaultGivesOneErrorWithItsFileAndLine) {
  // Each line holds ten of the line before: a few more lines would ask for terabytes.
  const std::string aliasBomb =
      "a: &a [x, x, x, x, x, x, x, x, x, x]\n"
      "b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
      "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\n"
      "d: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
      "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\n"
      "f: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e]\n";
  // Each document adds 4,553 values by aliases, so the 22nd takes the file past 100,000: at the
  // third alias of its line d, on line 5 * 21 + 5.
  std::string manyBombs;
  for (int document = 0; document < 30; ++document) {
    manyBombs +=
        "---\n"
        "a: &a [x, x, x, x, x, x, x, x, x, x]\n"
        "b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
        "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\n"
        "d: [*c, *c, *c]\n";
  }
  // 150 lists within each other, past the limit of 100 that the error names.
  const std::string deepNesting =
      "name: A\nchildren: " + std::string(150, '[') + std::string(150, ']');
  const struct {
    const char *file, *yaml, *error;
  } cases[] = {
      {"templates/a.yaml", aliasBomb.c_str(), "a.yaml:5: aliases here add more than"},
      {"templates/a.yaml", manyBombs.c_str(), "a.yaml:110: aliases here add more than"},
      {"templates/a.yaml", deepNesting.c_str(), "a.yaml:2: this is nested more than 100 deep"},
      {"input/controls.yaml", "", "controls.yaml:1: the file is empty"},
      {"input/controls.yaml", "# nothing but a comment", "controls.yaml:1: the file is empty"},
      // A trailing slash makes a folder in the file's place.
      {"input/controls.yaml/", "", "controls.yaml:1: this is a folder, not a file"},
      {"templates/a.yaml", "name: A\nchildren: [}", "a.yaml:2: "},
      {"templates/a.yaml", ",", "a.yaml:1: "},
      {"templates/a.yaml", "name: A\nname: B", "a.yaml:2: 'name' is written twice"},
      {"templates/a.yaml", "components:\n  Lantern:", "a.yaml:2: unknown Component class"},
      {"templates/a.yaml", "components:\n  TestLamp: {gust: 1}", "a.yaml:2: TestLamp has no field"},
      {"templates/a.yaml", "components:\n  TestLamp: {onGust: Fly}",
       "a.yaml:2: '.' has no operation"},
      {"templates/a.yaml", "components:\n  TestLamp: {onGust: SetActive}", "needs an argument"},
      {"templates/a.yaml", "components:\n  TestLamp: {gustLimit: high}",
       "a.yaml:2: expected a number"},
      {"templates/a.yaml", "components:\n  TestLamp: {fuel: Peat}", "known are Tallow, Tar"},
      {"templates/a.yaml", "components:\n  TestLamp: {flame: Gone}", "a.yaml:2: nothing is named"},
      {"templates/a.yaml", "components:\n  TestLamp: {wick: Gone}",
       "a.yaml:2: no TestWick is named"},
      {"templates/a.yaml", "name: A\nposition: [1, 2]", "a.yaml:2: expected 3 values"},
      {"templates/a.yaml", "name: A\nlayer: Sky\n---\nname: B\nextends: A",
       "a.yaml:2: unknown layer"},
      {"templates/a.yaml", "name: A\nextends: B\n---\nname: B\nextends: A",
       "a.yaml:2: 'B' ends up"},
      {"templates/a.yaml", "name: A\nchildren: [{extends: A}]", "a.yaml:2: 'A' ends up"},
      {"data/a.yaml", "class: TestWick\nextends: a", "a.yaml:2: 'a' ends up"},
      {"data/a.yaml", "class: TestWick\nlength: 256", "a.yaml:2: 256 does not fit"},
      {"scenes/a.yaml", "objects:\n  - colour: red", "a.yaml:2: an object has no key"},
      {"tempaltes/a.yaml", "name: A", "a.yaml:1: nothing reads"},
      {"templates/a.yaml", "name: A\nextends: Lantern", "a.yaml:2: no template is named"},
      {"templates/a.yaml", "- a\n- b", "a.yaml:1: expected a map, found a list"},
      {"templates/a.yaml", "name: A\n\tchildren: []", "a.yaml:2: illegal tab"},
      {"templates/a.yaml", "name: A\nchildren: [*nowhere]", "a.yaml:2: the referenced anchor"},
      {"templates/a.yaml", "components: [TestLamp]", "a.yaml:1: expected a map, found a list"},
      {"templates/a.yaml", "components:\n  TestLamp: {hours: [1, 2, 3]}",
       "a.yaml:2: a Span has only 2 fields"},
      {"data/a.yaml", "class: Lantern", "a.yaml:1: unknown Asset class"},
      {"data/a.yaml", "length: 2", "a.yaml:1: 'class' is missing"},
      {"data/a.yaml", "class: TestWick\nwidth: 2", "a.yaml:2: TestWick has no field"},
      {"data/a.yaml", "class: TestWick\nspare: Gone", "a.yaml:2: no TestWick is named"},
      {"data/a.yaml", "class: TestWick\nextends: Gone", "a.yaml:2: no TestWick is named"},
      {"scenes/a.yaml", "objects:\n  - {extends: Gone}", "a.yaml:2: no template is named"},
      {"scenes/a.yaml", "objects:\n  - components: {TestLamp: {flame: /Nowhere}}",
       "a.yaml:2: nothing is named"},
  };
  RemountAfterwards();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaml);
    const test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / c.file;
    // For the path that ends in a slash, parent_path() is 'input/controls.yaml' itself, so this
    // makes the folder and the write below then has no file to open.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << c.yaml;
    EXPECT_EQ(lab::RunVerb(std::vector<std::string>{"content", folder.Path()}), 1);
    // ElementsAre with one matcher allows exactly one error, so a fault must not drag others
    // along. A folder of one file also lacks what the game needs, and FaultsOfFiles keeps those
    // errors out of the count.
    EXPECT_THAT(FaultsOfFiles(TakeErrors()), ElementsAre(HasSubstr(c.error)));
  }
  EXPECT_THAT([] { Content::Mount({"/nowhere"}); }, testing::ThrowsMessage<std::runtime_error>(
                                                        "There is no content folder at /nowhere."));
}

TEST_F(ContentFiles, AMissingFolderIsSaidInASentence) {
  RemountAfterwards();
  // Capturing has to begin before the verb runs, since the sentence goes straight to stderr.
  testing::internal::CaptureStderr();
  EXPECT_EQ(lab::RunVerb(std::vector<std::string>{"content", "/nowhere"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "skerwind-lab: There is no content folder at /nowhere.\n");
}

// Numbers are read by a quick path for plain decimals; every text must give the double, and so the
// float, that the standard reader gives it, to the bit, and fail where that one fails.
TEST(ContentNumbers, ReadToTheBitAsTheStandardReaderReadsThem) {
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "0.0",
                                    "-0.0",
                                    "007",
                                    "1",
                                    "-1",
                                    "12",
                                    "0.1",
                                    "0.2",
                                    "0.3",
                                    "-0.1875",
                                    "0.0125",
                                    "123.456",
                                    "0.30000000000000004",
                                    "0.1000000000000000055511151231257827",
                                    "123456789012345",
                                    "-999999999999999",
                                    "99999999999999.9",
                                    "0.000000000000001",
                                    "1234567890123456",
                                    "9007199254740993",
                                    "-9007199254740993.5",
                                    "1e10",
                                    "1E-5",
                                    "-2.5e+3",
                                    "3.4028234663852886e38",
                                    "1.401298464324817e-45",
                                    "1.1754943508222875e-38",
                                    "1.7976931348623157e308",
                                    "-1.7976931348623157e308",
                                    "2.2250738585072014e-308",
                                    "4.9406564584124654e-324",
                                    "0.1e-320",
                                    "inf",
                                    "-inf",
                                    "1.",
                                    ".5",
                                    "-.5",
                                    "+1",
                                    "1.2.3",
                                    "-",
                                    "--1",
                                    "1e",
                                    "0x10",
                                    "1,5",
                                    "1 ",
                                    "nan",
                                    "1e400"};
  // And a sweep of decimals of every length and every place of the point.
  std::mt19937 random(18);
  // 17 lengths of 300 texts each. The generator has a fixed seed, so a failure comes back on the
  // next run.
  for (int length = 1; length <= 17; ++length) {
    for (int i = 0; i < 300; ++i) {
      std::string digits;
      for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
      // Ranges from 0 to length; at either end no point is put in, so whole numbers are covered
      // too.
      const size_t point = random() % (length + 1);
      if (point > 0 && point < digits.size()) digits.insert(point, ".");
      texts.push_back((random() % 2 ? "-" : "") + digits);
    }
  }
  std::string yaml = "[";
  // The quotes keep each text whole: without them '1,5' would split into two items and '1 ' would
  // lose its blank.
  for (const std::string& text : texts) yaml += "'" + text + "', ";
  yaml += "]";
  const std::vector<Node> nodes = Node::Parse(yaml, "numbers.yaml").at(0).Items();
  ASSERT_EQ(nodes.size(), texts.size());
  for (const Node& node : nodes) {
    SCOPED_TRACE(node.text);
    double expected = 0;
    const auto [end, error] =
        std::from_chars(node.text.data(), node.text.data() + node.text.size(), expected);
    // Reading must also reach the end of the text. For '1.2.3' from_chars succeeds but stops after
    // 1.2, which counts as a failure here, as does '1e400' for its range.
    if (error != std::errc() || end != node.text.data() + node.text.size()) {
      EXPECT_THROW(node.Number(), ContentError);
      continue;
    }
    // Compared as bits because == would take -0 for 0 and would never hold for nan.
    EXPECT_EQ(std::bit_cast<uint64_t>(node.Number()), std::bit_cast<uint64_t>(expected));
    // Leaves out doubles too large for a float, whose conversion is undefined, and with them the
    // infinities and nan.
    if (std::abs(expected) <= std::numeric_limits<float>::max()) {
      EXPECT_EQ(std::bit_cast<uint32_t>(node.Float()),
                std::bit_cast<uint32_t>(static_cast<float>(expected)));
    }
  }
}

}  // namespace
}  // namespace engine

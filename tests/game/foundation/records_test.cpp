/*
 * Covers small value types and helpers: enums stored by name, settings that vary by platform, tree
 * walks, cached number texts and fixed arrays. Most tests pair the normal result with the fallback
 * or failure, such as an unknown name, a cycle or an index outside the array.
 */
#include "engine/content/value_reader.h"
#include "engine/serial/serializer.h"
#include "game/foundation/records/crtp_checker.h"
#include "game/foundation/records/enumeration.h"
#include "game/foundation/records/int_string_cache.h"
#include "game/foundation/records/platform_variant_settings.h"
#include "game/foundation/records/serialize_friendly_enum.h"
#include "game/foundation/records/struct_array.h"
#include "game/foundation/records/weak_reference_cache.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

enum class Tongue { English, French, Italian, German, Spanish };
ENUM_STORED_AS(Tongue, "Test+Tongue");

TEST(SerializeFriendlyEnum, TheNameDecidesAndTheNumberIsAFallback) {
  const struct {
    const char* name;
    int stored, read;
  } cases[] = {{"german", 1, 3}, {"Norse", 4, 4}, {"Norse", 42, 0}, {"", 2, 2}, {"42", 1, 42}};
  // The name wins over the number and ignores case, so "german" gives 3 despite the stored 1. An
  // unknown name falls back to the number, and 42, which is no member, falls to 0. A name that is
  // itself a number is taken as it stands, so "42" gives 42.
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveStoredEnum(EnumMembers<Tongue>(), c.name, c.stored), c.read) << c.name;
  }

  SerializeFriendlyEnum tongue = Tongue::French;
  Bytes saved = Serialize(tongue);
  EXPECT_EQ(tongue.ToString(), "French ('French')");
  // Both names have six letters, so swapping the bytes keeps the length of the saved data valid.
  // The stored number still says French, which shows that the name decides.
  const std::string_view before = "French", after = "GERMAN";
  const auto name = std::ranges::search(saved, before);
  ASSERT_FALSE(name.empty());
  std::ranges::copy(after, name.begin());
  EXPECT_EQ(Deserialize<decltype(tongue)>(saved)->value, Tongue::German);
}

using PlatformVariantSettingsTest = test::EngineTest;

TEST_F(PlatformVariantSettingsTest, TakesTheFirstVariantForThisDevice) {
  const Node written = Node::Parse(R"(
defaultValues: 1
platformVariants: [[Phone, 2], [[PC, Tablet], 3], [Linux, 4]])",
                                   "test")
                           .at(0);
  PlatformVariantSettings<int> scale;
  ValueReader().Read(written, scale);
  int updates = 0;
  scale.onUpdated.Add([&] { ++updates; });
  EXPECT_EQ(scale.Get(), 3);
  // The platform event alone does not count as an update: the value is still 3, so listeners stay
  // quiet.
  Platform::onPlatformUpdated();
  EXPECT_EQ(updates, 0);

  // This leaves just the Phone variant, so the value falls back to the default of 1 and listeners
  // hear of it once.
  scale.platformVariants.resize(1);
  Platform::onPlatformUpdated();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(scale.Get(), 1);
}

TEST(Enumeration, VisitsTheLastChildFirstAndAClosureEndsOnACycle) {
  std::map<char, std::string> links{{'r', "ABC"}, {'A', "D"}};
  // Looking up a missing key adds an empty string, so items without links simply have no children.
  const auto children = [&](char item) { return links[item]; };
  std::string order;
  for (const char item : Enumeration::Traverse('r', children)) order += item;
  // The walk takes the last item waiting: r leaves A, B, C, so C comes first, then B, then A with
  // its child D.
  EXPECT_EQ(order, "rCBAD");

  // C now leads back to r, which is skipped as already seen, and to A. A and D therefore come
  // before B, and A is not repeated when r's own link to it is reached.
  links['C'] = "rA";
  order.clear();
  for (const char item : Enumeration::Closure('r', children)) order += item;
  EXPECT_EQ(order, "rCADB");
}

TEST(IntStringCache, MakesEachTextOnce) {
  const std::string& text = IntStringCache::Percent().Get(150);
  // The range includes 150, whose text is already cached. It must be neither replaced nor moved,
  // or the reference held above would dangle.
  IntStringCache::Percent().AddRange(100, 999);
  EXPECT_EQ(&IntStringCache::Percent().Get(150), &text);
  EXPECT_EQ(text, "150%");
  EXPECT_EQ(IntStringCache::GetClean(-5), "-5");
}

TEST(StructArray, ForgivesReadingButNotWritingOutside) {
  StructArray3<int> corners{1, 2, 3};
  corners.Set(2, 7);
  EXPECT_EQ(corners[2], 7);
  // Reading past the end gives a default value, while writing there throws, because a lost write
  // would go unnoticed.
  EXPECT_EQ(corners[3], 0);
  EXPECT_THROW(corners.Set(3, 1), std::out_of_range);
  EXPECT_THROW(StructArray2<int>().Set(2, 1), std::out_of_range);
}

TEST(Diagnostics, CatchMisuse) {
  const std::out_of_range error("");
  CRTPChecker::Check<std::logic_error, std::exception>(error);
  // An out_of_range is a logic_error but not a runtime_error, so this check must fail. The extra
  // parentheses keep the macro from splitting the template arguments at the comma.
  EXPECT_ANY_THROW((CRTPChecker::Check<std::runtime_error, std::exception>(error)));
  EXPECT_ANY_THROW(WeakReferenceCaches::PrintAll());
}

}  // namespace
}  // namespace skerwind

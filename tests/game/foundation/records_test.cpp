#include "game/foundation/records/crtp_checker.h"
#include "game/foundation/records/enumeration.h"
#include "game/foundation/records/int_string_cache.h"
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
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveStoredEnum(EnumMembers<Tongue>(), c.name, c.stored), c.read) << c.name;
  }

  SerializeFriendlyEnum tongue = Tongue::French;
  const Class& stored = ClassOf<decltype(tongue)>();
  EXPECT_THAT(stored.storedName, testing::StartsWith("SerializeFriendlyEnum`1[[Test+Tongue, "));
  stored.beforeSave.at(0)(&tongue);
  tongue.value = Tongue::Spanish;
  stored.afterRestore.at(0)(&tongue);
  EXPECT_EQ(tongue.ToString(), "French ('French')");
}

TEST(Enumeration, VisitsTheLastChildFirstAndAClosureEndsOnACycle) {
  std::map<char, std::string> links{{'r', "ABC"}, {'A', "D"}};
  const auto children = [&](char item) { return links[item]; };
  std::string order;
  for (const char item : Enumeration::Traverse('r', children)) order += item;
  EXPECT_EQ(order, "rCBAD");

  links['C'] = "rA";
  order.clear();
  for (const char item : Enumeration::Closure('r', children)) order += item;
  EXPECT_EQ(order, "rCADB");
}

TEST(IntStringCache, MakesEachTextOnce) {
  const std::string& text = IntStringCache::Percent().Get(150);
  IntStringCache::Percent().AddRange(100, 999);
  EXPECT_EQ(&IntStringCache::Percent().Get(150), &text);
  EXPECT_EQ(text, "150%");
  EXPECT_EQ(IntStringCache::GetClean(-5), "-5");
}

TEST(StructArray, ForgivesReadingButNotWritingOutside) {
  StructArray3<int> corners{1, 2, 3};
  corners.Set(2, 7);
  EXPECT_EQ(corners[2], 7);
  EXPECT_EQ(corners[3], 0);
  EXPECT_THROW(corners.Set(3, 1), std::out_of_range);
  EXPECT_THROW(StructArray2<int>().Set(2, 1), std::out_of_range);
}

TEST(Diagnostics, CatchMisuse) {
  const std::out_of_range error("");
  CRTPChecker::Check<std::logic_error, std::exception>(error);
  EXPECT_ANY_THROW((CRTPChecker::Check<std::runtime_error, std::exception>(error)));
  EXPECT_ANY_THROW(WeakReferenceCaches::PrintAll());
}

}  // namespace
}  // namespace skerwind

#include "game/devtools/object_dumper.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/foundation/records/shared.h"

namespace skerwind {
namespace {

using namespace engine;

// The example of the dumper's own description: a number, a text that is not there, a list.
struct Example {
  REFLECT(Example);
  int x = 5;
  std::optional<std::string> s;
  std::vector<int> l{1, 2};
};
DECLARE(Example) { FIELDS(x, s, l); }

enum class Three { First, Second, Third };

struct Leaf {
  REFLECT(Leaf);
  int a = 1;
};
DECLARE(Leaf) {
  FIELDS(a);
  declare.Mark(ObjectDumper::LeafAttribute{
      [](const void* leaf) { return fmt::format("leaf {}", static_cast<const Leaf*>(leaf)->a); }});
}

struct Marked {
  REFLECT(Marked);
  float seconds = 1.5f;
  std::string secret = "pin";
  std::vector<int> hiddenList{1, 2};
  Shared<Marked> hiddenNull;
  Ref<Object> hiddenNullRef;
  std::vector<int> byName{10, 11, 12, 13, 14};
  std::vector<int> unnamed{7};
  Leaf leaf;
  Shared<Leaf> sharedLeaf = std::make_shared<Leaf>();
};
DECLARE(Marked) {
  declare.Field("seconds", &Self::seconds).Marked(ObjectDumper::FormatAttribute{"{0:.2f} s"});
  declare.Field("secret", &Self::secret).Marked(ObjectDumper::HideValuesAttribute{});
  declare.Field("hiddenList", &Self::hiddenList).Marked(ObjectDumper::HideValuesAttribute{});
  declare.Field("hiddenNull", &Self::hiddenNull).Marked(ObjectDumper::HideValuesAttribute{});
  declare.Field("hiddenNullRef", &Self::hiddenNullRef).Marked(ObjectDumper::HideValuesAttribute{});
  declare.Field("byName", &Self::byName)
      .Marked(ObjectDumper::EnumIndexedCollectionAttribute{TypeOf<Three>()});
  // Marked without an enum, it is numbered as any list.
  declare.Field("unnamed", &Self::unnamed).Marked(ObjectDumper::EnumIndexedCollectionAttribute{});
  FIELDS(leaf, sharedLeaf);
}

TEST(ObjectDumper, PrintsTheExampleAFieldALineFourSpacesALevel) {
  EXPECT_EQ(ObjectDumper().Dump(Example{}),
            "\n    x : 5\n    s : <null>\n    l : \n        0 : 1\n        1 : 2");
}

TEST(ObjectDumper, FollowsTheFourMarkers) {
  // A hidden field that is null prints as null: the null test comes first.
  EXPECT_EQ(ObjectDumper().Dump(Marked{}),
            "\n    seconds : 1.50 s"
            "\n    secret : <values hidden>"
            "\n    hiddenList : <values hidden>"
            "\n    hiddenNull : <null>"
            "\n    hiddenNullRef : <null>"
            "\n    byName : \n        First : 10\n        Second : 11\n        Third : 12"
            "\n        3 : 13\n        4 : 14"
            "\n    unnamed : \n        0 : 7"
            "\n    leaf : leaf 1"
            "\n    sharedLeaf : leaf 1");
  // A leaf is opened when it is what is dumped.
  EXPECT_EQ(ObjectDumper().Dump(Leaf{}), "\n    a : 1");
}

struct Chain {
  REFLECT(Chain);
  int depth = 1;
  std::vector<int> empty;
  Shared<Chain> next;
};
DECLARE(Chain) { FIELDS(depth, empty, next); }

TEST(ObjectDumper, StopsTwelveLevelsDownAndNamesWhatIsEmptyOrPlain) {
  // Links of depth 1 to 13: the value of depth 11 is the deepest printed; the fields of the link
  // of depth 12 print as empty text, twelve levels in, and those below are never reached.
  const Shared<Chain> top = std::make_shared<Chain>();
  Chain* link = top.get();
  for (int depth = 2; depth <= 13; ++depth) {
    link->next = std::make_shared<Chain>();
    link = link->next.get();
    link->depth = depth;
  }
  const std::string dump = ObjectDumper().Dump(top);
  const std::string twelveIn(12 * 4, ' ');
  EXPECT_NE(dump.find("depth : 11\n"), std::string::npos);
  EXPECT_NE(dump.find("\n" + twelveIn + "depth : \n"), std::string::npos);
  EXPECT_EQ(dump.find("depth : 12"), std::string::npos);
  EXPECT_EQ(dump.find("\n" + twelveIn + "    "), std::string::npos);
  EXPECT_TRUE(dump.starts_with("\n    depth : 1\n    empty : List`1 [empty]\n    next : \n"))
      << dump;

  const struct {
    std::string dumped, expected;
  } plain[] = {
      {ObjectDumper().Dump(42), "42"},
      {ObjectDumper().Dump(std::string("two words")), "two words"},
      {ObjectDumper().Dump(Shared<Chain>()), "<null>"},
  };
  for (const auto& c : plain) EXPECT_EQ(c.dumped, c.expected);
}

}  // namespace
}  // namespace skerwind

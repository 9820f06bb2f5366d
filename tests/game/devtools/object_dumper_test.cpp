#include "game/devtools/object_dumper.h"

#include <gtest/gtest.h>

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
            "\n    byName : \n        First : 10\n        Second : 11\n        Third : 12"
            "\n        3 : 13\n        4 : 14"
            "\n    unnamed : \n        0 : 7"
            "\n    leaf : leaf 1"
            "\n    sharedLeaf : leaf 1");
  // A leaf is opened when it is what is dumped.
  EXPECT_EQ(ObjectDumper().Dump(Leaf{}), "\n    a : 1");
}

}  // namespace
}  // namespace skerwind

/*
 * Saves the sample records and restores them, comparing values, shared pointers and the order of
 * hooks. For streams that Serialize would not produce, Tampered parses a good one into a graph,
 * lets a test alter it, and writes it out again for Deserialize. The last tests tie the bytes to
 * files in the corpus folder and feed that folder to the fuzzer's entry point.
 */
#include "engine/serial/serializer.h"

#include <gmock/gmock.h>

#include "engine/host/file_system.h"
#include "engine/serial/stream_reader.h"
#include "engine/serial/stream_writer.h"
#include "sample_records.h"

// Declared outside the namespaces and with C linkage to match its definition in fuzz_target.cpp.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace engine::nrbf {
namespace {

using namespace sample;
using namespace testing;

// The macro has to expand to a string literal, since it is joined to the path by literal
// concatenation.
const std::filesystem::path kCorpus = SKERWIND_TESTS_DIR "/engine/serial/corpus";

/// The full fleet's stream, taken apart so that a test can change it as another writer might.
struct Tampered {
  // Serializing runs the save hooks, so the graph holds 8 saves and hookLog gains entries whenever
  // one of these is made.
  Tampered() {
    Fleet fleet = FullFleet();
    graph = ReadStream(Serialize(fleet));
  }

  // The value must refer to a node. The reference points into graph.nodes and does not outlast an
  // Add.
  Node& NodeOf(Value value) { return graph.nodes[value.node]; }
  ClassLayout& LayoutOf(Value instance) { return graph.classes[NodeOf(instance).type]; }
  Value Root() const { return Value::To(graph.root); }

  /// The value at the end of a path of member names.
  Value& At(std::initializer_list<std::string_view> path) {
    // Members and values match by index, so a name is looked up in the class and its slot read
    // from the node. Each value found is the holder for the next name; the last one may be a plain
    // number, since it is not followed. The path needs at least one name.
    Value holder = Root();
    Value* value = nullptr;
    for (const std::string_view name : path) {
      const auto& members = LayoutOf(holder).members;
      const auto slot = std::ranges::find(members, name, &Member::name) - members.begin();
      value = &NodeOf(holder).values.at(slot);
      holder = *value;
    }
    return *value;
  }

  // May move all nodes to new memory. Callers therefore add first and look up the place to change
  // afterwards.
  Value Add(Node node) {
    graph.nodes.push_back(std::move(node));
    return Value::To(graph.nodes.size() - 1);
  }

  std::shared_ptr<Fleet> Restore() const { return Deserialize<Fleet>(WriteStream(graph)); }

  RecordGraph graph;
};

TEST(Serializer, RestoresEveryKindOfFieldAndWhatWasShared) {
  Fleet original = FullFleet();
  const auto fleet = Deserialize<Fleet>(Serialize(original));

  // BeforeSave has raised saves from 7 to 8, and notSaved is zeroed.
  EXPECT_EQ(std::tie(fleet->saves, fleet->atSea, fleet->distance, fleet->rig, fleet->notSaved),
            std::tuple(8, true, 0.1, Rig::Both, 0));
  EXPECT_EQ(fleet->launched.GetKind(), DateTime::Kind::Utc);
  EXPECT_EQ(fleet->launched.Calendar().tm_year + 1900, 2000);
  EXPECT_THAT(fleet->home, FieldsAre(3.5f, ElementsAre("cairn", ""), true));
  EXPECT_THAT(fleet->soundings, Optional(ElementsAre(4, -5)));
  EXPECT_EQ(fleet->berths.value().at(1).depth, 2);
  EXPECT_THAT(fleet->chart, ElementsAre(0, 255, 7));
  EXPECT_THAT(fleet->lamps, ElementsAre(false, true));
  EXPECT_THAT(fleet->berthByRig, ElementsAre(Pair(Rig::Both, FieldsAre(9, _, true)),
                                             Pair(Rig::Oars, FieldsAre(8, _, true)),
                                             Pair(Rig::Sail, FieldsAre(7, _, true))));
  const auto& skipper = dynamic_cast<Skipper&>(*fleet->crew.at(0));
  EXPECT_EQ(skipper.name, "Åse");
  EXPECT_EQ(skipper.voyages, -300);
  // Bare pointers in the matcher compare by identity: the lookout must be the very object that is
  // the mate and the second of the crew.
  EXPECT_THAT(fleet->lookout, AllOf(NotNull(), skipper.mate, fleet->crew.at(1)));
}

TEST(Serializer, TellsNullFromEmpty) {
  Fleet original{.soundings = std::vector<int>{}};
  const auto fleet = Deserialize<Fleet>(Serialize(original));
  EXPECT_THAT(fleet->soundings, Optional(IsEmpty()));
  EXPECT_FALSE(fleet->berths);
  EXPECT_FALSE(fleet->lookout);
}

// Saving goes from the outside in, restoring from the inside out: Bo is finished before Åse, who
// refers to him. Bo is reached by three ways, yet each of his hooks runs once.
TEST(Serializer, RunsEachHookOnceAndRestoresInnerRecordsFirst) {
  Fleet fleet = FullFleet();
  hookLog.clear();
  Deserialize<Fleet>(Serialize(fleet));
  EXPECT_THAT(hookLog, ElementsAre("before fleet", "before Åse", "before Bo", "after fleet",
                                   "restored Bo", "restored Åse", "restored fleet"));
}

TEST(Serializer, CopiesAListOfRecordsDeeply) {
  Fleet fleet = FullFleet();
  const auto crew = Deserialize<decltype(fleet.crew)>(Serialize(fleet.crew));
  // The copy has sailors of its own, but they are linked among themselves as the originals were.
  EXPECT_NE(crew->at(1), fleet.crew[1]);
  EXPECT_EQ(crew->at(0)->mate, crew->at(1));
}

TEST(Serializer, ZeroesWhatAnOlderFileLacksAndSkipsWhatItDoesNotKnow) {
  Tampered old;
  // Renaming a member makes it unknown and leaves its field missing, so one change covers both
  // cases. Missing fields become zero instead of keeping their initializers: home.depth is 0, not
  // 2.
  for (Member& member : old.LayoutOf(old.Root()).members) {
    if (member.name != "distance") member.name += "Retired";
  }
  const auto fleet = old.Restore();
  EXPECT_EQ(std::tie(fleet->distance, fleet->saves, fleet->atSea, fleet->rig),
            std::tuple(0.1, 0, false, Rig::Oars));
  EXPECT_EQ(fleet->home.depth, 0);
  EXPECT_THAT(fleet->lamps, Each(false));
  EXPECT_FALSE(fleet->soundings);
}

TEST(Serializer, ReadsAListThatHasSpareRoom) {
  Tampered roomy;
  // Only the first _size entries count. The 14 empty slots after them must not be refused as gaps
  // in the crew.
  roomy.NodeOf(roomy.At({"crew", "_items"})).values.resize(16);
  EXPECT_EQ(roomy.Restore()->crew.size(), 2u);
}

TEST(Serializer, RefusesStreamsThatDoNotFitTheRecordsAndRunsNoHook) {
  // Each entry pairs a part of the expected message with the change that provokes it. The lambdas
  // capture nothing, which lets them convert to plain function pointers.
  const std::pair<const char*, void (*)(Tampered&)> cases[] = {
      {"expected Sample.Fleet", [](Tampered& t) { t.graph.root = t.At({"lookout"}).node; }},
      {"Fleet.lookout: expected Sample.Sailor but found \"Sample.Berth\"",
       [](Tampered& t) { t.At({"lookout"}) = t.At({"home"}); }},
      {"found \"Foreign\"", [](Tampered& t) { t.LayoutOf(t.At({"lookout"})).name = "Foreign"; }},
      {"Fleet.saves: expected a System.Int32",
       [](Tampered& t) { t.LayoutOf(t.Root()).members[0].type.primitive = Primitive::Single; }},
      {"claims 3 of 2", [](Tampered& t) { t.At({"soundings", "_size"}).bits = 3; }},
      {"expected 2 elements", [](Tampered& t) { t.At({"lamps", "_size"}).bits = 1; }},
      {"expected System.Byte[]", [](Tampered& t) { t.At({"chart"}) = t.At({"lamps", "_items"}); }},
      {"entry 1 is empty", [](Tampered& t) { t.NodeOf(t.At({"crew", "_items"})).values[1] = {}; }},
      {"holds itself", [](Tampered& t) { t.At({"lookout", "mate"}) = t.At({"lookout"}); }},
      {"occurs twice",
       [](Tampered& t) {
         auto& pairs = t.NodeOf(t.At({"berthByRig", "KeyValuePairs"})).values;
         pairs[1] = pairs[0];
       }},
      {"too deeply",
       [](Tampered& t) {
         for (int i = 0; i < 100000; ++i) {
           // The new sailor has no name, and its mate is the current lookout, so every round makes
           // the chain one link longer. The old link is read before the next line replaces it.
           const Value link = t.Add(
               {.type = t.NodeOf(t.At({"lookout"})).type, .values = {Value{}, t.At({"lookout"})}});
           t.At({"lookout"}) = link;
         }
       }},
      {"far more than it holds",
       [](Tampered& t) {
         // The stream holds the text once, but 100000 marks refer to it. As strings of their own
         // they would fill 10 GB.
         const Value text = t.Add({.kind = Node::Kind::String, .bytes = Bytes(100000, 'x')});
         t.NodeOf(t.At({"home", "marks", "_items"})).values.assign(100000, text);
         t.At({"home", "marks", "_size"}).bits = 100000;
       }},
  };
  for (const auto& [reason, tamper] : cases) {
    Tampered tampered;
    tamper(tampered);
    // Cleared only now because building the Tampered has already logged the save hooks.
    hookLog.clear();
    EXPECT_THAT([&] { tampered.Restore(); }, ThrowsMessage<FormatError>(HasSubstr(reason)));
    EXPECT_THAT(hookLog, IsEmpty()) << reason;
  }
}

TEST(Serializer, WritesNothingThatItCouldNotReadBack) {
  // The reader refuses an empty entry in a crew, so the writer must not produce one.
  Fleet withGap{.crew = {nullptr}};
  EXPECT_THROW(Serialize(withGap), std::logic_error);

  const auto sailor = std::make_shared<Sailor>();
  sailor->mate = sailor;
  EXPECT_THROW(Serialize(*sailor), std::logic_error);
  // Breaks the cycle; otherwise the sailor would own itself and never be freed.
  sailor->mate = nullptr;

  std::vector<DateTime::Kind> unnamed(1);
  EXPECT_THROW(Serialize(unnamed), std::logic_error);
}

TEST(Serializer, KeepsItsFormat) {
  Fleet fleet = FullFleet();
  // A round trip would still pass if writer and reader changed together. Comparing with a stored
  // file catches that, down to the order of the fields.
  EXPECT_EQ(Serialize(fleet), FileSystem::Read(kCorpus / "full-fleet"));
}

TEST(Serializer, SurvivesTheFuzzersCorpus) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    const Bytes bytes = FileSystem::Read(entry).value();
    // A FormatError is handled inside and counts as a pass, while other exceptions fail here. A
    // record that changes on its second save calls abort, which ends the whole test program.
    EXPECT_NO_THROW(LLVMFuzzerTestOneInput(bytes.data(), bytes.size())) << entry;
    ++files;
  }
  // One file is the full fleet itself, so there must be others beside it.
  EXPECT_GT(files, 1);
}

}  // namespace
}  // namespace engine::nrbf

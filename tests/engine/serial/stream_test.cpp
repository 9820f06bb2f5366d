/*
 * Checks the reader and writer of the binary format below the serializer, without any record
 * types. Streams are spelled out byte by byte with Stream, mostly starting from Begin, and go
 * through ReadStream into a graph; some are written back with WriteStream to compare. Refused
 * streams must throw a FormatError whose message gives the right reason.
 */
#include <gmock/gmock.h>

#include "engine/serial/stream_reader.h"
#include "engine/serial/stream_writer.h"

namespace engine::nrbf {
namespace {

/// Spells a stream out by hand, as the format's documentation does.
class Stream {
 public:
  Stream& Byte(std::initializer_list<int> values) {
    bytes.insert(bytes.end(), values.begin(), values.end());
    return *this;
  }
  // Lowest byte first, negative numbers in two's complement: -16 becomes 240, 255, 255, 255.
  Stream& Int(int32_t value) {
    return Byte({value & 255, value >> 8 & 255, value >> 16 & 255, value >> 24 & 255});
  }
  // The length takes a single byte, which works for texts of up to 127 bytes. From 128 on, the
  // high bit would tell the reader that more length bytes follow.
  Stream& Text(std::string_view text) {
    bytes.push_back(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }

  Bytes bytes;
};

// The header names record 1 as the root and states version 1.0; library 2 follows, to which the
// classes refer. Tests therefore give their first record the id 1.
Stream Begin() {
  return Stream().Byte({0}).Int(1).Int(-1).Int(1).Int(0).Byte({12}).Int(2).Text("L");
}

/// A ship with a name, a kind, a cargo of bytes, and a crew in which one sailor stands twice.
Bytes ShipStream() {
  Stream s = Begin();
  s.Byte({5}).Int(1).Text("Ship").Int(5);
  s.Text("oars").Text("name").Text("kind").Text("cargo").Text("crew").Byte({0, 1, 4, 7, 4});
  s.Byte({8}).Text("Kind").Int(2).Byte({2}).Text("Sailor[]").Int(2).Int(2);
  s.Int(-16).Byte({6}).Int(3).Text("Gull");
  s.Byte({5}).Int(-4).Text("Kind").Int(1).Text("value__").Byte({0, 2}).Int(2).Byte({3});
  // Cargo and crew are references to records 5 and 6, which come later, so the reader can resolve
  // them only once it has read on.
  s.Byte({9}).Int(5).Byte({9}).Int(6);
  s.Byte({15}).Int(5).Int(2).Byte({2, 7, 8});
  s.Byte({7}).Int(6).Byte({0}).Int(1).Int(6).Byte({4}).Text("Sailor").Int(2);
  // Fills the six places of the crew: sailor 7, a null, sailor 8, sailor 7 again, and a run of two
  // nulls.
  s.Byte({9}).Int(7).Byte({10, 9}).Int(8).Byte({9}).Int(7).Byte({13, 2}).Byte({5});
  s.Int(7).Text("Sailor").Int(1).Text("awake").Byte({0, 1}).Int(2).Byte({1});
  // Sailor 8 takes its class from record 7, so only its value follows and no member names.
  s.Byte({1}).Int(8).Int(7).Byte({0});
  return s.Byte({11}).bytes;
}

TEST(ObjectStream, ReadsAHandWrittenStreamAndWritesTheSameBytes) {
  Bytes padded = ShipStream();
  // Zero bytes after the end are accepted as padding. Anything else there is refused, as the last
  // cases of the hostile streams show.
  padded.resize(padded.size() + 100);
  const RecordGraph graph = ReadStream(padded);

  const Node& ship = graph.nodes[graph.root];
  const auto member = [&](int slot) { return graph.nodes[ship.values.at(slot).node]; };
  EXPECT_EQ(graph.classes[ship.type].name, "Ship");
  EXPECT_EQ(ship.values[0], Value::Of(Primitive::Int32, uint32_t(-16)));
  EXPECT_EQ(member(1).Text(), "Gull");
  EXPECT_EQ(member(2).values.at(0), Value::Of(Primitive::Byte, 3));
  EXPECT_EQ(member(3).bytes, (Bytes{7, 8}));
  const std::vector<Value> crew = member(4).values;
  EXPECT_THAT(crew, testing::ElementsAre(crew[3], Value{}, testing::Ne(crew[0]), crew[0], Value{},
                                         Value{}));

  // The writer has to choose the same ids, record kinds and null runs as the hand-written stream,
  // without the padding.
  EXPECT_EQ(WriteStream(graph), ShipStream());
}

TEST(ObjectStream, KeepsLongStringsAndLongRunsOfNulls) {
  RecordGraph graph{.elementTypes = {{TypeKind::String}}};
  // 299 nulls are more than a one-byte count can hold, and 20000 bytes need a length of several
  // bytes. The last slot refers to the string, so a miscounted run would show.
  graph.nodes = {{.kind = Node::Kind::Array, .values = std::vector<Value>(300)},
                 {.kind = Node::Kind::String, .bytes = Bytes(20000, 'x')}};
  graph.nodes[0].values.back() = Value::To(1);

  const RecordGraph read = ReadStream(WriteStream(graph));
  EXPECT_EQ(read.nodes.at(0).values, graph.nodes[0].values);
  EXPECT_EQ(read.nodes.at(1).bytes, graph.nodes[1].bytes);
}

TEST(ObjectStream, KeepsEveryUtf8Text) {
  // Covers characters of one to four bytes. U+FFFD often stands for a failed decoding, but here it
  // is proper text and must pass.
  const std::string text = "G\u00f6ran \u0153 \u6d77 \U0001F6A2 \uFFFD";
  const RecordGraph read = ReadStream(Begin().Byte({6}).Int(1).Text(text).Byte({11}).bytes);
  EXPECT_EQ(read.nodes.at(read.root).Text(), text);
}

TEST(ObjectStream, RefusesAStreamThatIsCutAnywhere) {
  const Bytes whole = ShipStream();
  // Runs from the empty stream to one that lacks only its final end record.
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_THROW(ReadStream(ByteSpan(whole).first(size)), FormatError) << size;
  }
}

TEST(ObjectStream, RefusesHostileStreamsAndSaysWhy) {
  constexpr int32_t kHuge = 0x7FFFFFFF;
  Stream deep = Begin();
  // Each array holds the next as its only element, which nests them 99999 deep.
  for (int id = 1; id < 100000; ++id) deep.Byte({16}).Int(id).Int(1);
  // Counts of 0x7FFFFFFF come with only a few bytes behind them, so they must be refused instead
  // of trusted for an allocation. The run of 3 nulls overfills an array of 2. Among the texts, C3
  // lacks its second byte, 80 has no lead byte, and F4 90 80 80 would be U+110000, one past the
  // last code point.
  const std::pair<Stream, const char*> cases[] = {
      {Stream().Text("a letter home, and no save"), "not an object stream"},
      {Stream().Byte({0}).Int(1).Int(-1).Int(2).Int(0), "version 2.0"},
      {Begin().Byte({11}), "no record 1"},
      {Begin().Byte({15}).Int(1).Int(kHuge).Byte({9}), "cut short"},
      {Begin().Byte({15}).Int(1).Int(-1).Byte({9}), "negative"},
      {Begin().Byte({15}).Int(1).Int(0).Byte({4}), "primitive type 4"},
      {Begin().Byte({16}).Int(1).Int(kHuge).Byte({14}).Int(kHuge), "more than the stream"},
      {Begin().Byte({16}).Int(1).Int(2).Byte({13, 3}), "does not fit"},
      {Begin().Byte({16}).Int(1).Int(1).Byte({9}).Int(9).Byte({11}), "no record 9"},
      {Begin().Byte({16}).Int(1).Int(1).Byte({6}).Int(1).Text(""), "two records"},
      {Begin().Byte({6}).Int(1).Byte({255, 255, 255, 255, 255, 1}), "no end"},
      {Begin().Byte({6}).Int(1).Text("").Byte({1}).Int(3).Int(1), "describes no class"},
      {Begin().Byte({1}).Int(1).Int(1), "no record 1"},
      {Begin().Byte({5}).Int(1).Text("A").Int(kHuge), "cut short"},
      {Begin().Byte({5}).Int(1).Text("A").Int(0).Int(7), "no library 7"},
      {Begin().Byte({21}).Int(1), "out of place"},
      {deep, "too deeply"},
      {Begin().Byte({6}).Int(1).Text("Gull\xC3(").Byte({11}), "not UTF-8"},
      {Begin().Byte({6}).Int(1).Text("\xC0\xAF").Byte({11}), "not UTF-8"},      // overlong
      {Begin().Byte({6}).Int(1).Text("\xED\xA0\x80").Byte({11}), "not UTF-8"},  // surrogate
      {Begin().Byte({6}).Int(1).Text("\xF4\x90\x80\x80").Byte({11}), "not UTF-8"},
      {Begin().Byte({6}).Int(1).Text("\x80").Byte({11}), "not UTF-8"},
      {Begin().Byte({5}).Int(1).Text("\xFF").Int(0).Int(2), "not UTF-8"},
      {Stream{ShipStream()}.Byte({0, 0, 7}), "bytes follow the end"},
      {Stream{ShipStream()}.Byte({11}), "bytes follow the end"},
  };
  for (const auto& [stream, reason] : cases) {
    EXPECT_THAT([&] { ReadStream(stream.bytes); },
                testing::ThrowsMessage<FormatError>(testing::HasSubstr(reason)));
  }
}

}  // namespace
}  // namespace engine::nrbf

/*
 * Reads a save file's object stream into a graph of records and prints it as JSON. PrintSave
 * checks in turn that the file can be read, that it parses, and that its root is a record of one
 * of the known classes; a failure goes through Refuse to standard error and returns 1.
 * GraphPrinter first counts how often each node is used, then walks down from the root, with
 * OfNode and OfValue calling each other. The text is complete before any of it is printed, so a
 * failure halfway leaves standard output empty.
 */
#include <map>

#include "engine/host/file_system.h"
#include "engine/serial/date_time.h"
#include "engine/serial/stream_reader.h"
#include "game/input/input_map_storage_utils.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using nrbf::ClassLayout;
using nrbf::FormatError;
using nrbf::NodeIndex;
using nrbf::Primitive;
using nrbf::RecordGraph;
using nrbf::Value;
using Node = nrbf::Node;

/// The records that one of our files may hold at its root.
std::vector<std::string> RootClasses() {
  using namespace skerwind;
  return {ClassOf<UserSave>().storedName, ClassOf<UserSettings>().storedName,
          ClassOf<InputMapStorageUtils::PlayerData>().storedName,
          ClassOf<CampaignSave>().storedName, ClassOf<CampaignSaveMeta>().storedName};
}

/// Writes a record graph out as JSON. An instance is an object whose "$class" names it; one that
/// several values share is written in full once, with an "$id", and as {"$ref": id} elsewhere.
class GraphPrinter {
 public:
  explicit GraphPrinter(const RecordGraph& graph) : graph(graph) {
    std::vector<int> uses(graph.nodes.size());
    // The root counts as used once from the start, so a single reference back to it makes it
    // shared.
    ++uses[graph.root];
    for (const Node& node : graph.nodes) {
      // An array of primitives holds bytes and no values, so it cannot refer to other nodes.
      if (node.kind == Node::Kind::PrimitiveArray) continue;
      for (const Value& value : node.values) {
        if (value.kind == Value::Kind::Node) ++uses[value.node];
      }
    }
    for (NodeIndex index = 0; index < uses.size(); ++index) {
      // Strings are left out and are repeated in full wherever they are used.
      if (uses[index] > 1 && graph.nodes[index].kind != Node::Kind::String) shared.insert(index);
    }
  }

  /// Throws a `FormatError` for records that lie deeper than the game would ever read them.
  std::string Print() { return OfNode(graph.root, 0); }

 private:
  std::string OfValue(const Value& value, int depth) {
    switch (value.kind) {
      case Value::Kind::Null:
        return "null";
      case Value::Kind::Primitive:
        return OfPrimitive(value.primitive, value.bits);
      case Value::Kind::Node:
        return OfNode(value.node, depth + 1);
    }
    return "null";
  }

  static std::string OfPrimitive(Primitive type, uint64_t bits) {
    const auto signedOf = [bits](int width) {
      // Moves the value's sign bit to the top and shifts back, which extends the sign. For one
      // byte the shift is 56, and 0xFE becomes -2 rather than 254.
      const int shift = 64 - 8 * width;
      return fmt::to_string(static_cast<int64_t>(bits << shift) >> shift);
    };
    switch (type) {
      case Primitive::Boolean:
        return bits ? "true" : "false";
      case Primitive::SByte:
        return signedOf(1);
      case Primitive::Int16:
        return signedOf(2);
      case Primitive::Int32:
        return signedOf(4);
      case Primitive::Int64:
      case Primitive::TimeSpan:
        return signedOf(8);
      case Primitive::Single:
        // A float takes up the low 32 bits, which are reinterpreted and not converted.
        return Number(std::bit_cast<float>(static_cast<uint32_t>(bits)));
      case Primitive::Double:
        return Number(std::bit_cast<double>(bits));
      case Primitive::DateTime: {
        const std::tm when = DateTime::FromPacked(bits).Calendar();
        // The calendar counts years from 1900 and months from 0, so tm_mon 0 prints as 01.
        return JsonLine::Quote(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}",
                                           when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                                           when.tm_hour, when.tm_min, when.tm_sec));
      }
      default:
        // The remaining types print as unsigned numbers.
        return fmt::to_string(bits);
    }
  }

  template <class Real>
  static std::string Number(Real number) {
    // JSON has no infinity or NaN, so these are written as quoted text.
    return std::isfinite(number) ? fmt::to_string(number) : JsonLine::Quote(fmt::to_string(number));
  }

  std::string OfNode(NodeIndex index, int depth) {
    // A chain of references, each used once, would otherwise take the stack a link at a time.
    if (depth > nrbf::kMaxDepth) {
      throw FormatError(fmt::format("its records lie deeper than {}", nrbf::kMaxDepth));
    }
    const Node& node = graph.nodes[index];
    if (node.kind == Node::Kind::String) return JsonLine::Quote(node.Text());
    const bool isShared = shared.contains(index);
    // The node is marked before its members are visited. A cycle that leads back to it thus meets
    // the mark and ends in a "$ref" instead of recursing on.
    if (isShared && !written.insert(index).second) return fmt::format("{{\"$ref\":{}}}", index);

    std::string text;
    if (node.kind == Node::Kind::Instance) {
      const ClassLayout& layout = graph.classes[node.type];
      text = "{\"$class\":" + JsonLine::Quote(layout.name);
      if (isShared) text += fmt::format(",\"$id\":{}", index);
      for (size_t member = 0; member < layout.members.size(); ++member) {
        // Values lie in the order of the class's members, so one index serves both.
        text += "," + JsonLine::Quote(layout.members[member].name) + ":" +
                OfValue(node.values[member], depth);
      }
      return text + "}";
    }
    // Primitive arrays store packed bytes: 12 bytes of Int32 make 3 elements. Other arrays hold
    // one value for each element.
    const size_t count = node.kind == Node::Kind::PrimitiveArray
                             ? node.bytes.size() / nrbf::SizeOf(node.primitive)
                             : node.values.size();
    std::vector<std::string> elements;
    for (size_t element = 0; element < count; ++element) {
      elements.push_back(OfValue(node.Element(element), depth));
    }
    text = "[" + fmt::format("{}", fmt::join(elements, ",")) + "]";
    // A JSON array has no place for an id, so a shared one is wrapped in an object:
    // {"$id":5,"$items":[1,2]}.
    return isShared ? fmt::format("{{\"$id\":{},\"$items\":{}}}", index, text) : text;
  }

  // Held by reference, so the graph must outlive the printer.
  const RecordGraph& graph;
  std::set<NodeIndex> shared;
  std::set<NodeIndex> written;
};

int Refuse(const std::string& file, const std::string& reason) {
  fmt::print(stderr, "{}: {}\n", file, reason);
  return 1;
}

int PrintSave(std::span<const std::string> arguments) {
  if (arguments.size() != 1) throw UsageError("save takes one file");
  const std::string& file = arguments[0];
  std::optional<Bytes> bytes;
  try {
    bytes = FileSystem::Read(file);
  } catch (const std::exception& error) {
    return Refuse(file, error.what());
  }
  // A missing file comes back as an empty optional, apart from the read errors caught above.
  if (!bytes) return Refuse(file, "there is no such file");

  RecordGraph graph;
  try {
    graph = nrbf::ReadStream(*bytes);
  } catch (const FormatError& error) {
    return Refuse(file, fmt::format("it is not a whole object stream: {}", error.what()));
  }
  const Node& root = graph.nodes[graph.root];
  if (root.kind != Node::Kind::Instance) return Refuse(file, "its root is not a record");
  const std::string& rootClass = graph.classes[root.type].name;
  // Compares the name stored in the stream with the stored names of our own records, so a
  // well-formed stream of another program is refused.
  if (std::ranges::count(RootClasses(), rootClass) == 0) {
    return Refuse(file, fmt::format("it holds a {}, which is none of the game's files", rootClass));
  }
  std::string text;
  try {
    // Nesting beyond the limit shows up only during the walk, hence a second catch for the same
    // error type.
    text = GraphPrinter(graph).Print();
  } catch (const FormatError& error) {
    return Refuse(file, error.what());
  }
  fmt::print("{}\n", text);
  return 0;
}

const RegisterVerb kVerb({"save", "FILE",
                          "Prints one of the game's save files as JSON, or says why it cannot and\n"
                          "exits with 1. A record that several others share is written out once,\n"
                          "with an \"$id\" that the others give as \"$ref\".",
                          PrintSave});

}  // namespace
}  // namespace lab

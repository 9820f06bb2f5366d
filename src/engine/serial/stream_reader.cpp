/*
 * Parses the bytes of an object stream into a `RecordGraph` in one forward pass. `Read` takes the
 * header and then top-level records until the end record; `ReadNode` reads a record's head and
 * then its values, which may recurse into nested records. References are only noted on the way and
 * are linked to their nodes at the end, since a target may follow its user. All input goes through
 * `Take`, which checks the remaining length, and malformed input leaves through `Refuse`.
 */
#include "engine/serial/stream_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "engine/core/utf16.h"
#include "engine/serial/record_type.h"

namespace engine::nrbf {
namespace {

/// Values that a stream may hold beyond one for each of its bytes. Only runs of nulls need any.
constexpr size_t kSpareValues = 4096;

// Five groups of seven bits make 35, enough for any 32-bit length.
constexpr int kMaxLengthBytes = 5;

class StreamReader {
 public:
  explicit StreamReader(ByteSpan bytes) : input(bytes), valuesLeft(bytes.size() + kSpareValues) {}

  RecordGraph Read() {
    const int32_t rootId = ReadHeader();
    for (RecordType record = NextRecord(); record != RecordType::End; record = NextRecord()) {
      ReadNode(record, 0);
    }
    // A stored file may be longer than its stream, but only by zeros.
    if (std::ranges::any_of(input.subspan(offset), [](uint8_t byte) { return byte != 0; })) {
      Refuse("bytes follow the end of the stream");
    }
    // By now each holder has received its values, so the slots exist. Until this step a slot that
    // holds a reference reads as null.
    for (const Reference& reference : references) {
      graph.nodes[reference.holder].values[reference.slot] = Value::To(NodeWithId(reference.id));
    }
    graph.root = NodeWithId(rootId);
    // Moves the graph out of the reader, so one reader serves for one call.
    return std::move(graph);
  }

 private:
  /// A value that names its target by id. The target may come later in the stream.
  struct Reference {
    NodeIndex holder;
    size_t slot;
    int32_t id;
  };

  // The offset is the position just past the last bytes taken, not the start of the faulty item.
  template <class... Args>
  [[noreturn]] void Refuse(fmt::format_string<Args...> format, Args&&... args) const {
    throw FormatError(
        fmt::format("{} (at byte {})", fmt::format(format, std::forward<Args>(args)...), offset));
  }

  size_t BytesLeft() const { return input.size() - offset; }

  ByteSpan Take(size_t count) {
    // Compares with what is left instead of adding to `offset`, so a huge count cannot wrap
    // around. This keeps `offset` within the input.
    if (count > BytesLeft()) Refuse("the stream is cut short");
    offset += count;
    return input.subspan(offset - count, count);
  }

  template <class Number>
  Number Take() {
    Number number;
    // Numbers lie at any offset in the stream, so they are copied out and not read through a cast
    // pointer. Enums are copied unchecked as well, which is why the switches over them must handle
    // unknown numbers.
    std::memcpy(&number, Take(sizeof number).data(), sizeof number);
    return number;
  }

  size_t TakeCount() {
    const int32_t count = Take<int32_t>();
    if (count < 0) Refuse("a count is negative");
    return count;
  }

  ByteSpan TakeText() {
    size_t length = 0;
    for (int i = 0; i < kMaxLengthBytes; ++i) {
      const uint8_t byte = Take<uint8_t>();
      // The lowest seven bits come first. The bytes AC 02 give 44 + (2 << 7) = 300.
      length |= static_cast<size_t>(byte & ~kLengthContinues) << (i * kLengthBitsPerByte);
      if (!(byte & kLengthContinues)) {
        const ByteSpan text = Take(length);
        if (!IsUtf8({reinterpret_cast<const char*>(text.data()), text.size()})) {
          Refuse("a string is not UTF-8");
        }
        return text;
      }
    }
    Refuse("a string's length has no end");
  }

  std::string TakeName() {
    const ByteSpan text = TakeText();
    return {text.begin(), text.end()};
  }

  Primitive TakePrimitiveType() {
    const auto type = Take<Primitive>();
    // Called only because it throws for an unknown number; the width is not needed here.
    SizeOf(type);
    return type;
  }

  Value TakePrimitive(Primitive type) {
    const ByteSpan bytes = Take(SizeOf(type));
    // Starting from zero leaves the unused upper bytes clear. An Int16 of -1 becomes 0xFFFF and is
    // not sign-extended.
    uint64_t bits = 0;
    std::memcpy(&bits, bytes.data(), bytes.size());
    return Value::Of(type, bits);
  }

  int32_t ReadHeader() {
    if (Take<RecordType>() != RecordType::Header) Refuse("this is not an object stream");
    const int32_t rootId = Take<int32_t>();
    Take<int32_t>();  // The id of a remote call's headers.
    const int32_t major = Take<int32_t>();
    const int32_t minor = Take<int32_t>();
    if (major != kMajorVersion || minor != kMinorVersion) {
      Refuse("stream version {}.{} is not supported", major, minor);
    }
    return rootId;
  }

  /// A library record may stand before any other, so it is read on the way.
  RecordType NextRecord() {
    RecordType record;
    while ((record = Take<RecordType>()) == RecordType::Library) {
      libraryIds.insert(Take<int32_t>());
      std::string name = TakeName();
      // Only the first name that is not empty is kept, although classes may cite any library id
      // read so far.
      if (graph.library.empty()) graph.library = std::move(name);
    }
    return record;
  }

  void TakeLibraryId() {
    const int32_t id = Take<int32_t>();
    if (!libraryIds.contains(id)) Refuse("there is no library {}", id);
  }

  NodeIndex NodeWithId(int32_t id) const {
    const auto found = nodeById.find(id);
    if (found == nodeById.end()) Refuse("there is no record {}", id);
    return found->second;
  }

  NodeIndex ReadNode(RecordType record, int depth) {
    if (depth > kMaxDepth) Refuse("records are nested too deeply");
    const int32_t id = Take<int32_t>();
    const auto index = static_cast<NodeIndex>(graph.nodes.size());
    // `ReadNodeHead` may add classes and element types but no nodes, so the reference to the new
    // node stays valid during the call.
    const size_t valueCount = ReadNodeHead(record, graph.nodes.emplace_back());
    // The id is entered after the head, so a record cannot name itself as the source of its class,
    // and before the values, so that a nested instance can name this one.
    if (!nodeById.emplace(id, index).second) Refuse("two records have the id {}", id);
    // `StreamWriter` gives negative ids to value instances, and a top-level record has no holder
    // to be written inside.
    graph.nodes[index].isValue = depth > 0 && id < 0;
    ReadValues(index, valueCount, depth);
    return index;
  }

  /// Reads what precedes a node's values, and returns how many of those follow.
  size_t ReadNodeHead(RecordType record, Node& node) {
    switch (record) {
      case RecordType::ClassWithId:
        return BeginInstance(node, ClassOfRecord(Take<int32_t>()));
      case RecordType::SystemClassWithMembersAndTypes:
        return BeginInstance(node, ReadClass(true));
      case RecordType::ClassWithMembersAndTypes:
        return BeginInstance(node, ReadClass(false));
      case RecordType::String: {
        const ByteSpan text = TakeText();
        node.kind = Node::Kind::String;
        node.bytes.assign(text.begin(), text.end());
        return 0;
      }
      case RecordType::BinaryArray: {
        // The shape byte precedes the number of dimensions, and `||` guarantees that they are read
        // in this order.
        if (Take<uint8_t>() != kSingleArrayShape || Take<int32_t>() != 1) {
          Refuse("an array has more than one dimension");
        }
        // Taken in a statement of its own, because the order in which function arguments are
        // evaluated is not fixed and the length stands before the element type.
        const size_t length = TakeCount();
        return BeginArray(node, length, ReadTypeDetails(Take<TypeKind>()));
      }
      case RecordType::PrimitiveArray: {
        const size_t length = TakeCount();
        return BeginArray(node, length, ReadTypeDetails(TypeKind::Primitive));
      }
      case RecordType::ObjectArray:
        return BeginArray(node, TakeCount(), {TypeKind::Object});
      case RecordType::StringArray:
        return BeginArray(node, TakeCount(), {TypeKind::String});
      // Also catches records that are known but make no node, such as an end record in the middle
      // of an instance.
      default:
        Refuse("record type {} is out of place", static_cast<int>(record));
    }
  }

  size_t BeginInstance(Node& node, uint32_t classIndex) {
    node.type = classIndex;
    return graph.classes[classIndex].members.size();
  }

  size_t BeginArray(Node& node, size_t length, DeclaredType elementType) {
    if (elementType.kind == TypeKind::Primitive) {
      // `Take` checks the size before anything is allocated. The elements stay packed in `bytes`,
      // and returning 0 tells `ReadNode` that no values follow.
      const ByteSpan packed = Take(length * SizeOf(elementType.primitive));
      node.kind = Node::Kind::PrimitiveArray;
      node.primitive = elementType.primitive;
      node.bytes.assign(packed.begin(), packed.end());
      return 0;
    }
    node.kind = Node::Kind::Array;
    node.type = graph.elementTypes.size();
    graph.elementTypes.push_back(std::move(elementType));
    return length;
  }

  // A class has no id of its own; it is named through an earlier instance. That instance may
  // itself have borrowed its class, since `type` is the index of the shared layout.
  uint32_t ClassOfRecord(int32_t id) const {
    const Node& node = graph.nodes[NodeWithId(id)];
    if (node.kind != Node::Kind::Instance) Refuse("record {} describes no class", id);
    return node.type;
  }

  uint32_t ReadClass(bool isSystem) {
    ClassLayout layout{TakeName(), isSystem};
    const size_t memberCount = TakeCount();
    // Members are added one at a time without reserving, so a false count runs into the end of the
    // input instead of allocating memory up front.
    for (size_t i = 0; i < memberCount; ++i) layout.members.push_back({TakeName()});
    // The stream holds all names, then all kinds, then all details, so these loops cannot be
    // merged.
    for (Member& member : layout.members) member.type.kind = Take<TypeKind>();
    for (Member& member : layout.members) member.type = ReadTypeDetails(member.type.kind);
    if (!isSystem) TakeLibraryId();
    graph.classes.push_back(std::move(layout));
    return graph.classes.size() - 1;
  }

  DeclaredType ReadTypeDetails(TypeKind kind) {
    switch (kind) {
      case TypeKind::Primitive:
      case TypeKind::PrimitiveArray:
        return {kind, TakePrimitiveType()};
      case TypeKind::SystemClass:
      case TypeKind::Class: {
        DeclaredType type{kind, {}, TakeName()};
        if (kind == TypeKind::Class) TakeLibraryId();
        return type;
      }
      case TypeKind::String:
      case TypeKind::Object:
      case TypeKind::ObjectArray:
      case TypeKind::StringArray:
        return {kind};
    }
    Refuse("member type {} is unknown", static_cast<int>(kind));
  }

  /// Nested records grow the graph's vectors, so nothing here holds a reference into them.
  void ReadValues(NodeIndex holder, size_t count, int depth) {
    // The budget is shared by all nodes and is checked before the vector is allocated. Without it,
    // a null run of five bytes could claim some two thousand million values.
    if (count > valuesLeft) Refuse("{} values are more than the stream can hold", count);
    valuesLeft -= count;
    std::vector<Value> values(count);
    for (size_t slot = 0; slot < count;) {
      if (const auto primitive = DeclaredPrimitive(holder, slot)) {
        values[slot++] = TakePrimitive(*primitive);
        continue;
      }
      switch (const RecordType record = NextRecord()) {
        case RecordType::Null:
          ++slot;
          break;
        case RecordType::ShortNullRun:
        case RecordType::LongNullRun:
          // The skipped slots need no writing, as the vector starts out filled with nulls.
          slot += TakeNullRun(record, count - slot);
          break;
        case RecordType::Reference:
          references.push_back({holder, slot++, Take<int32_t>()});
          break;
        case RecordType::TypedPrimitive:
          values[slot++] = TakePrimitive(TakePrimitiveType());
          break;
        default:
          values[slot++] = Value::To(ReadNode(record, depth + 1));
      }
    }
    // Stored only now, through the index, because nested nodes may have moved `graph.nodes` in
    // memory.
    graph.nodes[holder].values = std::move(values);
  }

  /// A member that is declared as a primitive is stored bare, without a record around it.
  std::optional<Primitive> DeclaredPrimitive(NodeIndex holder, size_t slot) const {
    const Node& node = graph.nodes[holder];
    if (node.kind != Node::Kind::Instance) return std::nullopt;
    const DeclaredType& type = graph.classes[node.type].members[slot].type;
    return type.kind == TypeKind::Primitive ? std::optional(type.primitive) : std::nullopt;
  }

  size_t TakeNullRun(RecordType record, size_t slotsLeft) {
    const size_t length = record == RecordType::ShortNullRun ? Take<uint8_t>() : TakeCount();
    // Keeps `slot` from passing `count` in `ReadValues`. With ten slots and eight filled, a run of
    // three is refused.
    if (length == 0 || length > slotsLeft) Refuse("a run of {} nulls does not fit", length);
    return length;
  }

  ByteSpan input;
  size_t offset = 0;
  size_t valuesLeft;
  RecordGraph graph;
  // Ordered, because a hostile stream could choose ids that all share one hash bucket.
  std::map<int32_t, NodeIndex> nodeById;
  std::set<int32_t> libraryIds;
  std::vector<Reference> references;
};

}  // namespace

RecordGraph ReadStream(ByteSpan bytes) { return StreamReader(bytes).Read(); }

}  // namespace engine::nrbf

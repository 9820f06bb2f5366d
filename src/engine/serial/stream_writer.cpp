/*
 * Turns a `RecordGraph` into the bytes of an object stream. `Write` puts the header and the
 * library, then works through a queue that starts with the root and grows as instances and arrays
 * refer to further nodes. Strings and value instances are written inside their first holder
 * instead of being queued. A node gets its id when it is first met, often before its record is
 * written, so cycles and shared nodes become plain references.
 */
#include "engine/serial/stream_writer.h"

#include <algorithm>
#include <limits>

#include "engine/serial/record_type.h"

namespace engine::nrbf {
namespace {

// Marks a node or class that has not been met yet. Real ids start at 1, since `lastId` is raised
// before each use.
constexpr int32_t kNoId = 0;
constexpr int32_t kNoHeadersId = -1;

class StreamWriter {
 public:
  explicit StreamWriter(const RecordGraph& graph)
      : graph(graph), nodeIds(graph.nodes.size()), classRecordIds(graph.classes.size()) {}

  Bytes Write() {
    Put(RecordType::Header);
    // The root is queued first and so has the id 1; the library then takes 2.
    Put(Enqueue(graph.root));
    Put(kNoHeadersId);
    Put(kMajorVersion);
    Put(kMinorVersion);
    WriteLibrary();
    // Goes by index because `WriteNode` appends to the queue, which may move its storage.
    for (size_t next = 0; next < queue.size(); ++next) WriteNode(queue[next]);
    Put(RecordType::End);
    return std::move(output);
  }

 private:
  void PutBytes(const void* data, size_t size) {
    const auto* first = static_cast<const uint8_t*>(data);
    output.insert(output.end(), first, first + size);
  }

  template <class Number>
  void Put(Number number) {
    // The argument's type decides how many bytes go out, so callers must cast to the width that
    // the format wants.
    PutBytes(&number, sizeof number);
  }

  void PutCount(size_t count) {
    if (count > std::numeric_limits<int32_t>::max()) throw FormatError("an array is too long");
    Put(static_cast<int32_t>(count));
  }

  void PutText(std::string_view text) {
    size_t length = text.size();
    for (; length >= kLengthContinues; length >>= kLengthBitsPerByte) {
      // The cast keeps the low eight bits. A length of 300 is written as AC, and then 300 >> 7 = 2
      // as 02.
      Put(static_cast<uint8_t>(length | kLengthContinues));
    }
    Put(static_cast<uint8_t>(length));
    PutBytes(text.data(), text.size());
  }

  void WriteLibrary() {
    libraryId = ++lastId;
    Put(RecordType::Library);
    Put(libraryId);
    PutText(graph.library);
  }

  int32_t Enqueue(NodeIndex index) {
    queue.push_back(index);
    return nodeIds.at(index) = ++lastId;
  }

  void BeginRecord(RecordType record, NodeIndex index) {
    Put(record);
    Put(nodeIds[index]);
  }

  void WriteNode(NodeIndex index) {
    const Node& node = graph.nodes[index];
    switch (node.kind) {
      case Node::Kind::Instance:
        WriteInstance(index);
        break;
      case Node::Kind::String:
        BeginRecord(RecordType::String, index);
        PutText(node.Text());
        break;
      case Node::Kind::Array:
        WriteArray(index);
        break;
      case Node::Kind::PrimitiveArray:
        BeginRecord(RecordType::PrimitiveArray, index);
        // The format counts elements, while `bytes` is measured in bytes: twelve bytes of Int32
        // give a count of 3.
        PutCount(node.bytes.size() / SizeOf(node.primitive));
        Put(node.primitive);
        PutBytes(node.bytes.data(), node.bytes.size());
        break;
    }
  }

  void WriteInstance(NodeIndex index) {
    const Node& node = graph.nodes[index];
    const ClassLayout& layout = graph.classes.at(node.type);
    if (int32_t& classRecordId = classRecordIds[node.type]; classRecordId == kNoId) {
      // Set before the members are written, so that a nested instance of the same class refers
      // back to this record. The id may be negative if this is a value instance.
      classRecordId = nodeIds[index];
      WriteClass(layout, index);
    } else {
      BeginRecord(RecordType::ClassWithId, index);
      Put(classRecordId);
    }
    for (size_t slot = 0; slot < layout.members.size(); ++slot) {
      const DeclaredType& type = layout.members[slot].type;
      // Throws `std::out_of_range` if the node has fewer values than its class has members.
      const Value& value = node.values.at(slot);
      if (type.kind == TypeKind::Primitive) {
        // The declared type sets the width, and the value's own kind is not looked at. A null in
        // such a slot is written as zeros.
        PutBytes(&value.bits, SizeOf(type.primitive));
      } else {
        WriteValue(value);
      }
    }
  }

  void WriteClass(const ClassLayout& layout, NodeIndex index) {
    BeginRecord(layout.isSystem ? RecordType::SystemClassWithMembersAndTypes
                                : RecordType::ClassWithMembersAndTypes,
                index);
    PutText(layout.name);
    PutCount(layout.members.size());
    // Names, kinds and details go out in separate passes, in the order that `ReadClass` expects.
    for (const Member& member : layout.members) PutText(member.name);
    for (const Member& member : layout.members) Put(member.type.kind);
    for (const Member& member : layout.members) WriteTypeDetails(member.type);
    if (!layout.isSystem) Put(libraryId);
  }

  void WriteTypeDetails(const DeclaredType& type) {
    const TypeKind kind = type.kind;
    if (kind == TypeKind::Primitive || kind == TypeKind::PrimitiveArray) Put(type.primitive);
    if (kind == TypeKind::SystemClass || kind == TypeKind::Class) PutText(type.className);
    if (kind == TypeKind::Class) Put(libraryId);
  }

  void WriteArray(NodeIndex index) {
    const Node& node = graph.nodes[index];
    const DeclaredType& elementType = graph.elementTypes.at(node.type);
    // These two kinds have short records that imply the element type; the others must spell it out
    // in a `BinaryArray`.
    if (elementType.kind == TypeKind::Object || elementType.kind == TypeKind::String) {
      const bool strings = elementType.kind == TypeKind::String;
      BeginRecord(strings ? RecordType::StringArray : RecordType::ObjectArray, index);
      PutCount(node.values.size());
    } else {
      BeginRecord(RecordType::BinaryArray, index);
      Put(kSingleArrayShape);
      PutCount(1);
      PutCount(node.values.size());
      Put(elementType.kind);
      WriteTypeDetails(elementType);
    }
    WriteElements(node.values);
  }

  void WriteElements(const std::vector<Value>& values) {
    const auto isPresent = [](const Value& value) { return value.kind != Value::Kind::Null; };
    for (auto next = values.begin(); next != values.end();) {
      const auto nulls = std::find_if(next, values.end(), isPresent) - next;
      // A lone null takes one byte as a record of its own, against two for the shortest run. A
      // node, three nulls and a node become one value, one run of 3 and one value.
      if (nulls > 1) {
        WriteNullRun(nulls);
        next += nulls;
      } else {
        WriteValue(*next++);
      }
    }
  }

  void WriteNullRun(size_t length) {
    // Up to 255 nulls fit the short form of two bytes; from 256 on, the count takes four bytes.
    if (length <= std::numeric_limits<uint8_t>::max()) {
      Put(RecordType::ShortNullRun);
      Put(static_cast<uint8_t>(length));
    } else {
      Put(RecordType::LongNullRun);
      PutCount(length);
    }
  }

  void WriteValue(const Value& value) {
    switch (value.kind) {
      case Value::Kind::Null:
        Put(RecordType::Null);
        break;
      case Value::Kind::Primitive:
        // Used where the declaration does not fix a primitive, so the type must travel with the
        // bits.
        Put(RecordType::TypedPrimitive);
        Put(value.primitive);
        PutBytes(&value.bits, SizeOf(value.primitive));
        break;
      case Value::Kind::Node:
        WriteNodeOrReference(value.node);
        break;
    }
  }

  void WriteNodeOrReference(NodeIndex index) {
    const Node& node = graph.nodes.at(index);
    const bool isNew = nodeIds[index] == kNoId;
    // Only value instances recurse from here, so the call depth follows their nesting and not the
    // length of a chain of references.
    if (isNew && (node.isValue || node.kind == Node::Kind::String)) {
      // The format gives negative ids to records that nothing refers to.
      ++lastId;
      // Both signs draw on one counter, so no number is used twice. The id must be set before
      // `WriteNode`, which writes it into the record.
      nodeIds[index] = node.isValue ? -lastId : lastId;
      WriteNode(index);
    } else {
      Put(RecordType::Reference);
      // A queued node is referred to before its record exists; the reader links it once the whole
      // stream is read.
      Put(isNew ? Enqueue(index) : nodeIds[index]);
    }
  }

  const RecordGraph& graph;
  Bytes output;
  // Indexed like the graph's nodes. Anything but `kNoId` means that the node is written, being
  // written or queued, and must not be written again.
  std::vector<int32_t> nodeIds;
  std::vector<int32_t> classRecordIds;  ///< The record that spelled each class out.
  std::vector<NodeIndex> queue;
  int32_t lastId = kNoId;
  int32_t libraryId = kNoId;
};

}  // namespace

Bytes WriteStream(const RecordGraph& graph) { return StreamWriter(graph).Write(); }

}  // namespace engine::nrbf

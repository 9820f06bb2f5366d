/*
 * Turns a declared value into a graph of nodes and writes that as a stream. Describe picks a
 * method by the type's kind and calls itself for what the value holds; numbers come back inside
 * their Value, other contents as the index of a node. A node is added after those it holds, so for
 * a record with one string the string is node 0 and the record node 1. Classes and element types
 * are interned in tables of the graph. A builder serves a single save, since nothing resets its
 * state.
 */
#include <fmt/format.h>

#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/serial/serializer.h"
#include "engine/serial/stored_types.h"
#include "engine/serial/stream_writer.h"

namespace engine::nrbf {
namespace {

/// Walks declared records once, running their hooks, and describes them as a graph.
class GraphBuilder {
 public:
  Bytes Write(const Type& type, void* root) {
    const Value value = Describe(type, root, false, 0);
    if (value.kind != Value::Kind::Node) throw std::logic_error("a stream's root must be a record");
    graph.root = value.node;
    Bytes bytes = WriteStream(graph);
    // These hooks run once the bytes exist, so what they change is not saved. A record's hooks
    // come before those of the records it holds.
    for (const auto& [recordClass, record] : afterSave) {
      for (const Class::Hook& hook : recordClass->afterSave) hook(record);
    }
    return bytes;
  }

 private:
  static Value Number(Primitive primitive, const void* value) {
    // Bytes beyond the primitive's size stay zero: an Int16 fills two and leaves six at 0.
    uint64_t bits = 0;
    std::memcpy(&bits, value, SizeOf(primitive));
    return Value::Of(primitive, bits);
  }

  static Value Int32(int32_t number) { return Number(Primitive::Int32, &number); }

  static Bytes CopyOf(const void* data, size_t size) {
    const auto* first = static_cast<const uint8_t*>(data);
    return {first, first + size};
  }

  Value Describe(const Type& type, const void* value, bool asArray, int depth) {
    if (const auto primitive = PrimitiveOf(type)) return Number(*primitive, value);
    // A record that holds itself ends here too, since DescribeShared does not find a record that
    // is still being described.
    if (depth > kMaxDepth) throw std::logic_error("records hold each other, or nest too deeply");
    switch (type.kind) {
      case Type::Kind::String: {
        const auto& text = *static_cast<const std::string*>(value);
        return Add({.kind = Node::Kind::String, .bytes = CopyOf(text.data(), text.size())});
      }
      case Type::Kind::Enum: {
        const auto& enumType = type.As<EnumType>();
        return AddInstance(ClassIndex(enumType), true,
                           {Number(PrimitiveOfInteger(enumType), value)});
      }
      case Type::Kind::Record:
        return DescribeRecord(type.As<RecordType>().GetClass(), value, true, depth);
      case Type::Kind::Shared:
        return DescribeShared(type.As<SharedType>().Get(value), depth);
      case Type::Kind::List:
        return asArray ? DescribeArray(type.As<ListType>(), value, depth)
                       : DescribeList(type.As<ListType>(), value, depth);
      case Type::Kind::Map:
        return DescribeMap(type.As<MapType>(), value, depth);
      case Type::Kind::Optional: {
        const auto& optional = type.As<OptionalType>();
        const void* present = optional.Get(value);
        // An optional adds no node and no depth: its element stands in its place, or null does.
        return present ? Describe(optional.Element(), present, asArray, depth) : Value{};
      }
      default:
        throw std::logic_error("handles and events cannot be saved");
    }
  }

  Value DescribeRecord(const Class& recordClass, const void* value, bool isValue, int depth) {
    // An index stays valid while the fields add classes of their own; a reference into the growing
    // vector would not.
    const uint32_t classIndex = ClassIndex(recordClass);
    // Hooks may change their record. The root was handed over as changeable, so all of it is.
    void* record = const_cast<void*>(value);
    // Must come before the fields are read, or the hook's changes would miss the stream.
    for (const Class::Hook& hook : recordClass.beforeSave) hook(record);
    if (!recordClass.afterSave.empty()) afterSave.emplace_back(&recordClass, record);

    std::vector<Value> members;
    members.reserve(recordClass.fields.size());
    for (const Field& field : recordClass.fields) {
      if (!field.isSaved) continue;
      members.push_back(Describe(field.type(), field.In(record), field.isSavedAsArray, depth + 1));
    }
    return AddInstance(classIndex, isValue, std::move(members));
  }

  Value DescribeShared(const SharedRecord& shared, int depth) {
    if (!shared.record) return {};
    // Two pointers to one record yield the same node, so its hooks run once and the sharing
    // survives a restore.
    if (const auto found = described.find(shared.record); found != described.end()) {
      return found->second;
    }
    const Value value = DescribeRecord(*shared.recordClass, shared.record.get(), false, depth);
    return described[shared.record] = value;
  }

  Value DescribeArray(const ListType& type, const void* list, int depth) {
    const Type& element = type.Element();
    const size_t count = type.Count(list);
    // Primitives go in as one run of bytes, which needs the elements to lie side by side: three
    // Int32 give 12 bytes. An empty list has no first element to copy from.
    if (const auto primitive = PrimitiveOf(element)) {
      return Add({.kind = Node::Kind::PrimitiveArray,
                  .primitive = *primitive,
                  .bytes = count ? CopyOf(type.At(list, 0), count * element.size) : Bytes{}});
    }
    std::vector<Value> elements(count);
    for (size_t i = 0; i < count; ++i) {
      elements[i] = Describe(element, type.At(list, i), false, depth + 1);
      // GraphRestorer refuses such an entry, so this stops a stream that could not be read back.
      if (element.kind == Type::Kind::Shared && elements[i] == Value{}) {
        throw std::logic_error(fmt::format("a list of {} has an empty entry",
                                           element.As<SharedType>().GetClass().name));
      }
    }
    return AddArray(type, [&] { return DeclaredTypeOf(element); }, std::move(elements));
  }

  Value DescribeList(const ListType& type, const void* list, int depth) {
    const uint32_t classIndex = ClassIndex(type);
    const Value items = DescribeArray(type, list, depth);
    // The values must stand in the order of the members in the class's layout, since a reader
    // pairs the two by position.
    return AddInstance(classIndex, false, {items, Int32(type.Count(list)), Int32(0)});
  }

  Value DescribeMap(const MapType& type, const void* map, int depth) {
    const uint32_t classIndex = ClassIndex(type);
    // The map's class and its pair class are both keyed by &type, so each needs an index table of
    // its own.
    const uint32_t pairIndex =
        Intern(graph.classes, pairClassIndices, &type, [&] { return PairLayoutOf(type); });
    std::vector<Value> pairs;
    type.ForEach(map, [&](const void* key, const void* value) {
      const Value first = Describe(type.Key(), key, false, depth + 1);
      const Value second = Describe(type.Element(), value, false, depth + 1);
      pairs.push_back(AddInstance(pairIndex, true, {first, second}));
    });
    // Must be taken before the pairs are moved away below.
    const Value count = Int32(pairs.size());
    const auto pairType = [&] {
      return DeclaredType{TypeKind::SystemClass, {}, graph.classes[pairIndex].name};
    };
    const Value array = AddArray(type, pairType, std::move(pairs));
    return AddInstance(classIndex, false, {Int32(0), Value{}, count, array});
  }

  using Indices = std::unordered_map<const void*, uint32_t>;

  /// The position in `entries` of the one for `key`, which `make` supplies the first time.
  template <class Entry, class Make>
  static uint32_t Intern(std::vector<Entry>& entries, Indices& indices, const void* key,
                         Make make) {
    // Keys are compared by address, so one object must describe a type throughout. The first key
    // gets 0, the next new one 1, and a repeat gets its old number.
    const auto [found, isNew] = indices.try_emplace(key, entries.size());
    if (isNew) entries.push_back(make());
    return found->second;
  }

  template <class Described>
  uint32_t ClassIndex(const Described& type) {
    return Intern(graph.classes, classIndices, &type, [&] { return LayoutOf(type); });
  }

  Value Add(Node node) {
    graph.nodes.push_back(std::move(node));
    return Value::To(graph.nodes.size() - 1);
  }

  Value AddInstance(uint32_t classIndex, bool isValue, std::vector<Value> members) {
    return Add({.isValue = isValue, .type = classIndex, .values = std::move(members)});
  }

  template <class MakeElementType>
  Value AddArray(const Type& container, MakeElementType make, std::vector<Value> elements) {
    return Add({.kind = Node::Kind::Array,
                .type = Intern(graph.elementTypes, elementTypeIndices, &container, make),
                .values = std::move(elements)});
  }

  RecordGraph graph{std::string(kStoredLibrary)};
  Indices classIndices;
  Indices pairClassIndices;
  Indices elementTypeIndices;
  // Gets its entry only when a record is finished. The key shares ownership, so no other record
  // can take over the address during the save.
  std::unordered_map<std::shared_ptr<void>, Value> described;
  std::vector<std::pair<const Class*, void*>> afterSave;
};

}  // namespace
}  // namespace engine::nrbf

namespace engine {

Bytes SerializeValue(const Type& type, void* root) {
  return nrbf::GraphBuilder().Write(type, root);
}

}  // namespace engine

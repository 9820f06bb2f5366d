/*
 * Reads a stream into a graph and fills a declared C++ value from it. Restore picks a method by
 * the C++ type and checks that the stored value fits; a mismatch throws FormatError, to which each
 * enclosing record adds its field's name. Spend charges copies against an allowance that grows
 * with the graph. A shared record is made once per node and handed to each pointer that refers to
 * it. Hooks wait until the whole root is filled; if restoring throws, none of them runs and the
 * root may be partly filled.
 */
#include <fmt/format.h>

#include <cstring>
#include <map>

#include "engine/serial/date_time.h"
#include "engine/serial/serializer.h"
#include "engine/serial/stored_types.h"
#include "engine/serial/stream_reader.h"

namespace engine::nrbf {
namespace {

// A short stream could refer to one long list from thousands of places, each of which gets a copy.
// These bound the memory that restoring may take by what the stream really holds.
constexpr size_t kBaseAllowance = 1 << 20;
// Nodes with ten values and 100 bytes in all add 10 * 256 + 100 * 8 = 3360 to the base.
constexpr size_t kAllowancePerValue = 256;
constexpr size_t kAllowancePerByte = 8;

/// Names from the stream are cut to this length in messages.
constexpr size_t kLongestQuotedName = 200;

constexpr int kAbsent = -1;

template <class... Args>
[[noreturn]] void Refuse(fmt::format_string<Args...> format, Args&&... args) {
  throw FormatError(fmt::format(format, std::forward<Args>(args)...));
}

/// Makes a value zero, null or empty.
void Zero(const Type& type, void* value) {
  // Removes what the target held before, for fields that the stream lacks or stores as null. Only
  // an event is left as it was.
  switch (type.kind) {
    case Type::Kind::String:
      return static_cast<std::string*>(value)->clear();
    case Type::Kind::Record:
      for (const Field& field : type.As<RecordType>().GetClass().fields) {
        Zero(field.type(), field.In(value));
      }
      return;
    case Type::Kind::List: {
      const auto& list = type.As<ListType>();
      list.Reset(value, 0);
      // A list of fixed length still has its elements after Reset, so they are zeroed one by one.
      for (size_t i = 0; i < list.Count(value); ++i) Zero(list.Element(), list.At(value, i));
      return;
    }
    case Type::Kind::Map:
      return type.As<MapType>().Clear(value);
    case Type::Kind::Optional:
      return type.As<OptionalType>().Clear(value);
    case Type::Kind::Shared:
      return type.As<SharedType>().Set(value, {});
    case Type::Kind::Ref:
      type.As<RefType>().Set(value, nullptr);
      return;
    case Type::Kind::Event:
      return;
    default:
      std::memset(value, 0, type.size);
  }
}

void RestoreNumber(Primitive primitive, void* value, const Value& stored) {
  // The type must match exactly: an Int32 is not widened for an Int64 field.
  if (stored.kind != Value::Kind::Primitive || stored.primitive != primitive) {
    Refuse("expected a {}", NameOf(primitive));
  }
  // A bool may hold only 0 or 1, so a stored 2 becomes true instead of being copied. FromPacked
  // likewise brings a date's bits into range.
  if (primitive == Primitive::Boolean) {
    *static_cast<bool*>(value) = stored.bits != 0;
  } else if (primitive == Primitive::DateTime) {
    *static_cast<DateTime*>(value) = DateTime::FromPacked(stored.bits);
  } else {
    std::memcpy(value, &stored.bits, SizeOf(primitive));
  }
}

int SlotOf(const ClassLayout& layout, std::string_view name) {
  const auto found = std::ranges::find(layout.members, name, &Member::name);
  return found == layout.members.end() ? kAbsent : found - layout.members.begin();
}

/// Fills declared records from a graph. It is led by the C++ types, so it makes nothing that they
/// do not hold, whatever classes the stream names.
class GraphRestorer {
 public:
  explicit GraphRestorer(const RecordGraph& graph) : graph(graph), restored(graph.nodes.size()) {
    for (const Node& node : graph.nodes) {
      allowance += node.values.size() * kAllowancePerValue + node.bytes.size() * kAllowancePerByte;
    }
  }

  void Run(const Type& type, void* root) {
    Restore(type, root, Value::To(graph.root), false, 0);
    // Records are listed as they are completed, so the hooks of what a record holds run before its
    // own.
    for (const auto& [recordClass, record] : afterRestore) {
      for (const Class::Hook& hook : recordClass->afterRestore) hook(record);
    }
  }

 private:
  // What has been made for one node. A record without isComplete is still being filled further up
  // the call stack.
  struct Restored {
    SharedRecord shared;
    bool isComplete = false;
  };

  void Restore(const Type& type, void* value, const Value& stored, bool asArray, int depth) {
    // Numbers come before the null check, so a null in place of one is refused, while a null
    // string, record or list becomes empty or zero.
    if (const auto primitive = PrimitiveOf(type)) return RestoreNumber(*primitive, value, stored);
    if (stored.kind == Value::Kind::Null) return Zero(type, value);
    if (depth > kMaxDepth) Refuse("records are nested too deeply");
    switch (type.kind) {
      case Type::Kind::String: {
        const std::string_view text = NodeOf(stored, Node::Kind::String, "a string").Text();
        Spend(text.size());
        *static_cast<std::string*>(value) = text;
        return;
      }
      case Type::Kind::Enum: {
        const auto& enumType = type.As<EnumType>();
        const Node& node = InstanceOf(stored, StoredNameOf(enumType));
        return RestoreNumber(PrimitiveOfInteger(enumType), value, MemberOf(node, kEnumValueMember));
      }
      case Type::Kind::Record:
        return RestoreRecord(type.As<RecordType>().GetClass(), value, stored, depth);
      case Type::Kind::Shared:
        return RestoreShared(type.As<SharedType>(), value, stored, depth);
      case Type::Kind::List:
        return asArray ? RestoreArray(type.As<ListType>(), value, stored, std::nullopt, depth)
                       : RestoreList(type.As<ListType>(), value, stored, depth);
      case Type::Kind::Map:
        return RestoreMap(type.As<MapType>(), value, stored, depth);
      case Type::Kind::Optional: {
        const auto& optional = type.As<OptionalType>();
        return Restore(optional.Element(), optional.Emplace(value), stored, asArray, depth);
      }
      default:
        throw std::logic_error("handles and events cannot be restored");
    }
  }

  void RestoreRecord(const Class& recordClass, void* record, const Value& stored, int depth) {
    const Node& node = InstanceOf(stored, StoredNameOf(recordClass));
    // The reference must outlast nested calls that add entries, which it does because a std::map
    // never moves its elements.
    const std::vector<int>& slots = SlotsOfFields(recordClass, node.type);
    for (size_t i = 0; i < slots.size(); ++i) {
      const Field& field = recordClass.fields[i];
      // Fields that are not saved have no slot either, so they are zeroed as well.
      if (slots[i] == kAbsent) {
        Zero(field.type(), field.In(record));
        continue;
      }
      try {
        Restore(field.type(), field.In(record), node.values[slots[i]], field.isSavedAsArray,
                depth + 1);
      } catch (const FormatError& error) {
        // Each level puts its field in front, so the message reads like a path: Save.hero:
        // Hero.name: expected a string.
        Refuse("{}.{}: {}", recordClass.name, field.name, error.what());
      }
    }
    if (!recordClass.afterRestore.empty()) afterRestore.emplace_back(&recordClass, record);
  }

  void RestoreShared(const SharedType& type, void* pointer, const Value& stored, int depth) {
    const Class& recordClass = ClassFor(type.GetClass(), stored);
    // ClassFor has made sure that the value is a node, so it has an index. The vector never grows,
    // so the reference stays valid while the records inside this one are restored.
    Restored& entry = restored[stored.node];
    if (!entry.shared.record) {
      if (!recordClass.createRecord) Refuse("a {} cannot be made", recordClass.name);
      // Set before the fields are filled, so that a pointer back to this node finds it incomplete
      // and is refused below instead of recursing.
      entry.shared = {recordClass.createRecord(), &recordClass};
      RestoreRecord(recordClass, entry.shared.record.get(), stored, depth);
      entry.isComplete = true;
    }
    if (!entry.isComplete) Refuse("a {} holds itself", recordClass.name);
    // Two classes with the same stored name could both match this node; the pointer must get the
    // class that was made.
    if (entry.shared.recordClass != &recordClass) Refuse("expected a {}", recordClass.storedName);
    type.Set(pointer, entry.shared);
  }

  /// The declared class, or the subclass of it that the stream names.
  const Class& ClassFor(const Class& declared, const Value& stored) const {
    const Node& node = NodeOf(stored, Node::Kind::Instance, declared.storedName);
    const std::string& name = graph.classes[node.type].name;
    if (name == declared.storedName) return declared;
    const Class* named = Class::FindStored(name);
    // The stream may pick a registered subclass but nothing else, so the pointer is not given a
    // record of an unrelated type.
    if (!named || !named->IsA(declared)) RefuseClass(name, declared.storedName);
    return *named;
  }

  void RestoreList(const ListType& type, void* list, const Value& stored, int depth) {
    const Node& node = GenericInstanceOf(stored, kListClass);
    // Unsigned on purpose of the check in RestoreArray: a stored -1 becomes 4294967295, which is
    // refused as more than the array has.
    uint32_t size = 0;
    RestoreNumber(Primitive::Int32, &size, MemberOf(node, kListSizeMember));
    RestoreArray(type, list, MemberOf(node, kListItemsMember), size, depth);
  }

  /// A list's array may have spare room behind the `used` elements.
  void RestoreArray(const ListType& type, void* list, const Value& stored,
                    std::optional<size_t> used, int depth) {
    const Type& element = type.Element();
    const std::optional<Primitive> primitive = PrimitiveOf(element);
    const Node& array =
        NodeOf(stored, primitive ? Node::Kind::PrimitiveArray : Node::Kind::Array, "an array");
    if (primitive && array.primitive != *primitive) Refuse("expected {}[]", NameOf(*primitive));
    // The length comes from the stored data: 12 bytes of Int32 make 3. A smaller count is fine,
    // and the rest is ignored.
    const size_t length = primitive ? array.bytes.size() / element.size : array.values.size();
    const size_t count = used.value_or(length);
    if (count > length) Refuse("a list claims {} of {} elements", count, length);
    // Comes after the check against the length, which keeps the product in proportion to the
    // stored array, and before Reset takes the memory.
    Spend(count * element.size);
    if (!type.Reset(list, count)) Refuse("expected {} elements", type.Count(list));

    // Any bytes make an integer, so these are copied in one go. Other elements pass through
    // Restore, which checks or converts each.
    if (element.kind == Type::Kind::Integer && count > 0) {
      std::memcpy(type.At(list, 0), array.bytes.data(), count * element.size);
      return;
    }
    for (size_t i = 0; i < count; ++i) {
      const Value item = array.Element(i);
      if (element.kind == Type::Kind::Shared && item == Value{}) Refuse("entry {} is empty", i);
      Restore(element, type.At(list, i), item, false, depth + 1);
    }
  }

  void RestoreMap(const MapType& type, void* map, const Value& stored, int depth) {
    const Value array = MemberOf(GenericInstanceOf(stored, kMapClass), kMapPairsMember);
    type.Clear(map);
    // A pairs member that is null or missing means an empty map.
    if (array == Value{}) return;
    const std::vector<Value>& pairs = NodeOf(array, Node::Kind::Array, "an array").values;
    Spend(pairs.size() * (type.Key().size + type.Element().size));

    // Values move while a map grows, and hooks need them where they will stay. So keys go first.
    std::vector<std::shared_ptr<void>> keys;
    for (const Value& pair : pairs) {
      void* key = keys.emplace_back(type.Key().Create()).get();
      Restore(type.Key(), key, PartOf(pair, kPairKeyMember), false, depth + 1);
      type.Insert(map, key);
    }
    size_t distinctKeys = 0;
    type.ForEach(map, [&](const void*, const void*) { ++distinctKeys; });
    // Inserting a key again adds nothing, so keys a, b, a leave 2 distinct ones out of 3 and are
    // refused.
    if (distinctKeys != keys.size()) Refuse("a key occurs twice");
    for (size_t i = 0; i < keys.size(); ++i) {
      // Insert finds the key from the first pass and returns the place of its value, so the map no
      // longer grows here.
      Restore(type.Element(), type.Insert(map, keys[i].get()), PartOf(pairs[i], kPairValueMember),
              false, depth + 1);
    }
  }

  Value PartOf(const Value& pair, std::string_view member) {
    return MemberOf(GenericInstanceOf(pair, kPairClass), member);
  }

  const Node& NodeOf(const Value& stored, Node::Kind kind, std::string_view expected) const {
    if (stored.kind != Value::Kind::Node || graph.nodes[stored.node].kind != kind) {
      Refuse("expected {}", expected);
    }
    return graph.nodes[stored.node];
  }

  const Node& InstanceOf(const Value& stored, std::string_view className) const {
    const Node& node = NodeOf(stored, Node::Kind::Instance, className);
    const std::string& name = graph.classes[node.type].name;
    if (name != className) RefuseClass(name, className);
    return node;
  }

  /// A generic class's arguments need no check, since each element gets its own.
  const Node& GenericInstanceOf(const Value& stored, std::string_view generic) const {
    const Node& node = NodeOf(stored, Node::Kind::Instance, generic);
    const std::string& name = graph.classes[node.type].name;
    if (!name.starts_with(generic)) RefuseClass(name, generic);
    return node;
  }

  [[noreturn]] static void RefuseClass(std::string_view found, std::string_view expected) {
    Refuse("expected {} but found {:?}", expected, found.substr(0, kLongestQuotedName));
  }

  /// Null when the instance has no such member.
  Value MemberOf(const Node& instance, std::string_view name) {
    // The search by name takes time in proportion to the members, so it is charged as well.
    Spend(instance.values.size());
    const int slot = SlotOf(graph.classes[instance.type], name);
    // Relies on an instance holding one value for each member of its class, in the same order.
    return slot == kAbsent ? Value{} : instance.values[slot];
  }

  /// For each declared field, where a class of the stream keeps it.
  const std::vector<int>& SlotsOfFields(const Class& recordClass, uint32_t classIndex) {
    const auto [found, isNew] = slotsOfFields.try_emplace({&recordClass, classIndex});
    if (isNew) {
      for (const Field& field : recordClass.fields) {
        found->second.push_back(field.isSaved ? SlotOf(graph.classes[classIndex], field.name)
                                              : kAbsent);
      }
    }
    return found->second;
  }

  void Spend(size_t bytes) {
    // Checked before subtracting, since the unsigned allowance would otherwise wrap round to a
    // huge one.
    if (bytes > allowance) Refuse("the stream unfolds into far more than it holds");
    allowance -= bytes;
  }

  const RecordGraph& graph;
  size_t allowance = kBaseAllowance;
  std::vector<Restored> restored;  ///< By node.
  std::map<std::pair<const Class*, uint32_t>, std::vector<int>> slotsOfFields;
  std::vector<std::pair<const Class*, void*>> afterRestore;
};

}  // namespace
}  // namespace engine::nrbf

namespace engine {

void DeserializeValue(const Type& type, void* root, ByteSpan bytes) {
  const nrbf::RecordGraph graph = nrbf::ReadStream(bytes);
  nrbf::GraphRestorer(graph).Run(type, root);
}

}  // namespace engine

/*
 * Fills C++ values from content nodes, led by runtime descriptions of their types. ReadValue
 * switches on the kind of type, and the readers of lists, maps, records and shared pointers call
 * it again for their parts. References and events turn names into objects through Candidates,
 * which looks in the reader's scope or, after a '$', among templates and assets. Faults leave as
 * exceptions, so a value may be partly filled when one is thrown.
 */
#include "engine/content/value_reader.h"

#include <algorithm>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/internal/catalog.h"
#include "engine/content/internal/node_edits.h"
#include "engine/content/internal/object_scope.h"
#include "engine/content/internal/short_forms.h"
#include "engine/core/component.h"

namespace engine {
namespace {

int64_t ReadInteger(const Node& node, const IntegerType& type) {
  const int64_t number = node.Integer();
  // Checked while the number still has 64 bits, before Set stores it in the field.
  if (!type.Fits(number)) node.Fail(fmt::format("{} does not fit this field", number));
  return number;
}

/// A list of members gives their flags together.
int64_t ReadEnum(const Node& node, const EnumType& type) {
  // Members of values 1 and 4 give 5; an empty list gives 0.
  if (node.IsList()) {
    int64_t flags = 0;
    for (const Node& item : node.items) flags |= ReadEnum(item, type);
    return flags;
  }
  std::vector<std::string_view> names;
  for (const EnumMember& member : type.members) {
    if (member.name == node.Text()) return member.value;
    names.push_back(member.name);
  }
  node.Fail(fmt::format("'{}' is no {}; known are {}", node.text, ShortTypeName(*type.id),
                        fmt::join(names, ", ")));
}

/// Gives what a class's own reading code throws a place in the file.
template <class Read>
void ReadAt(const Node& node, Read read) {
  try {
    read();
  } catch (const ContentError&) {
    // This already names its place, and it is a std::exception too: without this clause the next
    // one would put a second file and line before the message.
    throw;
  } catch (const std::exception& exception) {
    node.Fail(exception.what());
  }
}

// Walks from the object's own class up through its bases, so the name of a base class matches as
// well.
bool IsOfClass(const Object& object, std::string_view name) {
  const Class* ancestor = &object.GetClass();
  while (ancestor && ancestor->name != name) ancestor = ancestor->base;
  return ancestor;
}

}  // namespace

// `value` must point to a live object of exactly the type described, since the casts below check
// nothing.
void ValueReader::ReadValue(const Node& node, const Type& type, void* value) {
  switch (type.kind) {
    case Type::Kind::Bool:
      *static_cast<bool*>(value) = node.Bool();
      return;
    case Type::Kind::Float:
      *static_cast<float*>(value) = node.Float();
      return;
    case Type::Kind::Double:
      *static_cast<double*>(value) = node.Number();
      return;
    case Type::Kind::String:
      *static_cast<std::string*>(value) = node.Text();
      return;
    case Type::Kind::Integer:
      return type.As<IntegerType>().Set(value, ReadInteger(node, type.As<IntegerType>()));
    case Type::Kind::Enum:
      return type.As<EnumType>().Set(value, ReadEnum(node, type.As<EnumType>()));
    case Type::Kind::Record:
      return ReadRecord(node, type.As<RecordType>(), value);
    case Type::Kind::List:
      return ReadList(node, type.As<ListType>(), value);
    case Type::Kind::Map:
      return ReadMap(node, type.As<MapType>(), value);
    case Type::Kind::Optional: {
      const auto& optional = type.As<OptionalType>();
      if (node.IsNull()) return optional.Clear(value);
      // The element is made first and then read in place.
      return ReadValue(node, optional.Element(), optional.Emplace(value));
    }
    case Type::Kind::Shared:
      return ReadShared(node, type.As<SharedType>(), value);
    case Type::Kind::Ref:
      return ReadRef(node, type.As<RefType>(), value);
    case Type::Kind::Event:
      return ReadEvent(node, type.As<EventType>(), value);
  }
}

void ValueReader::ReadInstance(const Node& node, const Class& instanceClass, void* instance) {
  // A class with its own reader gets the whole node, so the check for unknown keys in ReadFields
  // does not apply to it.
  if (instanceClass.reader)
    return ReadAt(node, [&] { instanceClass.reader(instance, node, *this); });
  ReadFields(node, instanceClass, instance, {});
}

void ValueReader::ReadFields(const Node& node, const Class& instanceClass, void* instance,
                             std::initializer_list<std::string_view> skip) {
  const auto& shorthands = instanceClass.shorthands;
  for (const Node::Entry& entry : node.Entries()) {
    if (std::ranges::find(skip, entry.Name()) != skip.end()) continue;
    // Searched from the back, so of two shorthands with one name the later wins, and either wins
    // over a field of that name.
    const auto shorthand = std::ranges::find(shorthands.rbegin(), shorthands.rend(), entry.Name(),
                                             &Class::Shorthand::name);
    if (shorthand != shorthands.rend()) {
      ReadAt(entry.value, [&] { shorthand->read(instance, entry.value, *this); });
    } else if (const Field* field = instanceClass.FindField(entry.Name())) {
      ReadValue(entry.value, field->type(), field->In(instance));
      // Noted only after the value was read without a fault.
      if (const NamesContent* names = field->FindMarker<NamesContent>())
        NamedByContent::Note(*names, entry.value);
    } else {
      entry.key.Fail(fmt::format("{} has no field '{}'", instanceClass.name, entry.Name()));
    }
  }
}

void ValueReader::ReadRecord(const Node& node, const RecordType& type, void* value) {
  if (ReadShortForm(node, type, value, *this)) return;
  const Class& record = type.GetClass();
  // A class with its own reader takes a node of any shape here; for the others only a map goes by
  // field names.
  if (record.reader || node.IsMap()) return ReadInstance(node, record, value);

  // A record of one field is written as that field, and any other as its first fields in order.
  if (record.fields.size() == 1) {
    // The node is passed on whole, so when the one field is itself a list, [1, 2] is that list and
    // not two fields.
    return ReadValue(node, record.fields[0].type(), record.fields[0].In(value));
  }
  // Anything but a list counts as one value, for the first field. Fields beyond the values given
  // are not touched: two values for a record of four fields leave the last two as they were.
  const std::span<const Node> values = node.IsList() ? node.items : std::span(&node, 1);
  if (values.size() > record.fields.size()) {
    node.Fail(fmt::format("a {} has only {} fields", record.name, record.fields.size()));
  }
  for (size_t i = 0; i < values.size(); ++i) {
    ReadValue(values[i], record.fields[i].type(), record.fields[i].In(value));
  }
}

void ValueReader::ReadList(const Node& node, const ListType& type, void* list) {
  const std::vector<Node>& items = node.Items();
  // Reset refuses a count that the list cannot take, such as two items for an array of three. Once
  // it succeeds, the elements are read in place.
  if (!type.Reset(list, items.size())) {
    node.Fail(fmt::format("expected {} values, found {}", type.Count(list), items.size()));
  }
  for (size_t i = 0; i < items.size(); ++i) ReadValue(items[i], type.Element(), type.At(list, i));
}

void ValueReader::ReadMap(const Node& node, const MapType& type, void* map) {
  // What the map held before is dropped, not merged with the new entries.
  type.Clear(map);
  for (const Node::Entry& entry : node.Entries()) {
    // The key is read into a temporary because Insert needs it complete; the value is then read
    // straight into the slot that Insert returns.
    const std::shared_ptr<void> key = type.Key().Create();
    ReadValue(entry.key, type.Key(), key.get());
    ReadValue(entry.value, type.Element(), type.Insert(map, key.get()));
  }
}

void ValueReader::ReadShared(const Node& node, const SharedType& type, void* pointer) {
  if (node.IsNull()) return type.Set(pointer, {});
  const Node* className = node.IsMap() ? node.Find("class") : nullptr;
  // The 'class' key picks the class to make; without it the pointer's declared class is used.
  const Class& recordClass = className ? ReadClass(*className, type.GetClass()) : type.GetClass();
  if (!recordClass.createRecord)
    node.Fail(fmt::format("say which 'class' of {}", recordClass.name));

  const std::shared_ptr<void> record = recordClass.createRecord();
  // The 'class' key is taken out first, or ReadFields would look for a field of that name.
  ReadInstance(className ? Without(node, {"class"}) : node, recordClass, record.get());
  // Set last, so a fault while reading the record leaves the pointer as it was.
  type.Set(pointer, {record, &recordClass});
}

// A reference is a path with an optional ":Class" after it. The result holds the object, then its
// components, then assets, and callers rely on that order. It may be empty when the class filter
// removes everything, which callers report themselves.
std::vector<Object*> ValueReader::Candidates(const Node& node, std::string_view reference) {
  const size_t colon = reference.find(':');
  const std::string_view path = reference.substr(0, colon);
  std::vector<Object*> candidates;
  SceneObject* object = nullptr;
  if (path.starts_with('$')) {
    const size_t slash = path.find('/');
    // In "$Crate/Lid" the slash is at 6, so five characters give "Crate" and Follow gets "Lid".
    // Without a slash the count is huge and substr stops at the end of the path.
    object = Assets::FindTemplate(path.substr(1, slash - 1)).Get();
    if (object && slash != path.npos) object = ObjectScope::Follow(object, path.substr(slash + 1));
    // Assets are looked up by everything after the '$', slashes included, and are added even when
    // a template was found.
    for (Asset* asset : Catalog::Get().LoadAssetsNamed(path.substr(1))) candidates.push_back(asset);
  } else if (scope) {
    object = scope->Find(node, path);
  }
  if (object) {
    // Both inserts go to the front, so the object, inserted second, ends up before its components.
    candidates.insert(candidates.begin(), object->Components().begin(), object->Components().end());
    candidates.insert(candidates.begin(), object);
  }
  // Tested before the filter, so this message means that the name itself is unknown, not that the
  // class is wrong.
  if (candidates.empty()) node.Fail(fmt::format("nothing is named '{}'", path));
  if (colon != reference.npos) {
    std::erase_if(candidates,
                  [&](Object* c) { return !IsOfClass(*c, reference.substr(colon + 1)); });
  }
  return candidates;
}

void ValueReader::ReadRef(const Node& node, const RefType& type, void* ref) {
  // Cleared first, so a null node or a failed lookup leaves no old target behind.
  type.Set(ref, nullptr);
  if (node.IsNull()) return;
  // Fields for assets take a plain name and skip Candidates, so '$', paths and ":Class" have no
  // meaning of their own here.
  if (type.targetClass && type.targetClass().IsA(ClassOf<Asset>())) {
    const Ref<Asset> asset = Assets::FindOfClass(type.targetClass(), node.Text());
    if (!asset) node.Fail(fmt::format("no {} is named '{}'", type.targetClass().name, node.text));
    type.Set(ref, asset.Get());
    return;
  }
  for (Object* candidate : Candidates(node, node.Text())) {
    // Set refuses a candidate that does not fit, so the first fitting one in Candidates' order
    // wins.
    if (type.Set(ref, candidate)) return;
  }
  node.Fail(fmt::format("'{}' has no {}", node.text, ShortTypeName(*type.targetId)));
}

void ValueReader::ReadEvent(const Node& node, const EventType& type, void* event) {
  std::vector<Binding> bindings;
  // A single binding may stand without a list. A null has no items, so it replaces the event's
  // bindings with none.
  if (node.IsScalar() || node.IsMap()) {
    bindings.push_back(ReadBinding(node, type));
  } else {
    for (const Node& item : node.items) bindings.push_back(ReadBinding(item, type));
  }
  type.Get(event).SetBindings(std::move(bindings));
}

Binding ValueReader::ReadBinding(const Node& node, const EventType& type) {
  if (node.IsMap() && node.entries.size() != 1) node.Fail("expected {Target.Operation: argument}");
  const Node& call = node.IsMap() ? node.entries[0].key : node;
  // The last dot parts the two: "Door/Hinge.Open" gives the target "Door/Hinge" and the operation
  // "Open".
  const size_t dot = call.Text().rfind('.');
  const std::string target = dot == std::string::npos ? "." : call.text.substr(0, dot);
  // Without a dot, npos + 1 wraps round to 0, so the whole text is the name, and the target is
  // ".".
  const std::string name = call.text.substr(dot + 1);

  Binding binding;
  for (Object* candidate : Candidates(call, target)) {
    const Operation* operation = candidate->GetClass().FindOperation(name);
    if (!operation) continue;
    if (binding.operation) {
      // The object's own operations, such as SetActive, win over those of its components.
      if (binding.target.As<SceneObject>()) break;
      call.Fail(fmt::format("several components have '{}'; write {}:Class.{}", name, target, name));
    }
    // The search goes on after a match, to find out whether another component has the same
    // operation.
    binding = {candidate, operation};
  }
  if (!binding.operation) call.Fail(fmt::format("'{}' has no operation '{}'", target, name));

  const auto parameter = binding.operation->parameter;
  if (node.IsMap()) {
    if (!parameter) call.Fail(fmt::format("'{}' takes no argument", name));
    binding.argument = parameter().Create();
    ReadValue(node.entries[0].value, parameter(), binding.argument.get());
  } else if (parameter && (!type.firstValue || *type.firstValue != *parameter().id)) {
    call.Fail(fmt::format("'{}' needs an argument", name));
  }
  return binding;
}

}  // namespace engine

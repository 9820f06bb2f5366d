#include "engine/core/class.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {
namespace {

struct Classes {
  std::mutex mutex;
  std::deque<Class> all;
  std::unordered_multimap<std::string_view, const Class*> byName;
  std::unordered_map<std::string_view, const Class*> byStoredName;
  std::unordered_map<std::type_index, const Class*> byType;
};

Classes& TheClasses() {
  static Classes* classes = new Classes;
  return *classes;
}

template <class Index, class Key>
const Class* Lookup(const Index& index, const Key& key) {
  const std::scoped_lock lock(TheClasses().mutex);
  const auto found = index.find(key);
  return found == index.end() ? nullptr : found->second;
}

/// A subclass's member hides a base's of the same name.
template <class Member>
const Member* FindLast(const std::vector<Member>& members, std::string_view name) {
  const auto found = std::ranges::find(members.rbegin(), members.rend(), name, &Member::name);
  return found == members.rend() ? nullptr : &*found;
}

template <class... Args>
std::function<void(void*, Args...)> Shifted(std::function<void(void*, Args...)> function,
                                            std::ptrdiff_t offset) {
  if (!function || offset == 0) return function;
  return [=](void* instance, Args... args) {
    function(static_cast<char*>(instance) + offset, args...);
  };
}

void Inherit(Class& derived, const Class& base, std::ptrdiff_t offset) {
  derived.base = &base;
  derived.baseOffset = offset;
  derived.lineage = base.lineage;
  derived.depth = base.depth + 1;
  derived.order = base.order;
  derived.neededTransform = base.neededTransform;
  derived.operations = base.operations;
  derived.fields = base.fields;
  for (Field& field : derived.fields) field.offset += offset;
  for (const auto& [name, read] : base.shorthands) {
    derived.shorthands.push_back({name, Shifted(read, offset)});
  }
  for (const auto hooks : {&Class::beforeSave, &Class::afterSave, &Class::afterRestore}) {
    for (const Class::Hook& hook : base.*hooks) (derived.*hooks).push_back(Shifted(hook, offset));
  }
}

FieldAddress FieldOf(const Class& owner, void* instance, std::string_view name) {
  const Field* field = owner.FindField(name);
  return field ? FieldAddress{field->In(instance), &field->type()} : FieldAddress{};
}

FieldAddress MemberOf(FieldAddress outer, std::string_view name) {
  if (outer.type->kind == Type::Kind::Record) {
    return FieldOf(outer.type->As<RecordType>().GetClass(), outer.value, name);
  }
  if (outer.type->kind != Type::Kind::List) return {};
  const auto& list = outer.type->As<ListType>();
  size_t index = 0;
  const auto [end, error] = std::from_chars(name.begin(), name.end(), index);
  if (error != std::errc() || end != name.end() || index >= list.Count(outer.value)) return {};
  return {list.At(outer.value, index), &list.Element()};
}

}  // namespace

const Class* Class::Find(std::string_view name, const Class& base) {
  const std::scoped_lock lock(TheClasses().mutex);
  const Class* found = nullptr;
  for (auto [entry, end] = TheClasses().byName.equal_range(name); entry != end; ++entry) {
    if (!entry->second->IsA(base)) continue;
    if (found) Fail("two classes are named {}; give one another name in its declaration", name);
    found = entry->second;
  }
  return found;
}

const Class* Class::Find(const std::type_info& id) { return Lookup(TheClasses().byType, id); }

const Class* Class::FindStored(std::string_view storedName) {
  return Lookup(TheClasses().byStoredName, storedName);
}

const Field* Class::FindField(std::string_view fieldName) const {
  return FindLast(fields, fieldName);
}

const Operation* Class::FindOperation(std::string_view operationName) const {
  return FindLast(operations, operationName);
}

bool Class::IsA(const Class& other) const {
  if (other.depth > depth) return false;
  if (other.depth < lineage.size()) return lineage[other.depth] == &other;
  const Class* at = this;
  for (size_t up = depth - other.depth; up > 0; --up) at = at->base;
  return at == &other;
}

std::ptrdiff_t Class::OffsetOf(const Class& ancestor) const {
  if (this == &ancestor) return 0;
  if (!base) Fail("a {} is no {}", name, ancestor.name);
  return baseOffset + base->OffsetOf(ancestor);
}

Field& Class::AddField(std::string_view fieldName, const Type& (*type)(), std::ptrdiff_t offset) {
  return fields.emplace_back(Field{fieldName, type, offset});
}

Operation& Class::AddOperation(std::string_view operationName) {
  return operations.emplace_back(Operation{operationName});
}

FieldAddress FieldAddress::Find(Object& object, std::string_view path) {
  size_t dot = path.find('.');
  FieldAddress address = FieldOf(object.GetClass(), InstanceOf(object), path.substr(0, dot));
  while (address && dot != path.npos) {
    path.remove_prefix(dot + 1);
    dot = path.find('.');
    address = MemberOf(address, path.substr(0, dot));
  }
  return address;
}

void* InstanceOf(Object& object) { return dynamic_cast<void*>(&object); }

Class& detail::BeginClass(const std::type_info& id, const Class* base, std::ptrdiff_t baseOffset) {
  const std::scoped_lock lock(TheClasses().mutex);
  Class& begun = TheClasses().all.emplace_back();
  begun.index = TheClasses().all.size() - 1;
  begun.id = &id;
  begun.name = ShortTypeName(id);
  if (base) Inherit(begun, *base, baseOffset);
  if (begun.depth < begun.lineage.size()) begun.lineage[begun.depth] = &begun;
  return begun;
}

const Class& detail::PublishClass(Class& begun) {
  Classes& classes = TheClasses();
  const std::scoped_lock lock(classes.mutex);
  classes.byName.emplace(begun.name, &begun);
  classes.byType.emplace(*begun.id, &begun);
  if (!begun.storedName.empty()) classes.byStoredName.emplace(begun.storedName, &begun);
  return begun;
}

}  // namespace engine

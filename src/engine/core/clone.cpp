#include "engine/core/clone.h"

#include <cstring>
#include <unordered_map>

#include "engine/core/asset.h"
#include "engine/core/internal/frame_hooks.h"
#include "engine/core/internal/hierarchy.h"

namespace engine {
namespace {

/// Copies values deeply, turning references to originals into references to their copies.
class Copier {
 public:
  void Pair(Object& original, Object& copy) {
    pairs.push_back({&original, &copy});
    copies.emplace(&original, &copy);
  }

  Object* CopyOf(Object* original) const {
    const auto found = copies.find(original);
    return found == copies.end() ? original : found->second;
  }

  void CopyPairs() {
    for (const auto& [original, copy] : pairs) {
      CopyFields(original->GetClass(), InstanceOf(*original), InstanceOf(*copy));
    }
  }

  void CopyFields(const Class& owner, const void* from, void* to) {
    for (const Field& field : owner.fields) Copy(field.type(), field.In(from), field.In(to));
  }

  void Copy(const Type& type, const void* from, void* to) {
    if (type.isPlain) {
      std::memcpy(to, from, type.size);
      return;
    }
    switch (type.kind) {
      case Type::Kind::String:
        *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
        return;
      case Type::Kind::Record:
        return CopyFields(type.As<RecordType>().GetClass(), from, to);
      case Type::Kind::List:
        return CopyList(type.As<ListType>(), from, to);
      case Type::Kind::Map:
        return CopyMap(type.As<MapType>(), from, to);
      case Type::Kind::Optional:
        return CopyOptional(type.As<OptionalType>(), from, to);
      case Type::Kind::Shared:
        return CopyShared(type.As<SharedType>(), from, to);
      case Type::Kind::Ref:
        type.As<RefType>().Set(to, CopyOf(type.As<RefType>().Get(from)));
        return;
      case Type::Kind::Event:
        return CopyEvent(type.As<EventType>(), from, to);
      default:
        return;
    }
  }

 private:
  std::shared_ptr<void> Duplicate(const Type& type, const void* from) {
    std::shared_ptr<void> copy = type.Create();
    Copy(type, from, copy.get());
    return copy;
  }

  void CopyList(const ListType& type, const void* from, void* to) {
    const size_t count = type.Count(from);
    type.Reset(to, count);
    const Type& element = type.Element();
    for (size_t i = 0; i < count; ++i) Copy(element, type.At(from, i), type.At(to, i));
  }

  void CopyMap(const MapType& type, const void* from, void* to) {
    type.Clear(to);
    type.ForEach(from, [&](const void* key, const void* value) {
      Copy(type.Element(), value, type.Insert(to, Duplicate(type.Key(), key).get()));
    });
  }

  void CopyOptional(const OptionalType& type, const void* from, void* to) {
    type.Clear(to);
    if (const void* value = type.Get(from)) Copy(type.Element(), value, type.Emplace(to));
  }

  /// A record that the originals share is shared by the copies too.
  void CopyShared(const SharedType& type, const void* from, void* to) {
    const auto [record, recordClass] = type.Get(from);
    if (record && !records.contains(record.get())) {
      if (!recordClass->createRecord) Fail("a {} cannot be copied", recordClass->name);
      const std::shared_ptr<void> copy = records[record.get()] = recordClass->createRecord();
      CopyFields(*recordClass, record.get(), copy.get());
    }
    type.Set(to, {record ? records[record.get()] : nullptr, recordClass});
  }

  void CopyEvent(const EventType& type, const void* from, void* to) {
    std::vector<Binding> bindings = type.Get(const_cast<void*>(from)).Bindings();
    for (Binding& binding : bindings) {
      binding.target = CopyOf(binding.target.Get());
      if (binding.argument) {
        binding.argument = Duplicate(binding.operation->parameter(), binding.argument.get());
      }
    }
    type.Get(to).SetBindings(std::move(bindings));
  }

  std::vector<std::pair<Object*, Object*>> pairs;
  std::unordered_map<Object*, Object*> copies;
  std::unordered_map<const void*, std::shared_ptr<void>> records;
};

/// The same objects and components as `original`, all with default fields.
SceneObject& CopyShape(SceneObject& original, Copier& copier, std::vector<Component*>& made) {
  SceneObject& copy = Hierarchy::MakeObject(original.Name(), original.transform->GetClass(),
                                            original.IsActiveSelf());
  copy.layer = original.layer;
  copier.Pair(original, copy);
  for (Component* component : original.Components()) {
    made.push_back(original.transform == component
                       ? copy.transform.Get()
                       : &Hierarchy::Append(copy, component->GetClass()));
    copier.Pair(*component, *made.back());
  }
  for (SceneObject* child : original.ChildObjects()) {
    Hierarchy::Place(CopyShape(*child, copier, made), &copy, nullptr);
  }
  return copy;
}

Asset& CloneAsset(Asset& original) {
  Asset& copy = *CreateBlankAsset(original.GetClass(), original.Name());
  Copier copier;
  copier.Pair(original, copy);
  copier.CopyPairs();
  copy.OnCreate();
  return copy;
}

}  // namespace

Object& detail::CloneObject(Object& original, Ref<Transform> parent, const Placement* placement) {
  if (auto* asset = dynamic_cast<Asset*>(&original)) return CloneAsset(*asset);

  Copier copier;
  std::vector<Component*> made;
  SceneObject& root = CopyShape(*dynamic_cast<SceneMember&>(original).sceneObject, copier, made);
  copier.CopyPairs();
  Hierarchy::Place(root, parent ? parent->sceneObject.Get() : nullptr, Scene::Lasting().Get());
  for (Component* component : made) CallGuarded(*component, [&] { component->OnFieldsChanged(); });
  if (placement) {
    root.transform->SetPosition(placement->position);
    root.transform->SetRotation(placement->rotation);
  }
  Hierarchy::Settle(root);
  Hierarchy::TellChildrenChanged(root.ParentObject());
  return *copier.CopyOf(&original);
}

void CopyFields(Object& from, Object& to) {
  if (&from == &to) return;
  const std::ptrdiff_t offset = to.GetClass().OffsetOf(from.GetClass());
  Copier().CopyFields(from.GetClass(), InstanceOf(from),
                      static_cast<char*>(InstanceOf(to)) + offset);
  if (auto* component = dynamic_cast<Component*>(&to)) {
    component->OnFieldsChanged();
    Hierarchy::Settle(*component);
  }
}

void CopyValue(const Type& type, const void* from, void* to) {
  if (from != to) Copier().Copy(type, from, to);
}

}  // namespace engine

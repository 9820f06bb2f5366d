/*
 * Owns objects by slot and ends them in two stages: the hooks of a whole batch run first, and then
 * handles go dead and the objects move to a retired list. `Doom` only queues; `DestroyDoomed`
 * works the queue until hooks add nothing more, then frees the retired memory. Plain pointers to
 * dead objects can thus still be read until that point. A handle pairs a slot with a generation,
 * checked against a shared table, so reusing a slot does not revive old handles.
 */
#include "engine/core/lifetime.h"

#include "engine/core/asset.h"
#include "engine/core/destroyed_count.h"
#include "engine/core/internal/frame_hooks.h"
#include "engine/core/internal/hierarchy.h"
#include "engine/core/internal/lifetime_registry.h"
#include "engine/core/internal/scheduler.h"
#include "engine/math/hash.h"

namespace engine {

// Holds the inverse of the living object's generation, so generation 1 is stored as 0xFFFFFFFE.
// The zeros of static storage therefore mean that nothing lives there.
std::atomic<uint32_t> detail::liveGenerations[detail::kMaxObjects];

namespace {

struct Registry {
  std::vector<std::unique_ptr<Object>> owned;  ///< By slot.
  std::vector<uint32_t> freeSlots;
  std::vector<Ref<Object>> doomed;
  std::vector<std::unique_ptr<Object>> retired;
  // Shared by all slots and raised at each claim, so a reused slot gets a different generation
  // from its last one.
  uint32_t lastGeneration = 0;
  uint64_t instancesMade = 0;
  std::vector<uint64_t> destroyedByClass;  ///< By the class's index.
};

Registry& TheRegistry() {
  // Never destroyed, so that handles in statics can be tested to the very end.
  static Registry* registry = new Registry;
  return *registry;
}

ObjectId ClaimSlot() {
  Registry& registry = TheRegistry();
  if (registry.freeSlots.empty()) {
    if (registry.owned.size() == detail::kMaxObjects) Fail("there are too many objects");
    // With slots 0 to 4 all taken, this frees slot 5 and the next line grows `owned` to six, so
    // that slots and places stay in step.
    registry.freeSlots.push_back(registry.owned.size());
    registry.owned.emplace_back();
  }
  // Zero names nothing, and the last generation's inverse would read as a free slot.
  if (++registry.lastGeneration == detail::kUnusedGeneration) registry.lastGeneration = 1;
  const ObjectId id{registry.freeSlots.back(), registry.lastGeneration};
  registry.freeSlots.pop_back();
  detail::liveGenerations[id.slot].store(~id.generation, std::memory_order_relaxed);
  return id;
}

int NextInstanceId() {
  const int id = HashCode(++TheRegistry().instancesMade);
  return id != 0 ? id : NextInstanceId();
}

/// Counts the end of an object's handles for its class and each of its bases.
void CountDestroyed(const Class* objectClass) {
  std::vector<uint64_t>& counts = TheRegistry().destroyedByClass;
  for (const Class* at = objectClass; at; at = at->base) {
    if (at->index >= counts.size()) counts.resize(at->index + 1);
    ++counts[at->index];
  }
}

void FreeRetired() {
  // A destructor may destroy more.
  while (!TheRegistry().retired.empty()) std::exchange(TheRegistry().retired, {});
}

}  // namespace

Object::Object() : id(ClaimSlot()), instanceId(NextInstanceId()) {}

Object::~Object() {
  // One that was never retired loses its handles only now.
  if (id.IsAlive()) CountDestroyed(objectClass);
  detail::liveGenerations[id.slot].store(0, std::memory_order_relaxed);
  // The slot becomes free only together with the memory. Had it been reused since retirement, the
  // store above would kill the new object's handles.
  TheRegistry().freeSlots.push_back(id.slot);
}

void detail::ThrowEmptyRef(const std::type_info& pointerType, bool wasSet) {
  std::string name = ShortTypeName(pointerType);
  name.pop_back();
  throw EmptyRefError(wasSet ? fmt::format("the {} has been destroyed", name)
                             : fmt::format("an empty handle to a {} was followed", name));
}

Object& Lifetime::Create(const Class& objectClass) {
  if (!objectClass.createObject) Fail("a {} cannot be made by itself", objectClass.name);
  std::unique_ptr<Object> object = objectClass.createObject();
  object->objectClass = &objectClass;
  // The constructor has claimed this slot and may have grown `owned`, so the place is looked up
  // only afterwards.
  const uint32_t slot = object->id.slot;
  return *(TheRegistry().owned[slot] = std::move(object));
}

void Lifetime::Doom(Object& object) {
  if (!std::exchange(object.doomed, true)) TheRegistry().doomed.push_back(object);
}

void Lifetime::DestroyNow(Object& object) {
  Batch batch;
  RunHooks(object, batch);
  RetireAll(batch);
}

void Lifetime::DestroyDoomed() {
  std::vector<Ref<Object>>& doomed = TheRegistry().doomed;
  while (!doomed.empty()) {
    Batch batch;
    // Hooks may doom more and move the list, hence the index and the size read anew. The queue
    // holds handles, so anything destroyed since it was doomed is skipped.
    for (size_t i = 0; i < doomed.size(); ++i) {
      if (Object* object = doomed[i].Get()) RunHooks(*object, batch);
    }
    // Cleared before retiring, because `RetireAll` runs hooks too. What those doom must stay
    // queued for the next round.
    doomed.clear();
    RetireAll(batch);
  }
  FreeRetired();
}

void Lifetime::DestroyEverything() {
  const auto doomAll = [](auto matches) {
    // Dooming runs no hook, so `owned` does not change under this loop.
    for (const std::unique_ptr<Object>& object : TheRegistry().owned) {
      if (object && matches(*object)) Doom(*object);
    }
    const bool any = !TheRegistry().doomed.empty();
    DestroyDoomed();
    return any;
  };
  // Scenes go first, so that their hooks still find templates and assets. Hooks may make more.
  for (bool any = true; any;) {
    for (const Ref<Scene>& scene : Scene::All()) Doom(*scene);
    any = doomAll([](Object& object) { return dynamic_cast<Scene*>(&object) != nullptr; });
    // Components are left out because they go with their scene object.
    any |= doomAll([](Object& object) { return !dynamic_cast<Component*>(&object); });
  }
  // The count starts over, so new objects get the same sequence of instance ids again.
  TheRegistry().instancesMade = 0;
}

void Lifetime::RunHooks(Object& object, Batch& batch) {
  // An object may be reached twice, by its own doom and through its parent. Its hooks run only the
  // first time.
  if (std::exchange(object.hooksRan, true)) return;
  object.doomed = true;
  batch.push_back(&object);

  if (auto* component = dynamic_cast<Component*>(&object)) {
    // Switching it off makes `Settle` send `OnDisable` if it was running, ahead of `OnDestroy`.
    component->enabled = false;
    Hierarchy::Settle(*component);
    Scheduler::StopAll(*component);
    if (component->bookkeeping.created) CallGuarded(*component, [&] { component->OnDestroy(); });
  } else if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    // Disable hooks come first: a pooled child may use its own to move to safety.
    sceneObject->dismantled = true;
    // With `dismantled` set the whole branch goes inactive, so its running components are disabled
    // before the sweep below destroys the first of them.
    Hierarchy::Settle(*sceneObject);
  } else if (auto* scene = dynamic_cast<Scene*>(&object)) {
    scene->loaded = false;
    Hierarchy::Settle(*scene);
  } else if (auto* asset = dynamic_cast<Asset*>(&object)) {
    Guarded(asset->Name(), [&] { asset->OnDestroy(); });
  }
  SweepBelow(object, batch);
}

void Lifetime::SweepBelow(Object& object, Batch& batch) {
  // A copy, because hooks may change the object's own lists during the loop.
  Batch below;
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    below.assign(sceneObject->components.begin(), sceneObject->components.end());
    below.insert(below.end(), sceneObject->children.begin(), sceneObject->children.end());
  } else if (auto* scene = dynamic_cast<Scene*>(&object)) {
    below.assign(scene->roots.begin(), scene->roots.end());
  }
  for (Object* part : below) RunHooks(*part, batch);
}

void Lifetime::RetireAll(Batch& batch) {
  // Hooks may have put new things below what is dying; those die too.
  for (size_t swept = 0; swept != batch.size();) {
    // If sweeping three objects brings the batch to five, another round goes over all five. The
    // loop ends once a round adds nothing.
    swept = batch.size();
    for (size_t i = 0; i < swept; ++i) SweepBelow(*batch[i], batch);
  }
  std::vector<Ref<SceneObject>> bereaved;
  for (Object* object : batch) {
    if (auto* component = dynamic_cast<Component*>(object)) {
      // If the object was retired earlier in this batch, its handle is already empty and its list
      // needs no upkeep.
      if (component->sceneObject) {
        std::erase(component->sceneObject->components, component);
        ++SceneObject::reshapes;
      }
    } else if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
      // Noted before `Place` clears the parent, and told only when the whole batch is retired. A
      // parent in the batch has a dead handle by then and is passed over.
      if (sceneObject->parent) bereaved.push_back(sceneObject->parent);
      Hierarchy::Place(*sceneObject, nullptr, nullptr);
    }
    Retire(*object);
  }
  for (const Ref<SceneObject>& parent : bereaved) Hierarchy::TellChildrenChanged(parent.Get());
}

void Lifetime::Retire(Object& object) {
  // A second call must stop here, as the slot's owner has already been moved out.
  if (!object.id.IsAlive()) return;
  // With both flags set, a later `Doom` queues nothing and `RunHooks` returns at once.
  object.doomed = object.hooksRan = true;
  detail::liveGenerations[object.id.slot].store(0, std::memory_order_relaxed);
  CountDestroyed(object.objectClass);
  TheRegistry().retired.push_back(std::move(TheRegistry().owned[object.id.slot]));
}

namespace {

bool MayDestroy(const Ref<Object>& object) {
  if (object.As<Transform>()) Fail("the transform of '{}' only goes with it", object->Name());
  return static_cast<bool>(object);
}

}  // namespace

void Destroy(Ref<Object> object) {
  if (MayDestroy(object)) Lifetime::Doom(*object);
}

void DestroyNow(Ref<Object> object) {
  if (MayDestroy(object)) Lifetime::DestroyNow(*object);
}

uint64_t DestroyedCount(const Class& objectClass) {
  const std::vector<uint64_t>& counts = TheRegistry().destroyedByClass;
  // The list grows only when something dies, so a class beyond its end has lost nothing yet.
  return objectClass.index < counts.size() ? counts[objectClass.index] : 0;
}

}  // namespace engine

/*
 * Builds and rearranges the tree of scene objects, and turns changes of flags or place into
 * component hooks. `Place` only edits the structure; settling then writes the active flags down
 * the branch, collects the components of the objects whose flag changed, and goes through them in
 * class order. Each component's wanted state is compared with what it was last told, so settling
 * again without a change runs nothing. `Move` joins these steps and then tells the components
 * concerned about their new parent or children.
 */
#include "engine/core/internal/hierarchy.h"

#include <algorithm>

#include "engine/core/internal/frame_hooks.h"
#include "engine/core/internal/lifetime_registry.h"
#include "engine/core/internal/scheduler.h"

namespace engine {
namespace {

// Any class but the plain transform counts as shaped. `shapedWithin` is the number of such
// transforms on an object and everything below it.
bool IsShaped(const Class& transformClass) { return &transformClass != &ClassOf<Transform>(); }

void CollectComponents(const SceneObject& object, std::vector<Component*>& all) {
  all.insert(all.end(), object.Components().begin(), object.Components().end());
  for (const SceneObject* child : object.ChildObjects()) CollectComponents(*child, all);
}

/// Lists of components that a settle has finished with, kept for their memory: a settle may run
/// inside another's hook, so each takes a list of its own. A settle after the thread's lists are
/// gone, as at the program's end, makes its own.
thread_local bool spareListsGone = false;

struct SpareLists {
  ~SpareLists() { spareListsGone = true; }
  std::vector<std::vector<Component*>> lists;
};

thread_local SpareLists spareLists;

std::vector<Component*> TakeSpareList() {
  if (spareListsGone || spareLists.lists.empty()) return {};
  std::vector<Component*> list = std::move(spareLists.lists.back());
  spareLists.lists.pop_back();
  return list;
}

void GiveBackSpareList(std::vector<Component*>&& list) {
  if (spareListsGone) return;
  // Clearing keeps the capacity, which is what the next taker saves.
  list.clear();
  spareLists.lists.push_back(std::move(list));
}

}  // namespace

SceneObject& Hierarchy::MakeObject(std::string name, const Class& transformClass, bool active) {
  auto& object = static_cast<SceneObject&>(Lifetime::Create(ClassOf<SceneObject>()));
  object.name = std::move(name);
  object.activeSelf = active;
  // Set before `Append`, because `MakeComponent` copies this handle into the new transform.
  object.sceneObject = object;
  auto& transform = static_cast<Transform&>(Append(object, transformClass));
  // `MakeComponent` had no transform to copy yet, so the transform gets the handle to itself here.
  object.transform = transform.transform = transform;
  object.shapedWithin = IsShaped(transformClass) ? 1 : 0;
  return object;
}

Component& Hierarchy::MakeComponent(SceneObject& object, const Class& componentClass) {
  if (!componentClass.IsA(ClassOf<Component>())) Fail("{} is no component", componentClass.name);
  auto& component = static_cast<Component&>(Lifetime::Create(componentClass));
  component.sceneObject = object.sceneObject;
  component.transform = object.transform;
  return component;
}

Component& Hierarchy::Append(SceneObject& object, const Class& componentClass) {
  Component& component = MakeComponent(object, componentClass);
  object.components.push_back(&component);
  ++SceneObject::reshapes;
  return component;
}

Component& Hierarchy::ReplaceTransform(SceneObject& object, const Class& transformClass) {
  Transform& old = *object.transform;
  // A transform of a class derived from the wanted one will do as well and stays.
  if (old.GetClass().IsA(transformClass)) return old;

  auto& fresh = static_cast<Transform&>(MakeComponent(object, transformClass));
  fresh.localRotation = old.localRotation;
  fresh.localScale = old.localScale;
  // Invalidation comes before the version is copied, so that the new transform takes over the
  // version this leaves.
  old.InvalidatePose();
  fresh.world.version = old.world.version;
  fresh.onMoved = old.onMoved;
  fresh.parentTransform = old.parentTransform;
  // Children keep a plain pointer to their parent's transform, which would go on pointing at the
  // retired one.
  for (SceneObject* child : object.children) {
    if (Transform* below = child->transform.Get()) below->parentTransform = &fresh;
  }
  object.components.front() = &fresh;
  ++SceneObject::reshapes;
  object.transform = fresh;
  // Going from plain to shaped gives 1, the reverse -1, and shaped to shaped 0. Each ancestor's
  // total includes this object, so the difference is added all the way up.
  const int shaped = int(IsShaped(fresh.GetClass())) - int(IsShaped(old.GetClass()));
  for (SceneObject* at = &object; at; at = at->parent) at->shapedWithin += shaped;
  for (Component* component : object.components) component->transform = fresh;
  // Retiring does not touch the hook lists, so the old transform has to leave them first or its
  // pointer would stay behind.
  FrameHooks::Delist(old);
  Lifetime::Retire(old);

  fresh.OnAttached();
  // The old transform can still be read here, because retiring leaves its memory in place until
  // the frame ends.
  fresh.SetLocalPosition(old.localPosition);
  return fresh;
}

void Hierarchy::Place(SceneObject& object, SceneObject* parent, Scene* scene) {
  // This must run while `object.parent` still names the old parent. An ancestor common to both
  // places loses the count and gets it back.
  for (SceneObject* at = object.parent; at; at = at->parent)
    at->shapedWithin -= object.shapedWithin;
  for (SceneObject* at = parent; at; at = at->parent) at->shapedWithin += object.shapedWithin;
  // Erased here and appended below, so placing an object under the parent it already has moves it
  // to the end.
  if (object.parent) std::erase(object.parent->children, &object);
  if (object.scene) std::erase(object.scene->roots, &object);
  object.parent = parent;
  // A transform being retired with its object is left as it is.
  if (Transform* transform = object.transform.Get())
    transform->parentTransform = parent ? parent->transform.Get() : nullptr;
  ++SceneObject::reshapes;
  // Only a root names its scene. Anything deeper finds it through `SceneOf`.
  object.scene = parent ? nullptr : scene;
  if (object.parent) parent->children.push_back(&object);
  if (object.scene) scene->roots.push_back(&object);
}

void Hierarchy::Move(SceneObject& object, SceneObject* parent, Scene* scene, Keep keep) {
  Transform& transform = *object.transform;
  // The world pose is read before the tree changes. The old parent is held by a handle, since a
  // hook during `Settle` may destroy it.
  const Ref<SceneObject> oldParent = object.parent;
  const Mat4 oldMatrix = transform.LocalToWorld();
  const Quat oldRotation = transform.Rotation();

  Place(object, parent, scene);
  transform.InvalidatePose();
  transform.OnAttached();
  if (keep == Keep::WorldPose) {
    // Rotation goes first, because the scale is measured along the new local rotation. Under an
    // unturned, unscaled parent at x = 10, an object at world x = 12 ends with a local x of 2.
    transform.SetRotation(oldRotation);
    const Mat4 local = parent ? parent->transform->WorldToLocal() * oldMatrix : oldMatrix;
    transform.SetLocalScale(ScaleAlong(local, transform.localRotation));
    transform.SetLocalPosition(PositionOf(local));
  }

  // Settling first creates the components that the move has activated. Those not yet created are
  // passed over by the calls below.
  Settle(object);
  TellParentChanged(object);
  TellChildrenChanged(oldParent.Get());
  TellChildrenChanged(parent);
}

void Hierarchy::Reorder(SceneObject& object, int index) {
  if (!object.parent && !object.scene) return;
  std::vector<SceneObject*>& siblings =
      object.parent ? object.parent->children : object.scene->roots;
  const int last = static_cast<int>(siblings.size()) - 1;
  // With four siblings, both -1 and 9 become 3, the last place.
  if (index < 0 || index > last) index = last;
  if (siblings[index] == &object) return;
  std::erase(siblings, &object);
  // The index counts places after the removal: moving A to 2 in [A, B, C] leaves [B, C] and then
  // gives [B, C, A].
  siblings.insert(siblings.begin() + index, &object);
  TellChildrenChanged(object.parent);
}

void Hierarchy::TellParentChanged(SceneObject& object) {
  Components all;
  CollectComponents(object, all);
  for (Component* component : all) {
    // The list is a snapshot, so an earlier hook may have destroyed this component. Its memory
    // lasts until the frame ends, so it can still be asked.
    if (!component->bookkeeping.created || !component->Id().IsAlive()) continue;
    CallGuarded(*component, [&] { component->OnParentChanged(); });
  }
}

void Hierarchy::TellChildrenChanged(SceneObject* parent) {
  if (!parent || parent->dismantled) return;
  // The size is read anew each round, because a hook may add or remove components.
  for (size_t i = 0; i < parent->components.size(); ++i) {
    Component& component = *parent->components[i];
    if (!component.bookkeeping.created) continue;
    CallGuarded(component, [&] { component.OnChildrenChanged(); });
  }
}

// Turns the matrix back and reads the scale off the diagonal. A scale of (2, 3, 1) turned a
// quarter about z has the columns (0, 2, 0) and (-3, 0, 0), which turn back to 2 and 3 on the
// diagonal.
Vec3 Hierarchy::ScaleAlong(const Mat4& matrix, Quat rotation) {
  // Only the diagonal of the unturned matrix, each term summed in the order that the whole
  // product sums it, so that it comes out to the same bits. The turn's terms are those of its
  // rotation matrix, whose last column holds zeros.
  const glm::mat3 turn = glm::mat3_cast(Inverse(rotation));
  Vec3 scale;
  for (int i = 0; i < 3; ++i) {
    scale[i] = turn[0][i] * matrix[i][0] + turn[1][i] * matrix[i][1] + turn[2][i] * matrix[i][2] +
               0.0f * matrix[i][3];
  }
  return scale;
}

Scene* Hierarchy::SceneOf(const SceneObject& object) {
  return object.parent ? SceneOf(*object.parent) : object.scene;
}

const std::vector<SceneObject*>* Hierarchy::SiblingsOf(const SceneObject& object) {
  return object.parent ? &object.parent->children : object.scene ? &object.scene->roots : nullptr;
}

void Hierarchy::UpdateFlags(SceneObject& object, Components& changed) {
  // A root is active only in a loaded scene. A template has neither parent nor scene, so it stays
  // inactive along with all below it.
  const bool placeIsActive =
      object.parent ? object.parent->activeInHierarchy : object.scene && object.scene->loaded;
  const bool active = placeIsActive && object.activeSelf && !object.dismantled;
  // A child's flag depends on this one and on its own settings, so if this one stays the same the
  // walk need not go deeper.
  if (active == object.activeInHierarchy) return;
  object.activeInHierarchy = active;
  changed.insert(changed.end(), object.components.begin(), object.components.end());
  for (SceneObject* child : object.children) UpdateFlags(*child, changed);
}

void Hierarchy::Settle(SceneObject& object) {
  Components changed = TakeSpareList();
  UpdateFlags(object, changed);
  SettleAll(changed);
  GiveBackSpareList(std::move(changed));
}

void Hierarchy::Settle(Scene& scene) {
  Components changed;
  for (SceneObject* root : scene.roots) UpdateFlags(*root, changed);
  SettleAll(changed);
}

void Hierarchy::SettleAll(Components& changed) {
  const auto order = [](const Component* component) { return component->GetClass().order; };
  // The stable sort keeps tree order, parents before children, among equal class orders. The check
  // first spares its temporary memory.
  if (!std::ranges::is_sorted(changed, {}, order)) std::ranges::stable_sort(changed, {}, order);

  // A hook may switch things back on, so end the routines before any hook has its say.
  for (Component* component : changed) {
    if (!component->sceneObject->activeInHierarchy) Scheduler::StopAll(*component);
  }
  for (Component* component : changed) Settle(*component);
}

void Hierarchy::Settle(Component& component) {
  // Each hook may change anything, so what is wanted is asked anew after it.
  const auto isActive = [&] {
    return component.Id().IsAlive() && component.sceneObject->activeInHierarchy;
  };
  Component::Bookkeeping& told = component.bookkeeping;
  // Creation is told once, when the object is first active. A doomed component is not created any
  // more, and `OnDestroy` later goes only to created ones.
  if (!told.created && isActive() && !component.IsDoomed()) {
    told.created = true;
    CallGuarded(component, [&] { component.OnCreate(); });
  }

  const bool running = told.created && component.enabled && isActive();
  if (running == told.running) return;
  // Recorded before the hook runs, so that a nested settle compares with the new state. If
  // `OnEnable` switches the component off, the inner call delists it and runs `OnDisable`.
  told.running = running;
  if (running) {
    FrameHooks::Enlist(component);
    CallGuarded(component, [&] { component.OnEnable(); });
  } else {
    FrameHooks::Delist(component);
    CallGuarded(component, [&] { component.OnDisable(); });
  }
}

}  // namespace engine

/*
 * Turns plans into live objects in two steps, so that a reference can point to an object made
 * later than the one that holds it. Make builds the whole tree and remembers each object's plan by
 * pointer; Fill then reads the fields, object by object. Find resolves paths relative to
 * `current`, which Fill moves along, so relative paths depend on the object being filled.
 */
#include "engine/content/internal/object_scope.h"

#include <algorithm>

#include "engine/content/value_reader.h"
#include "engine/core/internal/hierarchy.h"

namespace engine {
namespace {

using Objects = std::span<SceneObject* const>;

SceneObject* Named(Objects objects, std::string_view name) {
  const auto found = std::ranges::find(objects, name, &SceneObject::Name);
  return found == objects.end() ? nullptr : *found;
}

/// The shallowest object of that name among `level` and all below it.
SceneObject* Shallowest(Objects level, const Node& where, std::string_view name) {
  // A level is searched completely before the one below it. Two matches on the same level fail
  // instead of picking one, but a single match hides any namesakes further down.
  if (level.empty()) return nullptr;
  if (std::ranges::count(level, name, &SceneObject::Name) > 1) {
    where.Fail(fmt::format("several objects are named '{}'; write more of the path", name));
  }
  if (SceneObject* found = Named(level, name)) return found;
  std::vector<SceneObject*> below;
  for (const SceneObject* object : level) {
    below.insert(below.end(), object->ChildObjects().begin(), object->ChildObjects().end());
  }
  return Shallowest(below, where, name);
}

// From "a/b/c" it returns "a" and leaves "b/c". The last segment has no slash after it, so the
// step is capped at the path's length and leaves it empty.
std::string_view TakeSegment(std::string_view& path) {
  const std::string_view segment = path.substr(0, path.find('/'));
  path.remove_prefix(std::min(segment.size() + 1, path.size()));
  return segment;
}

}  // namespace

SceneObject& ObjectScope::Make(const ObjectPlan& plan, Scene* scene) {
  return *roots.emplace_back(&MakeBelow(plan, nullptr, scene));
}

SceneObject& ObjectScope::MakeBelow(const ObjectPlan& plan, SceneObject* parent, Scene* scene) {
  SceneObject& object =
      Hierarchy::MakeObject(plan.name, *plan.transform.componentClass, plan.active);
  object.layer = plan.layer;
  Hierarchy::Place(object, parent, scene);
  objects.push_back(&object);
  plans.emplace(&object, &plan);
  for (const auto& component : plan.components)
    Hierarchy::Append(object, *component.componentClass);
  for (const ObjectPlan& child : plan.children) MakeBelow(child, &object, nullptr);
  return object;
}

void ObjectScope::Fill() {
  ValueReader reader(this);
  for (SceneObject* object : objects) {
    current = object;
    const ObjectPlan& plan = *plans.at(object);
    // Index 0 is the transform and index i is the plan's component i - 1, which relies on
    // MakeBelow appending the components in the plan's order.
    for (size_t i = 0; i <= plan.components.size(); ++i) {
      const ObjectPlan::ComponentPlan& component = i == 0 ? plan.transform : plan.components[i - 1];
      for (const Node& fields : component.layers) {
        reader.ReadInstance(fields, *component.componentClass,
                            InstanceOf(*object->Components()[i]));
      }
    }
  }
  // A separate pass, so that a component reacting to its fields finds those of all the other
  // objects already read.
  for (SceneObject* object : objects) {
    for (Component* component : object->Components()) component->OnFieldsChanged();
  }
}

SceneObject* ObjectScope::Find(const Node& where, std::string_view path) const {
  if (path.empty() || path.starts_with('.')) return Follow(current, path);
  if (!path.starts_with('/')) {
    const std::string_view name = TakeSegment(path);
    return Follow(FindNearest(where, name), path);
  }
  path.remove_prefix(1);
  // A leading "/" means the root of the template that the reference was written in. Without such a
  // root above the current object, the first segment names one of the scope's roots instead.
  if (SceneObject* root = RootOf(where.document.get())) return Follow(root, path);
  const std::string_view name = TakeSegment(path);
  return Follow(Named(roots, name), path);
}

SceneObject* ObjectScope::Follow(SceneObject* from, std::string_view path) {
  while (from && !path.empty()) {
    const std::string_view segment = TakeSegment(path);
    if (segment == ".") continue;
    from = segment == ".." ? from->ParentObject() : Named(from->ChildObjects(), segment);
  }
  return from;
}

SceneObject* ObjectScope::FindNearest(const Node& where, std::string_view name) const {
  // Climbs from the current object outwards. At each step what lies below is tried before the
  // object itself, so a descendant wins over an ancestor of the same name.
  for (SceneObject* scope = current; scope; scope = scope->ParentObject()) {
    if (SceneObject* below = Shallowest(scope->ChildObjects(), where, name)) return below;
    if (scope->Name() == name) return scope;
  }
  return Shallowest(roots, where, name);
}

SceneObject* ObjectScope::RootOf(const Node::Document* document) const {
  // Takes the nearest object, starting with the current one, whose plan lists the document, so
  // nested templates each find their own root.
  SceneObject* root = current;
  while (root && std::ranges::count(plans.at(root)->rootOf, document) == 0) {
    root = root->ParentObject();
  }
  return root;
}

}  // namespace engine

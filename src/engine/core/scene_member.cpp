/*
 * Walks the hierarchy for the typed searches and adds components by class. A search visits the
 * start object's own components, then goes down or up, until the callback returns true. Matches
 * travel through the untyped result pointer, which only the callback interprets.
 */
#include "engine/core/scene_member.h"

#include "engine/core/internal/hierarchy.h"

namespace engine {
namespace {

template <class Visit>
bool VisitOwn(const SceneObject& object, Visit visit, void* result) {
  for (Component* component : object.Components()) {
    if (visit(*component, result)) return true;
  }
  return false;
}

bool IsSearched(const SceneObject& object, Inactive inactive) {
  return inactive == Inactive::Include || object.IsActiveSelf();
}

template <class Visit>
bool VisitBelow(const SceneObject& object, Inactive inactive, Visit visit, void* result) {
  for (const SceneObject* child : object.ChildObjects()) {
    // Skips the child's whole subtree, so an object's own flag is enough of a test further down.
    if (!IsSearched(*child, inactive)) continue;
    if (VisitOwn(*child, visit, result) || VisitBelow(*child, inactive, visit, result)) return true;
  }
  return false;
}

}  // namespace

void SceneMember::GrowCasts(std::vector<int>& offsets, size_t index) {
  // Cast calls this only for an index past the end: with size 3, index 5 adds entries 3 to 5.
  offsets.resize(index + 1, kUnknownCast);
}

bool SceneMember::Search(Reach reach, Inactive inactive, Visit visit, void* result) const {
  const SceneObject& start = *sceneObject;
  if (VisitOwn(start, visit, result)) return true;
  if (reach == Reach::Down) return VisitBelow(start, inactive, visit, result);
  if (reach == Reach::Self) return false;
  for (const SceneObject* above = start.ParentObject(); above; above = above->ParentObject()) {
    // An inactive ancestor is passed over, but the climb continues above it.
    if (IsSearched(*above, inactive) && VisitOwn(*above, visit, result)) return true;
  }
  return false;
}

Component* SceneMember::AddComponentOfClass(const Class& componentClass) {
  // Comes first, so the transform is in place before Settle handles the component.
  if (componentClass.neededTransform) AddComponentOfClass(componentClass.neededTransform());
  Component& component = componentClass.IsA(ClassOf<Transform>())
                             ? Hierarchy::ReplaceTransform(*sceneObject, componentClass)
                             : Hierarchy::Append(*sceneObject, componentClass);
  Hierarchy::Settle(component);
  return &component;
}

}  // namespace engine

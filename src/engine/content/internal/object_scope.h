#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/internal/object_plan.h"
#include "engine/core/scene.h"

namespace engine {

/// The objects of one scene or template while they are being made, and how references find them.
class ObjectScope {
 public:
  /// Makes the object and all below it, with default fields. `plan` must outlive `Fill`.
  SceneObject& Make(const ObjectPlan& plan, Scene* scene);
  /// Reads the fields of all that was made, now that everything they can refer to is there.
  void Fill();

  /// The object at `path`, as seen from the one being filled; null when there is none. `where` is
  /// the reference itself.
  SceneObject* Find(const Node& where, std::string_view path) const;

  /// Walks a path of children's names and "..".
  static SceneObject* Follow(SceneObject* from, std::string_view path);

 private:
  SceneObject& MakeBelow(const ObjectPlan& plan, SceneObject* parent, Scene* scene);
  SceneObject* FindNearest(const Node& where, std::string_view name) const;
  SceneObject* RootOf(const Node::Document* document) const;

  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> objects;
  std::unordered_map<const SceneObject*, const ObjectPlan*> plans;
  SceneObject* current = nullptr;
};

}  // namespace engine

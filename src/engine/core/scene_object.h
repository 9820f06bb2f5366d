#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_member.h"

namespace engine {

class Scene;

/// A named node of a scene or of a template. It owns its components, of which the first is always
/// its transform, and its children.
class SceneObject final : public SceneMember {
 public:
  REFLECT(SceneObject);

  /// An active, empty object at its parent's origin. Without a parent it joins the lasting scene.
  static Ref<SceneObject> Create(std::string name = "Object", Ref<Transform> parent = {});

  SceneObject();
  ~SceneObject() override;

  const std::string& Name() const override { return name; }
  void SetName(std::string value) { name = std::move(value); }

  /// Its own flag, whatever its parents say.
  bool IsActiveSelf() const { return activeSelf; }
  /// Switched on, as are all its parents, and in a loaded scene.
  bool IsActiveInHierarchy() const { return activeInHierarchy; }
  /// Runs the creation, enable and disable hooks of all that this changes, before it returns.
  void SetActive(bool active);

  /// Empty for a template and its children.
  Ref<Scene> GetScene() const;
  bool IsTemplate() const { return !GetScene(); }

  /// "Root/Child/This", for messages.
  std::string Path() const;

  // Live views for the engine's walks. They do not survive a change to the hierarchy.
  SceneObject* ParentObject() const { return parent; }
  std::span<SceneObject* const> ChildObjects() const { return children; }
  std::span<Component* const> Components() const { return components; }
  /// How many objects of its branch, itself among them, have a transform of a kind beyond the
  /// plain one, as every canvas element's object has: a branch of none holds no canvas element.
  int ShapedWithin() const { return shapedWithin; }
  /// Grows whenever any object takes another place or gains or loses a component: what is worked
  /// out from where objects hang and what they hold stands while it stays the same.
  static uint64_t Reshapes() { return reshapes; }

  int layer = 0;  ///< An index into `Layers`.

 private:
  friend class Hierarchy;
  friend class Lifetime;

  std::string name;
  Scene* scene = nullptr;  ///< Set on root objects only.
  SceneObject* parent = nullptr;
  std::vector<SceneObject*> children;
  std::vector<Component*> components;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool dismantled = false;  ///< Being destroyed, and so inactive for good.
  int shapedWithin = 0;
  static inline uint64_t reshapes = 0;
};

}  // namespace engine

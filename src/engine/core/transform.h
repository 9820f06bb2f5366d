#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix.h"

namespace engine {

/// What stays the same when a transform gets a new parent.
enum class Keep { WorldPose, LocalPose };

/// An object's pose, and its place among parents and children. Even reading is for the main thread
/// only, because the world pose is worked out on demand.
class Transform : public Component {
 public:
  REFLECT(Transform, Component);

  Vec3 LocalPosition() const { return localPosition; }
  Quat LocalRotation() const { return localRotation; }
  Vec3 LocalScale() const { return localScale; }
  Vec3 LocalEuler() const { return ToEuler(localRotation); }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalEuler(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

  Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
  Quat Rotation() const { return WorldRotation(); }
  Vec3 Euler() const { return ToEuler(Rotation()); }
  /// Exact unless a turned child sits under an unevenly scaled parent.
  Vec3 WorldScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  void SetEuler(Vec3 degrees) { SetRotation(FromEuler(degrees)); }

  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  void LookAt(Vec3 target, Vec3 up = {0, 1, 0});

  const Mat4& LocalToWorld() const { return World().matrix; }
  /// An axis of zero scale maps to zero.
  const Mat4& WorldToLocal() const;

  // Points are moved, turned and scaled; vectors turned and scaled; directions only turned.
  Vec3 TransformPoint(Vec3 point) const { return MultiplyPoint(LocalToWorld(), point); }
  Vec3 TransformVector(Vec3 vector) const { return MultiplyVector(LocalToWorld(), vector); }
  Vec3 TransformDirection(Vec3 direction) const { return Rotation() * direction; }
  Vec3 InverseTransformPoint(Vec3 point) const { return MultiplyPoint(WorldToLocal(), point); }
  Vec3 InverseTransformVector(Vec3 vector) const { return MultiplyVector(WorldToLocal(), vector); }
  Vec3 InverseTransformDirection(Vec3 direction) const { return Inverse(Rotation()) * direction; }

  /// Changes whenever the world pose may have, so that a copy of it can be checked cheaply.
  uint32_t PoseVersion() const { return World().version; }

  Ref<Transform> Parent() const;
  Ref<Transform> Root() const;
  /// Becomes the last child of `parent`, or with none a root of the scene that it is in. Throws
  /// when `parent` is below this transform.
  void SetParent(Ref<Transform> parent, Keep keep = Keep::WorldPose);
  /// True for itself too.
  bool IsChildOf(Ref<Transform> ancestor) const;

  int ChildCount() const;
  /// Throws when there is no such child.
  Ref<Transform> Child(int index) const;
  /// A snapshot.
  std::vector<Ref<Transform>> Children() const;
  /// The child at a path such as "Mast/Sail", active or not.
  Ref<Transform> Find(std::string_view path) const;

  int SiblingIndex() const;
  /// An index past the end makes it the last.
  void SetSiblingIndex(int index);

  void OnFieldsChanged() override { InvalidatePose(); }

 protected:
  /// For a subclass that derives the position from fields of its own: `SetLocalPosition` tells it
  /// through the first, and it answers through the second, which tells nobody.
  virtual void OnLocalPositionSet() {}
  void StoreLocalPosition(Vec3 position);

  /// Its object has a new parent. Unlike `OnParentChanged`, this runs whether active or not.
  virtual void OnAttached();  ///< Out of line, so that transform.cpp alone holds the virtual table.

 private:
  friend class Hierarchy;

  // What a frame reads and writes of a moving transform lies together after the component's own
  // fields (the flags, the world rotation, the local pose, the world matrix, then the event),
  // and the inverse, which few ask for, last: a pose read and refreshed then takes four cache
  // lines of the object rather than six.
  struct WorldPose {
    bool isStale = true;
    /// The rotation too: a reader of the rotation alone works out only that (`RefreshTurn`), and
    /// the matrix waits for its own reader. Set only together with `isStale`.
    bool isTurnStale = true;
    bool isInverseStale = true;
    /// A pose below may have been worked out since this one last marked those below it stale. A
    /// fresh pose has it set in all above it, since a pose is worked out only after theirs.
    bool isFreshBelow = false;
    uint32_t version = 0;
    Quat rotation = kNoRotation;
    Mat4 matrix{1};
  };

  const WorldPose& World() const {
    if (world.isStale) RefreshPose();
    return world;
  }
  const Quat& WorldRotation() const {
    if (world.isTurnStale) RefreshTurn();
    return world.rotation;
  }
  void RefreshPose() const;
  void RefreshTurn() const;
  void InvalidatePose();
  Transform* ParentTransform() const { return parentTransform; }

  /// That of the object's parent, kept by the hierarchy as the object moves, so that a pose reads
  /// neither its own object nor the parent's.
  Transform* parentTransform = nullptr;
  mutable WorldPose world;
  Vec3 localPosition{0};
  Quat localRotation = kNoRotation;
  Vec3 localScale{1};

 public:
  /// Raised when the world pose changes, but only once until that pose is read again. A handler
  /// must do no more than take note.
  Event<> onMoved;

 private:
  mutable Mat4 inverse{1};  ///< Of the world matrix, while `world.isInverseStale` is not set.
};

}  // namespace engine

#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/solid.h"

namespace engine {

class Obstacle;

/// A shape, on its object's layer, that casts can hit and rigid bodies bump into. It follows its
/// transform, and counts exactly while it is active and enabled.
class Collider : public Component {
 public:
  REFLECT(Collider, Component);

  Collider();
  ~Collider() override;

  // These two work while it is switched off as well.
  RaycastHit Raycast(const Ray& ray, float distance);
  Bounds WorldBounds() const;

  virtual Solid WorldSolid() const = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFieldsChanged() override { Changed(); }

 protected:
  void Changed();

 private:
  std::unique_ptr<Obstacle> obstacle;
};

class BoxCollider : public Collider {
 public:
  REFLECT(BoxCollider, Collider);

  Vec3 Center() const { return center; }
  Vec3 Size() const { return size; }
  void SetCenter(Vec3 value);
  /// The signs of the size and of the transform's scale do not matter.
  void SetSize(Vec3 value);

  Solid WorldSolid() const override;

 private:
  Vec3 center{0};
  Vec3 size{1};
};

/// It grows with the largest of its transform's scales.
class SphereCollider : public Collider {
 public:
  REFLECT(SphereCollider, Collider);

  Vec3 Center() const { return center; }
  float Radius() const { return radius; }
  void SetCenter(Vec3 value);
  void SetRadius(float value);

  Solid WorldSolid() const override;

 private:
  Vec3 center{0};
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  REFLECT(CapsuleCollider, Collider);

  enum class Axis { X, Y, Z };

  Vec3 Center() const { return center; }
  float Radius() const { return radius; }
  /// From tip to tip. A capsule no taller than it is wide is a sphere.
  float Height() const { return height; }
  void SetCenter(Vec3 value);
  void SetRadius(float value);
  void SetHeight(float value);

  Solid WorldSolid() const override;

 private:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  Axis axis = Axis::Y;
};

}  // namespace engine

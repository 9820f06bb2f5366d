#pragma once

#include "engine/core/component.h"
#include "engine/gfx/material.h"
#include "engine/math/bounds.h"

namespace engine {

class Camera;
class DrawList;
struct DrawItem;

/// A component that cameras draw while it is enabled and its layer is in their mask. Nothing is
/// culled by its bounds.
class Renderer : public Component {
 public:
  REFLECT(Renderer, Component);

  /// The first of `materials`, which other renderers may share. Content writes `material`.
  Ref<Material> GetMaterial() const { return materials.empty() ? nullptr : materials.front(); }
  void SetMaterial(Ref<Material> material);
  /// Replaces the first material by a copy that lives as long as this renderer, the first time.
  Ref<Material> OwnMaterial();

  /// The box round what it draws, in the world.
  Bounds GetBounds() const { return LocalBounds().Transformed(transform->LocalToWorld()); }
  virtual Bounds LocalBounds() const = 0;

  virtual void CollectDraws(const Camera& camera, DrawList& list) = 0;
  /// Those that are active and enabled, in the order in which they became so.
  static void CollectAll(const Camera& camera, DrawList& list);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  std::vector<Ref<Material>> materials;  ///< Each draws the whole geometry once.
  int sortingOrder = 0;                  ///< Within a queue, a higher one is drawn later.
  PropertySet properties;                ///< Wins over the materials. Clones start without.

 protected:
  /// Adds `item` once for each material, with this renderer's properties and sorting order.
  void AddForEachMaterial(DrawItem item, DrawList& list) const;
  /// The same, but with no material it uses the plain one for sprites.
  void AddAsSprite(DrawItem item, DrawList& list) const;

 private:
  uint64_t ticket = 0;
  Ref<Material> ownMaterial;
};

}  // namespace engine

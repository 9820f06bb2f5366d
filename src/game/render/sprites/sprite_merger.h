#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"
#include "game/render/sprites/sprite_mesh.h"

namespace engine {
class MeshFilter;
class SpriteRenderer;
}  // namespace engine

namespace skerwind {

/// Marks a sprite to be baked into its merger's mesh. With a valid `navPos` it is laid on the
/// ground there; otherwise it stands upright.
class MergeableSprite : public Component {
 public:
  REFLECT(MergeableSprite, Component);

  Ref<SpriteRenderer> SpriteRendererOnObject();

  NavPos navPos;
  bool randomFlip = true;  ///< Mirror it at random when harvested.

 private:
  Ref<SpriteRenderer> spriteRenderer;
};

/// The merged quads of one material and texture.
class SpriteMergerObject : public Component {
 public:
  REFLECT(SpriteMergerObject, Component);

  /// A new object for sprites drawn like `sprite`, with its materials: the source material with
  /// "_STATIC_ON" and, for vegetation (a "grass" shader on a material that names neither grass nor
  /// flowers), a mirror pass where the shader has one and an outer ink pass, while the first
  /// material draws the inner ink.
  static Ref<SpriteMergerObject> GetNew(MergeableSprite& sprite);

  void Add(Ref<MergeableSprite> sprite) { spriteRenderes.push_back(sprite); }
  void Merge();
  void Wipe();
  Ref<Mesh> GetMesh() const { return spriteMesh ? spriteMesh->mesh : Ref<Mesh>(); }

  void OnDestroy() override;

  std::unique_ptr<SpriteMesh> spriteMesh;
  Ref<MeshFilter> mf;
  std::vector<Ref<MergeableSprite>> spriteRenderes;
};

/// Bakes the sprites under a parent into one mesh per material and texture, so that a forest of
/// thousands of tufts and trees costs a few draws.
class SpriteMerger : public Component {
 public:
  REFLECT(SpriteMerger, Component);

  /// What becomes of the harvested sprites afterwards.
  enum class Mode { none, disableComponent, disableObject, destroyComponent, destroyObject };

  /// The list of sprites to harvest starts this large.
  static constexpr size_t kHarvestCapacity = 512;

  void HarvestChildren(Ref<Transform> parent, Mode mode);
  Ref<SpriteMergerObject> GetMergedSprites(MergeableSprite& sprite);
  void Wipe();

  static int32_t GroupKey(MergeableSprite& sprite);

  std::unordered_map<int32_t, Ref<SpriteMergerObject>> mergedSpriteDict;
  std::vector<Ref<SpriteMergerObject>> mergedSpriteList;
};

}  // namespace skerwind

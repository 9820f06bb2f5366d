#pragma once

#include <array>
#include <vector>

#include "engine/gfx/shading/property_set.h"
#include "game/units/agent_component.h"

namespace engine {
class BoxCollider;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Sprite;
}  // namespace engine

namespace skerwind {

class FlagPhysics;
class HeroDefinition;

/// The banner's cloth: a ribbon through the trail of its `FlagPhysics`, showing the hero's banner,
/// with a mirrored copy and a box collider that follows it. The ribbon's world positions travel in
/// its second and third texture coordinates; the mesh's own positions are never rewritten.
class FlagMesh : public AgentComponent {
 public:
  REFLECT(FlagMesh, AgentComponent);

  static constexpr int kSegments = 12;
  static constexpr int kVertices = 2 * (kSegments + 1);
  static constexpr int kIndices = 12 * kSegments;

  /// The sprite's rectangle in local units and in its texture.
  struct SpriteBounds {
    Rect v;
    Rect uv;
  };

  /// Shows the banner of the hero's look, in the hero's colour. Nothing changes for the sprite
  /// already shown.
  void SetHero(const HeroDefinition& hero);

  void OnCreate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  Ref<MeshFilter> mf;
  Ref<MeshRenderer> mr;
  Ref<MeshRenderer> mirrorMr;
  Ref<FlagPhysics> flagPhysics;
  Ref<Mesh> mesh;
  Ref<Sprite> sprite;
  SpriteBounds spriteBounds;
  Ref<BoxCollider> boxCollider;
  PropertySet block;
  /// World units for each local unit of the banner's picture, which is drawn for the sheets.
  float worldScale = 1;

  /// Lays the ribbon's pairs through the trail, in world space.
  void UpdateArrays();
  void UpdateCollider();
  const std::array<Vec3, kVertices>& Verts() const { return verts; }
  const std::array<Vec2, kVertices>& Uvs() const { return uvs; }

 private:
  void PlacePair(int pair, Vec3 point, Vec3 up, float textureX, float height, float top);

  // Shared by every banner: each fills and uses them within its own update.
  static inline std::vector<Ref<Mesh>> meshes;
  static inline Ref<Material> mirrorMaterial;
  static inline std::array<Vec3, kVertices> verts;
  static inline std::array<Vec2, kVertices> uvs;
  static inline std::array<Vec2, kVertices> uv2s;
  static inline std::array<Vec2, kVertices> uv3s;
  static inline std::array<Color32, kVertices> colors;
  static inline std::array<int, kIndices> tris;
};

}  // namespace skerwind

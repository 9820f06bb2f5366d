#pragma once

#include <array>
#include <stack>

#include "engine/gfx/shading/property_id.h"
#include "engine/math/bounds.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/prelude.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
class PixelTexture;
}  // namespace engine

namespace skerwind {

/// The plume of a burning house. Its shape is traced once, on the island's first entry: eight
/// ribbons of eight nodes from the source through the island's wind, from one that follows the wind
/// to one that rises straight up, kept in an 8 x 8 position texture. The smoke shader moves eight
/// puffs along them; the house shows the smoke while it burns and sets "_Fire".
///
/// Texel (x, y) is node x of ribbon y: rgb its place in the plume's box, alpha its path length
/// over the longest ribbon's. Puff q has uv set 0 in column q of the texture, set 1 its corner
/// directions and set 2 two random values.
class WindSmoke : public IslandComponent,
                  public IIslandFirstEnter,
                  public IIslandEnter,
                  public IIslandLeave {
 public:
  REFLECT(WindSmoke, IslandComponent);

  static constexpr int kRibbons = 8;
  static constexpr int kNodes = 8;
  /// How far each step of a ribbon goes, as a share of the blended push.
  static constexpr float kStepScale = 0.7f;
  /// The straight-up ribbon's push.
  static constexpr float kRise = 0.3f;

  struct Node {
    Vec3 pos{0};
    float distance = 0;
  };

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandLeave(Ref<Island> island) override;
  void OnDestroy() override;

  /// The house's fire, 0 when out.
  void SetMaterialProperty(PropertyId id, float value);

  static Ref<PixelTexture> GetTexture();
  static Ref<Mesh> GetMesh();
  static Ref<Mesh> NewPuffMesh();

  /// The last trace's nodes, shared by every smoke.
  static const Node& NodeAt(int step, int ribbon) { return Nodes().at(step).at(ribbon); }
  Ref<PixelTexture> Texture() const { return tex; }
  Bounds PlumeBounds() const { return bounds; }
  float TotalDistance() const { return longest; }

 private:
  void FindParts();

  Ref<MeshRenderer> mr;
  Ref<MeshFilter> mf;
  Ref<PixelTexture> tex;
  Bounds bounds;
  float longest = 0;

  static std::array<std::array<Node, kRibbons>, kNodes>& Nodes();
  static inline std::stack<Ref<PixelTexture>> textures;
  static inline std::stack<Ref<Mesh>> meshes;
};

}  // namespace skerwind

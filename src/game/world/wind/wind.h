#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/matrix.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/prelude.h"

namespace skerwind {

class Fake3dTex;
class TexturePool;
class WindSmoke;

/// The island's own wind: air that flows round the land and the houses, worked out once when the
/// island is first entered and kept as a grid of vectors, for code, and as a texture, for shaders.
/// Each horizontal layer of the grid is a ring in x and z, driven by its border links, so the
/// grid's border must be open air (the island keeps it open water) or the flow may never settle.
class Wind : public IslandComponent,
             public IIslandFirstEnter,
             public IIslandEnter,
             public IIslandLeave,
             public IIslandDestroyEntered {
 public:
  REFLECT(Wind, IslandComponent);

  /// What the wind needs of the island's voxel space, village and fog.
  struct Site {
    struct Corner {
      Vec3Int pos{0};
      float coverage = 0;  ///< 1 is solid.
    };
    /// The corner-voxel grid's size, one more than the voxel count on each axis.
    Vec3Int size{0};
    /// Corner voxels in grid order: x fastest, then y, then z.
    std::vector<Corner> corners;
    /// The solid share of the air at a world position, blended between corners.
    std::function<float(Vec3)> coverageLinear;
    /// The voxel normal (xyz) and openness (w) at a world position, for the smoke.
    std::function<Vec4(Vec3)> normalOpenness;
    /// Where each house's smoke starts, in the village's order.
    std::vector<Vec3> houseTargets;
    float fogRadius = 10;  ///< The island's outer radius.
    Ref<TexturePool> texturePool;
    /// How far a sphere of `radius` travels before it meets voxel geometry; none by default casts
    /// against the voxel colliders.
    std::function<std::optional<float>(Vec3 origin, Vec3 direction, float radius, float length)>
        voxelSphereCast;
    /// Whether a ray meets a house; none by default casts against the house colliders.
    std::function<bool(Vec3 origin, Vec3 direction, float length)> houseRay;
  };

  /// One cell of air.
  struct Node {
    float amount = 0;  ///< Air in the cell; its pressure is this plus its coverage.
    float delta = 0;
    Vec3 flow{0};  ///< The cell's settled wind.
    Vec3 pos{0};   ///< Whole grid coordinates.
    float coverage = 0;
  };

  /// A connection between two horizontal neighbours. Border links wrap to the opposite side
  /// and keep their first flow: they drive each layer round.
  struct Link {
    Link(Node* node0, Node* node1, Vec3 diff);

    float coverage = 0;
    Node* node0;
    Node* node1;
    Vec3 diff;
    Vec3 dir;
    float length;
    float flow = 0;
    bool edge = false;

    float CrossSection() const { return 1 - coverage; }
    Vec3 Pos() const { return (node0->pos + node1->pos) * 0.5f; }
  };

  /// Relaxation ends once no cell gains more air than this in one pass.
  static constexpr float kSettled = 0.02f;
  /// A grid whose border is not open air can circle for ever; past this many passes the flow is
  /// taken as it stands and a warning logged, rather than holding the loading screen.
  static constexpr int kMaxIterations = 5000;
  /// Houses add to the choice of direction within this reach of their smoke.
  static constexpr float kHouseReach = 10;
  static constexpr float kHouseCastRadius = 0.2f;
  static constexpr std::array<Vec3, 4> directions{Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1),
                                                  Vec3(-1, 0, 0)};

  Wind();
  ~Wind() override;

  void SetSite(Site value) { site = std::move(value); }
  const Site& GetSite() const { return site; }
  /// Whether the first entry has worked the air out; smoke traced before then follows still air.
  bool Settled() const { return settled; }
  /// Traces the smoke's first entry as soon as the air has settled.
  void AfterSettling(Ref<WindSmoke> smoke) { waitingSmoke.push_back(std::move(smoke)); }

  Routine<GenInfo> OnIslandFirstEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandLeave(Ref<Island> island) override;
  void OnIslandDestroyEntered(Ref<Island> island) override;

  /// Builds the nodes, links, texture and matrices, in steps of a few dozen nodes.
  Routine<GenInfo> Setup();
  /// Lets the air flow until it settles, then gives each node its wind.
  Routine<GenInfo> UpdateWind();
  void ApplyWindTexture();
  void ApplyWindMatrix() const;
  /// The direction into which the houses' smoke is most obstructed.
  Vec3 GetBestWindDir() const;
  /// All at once, for tools: relaxes and writes the texture.
  void ForceSimulate();

  /// Blended between cells; not scaled by the weather and not normalised.
  Vec3 GetWindDirectionLinear(Vec3 worldPos) const;
  Vec3 GetWindLinear(Vec3 worldPos) const;
  /// The nearest cell's wind.
  Vec3 GetWindPoint(Vec3 worldPos) const;
  static float GlobalWindSpeed();

  Vec3 Size() const { return Vec3(size); }
  const Mat4& Wind2World() const { return wind2World; }
  const Mat4& World2Wind() const { return world2Wind; }
  Vec3 WindDir() const { return windDir; }
  int IterationCount() const { return iterationCount; }
  const std::vector<Node*>& NodeList() const { return nodeList; }
  const std::vector<Link>& Links() const { return links; }
  Vec3 VectorAt(Vec3Int cell) const { return vectors.at(CellIndex(cell)); }
  const Fake3dTex* WindTex() const { return windTex.get(); }

  /// Those of the island that last published them.
  static inline Mat4 staticWind2World{1};
  static inline Mat4 staticWorld2Wind{1};

  Vec3 windDir{0, 0, 1};
  Vec3 windOffset{0};

 private:
  size_t CellIndex(Vec3Int cell) const {
    return static_cast<size_t>(cell.x + size.x * (cell.y + size.y * cell.z));
  }
  void LinkNode(Node& node);
  std::optional<float> CastForHouse(Vec3 origin, Vec3 direction) const;
  bool HouseBetween(Vec3 origin, Vec3 direction, float length) const;

  Site site;
  bool settled = false;
  std::vector<Ref<WindSmoke>> waitingSmoke;
  Vec3Int size{0};
  std::vector<Node*> nodes;  ///< One slot for each corner; none where solid.
  /// The nodes and links live side by side, each vector sized once, so that the pointers between
  /// them hold.
  std::vector<Node> nodeRoom;
  std::vector<Node*> nodeList;
  std::vector<Link> links;
  std::vector<Vec3> vectors;
  std::unique_ptr<Fake3dTex> windTex;
  Mat4 wind2World{1};
  Mat4 world2Wind{1};
  int iterationCount = 0;
};

}  // namespace skerwind

#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/gizmos.h"
#include "engine/math/color.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/navigation/mesh/nav_pos.h"

namespace skerwind {

class NavigationMesh;
class Village;
struct Edge;
struct Vert;

/// The island's beaches: chains of the walkable mesh's beach edges, where longships can land. It
/// tells inland ponds from the sea shore, rejects an island with too little beach for its level,
/// and hands out landing positions spaced along the sea beaches.
class Beaches : public IslandComponent, public IIslandProcessor, public IDrawGizmos {
 public:
  REFLECT(Beaches, IslandComponent);

  /// One chain of beach edges, from one end to the other.
  class Beach {
   public:
    /// A landing position along a beach.
    struct Pos {
      Pos() = default;
      /// `distance0` and `distance1` are the distances along the beach to its two ends.
      Pos(const NavPos& navPos, float distance0, float distance1, const Beach& beach,
          const Village* village);

      NavPos navPos;
      Vec3 dir{0};  ///< From the walkable side out over the edge, toward the sea.
      /// To the nearer end along the beach; a closed beach's whole length.
      float distToEdge = 0;
      /// 1 within a walk of 1 from a house, 0 from 2 on.
      float randomOffset = 0;
      float cost = 0;  ///< For the user of the position to fill.
      const Beach* beach = nullptr;
    };

    /// Positions from the start, `spacing` apart or a little more, so that the steps share the
    /// rest; none at the very end.
    std::vector<Pos> GetBeachPosList(float spacing, const Village* village = nullptr) const;
    /// The position `distance` along the beach, held at its two ends.
    NavPos GetNavPos(float distance) const;

    std::vector<Vert*> verts;
    /// `edges[k]` runs from its `verts[0]` to its `verts[1]` in the chain's direction.
    std::vector<Edge*> edges;
    float length = 0;
    Color color;
    bool loop = false;    ///< It ran into a vertex that was already taken.
    bool puddle = false;  ///< A closed shore round water inland.
  };

  static constexpr float kSpacing = 0.5f;
  static constexpr float kLandingRadius = 0.1f;

  Routine<GenInfo> OnIslandProcess(Ref<Island> island, const SavedWave& savedWave) override;
  /// The processing step without an island: `village` may be none.
  Routine<GenInfo> Build(Ref<NavigationMesh> mesh, float minimumBeach, Ref<Village> village);

  /// The landing positions of every beach that is not a puddle, in beach order.
  std::vector<Beach::Pos> GetBeachPositions(float spacing) const;
  /// Whether a ball of `radius` can come in from far out at sea, along `dir` reversed, to within
  /// 0.2 of the position without meeting the island.
  static bool RadiusCheck(const NavPos& navPos, Vec3 dir, float radius);

  /// Chains the beach edges from `start` through the vertices still in `pool`, taking them out.
  static std::shared_ptr<Beach> MakeBeach(Vert* start, std::vector<Vert*>& pool);
  /// Whether a closed chain has the walkable ground outside it, as round a pond.
  static bool IsPuddle(const Beach& beach);

  void OnDrawGizmos() override;

  std::vector<std::shared_ptr<Beach>> beaches;
  float beachLength = 0;      ///< What validated: 0.5 for each position with a free approach.
  float potentialLength = 0;  ///< All beaches together, puddles included.

 private:
  static void Extend(Beach& beach, Vert* from, bool forward, std::vector<Vert*>& pool);

  Ref<Village> village;
};

}  // namespace skerwind

#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace skerwind {

class NavigationMesh;
class NavPos;
struct Pipe;
struct Vert;

/// Walking distance and direction over a whole navigation mesh toward a set of seed vertices.
/// Computed to the end when made, and never changed. Positions on another mesh read as 100 away.
class DistanceField {
 public:
  struct FlowContent {
    Vec3 direction{0};  ///< Toward the seeds; of length min(1, distance).
    float distance = 0;
    bool hasDistance = false;
    void Reset();
  };

  /// What a position off this field's mesh reads as its distance.
  static constexpr float kElsewhere = 100;

  DistanceField(const NavigationMesh& mesh, const std::vector<int>& seeds, std::string name);
  DistanceField(const NavigationMesh& mesh, int seed, std::string name);

  const std::string& ToString() const { return name; }

  float GetDistance(const Vert* vert) const;
  float GetDistance(const FlowContent& content) const { return content.distance; }
  Vec3 GetDirection(const Vert* vert) const;
  float SampleDistance(const Vert* vert) const;
  float SampleDistance(const NavPos& navPos) const;
  Vec3 SampleDirection(const NavPos& navPos) const;
  void Sample(const NavPos& navPos, Vec3& direction, float& distance) const;
  /// Border edges cost a fifth more, so paths keep off the lips.
  static float GetCost(const Pipe* pipe);

  std::string name;
  std::vector<FlowContent> flowContents;  ///< By vertex index.

 private:
  void MaybeInitializeFlow();
  void SeedQueue(std::vector<Pipe*>& queue);
  void SetFirstRing(std::vector<Pipe*>& queue);
  void Sweep(std::vector<Pipe*>& queue);
  void SetDirections();
  bool OnMesh(const NavPos& navPos) const;

  Ref<NavigationMesh> navMesh;
};

}  // namespace skerwind

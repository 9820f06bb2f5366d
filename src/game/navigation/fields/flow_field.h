#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/navigation/mesh/nav_pos.h"

namespace skerwind {

class Agent;
class AgentComponent;
class Brain;
class NavigationMesh;
struct Vert;

namespace triflow {

/// Something that reports itself to a faction's presence field: a unit or a longship.
class ITriFlowObject {
 public:
  virtual ~ITriFlowObject() = default;
  /// The unit loop's news that `other`, of the other side, has this as its nearest enemy.
  virtual void OnProximity(Ref<Agent> other) {}
  /// This entity as a unit's brain, or null when it is none. Units ask it of their nearest enemy
  /// many times a frame, so it is answered here rather than by a cast.
  virtual Brain* AsBrain() { return nullptr; }
};

/// The record of one reporting entity, carried through the field to the vertices it is nearest.
struct Data {
  Data() = default;
  Data(Ref<ITriFlowObject> entity, NavPos navPos, bool dangerous, bool hittable, float distance,
       Vec3 dir, float amount);
  Data(Ref<ITriFlowObject> entity, NavPos navPos, bool dangerous, bool hittable, float distance,
       float amount);
  static Data Empty();

  /// The entity is set and still alive.
  bool Valid() const { return static_cast<bool>(entity); }
  /// The entity when it is part of a unit.
  Ref<AgentComponent> agentComponent() const;
  /// The unit the entity is part of, while it lives.
  Ref<Agent> agent() const;
  /// The entity when it is a unit's brain.
  Ref<Brain> brain() const;

  Ref<ITriFlowObject> entity;
  NavPos navPos;
  bool dangerous = false;
  bool hittable = false;
  float distance = 0;  ///< Added to every path length from this entity.
  Vec3 dir{0};
  float amount = 0;
};

struct Addition {
  explicit Addition(const Data& data) : data(data) {}
  Data data;
};

/// What the field knows at one vertex.
struct Content {
  // What a unit's sample reads comes first, `occupied` with it: two lines of a vertex, not three.
  Vec3 direction{0};
  float distance = 0;
  float newDistance = 0;
  float amount = 0;
  bool occupied = false;  ///< A report set it directly in this step.
  Data data;
  Data newData;
  Vec3 inVector{0};  ///< The step its path takes.

  void Clear(float maxDistance);
  /// Readies the vertex for a step: `empty` is `Data::Empty()`, made once for the whole field.
  void Decay(float maxDistance, float ratioRemain, const Data& empty) {
    occupied = false;
    inVector = Vec3(0);
    newDistance = maxDistance;
    newData = empty;
    amount *= ratioRemain;
    direction = Vec3(0);
  }
  /// Both sides of the same kind: the field's directions lean only between such vertices.
  bool Comparable(const Content& other) const {
    return data.dangerous == other.data.dangerous && data.hittable == other.data.hittable;
  }
};

/// A faction's presence over a navigation mesh: for each vertex the path distance and way to the
/// nearest of its entities, and how much of it stands near. Positions off the mesh read as far.
class FlowField {
 public:
  static constexpr float kMaxDistance = 1000000;
  static constexpr float kScale = 100000;  ///< The full-scale amount.

  explicit FlowField(const NavigationMesh& mesh);

  void CopyFrom(const FlowField& other);
  /// Trades contents with a field of the same mesh.
  void SwapContents(FlowField& other) { flowContents.swap(other.flowContents); }
  void Clear();
  Content GetClosestFlowContent(const NavPos& p) const;

  Data SampleData(const Vert* vert) const;
  Vec3 SampleDirection(const Vert* vert) const;
  float SampleDistance(const Vert* vert) const;
  float SampleAmount(const Vert* vert) const;

  Data SampleData(const NavPos& p) const;
  Vec3 SampleDirection(const NavPos& p) const;
  float SampleDistance(const NavPos& p) const;
  float SampleAmount(const NavPos& p) const;
  /// How units find their nearest enemy. `data` comes in as the record of the last sample and
  /// leaves as this one's; `dist` keeps its incoming value where the result is NaN, `dir` where any
  /// part of it is not finite.
  void SampleFullData(const NavPos& p, float& dist, Vec3& dir, Data& data) const;
  /// As above from an empty record, handing back the unit the nearest record belongs to.
  void SampleFullData(const NavPos& p, float& dist, Vec3& dir, Ref<Agent>& agent) const;

  const NavigationMesh* navMesh;
  std::vector<Content> flowContents;  ///< By vertex index.

 private:
  bool OnMesh(const NavPos& p) const;
  const Content& At(const Vert* v) const;
  /// The content of the corner of `p`'s triangle that is nearest by distance and place.
  const Content& Closest(const NavPos& p) const;
  void CorrectAtBorder(const NavPos& p, Vec3& d) const;
};

}  // namespace triflow
}  // namespace skerwind

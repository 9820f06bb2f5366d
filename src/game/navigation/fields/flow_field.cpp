/*
 * Keeps, for each vertex of a mesh, the distance and way to an entity, that entity's record and an
 * amount, and answers questions about them at vertices and between them. Inside a triangle,
 * Closest picks the corner whose record counts, and the near blends leave out corners that do not
 * go along with it. CorrectAtBorder then turns ways that lead over a border. Positions off the
 * mesh get an empty or farthest answer, and blends that fail to give a number are replaced before
 * they leave.
 */
#include "game/navigation/fields/flow_field.h"

#include <cmath>

#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/units/agent_component.h"
#include "game/units/brain.h"

namespace skerwind::triflow {
namespace {

// Nearer than this, a sample follows the entities themselves rather than the vertex blend.
constexpr float kNearDistance = 6;

/// A way is a result only when every part of it is a number. Where the corners that a blend takes
/// weigh nothing together, as a unit pressed into a border corner has them (one a hair above
/// nothing, the other as far below), the blend divides by zero and runs to infinity, which turns
/// into NaN as soon as anyone makes a unit way of it.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Data::Data(Ref<ITriFlowObject> entity, NavPos navPos, bool dangerous, bool hittable, float distance,
           Vec3 dir, float amount)
    : entity(entity),
      navPos(navPos),
      dangerous(dangerous),
      hittable(hittable),
      distance(distance),
      dir(dir),
      amount(amount) {}

Data::Data(Ref<ITriFlowObject> entity, NavPos navPos, bool dangerous, bool hittable, float distance,
           float amount)
    : Data(entity, navPos, dangerous, hittable, distance, Vec3(0), amount) {}

// An empty record has no entity and lies at the far distance, but its amount is 1, not 0.
Data Data::Empty() { return Data({}, NavPos::Empty(), false, false, kNavFar, 1); }

Ref<AgentComponent> Data::agentComponent() const { return entity.As<AgentComponent>(); }

Ref<Agent> Data::agent() const {
  // An entity that is not an agent component yields an empty agent.
  const Ref<AgentComponent> component = agentComponent();
  return component ? component->agent() : Ref<Agent>();
}

Ref<Brain> Data::brain() const {
  ITriFlowObject* object = entity.Get();
  return object ? object->AsBrain() : nullptr;
}

void Content::Clear(float maxDistance) {
  amount = 0;
  direction = Vec3(0);
  // The current and the `new` values are reset together, so neither keeps an entity from before.
  distance = newDistance = maxDistance;
  data = newData = Data::Empty();
  occupied = false;
  inVector = Vec3(0);
}

FlowField::FlowField(const NavigationMesh& mesh) : navMesh(&mesh), flowContents(mesh.verts.size()) {
  Clear();
}

// Copies the contents but not the mesh, so both fields should belong to the same mesh for the
// vertex indices to mean the same.
void FlowField::CopyFrom(const FlowField& other) {
  if (flowContents.size() != other.flowContents.size()) {
    flowContents.resize(other.flowContents.size());
  }
  std::copy(other.flowContents.begin(), other.flowContents.end(), flowContents.begin());
}

void FlowField::Clear() {
  for (Content& content : flowContents) content.Clear(kMaxDistance);
}

bool FlowField::OnMesh(const NavPos& p) const {
  // The second test keeps a position without a mesh from matching a field without one.
  return p.GetNavigationMesh() == navMesh && navMesh;
}

const Content& FlowField::At(const Vert* v) const { return flowContents[v->index]; }

Content FlowField::GetClosestFlowContent(const NavPos& p) const { return Closest(p); }

const Content& FlowField::Closest(const NavPos& p) const {
  const Tri* tri = p.GetTri();
  const Vec3 pos = p.Pos();
  const Content* result = &At(tri->verts[0]);
  float best = kNavFar;
  for (int i = 0; i < 3; ++i) {
    const Content& c = At(tri->verts[i]);
    // Adds the squared distance from the corner to the corner's own value: a corner at 3 that is 1
    // away scores 4 and beats one at 2 that is 2 away, which scores 6. If no score gets below the
    // far limit, the first corner stands.
    const float score = c.distance + SqrDistance(tri->verts[i]->pos, pos);
    if (score < best) {
      result = &c;
      best = score;
    }
  }
  return *result;
}

Data FlowField::SampleData(const Vert* v) const { return At(v).data; }
Vec3 FlowField::SampleDirection(const Vert* v) const { return At(v).direction; }
float FlowField::SampleDistance(const Vert* v) const { return At(v).distance; }
float FlowField::SampleAmount(const Vert* v) const { return At(v).amount / kScale; }

Data FlowField::SampleData(const NavPos& p) const {
  if (!OnMesh(p)) return Data::Empty();
  return Closest(p).data;
}

void FlowField::CorrectAtBorder(const NavPos& p, Vec3& d) const {
  const Tri* tri = p.GetTri();
  // A negative index means the triangle has no single border edge, and the way is left as it is.
  if (tri->singleBorderIndex < 0) return;
  const Edge* edge = tri->SingleBorder();
  const float t0 = Dot(d, edge->borderVector);
  // Written as a negation so that a way that is not a number also leaves here.
  if (!(t0 < 0)) return;
  // Along the edge towards whichever end has the smaller distance.
  const Vec3 downhill =
      At(edge->Vert0()).distance > At(edge->Vert1()).distance ? edge->dir : -edge->dir;
  const float w = p.Bary()[tri->singleBorderIndex];
  // The turn grows with how hard the way presses outward and fades as w nears 1: t0 = -0.5 and w =
  // 0.2 go 0.4 of the way to downhill.
  d = Lerp(d, downhill, -t0 * (1 - w));
}

Vec3 FlowField::SampleDirection(const NavPos& p) const {
  if (!OnMesh(p)) return Vec3(0);
  const Content& k = Closest(p);
  const Vec3 b = p.Bary();
  const Vec3 pos = p.Pos();
  Vec3 acc(0);
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const Content& c = At(p.GetTri()->verts[i]);
    // Corners whose way does not share a direction with the closest corner's are left out, so
    // opposing ways do not cancel out. If the closest way is zero, every corner drops out, the sum
    // stays 0, and the final check turns the failed division into a zero way.
    if (!c.Comparable(k) || !(Dot(k.direction, c.direction) > 0)) continue;
    const float w = b[i];
    // At an occupied corner the way aims at the entity's own position, at most 1 long, instead of
    // using the stored direction.
    acc += c.occupied ? ClampLength(c.data.navPos.Pos() - pos, 1) * w : c.direction * w;
    sum += w;
  }
  // Dividing by the weights actually used makes up for corners left out.
  Vec3 d = acc / sum;
  CorrectAtBorder(p, d);
  return Finite(d) ? d : Vec3(0);
}

float FlowField::SampleDistance(const NavPos& p) const {
  if (!OnMesh(p)) return kMaxDistance;
  const Data d = SampleData(p);
  // An entity in the same triangle is measured in a straight line: 2 away with a record distance
  // of 0.5 gives 2.5. Otherwise the corners are blended.
  if (d.Valid() && d.navPos.GetTri() == p.GetTri()) {
    return d.distance + Distance(p.Pos(), d.navPos.Pos());
  }
  const Vec3 b = p.Bary();
  const auto& v = p.GetTri()->verts;
  return b[0] * At(v[0]).distance + b[1] * At(v[1]).distance + b[2] * At(v[2]).distance;
}

float FlowField::SampleAmount(const NavPos& p) const {
  if (!OnMesh(p)) return 0;
  const Vec3 b = p.Bary();
  float s = 0;
  for (int i = 0; i < 3; ++i) s += At(p.GetTri()->verts[i]).amount * b[i];
  // Tested before clamping, so a failed blend reads as no amount.
  if (std::isnan(s)) return 0;
  return Clamp01(s / kScale);
}

void FlowField::SampleFullData(const NavPos& p, float& dist, Vec3& dir, Data& data) const {
  if (!OnMesh(p)) {
    dir = Vec3(0);
    dist = kMaxDistance;
    data = Data::Empty();
    return;
  }
  // The incoming distance and way serve as the fallback when the blend gives no usable number, so
  // callers must set both beforehand.
  const float incomingDist = dist;
  const Vec3 incomingDir = dir;
  const Data record = data;
  dist = 0;
  dir = Vec3(0);
  const Tri* tri = p.GetTri();
  const Vec3 b = p.Bary();
  const Content* chosen = &At(tri->verts[0]);
  // The first corner's distance picks the method: below 6 the closest corner and any occupied ones
  // steer the result, from 6 up all three corners are blended plainly.
  if (At(tri->verts[0]).distance < kNearDistance) {
    const Content& closest = Closest(p);
    chosen = &closest;
    const Vec3 pos = p.Pos();
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
      const Content& c = At(tri->verts[i]);
      if (!c.Comparable(closest) || !(Dot(closest.direction, c.direction) > 0)) continue;
      const float w = b[i];
      if (c.occupied) {
        Vec3 v = c.data.navPos.Pos() - pos;
        const float m = Length(v);
        if (m > 1) v /= m;
        dist += w * (m + record.distance);
        dir += v * w;
      } else {
        dist += w * c.distance;
        dir += c.direction * w;
      }
      sum += w;
    }
    dir /= sum;
    if (record.Valid() && record.navPos.GetTri() == tri) {
      dist = Distance(pos, record.navPos.Pos()) + record.distance;
    } else {
      dist /= sum;
    }
  } else {
    float best = kNavFar;
    for (int i = 0; i < 3; ++i) {
      const Content& c = At(tri->verts[i]);
      dist += b[i] * c.distance;
      dir += c.direction * b[i];
      // Far away the record comes from the corner with the smallest distance, without regard to
      // where in the triangle the position lies.
      if (c.distance < best) {
        chosen = &c;
        best = c.distance;
      }
    }
  }
  data = chosen->data;
  CorrectAtBorder(p, dir);
  if (std::isnan(dist)) dist = incomingDist;
  // Checked after the border correction, so whatever that produces is covered too.
  if (!Finite(dir)) dir = incomingDir;
}

void FlowField::SampleFullData(const NavPos& p, float& dist, Vec3& dir, Ref<Agent>& agent) const {
  Data record;
  SampleFullData(p, dist, dir, record);
  // Empty when the position is off the mesh or the chosen entity has no agent.
  agent = record.agent();
}

}  // namespace skerwind::triflow

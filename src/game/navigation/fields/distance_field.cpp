/*
 * Spreads walking distance outward from seed vertices over a whole mesh, then turns the slopes
 * into directions. The constructor runs every stage, and each needs the one before: SeedQueue
 * gathers the pipes leaving the seeds, cheapest first, SetFirstRing settles the seeds' neighbours,
 * Sweep carries distances on to the rest, and SetDirections reads the finished distances. The
 * samplers afterwards only read, blending a triangle's corners by barycentric weight. The working
 * queue and heap belong to the thread, so they are emptied around each build.
 */
#include "game/navigation/fields/distance_field.h"

#include <algorithm>
#include <limits>

#include "game/navigation/mesh/nav_pos.h"
#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {
namespace {

// A border edge of length 2 costs 2.4.
constexpr float kBorderCost = 1.2f;
// A border vertex whose better neighbour lies along the border keeps at least this much of its
// direction pointing into the mesh.
constexpr float kInwardMinimum = 0.05f;

/// One queue for all fields of a thread: spots make hundreds of them on entering an island, side
/// by side.
std::vector<Pipe*>& SharedQueue() {
  thread_local std::vector<Pipe*> queue;
  return queue;
}

/// What `DistanceField::GetCost` gives for the pipe of `link`.
float LinkCost(const NavigationMesh::Link& link) {
  // The factor must match the one in GetCost, or the first ring and the sweep would measure the
  // same edge differently.
  return link.length * (link.border ? kBorderCost : 1);
}

}  // namespace

void DistanceField::FlowContent::Reset() {
  direction = Vec3(0);
  // Infinity marks a vertex not yet reached, so the first finite distance offered in Sweep wins.
  distance = std::numeric_limits<float>::infinity();
  hasDistance = false;
}

DistanceField::DistanceField(const NavigationMesh& mesh, const std::vector<int>& seeds,
                             std::string name)
    : name(std::move(name)), navMesh(const_cast<NavigationMesh*>(&mesh)) {
  flowContents.resize(mesh.verts.size());
  for (FlowContent& content : flowContents) content.Reset();
  // A seed index outside the mesh throws from `at`, and a repeated seed changes nothing. With no
  // seeds at all, every vertex stays at infinity with a zero direction.
  for (const int seed : seeds) {
    FlowContent& content = flowContents.at(seed);
    content.direction = Vec3(0);
    content.distance = 0;
    content.hasDistance = true;
  }
  MaybeInitializeFlow();
}

DistanceField::DistanceField(const NavigationMesh& mesh, int seed, std::string name)
    : DistanceField(mesh, std::vector<int>{seed}, std::move(name)) {}

float DistanceField::GetCost(const Pipe* pipe) {
  return pipe->edge->length * (pipe->edge->border ? kBorderCost : 1);
}

void DistanceField::MaybeInitializeFlow() {
  std::vector<Pipe*>& queue = SharedQueue();
  queue.clear();
  // Empties the shared queue on every way out, exceptions included, so no pipe pointers of this
  // mesh linger in it.
  struct Cleared {
    std::vector<Pipe*>& queue;
    ~Cleared() { queue.clear(); }
  } cleared{queue};
  SeedQueue(queue);
  SetFirstRing(queue);
  Sweep(queue);
  SetDirections();
}

void DistanceField::SeedQueue(std::vector<Pipe*>& queue) {
  const NavigationMesh& mesh = *navMesh;
  for (size_t i = 0; i < flowContents.size(); ++i) {
    if (!flowContents[i].hasDistance) continue;
    for (Pipe* pipe : mesh.verts[i]->pipes) {
      // Pipes between two seeds are left out, which keeps both seeds at 0.
      if (flowContents[pipe->OutVert()->index].hasDistance) continue;
      const float cost = GetCost(pipe);
      // Inserting before the first costlier pipe keeps the queue ascending, with equals in order
      // of arrival: into 1, 2, 3 a new 2 goes just before the 3.
      auto at = std::ranges::find_if(queue, [cost](const Pipe* p) { return GetCost(p) > cost; });
      queue.insert(at, pipe);
    }
  }
}

void DistanceField::SetFirstRing(std::vector<Pipe*>& queue) {
  for (size_t k = 0; k < queue.size(); ++k) {
    const Pipe* pipe = queue[k];
    const Vert* out = pipe->OutVert();
    // The queue ascends by cost, so the first pipe to reach a vertex is the cheapest from any seed
    // and later ones to it are dropped. Only entries behind `k` are erased, so the index stays
    // valid.
    queue.erase(std::remove_if(queue.begin() + static_cast<std::ptrdiff_t>(k) + 1, queue.end(),
                               [out](const Pipe* p) { return p->OutVert() == out; }),
                queue.end());
    FlowContent& content = flowContents[out->index];
    // Points back to the seed, and later serves as the starting value of the sum in SetDirections.
    content.direction = -pipe->Dir() * pipe->edge->length;
    content.distance = GetCost(pipe);
    content.hasDistance = true;
  }
}

void DistanceField::Sweep(std::vector<Pipe*>& queue) {
  // The nearest vertex not yet swept from goes next; of equals, the one queued first. A vertex
  // queued again after it came nearer is swept from once, at its newest distance.
  struct Waiting {
    float distance;
    uint32_t order;
    uint32_t vert;
    bool operator<(const Waiting& other) const {
      return distance != other.distance ? distance > other.distance : order > other.order;
    }
  };
  thread_local std::vector<Waiting> heap;
  heap.clear();
  uint32_t order = 0;
  // The first ring goes in with key 0, so it is swept before anything found later, in queue order.
  // Equal keys with rising order already form a valid heap, which is why no make_heap is needed.
  for (const Pipe* pipe : queue) heap.push_back({0, order++, pipe->OutVert()->index});
  const std::vector<NavigationMesh::Link>& links = navMesh->flowLinks;
  // The links of vertex v run from starts[v] up to, but not including, starts[v + 1], so the table
  // holds one entry more than there are vertices.
  const uint32_t* starts = navMesh->flowLinkStart.data();
  FlowContent* contents = flowContents.data();
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end());
    const Waiting taken = heap.back();
    heap.pop_back();
    const float d = contents[taken.vert].distance;
    // Skips an outdated entry: a vertex queued at 5 and then at 4 is swept at 4, and the entry of
    // 5 finds d = 4 and is dropped. First ring entries carry 0 and so are never dropped here.
    if (d < taken.distance) continue;
    for (uint32_t k = starts[taken.vert], end = starts[taken.vert + 1]; k < end; ++k) {
      const NavigationMesh::Link& link = links[k];
      FlowContent& far = contents[link.out];
      const float cost = LinkCost(link);
      const float n = d + cost;
      // Only a strict gain is queued; equal distances would otherwise go round without end.
      if (!(n < far.distance)) continue;
      far.distance = n;
      far.hasDistance = true;
      heap.push_back({n, order++, link.out});
      std::push_heap(heap.begin(), heap.end());
    }
  }
}

void DistanceField::SetDirections() {
  const NavigationMesh& mesh = *navMesh;
  for (size_t i = 0; i < flowContents.size(); ++i) {
    const Vert* vert = mesh.verts[i];
    FlowContent& content = flowContents[i];
    const float d = content.distance;
    if (!content.hasDistance) {
      content.direction = Vec3(0);
      continue;
    }
    Vec3 g = content.direction;
    for (uint32_t k = mesh.flowLinkStart[i], end = mesh.flowLinkStart[i + 1]; k < end; ++k) {
      const NavigationMesh::Link& link = mesh.flowLinks[k];
      // A neighbour nearer by 2 pulls the way towards itself, and one farther by 1 pushes it away,
      // each scaled by the link's weight.
      g += link.dir * link.weight * (d - flowContents[link.out].distance);
    }
    if (vert->border && !vert->pipes.empty()) {
      const Pipe* first = vert->pipes.front();
      const Pipe* last = vert->pipes.back();
      const float a = flowContents[first->OutVert()->index].distance;
      const float b = flowContents[last->OutVert()->index].distance;
      auto keepInward = [&g, d](const Pipe* along, float nearer) {
        // The edge's direction turned a quarter in the horizontal plane: (1, 0, 0) gives (0, 0,
        // -1). It uses the edge's own direction rather than the pipe's, so the side it points to
        // does not depend on which end the pipe starts from.
        const Vec3 u = Normalized(Vec3(along->edge->dir.z, 0, -along->edge->dir.x));
        // With g at -0.2 along u, t is -0.25 and the correction brings it to exactly 0.05.
        const float t = Dot(g, u) - kInwardMinimum;
        if (t < 0) g -= t * u;
        // The uphill neighbours inside can outweigh the one downhill along the border and turn
        // the way back from it. The way then goes down the border edge, as its slope says: two
        // border corners that each led back to the other would hold a walker between them.
        const Vec3 e = Normalized(Vec3(along->Dir().x, 0, along->Dir().z));
        // Both callers pass a `nearer` below d, so the new part along the edge is above zero. With
        // d = 3, nearer = 2 and length 2 the slope is 0.5; a `toward` of -0.4 gains 0.9 and
        // becomes 0.5.
        if (const float toward = Dot(g, e); toward <= 0)
          g += (std::min(1.0f, (d - nearer) / along->edge->length) - toward) * e;
      };
      if (a < b && a < d) {
        keepInward(first, a);
      } else if (b < a && b < d) {
        keepInward(last, b);
      } else if (const float t = Dot(g, vert->BorderVector()); t < 0) {
        // Neither border neighbour is both the nearer of the two and downhill, so just the part
        // running against the border vector is taken out.
        g -= t * vert->BorderVector();
      }
    }
    // Beyond distance 1 the way has unit length; closer in it shrinks with the distance and
    // reaches zero at a seed.
    content.direction = Normalized(g) * std::min(1.0f, d);
  }
}

float DistanceField::GetDistance(const Vert* vert) const {
  // The index is used unchecked, so the vertex must belong to this field's mesh; SampleDistance is
  // the variant that tests it.
  return flowContents[vert->index].distance;
}

Vec3 DistanceField::GetDirection(const Vert* vert) const {
  return flowContents[vert->index].direction;
}

float DistanceField::SampleDistance(const Vert* vert) const {
  if (vert->NavMesh() != navMesh.Get() || !navMesh) return kElsewhere;
  return GetDistance(vert);
}

bool DistanceField::OnMesh(const NavPos& navPos) const {
  return navMesh && navPos.GetNavigationMesh() == navMesh.Get();
}

float DistanceField::SampleDistance(const NavPos& navPos) const {
  if (!OnMesh(navPos)) return kElsewhere;
  const Vec3 b = navPos.Bary();
  const auto& corners = navPos.GetTri()->verts;
  // Weights 0.5, 0.25, 0.25 over distances 2, 4, 6 give 3.5.
  return b[0] * GetDistance(corners[0]) + b[1] * GetDistance(corners[1]) +
         b[2] * GetDistance(corners[2]);
}

Vec3 DistanceField::SampleDirection(const NavPos& navPos) const {
  if (!OnMesh(navPos)) return Vec3(0);
  const Vec3 b = navPos.Bary();
  const auto& corners = navPos.GetTri()->verts;
  // The blend is not normalized again, so corners that disagree give a shorter way.
  return b[0] * GetDirection(corners[0]) + b[1] * GetDirection(corners[1]) +
         b[2] * GetDirection(corners[2]);
}

// Gives what the two separate samplers give, with one mesh test and one barycentric lookup.
void DistanceField::Sample(const NavPos& navPos, Vec3& direction, float& distance) const {
  if (!OnMesh(navPos)) {
    direction = Vec3(0);
    distance = kElsewhere;
    return;
  }
  const Vec3 b = navPos.Bary();
  direction = Vec3(0);
  distance = 0;
  for (int k = 0; k < 3; ++k) {
    const FlowContent& content = flowContents[navPos.GetTri()->verts[k]->index];
    direction += b[k] * content.direction;
    distance += b[k] * content.distance;
  }
}

}  // namespace skerwind

/*
 * Traces a plume through the island's wind and hands it to the shader as a small texture, then
 * lends a puff mesh to the renderer while the island is occupied. The first entry walks each
 * ribbon into a static node grid, then packs that grid into texels scaled to the plume's box. The
 * texture stays with the smoke until it is destroyed, whereas the mesh goes back on every leave.
 * Both return to static stacks that all smokes share, so one smoke may receive what another has
 * used.
 */
#include "game/world/wind/wind_smoke.h"

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/texture.h"
#include "engine/math/random.h"
#include "game/foundation/math/extra_math.h"
#include "game/gameflow/island/island.h"
#include "game/world/wind/wind.h"

namespace skerwind {

namespace {

const PropertyId kPosTexId("_PosTex");
const PropertyId kBoundsMinId("_Bounds_Min");
const PropertyId kBoundsMaxId("_Bounds_Max");
const PropertyId kTotalDistanceId("_TotalDistance");
const PropertyId kRandomId("_Random");

Color32 ToBytes(Vec3 rgb, float a) { return Color32(Color(rgb.x, rgb.y, rgb.z, a)); }

}  // namespace

DECLARE(WindSmoke) {}

std::array<std::array<WindSmoke::Node, WindSmoke::kRibbons>, WindSmoke::kNodes>&
WindSmoke::Nodes() {
  static std::array<std::array<Node, kRibbons>, kNodes> scratch{};
  return scratch;
}

void WindSmoke::FindParts() {
  mr = GetComponent<MeshRenderer>();
  if (!mr) mr = sceneObject->AddComponent<MeshRenderer>();
  mf = GetComponent<MeshFilter>();
  if (!mf) mf = sceneObject->AddComponent<MeshFilter>();
}

// A reused texture still holds its former owner's pixels until the trace calls SetPixels. Only the
// top spare is tried; if that reference is empty, a new texture is made.
Ref<PixelTexture> WindSmoke::GetTexture() {
  if (!textures.empty()) {
    const Ref<PixelTexture> spare = textures.top();
    textures.pop();
    if (spare) return spare;
  }
  const Ref<PixelTexture> made = PixelTexture::Create(kNodes, kRibbons, Color32(), "WindSmoke");
  made->wrap = TextureWrap::Clamp;
  made->filter = TextureFilter::Bilinear;
  return made;
}

// Drops empty references until it finds a live mesh, and builds one only when the stack runs out.
Ref<Mesh> WindSmoke::GetMesh() {
  while (!meshes.empty()) {
    const Ref<Mesh> spare = meshes.top();
    meshes.pop();
    if (spare) return spare;
  }
  return NewPuffMesh();
}

// All four vertices of a puff sit at the origin; what tells them apart is in the uv sets.
Ref<Mesh> WindSmoke::NewPuffMesh() {
  constexpr int kPuffs = kNodes;
  std::vector<Vec3> positions(kPuffs * 4, Vec3(0));
  std::vector<Vec2> uv0(kPuffs * 4), uv1(kPuffs * 4), uv2(kPuffs * 4), uv3(kPuffs * 4, Vec2(0));
  std::vector<int> triangles;
  for (int q = 0; q < kPuffs; ++q) {
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    // The factor 0.125 is 1 / kNodes, so it must change with kNodes. Puff 3 with r1 = 0.5 gets u =
    // 3.25 * 0.125 = 0.40625, inside column 3, which spans 0.375 to 0.5. The random half keeps u
    // between the column's left edge and its centre.
    const Vec2 column((r1 * 0.5f + static_cast<float>(q)) * 0.125f, r2);
    const float degrees = static_cast<float>(Random::Range(0, 360));
    Vec2 corner = ExtraMath::Rotate2D(Vec2(1, 1), degrees);
    const float s1 = Random::Value();
    const float s2 = Random::Value();
    for (int k = 0; k < 4; ++k) {
      const size_t v = static_cast<size_t>(q * 4 + k);
      uv0[v] = column;
      uv1[v] = corner;
      uv2[v] = Vec2(s1, s2);
      // A quarter turn: (1, 1) becomes (-1, 1), then (-1, -1), then (1, -1). The corners thus run
      // round the quad in order, as the two triangles below expect.
      corner = Vec2(-corner.y, corner.x);
    }
    const int b = q * 4;
    triangles.insert(triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  const Ref<Mesh> mesh = CreateAsset<Mesh>("SmokePuffs");
  mesh->SetVertices(positions);
  mesh->SetUvs(0, uv0);
  mesh->SetUvs(1, uv1);
  mesh->SetUvs(2, uv2);
  mesh->SetUvs(3, uv3);
  mesh->SetTriangles(triangles);
  // Set by hand, because a box taken from the vertices would be a single point at the origin.
  mesh->SetBounds(Bounds(Vec3(0, 1, 0), Vec3(100)));
  return mesh;
}

Routine<GenInfo> WindSmoke::OnIslandFirstEnter(Ref<Island> owner) {
  Ref<Wind> wind;
  if (owner) {
    wind = owner->wind ? owner->wind : owner->GetComponentInChildren<Wind>(Inactive::Include);
  }
  // An unsettled wind gets this smoke to call on later, and the routine ends before it takes a
  // texture or traces anything.
  if (wind && !wind->Settled()) {
    wind->AfterSettling(Ref<WindSmoke>(this));
    co_return;
  }
  FindParts();
  const Vec3 source = transform->Position();
  bounds = Bounds(source, Vec3(0));
  longest = 0;
  tex = GetTexture();
  auto& nodes = Nodes();
  for (int y = 0; y < kRibbons; ++y) {
    Vec3 pos = source;
    float path = 0;
    // Squaring crowds the ribbons towards the wind's path: ribbon 0 gets 0, ribbon 3 about 0.18
    // and ribbon 7 gets 1, the straight rise.
    const float t = std::pow(static_cast<float>(y) / (kRibbons - 1), 2.0f);
    for (int x = 0; x < kNodes; ++x) {
      // Stored before the step, so node 0 is the source itself. The eighth step still counts in
      // the box and the length: the straight ribbon moves 0.21 a step, its last node lies at 1.47
      // of 1.68, and its share is 0.875.
      nodes[x][y] = {pos, path};
      const Vec3 w = wind ? wind->GetWindDirectionLinear(pos) : Vec3(0);
      const auto& sample = wind ? wind->GetSite().normalOpenness : nullptr;
      const Vec3 normal = sample ? Vec3(sample(pos)) : Vec3(0);
      // Extra lift at the source, fading from 0.5 to 0 over the first 0.5 of path, so that a plume
      // without wind still leaves the ground.
      const float lift = ExtraMath::RemapValue(path, 0, 0.5f, 0.5f, 0);
      const Vec3 fast = (w + normal + kUp * lift) * 0.5f;
      const Vec3 slow(0, kRise, 0);
      const Vec3 step = (fast + (slow - fast) * t) * kStepScale;
      pos += step;
      bounds.Encapsulate(pos);
      path += Length(step);
      co_yield {"WindSmoke"};
    }
    longest = std::max(longest, path);
  }
  // Gives each axis some width. In still air the plume is a vertical line, and the remap below
  // would otherwise divide by zero in x and z.
  bounds.Expand(1);
  std::vector<Color32> texels(kNodes * kRibbons);
  const auto& traced = Nodes();
  for (int x = 0; x < kNodes; ++x) {
    for (int y = 0; y < kRibbons; ++y) {
      const Node& node = traced[x][y];
      const Vec3 rgb =
          glm::clamp(ExtraMath::RemapValue(node.pos, bounds.Min(), bounds.Max()), Vec3(0), Vec3(1));
      texels[static_cast<size_t>(x + y * kNodes)] =
          ToBytes(rgb, longest > 0 ? node.distance / longest : 0);
    }
    co_yield {"WindSmoke"};
  }
  tex->SetPixels(texels);
  mr->properties.SetTexture(kPosTexId, tex);
  mr->properties.SetVector(kBoundsMinId, Vec4(bounds.Min(), 0));
  mr->properties.SetVector(kBoundsMaxId, Vec4(bounds.Max(), 0));
  mr->properties.SetFloat(kTotalDistanceId, longest);
  mr->properties.SetFloat(kRandomId, Random::Value());
  co_yield {"WindSmoke"};
}

Routine<GenInfo> WindSmoke::OnIslandEnter(Ref<Island>) {
  FindParts();
  mf->mesh = GetMesh();
  co_yield {"WindSmoke"};
}

// Clearing the filter after the push keeps a mesh from being lent to another smoke while this one
// still draws it.
Routine<GenInfo> WindSmoke::OnIslandLeave(Ref<Island>) {
  if (mf && mf->mesh) meshes.push(mf->mesh);
  if (mf) mf->mesh = {};
  co_yield {"WindSmoke"};
}

void WindSmoke::OnDestroy() {
  if (tex) textures.push(tex);
  tex = {};
}

// May be called before any island hook has run, so it finds the renderer itself.
void WindSmoke::SetMaterialProperty(PropertyId id, float value) {
  if (!mr) FindParts();
  mr->properties.SetFloat(id, value);
}

}  // namespace skerwind

/*
 * Draws the banner as a ribbon of 13 vertex pairs laid along the nodes of its FlagPhysics.
 * OnCreate takes a mesh from the shared pool or makes one, SetHero sets picture, colour and size,
 * and LateUpdate then rebuilds the ribbon and its collider. Nothing is drawn anew until SetHero
 * has given a sprite. The vertex arrays are static and shared by all banners, so what UpdateArrays
 * writes must be used before another banner runs it.
 */
#include "game/heroes/banner/flag_mesh.h"

#include <cmath>

#include "engine/core/clone.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/physics/collider.h"
#include "game/foundation/debug/scoped_profiler.h"
#include "game/heroes/banner/flag_physics.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"

namespace skerwind {

DECLARE(FlagMesh) { FIELDS(mf, mr, mirrorMr, flagPhysics, boxCollider, worldScale); }

namespace {

// A cubic curve from p0 at t = 0 to p3 at t = 1. The four weights add up to 1; at t = 0.5 they are
// 1/8, 3/8, 3/8 and 1/8.
Vec3 Bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

void FlagMesh::OnCreate() {
  if (!mf) mf = GetComponent<MeshFilter>();
  if (!mr) mr = GetComponent<MeshRenderer>();
  if (!boxCollider) boxCollider = GetComponentInChildren<BoxCollider>(Inactive::Include);
  if (!flagPhysics) flagPhysics = GetComponent<FlagPhysics>();
  // The shared index list and mirror material are made together, once, by the first banner with a
  // material. Segment k joins pairs k and k + 1 with two triangles, then the same two wound the
  // other way so both sides show: k = 1 gives 2, 3, 4, 4, 3, 5 for the front.
  if (!mirrorMaterial && mr && mr->GetMaterial()) {
    for (int k = 0; k < kSegments; ++k) {
      const int v = 2 * k;
      const int front[] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
      const int back[] = {v, v + 2, v + 1, v + 2, v + 3, v + 1};
      for (int i = 0; i < 6; ++i) {
        tris[12 * k + i] = front[i];
        tris[12 * k + 6 + i] = back[i];
      }
    }
    mirrorMaterial = Instantiate(mr->GetMaterial());
    mirrorMaterial->SetKeyword("_MIRROR_ON");
  }
  // Meshes of a world that has since been reset are gone from the pool's handles.
  while (!mesh && !meshes.empty()) {
    mesh = meshes.back();
    meshes.pop_back();
  }
  if (!mesh) {
    mesh = CreateAsset<Mesh>();
    mesh->SetVertices(verts);
    mesh->SetTriangles(tris);
    // Placed by its texture coordinates, so its own box means nothing: it is never culled.
    mesh->SetBounds(Bounds(Vec3(0), Vec3(10000)));
  }
  if (mf) mf->mesh = mesh;
  if (mirrorMaterial) {
    const Ref<SceneObject> mirror = SceneObject::Create("Mirror", transform);
    mirror->layer = sceneObject->layer;
    mirror->AddComponent<MeshFilter>()->mesh = mesh;
    mirrorMr = mirror->AddComponent<MeshRenderer>();
    mirrorMr->SetMaterial(mirrorMaterial);
  }
}

void FlagMesh::OnDestroy() {
  // The mesh goes back to the pool for the next banner, whose OnCreate looks there first.
  if (mesh) meshes.push_back(mesh);
  mesh = {};
}

void FlagMesh::SetHero(const HeroDefinition& hero) {
  const ScopedProfiler profiler("FlagMesh.SetHero");
  const Ref<Sprite> flag = hero.monoHero ? hero.monoHero->flag() : Ref<Sprite>();
  if (!flag || flag == sprite) return;
  colors.fill(Color32(hero.GetColor()));
  block.SetTexture("_MainTex", flag->GetTexture());
  const Rect uvRect = flag->UvRect();
  block.SetVector("_FlagRect", Vec4(uvRect.x, uvRect.y, uvRect.width, uvRect.height));
  if (mr) mr->properties = block;
  if (mirrorMr) mirrorMr->properties = block;
  sprite = flag;
  const Rect local = flag->LocalRect();
  spriteBounds = {Rect(local.Min() * worldScale, local.Size() * worldScale), flag->UvRect()};
  if (boxCollider) {
    // The box hangs from the origin: down by the height and out by 0.7 of the width. A banner 2
    // wide and 1 high gets centre (0, -0.5, 0.7) and size (0.1, 1, 1.4), the 0.1 being its
    // thickness.
    const Vec3 c(0, -spriteBounds.v.height, 0.7f * spriteBounds.v.width);
    boxCollider->SetCenter(c * 0.5f);
    boxCollider->SetSize(glm::abs(c) + Vec3(0.1f, 0, 0));
  }
  UpdateArrays();
  if (mesh) {
    mesh->SetUvs(0, uvs);
    mesh->SetColors(colors);
  }
}

// Even vertices form the lower edge and odd ones the upper, the order the index list relies on.
// `top` shifts both along `up`, so the height between them stays the same.
void FlagMesh::PlacePair(int pair, Vec3 point, Vec3 up, float textureX, float height, float top) {
  verts[2 * pair] = point - up * height + up * top;
  verts[2 * pair + 1] = point + up * top;
  uvs[2 * pair] = Vec2(textureX, spriteBounds.uv.y);
  uvs[2 * pair + 1] = Vec2(textureX, spriteBounds.uv.YMax());
}

void FlagMesh::UpdateArrays() {
  const float W = spriteBounds.v.width, H = spriteBounds.v.height;
  const Rect& R = spriteBounds.uv;
  // Both widths are divisors below, so an unset or empty picture leaves the arrays untouched.
  if (W <= 0 || R.width <= 0) return;
  const Vec2 texel = sprite && sprite->GetTexture() ? sprite->GetTexture()->TexelSize() : Vec2(0);
  const Vec4 border = sprite ? sprite->Border() : Vec4(0);
  // Turns the sprite's left border from pixels into world units. A border of 10 with a texel of
  // 0.01, a texture width of 0.5 and W = 2 gives 0.4.
  const float hoist = border.x * texel.x / R.width * W;
  const float top = border.w * texel.y / R.height * H;
  Vec3 p0 = transform->Position();
  Vec3 u0 = transform->Up();
  const std::vector<FlagPhysics::Node> empty;
  const std::vector<FlagPhysics::Node>& nodes = flagPhysics ? flagPhysics->nodes : empty;

  // Without a trail all pairs lie on one spot, and the ribbon has no area.
  if (nodes.empty()) {
    for (int i = 0; i <= kSegments; ++i) PlacePair(i, p0, u0, R.XMax(), H, top);
    return;
  }
  // Each curve ends halfway to its node, so a sixth of the full way is a third of the first curve.
  // Later curves start with the `third` that the one before ended on, which keeps the ribbon free
  // of kinks at the joints.
  Vec3 handle = (nodes.front().pos - p0) / 6.0f;
  // Counting starts at the border's width, so the first pair shows the picture from just past the
  // border.
  float length = hoist;
  int pair = 0;
  Vec3 previous = p0;
  // One and a half times an even share: about 8 steps cover the cloth, and the other pairs serve
  // the extra ones laid where each new curve starts.
  const float step = (W - hoist) / kSegments * 1.5f;
  for (const FlagPhysics::Node& node : nodes) {
    const Vec3 third = (node.pos - p0) / 3.0f;
    const Vec3 p3 = (p0 + node.pos) * 0.5f;
    const Vec3 u3 = (u0 + node.up) * 0.5f;
    const Vec3 p1 = p0 + handle;
    const Vec3 p2 = p3 - third;
    const float chord = Length(p0 - p3);
    for (float t = 0; t < 1;) {
      const Vec3 ut = LerpUnclamped(u0, u3, t);
      const Vec3 q = Bezier(p0, p1, p2, p3, t);
      length += Length(q - previous);
      if (length > W) {
        // Backs up by the overshoot so the cloth ends at exactly W. With length 2.1, W = 2 and a
        // last step of 0.3, the end lies a third of the way back, and the unused pairs gather
        // there.
        const Vec3 back = previous - q;
        const float backLength = Length(back);
        const Vec3 end = backLength > 0 ? q + back * ((length - W) / backLength) : q;
        for (int i = pair; i <= kSegments; ++i) PlacePair(i, end, ut, R.XMax(), H, top);
        return;
      }
      PlacePair(pair, q, ut, R.x + length / W * R.width, H, top);
      if (pair == kSegments) return;
      // A trail of nodes at one spot has no chord: step on to the next node.
      if (chord <= 0) break;
      t += step / chord;
      ++pair;
      previous = q;
    }
    p0 = p3;
    u0 = u3;
    handle = third;
  }
  // The trail was shorter than the cloth, so the remaining pairs gather at its end.
  for (int i = pair; i <= kSegments; ++i) PlacePair(i, p0, u0, R.XMax(), H, top);
}

// Must follow UpdateArrays, whose shared vertices it reads. The sum runs over 13 lower vertices,
// measured from that of pair 3, so dividing by 26 and doubling gives the mean offset. Depth moves
// 0.4 of the way to it on each call: from 1.0 towards 0.5 gives 0.8.
void FlagMesh::UpdateCollider() {
  if (!boxCollider) return;
  Vec3 sum(0);
  for (int i = 0; i <= kSegments; ++i) sum += verts[2 * i] - verts[2 * 3];
  const float depth = LerpUnclamped(boxCollider->Size().z, Length(sum) / 26.0f * 2, 0.4f);
  const Vec3 c(0, -spriteBounds.v.height, depth);
  boxCollider->SetCenter(c * 0.5f);
  boxCollider->SetSize(glm::abs(c) + Vec3(0.1f, 0, 0));
  const Vec3 flat(sum.x, 0, sum.z);
  // A sum with no horizontal part gives no direction to look in, so the box keeps its last
  // rotation.
  if (SqrLength(flat) > 0) boxCollider->transform->SetRotation(LookRotation(flat));
}

void FlagMesh::LateUpdate() {
  if (!sprite) return;
  UpdateArrays();
  UpdateCollider();
  const ScopedProfiler profiler("Apply arrays to mesh");
  for (int i = 0; i < kVertices; ++i) {
    uv2s[i] = Vec2(verts[i].x, verts[i].y);
    uv3s[i] = Vec2(verts[i].z, 1);
  }
  if (!mesh) return;
  mesh->SetUvs(0, uvs);
  mesh->SetUvs(1, uv2s);
  mesh->SetUvs(2, uv3s);
}

}  // namespace skerwind

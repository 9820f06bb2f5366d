#include "game/render/sprites/sprite_mesh.h"

#include <optional>

#include "engine/core/asset.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture.h"
#include "game/navigation/mesh/nav_elements.h"

namespace skerwind {

Color32 TruncateToBytes(Color color) {
  auto byte = [](float channel) {
    return static_cast<uint8_t>(static_cast<int>(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

namespace {

/// Where an upright quad cut to its sprite's ink stands: a flipped picture's ink lies mirrored
/// within the whole rectangle. None when the ink fills it, or when a corner would lie on the pivot,
/// where the shader takes it for a ground quad's.
std::optional<Rect> InkCorners(const SpriteBounds& bounds, const SpriteStampDef& stamp) {
  if (!bounds.cutsToInk) return std::nullopt;
  const Rect& v = bounds.v;
  Rect ink = bounds.inkV;
  if (stamp.flipX) ink.x = v.x + v.XMax() - ink.XMax();
  if (stamp.flipY) ink.y = v.y + v.YMax() - ink.YMax();
  for (int k = 0; k < 4; ++k) {
    if (SpriteBounds::Corner(ink, k) == kZero2) return std::nullopt;
  }
  return ink;
}

/// Where corner `k` of a quad from `left` to `right` lies across it once it moves in by the share
/// `taper[k]` of the width, measured from its own side, so that a corner that stays stays exactly.
float Across(float left, float right, int k, const Vec4& taper) {
  return k % 2 == 0 ? left + (right - left) * taper[k] : right - (right - left) * taper[k];
}

/// How far each corner of an upright quad moves in along its bottom or top, as shares of its
/// width, in the quad's corner order: the sprite's taper, turned as the stamp flips the picture.
/// None when nothing moves, or when a corner would come to lie on the pivot.
std::optional<Vec4> TaperCorners(const SpriteBounds& bounds, const SpriteStampDef& stamp) {
  Vec4 t = bounds.taper;  // the picture's bottom left, bottom right, top left, top right
  if (t == Vec4(0)) return std::nullopt;
  if (stamp.flipX) t = {t.y, t.x, t.w, t.z};
  if (stamp.flipY) t = {t.z, t.w, t.x, t.y};
  for (int k = 0; k < 4; ++k) {
    const Vec2 c = SpriteBounds::Corner(bounds.v, k);
    if (c.y == 0 && Across(bounds.v.XMin(), bounds.v.XMax(), k, t) == 0) return std::nullopt;
  }
  return t;
}

}  // namespace

SpriteStampDef::SpriteStampDef(const SpriteRenderer& renderer, NavPos navPos)
    : matrix(renderer.transform->LocalToWorld()),
      color(renderer.color),
      navPos(navPos),
      material(renderer.GetMaterial()),
      sprite(renderer.sprite),
      layer(renderer.sceneObject->layer),
      flipX(renderer.flipX),
      flipY(renderer.flipY) {}

Ref<Texture> SpriteStampDef::GetTexture() const {
  return sprite ? Ref<Texture>(sprite->GetTexture()) : Ref<Texture>();
}

int32_t SpriteStampDef::GetKey() const {
  const Ref<Texture> texture = GetTexture();
  const uint32_t sum = static_cast<uint32_t>(material ? material->InstanceId() : 0) +
                       static_cast<uint32_t>(texture ? texture->InstanceId() : 0) +
                       static_cast<uint32_t>(layer);
  return static_cast<int32_t>(sum);
}

SpriteMesh::SpriteMesh(int count) : mesh(CreateAsset<Mesh>()) { Resize(count); }

std::vector<int> SpriteMesh::GetTriangleArray(int count) {
  std::vector<int> triangles(static_cast<size_t>(count) * 6);
  for (int i = 0; i < count; ++i) {
    const int b = 4 * i;
    const size_t at = static_cast<size_t>(i) * 6;
    triangles[at + 0] = b;
    triangles[at + 1] = b + 1;
    triangles[at + 2] = b + 2;
    triangles[at + 3] = b + 2;
    triangles[at + 4] = b + 1;
    triangles[at + 5] = b + 3;
  }
  return triangles;
}

void SpriteMesh::Resize(int newCount) {
  if (newCount == count) {
    std::ranges::fill(vert, Vec3(0));
    std::ranges::fill(uv2, Vec2(0));
    mesh->Clear();
    // Unlike a bare clear, keep the quads drawable: their triangles do not change with the count.
    mesh->SetVertices(vert);
    mesh->SetTriangles(tris);
  } else {
    count = newCount;
    const size_t vertices = static_cast<size_t>(count) * 4;
    tris = GetTriangleArray(count);
    vert.assign(vertices, Vec3(0));
    norm.assign(vertices, Vec3(0));
    tan.assign(vertices, Vec4(0));
    uv.assign(vertices, Vec2(0));
    uv2.assign(vertices, Vec2(0));
    wholeHeights.assign(vertices, Vec2(0));
    wholeWidths.assign(vertices, Vec2(0));
    col.assign(vertices, Color32());
    mesh->Clear();
    mesh->SetVertices(vert);
    mesh->SetTriangles(tris);
  }
  SetFixedBounds();
}

void SpriteMesh::SetFixedBounds() { mesh->SetBounds(Bounds(Vec3(0), Vec3(kBoundsSize))); }

void SpriteMesh::SetVerts(int index, const SpriteStampDef& stamp) {
  const SpriteBounds bounds = SpriteBoundsPool::GetSpriteBoundsStatic(stamp.sprite);
  const size_t base = static_cast<size_t>(index) * 4;
  // A ground quad's corners follow the ground, where a smaller quad would lie otherwise.
  const std::optional<Rect> ink =
      cutToInk && !stamp.navPos.Valid() ? InkCorners(bounds, stamp) : std::nullopt;
  const bool cut = ink.has_value();
  const std::optional<Vec4> taper =
      taperToLine && !cut && !stamp.navPos.Valid() ? TaperCorners(bounds, stamp) : std::nullopt;
  const Rect& uvs = cut ? bounds.inkUv : bounds.uv;
  const float ua = stamp.flipX ? uvs.XMax() : uvs.XMin();
  const float ub = stamp.flipX ? uvs.XMin() : uvs.XMax();
  const float va = stamp.flipY ? uvs.YMax() : uvs.YMin();
  const float vb = stamp.flipY ? uvs.YMin() : uvs.YMax();
  // A narrowed corner reads the texel that the whole quad shows there.
  for (int k = 0; k < 4; ++k) {
    const float u = Across(ua, ub, k, taper.value_or(Vec4(0)));
    uv.at(base + static_cast<size_t>(k)) = {u, k < 2 ? va : vb};
  }
  if (stamp.navPos.Valid()) {
    SetGroundVerts(base, stamp, bounds);
  } else {
    SetUprightVerts(base, stamp, bounds, ink, taper);
  }
}

void SpriteMesh::SetGroundVerts(size_t base, const SpriteStampDef& stamp,
                                const SpriteBounds& bounds) {
  const Vec3 forward(stamp.matrix[2]);
  Color color = stamp.color;
  color.a = stamp.navPos.GetGrass();
  const Color32 bytes = TruncateToBytes(color);
  const Tri* ownTri = stamp.navPos.GetTri();
  for (int k = 0; k < 4; ++k) {
    const Vec2 c = bounds.GetUv2Corner(k);
    const Vec3 p = MultiplyPoint(stamp.matrix, Vec3(c.x, c.y, 0));
    NavPos q = stamp.navPos;
    q.MoveTo(p);
    const Vec3 surface = q.Pos();
    const Vec3 plane = ownTri->ClampToPlane(Vec2(p.x, p.z));
    const Vec3 toPlane = plane - surface;
    const float distance = Length(toPlane);
    const size_t i = base + static_cast<size_t>(k);
    vert.at(i) = distance <= kPlanePull ? plane : surface + toPlane * (kPlanePull / distance);
    norm.at(i) = q.GetNormal();
    uv2.at(i) = Vec2(0);
    col.at(i) = bytes;
    tan.at(i) = Vec4(forward, kPlanePull);
  }
}

void SpriteMesh::SetUprightVerts(size_t base, const SpriteStampDef& stamp,
                                 const SpriteBounds& bounds, const std::optional<Rect>& ink,
                                 const std::optional<Vec4>& taper) {
  const float sx = Length(Vec3(stamp.matrix[0]));
  const float sy = Length(Vec3(stamp.matrix[1]));
  const Vec3 position(stamp.matrix[3]);
  const Vec3 right(Normalized(stamp.matrix[0]));
  const Vec3 up(Normalized(stamp.matrix[1]));
  const float height = bounds.v.width * 0.5f - bounds.v.Center().y;
  const Color32 bytes = TruncateToBytes(stamp.color);
  const Vec2 whole(sy * bounds.v.YMin(), sy * bounds.v.YMax());
  for (int k = 0; k < 4; ++k) {
    const size_t i = base + static_cast<size_t>(k);
    Vec2 c = ink ? SpriteBounds::Corner(*ink, k) : bounds.GetUv2Corner(k);
    if (taper) c.x = Across(bounds.v.XMin(), bounds.v.XMax(), k, *taper);
    uv2.at(i) = {sx * c.x, sy * c.y};
    wholeHeights.at(i) = ink ? whole : Vec2(0);
    wholeWidths.at(i) = taper ? Vec2(sx * bounds.v.XMin(), sx * bounds.v.XMax()) : Vec2(0);
    vert.at(i) = position;
    norm.at(i) = right;
    tan.at(i) = Vec4(up, height);
    col.at(i) = bytes;
  }
}

void SpriteMesh::Apply() {
  mesh->SetVertices(vert);
  mesh->SetNormals(norm);
  mesh->SetTangents(tan);
  mesh->SetUvs(0, uv);
  mesh->SetUvs(1, uv2);
  if (cutToInk) mesh->SetUvs(2, wholeHeights);
  if (taperToLine) mesh->SetUvs(3, wholeWidths);
  mesh->SetColors(col);
}

void SpriteMesh::ClearVerts() {
  std::ranges::fill(vert, Vec3(0));
  std::ranges::fill(uv2, Vec2(0));
  mesh->SetVertices(vert);
  mesh->SetUvs(1, uv2);
}

void SpriteMesh::ClearVerts(int index) {
  const size_t base = static_cast<size_t>(index) * 4;
  for (size_t k = 0; k < 4; ++k) {
    vert.at(base + k) = Vec3(0);
    uv2.at(base + k) = Vec2(0);
  }
}

void SpriteMesh::DestroyMesh() {
  if (mesh) Destroy(mesh);
  mesh = {};
}

}  // namespace skerwind

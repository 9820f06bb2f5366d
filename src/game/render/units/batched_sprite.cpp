/*
 * Draws a sprite renderer's picture through a quad mesh on a child object, with a second child for
 * the reflection when the material has "_Mirror". Start-up takes a quad from a shared pool, fits
 * it to the sprite, builds the passes and switches the source renderer off. From then on the
 * setters write sprite and colour to that renderer first and then to the quad, so the renderer
 * holds the current values. Shader values go from the block to both passes, while textures are set
 * on the passes directly. Destruction puts the quad back in the pool for the next sprite.
 */
#include "game/render/units/batched_sprite.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"

namespace skerwind {

DECLARE(BatchedSprite) { FIELDS(tangentW); }
DECLARE(UpdatingBatchedSprite) { FIELDS(updateScale, updateColor); }

// Picks up changes made straight to the transform or the renderer's colour, which bypass the
// setters. The refit ends early when the corners are unchanged, but the colour is uploaded on each
// call.
void UpdatingBatchedSprite::LateUpdate() {
  if (updateScale) UpdateScale();
  if (updateColor) UploadColor();
}

namespace {

constexpr std::array<int, 6> kTriangles{0, 1, 2, 2, 1, 3};
/// Looked up once: a selection's fade commits every sprite of a squad each frame.
const PropertyId kMainTexId("_MainTex");

/// In the quad's order: (min, min), (min, max), (max, min), (max, max), each scaled.
std::array<Vec2, 4> QuadCorners(const Rect& r, Vec3 scale = Vec3(1)) {
  // A rect at (-1, 0) of size 2 by 3 with scale (2, 2, 1) has xMax 1 and yMax 3, and gives (-2,
  // 0), (-2, 6), (2, 0), (2, 6). The triangle indices rely on this order.
  const float xMax = r.x + r.width, yMax = r.y + r.height;
  return {Vec2(r.x * scale.x, r.y * scale.y), Vec2(r.x * scale.x, yMax * scale.y),
          Vec2(xMax * scale.x, r.y * scale.y), Vec2(xMax * scale.x, yMax * scale.y)};
}

/// Quads of destroyed sprites, for the next that starts.
std::vector<Ref<Mesh>>& MeshPool() {
  static std::vector<Ref<Mesh>> pool;
  return pool;
}

Ref<Mesh> TakeMesh() {
  auto& pool = MeshPool();
  while (!pool.empty()) {
    const Ref<Mesh> mesh = pool.back();
    pool.pop_back();
    // A handle whose mesh is gone is dropped and the search goes on.
    if (mesh) return mesh;
  }
  // Positions, normals and triangles are the same for every sprite, so they are written only here;
  // a pooled quad needs just its uvs, tangents and colours anew.
  const Ref<Mesh> mesh = CreateAsset<Mesh>("BatchedSprite");
  const std::array<Vec3, 4> origin{};
  const std::array<Vec3, 4> right{Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 0)};
  mesh->SetVertices(origin);
  mesh->SetNormals(right);
  mesh->SetTriangles(kTriangles);
  return mesh;
}

/// The mirrored copy of a material, one per source material, so that all mirrored sprites of one
/// material draw together. The source is held too, so that its address is never reused.
Ref<Material> MirrorMaterial(const Ref<Material>& source) {
  static std::unordered_map<const Material*, std::pair<Ref<Material>, Ref<Material>>> copies;
  // Looking up a new material makes an empty pair, and the empty copy marks the first request. The
  // copy is taken once, so later changes to the source material do not reach it.
  auto& [held, copy] = copies[source.Get()];
  if (!copy) {
    held = source;
    copy = Instantiate(source);
    copy->SetName(source->Name() + " _MIRROR_ON");
    copy->SetKeyword("_MIRROR_ON");
  }
  return copy;
}

}  // namespace

void BatchedSprite::OnCreate() { StartUp(); }

Ref<SpriteRenderer> BatchedSprite::Renderer() {
  if (!renderer) renderer = GetComponent<SpriteRenderer>();
  return renderer;
}

SpriteRenderer* BatchedSprite::FoundRenderer() {
  if (SpriteRenderer* held = renderer.Get()) return held;
  renderer = GetComponent<SpriteRenderer>();
  return renderer.Get();
}

void BatchedSprite::StartUp() {
  if (mesh) return;
  const Ref<SpriteRenderer> source = Renderer();
  if (!source) throw std::runtime_error(fmt::format("{} has no sprite renderer", Name()));
  mesh = TakeMesh();
  // A pooled quad still holds its last owner's corners, so the first fit must write them whatever
  // the remembered values say.
  cornersFitted = false;
  SetMeshToSprite(source->sprite);
  UploadColor();
  const Ref<SceneObject> child = SceneObject::Create(Name(), transform);
  child->layer = sceneObject->layer;
  child->AddComponent<MeshFilter>()->mesh = mesh;
  pass = child->AddComponent<MeshRenderer>();
  blockHandedOn = false;
  pass->materials = source->materials;
  // The fit above ran before there was a pass to take the sheet, so it is set here, and before the
  // mirror pass copies these properties.
  passSheet = fitted ? fitted->GetTexture() : nullptr;
  pass->properties.SetTexture(kMainTexId, passSheet);
  const Ref<Material> material = source->materials.empty() ? nullptr : source->materials[0];
  if (material && material->HasProperty(PropertyId("_Mirror"))) {
    // The sea's reflection: the same quad and values, drawn again with the mirrored material.
    const Ref<SceneObject> mirror = SceneObject::Create(Name() + " _MIRROR_ON", transform);
    mirror->layer = sceneObject->layer;
    mirror->AddComponent<MeshFilter>()->mesh = mesh;
    mirrorPass = mirror->AddComponent<MeshRenderer>();
    mirrorPass->materials = {MirrorMaterial(material)};
    mirrorPass->properties = pass->properties;
  }
  // Left on, the source would draw the picture a second time.
  source->SetEnabled(false);
}

void BatchedSprite::SetMeshToSprite(const Ref<Sprite>& sprite) {
  fitted = sprite;
  const Ref<Texture> sheet = sprite ? sprite->GetTexture() : nullptr;
  // Frames that share a sheet skip the texture write.
  if (!pass || sheet != passSheet) SetPassTexture(kMainTexId, sheet);
  if (!sprite) {
    // With no sprite the corner offsets all become zero, so the quad has no area. The fit is
    // marked stale so that the next sprite writes its corners again.
    const std::array<Vec2, 4> none{};
    mesh->SetUvs(1, none);
    mesh->SetUvs(2, none);
    cornersFitted = false;
    return;
  }
  mesh->SetUvs(0, QuadCorners(sprite->InkUvRect()));
  UpdateScale();
}

void BatchedSprite::UpdateScale() {
  if (!mesh) return;
  const Vec3 s = transform->WorldScale();
  const Rect v = fitted ? fitted->LocalRect() : Rect();
  const Rect ink = fitted ? fitted->InkLocalRect() : Rect();
  // The height comes from the whole rectangle, not the ink: width 2, y -0.25, no tangentW and a z
  // scale of 2 give max(1, 0.25) * 2 = 2, while y -1.5 would give 3.
  FitCorners({QuadCorners(ink, s), QuadCorners(v, s)},
             (std::max(v.width * 0.5f, -v.y) + tangentW) * s.z);
}

void BatchedSprite::FitCorners(const Corners& corners, float height) {
  // Compared as bits, so that the quad ends up exactly as written.
  if (cornersFitted && std::memcmp(&fittedCorners, &corners, sizeof(corners)) == 0 &&
      std::memcmp(&fittedHeight, &height, sizeof(height)) == 0)
    return;
  const Vec4 up(0, 1, 0, height);
  const std::array<Vec4, 4> tangents{up, up, up, up};
  mesh->SetUvs(1, corners.ink);
  mesh->SetUvs(2, corners.whole);
  mesh->SetTangents(tangents);
  fittedCorners = corners;
  fittedHeight = height;
  cornersFitted = true;
}

Color BatchedSprite::GetColor() {
  const SpriteRenderer* source = FoundRenderer();
  return source ? source->color : Color(1, 1, 1, 1);
}

void BatchedSprite::SetColor(Color value) {
  SpriteRenderer* source = FoundRenderer();
  if (!source || value == source->color) return;
  // Must come before the upload, which reads the colour back from the renderer.
  source->color = value;
  UploadColor();
}

void BatchedSprite::UploadColor() {
  if (!mesh) return;
  const Color32 c(GetColor());
  const std::array<Color32, 4> colors{c, c, c, c};
  mesh->SetColors(colors);
}

Ref<Sprite> BatchedSprite::GetSprite() {
  const Ref<SpriteRenderer> source = Renderer();
  return source ? source->sprite : Ref<Sprite>();
}

void BatchedSprite::SetSprite(Ref<Sprite> value) {
  const Ref<SpriteRenderer> source = Renderer();
  // Both must match, since the renderer's sprite can be changed without the quad being refitted.
  // Before start-up only the renderer takes the value, and start-up fits the quad to it.
  if (!source || (value == source->sprite && value == fitted)) return;
  source->sprite = value;
  if (mesh) SetMeshToSprite(value);
}

void BatchedSprite::OnDestroy() {
  if (mesh) MeshPool().push_back(mesh);
  mesh = {};
}

void BatchedSprite::CommitBlock() {
  if (!pass) return;
  // The assignment below replaces the pass's whole set, so the frame sheet is saved first and put
  // back over whatever the block holds under that name.
  const Ref<Texture> texture = pass->properties.GetTexture(kMainTexId);
  pass->properties = block;
  pass->properties.SetTexture(kMainTexId, texture);
  if (mirrorPass) mirrorPass->properties = pass->properties;
  blockHandedOn = true;
}

void BatchedSprite::SetBlockVector(PropertyId id, Vec4 value) {
  block.SetVector(id, value);
  // The flag turns true only in a commit that found a pass, so the lines below do not run before
  // start-up. The full commit already carries the new value.
  if (!blockHandedOn) return CommitBlock();
  pass->properties.SetVector(id, value);
  if (mirrorPass) mirrorPass->properties.SetVector(id, value);
}

void BatchedSprite::SetPassTexture(const PropertyId& name, const Ref<Texture>& texture) {
  // Only the frame sheet is remembered, as the next sprite is compared with it; other textures
  // pass through unrecorded.
  if (pass && name == kMainTexId) passSheet = texture;
  if (pass) pass->properties.SetTexture(name, texture);
  if (mirrorPass) mirrorPass->properties.SetTexture(name, texture);
}

}  // namespace skerwind

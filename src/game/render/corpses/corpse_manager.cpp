/*
 * Draws the dead of each kind of unit as one mesh that is rewritten in place. The manager looks up
 * the object for a unit's material key, or takes a ready one from its queue, and that object sets
 * up its mesh and renderer when its first body arrives. A body is then written into the next slot
 * of the ring in the navigation mesh's space, with the unit's last picture and colour. The slot
 * layouts come from templates kept per slot count and shared by the objects. A wipe empties the
 * meshes but keeps the objects that are in use.
 */
#include "game/render/corpses/corpse_manager.h"

#include <algorithm>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/math/random.h"
#include "game/foundation/pools/prefab_manager.h"
#include "game/foundation/scene/layer_master.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/render/units/sprite_animator.h"

namespace skerwind {

DECLARE(CorpseObject) {}
DECLARE(CorpseManager) { FIELDS(corpseCount, island); }

namespace {

// The furthest a body's corner may hang over the point where its walk on the mesh was stopped.
constexpr float kBorderReach = 0.08f;
constexpr float kSpotLift = 0.2f;
/// The walkable mesh lies a little below the ground that is drawn; bodies lie just above that.
constexpr float kLift = NavigationMesh::kAuthoredLift + 0.012f;

/// A flat quad of the picture's size, its pivot at the origin, turned by `turn` degrees and scaled.
Ref<Mesh> BodyQuad(float turn, float scale) {
  // Turning about y keeps every corner at `kLift`, and the scale leaves the height alone too, so
  // all the quads lie equally high.
  const Quat q = AngleAxis(turn, Vec3(0, 1, 0));
  // The pictures are 0.7 square with their pivot near the bottom; lying down, the body's length
  // runs along x and the picture's up along z.
  const float half = 0.35f * scale, below = 0.04f * scale, above = 0.66f * scale;
  const std::vector<Vec3> positions{q * Vec3(-half, kLift, -below), q * Vec3(half, kLift, -below),
                                    q * Vec3(half, kLift, above), q * Vec3(-half, kLift, above)};
  const std::vector<Vec2> uvs{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Both triangles wind the same way, their edges' cross product pointing along +y. Swapping two
  // indices of one would turn that half over.
  const std::vector<int> triangles{0, 2, 1, 0, 3, 2};
  Ref<Mesh> mesh = CreateAsset<Mesh>();
  mesh->SetVertices(positions);
  mesh->SetUvs(0, uvs);
  mesh->SetTriangles(triangles);
  return mesh;
}

}  // namespace

const std::vector<Ref<Mesh>>& CorpseObject::SrcMeshes() {
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  if (prefabs && !prefabs->corpseMeshes.empty()) return prefabs->corpseMeshes;
  // Made again after the world is reset, which takes its meshes.
  static std::vector<Ref<Mesh>> bodies;
  // One lost mesh is enough to have all four made again.
  if (bodies.empty() || !std::ranges::all_of(bodies, [](const Ref<Mesh>& b) { return bool(b); })) {
    bodies = {BodyQuad(0, 1), BodyQuad(-14, 0.96f), BodyQuad(11, 1.04f), BodyQuad(180, 1)};
  }
  return bodies;
}

// Lays the slots' vertices end to end and shifts each body's triangle indices by its slot's start.
// With two quads of four vertices, slot 1 starts at 4 and the triangle 0, 2, 1 becomes 4, 6, 5.
// Because every vertex is at the origin, the triangles have no area and nothing shows until a body
// is added.
CorpseObject::CorpseMesh::CorpseMesh(int corpseCount) {
  const std::vector<Ref<Mesh>>& src = SrcMeshes();
  auto verts = std::make_shared<std::vector<std::vector<Vec3>>>();
  auto uvs = std::make_shared<std::vector<std::vector<Vec2>>>();
  for (const Ref<Mesh>& body : src) {
    verts->push_back(body->Vertices());
    uvs->push_back(body->Uvs(0));
  }
  auto slots = std::make_shared<std::vector<M>>();
  std::vector<int> triangles;
  int start = 0;
  for (int i = 0; i < corpseCount; ++i) {
    M slot;
    slot.meshIndex = Random::Range(0, static_cast<int>(src.size()));
    slot.start = start;
    slot.count = static_cast<int>((*verts)[slot.meshIndex].size());
    for (const int t : src[slot.meshIndex]->Triangles()) triangles.push_back(start + t);
    start += slot.count;
    slots->push_back(slot);
  }
  ms = slots;
  srcVerts = verts;
  srcUvs = uvs;
  mVerts.assign(start, Vec3(0));
  mColor.assign(start, Color32(0, 0, 0, 0));
  mUv.assign(start, Vec2(0));
  mesh = CreateAsset<Mesh>();
  mesh->SetVertices(mVerts);
  mesh->SetColors(mColor);
  mesh->SetUvs(0, mUv);
  mesh->SetTriangles(triangles);
}

// The slot layout and source shapes are shared and never change, while the vertex arrays and the
// mesh are this copy's own. The template's mesh must still exist, as the triangles are read from
// it. `index` is not copied, so the ring starts at slot 0.
CorpseObject::CorpseMesh::CorpseMesh(const CorpseMesh& templ)
    : ms(templ.ms),
      mVerts(templ.mVerts),
      mColor(templ.mColor),
      mUv(templ.mUv),
      srcVerts(templ.srcVerts),
      srcUvs(templ.srcUvs) {
  mesh = CreateAsset<Mesh>();
  mesh->SetVertices(mVerts);
  mesh->SetColors(mColor);
  mesh->SetUvs(0, mUv);
  mesh->SetTriangles(templ.mesh->Triangles());
}

CorpseObject::CorpseMesh::~CorpseMesh() {
  if (mesh) Destroy(mesh);
}

// `matrix` takes the body's shape to world space. Only the chosen slot's vertices are recomputed,
// but the whole arrays are sent to the mesh; the triangles stay as they were built.
void CorpseObject::CorpseMesh::AddCorpse(const Mat4& matrix, SpriteAnimator& animator,
                                         const NavPos& navPos) {
  // An empty ring would make the remainder below divide by zero.
  if (ms->empty() || !navPos.Valid()) return;
  const M slot = (*ms)[index];
  // With 128 slots, the body after slot 127 goes to slot 0 and replaces the oldest one.
  index = (index + 1) % static_cast<int>(ms->size());
  const float borderness = navPos.GetBorderness();
  const NavigationMesh& navMesh = *navPos.GetNavigationMesh();
  // From here on the corners are in the navigation mesh's own space, which the walk and the spot's
  // box below use as well.
  const Mat4 m = navMesh.transform->WorldToLocal() * matrix;

  // Without a spot the box keeps no width or depth, so practically no corner counts as inside it.
  Bounds box(Vec3(0), Vec3(0));
  if (navPos.OnMain()) {
    if (const Ref<NavSpotter> spotter = navMesh.GetComponentInParent<NavSpotter>()) {
      if (const NavSpot* spot = spotter->GetNavSpot(navPos.Pos(), true)) box = spot->meshBounds;
    }
  }
  Vec3 max = box.Max();
  // The top is raised so that corners lying a little above the spot still fall inside the box.
  max.y += kSpotLift;
  box.SetMax(max);

  // The picture the unit shows as it dies is the body that stays: its rectangle of the sheet.
  const Ref<Sprite> frame = animator.sprite ? animator.sprite : animator.GetSprite();
  const Rect uvRect = frame ? frame->UvRect() : Rect(0, 0, 1, 1);
  Color32 colour(animator.GetColor());
  const std::vector<Vec3>& src = (*srcVerts)[slot.meshIndex];
  const std::vector<Vec2>& srcUv = (*srcUvs)[slot.meshIndex];
  for (int j = 0; j < slot.count; ++j) {
    Vec3 p = MultiplyPoint(m, src[j]);
    // Near a border, a walk goes from the body's place to each corner. If it is stopped, the
    // corner may reach at most 0.08 past that point: one 0.3 beyond is drawn in to 0.08, one 0.05
    // beyond stays. The height is put back afterwards, since shortening the offset changes it too.
    // Away from borders the walks are skipped.
    if (borderness > 0) {
      NavPos walker = navPos;
      if (!walker.MoveTo(p)) {
        const Vec3 r = walker.Pos();
        Vec3 out = p - r;
        const float y = p.y;
        if (Length(out) > kBorderReach) out = Normalized(out) * kBorderReach;
        p = r + out;
        p.y = y;
      }
    }
    mVerts[slot.start + j] = p;
    // The blue channel does not carry the unit's colour: it is 255 for a corner inside the spot's
    // box and 0 outside. Red, green and alpha stay the animator's.
    colour.b = box.Contains(p) ? 255 : 0;
    mColor[slot.start + j] = colour;
    const Vec2 t = j < static_cast<int>(srcUv.size()) ? srcUv[j] : Vec2(0);
    // Maps the quad's 0..1 onto the picture's part of the sheet: with a rectangle starting at x
    // 0.25 and 0.5 wide, 1 becomes 0.75.
    mUv[slot.start + j] = Vec2(uvRect.x + t.x * uvRect.width, uvRect.y + t.y * uvRect.height);
  }
  mesh->SetVertices(mVerts);
  mesh->SetColors(mColor);
  mesh->SetUvs(0, mUv);
}

// Collapses all bodies to points at the origin. `index` is left alone, so the next body goes on
// round the ring from where it stood.
void CorpseObject::CorpseMesh::Wipe() {
  std::fill(mVerts.begin(), mVerts.end(), Vec3(0));
  mesh->SetVertices(mVerts);
}

// Objects with the same slot count copy the same template, and so have the same random sequence of
// body shapes.
std::unique_ptr<CorpseObject::CorpseMesh> CorpseObject::GetCorpseMesh(int corpseCount) {
  auto& templ = initialCorpseMeshes[corpseCount];
  // A template whose mesh went with a reset world is made again.
  if (!templ || !templ->mesh) templ = std::make_unique<CorpseMesh>(corpseCount);
  return std::make_unique<CorpseMesh>(*templ);
}

Ref<CorpseManager> CorpseObject::Manager() {
  if (!manager) manager = GetComponentInParent<CorpseManager>();
  return manager;
}

// Builds only the shared template, not this object's own mesh; that is copied from the template in
// `Setup`.
void CorpseObject::Precache() {
  const Ref<CorpseManager> owner = Manager();
  const int count = owner ? owner->corpseCount : 128;
  auto& templ = initialCorpseMeshes[count];
  if (!templ || !templ->mesh) templ = std::make_unique<CorpseMesh>(count);
}

void CorpseObject::Setup(SpriteAnimator& animator, const NavigationMesh& navigationMesh) {
  const Ref<CorpseManager> owner = Manager();
  corpseMesh = GetCorpseMesh(owner ? owner->corpseCount : 128);
  const Bounds area = navigationMesh.bounds;
  // The bounds are taken from the navigation mesh, slightly enlarged, because the vertices are
  // still all at the origin here and say nothing about where bodies will lie.
  corpseMesh->mesh->SetBounds(Bounds(area.center, area.Size() + Vec3(0.1f)));
  const Ref<PrefabManager> prefabs = PrefabManager::Instance();
  Ref<Material> material = prefabs ? prefabs->corpseMaterial : Ref<Material>();
  sceneObject->AddComponent<MeshFilter>()->mesh = corpseMesh->mesh;
  const Ref<MeshRenderer> renderer = sceneObject->AddComponent<MeshRenderer>();
  if (material) renderer->SetMaterial(material);
  // The renderer keeps the properties of the animator whose body came first; later units with the
  // same key are drawn with them.
  renderer->properties = animator.GetMaterialPropertyBlock();
  if (owner && owner->island) renderer->properties.SetFloat("_Island", 1);
}

void CorpseObject::AddCorpse(const Mat4& matrix, SpriteAnimator& animator, const NavPos& navPos) {
  // This has to come before `Setup`, which needs the position's navigation mesh.
  if (!navPos.Valid()) return;
  if (!corpseMesh) Setup(animator, *navPos.GetNavigationMesh());
  corpseMesh->AddCorpse(matrix, animator, navPos);
}

void CorpseObject::Wipe() {
  if (corpseMesh) corpseMesh->Wipe();
}

void CorpseObject::OnDestroy() { corpseMesh.reset(); }

// An entry whose object has been destroyed counts as missing and is replaced.
Ref<CorpseObject> CorpseManager::ObjectFor(SpriteAnimator& animator) {
  const int key = animator.GetMaterialKey();
  if (const auto found = corpseObjects.find(key); found != corpseObjects.end() && found->second)
    return found->second;
  // Makes an object if the queue is empty, so that `front` below has something to return.
  PrecacheIfNeeded(true);
  const Ref<CorpseObject> object = precachedCorpseObjects.front();
  precachedCorpseObjects.pop_front();
  object->sceneObject->SetName(fmt::format("CorpseObject {}", key));
  object->sceneObject->SetActive(true);
  object->sceneObject->layer = LayerMaster::blood.Id();
  corpseObjects[key] = object;
  return object;
}

void CorpseManager::AddCorpse(const Mat4& matrix, const Ref<SpriteAnimator>& animator,
                              const NavPos& navPos) {
  if (!animator) return;
  ObjectFor(*animator)->AddCorpse(matrix, *animator, navPos);
}

void CorpseManager::RegisterCorpse(const Ref<SpriteAnimator>& animator) {
  if (animator) ObjectFor(*animator);
}

// Adds a full batch on every call, however many objects are already waiting.
void CorpseManager::Precache() {
  for (int i = 0; i < kPrecacheBatch; ++i) PrecacheIfNeeded(false);
}

// With `checkEmpty` it adds an object only to an empty queue; without it, always. The object waits
// inactive until `ObjectFor` gives it a key.
void CorpseManager::PrecacheIfNeeded(bool checkEmpty) {
  if (checkEmpty && !precachedCorpseObjects.empty()) return;
  const Ref<SceneObject> child = AddEmptyChild(sceneObject, "PrecachedCorpseObject");
  const Ref<CorpseObject> object = child->AddComponent<CorpseObject>();
  object->Precache();
  child->SetActive(false);
  precachedCorpseObjects.push_back(object);
}

// Objects in use stay registered under their keys with emptied meshes, while the waiting ones are
// destroyed. The routine yields once, after all of this is done.
Routine<GenInfo> CorpseManager::OnIslandWipe(Ref<Island>) {
  for (auto& [key, object] : corpseObjects) {
    if (object) object->Wipe();
  }
  while (!precachedCorpseObjects.empty()) {
    const Ref<CorpseObject> object = precachedCorpseObjects.front();
    precachedCorpseObjects.pop_front();
    if (object) Destroy(object->sceneObject);
  }
  co_yield GenInfo("Cleaning corpses");
}

}  // namespace skerwind

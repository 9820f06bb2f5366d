/*
 * Stamps sprites such as decals onto the ground while the game runs. A stamp picks a random
 * sprite, size and turn, finds an enabled root above the navigation mesh it lands on, and hands
 * the result over. The root borrows a trunk from the pool at its first stamp; the trunk keeps one
 * stamper for each mix of material, texture and layer, and the stamper writes quads into a mesh of
 * fixed size, the oldest giving way to the newest. When the island is wiped, the root gives its
 * trunk back.
 */
#include "game/render/sprites/sprite_stamper.h"

#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/shader_id.h"

namespace skerwind {

namespace {

/// Source material to the materials its stampers draw with, one table for each kind.
using MaterialCache = std::unordered_map<Ref<Material>, std::vector<Ref<Material>>>;
// These tables are shared by all stampers, so a change to a cached material shows in each stamper
// that draws with it.
MaterialCache looseMaterials;
MaterialCache mirrorMaterials;
MaterialCache staticMaterials;

// The id is made at the first call, not during static initialization.
const PropertyId& MirrorId() {
  static const PropertyId id("_Mirror");
  return id;
}

Ref<Material> CopyWith(const Ref<Material>& source, std::initializer_list<std::string_view> keys) {
  const Ref<Material> copy = Instantiate(source);
  for (std::string_view keyword : keys) copy->SetKeyword(keyword);
  return copy;
}

}  // namespace

DECLARE(SpriteStamper) { FIELDS(maxCount, loose); }

Ref<SpriteStamper> SpriteStamper::NewSpriteStamper(Ref<Transform> parent, bool loose,
                                                   const SpriteStampDef& stamp, int32_t key,
                                                   int maxCount) {
  const auto object = SceneObject::Create("SpriteStamper");
  const auto stamper = object->AddComponent<SpriteStamper>();
  stamper->SetupBase(maxCount);
  object->SetActive(true);
  object->SetName("SpriteStamper " + (stamp.material ? stamp.material->Name() : std::string()));
  object->transform->SetParent(parent, Keep::LocalPose);
  object->transform->SetLocalPosition(Vec3(0));
  object->transform->SetLocalRotation(Quat(1, 0, 0, 0));
  object->transform->SetLocalScale(Vec3(1));
  object->layer = stamp.layer;
  // This must come before Setup, which picks the materials by it.
  stamper->loose = loose;
  stamper->Setup(stamp.material, stamp.GetTexture(), maxCount);
  stamper->key = key;
  return stamper;
}

void SpriteStamper::SetupBase(int capacity) {
  maxCount = capacity;
  mr = sceneObject->AddComponent<MeshRenderer>();
  mf = sceneObject->AddComponent<MeshFilter>();
  spriteMesh = std::make_unique<SpriteMesh>(maxCount);
  mf->mesh = spriteMesh->mesh;
}

// A loose stamper takes the first table even if its material has a mirror property, so one source
// may stand in two tables with different results. A mirrored one gets two materials, the others
// one.
std::vector<Ref<Material>> SpriteStamper::MaterialsFor(const Ref<Material>& material) const {
  const bool hasMirror = material && material->HasProperty(MirrorId());
  MaterialCache& cache = loose ? looseMaterials : hasMirror ? mirrorMaterials : staticMaterials;
  if (const auto found = cache.find(material); found != cache.end()) return found->second;
  const Ref<Material> source = material ? material : Material::Shared("sprite");
  std::vector<Ref<Material>> made;
  if (loose) {
    made = {CopyWith(source, {"_LOOSE_ON"})};
  } else if (hasMirror) {
    made = {CopyWith(source, {"_STATIC_ON"}), CopyWith(source, {"_STATIC_ON", "_MIRROR_ON"})};
  } else {
    // Such a stamper draws like a loose one; only the look differs, and decals rely on it.
    made = {CopyWith(source, {"_LOOSE_ON"})};
  }
  // The key is the material as it was passed in, not the fallback, so a null material is found
  // again next time.
  cache.emplace(material, made);
  return made;
}

// Makes whatever SetupBase has not made yet. A mesh that already exists keeps its size, so the
// capacity must not exceed the one it was built with.
void SpriteStamper::Setup(Ref<Material> material, Ref<Texture> texture, int capacity) {
  maxCount = capacity;
  if (!mr) mr = sceneObject->AddComponent<MeshRenderer>();
  if (!mf) mf = sceneObject->AddComponent<MeshFilter>();
  srcMat = material;
  mr->materials = MaterialsFor(material);
  if (!spriteMesh) spriteMesh = std::make_unique<SpriteMesh>(maxCount);
  mf->mesh = spriteMesh->mesh;
  // The texture belongs to this renderer alone, because the materials are shared with stampers
  // that show other textures.
  mr->properties.SetTexture(ShaderId::mainTexId, texture);
}

// The stamp is taken by value, as its matrix is rewritten here from world space to the stamper's
// own.
void SpriteStamper::Add(SpriteStampDef stamp) {
  stamp.matrix = transform->WorldToLocal() * stamp.matrix;
  spriteMesh->SetVerts(index, stamp);
  ApplyAndIterate();
}

// The slots form a ring. With a maxCount of 3, stamps go to quads 0, 1, 2 and then 0 again, while
// count runs 1, 2, 3 and stays at 3. A maxCount of 0 would divide by zero.
void SpriteStamper::ApplyAndIterate() {
  spriteMesh->Apply();
  count = std::max(count, index + 1);
  index = (index + 1) % maxCount;
}

// Hides the quads but leaves the ring where it stood, so the next stamp goes to the slot after the
// last one.
void SpriteStamper::Clear() { spriteMesh->ClearVerts(); }

void SpriteStamper::OnDestroy() {
  if (spriteMesh) spriteMesh->DestroyMesh();
}

DECLARE(SpriteStamperTrunk) { FIELDS(maxCount, loose); }

Ref<SpriteStamperTrunk> SpriteStamperTrunk::GetNew(Ref<Transform> parent, int count, bool loose) {
  const auto object = SceneObject::Create("SpriteStamperTrunk " + std::to_string(count), parent);
  const auto trunk = object->AddComponent<SpriteStamperTrunk>();
  trunk->maxCount = count;
  trunk->loose = loose;
  return trunk;
}

Ref<SpriteStamper> SpriteStamperTrunk::GetSpriteStamper(const SpriteStampDef& stamp) {
  const int32_t key = stamp.GetKey();
  if (const auto found = dict.find(key); found != dict.end() && found->second) {
    return found->second;
  }
  const Ref<SpriteStamper> stamper =
      SpriteStamper::NewSpriteStamper(transform, loose, stamp, key, maxCount);
  // A plain emplace would keep an entry whose stamper has been destroyed; this replaces it.
  dict.insert_or_assign(key, stamper);
  return stamper;
}

void SpriteStamperTrunk::Clear() {
  for (const auto& [key, stamper] : dict) {
    if (stamper) stamper->Clear();
  }
}

void SpriteStamperTrunk::ReturnToPool() { SpriteStamperPool::Instance()->ReturnToPool(this); }

// Unlike Clear, this destroys the stampers with their objects; the trunk itself remains and makes
// new ones on demand.
Routine<GenInfo> SpriteStamperTrunk::OnIslandWipe(Ref<Island>) {
  for (const auto& [key, stamper] : dict) {
    if (stamper) Destroy(stamper->sceneObject);
  }
  dict.clear();
  co_yield {"Shedding stuck arrows"};
}

DECLARE(SpriteStamperRoot) { FIELDS(maxCount, loose); }

// The pose is reset after the move because the trunk keeps its local pose, and stamps rely on it
// lying exactly on the root.
void SpriteStamperRoot::Add(const SpriteStampDef& stamp) {
  if (!trunk) {
    trunk = SpriteStamperPool::Instance()->GetSpriteStamperTrunk(maxCount, loose);
    trunk->transform->SetParent(transform, Keep::LocalPose);
    trunk->transform->SetLocalPosition(Vec3(0));
    trunk->transform->SetLocalRotation(Quat(1, 0, 0, 0));
    trunk->transform->SetLocalScale(Vec3(1));
  }
  trunk->Add(stamp);
}

void SpriteStamperRoot::ReturnTrunk() {
  if (!trunk) return;
  trunk->ReturnToPool();
  // Dropping the reference makes the next Add borrow afresh, so that two roots do not write to one
  // trunk.
  trunk = {};
}

Routine<GenInfo> SpriteStamperRoot::OnIslandWipe(Ref<Island>) {
  ReturnTrunk();
  co_yield {"Shedding stuck arrows"};
}

DECLARE(SpriteStamperPool) {}

void SpriteStamperPool::OnAwake(Ref<IslandGameplayManager>) { Register(); }

void SpriteStamperPool::Register() {
  instance = this;
  sceneObject->SetActive(false);
}

Ref<SpriteStamperTrunk> SpriteStamperPool::GetSpriteStamperTrunk(int count, bool loose) {
  auto& stack = pools[GetKey(count, loose)];
  // Trunks destroyed while they waited are popped and skipped.
  while (!stack.empty()) {
    const Ref<SpriteStamperTrunk> trunk = stack.top();
    stack.pop();
    if (trunk) return trunk;
  }
  return SpriteStamperTrunk::GetNew(transform, count, loose);
}

// The stack is found by the trunk's own maxCount and looseness, so neither may change while it is
// on loan. Its quads are cleared before it can be lent again, but its stampers stay for reuse.
void SpriteStamperPool::ReturnToPool(Ref<SpriteStamperTrunk> trunk) {
  auto& stack = pools[GetKey(trunk->maxCount, trunk->loose)];
  trunk->transform->SetParent(transform, Keep::LocalPose);
  trunk->transform->SetLocalPosition(Vec3(0));
  trunk->transform->SetLocalRotation(Quat(1, 0, 0, 0));
  trunk->transform->SetLocalScale(Vec3(1));
  trunk->Clear();
  stack.push(trunk);
}

DECLARE(SpriteStamp) { FIELDS(scaleVariance, flipX, flipY, sprites); }

void SpriteStamp::OnCreate() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  if (!spriteRenderer) return;
  if (spriteRenderer->sprite &&
      std::ranges::find(sprites, spriteRenderer->sprite) == sprites.end()) {
    sprites.push_back(spriteRenderer->sprite);
  }
  // The renderer serves only as a pattern for the stamps and is not drawn itself.
  spriteRenderer->SetEnabled(false);
  defaultStamp = SpriteStampDef(*spriteRenderer);
  // Only the scale is kept, as read at creation; place and rotation come from each landing point.
  defaultStamp.matrix = ScaleMatrix(transform->WorldScale());
}

Ref<SpriteStamperRoot> SpriteStamp::FirstEnabledRoot(const SceneMember& below) {
  // A root switched off lets the stamp through to one further up.
  for (const Ref<SpriteStamperRoot>& root : below.GetComponentsInParent<SpriteStamperRoot>()) {
    if (root->IsEnabled()) return root;
  }
  return {};
}

// Does nothing without a valid position, a sprite to choose, a navigation mesh or an enabled root
// above it.
void SpriteStamp::Stamp(NavPos navPos, float scale) {
  if (!navPos.Valid() || sprites.empty()) return;
  const NavigationMesh* mesh = navPos.GetNavigationMesh();
  if (!mesh) return;
  const Ref<SpriteStamperRoot> root = FirstEnabledRoot(*mesh);
  if (!root) return;
  const Vec3 p = navPos.Pos();
  const Vec3 n = navPos.GetNormal();
  const Vec3 upHint = Random::InsideUnitSphere();
  // The normal fixes the facing, and the random hint turns the decal about it.
  const Quat rotation = LookRotation(n, upHint);
  // Two draws are summed so that middling sizes are commoner than extremes. With a scaleVariance
  // of 1 and both draws at 0.5, the blend is 0.25, the exponent -0.5 and the factor about 0.71.
  const float r1 = Random::Value();
  const float r2 = Random::Value();
  // The 0.25 keeps the blend in the lower half, so the factor never grows a decal.
  const float f = std::pow(2.0f, engine::Lerp(-scaleVariance, scaleVariance, (r1 + r2) * 0.25f));
  const Mat4 m = Trs(p, rotation, Vec3(scale * f));
  SpriteStampDef stamp = defaultStamp;
  stamp.matrix = m * defaultStamp.matrix;
  stamp.navPos = navPos;
  stamp.sprite =
      sprites.at(static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size()))));
  // The flip toggles the pattern's own setting, so a renderer that was already flipped is turned
  // back half the time.
  if (flipX && Random::Value() < 0.5f) stamp.flipX = !stamp.flipX;
  if (flipY && Random::Value() < 0.5f) stamp.flipY = !stamp.flipY;
  root->Add(stamp);
}

}  // namespace skerwind

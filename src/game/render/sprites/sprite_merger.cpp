/*
 * Gathers the marked sprites below a parent, sorts them into groups by material and texture, and
 * writes each group as quads into one mesh. A group's object, mesh and materials are made when its
 * first sprite turns up, and later sprites with the same key join it. A harvest rebuilds all the
 * groups and only then deals with the source sprites. Groups hold on to their sprites until a
 * wipe, so harvesting again without one lays the earlier sprites into the meshes once more.
 */
#include "game/render/sprites/sprite_merger.h"

#include <algorithm>
#include <cctype>

#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/random.h"
#include "game/foundation/pools/list_pool.h"
#include "game/render/shader_id.h"

namespace skerwind {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes an unsigned char because std::tolower is undefined for most negative values,
  // which non-ASCII bytes can be in a plain char.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

Ref<Material> CopyWithKeyword(const Ref<Material>& source, std::string_view keyword) {
  const Ref<Material> copy = Instantiate(source);
  copy->SetKeyword(keyword);
  return copy;
}

}  // namespace

DECLARE(MergeableSprite) { FIELDS(randomFlip); }

// Looks the renderer up once and keeps it, as grouping, flipping and merging all ask for it. They
// use the result unchecked, so the sprite needs a SpriteRenderer on its own object.
Ref<SpriteRenderer> MergeableSprite::SpriteRendererOnObject() {
  if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
  return spriteRenderer;
}

DECLARE(SpriteMergerObject) {}

Ref<SpriteMergerObject> SpriteMergerObject::GetNew(MergeableSprite& sprite) {
  const Ref<SpriteRenderer> renderer = sprite.SpriteRendererOnObject();
  const Ref<Material> source = renderer->GetMaterial();
  const Ref<Texture> texture = renderer->sprite ? renderer->sprite->GetTexture() : Ref<Texture>();
  const std::string materialName = source ? source->Name() : std::string();
  const std::string textureName = texture ? texture->Name() : std::string();
  const auto object = SceneObject::Create("MergedSprites " + materialName + " " + textureName);
  const auto merged = object->AddComponent<SpriteMergerObject>();
  merged->mf = object->AddComponent<MeshFilter>();
  merged->spriteMesh = std::make_unique<SpriteMesh>(0);
  merged->mf->mesh = merged->spriteMesh->mesh;
  const auto meshRenderer = object->AddComponent<MeshRenderer>();

  const Ref<Material> base = source ? Instantiate(source) : Instantiate(Material::Shared("sprite"));
  // The keyword and the texture go on before any copy is taken, so the mirror and outer passes
  // below carry them too.
  base->SetKeyword("_STATIC_ON");
  base->SetTexture(ShaderId::mainTexId, texture);
  std::vector<Ref<Material>> materials{base};
  const std::string shaderName = base->shader ? Lower(base->shader->Name()) : std::string();
  const std::string lowerName = Lower(materialName);
  // Both names are compared in lower case. Under a shader named "Grass", a material "Pine" counts
  // as vegetation and is tapered, while "RedFlower" is cut to its ink, so the two mesh flags are
  // never on together.
  const bool plants = shaderName.find("grass") != std::string::npos;
  const bool vegetation = plants && lowerName.find("grass") == std::string::npos &&
                          lowerName.find("flower") == std::string::npos;
  // Tufts and flowers, with no line round them, leave out what is less than half opaque: their
  // quads need cover no more than that.
  merged->spriteMesh->cutToInk = plants && !vegetation;
  // Trees and shrubs, with a line round them, are narrowed as far as the line reads.
  merged->spriteMesh->taperToLine = vegetation;
  if (vegetation) {
    if (base->HasProperty(PropertyId("_Mirror"))) {
      materials.push_back(CopyWithKeyword(base, "_MIRROR_ON"));
    }
    // Copied before the inner keyword goes on, so only the first pass draws the inner line.
    const Ref<Material> outer = CopyWithKeyword(base, "_OUTLINE_OUTER");
    // The list already refers to this same material, so its first entry gains the keyword as well.
    base->SetKeyword("_OUTLINE_INNER");
    materials.push_back(outer);
  }
  meshRenderer->materials = std::move(materials);
  return merged;
}

// Rewrites the whole mesh from the current list, sprite i filling quad i. The renderers give world
// matrices, so each is first brought into this object's space; the filled quads reach the engine's
// mesh only with the closing Apply.
void SpriteMergerObject::Merge() {
  spriteMesh->Resize(static_cast<int>(spriteRenderes.size()));
  const Mat4& worldToLocal = transform->WorldToLocal();
  for (size_t i = 0; i < spriteRenderes.size(); ++i) {
    const Ref<MergeableSprite>& sprite = spriteRenderes[i];
    SpriteStampDef stamp(*sprite->SpriteRendererOnObject(), sprite->navPos);
    stamp.matrix = worldToLocal * stamp.matrix;
    spriteMesh->SetVerts(static_cast<int>(i), stamp);
  }
  spriteMesh->Apply();
}

// The object and its materials stay for the next harvest, whose Resize puts the triangles back
// even when the count has not changed.
void SpriteMergerObject::Wipe() {
  if (spriteMesh) spriteMesh->mesh->Clear();
  spriteRenderes.clear();
}

void SpriteMergerObject::OnDestroy() {
  if (spriteMesh) spriteMesh->DestroyMesh();
}

DECLARE(SpriteMerger) {}

// A missing material or texture counts as 0. The ids are added as unsigned numbers so that a large
// sum wraps instead of overflowing: ids 40 and 7 give 47.
int32_t SpriteMerger::GroupKey(MergeableSprite& sprite) {
  const Ref<SpriteRenderer> renderer = sprite.SpriteRendererOnObject();
  const Ref<Material> material = renderer->GetMaterial();
  const Ref<Texture> texture = renderer->sprite ? renderer->sprite->GetTexture() : Ref<Texture>();
  return static_cast<int32_t>(static_cast<uint32_t>(material ? material->InstanceId() : 0) +
                              static_cast<uint32_t>(texture ? texture->InstanceId() : 0));
}

Ref<SpriteMergerObject> SpriteMerger::GetMergedSprites(MergeableSprite& sprite) {
  const int32_t key = GroupKey(sprite);
  if (const auto found = mergedSpriteDict.find(key); found != mergedSpriteDict.end()) {
    return found->second;
  }
  const Ref<SpriteMergerObject> merged = SpriteMergerObject::GetNew(sprite);
  merged->transform->SetParent(transform, Keep::WorldPose);
  mergedSpriteDict.emplace(key, merged);
  mergedSpriteList.push_back(merged);
  return merged;
}

void SpriteMerger::HarvestChildren(Ref<Transform> parent, Mode mode) {
  std::vector<Ref<MergeableSprite>> sprites =
      ListPool<Ref<MergeableSprite>>::GetList(kHarvestCapacity);
  parent->GetComponentsInChildren(sprites, Inactive::Skip);
  for (const Ref<MergeableSprite>& sprite : sprites) {
    // The flip must be settled before Merge, which reads it from the renderer.
    if (sprite->randomFlip) sprite->SpriteRendererOnObject()->flipX = Random::Value() > 0.5f;
    GetMergedSprites(*sprite)->Add(sprite);
  }
  for (const Ref<SpriteMergerObject>& merged : mergedSpriteList) merged->Merge();
  // The sources may go only now, since Merge has just read their transforms, sprites and colours.
  for (const Ref<MergeableSprite>& sprite : sprites) {
    switch (mode) {
      case Mode::disableComponent:
        sprite->SetEnabled(false);
        break;
      case Mode::destroyComponent:
        Destroy(sprite);
        break;
      case Mode::destroyObject:
        Destroy(sprite->sceneObject);
        break;
      case Mode::none:
      case Mode::disableObject:
        break;
    }
  }
  ReturnToListPool(sprites);
}

void SpriteMerger::Wipe() {
  for (const Ref<SpriteMergerObject>& merged : mergedSpriteList) merged->Wipe();
}

}  // namespace skerwind

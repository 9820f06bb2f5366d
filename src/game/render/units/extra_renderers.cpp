/*
 * Adds a second renderer that redraws the nearest mesh above it with a keyword variant of its
 * material, and by default with an inverted mesh. Initialisation runs from the start hook, or
 * earlier through a call for a whole hierarchy. The mesh and material copies come from static
 * caches keyed by source, so objects with the same source share one copy, and a change to a copy
 * shows on all of them.
 */
#include "game/render/units/extra_renderers.h"

#include <sstream>

#include "engine/core/clone.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/math/random.h"
#include "game/foundation/meshes/mesh_extensions.h"
#include "game/foundation/scene/scene_object_extensions.h"

namespace skerwind {

DECLARE(ExtraRenderers) { FIELDS(keyword, flippedMesh, manualInitialize); }
DECLARE(RandomMesh) { FIELDS(meshes); }

std::map<const Mesh*, Ref<Mesh>>& ExtraRenderers::OutlineMeshDict() {
  static std::map<const Mesh*, Ref<Mesh>> dict;
  return dict;
}

std::map<std::pair<const Material*, std::string>, Ref<Material>>& ExtraRenderers::MaterialDict() {
  static std::map<std::pair<const Material*, std::string>, Ref<Material>> dict;
  return dict;
}

Ref<Mesh> ExtraRenderers::GetOutlineMesh(Ref<Mesh> source) {
  if (!source) return source;
  auto& dict = OutlineMeshDict();
  // An entry with an empty handle counts as missing and is built again.
  if (const auto found = dict.find(source.Get()); found != dict.end() && found->second)
    return found->second;
  const Ref<Mesh> outline = CreateAsset<Mesh>(source->Name() + " Inverted");
  outline->Edit() = source->GetGeometry();
  MeshExtensions::SoftNormalsInTangents(outline);
  MeshExtensions::Invert(*outline);
  dict[source.Get()] = outline;
  // The copy is its own entry too: inverting it again would turn its faces back.
  dict[outline.Get()] = outline;
  return outline;
}

Ref<Material> ExtraRenderers::GetMaterial(Ref<Material> source, const std::string& keyword) {
  if (!source) return source;
  auto& dict = MaterialDict();
  if (const auto found = dict.find({source.Get(), keyword}); found != dict.end() && found->second)
    return found->second;
  const Ref<Material> copy = Instantiate(source);
  copy->SetName(source->Name() + keyword);
  // A keyword of "A B" switches on A and B separately; doubled spaces give empty words, which are
  // skipped.
  std::istringstream words(keyword);
  for (std::string word; std::getline(words, word, ' ');)
    if (!word.empty()) copy->SetKeyword(word);
  dict[{source.Get(), keyword}] = copy;
  dict[{copy.Get(), keyword}] = copy;
  return copy;
}

void ExtraRenderers::OnStart() {
  if (initialized) return;
  initialized = true;
  if (!manualInitialize) Initialize();
}

void ExtraRenderers::Initialize() {
  // Keeps a later start hook from initialising again after a direct call.
  manualInitialize = true;
  const Ref<MeshFilter> source = GetComponentInParentIncludingInactive<MeshFilter>(this);
  if (!source) return;
  const Ref<MeshRenderer> sourceRenderer = source->GetComponent<MeshRenderer>();
  Ref<SceneObject> at = sceneObject;
  // When this object already draws the source mesh, its renderer must stay as it is, so the extra
  // pass goes on a new child. Otherwise this object's own components are used, and added where
  // absent.
  if (sourceRenderer && sourceRenderer->sceneObject == sceneObject)
    at = SceneObject::Create(keyword, transform);
  meshFilter = at->GetComponent<MeshFilter>();
  if (!meshFilter) meshFilter = at->AddComponent<MeshFilter>();
  meshRenderer = at->GetComponent<MeshRenderer>();
  if (!meshRenderer) meshRenderer = at->AddComponent<MeshRenderer>();
  meshFilter->mesh = flippedMesh ? GetOutlineMesh(source->mesh) : source->mesh;
  if (sourceRenderer)
    meshRenderer->SetMaterial(GetMaterial(sourceRenderer->GetMaterial(), keyword));
}

void ExtraRenderers::InitializeAll(Ref<Transform> root) {
  if (!root) return;
  for (const Ref<ExtraRenderers>& extra :
       root->GetComponentsInChildren<ExtraRenderers>(Inactive::Include))
    extra->Initialize();
}

void RandomMesh::Setup() {
  // The random index needs at least one mesh; with none the filter keeps its own.
  if (meshes.empty()) return;
  if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>())
    filter->mesh = meshes[Random::Range(0, static_cast<int>(meshes.size()))];
}

}  // namespace skerwind

#include "game/input/level/target_mesh.h"

#include "engine/core/scene_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shading/property_id.h"
#include "engine/math/scalar.h"

namespace skerwind {
namespace {

const PropertyId kColorId("_Color");
const PropertyId kFillId("_Fill");

float MaterialAlpha(const Ref<MeshRenderer>& renderer) {
  const Ref<Material> material = renderer ? renderer->GetMaterial() : nullptr;
  return material ? material->GetColor(kColorId).a : 1.0f;
}

template <class T>
std::vector<T*> CollectBelow(const Component& root) {
  std::vector<T*> found;
  for (const Ref<Component>& component :
       root.GetComponentsInChildren<Component>(Inactive::Include)) {
    if (T* part = dynamic_cast<T*>(component.Get())) found.push_back(part);
  }
  return found;
}

}  // namespace

DECLARE(TargetMesh) {
  FIELDS(autoReturnToPool, fadeInAnim, fadeOutAnim, flashAnim, hoverInAnim, hoverOutAnim);
}
DECLARE(TargetNavSpot) {}
DECLARE(TargetMeshAlpha) { FIELDS(alphaRenderer, flashTargetAlpha, hoverTargetAlpha); }
DECLARE(TargetMeshCopy) { FIELDS(meshFilter); }
DECLARE(TargetNavSpotHighlight) { FIELDS(colorRenderer, hoverTargetAlpha); }

void TargetMesh::SetPool() { Init(); }

void TargetMesh::Init() {
  if (initialised) return;
  initialised = true;
  const Shared<AgentState>& root = stateRoot.RootState();
  visibilityAnimator = TargetAnimator<float>::Create(this, &TargetMesh::visibilityFraction, root,
                                                     fadeInAnim, "visibility");
  hoverAnimator =
      TargetAnimator<float>::Create(this, &TargetMesh::hoverFraction, root, hoverInAnim, "hover");
  flashAnimator =
      TargetAnimator<float>::Create(this, &TargetMesh::flashFraction, root, flashAnim, "flash");

  // The runs below take their rules from these fields, which outlive the tree, rather than each
  // a copy of its own: the rules keep no state of their own.
  visibilityState = AgentState::Create("Visible", root);
  visibilityState->OnActivate.Add(this, [this] {
    sceneObject->SetActive(true);
    visibilityAnimator->SetTarget(1, {.rule = &fadeInAnim});
    onVisibleChange(true);
  });
  visibilityState->OnDeactivate.Add(this, [this] {
    visibilityAnimator->SetTarget(
        0, {.onDone = {this, &TargetMesh::OnFullyHidden}, .rule = &fadeOutAnim});
  });
  hoverState = AgentState::Create("hover", root);
  hoverState->OnChange.Add(this, [this](bool on) {
    hoverAnimator->SetTarget(on ? 1.0f : 0.0f, {.rule = on ? &hoverInAnim : &hoverOutAnim});
  });
  meshComponents = CollectBelow<IMeshComponent>(*this);
  for (IMeshComponent* part : meshComponents) part->Init(*this);
}

void TargetMesh::OnFullyHidden() {
  onVisibleChange(false);
  sceneObject->SetActive(false);
  if (autoReturnToPool) ReturnToPoolInternal();
}

void TargetMesh::Setup(Ref<Mesh> referenceMesh, Ref<Transform> reference) {
  mesh = referenceMesh;
  if (reference) {
    transform->SetPosition(reference->Position());
    transform->SetRotation(reference->Rotation());
    transform->SetLocalScale(reference->LocalScale());
  }
  for (IMeshComponent* part : meshComponents) part->SetMesh(referenceMesh);
  if (!referenceMesh) sceneObject->SetActive(false);
}

void TargetMesh::SetVisible(bool visible) {
  if (!initialised) Init();
  visibilityState->SetActive(visible);
}

void TargetMesh::DoFlash() {
  if (!IsVisible()) return;
  flashFraction = 1;
  flashAnimator->SetTarget(0, {.rule = &flashAnim});
}

void TargetMesh::SetHover(bool hover) {
  if (!initialised) Init();
  hoverState->SetActive(hover);
}

void TargetMesh::OnReturned() {
  SetVisible(false);
  SetHover(false);
  Setup({}, {});
  visibilityAnimator->SetTargetAndCurrent(0);
  hoverAnimator->SetTargetAndCurrent(0);
  flashAnimator->SetTargetAndCurrent(0);
}

void TargetMesh::Update() { stateRoot.Update(); }

void TargetMesh::OnDestroy() {
  stateRoot.OnDestroy();
  onVisibleChange.Clear();
}

void TargetNavSpot::Init() {
  if (initialised) return;
  TargetMesh::Init();
  navSpotComponents = CollectBelow<INavSpotComponent>(*this);
}

void TargetNavSpot::Setup(Ref<NavSpot> spot) {
  if (spot) {
    TargetMesh::Setup(spot->mesh, spot->transform);
  } else {
    TargetMesh::Setup({}, {});
  }
  navSpot = spot;
  for (INavSpotComponent* part : navSpotComponents) part->SetNavSpot(spot);
}

void TargetMeshAlpha::Init(TargetMesh& marker) {
  owner = Ref<TargetMesh>(&marker);
  if (!alphaRenderer) alphaRenderer = GetComponent<MeshRenderer>();
  baseAlpha = MaterialAlpha(alphaRenderer);
}

float TargetMeshAlpha::CurrentAlpha() const {
  if (!owner) return baseAlpha;
  return Lerp(1.0f, flashTargetAlpha, owner->flashFraction) * owner->visibilityFraction *
         Lerp(1.0f, hoverTargetAlpha, owner->hoverFraction) * baseAlpha;
}

void TargetMeshAlpha::LateUpdate() {
  if (!alphaRenderer) return;
  const Ref<Material> material = alphaRenderer->GetMaterial();
  Color color = material ? material->GetColor(kColorId) : Color(1, 1, 1, 1);
  color.a = CurrentAlpha();  // Above 1 on purpose: the shader scales by it.
  alphaRenderer->properties.SetColor(kColorId, color);
}

void TargetMeshCopy::SetMesh(Ref<Mesh> value) {
  if (!meshFilter) meshFilter = GetComponent<MeshFilter>();
  if (meshFilter) meshFilter->mesh = value;
}

void TargetNavSpotHighlight::Init(TargetMesh& marker) {
  owner = Ref<TargetMesh>(&marker);
  if (!colorRenderer) colorRenderer = GetComponent<MeshRenderer>();
  baseAlpha = MaterialAlpha(colorRenderer);
  marker.onVisibleChange.Add(this, &Self::OnVisibleChange);
}

void TargetNavSpotHighlight::SetNavSpot(Ref<NavSpot> spot) {
  if (navSpot) navSpot->RemoveHighlight(this);
  navSpot = spot;
}

void TargetNavSpotHighlight::OnVisibleChange(bool visible) {
  if (!navSpot) return;
  if (visible) {
    navSpot->AddHighlight(this);
  } else {
    navSpot->RemoveHighlight(this);
  }
}

Color TargetNavSpotHighlight::HighlightColor() const {
  if (!sceneObject->IsActiveInHierarchy() || !owner) return Color(0, 0, 0, 0);
  const Ref<Material> material = colorRenderer ? colorRenderer->GetMaterial() : nullptr;
  Color color = material ? material->GetColor(kColorId) : Color(1, 1, 1, 1);
  const float fill = material ? material->GetFloat(kFillId) : 1.0f;
  color.a = baseAlpha * owner->visibilityFraction *
            Lerp(1.0f, hoverTargetAlpha, owner->hoverFraction) * fill;
  return color;
}

void TargetNavSpotHighlight::OnDestroy() {
  if (navSpot) navSpot->RemoveHighlight(this);
  navSpot = {};
}

}  // namespace skerwind

/*
 * Moves three fractions, for visibility, hover and flash, towards their targets, and lets child
 * components turn them into alpha and tint. Showing, hovering and flashing start fades that Update
 * steps; the end of a fade-out switches the object off and may send it back to its pool. Init
 * gathers the child components once, so it has to run before Setup can hand them a mesh or a spot.
 * The parts keep a reference to their marker and read its fractions whenever they need a colour.
 */
#include "game/input/level/target_mesh.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/shading/property_id.h"
#include "engine/math/scalar.h"

namespace skerwind {
namespace {

const PropertyId kColorId("_Color");
const PropertyId kFillId("_Fill");

// Falls back to 1, so a part without a renderer or material has a neutral factor.
float MaterialAlpha(const Ref<MeshRenderer>& renderer) {
  const Ref<Material> material = renderer ? renderer->GetMaterial() : nullptr;
  return material ? material->GetColor(kColorId).a : 1.0f;
}

// The part interfaces do not derive from Component, hence the cross-cast. The pointers own nothing
// and hold only as long as those components live.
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
  meshComponents = CollectBelow<IMeshComponent>(*this);
  for (IMeshComponent* part : meshComponents) part->Init(*this);
}

// Leaves the fraction itself alone, so a fade turned around midway goes on from where it is.
// Showing a marker that is fading out also clears `hideWhenDone`, which calls off its switching
// off. A null `rule` keeps the last one.
void TargetMesh::Aim(Fade& fade, float target, LerpTowards TargetMesh::* rule, bool hideWhenDone) {
  fade.target = target;
  if (rule) fade.rule = rule;
  fade.hideWhenDone = hideWhenDone;
  fade.running = true;
  fade.triggered = false;
}

void TargetMesh::Reset(Fade& fade) {
  this->*fade.value = 0;
  Aim(fade, 0, nullptr);
}

void TargetMesh::Step(Fade& fade) {
  if (!fade.running) return;
  LerpTowards& rule = this->*fade.rule;
  float& value = this->*fade.value;
  const float next = AdvanceFrame<float>(rule, value, fade.target, Time::UnscaledDelta());
  if (!fade.triggered && rule.ShouldTrigger(next, fade.target)) fade.triggered = true;
  // A run ends only when ShouldTrigger has held at some step since Aim and IsDone holds for the
  // new value; the fraction then lands exactly on its target.
  if (!fade.triggered || !rule.IsDone(next, fade.target)) {
    value = next;
    return;
  }
  value = fade.target;
  // Going back to the pool starts new runs, to where each fraction already is; this one ends
  // there, as the others do at their next step.
  if (std::exchange(fade.hideWhenDone, false)) OnFullyHidden();
  fade.running = false;
  value = fade.target;
}

void TargetMesh::OnFullyHidden() {
  // Listeners hear of it while the object is still active and not yet back in its pool.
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

// The two directions are not symmetric: onVisibleChange(true) goes out as the fade-in starts,
// while false waits for the end of the fade-out. `visible` flips at once in both cases, so
// IsVisible() is already false during a fade-out.
void TargetMesh::SetVisible(bool value) {
  if (!initialised) Init();
  if (visible == value) return;
  visible = value;
  if (value) {
    sceneObject->SetActive(true);
    Aim(visibility, 1, &TargetMesh::fadeInAnim);
    onVisibleChange(true);
  } else {
    Aim(visibility, 0, &TargetMesh::fadeOutAnim, true);
  }
}

void TargetMesh::DoFlash() {
  if (!IsVisible()) return;
  // Jumps to full and decays from there; flashing again midway starts over from 1.
  flashFraction = 1;
  Aim(flash, 0, &TargetMesh::flashAnim);
}

void TargetMesh::SetHover(bool value) {
  if (!initialised) Init();
  if (hovered == value) return;
  hovered = value;
  Aim(hover, value ? 1.0f : 0.0f, value ? &TargetMesh::hoverInAnim : &TargetMesh::hoverOutAnim);
}

// The resets come last because SetVisible and SetHover may start fades of their own. Resetting
// visibility clears `hideWhenDone`, without which a marker returned while visible would go through
// OnFullyHidden later. Clearing both flags lets the next SetVisible(true) or SetHover(true) take
// effect.
void TargetMesh::OnReturned() {
  SetVisible(false);
  SetHover(false);
  Setup({}, {});
  Reset(visibility);
  Reset(hover);
  Reset(flash);
}

void TargetMesh::Update() {
  // In the order in which the fades were once made, so that one that ends in going back to the
  // pool comes before the others.
  Step(visibility);
  Step(hover);
  Step(flash);
}

void TargetMesh::OnDestroy() { onVisibleChange.Clear(); }

void TargetNavSpot::Init() {
  // Tested here as well, since the base Init sets the flag and the spot parts are to be gathered
  // only on the first run.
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
  // Read once; later changes to the material's alpha do not reach `baseAlpha`.
  baseAlpha = MaterialAlpha(alphaRenderer);
}

// The factors multiply. With the default targets, a fully visible marker of base alpha 0.5 gives
// 2.25 * 0.5 = 1.125 at the peak of a flash, and 4 * 0.5 = 2 when fully hovered without one.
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
  // Goes to the renderer's own properties, so the material keeps its colour and can be read afresh
  // next frame.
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

// Only lets go of the old spot. The new one gets its highlight at the next onVisibleChange(true),
// so a marker has to be bound to its spot before it is shown.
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

// Worked out from the current fractions at each call. With base alpha 0.5, full visibility, hover
// at 0.5 and a fill of 0.2, the alpha is 0.5 * 1 * 2.5 * 0.2 = 0.25. An inactive marker yields a
// clear colour.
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
  // The spot was handed `this` as a highlight, so it has to drop it before the component goes.
  if (navSpot) navSpot->RemoveHighlight(this);
  navSpot = {};
}

}  // namespace skerwind

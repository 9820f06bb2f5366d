/*
 * Shows a beam over a unit on selection and shrinks its radius each frame until it switches its
 * own object off. Setup gives the beam its own material and subscribes to the unit's selection
 * event, which later switches the object on again.
 */
#include "game/render/units/godray.h"

#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/heroes/hero_definition.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"

namespace skerwind {

DECLARE(Godray) { FIELDS(target, speed); }

namespace {

const PropertyId kRadius("_Radius");

}  // namespace

Ref<Mesh> Godray::BeamMesh() {
  if (mesh) return mesh;
  mesh = CreateAsset<Mesh>();
  // Vertices 1 and 2 share a position, as do 3 and 4; only the side in the uvs tells them apart,
  // so the mesh itself has no width.
  const Vec3 positions[] = {{0, 0, 0}, {0, 0.1f, 0}, {0, 0.1f, 0}, {0, 20, 0}, {0, 20, 0}};
  const Vec2 sides[] = {{0, 0}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}};
  const Vec3 normals[] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  const int triangles[] = {0, 1, 2, 2, 1, 3, 2, 3, 4};
  mesh->SetVertices(positions);
  mesh->SetUvs(0, sides);
  mesh->SetUvs(1, sides);
  mesh->SetNormals(normals);
  mesh->SetTriangles(triangles);
  return mesh;
}

void Godray::Setup() {
  if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>()) filter->mesh = BeamMesh();
  if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
      renderer && renderer->GetMaterial()) {
    // A copy of its own, so that colour and radius do not change other beams.
    material = Instantiate(renderer->GetMaterial());
    renderer->SetMaterial(material);
    const Ref<Agent> owner = agent();
    const Ref<EnglishSquad> squad =
        owner && owner->squad ? owner->squad.As<EnglishSquad>() : Ref<EnglishSquad>();
    if (squad && squad->hero) material->SetColor("_Color", squad->hero->GetColor());
  }
  if (const Ref<Agent> owner = agent()) owner->onAgentSelected.Add(this, &Godray::OnSelected);
  sceneObject->SetActive(false);
}

void Godray::OnSelected(Ref<Agent>, bool selected, bool showGodray) {
  if (selected && showGodray) {
    radius = 0.1f;
    sceneObject->SetActive(true);
  }
  // Deselecting only speeds up the shrinking.
  speed = selected ? 4.0f : 20.0f;
}

void Godray::Update() {
  // At speed 4 a 0.05 s frame takes 0.1 a fifth of the way to 0, giving 0.08.
  radius = Lerp(radius, target, Time::UnscaledDelta() * speed);
  if (radius < 0.001f) {
    sceneObject->SetActive(false);
  } else if (material) {
    material->SetFloat(kRadius, radius);
  }
}

void Godray::OnDestroy() {
  if (material) Destroy(material);
  material = {};
}

}  // namespace skerwind

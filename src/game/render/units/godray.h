#pragma once

#include "game/units/agent_component.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace skerwind {

class Agent;

/// A beam of light in the hero's colour over a unit whose squad has just been selected; it narrows
/// towards `target` and hides itself once it is gone.
class Godray : public AgentComponent {
 public:
  REFLECT(Godray, AgentComponent);

  void OnSelected(Ref<Agent> agent, bool selected, bool showGodray);
  void Update() override;
  void OnDestroy() override;

  /// The beam shared by every god-ray: five vertices on the vertical axis, up to 20.
  static Ref<Mesh> BeamMesh();

  Ref<Material> material;
  float target = 0;
  float radius = 0;
  float speed = 4;

 protected:
  void Setup() override;

 private:
  static inline Ref<Mesh> mesh;
};

}  // namespace skerwind

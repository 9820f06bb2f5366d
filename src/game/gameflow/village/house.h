#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/gfx/gizmos.h"
#include "engine/math/bounds.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/states/agent_state.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/prelude.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

namespace skerwind {

class DistanceField;
class HouseLight;
class NavigationMesh;
class Village;

/// A building that the raiders come to burn, and that pays coins if it is saved.
///
/// Arsonists queue at it and take turns: each torch that lands feeds its fire, and a torch thrown
/// while the fire is above 1 brings it down when it lands. Fire that nobody feeds burns out in
/// six seconds. Its flames, animator, light and fire sound all follow a small tree of states:
///
///     Intact (exclusive)       Burning, Destroying below it
///     Pillaged (exclusive)     a ruin: pays nothing, ignores torches
///     FireAudio, AnySmoothFire, Invulnerable
class House : public Component, public IDrawGizmos {
 public:
  REFLECT(House, Component);

  // Authored on each house's template.
  Ref<Transform> coinSpawnPos;  ///< Where its coins are spawned.
  Vec3 localPos{0};             ///< A reference point, in house space.
  Vec3 doorPos{0};              ///< In house space.
  /// In house space: where its navigation vertices lie, the rim of the hole it stands in.
  Bounds vertBounds;
  SoundEventReference destroyAudioOverride;  ///< Replaces the usual sound when set.
  Ref<Animator> animator;                    ///< Has a bool "Pillaged" and a float "Fire".
  Ref<Animator> uiAnimator;                  ///< Has a trigger "Gold".
  /// The flames child. It is switched on only while there is fire to show.
  Ref<SceneObject> windFire;
  Bounds coinBounds;
  int coinCount = 1;  ///< What it is worth in this level.

  /// Whether it stands on `mesh`: some vertex lies inside its footprint.
  bool Check(const NavigationMesh& mesh) const;
  /// Builds its states, geometry and distance field; once, while the island is built.
  void Setup(Ref<NavigationMesh> mesh, Ref<Village> owner);
  /// The same but for the distance field, which `MakeDistanceField` makes afterwards from the
  /// mesh alone: a village's houses' fields are so made side by side.
  void SetupAllButField(Ref<NavigationMesh> mesh, Ref<Village> owner);
  void MakeDistanceField();

  /// Leave to throw now, for the arsonist at the front of the queue, once the timer has run out.
  bool TryThrow(Ref<Component> arsonist);
  void TorchThrow(Ref<Component> torch);
  void TorchLand(Ref<Component> torch);
  /// The end of the pillage; its animation calls it.
  void Done();
  /// Back to a standing, unburnt house.
  void Reset();
  /// For a house that enters the level already destroyed: no torch, sound, soot or event.
  void StartLevelPillaged();
  void SetInvulnerable();
  void SetSuppressAudio(bool suppress);
  void PaintSoot();
  void DebugPillage();
  /// Pillages every house of the island being played.
  static void PillageAll();

  /// Queue order is throwing order.
  void AddArsonist(Ref<Component> arsonist);
  void RemoveArsonist(Ref<Component> arsonist);
  const std::vector<Ref<Component>>& Arsonists() const { return arsonists; }

  float Fire() const { return fire; }
  void SetFire(float value) { fire = value; }
  float SmoothFire() const { return smoothFire; }
  float Timer() const { return timer; }
  bool Intact() const;
  bool Destroyed() const;
  bool IsPillaged() const { return pillaged && pillaged->IsActive(); }
  bool IsBurning() const { return burning && burning->IsActive(); }
  bool IsFireAudioOn() const { return fireAudioState && fireAudioState->IsActive(); }
  bool IsSetUp() const { return intactState != nullptr; }

  Ref<BoxCollider> boxCollider;
  Bounds bounds;  ///< Its world footprint, from the collider.
  Vec3 worldPos{0};
  Vec3 worldTargetPos{0};  ///< Where torches are aimed and its coins wait: the flames.
  NavPos navPos;
  int doorVert = -1;  ///< The index of its vertex nearest the door.
  std::shared_ptr<DistanceField> distanceField;
  Ref<NavigationMesh> navMesh;
  Ref<Village> village;
  Ref<Transform> coinContainer;
  Ref<HouseLight> houseLight;

  Event<> onTorched;
  Event<> onDestroyed;

  static inline const SoundEventReference fireAudio{"Sfx/House/Fire"};
  static inline const SoundEventReference destroyAudio{"Sfx/House/Destroyed"};

  /// The state of the house's animator that shows it in ruins, after its fall.
  static constexpr const char* kRuinState = "Ruined";

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void OnDrawGizmos() override;
  void OnDrawGizmosSelected() override;

 private:
  /// The vertices within its footprint, which its distance field starts from, until it is made.
  std::vector<int> fieldSeeds;
  void BuildStates();
  void ShowRuin();
  void SetSmoothFire(float value);
  void SetTimer();
  void BurnDown();
  void StopSmoothFire() { smoothFireAnim->SetTarget(0); }
  void OnPillagedChange(bool active);
  /// Puts its walls among the mesh's footprints while it stands, and takes them away in ruins.
  void StandWalls(bool standing);
  void OnSmoothFireChange(bool active);
  void UpdateFireAudio() { fireAudioState->SetActive(!suppressAudio && anySmoothFire->IsActive()); }
  void StartFireAudio();
  void FireAudioIntensity();
  void StopFireAudio();
  Bounds WorldVertBounds() const;

  AgentStateRoot stateRoot{6};
  Shared<AgentState> intactState, burning, destroying, pillaged, fireAudioState, anySmoothFire,
      invulnerable;
  Shared<TargetAnimator<float>> smoothFireAnim;
  std::vector<Ref<Component>> arsonists;
  Ref<Component> killer;
  float fire = 0;
  float smoothFire = 0;
  float timer = 0;
  bool suppressAudio = false;
};

}  // namespace skerwind

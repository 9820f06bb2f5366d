#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/bounds.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/navigation/fields/flow_field.h"
#include "game/navigation/mesh/nav_pos.h"
#include "game/squads/raiders/raid/landing.h"

namespace engine {
class Animator;
class CapsuleCollider;
class MeshFilter;
}  // namespace engine

namespace skerwind {

class Agent;
class NavigationMesh;
class Squad;
class SquadEvacuationLocation;

/// The raiders' ship of one landing. It carries them on a small deck mesh of its own, sails
/// straight in from the sea to its landing point, lands with a shove of the defenders nearby, and
/// then lies beached, where the player's squads may flee aboard and be launched back out to sea.
/// While raiders are aboard it shows in the raiders' presence field as it comes near.
class Longship : public Component, public triflow::ITriFlowObject {
 public:
  REFLECT(Longship, Component);

  /// Seconds before landing when the arrival is announced.
  static constexpr float arrivalSoundTime = 2;

  Ref<CapsuleCollider> col();
  /// The capsule's, from tip to tip.
  float length();
  float radius();
  /// Deck area, which the raid sizes its loads by.
  float area();
  Ref<Landing> landing() const { return _landing; }
  /// Of the first raider aboard; none when nobody is.
  Ref<Squad> squad() const;
  Landing::ShipTravel shipTravel() const;
  Vec3 startPos() const { return shipTravel().startPos; }
  Vec3 endPos() const { return shipTravel().endPos; }
  float totalDistance() const { return shipTravel().distance; }
  float distanceTravelled() const { return interpolator * totalDistance(); }
  float distanceRemaining() const { return (1 - interpolator) * totalDistance(); }
  /// Seconds to landing.
  float timeRemaining() const { return (1 - interpolator) * shipTravel().duration; }
  int numVikings() const { return static_cast<int>(agents.size()); }
  bool hasAnyVikings() const { return !agents.empty(); }
  /// The way the ship and its raiders face: towards the coast.
  Vec3 lookDir() const;
  bool haveAllSpawned() const { return spawnRoutine.IsDone(); }
  triflow::Data data();

  void Setup(Ref<Landing> owner);
  void AddAgent(Ref<Agent> agent);
  void RemoveAgent(Ref<Agent> agent);
  /// Sends a beached ship back out to sea.
  void Launch();
  /// The landing animation's shove of the defenders at the landing point.
  void Explode();
  struct ShoveForce {
    float knockback = 0;
    float stun = 0;
  };
  /// What the landing deals a defender `distance` from the landing point: full force within the
  /// ship's radius, fading to none 0.7 further out; an empty ship hits with 0.35 of that.
  static ShoveForce Shove(float distance, float radius, bool crewAboard, float landForce);
  void LandAnimComplete();
  void LaunchAnimComplete();
  /// A defender near the landing point shrinks from a ship that is about to beach.
  void OnProximity(Ref<Agent> agent) override;

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  Ref<NavigationMesh> navigationMesh;
  Ref<MeshFilter> navMeshFilter;
  Ref<SquadEvacuationLocation> evacuationLocation;
  float landForce = 0.5f;
  std::vector<Vec3> exitPositions{Vec3(1, 0, 1), Vec3(-1, 0, 1)};
  std::vector<NavPos> exitNavPos;
  NavPos navPos;
  Bounds bounds;
  bool landed = false;
  bool outgoing = false;
  Ref<Animator> animator;
  std::vector<Ref<Agent>> agents;
  float speed = 0.3f;
  float interpolator = 0;  ///< 0 at sea, 1 at the coast.
  SoundEventReference landingSound{"Sfx/Boat/LandBig"};
  SoundEventReference launchSound{"Sfx/Boat/Depart"};
  SoundEventReference knockbackSound{"Sfx/Fall/Fall"};
  SoundEventReference shipAmbiance{"Amb/Boat"};

  Event<> onShipArrival;
  Event<> onShipLaunch;
  Event<float> shipLeavingUpdate;
  Event<> onShipExit;

  float targetEnemyDist = 3.4028235e38f;
  Vec3 targetEnemyDir{0};
  Ref<Agent> targetEnemyAgent;

  /// Raised once for each ship that beaches with nobody aboard.
  static Event<> onTurnedBackTheTide;

 private:
  Routine<> SpawnRaiders();
  void IncomingUpdate(float dt);
  void OutgoingUpdate(float dt);
  /// The ship's way in and out is its bow's: it beaches with the bow on the landing point and the
  /// hull out to sea, so its middle lies half a hull behind the bow.
  Vec3 MiddleBehindBow(Vec3 bow);
  void SetPosition(Vec3 bow, float dt);
  void SwitchAnimatorOff();
  /// Puts the hull among the island's footprints while it lies beached, and takes it away.
  void StandOnBeach(bool beached);

  Ref<CapsuleCollider> _col;
  Ref<Landing> _landing;
  Routine<> spawnRoutine;
  bool ambiencePosted = false;
};

}  // namespace skerwind

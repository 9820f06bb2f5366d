#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/prelude.h"
#include "game/squads/raiders/viking_type.h"

namespace skerwind {

class Landing;
class Raid;
class ShipGroup;
class Squad;
class VikingReference;

/// One wave of a raid: the ship groups that the raid begins together. Its launch task sends the
/// landings out in order of their start times; its approach music swells as the nearest ship
/// closes in.
class Wave : public Component {
 public:
  REFLECT(Wave, Component);

  int bounty() const;
  /// Waves a minute apart share a hue.
  Color color() const;
  /// The spread of the group and landing offsets, before they are scaled by the time spreads.
  float launchDuration() const;
  Ref<ShipGroup> randomGroup() const;

  /// Adds `group` at the end, taking it from the wave that held it.
  Ref<ShipGroup> AddShipGroup(Ref<ShipGroup> group);
  /// Every landing below, inactive ones too, by start time; each is left switched off.
  void RefreshLandings();
  /// Launches the landings on schedule and waits until every ship has spawned its crew.
  Routine<> BeginWave();
  void OnShipArrival();
  void Reset();

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

  std::vector<Ref<ShipGroup>> shipGroups;
  float waveStartTime = -1;  ///< Seconds of raid clock.
  float timeSpreadGroup = 0;
  float timeSpreadShip = 0;
  /// By start time; empty after a reset until the next refresh.
  std::vector<Ref<Landing>> landings;
  bool hasLandings = false;
  bool triggered = false;
  bool hasArrived = false;
  bool haveAllLaunched = false;
  bool haveAllSpawned = false;
  Ref<Raid> raid;
  SoundEventReference approachAudioId{"Mus/VikingSwordWave"};
  SoundEventReference arriveAudioId{"Mus/VikingSwordSting"};
  float prevClosestValue = -1;

 private:
  bool spreadsDrawn = false;
};

/// Ships that belong together: they land near one another and their raiders form one squad.
class ShipGroup : public Component {
 public:
  REFLECT(ShipGroup, Component);

  float startTime() const;
  int bounty() const;
  bool anyPlaced() const;
  /// The mean of the placed landings' positions; zero when none is placed.
  Vec3 avPos() const;
  Ref<Landing> randomLanding() const;
  /// The raider squad of the group, made on first use for the island's raiders.
  Ref<Squad> squad();

  Ref<Landing> AddLanding(Ref<Landing> landing);
  /// A copy of the group, its landings and loads, added to the same wave.
  Ref<ShipGroup> Duplicate();
  void Reset() { _squad = {}; }

  void OnDestroy() override;

  float timeOffset = 0;  ///< A fraction of the wave's group spread.
  Ref<Wave> wave;
  std::vector<Ref<Landing>> landings;

 private:
  Ref<Squad> _squad;
};

/// So many raiders of one kind aboard a landing's ship.
class ShipLoad : public Component {
 public:
  REFLECT(ShipLoad, Component);

  /// The kind's bounty; 0 without a kind.
  int agentBounty() const;
  int bounty() const { return agentBounty() * count; }
  /// The deck area that the load needs.
  float area() const;
  float agentRadius() const;
  float agentDiameter() const { return 2 * agentRadius(); }
  Color agentColor() const;
  /// The kind's name; "No Agent" without a kind.
  std::string agentName() const;
  VikingType vikingType() const;
  /// The crew as a block round the load's object: about twice as deep as it is wide.
  Bounds bounds() const;

  Ref<VikingReference> vikingRef;
  int count = 1;
  Ref<Landing> landing;
};

}  // namespace skerwind

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/target_weighting.h"

namespace skerwind {

class EnglishSquad;
class Island;
class NavSpot;
class TargetNavSpot;
class WorldSpaceCursorIcon;
class WorldSpaceCursorMover;

/// The pad's way of choosing a nav spot for a squad: where to walk, or what to aim an ability at.
/// The stick rolls the mover's ball over the island and the spot under it becomes the choice; a
/// short flick jumps straight to the best spot that way; letting go snaps the ball onto the spot,
/// and the select button hands it to the owner. A floating icon marks it, and each new spot plays
/// a tick that rises with its distance from the hero. It has no owner logic: the joystick move
/// ability and the targeted abilities each make one, and the cursor manager switches it on and
/// off and feeds it while a pad is in use.
class WorldSpaceNavSpotCursor : public Component, public CursorManager::IJoystickCursor {
 public:
  REFLECT(WorldSpaceNavSpotCursor, Component);

  using SpotHandler = Action<Ref<NavSpot>>;

  static constexpr float deadzoneMin = 0.025f;
  static constexpr float deadzoneMax = 0.35f;
  /// Seconds: a gesture shorter than this, that reached no other spot, is a flick.
  static constexpr float maxFlickTime = 0.175f;
  /// Seconds the stick must stay centred before a longer gesture counts as let go.
  static constexpr float releaseTime = 0.125f;

  /// The stick gesture in progress.
  struct InputState {
    void Clear() { *this = InputState(); }

    Vec3 previousVec{0};  ///< The vector of the frame before the latest deflected one.
    Vec3 currentVec{0};
    float time = 0;         ///< Seconds deflected in this gesture.
    float releaseTime = 0;  ///< Seconds centred since the last deflection.
    bool hasMoved = false;  ///< The gesture already took the cursor to another spot.
  };

  Ref<EnglishSquad> squad() const { return _squad; }
  Ref<NavSpot> navSpot() const { return _navSpot; }
  /// Snaps the ball onto it and reports a change.
  void navSpot(Ref<NavSpot> value);
  void SnapTo(Ref<NavSpot> spot);

  /// Leaves it switched off. `navSpotChangedAction` hears every change of spot, none included.
  void Init(Ref<EnglishSquad> squad, Ref<Island> island, SpotHandler selectAction,
            SpotHandler navSpotChangedAction);
  /// A current spot that is not among them is dropped.
  void SetCandidates(const std::vector<Ref<NavSpot>>& spots);
  void SetCandidates(const std::vector<Ref<TargetNavSpot>>& markers);
  const std::vector<Ref<NavSpot>>& Candidates() const { return candidates; }
  /// The best candidate in a direction from a place, within 50° and 2.3 cells; none when none is.
  Ref<NavSpot> GetFlickTarget(Vec3 currentPos, Vec3 inputNormal);
  /// The nearest candidate whose bounds reach a box round the position.
  Ref<NavSpot> GetNavSpot(Vec3 position) const;

  /// The stick's world direction with each grid axis's dead zone widening as the other axis is
  /// pushed, so that the ball runs along the cells; the length comes from the raw stick.
  static Vec3 ApplyDeadZone(Vec3 in);
  static float ComputeDeadzone(float complimentaryAxis);
  static float ApplyDeadZone(float axis, float deadzone);

  void SetActive(bool active) override;
  void SetMoveInput(Vec2 moveInput) override;
  /// Hands the spot to the owner and switches the cursor off; without one, the error sound.
  void OnSelectButtonDown() override;
  void OnSelectButtonUp() override {}
  /// The stick as a direction on the ground, already turned by the camera.
  void SetWorldInput(Vec3 worldInput);

  const InputState& GetInputState() const { return input; }
  bool ReceivedAnyInput() const { return receivedAnyInput; }
  Ref<WorldSpaceCursorIcon> Icon() const { return icon; }

  void Update() override;
  void OnDestroy() override;

  Ref<WorldSpaceCursorMover> mover;
  /// Off: a cursor shown while the hero walks away from the squad's spot starts on that spot.
  bool initAtHero = true;
  /// Off: until the stick first moves, the cursor sits on the hero's spot.
  bool requiresSomeInput = true;

 private:
  static inline const SoundEventReference hoverAudio{"UI/InGame/TileDistance"};

  void UpdateNavSpot();
  void PostMove() { UpdateNavSpot(); }
  void OnInputReleased();
  void NavspotHighlightAudio(Ref<NavSpot> spot);
  void ReportChange(Ref<NavSpot> spot);
  Vec3 HeroPosition() const;

  DebugChannelGroup dbgGroup{"NavSpotCursor", EVerbosity::Quiet, 0};
  TopDownWeighter weighter{50, 2.3f};
  Ref<EnglishSquad> _squad;
  Ref<WorldSpaceCursorIcon> icon;
  Ref<NavSpot> _navSpot;
  InputState input;
  bool receivedAnyInput = false;
  std::vector<Ref<NavSpot>> candidates;
  SpotHandler selectAction;
  SpotHandler navSpotChangedAction;
  float islandDiagonal = 1;
};

}  // namespace skerwind

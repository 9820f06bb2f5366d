#pragma once

#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/remembered_raycast.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class EnglishSquad;
struct ISquadSelector;
class State;

/// Holds the player's selection on the island being played: one squad at most. While a squad is
/// selected the level's "squadSelected" state is on and the game runs at a tenth of its speed.
class SquadSelector : public Component,
                      public LevelHooks::IAwake,
                      public LevelHooks::ISetupIsland,
                      public LevelHooks::IWipeIsland {
 public:
  REFLECT(SquadSelector, Component);

  static constexpr float kSelectedTimeScale = 0.1f;
  static constexpr float kNever = std::numeric_limits<float>::max();

  static Ref<SquadSelector> Instance() { return instance; }

  Ref<EnglishSquad> SelectedSquad() const;
  int SelectedSquadIdx() const;
  /// The living squads of the island's player side.
  std::vector<Ref<EnglishSquad>> Squads() const;
  int GetSquadIdx(const EnglishSquad* squad) const;

  void SelectSquad(Ref<EnglishSquad> newSelection, bool showGodray);
  bool SelectSquad(int idx);
  void SelectNext() { CycleSelection(+1); }
  void SelectPrevious() { CycleSelection(-1); }
  void CycleSelection(int change);

  /// Pixels from the bottom left.
  Ref<EnglishSquad> GetSquadFromRaycast(Vec2 screenPos);
  Ref<EnglishSquad> GetSquadFromRaycast(Vec2 screenPos, bool& wantsHoverEffect);
  Ref<EnglishSquad> GetSquadFromRaycast(Vec2 screenPos, RaycastHit& hit, bool& wantsHoverEffect);
  Ref<EnglishSquad> GetSquadFromRaycast(const RaycastHit& hit, bool& wantsHoverEffect);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnSelectStateChange(bool squadSelected);
  /// The pick is dropped whenever `phase`, the level's selectable phase, ends, and no squad can be
  /// picked until it starts again or the island is set up afresh: at the end of a level nothing
  /// is selected under its end screens.
  void WatchSelectablePhase(Ref<State> phase);
  void LateUpdate() override;
  void OnDestroy() override;

  SoundEventReference selectionRepeatSoundEventId{"Sfx/PauseCough"};
  SoundEventReference primarySelectSound{"UI/InGame/UnitSelect"};
  SoundEventReference secondarySelectSound{"UI/InGame/UnitSwitch"};
  float selectionSoundRepeatTime = 3;  ///< Seconds of real time.
  float lastSelectSoundTime = kNever;
  Ref<EnglishSquad> selectedSquad;  ///< Remembered after a deselection, until the wipe.
  Ref<State> selectionState;
  Ref<State> selectablePhase;
  bool selectablePhaseEnded = false;
  Ref<Island> island;
  Event<Ref<EnglishSquad>> onSquadSelectionChanged;

 private:
  static Ref<SquadSelector> instance;

  /// The selector on the object of the collider that the pointer's cast last met: what an object
  /// holds changes only with the scene's shape, and the cast meets the same collider frame after
  /// frame.
  Ref<ISquadSelector> SelectorOn(const Collider& collider);

  RememberedRaycast pointerCast;  ///< Cast again every frame under the hovering pointer.
  Ref<Collider> pointedCollider;
  Ref<ISquadSelector> pointedSelector;
  uint64_t pointedReshapes = 0;
};

}  // namespace skerwind

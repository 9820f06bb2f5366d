#pragma once

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/routine.h"
#include "game/gameflow/island/island_hooks.h"
#include "game/islandgen/gen_info.h"
#include "game/prelude.h"

namespace skerwind {

class ProgressBar;
class SquadReplenishLocation;

/// Two bars over a house while a squad is inside, in its hero's colour: the soldiers who have gone
/// in, out of the squad's full size, and those healed. It pops up at the first soldier, always
/// faces the camera, and shrinks away when the squad starts to leave.
class SquadReplenishUI : public Component, public IIslandEnter, public IIslandWipe {
 public:
  REFLECT(SquadReplenishUI, Component);

  using ScaleDone = Action<Ref<Transform>>;

  bool InUse() const { return inUse; }
  int HealedUnits() const { return healedUnits; }

  /// Grows or shrinks `transform` evenly towards `target`, closing `exponent` of the gap a second
  /// on unscaled time, and lands exactly on it.
  static Routine<> AnimateExpScaleTo(Ref<Transform> transform, float target, float exponent,
                                     ScaleDone onDone = {});

  Routine<GenInfo> OnIslandEnter(Ref<Island> island) override;
  Routine<GenInfo> OnIslandWipe(Ref<Island> island) override;
  void ResetDisplay();

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

  Ref<SquadReplenishLocation> location;
  Ref<Transform> scaler;
  Ref<Transform> visibility;
  Ref<ProgressBar> startUnitsProgress;
  Ref<ProgressBar> healedUnitsProgress;

 private:
  void OnAgentEntered();
  void OnAgentHealed(int total);
  void OnSquadBeginExit();
  void UpdateBars();
  void Hide(Ref<Transform> shrunk);

  bool inUse = false;
  int healedUnits = 0;
};

}  // namespace skerwind

#pragma once

#include "engine/core/component.h"
#include "game/gameflow/level_hooks.h"
#include "game/input/level/level_squad_commands.h"

namespace skerwind {

class SquadSelector;

/// Puts the level's squad selector, squad mover and nav spotter behind the commands that the
/// navigator and the game controller give, and hands itself to both at the level's awake hook.
class LevelSquadLink : public Component,
                       public LevelSquadCommands,
                       public LevelHooks::IAwake,
                       public LevelHooks::ISetupIsland,
                       public LevelHooks::IWipeIsland {
 public:
  REFLECT(LevelSquadLink, Component);

  Ref<Squad> SelectedSquad() const override;
  int SelectedSquadIdx() const override;
  void SelectSquad(Ref<Squad> squad, bool showGodray) override;
  bool SelectSquad(int index) override;
  void SelectNext() override;
  void SelectPrevious() override;
  Ref<Squad> GetSquadFromRaycast(Vec2 screenPos, bool& wantsHoverEffect) override;
  Ref<Squad> GetSquadFromHit(const RaycastHit& hit) override;
  void SetSquadHover(Ref<Squad> squad, bool hover) override;
  bool IsBlockingMove(Ref<Squad> squad) const override;
  bool HasAimingAbility(Ref<Squad> squad) const override;
  Ref<NavSpot> HeldSpot(Ref<Squad> squad) const override;
  Ref<NavSpot> PathTargetSpot(Ref<Squad> squad) const override;
  void MoveTo(Ref<Squad> squad, Ref<NavSpot> spot) override;
  void SwapWith(Ref<Squad> squad, Ref<Squad> other) override;
  Ref<Squad> SquadOnSpot(Ref<NavSpot> spot) const override;
  Color SquadColor(Ref<Squad> squad) const override;
  Ref<NavSpot> NavSpotCast(Vec2 screenPos, Vec3* hitPoint) override;
  /// An ability button holds the island's pending confirmation.
  bool AbilityConfirmPending() const override;
  void ClearAbilityConfirm() override;

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnDestroy() override;

 private:
  Ref<SquadSelector> selector;
  Ref<Island> island;
};

}  // namespace skerwind

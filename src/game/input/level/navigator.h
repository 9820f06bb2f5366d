#pragma once

#include <unordered_map>

#include "engine/core/component.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/level_hooks.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/level/level_squad_commands.h"
#include "game/navigation/spots/nav_spot_target_manager.h"

namespace skerwind {

class IMoveConfirmer;
class NavSpot;
class NavSpotter;
class TargetNavSpot;

/// One marker on every nav spot of the island, shown while the selected squad may move, with the
/// one under the pointer highlighted.
class NavigatorNavSpotPool : public Component,
                             public LevelHooks::IAwake,
                             public LevelHooks::ISetupIslandCoroutine,
                             public LevelHooks::IWipeIsland {
 public:
  REFLECT(NavigatorNavSpotPool, Component);

  void SetCommands(LevelSquadCommands* value);
  /// Refreshes the markers' visibility once, after this frame's updates.
  void SetDirty() { SetEnabled(true); }
  void SetHover(Ref<NavSpot> spot);
  bool Visible() const { return visible; }
  Ref<TargetNavSpot> MarkerOf(const NavSpot* spot) const;
  int MarkerCount() const { return static_cast<int>(dictionary.size()); }

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  Routine<> OnSetupRoutine(Ref<Island> island) override;
  /// The same for a spotter without an island around it.
  Routine<> SetupRoutine(Ref<NavSpotter> spotter);
  void OnWipe(Ref<Island> island) override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void SetVisibility(bool value);
  void SetHover(Ref<NavSpot> spot, bool hover);

  LocalPool<TargetNavSpot> pool;
  std::unordered_map<const NavSpot*, Ref<TargetNavSpot>> dictionary;
  Ref<NavSpot> hoverSpot;
  LevelSquadCommands* commands = nullptr;
  bool visible = false;
};

/// The level's default pointer cursor: a click or a tap selects a squad or sends the selected one
/// to a spot, and every frame it keeps the hovered squad and spot up to date.
class Navigator : public Component,
                  public LevelHooks::IAwake,
                  public LevelHooks::ISetupIsland,
                  public LevelHooks::IWipeIsland,
                  public CursorManager::IPointerCursor {
 public:
  REFLECT(Navigator, Component);

  using State = PointerRationalizer::State;

  /// The squads that the commands reach; the level's adapter, or a test's.
  void SetCommands(LevelSquadCommands* value);
  Ref<Squad> SelectedSquad() const;
  Ref<Squad> HoverSquad() const { return hoverSquad; }
  Ref<NavSpot> HoverNavSpot() const { return hoverNavSpot; }
  Ref<NavigatorNavSpotPool> NavSpots() const { return navSpots; }
  Ref<CursorManager> GetCursorManager() const { return cursorManager; }

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  /// The awake hook's work, for a level without its manager.
  void Awake(Ref<CursorManager> manager);
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnEnable() override;
  void OnDisable() override;

  void SetActive(bool active) override;
  void OnButtonDown(PointerButton, Vec2) override {}
  void OnButtonUp(PointerButton button, Vec2 screenPos) override;
  void UpdateHoverTarget(State state, Vec2 screenPos) override;
  void OverrideCursorTexture(State, Ref<Texture>&, Vec2&) override {}

  /// Where a finger's proposed move waits for the player's word.
  Ref<IMoveConfirmer> moveConfirmButtonContainer;

  void SetHoverSquad(Ref<Squad> squad, bool wantHoverEffect);
  void ClearHoverSquad() { SetHoverSquad({}, false); }
  void SelectPC(Vec2 screenPos, PointerButton button);
  void SelectTouch(Vec2 screenPos);
  void DeselectUnit();
  void FailedClick();
  Ref<NavSpot> GetNavSpotFromSquadSelector() const;

 private:
  static inline DebugChannelGroup dbgGroup{"Navigator", EVerbosity::Quiet, 0};

  bool CanMove() const;

  LevelSquadCommands* commands = nullptr;
  Ref<CursorManager> cursorManager;
  Ref<NavigatorNavSpotPool> navSpots;
  Ref<NavSpotter> navSpotter;
  Ref<NavSpot> hoverNavSpot;
  Ref<Squad> hoverSquad;
  bool onStack = false;
};

/// A reach test that a spot-aimed ability can carry: the target must be near, and reached on foot.
class NavigationTargeter : public Component, public ITargeter {
 public:
  REFLECT(NavigationTargeter, Component);

  bool IsTargetable(const NavSpot& origin, const NavSpot& target, int& currErrorId) override;
  std::string GetErrorTerm(int errorId) override;

  bool allowSelf = false;
  float distance = 1.8f;  ///< World units.
};

}  // namespace skerwind

#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/foundation/pools/local_pool.h"
#include "game/hud/confirm/confirm_button.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/input/level/move_confirmer.h"
#include "game/input/level/target_mesh.h"

namespace skerwind {

class LevelSquadCommands;
class NavSpot;
class NavSpotPoolManager;
class EnglishSquad;
class State;

/// With a finger, a tap on a spot only proposes the move: this small group of buttons, shown beside
/// the tapped spot with a marker on it, gives the order. Move is tinted with the selected hero's
/// colour; when another of the player's squads holds the spot, select and swap appear in that
/// hero's colour. The group holds the island's pending confirmation, so any confirm button that is
/// pressed elsewhere closes it; it glides onto the spot while the camera turns.
class TouchMoveConfirmer : public Component, public IslandUIManager::IAwake, public IMoveConfirmer {
 public:
  REFLECT(TouchMoveConfirmer, Component);

  void SetCommands(LevelSquadCommands* value) override;
  Ref<EnglishSquad> SelectedSquad() const { return selectedSquad; }
  Ref<EnglishSquad> AltSquad() const { return altSquad; }
  Ref<NavSpot> GetNavSpot() const { return navSpot; }
  Ref<TargetNavSpot> Highlight() const { return highlight; }
  bool IsOpen() const;

  void OnAwake(Ref<IslandUIManager> hub) override;
  /// The awake hook's work: the state that shows the group, and where its markers come from
  /// (a pool of its own without a pool manager).
  void Awake(Ref<State> state, Ref<NavSpotPoolManager> pools);

  void Activate(Ref<EnglishSquad> squad, Ref<NavSpot> target, Vec3 hitPosition) override;
  void DisplayNavSpotMarker(Ref<NavSpot> spot);
  void DoMove();
  void DoSelect();
  void DoSwap();

  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  Ref<SceneObject> moveButton;
  Ref<SceneObject> selectButton;
  Ref<SceneObject> swapButton;
  /// A point inside the group that is brought over the spot.
  Ref<Transform> targetPos;
  Ref<TargetNavSpot> navSpotMarker;

  Vec3 displayPosition{0};
  Vec3 screenSpaceOffset{0};
  float camRotation = 0;

 private:
  void OnSquadSelectionChanged();
  void OnStateChanged(bool on);
  void SetAltSquad(Ref<EnglishSquad> squad);
  void UpdateDisplay();
  void Close();
  static float CameraYaw();

  LevelSquadCommands* commands = nullptr;
  Ref<State> activationState;
  Ref<Graphic> moveGraphic, selectGraphic, swapGrahic;
  Ref<NavSpotPoolManager> poolManager;
  LocalPool<TargetNavSpot> ownPool;
  LocalPool<TargetNavSpot>* navSpotHighlights = nullptr;
  Ref<TargetNavSpot> highlight;
  Ref<EnglishSquad> selectedSquad;
  Ref<EnglishSquad> altSquad;
  Ref<NavSpot> navSpot;
};

}  // namespace skerwind

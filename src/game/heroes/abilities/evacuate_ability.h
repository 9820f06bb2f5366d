#pragma once

#include <limits>
#include <vector>

#include "engine/core/layers.h"
#include "game/heroes/abilities/house_targetable_ability.h"
#include "game/input/level/target_weighting.h"

namespace skerwind {

class Agent;
class EnglishPatherSquad;
class Landing;
class SquadEvacuationLocation;

/// The squad's flight: it walks to a longship that the raiders have landed and left empty, its men
/// board one by one, and once the hero is aboard the ship sails off with them. The rest of the game
/// reads `state` to know that a squad has fled. Nobody flees his own island, nor the tutorial.
class EvacuateAbility : public TargetableAbility {
 public:
  REFLECT(EvacuateAbility, TargetableAbility);

  static constexpr const char* islandHeroToolTipText = "UPGRADES/COMMON/TOOLTIPS/NO_FLEE_HOME";
  static constexpr const char* noShipsToolTipText = "UPGRADES/COMMON/TOOLTIPS/FLEE_NO_SHIPS";
  static constexpr const char* nolargeShipsToolTipText =
      "UPGRADES/COMMON/TOOLTIPS/FLEE_NO_LARGE_SHIPS";
  static constexpr const char* confirmIconAudioId = "UI/InGame/UpgradePing";
  static constexpr const char* fleePossibleAudioId = "UI/InGame/FleePossible";
  static constexpr float kRefreshSeconds = 0.1f;  ///< Real time between target lists, unfocused.

  enum class State { None, Requested, Departed, Confirmed, Completed };

  /// The pad's cursor over the ships, hopping from one to the next as the house cursor does.
  class JoystickProxy : public HopTargetCursor<EvacuateAbility, SquadEvacuationLocation> {
   public:
    explicit JoystickProxy(EvacuateAbility& owner);
    void OnSelectButtonDown() override;
  };

  /// Only once the squad has set out: a flight merely asked for can still be given up.
  bool IsFleeing() const override { return state > State::Requested; }

  /// While it is on its way and someone is aboard already.
  bool blocksMove() const override;
  CursorManager::IJoystickCursor* joystickCursor() override { return joystickProxy.get(); }
  void Cancel() override;
  bool IsAvailable() const override;
  std::string GetNotificationTerm(std::optional<std::string>& paramName,
                                  std::optional<std::string>& paramValue) const override;
  bool isTargeting() const override { return hasFocus() && !locations.empty(); }
  bool HandleScreenSpaceClick(Vec2 screenPos) override;
  void UpdateTargets() override;
  void ClearTargets() override;
  bool ShouldUpdateTargets() override;
  void UpdateHoverTarget(PointerRationalizer::State state, Vec2 screenPos) override;

  bool IsAnyShipAvailable() const { return !locations.empty(); }
  /// The ground the squad's men stand on, over the room a ship gives each.
  float GetSquadArea() const;
  /// A listed ship under the pointer, or none.
  Ref<SquadEvacuationLocation> GetLocationFromScreenPos(Vec2 screenPos);
  void SelectLocation(Ref<SquadEvacuationLocation> ship);
  /// Gives the flight up: the ship is free again and the state back to none.
  void CleanUp();
  Ref<SquadEvacuationLocation> hoverTarget() const { return _hoverTarget; }
  void SetHoverTarget(Ref<SquadEvacuationLocation> value);
  void OnDestroy() override;

  std::string currentErrorMessage;
  LayerMask layerMask;
  float shipCapacityScale = 1.6f;
  std::unique_ptr<JoystickProxy> joystickProxy;
  std::vector<Ref<Landing>> landings;
  std::vector<Ref<SquadEvacuationLocation>> locations;          ///< The ships that can take it now.
  float lastUpdateTime = std::numeric_limits<float>::lowest();  ///< Real time.
  Ref<SquadEvacuationLocation> location;
  Ref<EnglishPatherSquad> squadPather;
  State state = State::None;
  /// A target list has been made since the squad was selected; only then do ships announce
  /// themselves.
  bool targetsValid = false;
  Ref<SquadEvacuationLocation> _hoverTarget;

 protected:
  void DoSquadSpawnAction_Implementation() override;

 private:
  Routine<> AwaitArrival();
  void OnEvacuationDepart();
  void OnEvacuationConfirm();
  void OnEvacuationCompleted();
  void Squad_onAgentRemoved(Ref<Agent> agent);
  void Unsubscribe();
};

}  // namespace skerwind

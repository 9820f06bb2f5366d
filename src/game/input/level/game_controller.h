#pragma once

#include <array>

#include "engine/core/component.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level_hooks.h"
#include "game/input/input_map_action_reference.h"
#include "game/input/level/level_squad_commands.h"

namespace skerwind {

class UserSettings;

/// Reads the level's squad buttons that no cursor takes: cycling and picking the selection,
/// deselecting and holding for slow motion. It also keeps the pad's layout as the player set it.
class GameController : public Component,
                       public LevelHooks::IAwake,
                       public LevelHooks::ISetupIsland {
 public:
  REFLECT(GameController, Component);

  static constexpr float kSlomoScale = 0.1f;
  /// Control-map layouts of the pad, category 0.
  static constexpr int kClassicLayout = 1;
  static constexpr int kQuickSelectLayout = 6;

  void SetCommands(LevelSquadCommands* value) { commands = value; }

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  /// The awake hook's work, for a level without its manager.
  void Awake();
  void OnSetup(Ref<Island> island) override;
  void OnUserSettingsUpdated(UserSettings& settings);
  void UpdateControllerMaps();
  void DeselectSquad();

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  int rwPlayerId = 0;
  InputMapActionReference selectPrevUnitButton = "SelectPreviousSquad";
  InputMapActionReference selectNextUnitButton = "SelectNextSquad";
  std::array<InputMapActionReference, 4> selectSquadIdxButtons{"SelectSquad1", "SelectSquad2",
                                                               "SelectSquad3", "SelectSquad4"};
  InputMapActionReference selectButton = "GameplaySelect";
  InputMapActionReference deselectButton = "GameplayDeselect";
  InputMapActionReference manualSlomo = "ManualSlomo";
  SoundEventReference deselectAudioId = "UI/InGame/UnitDeselect";
  static inline float gamepadSensitivity = 1;

 private:
  LevelSquadCommands* commands = nullptr;
  bool awake = false;
};

}  // namespace skerwind

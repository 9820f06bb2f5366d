#pragma once

#include "engine/core/component.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/prelude.h"

namespace skerwind {

class IslandGameplayManager;

/// Starts and stops the game's music and background sound as the game's states change: the menu
/// music, the sea and the gulls of a level, and the tune of its result.
class AudioStateListener : public Component {
 public:
  REFLECT(AudioStateListener, Component);

  static Ref<AudioStateListener> Instance() { return instance; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  /// Follows the level's states and its end; the level's manager calls it once.
  void BindLevelStates(Ref<IslandGameplayManager> manager);
  void ResumeSound();

  void EnterMainMenu();
  void ExitMainMenu();
  void EnterLevel();
  void LevelStart();
  void LevelComplete();
  void OnLevelEnd(Ref<Island> island, EndOfLevel::Reason reason);
  void LevelShutdown();

 private:
  static inline Ref<AudioStateListener> instance;
  bool globalBound = false;
};

}  // namespace skerwind

#pragma once

#include "engine/core/component.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class IslandUINotificationManager;
class Raid;
class State;

/// Runs the raid of the island being played: each frame the raid's clock moves on and, as a wave
/// begins, the wave's cue plays; the last wave is announced. It sits under the level's running
/// state, so that the clock waits while the player deploys.
class RaidDriver : public Component,
                   public LevelHooks::IAwake,
                   public LevelHooks::ISetupIsland,
                   public LevelHooks::IWipeIsland {
 public:
  REFLECT(RaidDriver, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  /// Binds the driver to a raid without a level: the lab's and the tests' way in.
  void Bind(Ref<Raid> value);
  /// Stops the start-of-wave cue; it runs whenever the level leaves its selectable state.
  void StopStartWaveCue();
  void OnDestroy() override;

  void Update() override;

  static constexpr const char* kFinalWaveTerm = "UI/GAMEPLAY/WAVES/FINAL";

  float lastWaveNotificationTime = 6;  ///< Seconds.
  /// The level's, taken at awake.
  Ref<IslandUINotificationManager> notifications;
  Ref<Raid> raid;
  SoundEventReference startWave{"Mus/StartWave"};
  SoundEventReference lastWave{"Mus/LastWave"};
  bool wantFirstWaveSound = false;

 private:
  void Unhook();

  Ref<State> selectable;
};

}  // namespace skerwind

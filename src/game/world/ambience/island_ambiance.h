#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level_hooks.h"

namespace skerwind {

class Agent;
class VikingAgent;
class WaterfallSplash;

/// The sound of one level: its intro music until the first wave is called, battle music while a
/// heavy raider is ashore, the result-screen music of a won level, wind as strong as the weather,
/// the hush of slow motion, and the waterfalls as loud as the camera sees them.
class IslandAmbiance : public Component,
                       public LevelHooks::IAwake,
                       public LevelHooks::ISetupIsland,
                       public LevelHooks::IWipeIsland {
 public:
  REFLECT(IslandAmbiance, Component);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// The level's own intro music: the last world's on the campaign's end level, the checkpoint's
  /// where one is offered, else the level's choice, else the meadows'.
  std::string SelectIntroMusic() const;
  void TriggerIntroMusic();
  void EndIntroMusic();
  /// The level's first wave is called: the intro ends and the waterfalls duck under the battle.
  void OnCallFirstWave();
  /// The level stops running.
  void OnStopRunning() { waterfallDucked = false; }
  void StartBattleMusic(const std::string& name);
  void EndBattleMusic();
  /// The end of the level's state turns on or off; a won level has its result music meanwhile.
  void EndOfLevel(bool active, bool won);
  /// Whether any raider of the island's raiding side is of the heavy kind; the battle music
  /// follows it every frame.
  bool HeavyRaiderPresent() const;
  void OnTimeScaleChanged(float scale);

  float Wind() const;
  const std::string& IntroMusic() const { return introMusic; }
  const std::string& BattleMusic() const { return battleMusic; }
  /// The result-screen music of a won level is on.
  bool PlaysResultMusic() const { return playsResultMusic; }
  float WaterfallVolume() const { return prevWaterfallVolume; }
  bool HasWaterfallTask() const { return static_cast<bool>(waterfallUpdate); }

  Ref<AudioSnapshot> paused;
  Ref<AudioSnapshot> unpaused;
  float waterfallDuckVolume = 0.5f;
  float waterfallDuckInTime = 4;
  float waterfallDuckOutTime = 4;
  bool waterfallDucked = false;
  SoundEventReference winMusic{"Mus/ResultScreen"};
  SoundEventReference waterfallAmb{"Amb/Waterfall"};
  SoundEventReference windAmb{"Amb/Wind"};
  SoundEventReference slomoAmbiance{"Amb/Slow"};
  float introMusicDelayTime = 0;
  float introMusicRepeatTime = 60;

 private:
  Routine<> WaterfallRoutine();
  void UpdateWind();
  void UpdateBattleMusic();
  void MoveMixer(bool toPaused);
  void OnEndOfLevelOn() { EndOfLevel(true, LevelWon()); }
  void OnEndOfLevelOff() { EndOfLevel(false, LevelWon()); }
  bool LevelWon() const;
  void Unsubscribe();

  Ref<Island> island;
  Ref<IslandGameplayManager> manager;
  std::string introMusic;
  std::string battleMusic;
  Routine<> waterfallUpdate;
  float prevWind = -1;
  float prevWaterfallVolume = -1;
  /// Game time until the intro music is next posted; below 0 while it is not to repeat.
  float introTimer = -1;
  bool playsResultMusic = false;
  /// The raiding side's agents as they were last asked about, and the raider part of each, so
  /// that the music's question each frame does not search every raider's components again.
  mutable std::vector<Ref<Agent>> raidersSeen;
  mutable std::vector<Ref<VikingAgent>> raiderParts;
};

}  // namespace skerwind

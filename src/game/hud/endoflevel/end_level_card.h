#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/prelude.h"

namespace engine {
class Animator;
}

namespace skerwind {

class EndLevelHeroLineup;
class EnemyLineup;
class LevelNode;

/// The animated card that opens a level's result: victory, defeat or the campaign's
/// congratulations. Its clip plays once and, at its marks, calls back to post its sounds and to
/// hold still while the line-ups below it play.
class EndLevelCard : public Component {
 public:
  REFLECT(EndLevelCard, Component);

  /// The clip of the card's first layer has not yet played to its end.
  bool Playing() const;
  /// Fills the line-ups for the level and switches the card on, which starts its clip over.
  void Prepare(Ref<LevelNode> node);

  // Marks of the card's clip.
  void VictorySplash();
  void EnemyLineupStart();
  void DisappearStart();
  void PlayCointSound();
  void StartKillStats();
  void StartHeroLineupStats();

  /// Holds the clip still while `inner` runs, its first step at once.
  Routine<> PauseRoutine(Routine<> inner);

  Ref<SceneObject> coin;
  Ref<SceneObject> coinFlair;
  Ref<Animator> animator;
  Ref<EnemyLineup> enemyLineup;
  Ref<EndLevelHeroLineup> heroLineup;
  SoundEventReference victoryAppearAudio{"UI/InGame/VictorySplash"};
  SoundEventReference disappearAudio{"UI/InGame/VictoryDespawn"};

  static inline const SoundEventReference showEnemyLineupAudio{"UI/InGame/EnemyFaceCard"};
  static inline const SoundEventReference coinAudio{"UI/InGame/VictoryCoin"};
};

}  // namespace skerwind

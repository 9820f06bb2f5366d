#pragma once

#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace engine {
class Animator;
class Localize;
}  // namespace engine

namespace skerwind {

class EnglishSquad;
class Island;
class LevelNode;
class MaskedSprite;

/// Whether a squad set out to leave the island, or only asked to: anything past no flight at all.
bool SquadFled(const EnglishSquad& squad);

/// A hero's portrait in the line-up, with its markers.
class EndLevelHeroIcon : public Component, public IPoolable {
 public:
  REFLECT(EndLevelHeroIcon, Component);

  void OnRemoved() override;
  void OnReturned() override;
  void RemoveBorder() {}

  Ref<MaskedSprite> maskedSprite;
  Ref<Localize> nameText;
  Ref<SceneObject> dead;
  Ref<SceneObject> fled;
  Ref<SceneObject> recruited;
  Ref<SceneObject> blood;
};

/// The heroes who defended the island, each marked dead, fled or newly recruited. Its reveal turns
/// the fallen over one by one, inside a card or, in a victory, inside its own animation.
class EndLevelHeroLineup : public Component, public IGameSetup {
 public:
  REFLECT(EndLevelHeroLineup, Component);

  static constexpr float kStepSeconds = 0.6f;

  void OnGameAwake() override;
  /// Fills the row from the squads of the island played on the level.
  void Prepare(Ref<LevelNode> node);
  void Prepare(Ref<Island> island, Ref<LevelNode> node);
  /// Called by the line-up's animation at its line-up moment: it holds there.
  void DoLineup();
  /// The per-icon reveal.
  engine::Routine<> Routine();
  /// The line-up's own animation around the reveal.
  engine::Routine<> AnimatedRoutine();

  bool Playing() const { return playing; }
  const LocalPool<EndLevelHeroIcon>& Icons() const { return heroIconPool; }

  Ref<Animator> animator;
  SoundEventReference showAudio{"UI/InGame/Heroes"};
  SoundEventReference heroDeadAudio{"UI/InGame/HeroDie"};

 private:
  LocalPool<EndLevelHeroIcon> heroIconPool;
  bool playing = false;
};

}  // namespace skerwind

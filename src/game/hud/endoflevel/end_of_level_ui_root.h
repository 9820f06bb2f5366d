#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/input/menus/ui_menu.h"

namespace engine {
class Localize;
class RawImage;
class RectTransform;
}  // namespace engine

namespace skerwind {

class AnimatedState;
class EndLevelCard;
class EndLevelHeroLineup;
class HeroUpgradeDefinition;
class IUIVisibility;
class IslandViewfinder;
class LevelCamera;
class LevelNode;
class ShaderConstantsOverride;
class UIClickable;

/// The screen over a level that has ended, unless it was the campaign's last one won: the island
/// greys, the coins, the card and what the level brought or cost are shown one after the other,
/// and then continue and, where the campaign allows it, restart. It never opens itself: the
/// level's end-of-level state switches it on.
class EndOfLevelUIRoot : public UIMenu,
                         public IslandUIManager::IAwake,
                         public LevelHooks::ISetupIsland,
                         public LevelHooks::IWipeIsland {
 public:
  REFLECT(EndOfLevelUIRoot, UIMenu);

  /// Each reward holds the screen this long before it goes.
  static constexpr float kRewardSeconds = 2.4f;
  static constexpr float kMetaDelaySeconds = 0.6f;
  static constexpr float kDisappearSeconds = 0.3f;
  /// The island plays on at this speed under a defeat.
  static constexpr float kDefeatTimeScale = 0.1f;
  /// The victory card's coin part ends here; a win without coins starts its card from here.
  static constexpr float kCoinlessCardSeconds = 19.0f / 30.0f;

  void OnAwake(Ref<IslandUIManager> hub) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void PreProcessEndOfLevel(Ref<Island> island, EndOfLevel::Reason reason);
  bool AllowRestart() const;
  /// Frames the island in `IslandCameraArea`; for the screen's own bindings.
  void FocusCamera();
  void HandleRestartButton();
  void HandleContinueButton();

  Routine<> EOLRoutine(Ref<LevelNode> node);
  Routine<> EolWinRoutine(Ref<LevelNode> node);
  Routine<> EolDefeatRoutine(Ref<LevelNode> node);

  /// The grey over the island, from 0 to 1.
  float GreyStrength() const;
  bool IsGrey() const;

  Ref<RectTransform> IslandCameraArea;
  Ref<SceneObject> ButtonContainer;
  Ref<UIClickable> continueClickable;
  Ref<UIClickable> replayClickable;
  Ref<SceneObject> itemObject;
  Ref<SceneObject> metaItemObject;
  Ref<SceneObject> recruitObject;
  Ref<SceneObject> checkpointObject;
  Ref<SceneObject> checkpointReached;
  Ref<SceneObject> checkpointLost;
  Ref<SceneObject> traitObject;
  Ref<SceneObject> metaTraitObject;
  std::vector<Ref<Localize>> itemLoc;
  std::vector<Ref<Localize>> traitLoc;
  Ref<EndLevelCard> victoryCard;
  Ref<EndLevelCard> defeatCard;
  Ref<SceneObject> defeatHeader;
  Ref<SceneObject> fledheader;
  Ref<EndLevelHeroLineup> victoryHeroLineup;
  Ref<Localize> recruitName;
  Ref<RawImage> heroAtlasFixImage;

  EndOfLevel::Reason eolReason = EndOfLevel::Reason::None;

  static inline const SoundEventReference recruitedAudio{"UI/InGame/GetCharacter"};
  static inline const SoundEventReference recruitedDespawnAudio{"UI/InGame/GetCharacterExit"};
  static inline const SoundEventReference checkpointSavedAudio{"UI/InGame/CheckpointReached"};
  static inline const SoundEventReference checkpointLostAudio{"UI/InGame/LooseCheckpoint"};
  static inline const SoundEventReference itemFoundAudio{"UI/InGame/FoundItem"};
  static inline const SoundEventReference metaItemFoundAudio{"UI/InGame/FoundItemNew"};
  static inline const SoundEventReference itemDespawnAudio{"UI/InGame/GetCharacterExit"};
  static inline const SoundEventReference itemLostAudio{"UI/InGame/LooseItem"};

 private:
  /// The item's picture and name, framed as a new reward or not.
  void SetupItem(Ref<HeroUpgradeDefinition> item, bool isMeta);
  Routine<> CheckpointLostRoutine();
  Routine<> RecruitRoutine(Ref<LevelNode> node);
  Routine<> UpdateHeroLooks(bool memorialIfDead);
  Ref<Island> PlayedIsland() const;
  static void Play(const Ref<SceneObject>& object, std::string_view state);

  Ref<IslandGameplayManager> gameplayManager;
  Ref<LevelCamera> levelCamera;
  Ref<IslandViewfinder> islandViewfinder;
  Ref<IUIVisibility> buttonVisibility;
  Ref<ShaderConstantsOverride> shaderModifier;
  AgentStateRoot root;
  Shared<AnimatedState> grayscale;
  Ref<LevelNode> eolNode;
  bool eolPrepared = false;
};

}  // namespace skerwind

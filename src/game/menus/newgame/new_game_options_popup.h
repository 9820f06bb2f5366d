#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/campaign/campaign_prefs.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/foundation/records/shared.h"
#include "game/uikit/menus/generated_menu.h"

namespace engine {
class RectTransform;
}

namespace skerwind {

class CampaignSave;
class CampaignSaveMeta;
class IUIVisibility;
class NewGameHeroSelector;

/// The panel from which every campaign starts: difficulty, replays and tutorial, a begin button,
/// the two hero cards, and a dialog in which the player may type the campaign's seed. Beginning
/// stores the choices as the next defaults, makes the campaign save, moves both heroes into it and
/// builds the campaign behind the loading screen. The panel stays open beneath that screen.
class NewGameOptionsPopup : public GeneratedMenu {
 public:
  REFLECT(NewGameOptionsPopup, GeneratedMenu);

  static inline const SoundEventReference newGame{"Mus/NewCampaign"};
  static inline const SoundEventReference newGameEasy{"UI/Menu/NewGameEasy"};
  static inline const SoundEventReference newGameHard{"UI/Menu/NewGameHard"};
  static inline const SoundEventReference newGameVeryHard{"UI/Menu/NewGameVeryHard"};
  /// Added to the left card's seed for the right card's, so that the two rolls stand apart.
  static constexpr int kSecondCardSeedOffset = 0x3FFFFFFF;

  static inline Ref<NewGameOptionsPopup> instance;

  /// Opens the one popup; `overwriting` is a slot whose campaign the new one replaces.
  static void OpenMenu(Shared<CampaignSaveMeta> overwriting);
  using GeneratedMenu::OpenMenu;

  /// A seed typed by the player: "0x" and up to eight hex digits, or a signed decimal, with white
  /// space around either. Nothing for any other text.
  static std::optional<int> ParseSeed(std::string_view text);
  /// A seed as a new game draws one.
  static int DrawSeed();

  void Initialize() override;
  void CloseMenu() override;
  bool HandleOKButton();
  /// Asks for the campaign's seed in a dialog, whose OK begins the campaign.
  void HandleEnterSeedButton();
  bool ProcessSeed(std::string seedStr);
  /// Does nothing once a campaign has been begun from this opening.
  void NewGame(int seed);
  void StartCampaign(int seed);
  void TransferHeroToCampaign(NewGameHeroSelector& card, CampaignSave& campaign);
  void MaybeSetupHeroes();
  void OnGameSetup();
  void HandleClickOff();
  void HandleTabLeft();
  void HandleTabRight();
  Ref<IUINavigable> GetDefaultNavigable() override;
  /// The hero cards are menus of their own, which the tabs lead into: the panel's own focus keeps
  /// to its rows.
  void Navigate(Vec2 direction) override;
  void OnRectTransformDimensionsChange();
  void ClearWidgets() override;

  Difficulty GetDifficulty() const { return difficulty; }
  bool Tutorial() const { return tutorial; }
  bool AllowReplayLevel() const { return allowReplayLevel; }
  const std::vector<Ref<NewGameHeroSelector>>& HeroSelectors() const { return heroSelectors; }
  Ref<MultiSelectWidget> DifficultySetting() const { return difficultySetting; }

  Ref<Transform> settingsContainer;
  Ref<Transform> buttonContainer;
  Ref<Transform> rootTransform;
  Ref<RectTransform> maxWidthReference;
  Ref<RectTransform> maxWidthControl;

 private:
  void Open(Shared<CampaignSaveMeta> slot);

  static inline DebugChannelGroup dbgGroup{"NewGameOptionsPopup", EVerbosity::Quiet, 100};
  Ref<IUIVisibility> visibility;
  Ref<IUINavigable> defaultNavigable;
  std::vector<Ref<NewGameHeroSelector>> heroSelectors;
  Ref<MultiSelectWidget> difficultySetting;
  Shared<CampaignSaveMeta> overwriting;
  Difficulty difficulty = Difficulty::Normal;
  bool tutorial = true;
  bool allowReplayLevel = false;
  bool subscribedToMeta = false;
  bool starting = false;  ///< A campaign has been begun since the panel opened.
};

}  // namespace skerwind

#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/controller.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/foundation/records/shared.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_menu.h"
#include "game/prelude.h"
#include "game/profile/queue/save_game_handler.h"

namespace engine {
class CanvasGroup;
class CanvasImage;
class DateTime;
class Localize;
class RectTransform;
class Text;
}  // namespace engine

namespace skerwind {

class CampaignManager;
class Campaign;
class CampaignSaveMeta;
class ColorModifier;
class IUIVisibility;
class SaveGameWidget;
class UIActionListener;

/// The list of the player's save slots, from which a campaign is continued, a new one started in
/// an empty slot, or a save deleted behind a question. On a touch screen the first tap on a save
/// only selects it and shows its delete button; the second loads it.
class SaveGameManagementMenu : public UIMenu, public IGameSetup {
 public:
  REFLECT(SaveGameManagementMenu, UIMenu);

  static constexpr int kSlotWidgets = 5;
  static inline const SoundEventReference loadAudio{"UI/Menu/LoadSelect"};
  static inline const SoundEventReference newGameAudio{"UI/Menu/NewGame"};

  static inline Ref<SaveGameManagementMenu> instance;

  static void Open();

  void OnGameAwake() override;
  void OpenMenu() override;
  void CloseMenu() override;
  void OnEnable() override { UpdateWidgets(); }

  Ref<UIClickable> selected() const { return _selected; }
  void selected(Ref<UIClickable> value);

  void UpdateWidgets();
  void OnSaveDeleted();
  void HandleLoadButton(Shared<CampaignSaveMeta> slot);
  void HandleClickOff();

  const std::vector<Ref<SaveGameWidget>>& Widgets() const { return saveGameWidgets.InUse(); }
  bool PromptShown() const;

  Ref<Localize> titleLoc;
  Ref<SceneObject> gamepadPrompt;

 private:
  void RefreshPromptIcon();
  void OnFocusedNavigableChanged(Ref<IUINavigable> navigable);

  LocalPool<SaveGameWidget> saveGameWidgets;
  Ref<IUIVisibility> visibility;
  Ref<IUIVisibility> gamepadPromptVisibility;
  Ref<CanvasImage> promptImage;
  Ref<UIClickable> _selected;
  bool loading = false;  ///< A save has been continued since the list opened.
  bool followsMenus = false;
};

/// One save slot of the list: the offer of a new campaign when empty, else the campaign's name,
/// play time, the age of its save, its difficulty and how much of it is done.
class SaveGameWidget : public Component, public IPoolable {
 public:
  REFLECT(SaveGameWidget, Component);

  static inline const SoundEventReference deletePopupAudio{"UI/Menu/DeleteSaveSelect"};
  static inline const SoundEventReference confirmDeleteAudio{"UI/Menu/DeleteSave"};
  static inline const SoundEventReference cancelDeleteAudio{"UI/Menu/DeleteSaveBack"};

  /// The term and its number that say how long ago `savedTime` was, from `now`.
  struct TimeSince {
    std::string term;
    int number = 0;
  };
  static TimeSince GetDisplayTimeSince(const DateTime& savedTime, const DateTime& now);
  /// Whole hours and minutes, "25:00" for ninety thousand seconds.
  static std::string FormatPlayTime(int seconds);

  void Setup(Ref<SaveGameManagementMenu> owner, Shared<CampaignSaveMeta> meta);
  void HandleGenericButton();
  void HandleDeleteButton();
  void DeleteSave();
  bool operator<(const SaveGameWidget& other) const { return CompareTo(other) < 0; }
  int CompareTo(const SaveGameWidget& other) const;

  void SetPool() override { Initialize(); }
  void OnRemoved() override { sceneObject->SetActive(true); }
  void OnReturned() override { sceneObject->SetActive(false); }
  void Update() override { stateRoot.Update(); }

  Shared<CampaignSaveMeta> CampaignMeta() const { return campaignMeta; }
  Ref<UIClickable> Clickable() const { return clickable; }
  bool Expanded() const { return expanded && expanded->IsActive(); }

  Ref<CanvasGroup> emptyContent;
  Ref<CanvasGroup> loadableContent;
  Ref<CanvasGroup> touchDeleteButton;
  Ref<CanvasGroup> checkmark;
  Ref<RectTransform> detailsMargin;
  Ref<ColorModifier> emptyColorModifier;
  Ref<Text> slotIdText;
  Ref<Localize> timeSinceText;
  Ref<Localize> playTimeParams;
  Ref<Localize> difficultyText;
  Ref<Text> percentComplete;
  Ref<SceneObject> progressDivider;
  Ref<SceneObject> deleteIcon;
  Ref<UIActionListener> deleteActionListener;

 private:
  void Initialize();
  void UpdateDisplay();
  void OnStateChanged(UIInteractable::State state);
  void WriteExpanded(float a);
  static Routine<> DeleteSaveRoutine(std::shared_ptr<SaveCallback> callback);

  Ref<Localize> slotIdLoc;
  Ref<IUIVisibility> deleteVis;
  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> expanded;
  Shared<CampaignSaveMeta> campaignMeta;
  Ref<SaveGameManagementMenu> ownerMenu;
  Ref<UIClickable> clickable;
  float deletePos = 0;
  Ref<RectTransform> checkmarkRect;
  bool initialized = false;
};

/// The seed of the campaign in play, as eight hex digits, on the map's options and the pause
/// menu. Hidden while no campaign is loaded.
class SeedDisplay : public Component, public IGameSetup {
 public:
  REFLECT(SeedDisplay, Component);

  static std::string Format(int seed);

  void OnGameAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateDisplay(CampaignManager& manager, Campaign& campaign);
  void WipeDisplay(CampaignManager& manager, Campaign& campaign);

  Ref<Text> seedValueText;

 private:
  void Show(bool visible, bool snap);

  Ref<IUIVisibility> visibility;
  bool setUp = false;
};

}  // namespace skerwind

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/loadout/loadout_ui_list_banner.h"
#include "game/input/menus/ui_menu.h"
#include "game/prelude.h"

namespace engine {
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class CampaignSave;
class HeroDefinition;
class IUIVisibility;
class CameraZoomer;
class IslandUINotification;
class IslandViewfinder;
class LevelCamera;
class LoadoutReplacePopup;
class State;
class UIClickable;

/// The screen on which every level but the first begins: a column of hero banners beside the
/// island, one a squad that can be deployed. A slot takes a hero from the replace popup, or, with
/// the pad, cycles through the free heroes by left and right. Deploy hands the chosen heroes, in
/// slot order, to the squad spawner, and remembers them for a replay of the island.
class LoadoutUI : public UIMenu,
                  public IslandUIManager::IAwake,
                  public LevelHooks::ISetupIsland,
                  public LevelHooks::IWipeIsland,
                  public LevelHooks::ILeaveIsland {
 public:
  REFLECT(LoadoutUI, UIMenu);

  using Hero = LoadoutUIListBanner::Hero;

  void OnAwake(Ref<IslandUIManager> hub) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;
  void OnLeave(Ref<Island> island) override;

  /// Fills the slots for a level; the local hero, if any, takes the last one.
  void SetupSlots(const CampaignSave& save, const Hero& localHero);

  void OpenMenu() override;
  void CloseMenu() override;
  void OnGainedFocus() override;
  void OnLostFocus() override;

  /// Whether the slots may be deployed as they stand; the second form also lists the heroes.
  bool CanDeploy();
  bool CanDeploy(std::vector<Hero>& heroes);
  /// The heroes offered that are on no slot, `start` apart: those available this turn, or with
  /// `includeTired` every recruited living one.
  void GetAvailableHeroes(std::vector<Hero>& heroes, bool includeTired, const Hero& start);
  /// What follows `current` (none for an empty slot) among the free heroes and one empty place.
  Hero GetNextDeployableHero(Hero current, int direction);
  void HandleListHeroClicked(Ref<LoadoutUIListBanner> banner);
  void HandleListHeroClose(Ref<LoadoutUIListBanner> banner);

  // Bound to the screen's buttons and the pad's actions in the scene.
  void HandleDeployButton();
  void HandleExitToMapButton();
  void HandleClearHeroButton();

  const std::vector<Ref<LoadoutUIListBanner>>& HeroBanners() const { return heroBanners; }
  int MaxSlots() const { return maxSlots; }
  const std::vector<Hero>& OrderedHeroes() const { return orderedHeroes; }
  /// The ids of the last deployment on this island, -1 for each empty slot.
  const std::vector<int>& DeployedHeroes() const { return deployedHeroes; }
  const Hero& LocalHero() const { return localHero; }

  // Set in the scene; the states default to the level's.
  Ref<State> loadoutState;
  Ref<State> pauseState;
  Ref<RectTransform> listTransform;
  Ref<LoadoutReplacePopup> replacePopup;
  Ref<RectTransform> cameraTarget;  ///< Where the island is framed while the screen has focus.
  Ref<Localize> localCommanderTitle;
  Ref<Transform> buttonContainer;
  Ref<UIClickable> deployButtonClickable;
  SoundEventReference clearAudio{"UI/InGame/UnitDeselect"};
  /// The notice that says why an empty slot opens nothing: every hero is on a slot already.
  std::string noFreeHeroTerm = "LOADOUT/NO_FREE_HERO";
  float noFreeHeroSeconds = 3;  ///< Real time that it shows.

  /// The notice while it says that no hero is free; none once it has gone.
  Ref<IslandUINotification> NoFreeHeroNotice() const;

 private:
  /// The error sound alone leaves a player at a slot that invites a choice guessing why nothing
  /// opens: a notice says it, and a click while it shows flashes it rather than adding another.
  void RefuseEmptySlot();
  void CloseNoFreeHeroNotice();

  void UpdateState(bool active);
  void UpdateVisibility();
  /// Opens the screen that waited for the resume, and shows or hides it with the pause.
  void OnPauseChanged();
  bool Paused() const;
  void UpdateButtonVisibility();
  void OnHeroChanged();
  void OnControllerTypeChanged(ControllerType type) { UpdateButtonVisibility(); }
  void SetupSlot(const Ref<LoadoutUIListBanner>& banner, const Hero& hero);
  void BuildOrder(const CampaignSave& save);
  void RememberDeployment(const std::vector<Hero>& deployed);
  /// Widens the view, when the island is too wide for the part of the screen left free.
  void FrameWholeIsland();
  /// Back to the view's width from before, at the deploy.
  void RestoreViewWidth();
  static void SetViewWidth(LevelCamera& camera, CameraZoomer& zoomer, float width);
  Hero HeroById(int id) const;
  bool IsLocalHero(const Hero& hero) const { return hero && hero == localHero; }
  Ref<IslandViewfinder> Viewfinder() const;
  /// The level node's hero, recruited or not.
  Hero LevelHero() const;

  Ref<IslandUIManager> manager;
  std::vector<Ref<LoadoutUIListBanner>> heroBanners;
  int maxSlots = 0;
  std::vector<Hero> orderedHeroes;
  std::vector<int> deployedHeroes;
  std::vector<Hero> heroListCache;
  std::vector<Hero> campaignHeroes;
  Hero localHero;
  Ref<Island> island;
  Ref<IUIVisibility> screenVisibility;
  Ref<IslandUINotification> noFreeHeroNotice;
  int noFreeHeroNoticeId = 0;  ///< A pooled notice may carry another message since.

  Ref<IUIVisibility> buttonContainerVisibility;
  std::optional<float> unframedWidth;  ///< The view's width before the loadout widened it.
  LoadoutUIListBanner::BannerAction clickAction;
  LoadoutUIListBanner::CycleAction cycleAction;
  LoadoutUIListBanner::BannerAction closeAction;
};

}  // namespace skerwind

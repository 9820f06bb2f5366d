#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/level_hooks.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/loadout/loadout_curve.h"
#include "game/hud/loadout/loadout_ui_list_banner.h"
#include "game/input/level/cursor_manager.h"
#include "game/input/menus/ui_menu.h"
#include "game/prelude.h"

namespace engine {
class RectTransform;
class Sprite;
}  // namespace engine

namespace skerwind {

class IslandUINotification;
class IUIVisibility;
class State;

/// The list beside the loadout's slots from which a slot takes its hero: every free hero, fatigued
/// ones too, after an entry that empties the slot when it holds one. Each entry is joined to the
/// slot by a ribbon. A fatigued hero cannot be chosen, and while one is listed a notice says why.
class LoadoutReplacePopup : public UIMenu,
                            public IslandUIManager::IAwake,
                            public LevelHooks::ISetupIslandCoroutine,
                            public LevelHooks::IWipeIsland,
                            public CursorManager::IPointerCursor {
 public:
  REFLECT(LoadoutReplacePopup, UIMenu);

  using Hero = LoadoutUIListBanner::Hero;

  void OnAwake(Ref<IslandUIManager> hub) override;
  /// Grows the pools, a ribbon or an entry a step, to one of each for every hero the campaign has.
  Routine<> OnSetupRoutine(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  /// Opens for `slot`, to the right of the slot column, or closes when it is open for it already.
  void OpenMenu(Ref<RectTransform> slotColumn, Ref<LoadoutUIListBanner> slot,
                const std::vector<Hero>& freeHeroes);
  void OpenMenu() override;
  void CloseMenu() override;
  void OnGainedFocus() override;
  void OnLostFocus() override;
  Ref<IUINavigable> GetDefaultNavigable() override;

  void ChangeHero(Ref<LoadoutUIListBanner> entry);
  void HandleCancelButton();
  void OnScroll();

  // A click outside the interface while the popup is the top pointer cursor closes it.
  void OnButtonDown(PointerButton, Vec2) override {}
  void OnButtonUp(PointerButton button, Vec2 screenPos) override;
  void UpdateHoverTarget(CursorManager::State, Vec2) override {}
  void OverrideCursorTexture(CursorManager::State, Ref<Texture>&, Vec2&) override {}
  void SetActive(bool) override {}

  Ref<LoadoutUIListBanner> Target() const { return target; }
  const std::vector<Ref<LoadoutUIListBanner>>& Entries() const { return banners.InUse(); }
  const std::vector<Ref<LoadoutCurve>>& Curves() const { return curves.InUse(); }
  int EntryCapacity() const { return banners.Capacity(); }
  int CurveCapacity() const { return curves.Capacity(); }
  Ref<IslandUINotification> CurrentNotification() const { return currentNotification; }

  Ref<State> activeState;
  Ref<RectTransform> verticalAdjustTransform;
  std::string fatiguedHeroWarningTerm;
  Ref<Sprite> fatiguedHeroLeftIcon;
  Ref<Sprite> fatiguedHeroRightIcon;
  SoundEventReference fatiuguedPopupAudio{"UI/InGame/CommandersFatigued"};
  SoundEventReference clearAudio{"UI/InGame/UnitDeselect"};

 private:
  void Setup(const Ref<LoadoutUIListBanner>& slot, const std::vector<Hero>& freeHeroes);
  void AddEntry(const Ref<LoadoutUIListBanner>& slot, const Hero& hero);
  void ReturnAll();
  void RebuildCurves();
  Ref<RectTransform> ScrollArea() const;

  LocalPool<LoadoutUIListBanner> banners;
  LocalPool<LoadoutCurve> curves;
  Ref<LoadoutUIListBanner> target;
  Ref<IUIVisibility> visibility;
  Ref<CursorManager> cursorManager;
  Ref<IslandUINotificationManager> notificationManager;
  Ref<IslandUINotification> currentNotification;
  LoadoutUIListBanner::BannerAction changeHero;
  Ref<ScrollView> scrollArea;
  /// The pad's prompt, last in the list.
  Ref<LoadoutListPrompt> prompt;
};

}  // namespace skerwind

#pragma once

#include <optional>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "game/campaign/campaign_shop.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_menu.h"
#include "game/uikit/scrollgrid/scroll_grid.h"

namespace engine {
class AudioSnapshot;
class CanvasImage;
class CanvasGroup;
class Localize;
class RectTransform;
}  // namespace engine

namespace skerwind {

class CoinGraphic;
class EmptySlotInfo;
class HeroDefinition;
class HeroInfo;
class IUpgradesProxy;
class PortraitToken;
class SelectableInfo;
class SelectableToken;
class SlotToken;
class SquadLight;
class UpgradeCurve;
class UpgradeInfo;
namespace upgrades {
class UpgradeToken;
}

/// The campaign map's strip of heroes and the shop between islands, in one menu. Lowered, it is a
/// row of portraits along the bottom of the map beside the coin bank; raised, it fills the screen
/// with the focused hero's slots, what that hero can buy, the campaign's unequipped items, a panel
/// about the selection and a buy button. The coins and heroes belong to an owner behind
/// `IUpgradesProxy`.
///
/// The selection is the one token, of any kind, that has the ring, the pad's focus and the panel;
/// the focus is the hero whose slots and upgrades are laid out, and changes only with portraits.
class SuperUpgradeMenu : public UIMenu, public IGameSetup, public ICampaignShop {
 public:
  REFLECT(SuperUpgradeMenu, UIMenu);

  using Token = upgrades::UpgradeToken;

  /// Two portrait selections closer than this, in seconds, swap the hero's voice for a shuffle.
  static constexpr float kHeroSoundInterval = 0.3f;
  /// How close to its target the raise must come before its completion step runs.
  static constexpr float kRaiseTriggerDistance = 0.01f;
  /// The least cosine between a pad's direction and the way to a candidate.
  static constexpr float kNavigationCone = 0.6f;
  static constexpr float kSnapshotSeconds = 0.5f;

  // Binding, from the owner.
  void OnNewCampaign(IUpgradesProxy* owner);
  void OnCampaignExit();
  void RefreshHeroDefs();

  void OpenMenu() override;
  void OpenMenu(Ref<PortraitToken> portrait) { SetUpAndSelect(portrait); }
  void CloseMenu() override;
  bool HandleBackButton() override;
  bool HandleTertiaryAction() { return HandleBackButton(); }
  void Toggle();
  void HandleMapTab(int direction);
  // The pad's tabs while raised: the previous or the next hero on the strip.
  void HandleTabLeft() { HandleMapTab(-1); }
  void HandleTabRight() { HandleMapTab(1); }
  void SetUpAndSelect(Ref<PortraitToken> portrait);

  // From the campaign map.
  Event<>& ClosedEvent() override { return onClosed; }
  void UpdateCoinBank() override;
  bool SetDeadHeroVisibile(bool visible) override;
  bool RevealRecruitedHeroes() override;
  void RefreshPortraits() override;
  void NextTurnAnimation() override { RefreshPortraits(); }
  void CampaignMapAnimating(bool animating) override { SetBlockingInput(animating); }
  void SetGameOver(bool over);
  bool SetPortraitVisible(Ref<PortraitToken> portrait, bool visible);

  bool IsUpgradingAllowed() const;
  bool IsRaised() const { return up && up->IsActive(); }
  bool upgradesAvailable() const override { return _upgradesAvailable; }
  void upgradesAvailable(bool value) { _upgradesAvailable = value; }
  Ref<PortraitToken> GetPortraitForHero(const HeroDefinition& hero) const;
  IUpgradesProxy* Proxy() const { return proxy; }

  // Selection and focus.
  Ref<SelectableToken> selected() const { return _selected; }
  void selected(Ref<SelectableToken> value);
  Ref<PortraitToken> selectedPortrait() const;
  Ref<SlotToken> selectedSlot() const;
  Ref<Token> selectedUpgradeToken() const;
  Ref<PortraitToken> focusedPortrait() const { return _focusedPortrait; }
  void focusedPortrait(Ref<PortraitToken> value);

  // Taps and the pad, from the tokens.
  void OnClicked(Ref<PortraitToken> portrait);
  void OnClicked(Ref<SlotToken> slot);
  void OnClicked(Ref<Token> token);
  void OnButtonClicked();
  void OnConsumedNavigation(Ref<PortraitToken> portrait, Vec2 direction);
  void OnConsumedNavigation(Ref<SlotToken> slot, Vec2 direction);
  void OnConsumedNavigation(Ref<Token> token, Vec2 direction);

  /// Offers `candidate` to a search from `origin` in `direction`.
  static void CompareNavigation(Ref<SelectableToken> candidate, Vec3 origin, Vec2 direction,
                                Ref<SelectableToken>& best, float& bestScore);
  /// Offers only the origin's neighbours when it is in the list, else the whole list.
  template <class T>
  static void CompareNavigationList(const std::vector<Ref<T>>& list, Ref<SelectableToken> focus,
                                    Vec3 origin, Vec2 direction, Ref<SelectableToken>& best,
                                    float& bestScore);

  // Layout.
  void SetCenter(int offset);
  void OnDragging(float dragOffset);
  Ref<PortraitToken> GetCenterPortrait(int offset) const;
  void UpdateFocusedHero();
  Ref<SlotToken> SetupSlot(Ref<PortraitToken> portrait, Ref<SlotToken> slot,
                           HeroUpgradeTypeEnum type);
  void ClearUpgradeGrid();
  void UpdateInfo();
  void StartRemoveToken(Ref<Token> token, std::vector<Ref<Token>>& list);
  Ref<SelectableToken> GetTokenClosestTo(Vec2 position) const;

  // Read by tests and the lab.
  const std::vector<Ref<PortraitToken>>& AvailablePortraits() const { return availablePortraits; }
  const std::vector<Ref<PortraitToken>>& AllPortraits() const { return allPortraits; }
  const std::vector<Ref<SlotToken>>& ActiveSlots() const { return activeSlots; }
  const std::vector<Ref<Token>>& ActiveUpgradeTokens() const { return activeUpgradeTokens; }
  const std::vector<Ref<Token>>& ActiveItemTokens() const { return activeItemTokens; }
  const std::vector<Ref<Token>>& UpgradeTokens() const { return upgradeTokens; }
  Ref<SelectableInfo> SelectedInfo() const { return selectedInfo; }
  bool ButtonOffered() const { return buttonState && buttonState->IsActive(); }
  Ref<UIClickable> BuyButton() const { return buttonClickable; }
  Ref<CoinGraphic> ButtonCoin() const { return buttonCoin; }
  Ref<Localize> ButtonLabel() const { return buttonLoc; }
  float RaiseAmount() const override;
  Ref<SlotToken> ItemSlot() const { return itemSlot; }
  Ref<SlotToken> ClassSlot() const { return classSlot; }
  Ref<SlotToken> SkillSlot() const { return skillSlot; }

  void OnGameAwake() override;
  void Update() override;
  /// The shop's scene comes on with the map: the bank and the portraits show the campaign as the
  /// last level left it.
  void OnEnable() override;
  void OnDestroy() override;

  static inline Ref<SuperUpgradeMenu> instance;

  /// The world height of the top of the lowered strip's bar, which the map's buttons stand on;
  /// none before the menu is laid out.
  std::optional<float> LoweredBarTop() const override;
  /// The world height of the highest top, fatigue crescent and all, of the portraits that peek
  /// above the lowered strip within the world span [left, right]; none when no portrait is there
  /// or the strip is not lowered.
  std::optional<float> LoweredPortraitsTop(float left, float right) const override;

  // Scene.
  Ref<PortraitToken> portraitExample;
  Ref<ScrollGrid> portraitGrid;
  ScrollGrid::Def upGridDef, downGridDef, wonGridDef;
  std::vector<Ref<RectTransform>> sliders;
  Ref<RectTransform> topBarRt;
  float topBarDown = 100;
  float topBarUp = 100;
  Ref<RectTransform> bannerRt;
  Ref<CanvasImage> bannerImage;
  Ref<CanvasGroup> fadeGroup;
  std::vector<Ref<SceneObject>> toDeactivate;
  Ref<SceneObject> clickBlocker;
  Ref<ScrollGrid> itemGrid, upgradeGrid;
  Ref<Token> upgradeExample;
  Ref<SlotToken> slotExampleItem, slotExampleClass, slotExampleSkill;
  Ref<UpgradeCurve> curveExample;
  Ref<HeroInfo> heroInfo;
  Ref<EmptySlotInfo> emptySlotInfo;
  Ref<UpgradeInfo> upgradeInfo;
  Ref<RectTransform> buttonRt;
  std::string eqiupTerm, buyTerm, consumeTerm;
  Ref<CoinGraphic> coinBankGraphic;
  Ref<Transform> coinBank;
  Ref<Transform> localCoinBankContainer;
  Ref<AudioSnapshot> defaultSnapshot, upgradeSnapshot;

  SoundEventReference openAudioId = "UI/Upgrade/Enter";
  SoundEventReference closeAudioId = "UI/Menu/Back";
  SoundEventReference ambianceAudioId = "Amb/Abilities";
  SoundEventReference purchaseFlairAudioId = "UI/Upgrade/Ability";
  SoundEventReference insufficientFundsAudioId = "UI/Upgrade/Insufficient";
  SoundEventReference switchHeroAudioId = "UI/Menu/UpgradeSwitchCharacter";
  SoundEventReference deadHeroAudioId = "UI/InGame/UnitSelectDead";

 private:
  void MaybeInitialize();
  void SetupHeroes();
  void ReturnAllPortraits();
  void PlayPortraitSound(const PortraitToken& portrait, bool afterPortrait);
  void UpdateButton();
  void Purchase();
  void AddTokensForRaise();

  // The raise and the lowering.
  void ApplyRaiseLayout(float x);
  void Raise();
  void Lower();
  void OnRaised();
  void OnLowered();
  void PutCoinBank(Ref<Transform> parent, bool atOrigin);
  void ShowButton(bool shown);

  AgentStateRoot stateRoot{4};
  Shared<AgentState> up, buttonState;
  LocalPool<PortraitToken> portraitPool;
  std::vector<Ref<PortraitToken>> allPortraits, availablePortraits;
  LocalPool<Token> upgradePool;
  std::map<HeroUpgradeTypeEnum, LocalPool<SlotToken>> slotPools;
  Ref<SlotToken> itemSlot, classSlot, skillSlot;
  std::vector<Ref<SlotToken>> activeSlots;
  LocalPool<UpgradeCurve> curvePool;
  std::vector<Ref<Token>> upgradeTokens, activeUpgradeTokens, activeItemTokens;
  Ref<SelectableInfo> selectedInfo;
  Ref<CanvasGroup> buttonCanvas;
  Ref<UIClickable> buttonClickable;
  Ref<Localize> buttonLoc;
  Ref<CoinGraphic> buttonCoin;
  Shared<TargetAnimator<float>> buttonAnim, raiseAnim;
  Shared<TargetAnimator<Color>> bannerColorAnim;
  Ref<Transform> campaignCoinBankContainer;
  Ref<CanvasGroup> coinBankFade;
  Ref<CanvasGroup> bannerGroup;
  Ref<RectTransform> canvasRt, menuRt;
  IUpgradesProxy* proxy = nullptr;
  Ref<SquadLight> squadLight;
  Ref<SelectableToken> _selected;
  Ref<PortraitToken> _focusedPortrait;
  float timeOfLastHeroSelectSound = -1000;
  bool initialized = false;
  bool gameOver = false;
  bool _upgradesAvailable = false;
  bool draggingSubscribed = false;
  uint32_t canvasPose = 0;
};

template <class T>
void SuperUpgradeMenu::CompareNavigationList(const std::vector<Ref<T>>& list,
                                             Ref<SelectableToken> focus, Vec3 origin,
                                             Vec2 direction, Ref<SelectableToken>& best,
                                             float& bestScore) {
  const Ref<T> own = focus ? focus.template As<T>() : Ref<T>();
  const auto at = own ? std::find(list.begin(), list.end(), own) : list.end();
  if (at == list.end()) {
    for (const Ref<T>& entry : list) CompareNavigation(entry, origin, direction, best, bestScore);
    return;
  }
  const size_t c = static_cast<size_t>(at - list.begin());
  if (c > 0) CompareNavigation(list[c - 1], origin, direction, best, bestScore);
  if (c + 1 < list.size()) CompareNavigation(list[c + 1], origin, direction, best, bestScore);
}

}  // namespace skerwind

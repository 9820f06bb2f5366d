/*
 * Runs the inventory screen, for browsing or for changing one equipped upgrade. At set-up it sorts
 * the game's upgrades into groups and makes a token for each; `OpenMenu` refreshes them all and
 * remembers the equipped one as `originalToken`. Focus and mouse clicks go through
 * `HandleFocusChange`, which moves the selection and cross-fades the info panel. `EquipUpgrade`
 * settles the choice, reports it through the callback given at opening and closes the menu.
 * `originalToken` and the callback hold for one opening and are cleared by `CloseMenu`.
 */
#include "game/menus/inventory/meta_inventory_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/layout/grid_layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/menu_hooks.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/inventory/info_panel.h"
#include "game/menus/inventory/inventory_upgrade_token.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/uikit/visibility/ui_behavior_delegates.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/HERO_MANAGEMENT/UNASSIGN_TRAIT"},
    {engine::RequireContent::Kind::Text, "UI/HERO_MANAGEMENT/UNEQUIP_ITEM"},
    {engine::RequireContent::Kind::Text, "UI/HERO_MANAGEMENT/ASSIGN_TRAIT"},
    {engine::RequireContent::Kind::Text, "UI/HERO_MANAGEMENT/EQUIP_ITEM"},
    {engine::RequireContent::Kind::Sound, "Amb/Codec"}};
}  // namespace

namespace skerwind {

using inventory::UpgradeToken;

DECLARE(InventoryGroup) { FIELDS(gridLayout, minHorizontalSpacing); }

DECLARE(MetaInventoryMenu) {
  FIELDS(groups, infoPanelExample, maxWidthReference, maxWidthControl, buttonContainer, ambiance);
  OPERATIONS(HandleEquipButton);
}

namespace {

// The campaign map's options open the inventory by this.
[[maybe_unused]] const bool kInventoryHooked = [] {
  // Set during static initialisation. The menu's instance is looked up when the hook is called,
  // and until `OnGameAwake` has set it the call does nothing.
  MenuHooks::openInventory = [] { MetaInventoryMenu::OpenMenuStatic({}, {}); };
  return true;
}();

// Adds the component where it is missing, so a caller can subscribe to any element without
// preparing it in the scene.
Ref<UiBehaviorDelegates> DelegatesOf(RectTransform& element) {
  Ref<UiBehaviorDelegates> delegates = element.GetComponent<UiBehaviorDelegates>();
  if (!delegates) delegates = element.sceneObject->AddComponent<UiBehaviorDelegates>();
  return delegates;
}

// False when either token is missing, so callers need not check first.
bool SameGroup(const Ref<UpgradeToken>& a, const Ref<UpgradeToken>& b) {
  return a && b && a->group() == b->group();
}

}  // namespace

// ---- InventoryGroup ----

float InventoryGroup::SpreadSpacing(float width, float cell, float minSpacing) {
  // Each column but the last brings a gap, hence the extra `minSpacing` on the width. With width
  // 500, cell 90 and least gap 10, 510 / 100 gives 5 columns.
  const float columns = std::floor((width + minSpacing) / (cell + minSpacing));
  // One column has no gap to spread; it keeps the least.
  if (columns < 2) return minSpacing;
  // The width left over is shared among the gaps: (500 - 450) / 4 is 12.5, rounded down to 12 so
  // that the row cannot outgrow the width.
  return std::floor((width - cell * columns) / (columns - 1));
}

void InventoryGroup::OnCreate() {
  titleLocalize = GetComponentInChildren<Localize>(Inactive::Include);
  if (const Ref<RectTransform> rect = transform.As<RectTransform>())
    DelegatesOf(*rect)->onDimensionsChange.Add(this, &Self::UpdateSpacing);
}

void InventoryGroup::UpdateSpacing() {
  const Ref<RectTransform> rect = transform.As<RectTransform>();
  if (!gridLayout || !rect) return;
  // The padding along the horizontal axis is not available to cells, so it comes off before the
  // columns are counted.
  const float width = rect->Size().x - gridLayout->padding.Total(0);
  gridLayout->spacing.x = SpreadSpacing(width, gridLayout->cellSize.x, minHorizontalSpacing);
  gridLayout->SetLayoutDirty();
}

// ---- MetaInventoryMenu ----

void MetaInventoryMenu::OpenMenuStatic(Ref<HeroUpgradeDefinition> upgradeDef,
                                       EquipCallback closeCallback) {
  if (instance) instance->OpenMenu(upgradeDef, std::move(closeCallback));
}

void MetaInventoryMenu::OnGameAwake() {
  instance = this;
  const std::vector<Ref<HeroUpgradeDefinition>>& all =
      ResourceList<HeroUpgradeDefinition>::GetList();
  for (const Group& group : groups) {
    std::vector<Ref<HeroUpgradeDefinition>> shown;
    // A type listed under two groups gets a token in each; `TokenOf` then finds the one made
    // first.
    for (const Ref<HeroUpgradeDefinition>& upgrade : all)
      if (upgrade && std::ranges::find(group.types, upgrade->TypeEnum()) != group.types.end())
        shown.push_back(upgrade);
    InitGroup(group, shown);
  }
  if (infoPanelExample) infoPanelPool.Init(infoPanelExample);
  if (maxWidthReference)
    DelegatesOf(*maxWidthReference)->onDimensionsChange.Add(this, &Self::ClampWidth);

  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);
  if (buttonContainer) {
    buttonVisibility = buttonContainer->GetComponent<IUIVisibility>();
    if (buttonVisibility) buttonVisibility->SetVisible(false, true);
    buttonText = buttonContainer->GetComponentInChildren<Localize>(Inactive::Include);
    buttonClickable = buttonContainer->GetComponentInChildren<UIClickable>(Inactive::Include);
    if (buttonClickable) buttonClickable->onClick.Add(this, &Self::HandleEquipButton);
  }
  // Switched off last, once the tokens, the pool and the button are wired; `OpenMenu` switches it
  // on again.
  sceneObject->SetActive(false);
  MarkChildLayoutsForRebuild(*transform, Inactive::Include);
}

void MetaInventoryMenu::InitGroup(const Group& group,
                                  const std::vector<Ref<HeroUpgradeDefinition>>& upgrades) {
  if (!group.group) return;
  // Tokens left in the screen's layout for its author would crowd the real ones.
  for (const Ref<UpgradeToken>& placed :
       group.group->GetComponentsInChildren<UpgradeToken>(Inactive::Include)) {
    // Moved out of the group before being destroyed, so that the grid stops counting them at once,
    // whenever the destruction takes effect.
    placed->transform->SetParent(transform, Keep::LocalPose);
    Destroy(placed->sceneObject);
  }
  group.group->titleLocalize = group.group->GetComponentInChildren<Localize>(Inactive::Include);
  if (group.group->titleLocalize) group.group->titleLocalize->SetTerm(group.titleTerm);
  inventoryGroups.push_back(group.group);
  // A group without a template keeps its title and is listed, but has no tokens.
  if (!group.tokenTemplate) return;
  const Ref<Transform> grid =
      group.group->gridLayout ? group.group->gridLayout->transform : group.group->transform;
  const int count = static_cast<int>(upgrades.size());
  for (int i = 0; i < count; ++i) {
    const Ref<UpgradeToken> token = Instantiate(group.tokenTemplate, grid);
    // Position and count within the group give the token its hue, so each group spans the colours
    // afresh.
    token->Setup(this, group.group, upgrades[i], i, count);
    tokens.push_back(token);
  }
}

Ref<UpgradeToken> MetaInventoryMenu::TokenOf(Ref<HeroUpgradeDefinition> upgradeDef) const {
  if (!upgradeDef) return {};
  for (const Ref<UpgradeToken>& token : tokens)
    if (token && token->upgradeDef() == upgradeDef) return token;
  return {};
}

void MetaInventoryMenu::OpenMenu(Ref<HeroUpgradeDefinition> equippedUpgrade,
                                 EquipCallback callback) {
  // Comes before any selection, because `UpdateButton` reads the `isStarting` that `Refresh`
  // stores.
  for (const Ref<UpgradeToken>& token : tokens)
    if (token) token->Refresh();
  selectedToken(nullptr);
  if (const Ref<UpgradeToken> equipped = TokenOf(equippedUpgrade)) {
    // Set before the selection, since `selectedToken` calls `UpdateButton`, which compares the two
    // to choose between taking off and putting on.
    originalToken = equipped;
    selectedToken(equipped);
  }
  if (_selectedToken) {
    if (buttonVisibility) buttonVisibility->SetVisible(true, true);
    // `UpdateButton` disables the button for a token that is not a starting one. Here the
    // selection is the equipped upgrade itself, and taking that off does not ask for the flag.
    if (buttonClickable) buttonClickable->SetDisabled(false);
  } else if (!tokens.empty()) {
    // Nothing equipped means browsing: while `originalToken` is empty the button stays hidden and
    // `EquipUpgrade` refuses each token.
    selectedToken(tokens.front());
  }
  // The panel is written afresh at every opening: the token may have been found or raised since
  // the panel last told of it.
  if (currentInfoPanel) currentInfoPanel->ReturnToPool();
  // Forgotten as well as returned: `SetupInfoPanel` would otherwise skip a token it already shows,
  // or slide a panel that is back in the pool.
  currentInfoPanel = {};
  SetupInfoPanel(_selectedToken);
  SoundWrapper::PostEvent(ambiance);

  sceneObject->SetActive(true);
  UIMenu::OpenMenu();
  if (visibility) visibility->SetVisible(true);
  // The layouts are settled before the scroll below, which depends on where the selected token
  // ends up.
  ForceChildLayoutUpdates(*transform, Inactive::Include);
  if (_selectedToken && _selectedToken->clickable())
    ScrollTo(_selectedToken->clickable()->Navigable(), true);
  equipCallback = std::move(callback);
}

void MetaInventoryMenu::CloseMenu() {
  // Goes through the setter, so that the token loses its glow and the button is hidden along with
  // the selection.
  selectedToken(nullptr);
  originalToken = {};
  equipCallback = {};
  if (visibility) visibility->SetVisible(false);
  SoundWrapper::PostEvent(ambiance, SoundAction::Stop);
  UIMenu::CloseMenu();
}

void MetaInventoryMenu::selectedToken(Ref<UpgradeToken> token) {
  // Choosing the same token again changes nothing, and `UpdateButton` does not run either.
  if (token == _selectedToken) return;
  if (_selectedToken && _selectedToken->clickable())
    _selectedToken->clickable()->SetSelected(false);
  _selectedToken = token;
  if (token && token->clickable()) token->clickable()->SetSelected(true);
  UpdateButton();
}

void MetaInventoryMenu::UpdateButton() {
  const Ref<UpgradeToken>& s = _selectedToken;
  const Ref<UpgradeToken>& o = originalToken;
  // The button needs both an upgrade to replace and a selection from the same group; a trait
  // cannot take the place of an item in another group.
  const bool shown = s && o && SameGroup(s, o);
  if (buttonClickable) buttonClickable->SetDisabled(!(shown && s->isStarting()));
  if (buttonVisibility) buttonVisibility->SetVisible(shown);
  if (!shown || !buttonText) return;
  const bool trait = s->upgradeDef()->TypeEnum() == HeroUpgradeTypeEnum::Trait;
  if (s == o) {
    buttonText->SetTerm(trait ? unassignTraitTerm : unequipItemTerm);
  } else {
    buttonText->SetTerm(trait ? assignTraitTerm : equipItemTerm);
  }
}

void MetaInventoryMenu::SetupInfoPanel(Ref<UpgradeToken> token) {
  if (!token || !infoPanelPool.IsInitialized()) return;
  // Click and focus can both report the same token; the panel must not fade over to a copy of
  // itself.
  if (currentInfoPanel && currentInfoPanel->Token() == token) return;
  const inventory::InventoryReading reading = inventory::ReadInventory(token->upgradeDef());
  Vec2 target{0};
  if (currentInfoPanel) {
    const Ref<UpgradeToken> old = currentInfoPanel->Token();
    if (old) {
      // The direction runs from the new token to the old. Moving right from x 0 to x 10 gives (-1,
      // 0): the old panel leaves to the left and the new one enters from the right, each by
      // `kPanelSlide`.
      const Vec3 from = token->transform->Position();
      const Vec3 to = old->transform->Position();
      const Vec2 d = Normalized(Vec2{to.x - from.x, to.y - from.y});
      target = kPanelSlide * d;
    }
    // The old panel is let go here but not returned: it goes back to the pool by itself when its
    // fade ends, so two panels can be out at once.
    currentInfoPanel->visible->SetActive(false);
    currentInfoPanel->posAnim->SetTarget(target);
  }
  currentInfoPanel = infoPanelPool.GetInstance();
  // The start is set before the target, so the new panel travels from the opposite side to its
  // resting place. With no panel before it, `target` is 0 and it fades in on the spot.
  currentInfoPanel->posAnim->SetCurrent(-target);
  currentInfoPanel->posAnim->SetTarget(Vec2{0});
  currentInfoPanel->transform->SetSiblingIndex(currentInfoPanel->transform->Parent()->ChildCount());
  currentInfoPanel->Setup(token, reading.level, reading.known, reading.starting);
  currentInfoPanel->visible->SetActive(true);
}

bool MetaInventoryMenu::HandleClick(Ref<UpgradeToken> token) {
  if (InputHelpers::ControllerTypeIs(ControllerType::Mouse)) {
    // With the mouse a click only selects; the button equips.
    if (token == _selectedToken) {
      SoundWrapper::PostEvent(SoundID::uiError);
      return false;
    }
    HandleFocusChange(token);
    return true;
  }
  // On other controllers a click equips at once, as focus has already selected the token through
  // `HandleFocusChange`.
  return EquipUpgrade(token);
}

void MetaInventoryMenu::HandleFocusChange(Ref<UpgradeToken> token) {
  selectedToken(token);
  SetupInfoPanel(token);
}

bool MetaInventoryMenu::EquipUpgrade(Ref<UpgradeToken> token) {
  if (originalToken && token) {
    if (token == originalToken) {
      // A copy is called, so the callable outlives the call even if that leads to `CloseMenu`,
      // which empties `equipCallback`. A null upgrade tells the caller that the slot is now empty.
      EquipCallback callback = equipCallback;
      if (callback) callback(nullptr);
      SoundWrapper::PostEvent(SoundID::uiBack);
      CloseMenu();
      return true;
    }
    // Only a starting upgrade may be given, as the button already insists; the carousel would
    // refuse any other, and the menu must not report that as a success.
    if (SameGroup(token, originalToken) && equipCallback && token->isStarting()) {
      EquipCallback callback = equipCallback;
      callback(token->upgradeDef());
      SoundWrapper::PostEvent(token->upgradeDef()->UiPurchaseAudioId());
      CloseMenu();
      return true;
    }
  }
  SoundWrapper::PostEvent(SoundID::uiError);
  return false;
}

void MetaInventoryMenu::HandleEquipButton() {
  if (EquipUpgrade(_selectedToken)) {
    SoundWrapper::PostEvent(SoundID::UiButtonClick());
  } else {
    SoundWrapper::PostEvent(SoundID::uiError);
  }
}

Ref<IUINavigable> MetaInventoryMenu::GetDefaultNavigable() {
  // The selection is preferred to the base menu's choice, so focus begins on the token whose panel
  // is showing.
  if (_selectedToken && _selectedToken->clickable() && _selectedToken->clickable()->Navigable())
    return _selectedToken->clickable()->Navigable();
  return UIMenu::GetDefaultNavigable();
}

void MetaInventoryMenu::Navigate(Vec2 direction) {
  // With nothing focused, the selected token takes the focus first, so that the move starts from
  // it.
  if (!GetCurrentNavigable() && _selectedToken && _selectedToken->clickable())
    FocusOn(_selectedToken->clickable()->Navigable());
  UIMenu::Navigate(direction);
}

void MetaInventoryMenu::ClampWidth() {
  if (!maxWidthReference || !maxWidthControl) return;
  float width = maxWidthReference->Size().x;
  if (const RectTransform* parent = maxWidthControl->ParentRect())
    width = std::min(width, parent->Size().x);
  maxWidthControl->SetSize(0, width);
}

}  // namespace skerwind

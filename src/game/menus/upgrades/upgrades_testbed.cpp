/*
 * Plays the campaign's part for the upgrade menu with made-up data. OnStart loads the name terms
 * before making heroes, since MakeFakeHero draws from them, and fills both lists before
 * OnNewCampaign hands this object to the menu. From then on the scene's own buttons drive it,
 * through OnNavigated and OnClicked, while the menu works on the lists through the proxy
 * interface.
 */
#include "game/menus/upgrades/upgrades_testbed.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/math/random.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/math/array_extensions.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_voice.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/upgrades/selectable_token.h"
#include "game/menus/upgrades/super_upgrade_menu.h"
#include "game/menus/upgrades/super_upgrades_campaign_proxy.h"

namespace skerwind {
namespace {

constexpr float kSaturation = 0.4f;
constexpr float kValue = 0.8f;
constexpr float kRestedChance = 0.7f;  ///< Of a hero who has not fought this turn.
constexpr float kDeadChance = 0.1f;

}  // namespace

DECLARE(SuperUpgradesTestbed) { FIELDS(bank); }

void SuperUpgradesTestbed::OnStart() {
  nameTerms = HeroNameTerms::male();
  _upgradeScreen = SuperUpgradesCampaignProxy::FindMenu();
  // The screen is used without a check further down, so its absence is reported before anything is
  // built.
  if (!_upgradeScreen) Fail("the upgrade test bed needs the scene Upgrades");
  for (int id = 0; id < kHeroCount; ++id) heroList.push_back(MakeFakeHero(id));
  std::vector<Ref<HeroUpgradeDefinition>> kinds;
  for (const Ref<HeroUpgradeDefinition>& def : ResourceList<HeroUpgradeDefinition>::GetList()) {
    const HeroUpgradeTypeEnum type = def->TypeEnum();
    if (type == HeroUpgradeTypeEnum::Item || type == HeroUpgradeTypeEnum::Consumable)
      kinds.push_back(def);
  }
  // Without an item to draw from, the bench still opens the shop, with an empty chest.
  if (kinds.empty()) Log::Warning("The upgrade test bed found no item to put in its chest");
  // Each draw is made from the full list, so one definition can turn up several times. The test
  // for an empty list keeps the draw from indexing into nothing.
  for (int i = 0; i < kItemCount && !kinds.empty(); ++i) {
    const int pick = Random::Range(0, static_cast<int>(kinds.size()));
    items.push_back(std::make_shared<SerializableHeroUpgrade>(kinds[pick], 0));
  }
  _upgradeScreen->OnNewCampaign(this);
  // Inactive children are included, so buttons hidden at the start respond once they are shown.
  for (const Ref<UINavigable>& navigable : GetComponentsInChildren<UINavigable>(Inactive::Include))
    navigable->onConsumedNavigation.Add(this, &Self::OnNavigated);
  for (const Ref<UIClickable>& clickable : GetComponentsInChildren<UIClickable>(Inactive::Include))
    clickable->onClick.Add(this, &Self::OnClicked);
}

Shared<HeroDefinition> SuperUpgradesTestbed::MakeFakeHero(int id) const {
  auto hero = std::make_shared<HeroDefinition>(id);
  const float hue = Random::Value();
  hero->SetColor(Color::FromHsv(hue, kSaturation, kValue));
  if (!nameTerms.empty())
    hero->nameTerm = nameTerms[Random::Range(0, static_cast<int>(nameTerms.size()))];
  hero->recruited = true;
  hero->SetAlive(true);
  // A draw of 0.8 lies above 0.7 and gives a hero who has fought; 0.5 gives a rested one.
  const bool fought = Random::Value() > kRestedChance;
  hero->timesUsedThisTurn = fought ? 1 : 0;
  // Equal weights give every voice the same chance.
  hero->voice = GetRandomByProbability(ResourceList<HeroVoice>::GetList(),
                                       [](const Ref<HeroVoice>&) { return 1.0f; });
  // This draw settles the final state: 0.05 leaves the hero dead, 0.5 alive.
  hero->SetAlive(Random::Value() > kDeadChance);
  return hero;
}

void SuperUpgradesTestbed::RemoveFromInventory(const HeroUpgradeDefinition& definition) {
  // Definitions are matched by address, not by content, and null entries are passed over.
  const auto first = std::ranges::find_if(items, [&](const Shared<SerializableHeroUpgrade>& entry) {
    return entry && entry->definition.Get() == &definition;
  });
  if (first != items.end()) items.erase(first);
}

void SuperUpgradesTestbed::OnNavigated(Vec2 direction) {
  // Up is ignored, and so are exact upward diagonals and a zero direction: (0, 1) and (0.7, 0.7)
  // return here, while (1, 0) and (0, -1) go on to open the menu.
  if (direction.y >= std::abs(direction.x) || !_upgradeScreen) return;
  const Ref<PortraitToken> first = _upgradeScreen->GetComponentInChildren<PortraitToken>();
  _upgradeScreen->OpenMenu(first);
}

void SuperUpgradesTestbed::OnClicked() {
  // A click while the menu is closed does nothing.
  if (_upgradeScreen && _upgradeScreen->IsOpen()) _upgradeScreen->CloseMenu();
}

}  // namespace skerwind

// The gallery's pieces of the island's interface: a squad's banner with its ability buttons in
// each of their conditions, and the level's notices.

#include "engine/canvas/rect_transform.h"
#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/gfx/sprite.h"
#include "game/foundation/pools/local_pool.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/heroes/abilities/upgrade_component.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/hud/abilities/active_ability_button.h"
#include "game/hud/abilities/active_ability_button_container.h"
#include "game/hud/island/squad_banner_manager.h"
#include "game/squads/player/english_pather.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "lab/lab_level.h"
#include "lab/widget_gallery.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

constexpr int kHeroSeed = 11;

/// The squads and the pools of the page, kept for its play.
struct IslandPage {
  std::vector<std::shared_ptr<HeroDefinition>> heroes;
  std::vector<Ref<EnglishSquad>> squads;
  LocalPool<SquadSelectedBanner> banners;
  Ref<IslandUINotificationManager> notices;
};

IslandPage& Page() {
  static IslandPage page;
  return page;
}

/// A squad of the hero with the abilities of those templates, as a spawn gives them.
Ref<EnglishSquad> MakeSquad(GalleryPage& page, const std::shared_ptr<HeroDefinition>& hero,
                            std::initializer_list<std::string_view> abilities) {
  const Ref<EnglishSquad> squad =
      SceneObject::Create("Squad", page.Root()->transform)->AddComponent<EnglishSquad>();
  squad->upgradeManager =
      SceneObject::Create("Upgrades", squad->transform)->AddComponent<SquadUpgradeManager>();
  squad->pather = squad->upgradeManager->sceneObject->AddComponent<EnglishPatherSquad>();
  squad->hero = hero;
  squad->Setup();
  squad->stateRoot->SetActive(true);
  for (std::string_view name : abilities)
    squad->upgradeManager->AddUpgrade(Assets::FindTemplate(name), 2);
  return squad;
}

Ref<ActiveAbility> AbilityAt(const Ref<SquadSelectedBanner>& banner, int i) {
  return banner->abilityButtons->buttons().at(i)->activeAbility();
}

void BuildBanner(GalleryPage& page) {
  IslandPage& island = Page();
  island.heroes.clear();
  island.squads.clear();
  for (int id = 0; id < 2; ++id) {
    auto hero = std::make_shared<HeroDefinition>(id);
    hero->nameTerm = id == 0 ? "HERO_NAMES/MALE/WULFRIC" : "HERO_NAMES/FEMALE/HILDA";
    hero->SetColor(id == 0 ? Color(0.16f, 0.42f, 0.78f) : Color(0.74f, 0.22f, 0.2f));
    island.heroes.push_back(hero);
  }
  GiveHeroesLooks(island.heroes, page.Root()->sceneObject, kHeroSeed);

  const Ref<SceneObject> example = page.Add("SquadBanner");
  island.banners = LocalPool<SquadSelectedBanner>(example->GetComponent<SquadSelectedBanner>());
  // One banner of four buttons under two notices: the frame whose draw calls the gallery counts.
  const float rows[] = {-120};
  const std::initializer_list<std::string_view> kits[] = {
      {"Ability_Bomb", "Ability_PikeCharge", "Ability_Invulnerable", "Ability_CallTroops"}};
  for (int i = 0; i < 1; ++i) {
    island.squads.push_back(MakeSquad(page, island.heroes[i], kits[i]));
    // A trait's ban comes with the spawn, before the banner is made.
    if (i == 0) {
      const Ref<ActiveAbility> banned =
          (*island.squads[i]->upgradeManager).upgrades.at(1).As<ActiveAbility>();
      if (banned) banned->BanAbility("UPGRADES/TRAITS/BANNED");
    }
    const Ref<SquadSelectedBanner> banner = island.banners.GetInstance();
    banner->Setup({}, island.squads[i]);
    const Ref<RectTransform> rect = banner->transform.As<RectTransform>();
    rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect->SetAnchoredPosition({-40, rows[i]});
    banner->Open();
  }
  const Ref<SquadSelectedBanner> first = island.banners.InUse().at(0);
  // Cooling down, out of charges, banned, and ready.
  AbilityAt(first, 0)->cooldown->SetActive(true);
  AbilityAt(first, 2)->_chargesRemaining = 0;

  const Ref<SceneObject> stack = page.Add("NotificationStack", {0, 300});
  island.notices = stack->GetComponent<IslandUINotificationManager>();
  island.notices->OnAwake({});
  island.notices->PostMessage("UI/GAMEPLAY/WAVES/FINAL",
                              IslandUINotification::Priority::WaveIncoming, 0);
  island.notices->PostMessage("UPGRADES/COMMON/TOOLTIPS/COOLDOWN",
                              IslandUINotification::Priority::ActiveAbility,
                              Assets::Find<Sprite>("ui/abilities/bomb"), {}, true, 0);
}

void PlayBanner(GalleryPage& page) {
  IslandPage& island = Page();
  // Four tenths of the bomb's cooldown run, and the last button is aimed.
  page.Wait(0.4f * 12);
  const Ref<SquadSelectedBanner> banner = island.banners.InUse().at(0);
  ConfirmButton::SetCurrent(banner->abilityButtons->buttons().at(3));
  page.Wait(0.6f);
  page.Shot("cooling");
  ConfirmButton::SetCurrent({});
}

const RegisterGalleryPiece kBanner({"island-banner", BuildBanner, PlayBanner});

}  // namespace
}  // namespace lab

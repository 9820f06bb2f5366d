/*
 * Fills the upgrade screen's information panels from game data: an empty slot's purpose, an
 * upgrade at one level, or a hero with its islands and battle counts. A panel's Setup writes
 * localisation terms, pictures and counts into its widgets, hides parts that have nothing to show
 * and returns the panel. The small helpers at the top skip null widgets, so a layout may leave
 * those out. Only the hero panel has one-time set-up of its own, and its Setup runs that first
 * because the kill counters are made there.
 */
#include "game/menus/upgrades/selectable_info.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/core/enum_names.h"
#include "engine/core/scene_object.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/campaign/level_visuals.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/look/mono_hero.h"
#include "game/heroes/upgrades/hero_upgrade_definition.h"
#include "game/heroes/upgrades/serializable_hero_upgrade.h"
#include "game/hud/endoflevel/enemy_lineup.h"
#include "game/hud/island/agent_info.h"
#include "game/render/canvas/headshot_image.h"
#include "game/squads/raiders/viking_reference.h"
#include "game/uikit/graphics/banner_polygon.h"
#include "game/units/agent.h"

namespace skerwind {
namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Switches the whole scene object that carries the component, so other components on that object
// go with it.
template <class T>
void Show(const Ref<T>& component, bool shown) {
  if (component) component->sceneObject->SetActive(shown);
}

void SetTerm(const Ref<Localize>& label, const std::string& term) {
  if (label) label->SetTerm(term);
}

// Writes the bare number, with no localisation term.
void SetCount(const Ref<AgentInfo>& info, int count) {
  if (info && info->text) info->text->SetText(std::to_string(count));
}

}  // namespace

DECLARE(SelectableInfo) {}
DECLARE(EmptySlotInfo) { FIELDS(header, body); }
DECLARE(UpgradeInfo) {
  FIELDS(header, type, body, levelText, itemLevels, classLevels, skillLevels, ConsumableLevels);
}
DECLARE(HeroInfo) {
  FIELDS(nameTexts, traitName, traitDescription, homeIslandName, deatIslandName, homeIslandImage,
         deathIslandImage, bannerGraphics, deadStatus, fatiguedStatus, energizedStatus,
         energizedIcons, lossesInfo, enemyInfo, statsSeparator, statsContainer);
}

// The flag goes up before OnInitialize runs, so a nested or later call returns at once. OnStart
// calls this too, and whichever call comes first does the work.
void SelectableInfo::MaybeInitialize() {
  if (std::exchange(initialized, true)) return;
  OnInitialize();
}

Ref<EmptySlotInfo> EmptySlotInfo::Setup(const HeroUpgradeType& slotType) {
  SetTerm(header, slotType.nameTerm);
  SetTerm(body, slotType.descriptionTerm);
  return this;
}

// Hands out a reference to the panel's own list, so the result is good only while the panel lives
// and the list is left alone.
const std::vector<std::string>& UpgradeInfo::GetLevelTerms(HeroUpgradeTypeEnum kind) const {
  switch (kind) {
    case HeroUpgradeTypeEnum::Item:
      return itemLevels;
    case HeroUpgradeTypeEnum::Class:
      return classLevels;
    case HeroUpgradeTypeEnum::Skill:
      return skillLevels;
    case HeroUpgradeTypeEnum::Consumable:
      return ConsumableLevels;
    default:
      throw std::logic_error(fmt::format("unknown type {}", EnumName(kind)));
  }
}

// The level counts from 0 and is checked against two independent lengths: the definition's levels
// for the body, the list of names for the label. With three levels and two names, level 2 gets a
// description but no label. The kind must be one that GetLevelTerms knows, because that lookup
// happens even when the level is out of range.
Ref<UpgradeInfo> UpgradeInfo::Setup(const HeroUpgradeDefinition& definition, int level,
                                    bool toBeBought) {
  SetTerm(header, definition.nameTerm);
  if (definition.upgradeType) SetTerm(type, definition.upgradeType->nameTerm);
  if (level >= 0 && level < definition.NumLevels()) {
    const HeroUpgradeDefinition::Level& record = definition.levels[level];
    SetTerm(body, toBeBought ? record.prepurchaseDescription : record.description);
  }
  const std::vector<std::string>& keys = GetLevelTerms(definition.TypeEnum());
  const std::string term =
      level >= 0 && level < static_cast<int>(keys.size()) ? keys[level] : std::string();
  SetTerm(levelText, term);
  Show(levelText, !term.empty());
  return this;
}

// Makes the raiders' counters once; ShowStatistics then only switches and fills these entries for
// each hero.
void HeroInfo::OnInitialize() { enemies = MakeRaiderIcons(enemyInfo); }

Ref<HeroInfo> HeroInfo::Setup(const HeroDefinition& hero) {
  MaybeInitialize();
  for (const Ref<Localize>& name : nameTexts) SetTerm(name, hero.nameTerm);
  for (const Ref<BannerPolygon>& banner : bannerGraphics)
    if (banner) banner->Setup(hero, false);
  ShowIslands(hero);
  ShowStatistics(hero);

  const Ref<HeroUpgradeDefinition> trait =
      hero.traitUpgrade ? hero.traitUpgrade->definition : Ref<HeroUpgradeDefinition>();
  if (trait) {
    SetTerm(traitName, trait->nameTerm);
    // The short description is preferred, and the general one stands in when it is empty.
    SetTerm(traitDescription,
            trait->shortDescription.empty() ? trait->DescriptionTerm() : trait->shortDescription);
  }
  Show(traitName, trait != nullptr);
  Show(traitDescription, trait != nullptr);

  Show(deadStatus, !hero.Alive());
  Show(fatiguedStatus, hero.Fatigued());
  const int uses = hero.maxUsesPerTurn;
  // Needs a living hero with at least two uses a turn and one still left: 2 uses with 1 spent
  // qualifies, 2 with 2 spent does not.
  const bool energized = hero.Alive() && uses >= 2 && hero.timesUsedThisTurn < uses;
  Show(energizedStatus, energized);
  if (energized) {
    for (size_t i = 0; i < energizedIcons.size(); ++i) {
      const int index = static_cast<int>(i);
      // Icons go out from the front as uses are spent. With 3 uses and 1 spent, icon 0 is hidden,
      // 1 and 2 are shown, and any from 3 up are hidden.
      Show(energizedIcons[i], uses > 1 && index < uses && index >= hero.timesUsedThisTurn);
    }
  }
  // Comes last, because the texts and switches above change what the layout has to measure.
  if (const Ref<RectTransform> own = GetComponent<RectTransform>()) Layout::RebuildNow(*own);
  return this;
}

// The level must have a state record, which is read without a check once a picture is found. The
// clear colour hides the image without switching its object off.
void HeroInfo::ShowPicture(const Ref<CanvasImage>& image, const Ref<LevelNode>& level) {
  if (!image) return;
  const Ref<LevelVisuals> visuals =
      level ? level->GetComponentInChildren<LevelVisuals>(Inactive::Include) : Ref<LevelVisuals>();
  const Ref<Sprite> picture = visuals ? visuals->sprite() : Ref<Sprite>();
  image->SetSprite(picture);
  // An island never built has no picture yet: its cell of the atlas is empty.
  image->SetColor(picture && level->LevelStateRecord()->hasSprite ? kWhite : kClear);
}

void HeroInfo::ShowIslands(const HeroDefinition& hero) {
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  const Ref<Campaign> campaign = manager ? manager->GetCampaign() : nullptr;
  if (!campaign || campaign->levels.empty()) {
    if (deathIslandImage) Show(deathIslandImage->transform->Parent()->sceneObject, false);
    return;
  }
  // The first level is the default home, for a hero that no level record names. Otherwise the
  // first record with the hero's id wins.
  Ref<LevelNode> home = campaign->levels.front();
  for (const Ref<LevelNode>& node : campaign->levels) {
    if (node && node->LevelStateRecord() && node->LevelStateRecord()->heroId == hero.id) {
      home = node;
      break;
    }
  }
  if (home && home->LevelStateRecord()) {
    SetTerm(homeIslandName, home->LevelStateRecord()->nameTerm);
    ShowPicture(homeIslandImage, home);
  }
  // The index comes from a save, so it is checked.
  const int death = hero.deathLevelId;
  // With 10 levels, ids 0 to 9 pass. A negative id means no death island, and the picture's parent
  // object is then hidden.
  const bool died = death >= 0 && death < static_cast<int>(campaign->levels.size());
  if (died && campaign->levels[death] && campaign->levels[death]->LevelStateRecord()) {
    SetTerm(deatIslandName, campaign->levels[death]->LevelStateRecord()->nameTerm);
    ShowPicture(deathIslandImage, campaign->levels[death]);
  }
  if (deathIslandImage && deathIslandImage->transform->Parent())
    Show(deathIslandImage->transform->Parent()->sceneObject, died);
}

void HeroInfo::ShowStatistics(const HeroDefinition& hero) {
  const IHeroStats& stats = hero.Stats();
  if (!stats.Valid()) {
    Show(statsContainer, false);
    return;
  }
  Show(statsContainer, true);
  const int losses = stats.Get(IHeroStats::Counter::SoldiersLost);
  Show(lossesInfo, losses >= 1);
  if (losses >= 1 && lossesInfo) {
    if (lossesInfo->image && hero.monoHero) {
      lossesInfo->image->sprite(hero.monoHero->agentSpriteMinion());
      // As the raiders' beside it: a big soldier stands out a little, a small one shrinks.
      const Ref<Agent> soldier = hero.monoHero->minionPrefab();
      // Halfway between the soldier's scale and 1: a scale of 1.4 is shown at 1.2, and 0.8 at 0.9.
      // Without a prefab the scale counts as 1.
      lossesInfo->image->transform->SetLocalScale(
          Vec3(Lerp(soldier ? soldier->Scale() : 1.0f, 1.0f, 0.5f)));
    }
    SetCount(lossesInfo, losses);
  }
  bool anyKills = false;
  for (const Ref<AgentInfo>& entry : enemies) {
    // An entry without a vikingReference counts as zero kills and is hidden like the raiders this
    // hero never killed.
    const int kills =
        entry->vikingReference ? stats.GetVikingsKilled(entry->vikingReference->type) : 0;
    Show(entry, kills >= 1);
    if (kills >= 1) {
      SetCount(entry, kills);
      anyKills = true;
    }
  }
  // The separator needs something on both sides, so losses alone or kills alone leave it hidden.
  Show(statsSeparator, losses > 0 && anyKills);
}

}  // namespace skerwind

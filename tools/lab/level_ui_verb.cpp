#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/content/assets.h"
#include "engine/core/time.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/gfx/screen.h"
#include "engine/input/input_event.h"
#include "engine/physics/collider.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/coin_dispenser.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/abilities/evacuate_ability.h"
#include "game/heroes/abilities/house_targetable_ability.h"
#include "game/heroes/abilities/joystick_move_ability.h"
#include "game/heroes/abilities/nav_spot_targetable_ability.h"
#include "game/heroes/abilities/replenish_ability.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/abilities/active_ability_button.h"
#include "game/hud/abilities/active_ability_button_container.h"
#include "game/hud/confirm/confirm_button.h"
#include "game/hud/confirm/touch_move_confirmer.h"
#include "game/hud/endoflevel/end_level_card.h"
#include "game/hud/endoflevel/end_level_hero_lineup.h"
#include "game/hud/endoflevel/end_of_level_ui_root.h"
#include "game/hud/endoflevel/enemy_lineup.h"
#include "game/hud/endoflevel/won_game_screen.h"
#include "game/hud/island/island_title.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/island/squad_banner_manager.h"
#include "game/hud/loadout/loadout_replace_popup.h"
#include "game/hud/loadout/loadout_ui.h"
#include "game/hud/loadout/loadout_ui_list_banner.h"
#include "game/input/level/target_mesh.h"
#include "game/input/level/world_space_nav_spot_cursor.h"
#include "game/input/menus/ui_interactable.h"
#include "game/islandgen/space/voxel_colliders.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/rect_transform_extensions.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/player/squad_upgrade_manager.h"
#include "game/squads/raiders/raid/landing.h"
#include "game/squads/replenish/squad_replenish_location.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"
#include "game/world/ships/squad_evacuation_location.h"
#include "lab/battle_player.h"
#include "lab/campaign_start.h"
#include "lab/campaigns.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/player.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// What each hero carries, by the order of the campaign's heroes: a class, the skill that the
/// class allows and an item. The second set is given before the second island, so that between
/// the two every ability is used.
struct Kit {
  const char* heroClass;
  const char* skill;
  const char* item;
};
constexpr Kit kFirstKits[] = {
    {"Hero_Class_Archers", "Hero_Skill_ArcheryFocus", "Hero_Upgrade_Bomb"},
    {"Hero_Class_Pikemen", "Hero_Skill_PikeCharge", "Hero_Upgrade_Mine"},
    {"Hero_Class_Swordsmen", "Hero_Skill_Plunge", "Hero_Upgrade_Warhammer"},
    {"Hero_Class_Archers", "Hero_Skill_ArcheryFocus", "Hero_Upgrade_Invulnerable"}};
constexpr Kit kSecondKits[] = {
    {"Hero_Class_Swordsmen", "Hero_Skill_Plunge", "Hero_Upgrade_Warhorn"},
    {"Hero_Class_Pikemen", "Hero_Skill_PikeCharge", "Hero_Upgrade_PhilosophersStone"},
    {"Hero_Class_Archers", "Hero_Skill_ArcheryFocus", "Hero_Upgrade_Invulnerable"},
    {"Hero_Class_Pikemen", "Hero_Skill_PikeCharge", "Hero_Upgrade_Bomb"}};
/// The abilities that a squad's banner gives a button, by the name of their objects. The
/// philosopher's stone that the second kits carry works alone, at a won level's end.
constexpr const char* kAbilities[] = {
    "Ability_JoystickMove", "Ability_Replenish", "Ability_Evacuate",    "Ability_Invulnerable",
    "Ability_CallTroops",   "Ability_Bomb",      "Ability_GroundPound", "Ability_Mine",
    "Ability_ArcheryFocus", "Ability_Plunge",    "Ability_PikeCharge"};

constexpr int kSettleFrames = 30;
/// Game seconds for a squad's targets to be worked out once its ability is aimed.
constexpr float kAimSeconds = 1.5f;
/// The second size of the loadout's pictures.
constexpr Vec2Int kLargeShotSize{2560, 1440};
/// How far, as a share of the screen's width, an island may stand beyond the loadout's frame.
constexpr float kFramingLeeway = 0.03f;
/// Game seconds that a fired ability may run before the next one is tried.
constexpr float kEffectSeconds = 12;
/// Real seconds within which an end screen shows what it must, and offers its buttons.
constexpr float kEndSeconds = 90;

struct Options {
  int seed = 1;
  std::string device = "desktop";
  std::optional<std::filesystem::path> shots;
};

Options ParseOptions(std::span<const std::string> arguments, std::string device) {
  Options options;
  options.device = device;
  for (OptionReader reader(arguments); reader.Next();) {
    const std::string& argument = reader.argument();
    if (argument == "--seed") {
      options.seed = WholeNamed(reader.value(), "the seed");
    } else if (argument == "--shots") {
      options.shots = reader.value();
    } else {
      reader.Unknown();
    }
  }
  return options;
}

/// The islands of the run: one a few steps from the start that rewards as much as any (an item,
/// a hero, a church), another to lose and flee, with no hero of its own (he may not flee it), and
/// the campaign's last.
struct Plan {
  int rewarding = -1;
  int lost = -1;
  int last = 0;
};

Plan MakePlan(int seed) {
  const GameSession session({}, GameSession::Drawing::Off);
  CampaignMaker maker;
  const CampaignReport report = maker.Make(seed, Difficulty::Normal);
  Plan plan;
  int best = -1, bestSteps = 0;
  const auto score = [](const LevelState& level) {
    return (level.Item() ? 1 : 0) + (level.heroId >= 0 ? 1 : 0) +
           (level.checkpointState != LevelState::CheckpointState::None ? 1 : 0);
  };
  // Far enough out that the jump there recruits a tired hero beyond four, near enough that the
  // raids are still light.
  const auto heroesBefore = [&](const LevelState& at) {
    int heroes = 2;
    for (const Shared<LevelState>& level : report.save->levelStates)
      if (level && level->heroId >= 0 && level->stepsFromStart < at.stepsFromStart) ++heroes;
    return heroes;
  };
  const auto inReach = [&](const LevelState& level, int heroes) {
    return level.stepsFromStart > 0 && level.stepsFromEnd > 0 && heroesBefore(level) >= heroes;
  };
  for (const Shared<LevelState>& level : report.save->levelStates) {
    if (!level) continue;
    if (level->stepsFromEnd == 0) plan.last = level->index;
    if (!inReach(*level, 5)) continue;
    if (score(*level) > best || (score(*level) == best && level->stepsFromStart < bestSteps)) {
      best = score(*level);
      bestSteps = level->stepsFromStart;
      plan.rewarding = level->index;
    }
  }
  int lostSteps = 0;
  for (const Shared<LevelState>& level : report.save->levelStates)
    if (level && inReach(*level, 4) && level->index != plan.rewarding && level->heroId < 0 &&
        (plan.lost < 0 || level->stepsFromStart < lostSteps)) {
      plan.lost = level->index;
      lostSteps = level->stepsFromStart;
    }
  return plan;
}

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

std::string AbilityName(const ActiveAbility& ability) {
  std::string name = ability.nameCache.empty() ? ability.sceneObject->Name() : ability.nameCache;
  if (const size_t cut = name.find(" ("); cut != std::string::npos) name.resize(cut);
  return name;
}

/// One run of the level interface through the player's hands.
class LevelUi {
 public:
  LevelUi(GameSession& session, const Options& options)
      : session(session), options(options), hands(session), touch(options.device != "desktop") {}

  int failures = 0;
  std::set<int> equipped;  ///< The heroes who have their kits.
  std::set<std::string> abilitiesUsed;
  std::set<std::string> padUsed;   ///< Fired by pad.
  std::set<std::string> aimable;   ///< Shown a target on some try.
  std::set<std::string> aimTried;  ///< Aimed on some try.

  /// A line for one check; a failed one fails the verb.
  JsonLine& Check(std::string_view name, bool ok) {
    if (!ok) ++failures;
    line = JsonLine();
    line.Add("check", name).Add("ok", ok).Add("device", options.device);
    return line;
  }
  void Done() { line.Print(); }

  void Shot(std::string_view name) {
    if (options.shots)
      session.Shot().SavePng(*options.shots / fmt::format("level-ui-{}-{}-{}.png", options.seed,
                                                          options.device, name));
  }

  /// The same, and again at 2560x1440 (`-1440`), the interface laid out anew for it.
  void LargeShot(std::string_view name) {
    Shot(name);
    if (!options.shots) return;
    const Vec2Int size = Screen::Size();
    Screen::ReportSize(kLargeShotSize, false);
    Canvas::UpdateAll();
    Shot(fmt::format("{}-1440", name));
    Screen::ReportSize(size, false);
    Canvas::UpdateAll();
  }

  // ---- The way in.

  /// Waits for the loadout or the squads of the level `index`, giving the heroes their kits
  /// before the island is set up.
  /// With `index` -1, whichever level comes other than `avoid`.
  bool Arrive(int index, std::span<const Kit> kits, bool fatigueOne, int avoid = -1) {
    Ref<IslandGameplayManager> found;
    session.Until(
        fmt::format("level {} to open", index),
        [&] {
          Equip(kits, fatigueOne);
          found = IslandGameplayManager::Instance();
          if (!found || !found->island() || !found->island()->levelNode) return false;
          const int at = found->island()->levelNode->Index();
          return (index < 0 ? at != avoid : at == index) && found->states &&
                 (IsOn(found->states->loadout) || IsOn(found->states->running) ||
                  IsOn(found->states->Prepare));
        },
        600);
    manager = found;
    view.emplace(BattleView{session, hands, manager, manager->island(), Screen::Size()});
    return true;
  }

  static Shared<CampaignSave> Save() {
    const Ref<CampaignManager> campaigns = CampaignManager::Instance();
    const Ref<Campaign> campaign = campaigns ? campaigns->GetCampaign() : Ref<Campaign>();
    return campaign ? campaign->CampaignSave() : nullptr;
  }

  /// Each hero of the campaign gets the kit of its place, once; all are rested for a new turn, but
  /// for one that stays tired, so that the loadout has a hero to refuse.
  void Equip(std::span<const Kit> kits, bool fatigueOne) {
    const Shared<CampaignSave> save = Save();
    if (!save) return;
    // As a player may choose for a campaign: a lost level can be played again.
    save->prefs.allowReplays = true;
    for (size_t k = 0; k < save->heroes.size(); ++k) {
      const Shared<HeroDefinition>& hero = save->heroes[k];
      if (!hero || !equipped.insert(hero->id).second) continue;
      const Kit& kit = kits[k % kits.size()];
      hero->AddUpgrade(hero->classUpgrade, *Assets::Get<HeroUpgradeDefinition>(kit.heroClass), 0);
      hero->AddUpgrade(hero->skillUpgrade, *Assets::Get<HeroUpgradeDefinition>(kit.skill), 0);
      hero->AddUpgrade(hero->itemUpgrade, *Assets::Get<HeroUpgradeDefinition>(kit.item), 0);
      hero->timesUsedThisTurn = 0;
    }
    // The last recruited hero beyond the first four is the tired one.
    if (fatigueOne && !tiredHero) {
      for (size_t k = save->heroes.size(); k-- > 4;) {
        const Shared<HeroDefinition>& hero = save->heroes[k];
        if (hero && hero->recruited && hero->Alive()) {
          hero->timesUsedThisTurn = hero->maxUsesPerTurn;
          tiredHero = hero;
          break;
        }
      }
    }
  }

  Vec2 At(const Ref<RectTransform>& element) {
    Canvas::UpdateAll();
    Vec2 at{-1};
    view->ToScreen(element, at);
    return at;
  }
  template <class C>
  Vec2 At(const Ref<C>& component) {
    return component ? At(component->template GetComponent<RectTransform>()) : Vec2{-1};
  }
  Vec2 AtWorld(Vec3 world) {
    Vec2 at{-1};
    view->ToScreen(world, at);
    return at;
  }
  bool OnScreen(Vec2 at) const {
    return at.x > 4 && at.y > 4 && at.x < Screen::Width() - 4 && at.y < Screen::Height() - 4;
  }

  /// A press where a person would press: a click, or a finger's tap.
  void Press(Vec2 at) {
    if (touch) {
      hands.Tap(at);
    } else {
      hands.Click(at);
    }
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) session.Step();
  }

  // ---- The loadout.

  Ref<LoadoutUI> Loadout() const { return view->Loadout(); }

  bool WaitLoadoutShown() {
    const Ref<LoadoutUI> loadout = Loadout();
    const Ref<IUIVisibility> shown = loadout ? loadout->GetComponent<IUIVisibility>() : nullptr;
    for (int frame = 0; frame < 300 && !(shown && shown->Alpha() >= 1); ++frame) session.Step();
    return shown && shown->Alpha() >= 1;
  }

  std::vector<LoadoutUIListBanner::Hero> SlotHeroes() const {
    std::vector<LoadoutUIListBanner::Hero> heroes;
    for (const Ref<LoadoutUIListBanner>& slot : Loadout()->HeroBanners())
      heroes.push_back(slot->heroDef());
    return heroes;
  }

  bool PopupOpenFor(const Ref<LoadoutUIListBanner>& slot) const {
    const Ref<LoadoutReplacePopup> popup = Loadout()->replacePopup;
    return popup && popup->sceneObject->IsActiveInHierarchy() && popup->Target() == slot;
  }

  /// Opens the popup on `slot` and clicks the entry of `hero` (none: the entry that empties it).
  bool PickInPopup(const Ref<LoadoutUIListBanner>& slot, const LoadoutUIListBanner::Hero& hero) {
    if (!PopupOpenFor(slot)) {
      Press(At(slot));
      Frames(kSettleFrames);
    }
    if (!PopupOpenFor(slot)) return false;
    for (const Ref<LoadoutUIListBanner>& entry : Loadout()->replacePopup->Entries()) {
      if (entry->heroDef() != hero) continue;
      Press(At(entry));
      Frames(kSettleFrames);
      return true;
    }
    return false;
  }

  /// A notice at the loadout covers neither the island's title nor a slot or entry of the screen.
  void CheckNoticeClear(const IslandUINotification& notice, const LoadoutUI& loadout) {
    const Rect at = notice.GetComponent<RectTransform>()->BoundsIn(nullptr);
    std::vector<Ref<RectTransform>> others;
    const Ref<IslandUIManager> hub = IslandUIManager::Instance();
    if (const Ref<IslandTitle> title =
            hub ? hub->GetComponentInChildren<IslandTitle>(Inactive::Include) : nullptr) {
      if (title->islandNameText)
        others.push_back(title->islandNameText->GetComponent<RectTransform>());
      if (title->subtitleContainer)
        others.push_back(title->subtitleContainer->GetComponent<RectTransform>());
    }
    for (const Ref<LoadoutUIListBanner>& slot : loadout.HeroBanners())
      others.push_back(slot->GetComponent<RectTransform>());
    if (loadout.replacePopup)
      for (const Ref<LoadoutUIListBanner>& entry : loadout.replacePopup->Entries())
        others.push_back(entry->GetComponent<RectTransform>());
    int covered = 0;
    for (const Ref<RectTransform>& other : others)
      if (other && other->sceneObject->IsActiveInHierarchy() && other->GetRect().width > 0 &&
          at.Overlaps(other->BoundsIn(nullptr)))
        ++covered;
    Check("the notice keeps clear of the title and the slots", covered == 0)
        .Add("covered", covered);
    Done();
  }

  /// The island stands whole in the part of the screen that the loadout leaves free: from the
  /// frame's left edge to the screen's right one, with a little leeway for what the camera's
  /// widest view still leaves over.
  void CheckFraming(const LoadoutUI& loadout) {
    Frames(kSettleFrames);
    const Ref<VoxelColliders> voxels =
        manager->island()->GetComponentInChildren<VoxelColliders>(Inactive::Include);
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const Ref<BoxCollider>& box :
         voxels ? voxels->colliders : std::vector<Ref<BoxCollider>>{}) {
      if (!box) continue;
      const Bounds bounds = box->WorldBounds();
      for (const float x : {bounds.Min().x, bounds.Max().x})
        for (const float z : {bounds.Min().z, bounds.Max().z}) {
          const float at = AtWorld({x, bounds.Max().y, z}).x;
          left = std::min(left, at);
          right = std::max(right, at);
        }
    }
    const float frameLeft =
        loadout.cameraTarget ? GetScreenSpaceNormalizedRect(*loadout.cameraTarget).x : 0;
    const float w = static_cast<float>(Screen::Width());
    Check("loadout frames the whole island",
          left >= (frameLeft - kFramingLeeway) * w && right <= (1 + kFramingLeeway) * w)
        .Add("left", left / w)
        .Add("right", right / w)
        .Add("frameLeft", frameLeft);
    Done();
    // The row of the raiders to come ends on the screen, however many kinds it shows.
    int kinds = 0;
    float rowRight = 0;
    if (const Ref<EnemyLineupIntro> intro = EnemyLineupIntro::Instance())
      for (const EnemyLineupIntro::VikingInfo& info : intro->Infos())
        if (info.intro && info.intro->sceneObject->IsActiveInHierarchy()) {
          ++kinds;
          rowRight = std::max(rowRight,
                              info.intro->GetComponent<RectTransform>()->BoundsIn(nullptr).XMax());
        }
    Check("the raiders to come stay on screen", rowRight <= w)
        .Add("kinds", kinds)
        .Add("right", rowRight / w);
    Done();
  }

  /// The popup, cycling, clearing and the refusals; then the slots are filled for the kits and
  /// deployed. False when the squads never came.
  bool PlayLoadout(bool full) {
    const Ref<LoadoutUI> loadout = Loadout();
    const bool shown = loadout && WaitLoadoutShown();
    Check("loadout shows", shown && !loadout->HeroBanners().empty())
        .Add("slots", loadout ? static_cast<int>(loadout->HeroBanners().size()) : 0)
        .Add("maxSlots", loadout ? loadout->MaxSlots() : 0);
    Done();
    if (!shown || loadout->HeroBanners().empty()) return false;
    CheckFraming(*loadout);
    LargeShot(fmt::format("loadout-{}", manager->island()->levelNode->Index()));
    const std::vector<Ref<LoadoutUIListBanner>> slots = loadout->HeroBanners();
    if (full) {
      // The popup: open on the first slot, its entries each with a ribbon.
      Press(At(slots.front()));
      Frames(kSettleFrames);
      const Ref<LoadoutReplacePopup> popup = loadout->replacePopup;
      const bool open = PopupOpenFor(slots.front());
      Check("popup opens",
            open && !popup->Entries().empty() && popup->Curves().size() == popup->Entries().size())
          .Add("entries", static_cast<int>(popup->Entries().size()))
          .Add("curves", static_cast<int>(popup->Curves().size()));
      Done();
      LargeShot("loadout-popup");
      // A tired hero is listed, cannot be taken, and a notice says why.
      if (tiredHero && open) {
        const LoadoutUIListBanner::Hero before = slots.front()->heroDef();
        bool listed = false;
        for (const Ref<LoadoutUIListBanner>& entry : popup->Entries()) {
          if (entry->heroDef() != tiredHero) continue;
          listed = true;
          Press(At(entry));
          Frames(kSettleFrames);
          break;
        }
        const Ref<IslandUINotification> notice = popup->CurrentNotification();
        Check("popup refuses a tired hero",
              listed && slots.front()->heroDef() == before && notice && notice->IsOpen())
            .Add("listed", listed)
            .Add("notice", notice ? notice->messageTerm() : "");
        Done();
        if (notice) CheckNoticeClear(*notice, *loadout);
        LargeShot("loadout-fatigued");
      }
      // A second click on the slot closes the popup.
      if (!PopupOpenFor(slots.front())) {
        Press(At(slots.front()));
        Frames(kSettleFrames);
      }
      Press(At(slots.front()));
      Frames(kSettleFrames);
      Check("popup closes on its slot", !PopupOpenFor(slots.front()));
      Done();
      PadCycleAndClear(slots);
      // A hero set free by the clearing, from the popup, takes the first slot.
      if (!PopupOpenFor(slots.front())) {
        Press(At(slots.front()));
        Frames(kSettleFrames);
      }
      LoadoutUIListBanner::Hero other;
      for (const Ref<LoadoutUIListBanner>& entry : popup->Entries())
        if (entry->heroDef() && entry->heroDef() != slots.front()->heroDef() &&
            entry->heroDef() != tiredHero && !other)
          other = entry->heroDef();
      const bool picked = other && PickInPopup(slots.front(), other);
      Check("popup picks a hero", picked && slots.front()->heroDef() == other)
          .Add("entries", static_cast<int>(popup->Entries().size()))
          .Add("free", static_cast<bool>(other))
          .Add("open", PopupOpenFor(slots.front()));
      Done();
      if (PopupOpenFor(slots.front())) {
        Press(At(slots.front()));
        Frames(kSettleFrames);
      }
      Refusals(slots);
    }
    FillForKits(slots);
    const std::vector<LoadoutUIListBanner::Hero> chosen = SlotHeroes();
    const bool could = loadout->CanDeploy();
    Vec2 deploy = At(loadout->deployButtonClickable);
    Press(deploy);
    Ref<SquadSelector> selector = manager->squadSelector;
    int wanted = 0;
    for (const auto& hero : chosen) wanted += hero ? 1 : 0;
    session.Until(
        "the squads to stand",
        [&] {
          return selector && static_cast<int>(selector->Squads().size()) >= wanted &&
                 (IsOn(manager->states->running) || IsOn(manager->states->Prepare));
        },
        120);
    // The squads in slot order.
    bool inOrder = true;
    const std::vector<Ref<EnglishSquad>> squads = selector->Squads();
    for (size_t i = 0, s = 0; i < chosen.size(); ++i) {
      if (!chosen[i]) continue;
      if (s >= squads.size() || squads[s++]->hero != chosen[i]) inOrder = false;
    }
    Check("deploy brings the chosen heroes", could && inOrder)
        .Add("squads", static_cast<int>(squads.size()))
        .Add("chosen", wanted);
    Done();
    return !squads.empty();
  }

  /// With the pad: left and right cycle the focused slot, West clears it. Then the mouse again.
  void PadCycleAndClear(const std::vector<Ref<LoadoutUIListBanner>>& slots) {
    const std::vector<LoadoutUIListBanner::Hero> before = SlotHeroes();
    hands.Pad(PadElement::Down);  // the pad takes over, and a slot has the focus
    Frames(kSettleFrames);
    const std::vector<LoadoutUIListBanner::Hero> focusedBefore = SlotHeroes();
    hands.Pad(PadElement::Right);
    Frames(kSettleFrames);
    const std::vector<LoadoutUIListBanner::Hero> cycled = SlotHeroes();
    int changed = -1;
    for (size_t i = 0; i < cycled.size(); ++i)
      if (cycled[i] != focusedBefore[i]) changed = static_cast<int>(i);
    Check("pad cycles a slot", changed >= 0).Add("slot", changed);
    Done();
    LargeShot("loadout-pad");
    // A slot cycled onto its empty place has nothing to clear: one step more.
    if (changed >= 0 && !cycled[changed]) hands.Pad(PadElement::Right);
    Frames(kSettleFrames);
    const std::vector<LoadoutUIListBanner::Hero> toClear = SlotHeroes();
    hands.Pad(PadElement::West);
    Frames(kSettleFrames);
    const std::vector<LoadoutUIListBanner::Hero> cleared = SlotHeroes();
    int emptied = -1;
    for (size_t i = 0; i < cleared.size(); ++i)
      if (!cleared[i] && toClear[i]) emptied = static_cast<int>(i);
    Check("pad clears a slot", emptied >= 0).Add("slot", emptied);
    Done();
    // The mouse takes over again: its close icon, which shows under a pointer only, empties a
    // slot too.
    for (const Ref<LoadoutUIListBanner>& slot : slots) {
      if (touch) break;
      if (slot->IsEmpty() || !slot->closeIcon) continue;
      hands.Move(At(slot));
      Frames(kSettleFrames);
      const Vec2 close = At(slot->closeIcon->GetComponent<RectTransform>());
      Press(close);
      Frames(kSettleFrames);
      Check("close icon clears a slot", slot->IsEmpty());
      Done();
      break;
    }
    (void)before;
  }

  /// Deploy is refused with nothing chosen, and with only the island's own hero.
  void Refusals(const std::vector<Ref<LoadoutUIListBanner>>& slots) {
    const Ref<LoadoutUI> loadout = Loadout();
    for (const Ref<LoadoutUIListBanner>& slot : slots) {
      if (slot->IsEmpty() || loadout->LocalHero() == slot->heroDef()) continue;
      PickInPopup(slot, nullptr);
    }
    if (loadout->replacePopup && loadout->replacePopup->sceneObject->IsActiveInHierarchy()) {
      Press(At(slots.front()));
      Frames(kSettleFrames);
    }
    const bool localOnly = static_cast<bool>(loadout->LocalHero());
    Press(At(loadout->deployButtonClickable));
    Frames(kSettleFrames);
    Check(localOnly ? "deploy refused with only the island's hero" : "deploy refused when empty",
          !loadout->CanDeploy() && IsOn(manager->states->loadout));
    Done();
    Shot("loadout-refused");
  }

  /// Each slot takes a hero of another kit, as far as the campaign has them.
  void FillForKits(const std::vector<Ref<LoadoutUIListBanner>>& slots) {
    const Shared<CampaignSave> save = Save();
    if (!save) return;
    const Ref<LoadoutUI> loadout = Loadout();
    std::vector<LoadoutUIListBanner::Hero> wanted;
    std::set<size_t> kitsTaken;
    // The island's own hero keeps the last slot.
    const LoadoutUIListBanner::Hero local = loadout->LocalHero();
    for (size_t k = 0; k < save->heroes.size(); ++k) {
      const Shared<HeroDefinition>& hero = save->heroes[k];
      if (!hero || hero == local || hero == tiredHero || !hero->recruited || !hero->Alive())
        continue;
      if (!kitsTaken.insert(k % 4).second) continue;
      wanted.push_back(hero);
    }
    for (size_t k = 0; k < save->heroes.size(); ++k) {
      const Shared<HeroDefinition>& hero = save->heroes[k];
      if (!hero || hero == local || hero == tiredHero || !hero->recruited || !hero->Alive())
        continue;
      if (std::find(wanted.begin(), wanted.end(), hero) == wanted.end()) wanted.push_back(hero);
    }
    const size_t own = local ? slots.size() - 1 : slots.size();
    // First empty what holds a hero wanted elsewhere, then fill in order.
    for (size_t i = 0; i < own; ++i) {
      const LoadoutUIListBanner::Hero hero = i < wanted.size() ? wanted[i] : nullptr;
      if (slots[i]->heroDef() == hero) continue;
      for (size_t j = 0; j < own; ++j)
        if (j != i && hero && slots[j]->heroDef() == hero) PickInPopup(slots[j], nullptr);
      PickInPopup(slots[i], hero);
    }
    if (loadout->replacePopup && loadout->replacePopup->sceneObject->IsActiveInHierarchy()) {
      Press(At(slots.front()));
      Frames(kSettleFrames);
    }
    if (local && slots.back()->heroDef() != local) PickInPopup(slots.back(), local);
    if (loadout->replacePopup && loadout->replacePopup->sceneObject->IsActiveInHierarchy()) {
      Press(At(slots.front()));
      Frames(kSettleFrames);
    }
    LargeShot("loadout-chosen");
  }

  // ---- Squads and abilities.

  static Vec3 Where(const EnglishSquad& squad) {
    const Ref<Agent> hero = squad.HeroAgent();
    return hero ? hero->transform->Position() : squad.bounds.center;
  }

  /// Not under the banner in the lower left or the notices at the top.
  bool Clear(Vec2 at) const {
    const float w = Screen::Width(), h = Screen::Height();
    return OnScreen(at) && at.y > h * 0.12f && !(at.x < w * 0.4f && at.y > h * 0.75f);
  }

  /// Picks the squad by pointer or finger, on its hero or one of its men that lies clear of the
  /// interface; true when it is selected.
  bool SelectByPointer(const Ref<EnglishSquad>& squad) {
    const Ref<SquadSelector> selector = manager->squadSelector;
    std::vector<Vec3> places{Where(*squad)};
    for (const Ref<Agent>& agent : squad->livingAgents)
      if (agent) places.push_back(agent->transform->Position());
    for (size_t i = 0; i < places.size() && i < 8 && selector->SelectedSquad() != squad; ++i) {
      const Vec2 at = AtWorld(places[i]);
      if (!Clear(at)) continue;
      Press(at);
      Frames(10);
    }
    if (selector->SelectedSquad() == squad) return true;
    // Hidden behind a cliff or out of view: its number key, which a person could use too.
    const int index = selector->GetSquadIdx(squad.Get());
    if (index >= 0 && index < 4) {
      ++pickedByKey;
      hands.Key(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + index));
      Frames(10);
    }
    return selector->SelectedSquad() == squad;
  }

  /// Picks the squad by the pad's shoulder buttons.
  bool SelectByPad(const Ref<EnglishSquad>& squad) {
    const Ref<SquadSelector> selector = manager->squadSelector;
    for (int attempt = 0; attempt < 6 && selector->SelectedSquad() != squad; ++attempt) {
      hands.Pad(PadElement::RightShoulder);
      Frames(6);
    }
    return selector->SelectedSquad() == squad;
  }

  Ref<SquadSelectedBanner> OpenBanner() const {
    const Ref<IslandUIManager> hub = IslandUIManager::Instance();
    const Ref<SquadBannerManager> banners =
        hub ? hub->GetComponentInChildren<SquadBannerManager>(Inactive::Include)
            : Ref<SquadBannerManager>();
    return banners ? banners->OpenBanner() : Ref<SquadSelectedBanner>();
  }

  Ref<ActiveAbilityButton> ButtonOf(const Ref<ActiveAbility>& ability) const {
    const Ref<SquadSelectedBanner> banner = OpenBanner();
    if (!banner || !banner->abilityButtons) return {};
    for (const Ref<ActiveAbilityButton>& button : banner->abilityButtons->buttons())
      if (button->activeAbility() == ability) return button;
    return {};
  }

  /// A squad's abilities, the one that takes it into a house last: until it comes out again it
  /// is out of formation and out of reach of its targets.
  std::vector<Ref<ActiveAbility>> AbilitiesOf(const Ref<EnglishSquad>& squad) const {
    std::vector<Ref<ActiveAbility>> abilities;
    if (!squad->upgradeManager) return abilities;
    for (const Ref<UpgradeComponent>& upgrade : *squad->upgradeManager)
      if (const Ref<ActiveAbility> ability = upgrade.As<ActiveAbility>())
        abilities.push_back(ability);
    std::ranges::stable_partition(abilities, [](const Ref<ActiveAbility>& ability) {
      return !ability.As<ReplenishAbility>();
    });
    return abilities;
  }

  /// Where the aimed ability can be fired on screen: a marked spot, a house or a ship; `skip`
  /// passes over the first ones.
  std::optional<Vec2> TargetOf(ActiveAbility& ability, int skip = 0) {
    if (auto* spots = dynamic_cast<NavSpotTargetableAbility*>(&ability)) {
      for (const Ref<TargetNavSpot>& target : spots->candidates) {
        if (!target || !target->GetNavSpot()) continue;
        const Vec2 at = AtWorld(target->GetNavSpot()->navPos.Pos());
        if (Clear(at) && skip-- <= 0) return at;
      }
      return std::nullopt;
    }
    if (auto* houses = dynamic_cast<HouseTargetableAbility*>(&ability)) {
      for (const Ref<SquadReplenishLocation>& house : houses->locations) {
        if (!house || !house->Available()) continue;
        const std::optional<Vec2> at = Showing(house->GetWSCursorPos(), [&](Vec2 point) {
          return houses->GetLocationFromScreenPos(point) == house;
        });
        if (at && skip-- <= 0) return at;
      }
      return std::nullopt;
    }
    if (auto* ships = dynamic_cast<EvacuateAbility*>(&ability)) {
      for (const Ref<SquadEvacuationLocation>& ship : ships->locations) {
        if (!ship) continue;
        const std::optional<Vec2> at = Showing(ship->transform->Position(), [&](Vec2 point) {
          return ships->GetLocationFromScreenPos(point) == ship;
        });
        if (at && skip-- <= 0) return at;
      }
    }
    return std::nullopt;
  }

  /// A point clear of the interface near where `world` shows, at which `hits` holds: a house or a
  /// ship is pressed where its body is seen, not where its middle lies behind a roof or a cliff.
  std::optional<Vec2> Showing(Vec3 world, const std::function<bool(Vec2)>& hits) {
    const Vec2 centre = AtWorld(world);
    constexpr int kReach = 5;
    constexpr float kStep = 8;
    for (int ring = 0; ring <= kReach; ++ring)
      for (int dy = -ring; dy <= ring; ++dy)
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const Vec2 at = centre + Vec2(dx * kStep, dy * kStep);
          // The game's screen rows count up from the bottom.
          if (Clear(at) && hits(Vec2(at.x, Screen::Height() - 1 - at.y))) return at;
        }
    return std::nullopt;
  }

  static bool Aims(const ActiveAbility& ability) {
    return dynamic_cast<const TargetableAbility*>(&ability) != nullptr;
  }

  /// Waits out a running effect, cutting a cancelable one short from its button.
  void LetEnd(const Ref<ActiveAbility>& ability) {
    // A flight runs to its end: cut short, the squad would stay ashore.
    if (ability.As<EvacuateAbility>()) {
      Frames(kSettleFrames);
      return;
    }
    for (int frame = 0; ability && ability->isActive() &&
                        frame < RoundToInt(kEffectSeconds / GameSession::kFrameSeconds);
         ++frame)
      session.Step();
    if (ability && ability->isActive()) ability->Cancel();
    Frames(kSettleFrames);
  }

  /// A hero the raiders killed while his ability was being tried takes the ability with him: the
  /// line says so instead of failing.
  bool Fell(const Ref<EnglishSquad>& squad, std::string_view check, const std::string& name) {
    if (squad && squad->HeroAlive()) return false;
    Check(check, true).Add("ability", name).Add("skipped", "the hero fell");
    Done();
    return true;
  }

  /// Aims and fires one ability by the pointer or a finger: a press on its button, then on its
  /// target or on the button again.
  void FireByPointer(const Ref<EnglishSquad>& squad, const Ref<ActiveAbility>& ability) {
    const std::string name = AbilityName(*ability);
    const std::string how = touch ? "finger" : "pointer";
    if (!SelectByPointer(squad)) {
      Check("ability by " + how, false).Add("ability", name).Add("why", "squad not selected");
      Done();
      return;
    }
    const Ref<ActiveAbilityButton> button = ButtonOf(ability);
    if (!button || !button->sceneObject->IsActiveInHierarchy()) {
      Check("ability by " + how, false).Add("ability", name).Add("why", "no button");
      Done();
      return;
    }
    WaitFor(60, [&] { return ability->IsAvailable(); });
    int activations = 0;
    const auto counter = ability->onActivated.Add([&activations] { ++activations; });
    Press(At(button));
    const bool focused = ConfirmButton::CurrentConfirmMono() == button;
    session.Wait(kAimSeconds);
    bool targets = true;
    if (Aims(*ability)) {
      WaitFor(3, [&] { return TargetOf(*ability).has_value(); });
      targets = TargetOf(*ability).has_value();
      Shot(fmt::format("aim-{}", name));
      // The first target; if the press there did not take, the next ones.
      for (int tried = 0; tried < 3 && activations == 0; ++tried) {
        const std::optional<Vec2> target = TargetOf(*ability, tried);
        if (!target) break;
        if (!touch) {
          hands.Move(*target);
          Frames(4);
          if (tried == 0) Shot(fmt::format("hover-{}", name));
        }
        Press(*target);
        Frames(4);
        if (activations == 0 && ConfirmButton::CurrentConfirmMono() != button) {
          // A press that takes nothing lets the squad go: pick it and aim again.
          if (!SelectByPointer(squad)) break;
          Press(At(button));
          session.Wait(kAimSeconds);
        }
      }
    } else {
      Shot(fmt::format("aim-{}", name));
      Press(At(button));
    }
    Frames(4);
    Shot(fmt::format("fired-{}", name));
    ability->onActivated.Remove(counter);
    if (Fell(squad, "ability by " + how, name)) return;
    if (targets) aimable.insert(name);
    if (focused && Aims(*ability)) aimTried.insert(name);
    Check("ability by " + how, focused && (!targets || activations > 0))
        .Add("ability", name)
        .Add("focused", focused)
        .Add("targets", targets)
        .Add("activations", activations)
        .Add("charges", ability->chargesRemaining());
    Done();
    if (activations > 0) abilitiesUsed.insert(name);
    if (ConfirmButton::CurrentConfirmMono() == button) Press(At(button));
    LetEnd(ability);
  }

  /// The same with the pad: the squad by its shoulder button, the ability by the d-pad, the target
  /// by the stick and South.
  void FireByPad(const Ref<EnglishSquad>& squad, const Ref<ActiveAbility>& ability) {
    const std::string name = AbilityName(*ability);
    CoolDown(ability);
    // A call to arms before it may have filled the squad again, which leaves a house nothing to
    // do.
    if (dynamic_cast<HouseTargetableAbility*>(ability.Get()) &&
        static_cast<int>(squad->livingAgents.size()) >= squad->maxCount) {
      Wound(*squad);
      session.Wait(1);
    }
    if (!SelectByPad(squad)) {
      Check("ability by pad", false).Add("ability", name).Add("why", "squad not selected");
      Done();
      return;
    }
    WaitFor(60, [&] { return ability->IsAvailable(); });
    const Ref<ActiveAbilityButton> button = ButtonOf(ability);
    bool focused = false;
    for (int step = 0; step < 8 && button && !focused; ++step) {
      hands.Pad(PadElement::Right);
      Frames(3);
      focused = ConfirmButton::CurrentConfirmMono() == button;
    }
    int activations = 0;
    const auto counter = ability->onActivated.Add([&activations] { ++activations; });
    session.Wait(kAimSeconds);
    // As by pointer: an aimed ability with nothing to aim at now has only its reason to show.
    const bool targets = !Aims(*ability) || TargetOf(*ability).has_value();
    Shot(fmt::format("pad-aim-{}", name));
    // The stick held towards a marked target on screen, as a person steers the cursor's ball,
    // until the cursor rests on one; a house cursor rests on the nearest house already. South
    // takes it.
    if (auto* spots = dynamic_cast<NavSpotTargetableAbility*>(ability.Get());
        spots && spots->cursor) {
      const auto onTarget = [&] {
        const Ref<NavSpot> at = spots->cursor->navSpot();
        for (const Ref<TargetNavSpot>& target : spots->candidates)
          if (at && target && target->GetNavSpot() == at) return true;
        return false;
      };
      SteerTo(*spots, onTarget);
    } else if (auto* move = dynamic_cast<JoystickMoveAbility*>(ability.Get())) {
      for (int turn = 0; turn < 8 && !move->GetNavSpotTarget(); ++turn) {
        const float angle = turn * 3.14159265f / 4;
        PostStick(std::cos(angle), std::sin(angle), 0.1f);
      }
    }
    Frames(4);
    Shot(fmt::format("pad-cursor-{}", name));
    hands.Pad(PadElement::South);
    Frames(4);
    ability->onActivated.Remove(counter);
    if (Fell(squad, "ability by pad", name)) return;
    std::string term;
    for (const Ref<IslandUINotification>& notice : manager->notificationManager->Open())
      if (notice && notice->IsOpen()) term = notice->messageTerm();
    if (targets) aimable.insert(name);
    if (focused && Aims(*ability)) aimTried.insert(name);
    Check("ability by pad", focused && (!targets || activations > 0))
        .Add("ability", name)
        .Add("notice", term)
        .Add("cooling", ability->isCoolingDown())
        .Add("cooldownLeft", ability->cooldownRemaining())
        .Add("focused", focused)
        .Add("targets", targets)
        .Add("activations", activations);
    Done();
    if (activations > 0) {
      abilitiesUsed.insert(name);
      padUsed.insert(name);
    }
    LetEnd(ability);
  }

  /// Holds the stick from the pad cursor's ball towards the nearest marked target on screen, a few
  /// frames at a time, and lets go once `onTarget` holds or the time is up.
  void SteerTo(NavSpotTargetableAbility& spots, const std::function<bool()>& onTarget) {
    // A first push puts the cursor on a spot beside the hero.
    PostStick(0, 1, 0.1f);
    for (int step = 0; step < 40 && !onTarget(); ++step) {
      const Vec2 from = AtWorld(spots.cursor->transform->Position());
      std::optional<Vec2> best;
      for (const Ref<TargetNavSpot>& target : spots.candidates) {
        if (!target || !target->GetNavSpot()) continue;
        const Vec2 at = AtWorld(target->GetNavSpot()->navPos.Pos());
        if (!best || Distance(at, from) < Distance(*best, from)) best = at;
      }
      if (!best || Distance(*best, from) < 1) break;
      // Screen rows count down, the stick's up is positive.
      const Vec2 way = Normalized(Vec2((*best).x - from.x, from.y - (*best).y)) * 0.7f;
      PostInput(PadEvent{0, PadElement::LeftX, way.x});
      PostInput(PadEvent{0, PadElement::LeftY, way.y});
      Frames(3);
    }
    PostInput(PadEvent{0, PadElement::LeftX, 0});
    PostInput(PadEvent{0, PadElement::LeftY, 0});
    session.Wait(0.4f);
  }

  /// Lets the ability's cooldown and effect run out, as a person does: with no squad picked, as
  /// a picked one slows the game to a tenth and the cooldown runs on the game's time.
  void CoolDown(const Ref<ActiveAbility>& ability) {
    if (!ability->isCoolingDown() && !ability->isActive()) return;
    LetGoByPad();
    WaitFor(ability->cooldownRemaining() + 2, [&] { return !ability->isCoolingDown(); });
    WaitFor(60, [&] { return !ability->isActive(); });
  }

  /// The pad's East lets go of the picked squad.
  void LetGoByPad() {
    if (!manager->squadSelector->SelectedSquad()) return;
    hands.Pad(PadElement::East);
    Frames(4);
  }

  /// The left stick held at (`x`, `y`) for `seconds`, then let go and given time to settle.
  void PostStick(float x, float y, float seconds) {
    PostInput(PadEvent{0, PadElement::LeftX, x});
    PostInput(PadEvent{0, PadElement::LeftY, y});
    session.Wait(seconds);
    PostInput(PadEvent{0, PadElement::LeftX, 0});
    PostInput(PadEvent{0, PadElement::LeftY, 0});
    session.Wait(0.3f);
  }

  /// Two men of each squad fall, so that the house abilities have something to do.
  void WoundSquads() {
    for (const Ref<EnglishSquad>& squad : manager->squadSelector->Squads()) Wound(*squad);
    session.Wait(1);
  }

  /// Two men of the squad fall, its hero aside.
  static void Wound(EnglishSquad& squad) {
    int down = 0;
    for (const Ref<Agent>& agent : std::vector<Ref<Agent>>(squad.livingAgents))
      if (agent && agent != squad.HeroAgent() && down++ < 2) agent->KillImmediate();
  }

  /// Every squad's abilities but the flight, first by pointer or finger, then, once they have
  /// cooled down, by pad.
  void PlayAbilities(bool onlyNew) {
    const std::vector<Ref<EnglishSquad>> squads = manager->squadSelector->Squads();
    for (const Ref<EnglishSquad>& squad : squads) {
      if (!squad || !squad->HeroAgent()) continue;
      const bool selected = SelectByPointer(squad);
      const Ref<SquadSelectedBanner> banner = OpenBanner();
      int shown = 0;
      if (banner && banner->abilityButtons)
        for (const Ref<ActiveAbilityButton>& button : banner->abilityButtons->buttons())
          shown += button->sceneObject->IsActiveSelf() ? 1 : 0;
      Check("squad banner opens", selected && banner && shown > 0)
          .Add("hero", squad->hero ? squad->hero->id : -1)
          .Add("buttons", shown);
      Done();
      for (const Ref<ActiveAbility>& ability : AbilitiesOf(squad)) {
        if (!squad->HeroAgent() || !Running()) break;
        if (dynamic_cast<EvacuateAbility*>(ability.Get()) ||
            dynamic_cast<JoystickMoveAbility*>(ability.Get()))
          continue;
        if (onlyNew && abilitiesUsed.contains(AbilityName(*ability))) continue;
        FireByPointer(squad, ability);
        // A second press while it cools down: the notice says why.
        if (ability->isCoolingDown() || ability->isOutOfCharges()) Refused(squad, ability);
      }
    }
  }

  bool Running() const {
    return manager->island() && (IsOn(manager->states->running) || IsOn(manager->states->Prepare));
  }

  /// The squads' abilities by pad, those that no level has fired by pad yet, once they have
  /// cooled down.
  void PlayByPad() {
    const std::vector<Ref<EnglishSquad>> squads = manager->squadSelector->Squads();
    // Cooled down again, and a charge back for those that have run out.
    float longest = 0;
    for (const Ref<EnglishSquad>& squad : squads)
      if (squad)
        for (const Ref<ActiveAbility>& ability : AbilitiesOf(squad)) {
          longest = std::max(
              longest, ability->cooldownRemaining() * (ability->isCoolingDown() ? 1.0f : 0.0f));
          if (ability->hasLimitedCharges() && ability->chargesRemaining() < 1)
            ability->AddCharges(1);
        }
    LetGoByPad();
    session.Wait(longest + 0.5f);
    WoundSquads();
    for (const Ref<EnglishSquad>& squad : squads) {
      if (!squad || !squad->HeroAgent()) continue;
      for (const Ref<ActiveAbility>& ability : AbilitiesOf(squad)) {
        if (!squad->HeroAgent() || !Running()) break;
        if (dynamic_cast<EvacuateAbility*>(ability.Get()) ||
            padUsed.contains(AbilityName(*ability)))
          continue;
        FireByPad(squad, ability);
      }
    }
    // The mouse again, and nothing left selected.
    hands.Move({Screen::Width() * 0.5f, Screen::Height() * 0.5f});
  }

  /// A press on an ability that cannot be used now gives its reason as a notice.
  void Refused(const Ref<EnglishSquad>& squad, const Ref<ActiveAbility>& ability) {
    if (!SelectByPointer(squad)) return;
    const Ref<ActiveAbilityButton> button = ButtonOf(ability);
    if (!button) return;
    Press(At(button));
    Frames(10);
    std::string term;
    for (const Ref<IslandUINotification>& notice : manager->notificationManager->Open())
      if (notice && notice->IsOpen()) term = notice->messageTerm();
    const bool cooling = ability->isCoolingDown();
    Check("notice says why", !term.empty())
        .Add("ability", AbilityName(*ability))
        .Add("cooling", cooling)
        .Add("term", term);
    Done();
    Shot(fmt::format("refused-{}", AbilityName(*ability)));
    // Let go of it.
    if (ConfirmButton::CurrentConfirmMono() == button) Press(At(button));
    Frames(4);
  }

  /// With a finger, a tap on a spot asks first; the move button sends the squad.
  void ConfirmTouchMove() {
    const Ref<IslandUIManager> hub = IslandUIManager::Instance();
    const Ref<TouchMoveConfirmer> confirmer =
        hub ? hub->GetComponentInChildren<TouchMoveConfirmer>(Inactive::Include)
            : Ref<TouchMoveConfirmer>();
    const std::vector<Ref<EnglishSquad>> squads = manager->squadSelector->Squads();
    if (!confirmer || squads.empty()) {
      Check("touch move asks first", false).Add("why", "no confirmer or squad");
      Done();
      return;
    }
    const Ref<EnglishSquad> squad = squads.front();
    SelectByPointer(squad);
    // A free spot some way off, on screen.
    Ref<NavSpot> spot;
    const Vec3 from = Where(*squad);
    for (NavSpot* candidate : manager->island()->navSpotter->navSpots) {
      const float d = Distance(candidate->navPos.WPos(), from);
      if (candidate->IsOccupied() || d < 2 || d > 12) continue;
      if (!OnScreen(AtWorld(candidate->navPos.Pos()))) continue;
      spot = Ref<NavSpot>(candidate);
      break;
    }
    if (!spot) {
      Check("touch move asks first", false).Add("why", "no free spot in view");
      Done();
      return;
    }
    Press(AtWorld(spot->navPos.Pos()));
    Frames(kSettleFrames);
    const bool open = confirmer->IsOpen() && confirmer->GetNavSpot() == spot;
    Check("touch move asks first", open && squad->GetHeroNavSpot() != spot);
    Done();
    Shot("touch-move");
    if (!open) return;
    Press(At(confirmer->moveButton->GetComponent<RectTransform>()));
    Frames(kSettleFrames);
    Check("move button sends the squad", !confirmer->IsOpen());
    Done();
    session.Wait(3);
  }

  // ---- The ends.

  /// Waits for an end screen's continue or its replay button, noting what showed on the way.
  struct Seen {
    std::set<std::string> parts;
    Ref<UIClickable> button;
  };

  static bool Shown(const Ref<SceneObject>& object) {
    return object && object->IsActiveInHierarchy();
  }

  Seen WatchEnd(std::string_view prefix, bool wantReplay) {
    Seen seen;
    const Ref<IslandUIManager> hub = IslandUIManager::Instance();
    const Ref<EndOfLevelUIRoot> root =
        hub->GetComponentInChildren<EndOfLevelUIRoot>(Inactive::Include);
    const Ref<WonGameScreen> won = hub->GetComponentInChildren<WonGameScreen>(Inactive::Include);
    const int shotEvery = RoundToInt(0.5f / GameSession::kFrameSeconds);
    const int lastFrame = Time::Frame() + RoundToInt(kEndSeconds / GameSession::kFrameSeconds);
    for (int frame = 0; Time::Frame() < lastFrame && manager->island(); ++frame) {
      session.Step();
      if (IsOn(manager->states->EOLCoinDispense)) seen.parts.insert("coins");
      if (root && root->sceneObject->IsActiveInHierarchy()) {
        if (root->victoryCard && Shown(root->victoryCard->sceneObject))
          seen.parts.insert("victory");
        if (root->defeatCard && Shown(root->defeatCard->sceneObject)) seen.parts.insert("defeat");
        if (Shown(root->fledheader)) seen.parts.insert("fled");
        if (Shown(root->itemObject) || Shown(root->metaItemObject)) seen.parts.insert("item");
        if (Shown(root->checkpointReached)) seen.parts.insert("checkpoint");
        if (Shown(root->checkpointLost)) seen.parts.insert("checkpoint lost");
        if (Shown(root->recruitObject)) seen.parts.insert("recruit");
        for (const Ref<EndLevelCard>& card : {root->victoryCard, root->defeatCard}) {
          if (!card || !Shown(card->sceneObject)) continue;
          if (card->enemyLineup && Shown(card->enemyLineup->sceneObject) &&
              !card->enemyLineup->Icons().empty())
            seen.parts.insert("raiders");
          if (card->heroLineup && Shown(card->heroLineup->sceneObject)) seen.parts.insert("heroes");
        }
        if (root->victoryHeroLineup && Shown(root->victoryHeroLineup->sceneObject))
          seen.parts.insert("heroes");
      }
      if (won && won->sceneObject->IsActiveInHierarchy()) {
        seen.parts.insert("won game");
        if (won->congratulationsCard && Shown(won->congratulationsCard->sceneObject))
          seen.parts.insert("congratulations");
        if (won->PlayingCredits()) seen.parts.insert("credits");
        if (won->veryHardUnlock && Shown(won->veryHardUnlock->sceneObject))
          seen.parts.insert("very hard");
      }
      if (frame % shotEvery == 0 && frame / shotEvery < 40)
        Shot(fmt::format("{}-{:02}", prefix, frame / shotEvery));
      seen.button = OfferedEndButton(wantReplay);
      if (seen.button) break;
    }
    return seen;
  }

  /// Steps until `done`, for at most `seconds` of frames; false when it never came.
  bool WaitFor(float seconds, const std::function<bool()>& done) {
    const int by = Time::Frame() + RoundToInt(seconds / GameSession::kFrameSeconds);
    while (!done()) {
      if (Time::Frame() >= by) return false;
      session.Step();
    }
    return true;
  }

  bool Left(float seconds) {
    const int by = Time::Frame() + RoundToInt(seconds / GameSession::kFrameSeconds);
    while (manager->island() && Time::Frame() < by) session.Step();
    return !manager->island();
  }

  std::string Parts(const Seen& seen) {
    std::string all;
    for (const std::string& part : seen.parts) all += (all.empty() ? "" : ",") + part;
    return all;
  }

  /// A frame with a squad's banner and two notices up: its draw calls, and those of the interface
  /// alone, as the whole frame's less the frame with the interface hidden.
  void MeasureFrame() {
    const std::vector<Ref<EnglishSquad>> squads = manager->squadSelector->Squads();
    if (squads.empty() || !SelectByPointer(squads.front())) return;
    const Ref<IslandUINotificationManager> notices = manager->notificationManager;
    const Ref<IslandUINotification> first = notices->PostMessage(
        ActiveAbility::cooldownToolTipText, IslandUINotification::Priority::ActiveAbility, 0);
    const Ref<IslandUINotification> second = notices->PostMessage(
        ActiveAbility::abilityInUseToolTipText, IslandUINotification::Priority::Tutorial, 0);
    Frames(kSettleFrames);
    int buttons = 0, open = 0;
    if (const Ref<SquadSelectedBanner> banner = OpenBanner(); banner && banner->abilityButtons)
      for (const Ref<ActiveAbilityButton>& button : banner->abilityButtons->buttons())
        buttons += button->sceneObject->IsActiveInHierarchy() ? 1 : 0;
    for (const Ref<IslandUINotification>& notice : notices->Open())
      open += notice && notice->IsOpen() ? 1 : 0;
    Shot("frame");
    session.Shot();
    const DrawCounts all = Graphics::Counts();
    IslandUIManager::Show(false);
    session.Shot();
    const DrawCounts bare = Graphics::Counts();
    IslandUIManager::Show(true);
    Check("a frame with a banner and two notices keeps within 150 draw calls",
          all.drawCalls <= 150 && buttons >= 4 && open == 2)
        .Add("drawCalls", all.drawCalls)
        .Add("interfaceDrawCalls", all.drawCalls - bare.drawCalls)
        .Add("buttons", buttons)
        .Add("notices", open);
    Done();
    if (first) first->Close();
    if (second) second->Close();
    manager->squadSelector->SelectSquad({}, false);
    Frames(kSettleFrames);
  }

  /// At the end of a level nothing of the play stays up: no pick, banner, held ability or its
  /// notice.
  void CheckLetGo(std::string_view which) {
    std::string notice;
    for (const Ref<IslandUINotification>& open : manager->notificationManager->Open())
      if (open && open->IsOpen() && open->priority == IslandUINotification::Priority::ActiveAbility)
        notice = open->messageTerm();
    const Ref<SquadSelectedBanner> banner = OpenBanner();
    // A touch move's group that closed with the selection keeps the pending confirmation, as its
    // closing leaves it; only a held ability or a group still shown stays up.
    const Ref<Component> holder = ConfirmButton::CurrentConfirmMono();
    const Ref<TouchMoveConfirmer> group = holder ? holder.As<TouchMoveConfirmer>() : nullptr;
    const bool held = holder && (!group || group->IsOpen());
    Check(fmt::format("the {} level lets go of the squads", which),
          !manager->squadSelector->SelectedSquad() && !held && notice.empty() &&
              !(banner && banner->sceneObject->IsActiveInHierarchy()))
        .Add("selected", static_cast<bool>(manager->squadSelector->SelectedSquad()))
        .Add("held", held)
        .Add("notice", notice);
    Done();
  }

  /// Aims an ability of the first squad, so that the level ends with it held.
  void HoldAnAbility() {
    const std::vector<Ref<EnglishSquad>> squads = manager->squadSelector->Squads();
    if (squads.empty() || !SelectByPointer(squads.front())) return;
    for (const Ref<ActiveAbility>& ability : AbilitiesOf(squads.front()))
      if (const Ref<ActiveAbilityButton> button = ButtonOf(ability);
          button && button->sceneObject->IsActiveInHierarchy()) {
        Press(At(button));
        break;
      }
    Frames(4);
  }

  /// The won level: every reward shows, and continue takes the player on with them.
  void WinLevel() {
    const Shared<CampaignSave> save = Save();
    const int coinsBefore = save ? save->coinBank : 0;
    const LevelState& record = *manager->island()->levelNode->LevelStateRecord();
    const bool hasItem = static_cast<bool>(record.Item());
    // The island's own hero joins only when he is alive at the end.
    bool hasHero = false;
    for (const Ref<EnglishSquad>& squad : manager->squadSelector->Squads())
      if (squad && squad->hero && squad->hero->id == record.heroId && squad->HeroAlive())
        hasHero = true;
    const bool hasChurch = record.checkpointState != LevelState::CheckpointState::None;
    // The fallen heroes are lined up only when there are some.
    bool anyDead = false;
    for (const Ref<EnglishSquad>& squad : deployed)
      anyDead = anyDead || !squad || !squad->HeroAlive();
    HoldAnAbility();
    DebugSettings::Run("Win Level");
    Frames(kSettleFrames);
    CheckLetGo("won");
    Seen seen = WatchEnd("won", false);
    bool all = seen.parts.contains("victory") && seen.parts.contains("raiders") &&
               seen.parts.contains("heroes") == anyDead;
    if (hasItem) all = all && seen.parts.contains("item");
    if (hasHero) all = all && seen.parts.contains("recruit");
    // A church that burnt during the fight is shown lost instead.
    if (hasChurch)
      all = all && (seen.parts.contains("checkpoint") || seen.parts.contains("checkpoint lost"));
    Check("won level shows its rewards", all && seen.button)
        .Add("seen", Parts(seen))
        .Add("item", hasItem)
        .Add("hero", hasHero)
        .Add("heroDied", anyDead)
        .Add("checkpoint", hasChurch);
    Done();
    if (!seen.button) return;
    Shot("won-continue");
    // What the level paid out: nothing for a village that burnt.
    const int paid = manager->coinDispenser ? manager->coinDispenser->TotalCoins() : 0;
    Press(At(seen.button->GetComponent<RectTransform>()));
    const bool left = Left(60);
    const Shared<CampaignSave> after = Save();
    bool recruited = !hasHero;
    if (after && hasHero)
      for (const Shared<HeroDefinition>& hero : after->heroes)
        if (hero && hero->id == record.heroId && hero->recruited) recruited = true;
    Check("continue completes the level",
          left && after && after->coinBank == coinsBefore + paid && recruited)
        .Add("coinsBefore", coinsBefore)
        .Add("paid", paid)
        .Add("coinsAfter", after ? after->coinBank : 0)
        .Add("recruited", recruited);
    Done();
  }

  /// The lost level: the defeat card, then replay brings the loadout back.
  bool LoseAndReplay() {
    HoldAnAbility();
    DebugSettings::Run("Lose Level");
    Frames(kSettleFrames);
    CheckLetGo("lost");
    Seen seen = WatchEnd("lost", true);
    Check("lost level shows the defeat", seen.parts.contains("defeat") && seen.button)
        .Add("seen", Parts(seen));
    Done();
    if (!seen.button) return false;
    Press(At(seen.button->GetComponent<RectTransform>()));
    const bool back = WaitFor(60, [&] {
      return manager->island() &&
             (IsOn(manager->states->loadout) || IsOn(manager->states->Prepare) ||
              IsOn(manager->states->running));
    });
    Check("replay plays the level again", back);
    Done();
    return back;
  }

  /// Every squad sails away through its flight ability, by pointer or finger, the view drawn back
  /// first by the wheel so that the ships are in it.
  void Flee() {
    if (!touch) {
      hands.Move({Screen::Width() * 0.6f, Screen::Height() * 0.5f});
      hands.Wheel(-6);
      Frames(kSettleFrames);
    }
    // Ships land empty one after another, and a ship takes one squad: those left wait for the
    // next, round after round, until every squad is on its way or the time is up.
    std::string why;
    for (int round = 0; round < 30 && manager->endOfLevel->reason == EndOfLevel::Reason::None;
         ++round) {
      for (const Ref<EnglishSquad>& squad : manager->squadSelector->Squads()) {
        if (!squad || !squad->HeroAgent() || !squad->Selectable()) continue;
        Ref<EvacuateAbility> flight;
        for (const Ref<ActiveAbility>& ability : AbilitiesOf(squad))
          if (const Ref<EvacuateAbility> evacuate = ability.As<EvacuateAbility>();
              evacuate && evacuate->state == EvacuateAbility::State::None)
            flight = evacuate;
        if (!flight) continue;
        if (!SelectByPointer(squad)) continue;
        WaitFor(1, [&] { return flight->IsAvailable(); });
        // Pressed only once a ship can take it; until then the game says why not.
        if (flight->IsAvailable() && flight->IsAnyShipAvailable()) {
          FireByPointer(squad, flight);
        } else {
          why = flight->currentErrorMessage;
          manager->squadSelector->SelectSquad({}, false);
          // Free ships too small for the whole squad take what a fight leaves of it: its
          // soldiers fall until it fits the largest.
          if (why == EvacuateAbility::nolargeShipsToolTipText) ShrinkToFit(squad, *flight);
        }
      }
      session.Wait(3);
    }
    Seen seen = WatchEnd("fled", false);
    Check("fled level says so", seen.parts.contains("fled") && seen.button)
        .Add("result", manager->endOfLevel ? static_cast<int>(manager->endOfLevel->reason) : -1)
        .Add("lastRefusal", why)
        .Add("seen", Parts(seen));
    Done();
    if (!seen.button) return;
    Press(At(seen.button->GetComponent<RectTransform>()));
    Check("continue leaves the fled level", Left(60));
    Done();
  }

  /// Soldiers of `squad` fall, hero last, until the largest landed free ship can take it.
  static void ShrinkToFit(const Ref<EnglishSquad>& squad, EvacuateAbility& flight) {
    float deck = 0;
    for (const Ref<Landing>& landing : flight.landings)
      if (landing && landing->spawnedShip && landing->spawnedShip->evacuationLocation &&
          landing->spawnedShip->evacuationLocation->IsAvailable(0))
        deck = std::max(deck, landing->spawnedShip->evacuationLocation->area());
    if (squad->agents.empty()) return;
    // The fallen leave the squad's list at the frame's end: count by the share of each man.
    const float each = flight.GetSquadArea() / static_cast<float>(squad->agents.size());
    size_t standing = squad->livingAgents.size();
    for (const Ref<Agent>& agent : std::vector<Ref<Agent>>(squad->livingAgents))
      if (agent && agent != squad->HeroAgent() && static_cast<float>(standing) * each >= deck) {
        agent->KillImmediate();
        --standing;
      }
  }

  /// The last island: the won-game screen, its credits, and continue.
  void WinLastIsland() {
    // As a campaign on hard that is the player's first: very hard opens at its end.
    if (Profile::campaign && Profile::userSave) {
      Profile::campaign->prefs.difficulty = Difficulty::Hard;
      Profile::userSave->maxDifficulty = Difficulty::Hard;
    }
    DebugSettings::Run("Win Level");
    Seen seen = WatchEnd("last", false);
    Check("last island shows the won game", seen.parts.contains("won game") &&
                                                seen.parts.contains("congratulations") &&
                                                seen.parts.contains("very hard") && seen.button)
        .Add("seen", Parts(seen));
    Done();
    if (!seen.button) return;
    Press(At(seen.button->GetComponent<RectTransform>()));
    Check("continue ends the campaign", Left(60));
    Done();
  }

  GameSession& session;
  Options options;
  Player hands;
  bool touch;
  Ref<IslandGameplayManager> manager;
  std::optional<BattleView> view;
  Shared<HeroDefinition> tiredHero;
  JsonLine line;
  int pickedByKey = 0;  ///< Squads that no click reached.
  std::vector<Ref<EnglishSquad>> deployed;
};

/// The squads stand, deployed from the loadout if the level opens on it. Each loses two men, so
/// that the house abilities have something to do.
bool Deploy(LevelUi& run, bool full) {
  const bool stand = IsOn(run.manager->states->loadout)
                         ? run.PlayLoadout(full)
                         : run.WaitFor(120, [&] { return IsOn(run.manager->states->running); }) &&
                               !run.manager->squadSelector->Squads().empty();
  if (!stand) return false;
  run.deployed = run.manager->squadSelector->Squads();
  run.session.Wait(2);
  run.WoundSquads();
  return true;
}

int LevelUiVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  std::string device = "desktop";
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == "--device") device = words[i + 1];
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words, device);
  if (options.shots) std::filesystem::create_directories(*options.shots);
  const Plan plan = MakePlan(options.seed);
  int failures = 0, pickedByKey = 0;
  std::set<std::string> used, padUsed, aimable, aimTried;
  const auto boot = [&](int level, std::span<const Kit> kits, bool tired,
                        const std::function<void(LevelUi&)>& play) {
    GameSession session(host, GameSession::Drawing::On);
    LevelUi run(session, options);
    run.abilitiesUsed = used;
    run.padUsed = padUsed;
    run.aimable = aimable;
    run.aimTried = aimTried;
    // The heroes get their kits before the island is set up.
    StartCampaign(
        session, {.seed = options.seed, .level = level, .device = options.device, .eachFrame = [&] {
                    run.Equip(kits, tired);
                  }});
    run.Arrive(level, kits, tired);
    play(run);
    failures += run.failures;
    pickedByKey += run.pickedByKey;
    used.insert(run.abilitiesUsed.begin(), run.abilitiesUsed.end());
    padUsed.insert(run.padUsed.begin(), run.padUsed.end());
    aimable.insert(run.aimable.begin(), run.aimable.end());
    aimTried.insert(run.aimTried.begin(), run.aimTried.end());
    failures += session.Finish() != 0 ? 1 : 0;
  };
  // A rewarding island, every ability used on it and won.
  if (plan.rewarding >= 0)
    boot(plan.rewarding, kFirstKits, true, [](LevelUi& run) {
      if (!Deploy(run, true)) return;
      run.MeasureFrame();
      if (run.touch) run.ConfirmTouchMove();
      run.PlayAbilities(false);
      run.WinLevel();
    });
  // Another with the other items: lost, replayed and fled.
  if (plan.lost >= 0)
    boot(plan.lost, kSecondKits, false, [](LevelUi& run) {
      if (!Deploy(run, false)) return;
      run.PlayAbilities(true);
      run.PlayByPad();
      if (run.LoseAndReplay() && Deploy(run, false)) run.Flee();
    });
  // The last island.
  boot(plan.last, kFirstKits, false, [](LevelUi& run) {
    if (!Deploy(run, false)) return;
    run.PlayByPad();
    run.WinLastIsland();
  });
  // An aimed ability that no island of the run ever gave a target (a plunge needs a cliff edge
  // beside the squad) is told apart from one that had targets and was not used.
  std::string missing, noTargets;
  for (const char* name : kAbilities)
    if (!used.contains(name)) {
      std::string& list = aimable.contains(name) || !aimTried.contains(name) ? missing : noTargets;
      list += (list.empty() ? "" : ",") + std::string(name);
    }
  std::string padMissing;
  for (const char* name : kAbilities)
    if (!padUsed.contains(name)) padMissing += (padMissing.empty() ? "" : ",") + std::string(name);
  JsonLine()
      .Add("check", "every ability used")
      .Add("padMissing", padMissing)
      .Add("ok", missing.empty())
      .Add("device", options.device)
      .Add("missing", missing)
      .Add("skippedWithoutTargets", noTargets)
      .Print();
  if (!missing.empty()) ++failures;
  JsonLine()
      .Add("levels", fmt::format("{},{},{}", plan.rewarding, plan.lost, plan.last))
      .Add("pickedByKey", pickedByKey)
      .Add("failures", failures)
      .Print();
  return failures == 0 ? 0 : 1;
}

const RegisterVerb kVerb(
    {"level-ui", "--seed S [--device desktop|phone|tablet] [--shots DIR]",
     "Plays a campaign of seed S through the level's interface with the player's own input: the "
     "loadout (its popup, cycling and clearing by pad, the close icon, the refusals and deploy), "
     "each squad's abilities by pointer or finger and by pad, the notices, the touch move "
     "confirmation on a phone or tablet, a won level with its rewards, a lost one replayed, a "
     "fled one and the campaign's last island. Prints a line for each check and fails when one "
     "fails. --shots saves the screen at each step into DIR.",
     LevelUiVerb});

}  // namespace
}  // namespace lab

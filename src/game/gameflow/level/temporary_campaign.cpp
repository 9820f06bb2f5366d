// Stands in for the menus and the map until they come: it starts or continues a campaign and plays
// the next open level once the last one is left. Delete this file, its template
// (content/templates/level/temporary_campaign.yaml) and its line in
// content/scenes/DarovAzizudu.yaml when they are built.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <random>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/campaign/campaign.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/boot/application_environment_init.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/hero_definition.h"
#include "game/menus/modal_overlay.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/profile/meta_save.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"

namespace skerwind {

class TemporaryCampaign : public Component {
 public:
  REFLECT(TemporaryCampaign, Component);

  static constexpr int kStartingHeroes = 2;
  /// New campaigns without a seed asked for take one from 1 to this.
  static constexpr unsigned kLargestFreshSeed = 1u << 30;

  static void AddHero(CampaignSave& save, int id, bool recruited) {
    auto hero = std::make_shared<HeroDefinition>(id);
    hero->recruited = recruited;
    hero->nameTerm = fmt::format("Hero {}", id + 1);
    hero->SetColor(
        Color::FromHsv(std::fmod(0.13f + 0.37f * static_cast<float>(id), 1.0f), 0.62f, 0.74f));
    save.heroes.push_back(hero);
  }

  /// Every hero up to the highest that a level names, each at its place in the list.
  static void EnsureHeroes(CampaignSave& save) {
    int count = kStartingHeroes;
    for (const Shared<LevelState>& level : save.levelStates)
      if (level) count = std::max(count, level->heroId + 1);
    while (static_cast<int>(save.heroes.size()) < count) {
      const int id = static_cast<int>(save.heroes.size());
      AddHero(save, id, id < kStartingHeroes);
    }
  }

  /// The word after `option` on the command line, if any.
  static std::optional<std::string> Argument(std::string_view option) {
    const std::vector<std::string>& line = ApplicationEnvironmentInit::CommandLine();
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (line[i] == option) return line[i + 1];
    return std::nullopt;
  }

  static bool HasArgument(std::string_view option) {
    return std::ranges::count(ApplicationEnvironmentInit::CommandLine(), option) > 0;
  }

  static std::optional<int> NumberArgument(std::string_view option) {
    const std::optional<std::string> text = Argument(option);
    int value = 0;
    if (!text) return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
  }

  static std::optional<int> SeedArgument() { return NumberArgument("--seed"); }

  /// A new campaign's seed when none is asked for, drawn afresh as a new game draws it: the
  /// game's own generator starts every run from the same state, and would give every player the
  /// same islands.
  static int FreshSeed() {
    std::random_device device;
    return static_cast<int>(device() % kLargestFreshSeed) + 1;
  }

  void Update() override {
    const Ref<Stack> stack = Stack::Instance();
    if (!stack || !Profile::userSave || !Profile::meta || Profile::Loading()) return;
    if (stack->stateLoading && stack->stateLoading->IsActive()) return;
    if (IsOn(stack->stateHome)) {
      // `--menus` leaves the player in the main menu, for a walk through the menus.
      if (!HasArgument("--menus")) StartCampaign();
    } else if (IsOn(stack->stateLevel)) {
      levelRequested = false;
      FollowLevel();
    } else if (IsOn(stack->stateCampaign) && !levelRequested && SeedArgument()) {
      // The map picks the levels; only a run that names its seed, as the lab's do, is led on.
      PlayNextLevel();
    }
  }

 private:
  static bool IsOn(const Ref<State>& state) {
    return state && state->sceneObject->IsActiveInHierarchy();
  }

  /// The game's dialog, or the platform's own window before the menus are there.
  static bool AMessageIsOpen() {
    const BasePlatformManager* platform = BasePlatformManager::Instance();
    return (platform && platform->IsShowingMessage()) ||
           (ModalOverlayPool::pool.IsInitialized() && !ModalOverlayPool::pool.InUse().empty());
  }

  /// Continues the newest unfinished campaign, or that of the seed asked for; else starts one.
  /// A slot whose campaign was refused is passed over, and nothing goes on while the player is
  /// being told why.
  void StartCampaign() {
    if (Time::UnscaledNow() < nextTry || AMessageIsOpen()) return;
    nextTry = Time::UnscaledNow() + 1;
    const std::optional<int> wanted = SeedArgument();
    Shared<CampaignSaveMeta> newest;
    for (const Shared<CampaignSaveMeta>& slot : Profile::meta->campaigns) {
      if (!slot || slot->GameOver() || slot->refused) continue;
      if (wanted && slot->seed != *wanted) continue;
      if (!newest || slot->campaignNumber > newest->campaignNumber) newest = slot;
    }
    if (newest) {
      Log::Info("Continuing the campaign of seed {}", newest->seed);
      MetaMenuHelpers::LoadGame(newest);
      return;
    }
    if (!Profile::meta->HasFreeSlot()) {
      for (const Shared<CampaignSaveMeta>& slot : Profile::meta->campaigns) {
        if (!slot || !slot->GameOver()) continue;
        Profile::meta->DeleteSaveSlot(slot);
        return;
      }
      Log::Error("Every save slot holds an unfinished campaign of another seed");
      return;
    }
    const int seed = wanted ? *wanted : FreshSeed();
    Log::Info("Starting a campaign of seed {}", seed);
    // The first level teaches the controls unless asked not to, as the lab asks.
    const bool skipTutorial = HasArgument("--skip-tutorial");
    Profile::userSave->campaignPrefs.skipTutorial = skipTutorial;
    const Shared<CampaignSave> save = Profile::CreateNewCampaign(seed);
    save->prefs.skipTutorial = skipTutorial;
    // The two heroes that every campaign starts with, rolled as the new-game cards roll them; the
    // campaign's creation makes the rest of the roster.
    if (const Ref<HeroGeneratorUI> generator = HeroGeneratorUI::instance) {
      int rollSeed = seed;
      for (int id = 0; id < kStartingHeroes; ++id) {
        auto hero = Shared<HeroDefinition>(std::make_shared<HeroDefinition>(id));
        hero->recruited = true;
        generator->RandomizeStartingHero(hero, hero->Upgrades(), false, rollSeed, id == 0 ? 0 : 1,
                                         HeroGeneratorUI::All, save->heroes);
        save->heroes.push_back(hero);
      }
    }
    EnsureHeroes(*save);
    if (const std::optional<std::string> word = Argument("--difficulty")) {
      for (const Difficulty difficulty :
           {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard, Difficulty::VeryHard}) {
        std::string name = EnumName(difficulty);
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == *word) save->prefs.difficulty = difficulty;
      }
    }
    MetaMenuHelpers::NewGame(save);
  }

  /// The first open level that has not been played, else any open one; a new campaign when the
  /// campaign is over.
  void PlayNextLevel() {
    const Ref<CampaignManager> manager = CampaignManager::Instance();
    const Ref<Campaign> campaign = manager ? manager->GetCampaign() : Ref<Campaign>();
    if (!campaign || !campaign->CampaignSave()) return;
    if (campaign->CampaignSave()->GameOver()) {
      Log::Info("The campaign is over: {}", EnumName(campaign->CampaignSave()->gameOverReason));
      if (Profile::activeCampaignMeta)
        Profile::activeCampaignMeta->gameOverReason = campaign->CampaignSave()->gameOverReason;
      MetaMenuHelpers::ExitToMainMenu();
      return;
    }
    // The heroes who wait on the levels, unrecruited.
    EnsureHeroes(*campaign->CampaignSave());
    // The map would start a new turn once every hero has fought as often as a turn allows.
    if (!campaign->CampaignSave()->HeroesAvailableThisTurn()) campaign->CampaignSave()->NextTurn();
    Ref<LevelNode> next;
    if (const std::optional<int> wanted = NumberArgument("--level"); wanted && !jumped) {
      jumped = true;
      next = JumpTo(*campaign, *wanted);
      unlocking = LevelNode::allowLockedLevels;
    }
    Ref<LevelNode> replay;
    for (const Ref<LevelNode>& level : campaign->levels) {
      if (next) break;
      if (!level || !level->IsPlayable()) continue;
      if (!level->IsPlayed()) next = level;
      if (!replay) replay = level;
    }
    if (!next) next = replay;
    if (!next) {
      // The turns that this skipped the map for have let the frontier overrun every level: the
      // campaign is lost, as the map's own next turn would have found.
      Log::Info("The campaign is over: no level is left ahead of the frontier");
      CampaignSave& save = *campaign->CampaignSave();
      save.gameOverReason = GameOverReason::VikingFrontier;
      for (const Shared<HeroDefinition>& hero : save.heroes)
        if (hero && hero->recruited) hero->SetAlive(false);
      Profile::SaveCampaign(false);
      MetaMenuHelpers::ExitToMainMenu();
      return;
    }
    Log::Info("Playing level {}", next->Index());
    // A level takes a few frames to begin its loading; it is asked for once.
    levelRequested = true;
    next->Play();
  }

  /// A later level straight away: the heroes of the levels before it are recruited and their
  /// coins are in the bank, as if the way there had been won.
  static Ref<LevelNode> JumpTo(Campaign& campaign, int index) {
    Ref<LevelNode> target;
    for (const Ref<LevelNode>& level : campaign.levels)
      if (level && level->Index() == index) target = level;
    if (!target) {
      Log::Error("The campaign has no level {}", index);
      return {};
    }
    CampaignSave& save = *campaign.CampaignSave();
    for (const Ref<LevelNode>& level : campaign.levels) {
      if (!level || level == target || level->StepsFromStart() >= target->StepsFromStart())
        continue;
      save.coinBank += level->LevelStateRecord()->coinCount;
      if (const Shared<HeroDefinition> hero = level->GetHeroDefinition()) hero->recruited = true;
    }
    // Only until the level is entered: the campaign's own rules hold again after it.
    LevelNode::allowLockedLevels = true;
    return target;
  }

  void FollowLevel() {
    const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
    if (!manager || !manager->states || !manager->island()) return;
    const IslandStateTree& states = *manager->states;
    // Entered once its set-up is over and one of its phases is on.
    if (unlocking && (IsOn(states.loadout) || IsOn(states.Spawning) || IsOn(states.Prepare) ||
                      IsOn(states.tutorial) || IsOn(states.running)))
      StopUnlocking();
    if (const std::optional<int> wanted = NumberArgument("--level"); wanted && !jumped) {
      // A new campaign enters its first level by itself; leave it for the one asked for.
      const Ref<LevelNode> node = manager->island()->levelNode;
      if (node && node->Index() != *wanted && manager->levelLeaver &&
          !manager->levelLeaver->IsLeaving() && IsOn(states.root)) {
        manager->levelLeaver->ExitLevel();
        return;
      }
      if (node && node->Index() == *wanted) jumped = true;
    }
  }

  void StopUnlocking() {
    LevelNode::allowLockedLevels = false;
    unlocking = false;
  }

  void OnDestroy() override {
    if (unlocking) StopUnlocking();
  }

  float nextTry = 0;
  bool unlocking = false;
  bool jumped = false;
  bool levelRequested = false;
};

DECLARE(TemporaryCampaign) {}

}  // namespace skerwind

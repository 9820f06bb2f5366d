#include "lab/look_gallery.h"
#include "lab/campaign_start.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/particles/particle_system.h"
#include "game/campaign/campaign_manager.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/core/faction.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/uikit/visibility/ui_visibility_animated.h"
#include "game/units/agent.h"
#include "game/world/environment/environment_debug.h"
#include "game/world/environment/environment_manager.h"
#include "game/world/environment/world_weather.h"
#include "game/world/ships/longship.h"
#include "lab/battle_player.h"
#include "lab/campaigns.h"
#include "lab/forced_weather.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/player.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// The sizes that every frame is drawn at: the window's, and a screen of four times its pixels.
constexpr Vec2Int kSizes[] = {{1280, 720}, {2560, 1440}};
/// Seconds that the loading card takes to fade once the level is ready.
constexpr float kCardFadeSeconds = 2.5f;
/// Frames that a change of sky takes to reach the shaders and the falling rain or snow.
constexpr float kSkySeconds = 2;
/// The hours of the day's frames.
const std::pair<const char*, int> kHours[] = {
    {"dawn", 6}, {"noon", 12}, {"dusk", 19}, {"night", 23}};
/// How long, in game seconds, the gallery waits for a landing, a fight or a fire.
constexpr float kLongestWait = 600;
/// A ship this many seconds short of the beach is landing.
constexpr float kLandingSeconds = 1.2f;
/// A unit this near its nearest enemy is in a fight.
constexpr float kFightDistance = 0.4f;
/// A house whose fire has grown this far burns for all to see.
constexpr float kBlazingFire = 0.6f;
/// The most frames that a shot waits for the interface to finish sliding and fading in or out.
constexpr int kMostSettleFrames = 120;
/// Frames drawn after each shot to tell what a frame of that size costs on this machine.
constexpr int kTimedFrames = 4;
/// The global keyword under which the shaders draw the plain, slow way that their quick ways are
/// held to: every read of a grid blended by hand, every fragment shaded, the open sea drawn first.
constexpr std::string_view kReferenceKeyword = "_REFERENCE_ON";
/// The largest difference of a channel, in steps of 255, that the quick picture may show against
/// the plain one. The device blends a grid's texels with weights of a few bits, which moves a
/// channel by up to six steps where neighbouring cells differ most.
constexpr int kMostDifference = 8;
/// Frames of each way drawn in turn to time them against each other.
constexpr int kComparedFrames = 12;
/// A still picture's real-time clock, which the sea's foam reads, and how long its particles
/// (the haze's banks, the smoke, the dust and the falls) have run, from their start.
constexpr float kStillUnscaledSeconds = 100;
constexpr float kStillParticleSeconds = 20;
/// How many pixels of a still picture may stray more than two steps of 255 from the kept one. Two
/// runs on one machine draw it to the bit, on any number of the driver's threads; the driver's
/// code for another processor moves a few pixels where an alpha test or an edge turns (23 on level
/// 45 without its wide vector lanes), while a look that has really changed moves tens of thousands
/// (the haze's banks laid elsewhere: 152,444).
constexpr int kMostKeptStrays = 500;
/// And how far any may stray: that code moved none by more than 32 steps of 255 on level 12.
constexpr int kMostKeptDifference = 64;

/// The largest difference of a colour channel between two pictures of one size, and how many
/// pixels differ by more than two steps.
std::pair<int, int> Difference(const Image& a, const Image& b) {
  int largest = 0, differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Color32 p = a.At(x, y), q = b.At(x, y);
      const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      largest = std::max(largest, most);
      differing += most > 2;
    }
  }
  return {largest, differing};
}

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

/// The tile set that a level's record names.
std::string TilesOf(const LevelState& level) {
  for (const LevelObjectReference& reference : level.objectReferences) {
    if (reference.key == LevelObjectReference::Key::Tiles) return reference.name;
  }
  return {};
}

/// The first level of each tile set in the campaign of `seed`, in the order they come.
std::vector<std::pair<std::string, int>> LevelsByTiles(int seed) {
  std::vector<std::pair<std::string, int>> levels;
  CampaignMaker maker;
  const CampaignReport report = maker.Make(seed, Difficulty::Normal);
  if (const Ref<CampaignManager> manager = CampaignManager::Instance()) manager->ClearCampaign();
  for (const Shared<LevelState>& level : report.save->levelStates) {
    const std::string tiles = TilesOf(*level);
    if (tiles.empty()) continue;
    if (std::ranges::none_of(levels, [&](const auto& seen) { return seen.first == tiles; })) {
      levels.emplace_back(tiles, level->index);
    }
  }
  std::ranges::stable_sort(levels, {}, [](const auto& entry) { return entry.second; });
  return levels;
}

/// One level of the campaign, booted and played as a newcomer would, with its frames saved.
class GalleryLevel {
 public:
  GalleryLevel(const std::filesystem::path& folder, int seed, int level, bool still = false)
      : folder(folder), seed(seed), level(level), still(still), hands(session) {
    // A still level starts on the same game time however long its islands took, as a battle
    // does, and its clock stands from the loadout until it is deployed.
    StartCampaign(session,
                  {.seed = seed, .level = level, .eachFrame = still ? HoldLoadingTime : nullptr});
    session.Until(
        "the level to be played",
        [&] {
          manager = IslandGameplayManager::Instance();
          if (still) {
            // The deployment runs on game time.
            const Ref<IslandStateTree> states = manager ? manager->states : Ref<IslandStateTree>();
            const bool deployed = states && (IsOn(states->Spawning) || IsOn(states->Prepare) ||
                                             IsOn(states->tutorial) || IsOn(states->running));
            if (deployed) {
              Time::SetScale(1);
            } else {
              HoldLoadingTime();
            }
          }
          const Ref<LoadingScreen> card = LoadingScreen::Instance();
          if (!manager || !manager->island() || !manager->island()->levelNode ||
              manager->island()->levelNode->Index() != level || !manager->states ||
              (card && card->IsOpen()))
            return false;
          // A later level first offers its heroes on the loadout, which a newcomer deploys as
          // they stand.
          if (!IsOn(manager->states->Prepare) && !IsOn(manager->states->running)) {
            View().ClickDeploy();
            return false;
          }
          return true;
        },
        kLongestWait);
    if (still) Time::SetScale(1);
    session.Wait(kCardFadeSeconds);
    if (still) {
      Time::SetScale(0);
      session.afterStep = [] { Time::SetScale(0); };
    }
  }
  GalleryLevel(const GalleryLevel&) = delete;
  GalleryLevel& operator=(const GalleryLevel&) = delete;

  int Finish() { return session.Finish(); }

  /// For a still level, after the frame before a picture: the real-time clock that the shaders
  /// read is set, and every particle system plays again from its start for the same time.
  void HoldStill() {
    if (!still) return;
    ShaderGlobals().SetFloat("_UnscaledTime", kStillUnscaledSeconds);
    for (const Ref<ParticleSystem>& system : FindAll<ParticleSystem>()) {
      system->Replay(kStillParticleSeconds);
    }
  }

  /// Draws the level at the first size and compares it with the picture kept as `kept`. False,
  /// and an error that names the level and the difference, when it strays too far or none is kept.
  bool CompareWithKept(const std::filesystem::path& kept) {
    Screen::ReportSize(kSizes[0], false);
    session.Step();
    HoldStill();
    const Image picture = session.Shot();
    if (!std::filesystem::exists(kept)) {
      Log::Error("No picture of level {} is kept as {}", level, kept.string());
      return false;
    }
    const Image before = Image::LoadPng(kept);
    if (before.width != picture.width || before.height != picture.height) {
      Log::Error("The kept picture of level {} is {}x{}, not {}x{}", level, before.width,
                 before.height, picture.width, picture.height);
      return false;
    }
    const auto [largest, differing] = Difference(picture, before);
    JsonLine()
        .Add("kept", kept.string())
        .Add("seed", seed)
        .Add("level", level)
        .Add("gameSeconds", std::round(Time::Now() * 1000) / 1000)
        .Add("largestDifference", largest)
        .Add("pixelsOver2", differing)
        .Print();
    if (differing <= kMostKeptStrays && largest <= kMostKeptDifference) return true;
    Log::Error("The picture of level {} strays {} from the kept one ({} pixels by more than 2)",
               level, largest, differing);
    return false;
  }

  /// Saves the screen as it stands, at each of the gallery's sizes, once the interface has come
  /// to rest: a banner opened by the frame's own moment is still sliding in, and the first size
  /// would show it cut by the screen's foot while the later one, drawn frames on, shows it whole.
  void Shoot(const std::string& name) {
    SettleInterface();
    for (const Vec2Int& size : kSizes) {
      Screen::ReportSize(size, false);
      session.Step();
      HoldStill();
      const std::filesystem::path file = folder / fmt::format("{}-{}x{}.png", name, size.x, size.y);
      session.Shot().SavePng(file);
      const double smoothedMs = FrameMilliseconds();
      const double unsmoothedMs = FrameMilliseconds(UserSettings::AntiAliasOption::None);
      JsonLine()
          .Add("shot", file.string())
          .Add("seed", seed)
          .Add("level", level)
          .Add("drawCalls", Graphics::Counts().drawCalls)
          .Add("frameMs", std::round(smoothedMs * 10) / 10)
          .Add("unsmoothedFrameMs", std::round(unsmoothedMs * 10) / 10)
          .Print();
    }
    Screen::ReportSize(kSizes[0], false);
    session.Step();
  }

  /// Plays on until no element of the interface is between shown and hidden.
  void SettleInterface() {
    const auto moving = [] {
      return std::ranges::any_of(FindAll<UIVisibilityAnimated>(), [](const auto& element) {
        const float rest = element->IsVisible() ? 1.0f : 0.0f;
        return std::abs(element->Alpha() - rest) > 1e-3f;
      });
    };
    for (int frame = 0; frame < kMostSettleFrames && moving(); ++frame) session.Step();
  }

  /// Draws the screen as it stands the quick way and the plain way, saves both, and prints the
  /// largest difference of a channel between them and what a frame of each costs, drawn in turn.
  /// False when the quick way strays further than `kMostDifference`.
  bool CompareWithReference(const std::string& name) {
    bool alike = true;
    for (const Vec2Int& size : kSizes) {
      Screen::ReportSize(size, false);
      session.Step();
      HoldStill();
      const Image quick = session.Shot();
      GlobalKeywords().Set(kReferenceKeyword);
      const Image plain = session.Shot();
      GlobalKeywords().Set(kReferenceKeyword, false);
      quick.SavePng(folder / fmt::format("{}-{}x{}.png", name, size.x, size.y));
      plain.SavePng(folder / fmt::format("{}-reference-{}x{}.png", name, size.x, size.y));
      const auto [largest, differing] = Difference(quick, plain);
      std::chrono::duration<double, std::milli> took[2]{};
      double processorMs[2]{};
      double quickest[2] = {std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::infinity()};
      Image picture;
      for (int frame = 0; frame < kComparedFrames * 2; ++frame) {
        // Each way goes first in turn, so that neither always finds the caches warm.
        const bool reference = (frame % 2 == 0) == (frame / 2 % 2 == 0);
        if (frame % 2 == 0) session.Step();
        GlobalKeywords().Set(kReferenceKeyword, reference);
        const auto started = std::chrono::steady_clock::now();
        const std::clock_t processorStarted = std::clock();
        session.Shot(picture);
        const std::chrono::duration<double, std::milli> frameTook =
            std::chrono::steady_clock::now() - started;
        took[reference] += frameTook;
        quickest[reference] = std::min(quickest[reference], frameTook.count());
        processorMs[reference] += 1000.0 * (std::clock() - processorStarted) / CLOCKS_PER_SEC;
      }
      GlobalKeywords().Set(kReferenceKeyword, false);
      JsonLine()
          .Add("shot", (folder / fmt::format("{}-{}x{}.png", name, size.x, size.y)).string())
          .Add("seed", seed)
          .Add("level", level)
          .Add("largestDifference", largest)
          .Add("pixelsOver2", differing)
          .Add("frameMs", std::round(took[0].count() / kComparedFrames * 10) / 10)
          .Add("referenceFrameMs", std::round(took[1].count() / kComparedFrames * 10) / 10)
          .Add("processorMs", std::round(processorMs[0] / kComparedFrames * 10) / 10)
          .Add("referenceProcessorMs", std::round(processorMs[1] / kComparedFrames * 10) / 10)
          .Add("quickestMs", std::round(quickest[0] * 10) / 10)
          .Add("referenceQuickestMs", std::round(quickest[1] * 10) / 10)
          .Print();
      if (largest > kMostDifference) {
        Log::Error("The quick picture of {} strays {} from the plain one", name, largest);
        alike = false;
      }
    }
    Screen::ReportSize(kSizes[0], false);
    session.Step();
    return alike;
  }

  /// What drawing a frame costs on this machine, drawn with the anti-aliasing of `option` or of the
  /// settings as they stand; the settings are left as they were.
  double FrameMilliseconds(std::optional<UserSettings::AntiAliasOption> option = {}) {
    UserSettings& settings = *Profile::userSettings;
    const UserSettings::AntiAliasOption chosen = settings.antiAliasingLevel;
    if (option) {
      settings.antiAliasingLevel = *option;
      settings.ProcessUpdate(false);
      session.Step();
    }
    // A frame is drawn when it is read back, so each is timed from the draw to the last pixel.
    std::chrono::duration<double, std::milli> took{0};
    Image picture;
    for (int frame = 0; frame < kTimedFrames; ++frame) {
      session.Step();
      const auto started = std::chrono::steady_clock::now();
      session.Shot(picture);
      took += std::chrono::steady_clock::now() - started;
    }
    if (option) {
      settings.antiAliasingLevel = chosen;
      settings.ProcessUpdate(false);
      session.Step();
    }
    return took.count() / kTimedFrames;
  }

  /// The day's hours, then rain and snow, each as the level shows it; the level's own sky comes
  /// back at the level's own hour.
  void ShootSkies() {
    const int hour = EnviromentDebug::Hour();
    const float days = EnviromentDebug::DaysPerSecond();
    EnviromentDebug::SetDaysPerSecond(0);
    for (const auto& [name, at] : kHours) {
      EnviromentDebug::SetHour(at);
      session.Wait(kSkySeconds);
      Shoot(name);
    }
    EnviromentDebug::SetHour(hour);
    // Each sky is held for the day. The developer's weather commands step the day on to the end
    // of the weather that they set, and the next key, drawn for the level's month, blows in at
    // once: a summer level's rain fell through the snow.
    WorldWeather& world = *WorldWeather::Instance();
    const WeatherSystem own = world.weatherSystem;
    const float today = EnvironmentManager::Instance()->day.value;
    ForceWeather(world, today, ForcedWeather::Rain);
    session.Wait(kSkySeconds);
    Shoot("rain");
    ForceWeather(world, today, ForcedWeather::Snow);
    session.Wait(kSkySeconds * 2);
    Shoot("snow");
    world.weatherSystem = own;
    EnviromentDebug::SetDaysPerSecond(days);
    session.Wait(kSkySeconds);
  }

  /// Clicks the first squad that shows on screen, as a player selects one.
  void ShootSelectedSquad() {
    const Ref<SquadSelector> selector = SquadSelector::Instance();
    BattleView view = View();
    for (const Ref<EnglishSquad>& squad :
         selector ? selector->Squads() : std::vector<Ref<EnglishSquad>>{}) {
      const Ref<Agent> hero = squad ? squad->HeroAgent() : Ref<Agent>();
      Vec2 at;
      if (!hero || !view.ToScreen(hero->transform->Position(), at)) continue;
      hands.Click(at);
      if (selector->SelectedSquad() != squad) continue;
      session.Wait(0.5f);
      Shoot("selected");
      hands.Key(KeyCode::F);
      return;
    }
    Log::Warning("No squad could be selected for the gallery");
  }

  /// Plays on with `player` until `moment` holds, then saves the frame as `name`. False when the
  /// level ended or the wait ran out first.
  bool PlayUntil(BattlePlayer& player, const std::string& name,
                 const std::function<bool(const Island&)>& moment) {
    BattleView view = View();
    player.Begin(view);
    const float until = Time::Now() + kLongestWait;
    for (int frame = 0; Time::Now() < until; ++frame) {
      session.Step();
      const Ref<Island> island = manager->island();
      if (!island) return false;
      if (moment(*island)) {
        Shoot(name);
        return true;
      }
      if (frame % 3 == 0) {
        view.island = island;
        view.running = IsOn(manager->states->running);
        player.Step(view);
      }
    }
    Log::Warning("The gallery waited in vain for its {} frame", name);
    return false;
  }

 private:
  BattleView View() {
    return BattleView{session, hands, manager, manager->island(), Screen::Size()};
  }

  GameSession session;
  std::filesystem::path folder;
  int seed;
  int level;
  bool still;
  Player hands;
  Ref<IslandGameplayManager> manager;
};

bool ShipLanding(const Island& island) {
  for (const Ref<Longship>& ship : FindAll<Longship>()) {
    if (ship && !ship->landed && ship->interpolator > 0 && ship->timeRemaining() < kLandingSeconds)
      return true;
  }
  return false;
}

bool SidesMeet(const Island& island) {
  if (!island.english) return false;
  int fighting = 0;
  for (const Ref<Agent>& agent : island.english->agents) {
    fighting += agent && agent->IsAliveAndGrounded() && agent->enemyDist < kFightDistance;
  }
  return fighting >= 3;
}

bool HouseBlazes(const Island& island) {
  if (!island.village) return false;
  return std::ranges::any_of(island.village->houses, [](const Ref<House>& house) {
    return house && house->IsBurning() && house->SmoothFire() > kBlazingFire;
  });
}

}  // namespace

int LookGallery(const std::filesystem::path& folder, int seed, std::optional<int> only,
                const LookStill& still) {
  std::filesystem::create_directories(folder);
  if (only) {
    GalleryLevel level(folder, seed, *only, still.still || still.kept);
    const std::string name = fmt::format("level-{}", *only);
    level.Shoot(name);
    const bool kept = !still.kept || level.CompareWithKept(*still.kept / (name + ".png"));
    const bool alike = level.CompareWithReference(name);
    return level.Finish() == 0 && alike && kept ? 0 : 1;
  }
  const std::vector<std::pair<std::string, int>> levels = LevelsByTiles(seed);
  int failures = 0;
  bool landed = false, fought = false, burnt = false;
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto& [tiles, index] = levels[i];
    GalleryLevel level(folder, seed, index);
    level.Shoot(fmt::format("tiles-{}", tiles));
    if (i == 0) {
      level.ShootSkies();
      level.ShootSelectedSquad();
    }
    // The computer player waits for the ships and meets the raiders, which brings on the fight;
    // on a level after it, the raiders are left alone until they reach the houses. Each frame is
    // saved once, on the level where it was seen: a level that ends before a frame leaves it to
    // the next.
    const std::unique_ptr<BattlePlayer> bot = MakeBotPlayer(static_cast<uint32_t>(seed));
    if (!landed) landed = level.PlayUntil(*bot, "landing", ShipLanding);
    if (landed && !fought) {
      fought = level.PlayUntil(*bot, "fight", SidesMeet);
    } else if (fought && !burnt) {
      const std::unique_ptr<BattlePlayer> idle = MakeIdlePlayer();
      burnt = level.PlayUntil(*idle, "burning", HouseBlazes);
    }
    failures += level.Finish() != 0;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace lab

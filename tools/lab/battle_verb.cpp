#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/gfx/screen.h"
#include "engine/host/file_system.h"
#include "engine/math/hash.h"
#include "engine/math/random.h"
#include "engine/serial/serializer.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/heroes/hero_definition.h"
#include "game/hud/endoflevel/end_of_level_ui_root.h"
#include "game/hud/endoflevel/won_game_screen.h"
#include "game/hud/island/island_ui_manager.h"
#include "game/hud/loadout/loadout_replace_popup.h"
#include "game/hud/loadout/loadout_ui.h"
#include "game/hud/loadout/loadout_ui_list_banner.h"
#include "game/input/menus/ui_interactable.h"
#include "game/menus/saveslots/save_game_management_menu.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/platform/managers/offline_platform_manager.h"
#include "game/platform/messages/platform_system_messenger.h"
#include "game/platform/storage/storage.h"
#include "game/profile/profile.h"
#include "game/profile/queue/save_game_utilities.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/squads/core/faction.h"
#include "game/squads/raiders/raid/raid.h"
#include "game/squads/raiders/raid/raid_records.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/units/agent.h"
#include "game/world/camera/level_camera.h"
#include "lab/battle_player.h"
#include "lab/campaign_start.h"
#include "lab/campaigns.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/menu_walk.h"
#include "lab/player.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// The men on foot on the island whose middles stand in a house's walls.
int InWalls() {
  int inside = 0;
  for (const Ref<Agent>& man : Agent::allActive) {
    if (!man || !man->IsAliveAndGrounded() || !man->navPos.OnMain()) continue;
    inside += man->navPos.GetNavigationMesh()->footprints.Inside(man->navPos.Pos(), 0, false);
  }
  return inside;
}

/// Game time that a battle may take before it counts as hung.
constexpr float kLongestBattleSeconds = 1800;
/// After the level, how long the game may take to save, and how many frames without a save in
/// hand say that it is done.
constexpr float kSavingSeconds = 30;
constexpr int kSavedFrames = 30;
/// Real time after a won level's end at which its coins are drawn.
constexpr float kCoinsSeconds = 1.5f;
/// Real time between a player's steps, in whole frames.
constexpr float kStepSeconds = 0.1f;
/// Real time that the end screens may take to offer continue, and the level to be left after it.
constexpr float kEndScreenSeconds = 120;
constexpr float kLeaveSeconds = 60;
/// Real time between the pictures of the end screens.
constexpr float kEndShotSeconds = 0.5f;
constexpr float kCreditsShotSeconds = 12;

/// When the process started, near enough: the lab's files are set up before main runs.
const auto kProcessStarted = std::chrono::steady_clock::now();

/// The processor time that the calling thread has taken.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Options : PlayOptions {
  int level = 0;
  std::vector<std::string> hostArguments;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (options.Read(reader)) continue;
    if (reader.argument() == "--level") {
      options.level = Whole(reader.value());
    } else {
      reader.Unknown();
    }
  }
  if (options.count < 1) throw UsageError("the count must be at least 1");
  if (options.level < 0) throw UsageError("the level must be 0 or more");
  return options;
}

/// A level that a seed's campaign does not have is known before any battle is fought: its map
/// alone takes milliseconds to make.
void CheckLevelExists(const Options& options) {
  if (options.level == 0) return;
  const GameSession session({}, GameSession::Drawing::Off);
  CampaignMaker maker;
  for (int i = 0; i < options.count; ++i) {
    const int seed = options.seed + i;
    const int levels = maker.Make(seed, ParseDifficulty(options.difficulty)).levels;
    if (options.level >= levels) {
      throw UsageError(fmt::format("the campaign of seed {} has levels 0 to {}, and no level {}",
                                   seed, levels - 1, options.level));
    }
  }
}

struct Outcome {
  std::string result = "None";
  float gameSeconds = 0;
  double wallSeconds = 0;
  /// Wall seconds from the start of the battle's session (the process's, for the first) to its
  /// first fought frame: the content's load, the boot, the campaign, the island and the loadout.
  double startSeconds = 0;
  /// The main thread's processor time over the same stretch (the process's, for the first).
  double startThreadSeconds = 0;
  /// The main thread's processor time over the same frames, which the machine's load changes
  /// less than the wall's.
  double threadSeconds = 0;
  int housesSaved = 0;
  int housesLost = 0;
  int peakUnits = 0;
  int inWalls = 0;  ///< Men seen with their middles in a house's walls.
  int drawCalls = 0;
  std::uint64_t digest = 0;
  /// The campaign's file as it stood when the level began to play, and where it lies.
  std::filesystem::path saveFile;
  std::optional<Bytes> saveBefore;
  /// The campaign that the level belongs to, which may end after it.
  Shared<CampaignSave> campaign;
  bool quit = false;  ///< The player quit the game in the middle of the level.
  /// The level ended or was given up, so its play is counted; a level left by an exit or a
  /// restart is not, although the island generator may still save the campaign meanwhile.
  bool counted = false;
};

std::string ResultName(EndOfLevel::Reason reason) {
  switch (reason) {
    case EndOfLevel::Reason::Won:
      return "Won";
    case EndOfLevel::Reason::Wiped:
      return "Wiped";
    case EndOfLevel::Reason::Fled:
      return "Fled";
    case EndOfLevel::Reason::None:
      break;
  }
  return "None";
}

bool IsOn(const Ref<State>& state) { return state && state->sceneObject->IsActiveInHierarchy(); }

/// Draws a frame, keeps the most draw calls seen, and saves it when pictures are wanted.
void Draw(GameSession& session, const Options& options, int seed, std::string_view moment,
          Outcome& outcome) {
  const Image picture = session.Shot();
  const DrawCounts counts = Graphics::Counts();
  outcome.drawCalls = std::max(outcome.drawCalls, counts.drawCalls);
  Log::Info("The {} frame: {} draw calls, {} items, {} vertices", moment, counts.drawCalls,
            counts.items, counts.vertices);
  if (options.shots)
    picture.SavePng(*options.shots /
                    fmt::format("battle-{}-{}-{}.png", seed, options.level, moment));
}

/// Answers the platform's messages as a player who reads them would, a second after each shows,
/// in rounds of five: yes to three, so that a save or a load is tried again, then no, and yes,
/// which leaves the storage in the way that overwrites nothing (docs/lab.md). A save that fails
/// again later meets the next round, so that no run of questions goes on for ever.
class MessageAnswerer {
 public:
  /// A message is on screen.
  bool Asking() const { return shownFor > 0; }

  void Step() {
    auto* platform = dynamic_cast<OfflinePlatformManager*>(BasePlatformManager::Instance());
    const Ref<PlatformSystemMessenger> dialog = platform ? platform->Dialog() : nullptr;
    if (!dialog || !dialog->ShowingMessage()) {
      shownFor = 0;
      return;
    }
    if (++shownFor < kReadFrames) return;
    shownFor = 0;
    const int option = answers % (kRetries + 2) == kRetries ? PlatformSystemMessenger::kOptionB
                                                            : PlatformSystemMessenger::kOptionA;
    ++answers;
    Log::Info("The player answers {}", option == PlatformSystemMessenger::kOptionA ? "yes" : "no");
    dialog->ActivateOption(option);
  }

 private:
  static constexpr int kReadFrames = 30;
  static constexpr int kRetries = 3;
  int shownFor = 0;
  int answers = 0;
};

MessageAnswerer answerer;

/// A frame of the battle, with the platform's messages answered.
void Step(GameSession& session) {
  session.Step();
  answerer.Step();
}

/// A player goes on from a level's end as a person does: waits for the end screen's continue and
/// presses it, which completes the level. False when no continue was offered, or the level was
/// not left after it.
/// With `shots`, a picture of the end screens is taken every `kEndShotSeconds` until continue.
bool PressContinue(GameSession& session, Player& hands, const Ref<IslandGameplayManager>& manager,
                   const std::optional<std::filesystem::path>& shots, std::string_view prefix) {
  const int lastFrame = Time::Frame() + RoundToInt(kEndScreenSeconds / GameSession::kFrameSeconds);
  const int shotFrames = RoundToInt(kEndShotSeconds / GameSession::kFrameSeconds);
  Ref<UIClickable> button;
  for (int frame = 0; manager->island() && !(button = OfferedEndButton()); ++frame) {
    if (Time::Frame() > lastFrame) return false;
    if (shots && frame % shotFrames == 0) {
      session.Shot().SavePng(*shots / fmt::format("{}-eol-{:02}.png", prefix, frame / shotFrames));
      const DrawCounts counts = Graphics::Counts();
      Log::Info("The end screen's frame {}: {} draw calls, {} items, {} vertices",
                frame / shotFrames, counts.drawCalls, counts.items, counts.vertices);
    }
    Step(session);
  }
  if (shots && button) session.Shot().SavePng(*shots / fmt::format("{}-eol-continue.png", prefix));
  // The pictures of a won campaign take in its credits before continue cuts them short.
  if (shots && button && button->GetComponentInParent<WonGameScreen>(Inactive::Include)) {
    for (int frame = 1; frame <= RoundToInt(kCreditsShotSeconds / GameSession::kFrameSeconds);
         ++frame) {
      Step(session);
      if (frame % (shotFrames * 4) == 0)
        session.Shot().SavePng(*shots / fmt::format("{}-eol-credits-{:03}.png", prefix, frame));
    }
  }
  if (!manager->island()) return true;
  Canvas::UpdateAll();
  const Vec2 centre = button->transform.As<RectTransform>()->BoundsIn(nullptr).Center();
  hands.Click({centre.x, static_cast<float>(Screen::Height()) - 1 - centre.y});
  const int leftBy = Time::Frame() + RoundToInt(kLeaveSeconds / GameSession::kFrameSeconds);
  for (int frame = 0; manager->island() && Time::Frame() <= leftBy; ++frame) {
    if (shots && frame % shotFrames == 0)
      session.Shot().SavePng(*shots /
                             fmt::format("{}-eol-gone-{:02}.png", prefix, frame / shotFrames));
    Step(session);
  }
  return !manager->island();
}

/// What keeps a battle from ending: the raid's waves and the raiders left, with where they stand.
void DescribeStandoff(const Ref<IslandGameplayManager>& manager) {
  const Ref<Island> island = manager->island();
  if (!island) return;
  if (island->raid) {
    std::string waves;
    for (const Ref<Wave>& wave : island->raid->waves)
      if (wave)
        waves += fmt::format(" {}{}", wave->haveAllLaunched ? "L" : "-",
                             wave->haveAllSpawned ? "S" : "-");
    Log::Info("Waves (launched, spawned):{}", waves);
  }
  for (const Ref<Faction>& side : {island->english, island->vikings}) {
    if (!side) continue;
    for (const Ref<Agent>& agent : side->agents) {
      if (!agent) continue;
      const Vec3 at = agent->transform->Position();
      Log::Info("{} {} at ({:.2f}, {:.2f}, {:.2f}){}{}{}", side->sceneObject->Name(),
                agent->sceneObject->Name(), at.x, at.y, at.z,
                agent->IsAliveAndGrounded() ? " grounded" : "", agent->IsDead() ? " dead" : "",
                agent->navPos.IsNull() ? " off the mesh" : "");
    }
  }
}

bool Deployed(const IslandStateTree& states) {
  return IsOn(states.Spawning) || IsOn(states.Prepare) || IsOn(states.tutorial) ||
         IsOn(states.running);
}

/// Keeps the battle as it was while the lab opens what the player did not: the frames that it
/// takes meanwhile stand for no time, neither the game's (whatever the time manager asks for) nor
/// the machine's, which the camera glides by, and the draws that they make from the game's
/// random stream (the weather's particles draw every other frame) are taken back. A battle with
/// pictures then plays as the same battle without them.
class StandAside {
 public:
  explicit StandAside(GameSession& session)
      : session(session),
        stream(Random::GetState()),
        scale(Time::Scale()),
        before(std::exchange(session.afterStep, nullptr)) {
    Time::SetScale(0);
    session.frameSeconds = 0;
    session.afterStep = [this] {
      if (before) before();
      Time::SetScale(0);
    };
  }
  ~StandAside() {
    session.afterStep = std::move(before);
    session.frameSeconds = GameSession::kFrameSeconds;
    Random::SetState(stream);
    Time::SetScale(scale);
  }
  StandAside(const StandAside&) = delete;
  StandAside& operator=(const StandAside&) = delete;

 private:
  GameSession& session;
  Random::State stream;
  float scale;
  std::function<void()> before;
};

/// With pictures asked for, the loadout as it opens and with its popup open on the first slot,
/// once the screen has slid in; the popup is closed again before the player chooses. The battle
/// stands aside meanwhile.
bool PictureLoadout(GameSession& session, BattleView& view, const Options& options, int seed,
                    Outcome& outcome) {
  const Ref<LoadoutUI> loadout = view.Loadout();
  const Ref<IUIVisibility> shown = loadout ? loadout->GetComponent<IUIVisibility>() : nullptr;
  if (!shown || shown->Alpha() < 1 || loadout->HeroBanners().empty()) return false;
  const StandAside aside(session);
  Draw(session, options, seed, "loadout", outcome);
  Vec2 slot;
  if (!view.ToScreen(loadout->HeroBanners().front()->GetComponent<RectTransform>(), slot))
    return true;
  // The popup's fades take the machine's time, which these frames leave out: it is shown at
  // once, and hidden at once again once it is closed.
  const auto snap = [&](bool shown) {
    if (!loadout->replacePopup) return;
    for (const Ref<IUIVisibility>& part :
         loadout->replacePopup->GetComponentsInChildren<IUIVisibility>(Inactive::Include))
      if (part->IsVisible() == shown) part->SetVisible(shown, true);
  };
  view.hands.Click(slot);
  snap(true);
  for (int frame = 0; frame < 30; ++frame) Step(session);
  Draw(session, options, seed, "popup", outcome);
  view.hands.Click(slot);
  snap(false);
  Step(session);
  return true;
}

/// The player at the loadout screen, until the squads come or the level is left. Game time holds
/// as it does while loading. False when the level was left.
bool ChooseLoadout(GameSession& session, BattleView& view, BattlePlayer& player,
                   const Options& options, int seed, Outcome& outcome) {
  const Ref<IslandGameplayManager> manager = view.manager;
  const int stepFrames = RoundToInt(kStepSeconds / GameSession::kFrameSeconds);
  int nextStep = Time::Frame();
  bool pictured = !options.shots;
  const int lastFrame = Time::Frame() + RoundToInt(600 / GameSession::kFrameSeconds);
  while (manager->island() && !Deployed(*manager->states) && !view.quit) {
    if (Time::Frame() > lastFrame) {
      Log::Error("The loadout of the battle was never deployed");
      return false;
    }
    HoldLoadingTime();
    const bool leaving = manager->levelLeaver && manager->levelLeaver->IsLeaving();
    const bool choosing = !leaving && IsOn(manager->states->loadout);
    if (choosing && !pictured) pictured = PictureLoadout(session, view, options, seed, outcome);
    if (choosing && pictured && Time::Frame() >= nextStep) {
      nextStep = Time::Frame() + stepFrames;
      player.Loadout(view);
    } else {
      Step(session);
    }
  }
  return manager->island() && !view.quit;
}

Outcome Fight(GameSession& session, const Options& options, int seed,
              std::chrono::steady_clock::time_point sessionStarted, double sessionThreadSeconds) {
  Outcome outcome;
  Ref<IslandGameplayManager> manager;
  session.Until(
      "the level to be played",
      [&] {
        HoldLoadingTime();
        answerer.Step();
        manager = IslandGameplayManager::Instance();
        return manager && manager->island() && manager->island()->levelNode &&
               manager->island()->levelNode->Index() == options.level && manager->states &&
               (IsOn(manager->states->loadout) || Deployed(*manager->states));
      },
      600);
  Player hands(session);
  std::unique_ptr<BattlePlayer> player =
      MakeBattlePlayer(options.player, static_cast<uint32_t>(seed));
  BattleView view{session, hands, manager, manager->island(), Screen::Size()};
  if (!ChooseLoadout(session, view, *player, options, seed, outcome)) {
    outcome.result = "Fled";  // Left from the loadout, or the game closed there.
    outcome.quit = view.quit;
    return outcome;
  }
  Log::Info("The squads deploy at {:.3f} s of game time, frame {}", Time::Now(), Time::Frame());
  Time::SetScale(1);
  view.island = manager->island();
  if (Profile::activeCampaignMeta) {
    outcome.saveFile =
        Storage::StorageNoneDirectory() + Profile::activeCampaignMeta->TargetFileName();
    outcome.saveBefore = FileSystem::Read(outcome.saveFile);
    outcome.campaign = Profile::campaign;
  }
  if (const Ref<Island> island = manager->island(); island && island->levelNode) {
    const LevelState& record = *island->levelNode->LevelStateRecord();
    Log::Info("The island of level {}: seed {}, {} houses, {} coins, {} waves of {} bounty",
              record.index, record.seed, record.houses ? record.houses->size() : 0,
              record.coinCount, record.wavesCount, record.bountyPerWave);
  }
  player->Begin(view);
  Draw(session, options, seed, "start", outcome);
  const Ref<EndOfLevel> end = manager->endOfLevel;
  const auto started = std::chrono::steady_clock::now();
  outcome.startSeconds = std::chrono::duration<double>(started - sessionStarted).count();
  const double threadStarted = ThreadSeconds();
  outcome.startThreadSeconds = threadStarted - sessionThreadSeconds;
  double drawnThreadSeconds = 0;
  float runningSince = -1;
  // Frames, so that a player can still act while the game is paused, and acts on the same frames
  // however long the loading took.
  const int stepFrames = RoundToInt(kStepSeconds / GameSession::kFrameSeconds);
  int nextStep = Time::Frame();
  bool drewMiddle = false;
  bool describedStandoff = false;
  double drawnSeconds = 0;
  // Frames, so that a level left paused or slowed cannot run on for ever.
  const int lastFrame =
      Time::Frame() + static_cast<int>(kLongestBattleSeconds * 3 / GameSession::kFrameSeconds);
  while (true) {
    Step(session);
    if (Time::Frame() > lastFrame) {
      std::string on;
      for (const Ref<State>& state : manager->states->GetComponentsInChildren<State>())
        if (state->IsActive()) on += " " + state->Name();
      Log::Error("The battle of seed {} did not end in {} frames; time scale {}, states on:{}",
                 seed, lastFrame, Time::Scale(), on);
      DescribeStandoff(manager);
      break;
    }
    outcome.peakUnits = std::max(outcome.peakUnits, static_cast<int>(Agent::allActive.size()));
    if (view.quit) {
      outcome.result = "Fled";  // The game is closed in the middle of the level.
      outcome.quit = true;
      break;
    }
    if (!manager->island()) {
      outcome.result = "Fled";  // Left without an end, as an exit does.
      break;
    }
    if (end && end->reason != EndOfLevel::Reason::None) {
      outcome.result = ResultName(end->reason);
      outcome.counted = true;
      break;
    }
    const bool running = IsOn(manager->states->running);
    if (running && runningSince < 0) {
      runningSince = Time::Now();
      Log::Info("The raid begins at {:.3f} s of game time, frame {}", runningSince, Time::Frame());
    }
    if (running && !drewMiddle && Time::Now() - runningSince > 60) {
      drewMiddle = true;
      const auto before = std::chrono::steady_clock::now();
      const double threadBefore = ThreadSeconds();
      Draw(session, options, seed, "middle", outcome);
      drawnSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
      drawnThreadSeconds += ThreadSeconds() - threadBefore;
    }
    // A second before the raiders withdraw, where everyone stands, and with pictures the frame.
    if (const Ref<IslandWinConditions> win =
            end ? end->GetComponent<IslandWinConditions>() : Ref<IslandWinConditions>();
        running && win && win->CalmSeconds() > IslandWinConditions::standOffSeconds - 1) {
      if (!describedStandoff) {
        describedStandoff = true;
        Log::Info("The raiders are about to withdraw at {:.1f} s", Time::Now() - runningSince);
        DescribeStandoff(manager);
        if (options.shots) Draw(session, options, seed, "withdraw", outcome);
      }
    } else {
      describedStandoff = false;
    }
    if (Time::Frame() >= nextStep) {
      nextStep = Time::Frame() + stepFrames;
      view.island = manager->island();
      view.gameSeconds = runningSince < 0 ? 0 : Time::Now() - runningSince;
      view.running = running;
      view.paused = manager->levelPauser && manager->levelPauser->IsPaused();
      player->Step(view);
      outcome.counted = outcome.counted || view.abandoned;
      outcome.inWalls += InWalls();
    }
    if (runningSince >= 0 && Time::Now() - runningSince > kLongestBattleSeconds) {
      Log::Error("The battle of seed {} did not end in {} seconds", seed, kLongestBattleSeconds);
      DescribeStandoff(manager);
      break;
    }
  }
  outcome.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() -
      drawnSeconds;
  outcome.threadSeconds = ThreadSeconds() - threadStarted - drawnThreadSeconds;
  outcome.gameSeconds = runningSince < 0 ? 0 : Time::Now() - runningSince;
  if (const Ref<Island> island = manager->island(); island && island->village) {
    for (const Ref<House>& house : island->village->houses) {
      if (!house) continue;
      (house->Destroyed() ? outcome.housesLost : outcome.housesSaved) += 1;
    }
  }
  Draw(session, options, seed, "end", outcome);
  // A won level's houses pay their coins out one by one after the end.
  if (outcome.result == "Won") {
    for (int frame = RoundToInt(kCoinsSeconds / GameSession::kFrameSeconds);
         frame > 0 && manager->island(); --frame)
      Step(session);
    Draw(session, options, seed, "coins", outcome);
  }
  const bool leaving = manager->levelLeaver && manager->levelLeaver->IsLeaving();
  if (!outcome.quit && outcome.result != "None" && manager->island() && !leaving &&
      !PressContinue(session, hands, manager, options.shots,
                     fmt::format("battle-{}-{}", seed, options.level)))
    Log::Error("The end of the level of seed {} offered no way on", seed);
  // The player stays a moment while the game saves what the level left, and hears of a save
  // that fails, as one who waits before quitting does.
  const int savedBy = Time::Frame() + RoundToInt(kSavingSeconds / GameSession::kFrameSeconds);
  for (int idle = 0; idle < kSavedFrames && Time::Frame() < savedBy;) {
    Step(session);
    idle = SaveGameUtilities::Saving() || answerer.Asking() ? 0 : idle + 1;
  }
  // Then the player closes the game, which waits for what the storage is doing and asks about
  // what failed meanwhile, for as long as the disk takes in the machine's time. One who has
  // answered its questions for a while, on a disk that fails every save, closes it again.
  World::RequestQuit();
  const int patientUntil = Time::Frame() + RoundToInt(kSavingSeconds / GameSession::kFrameSeconds);
  session.Until(
      "the game to close",
      [patientUntil] {
        answerer.Step();
        if (World::IsQuitHeld() && answerer.Asking() && Time::Frame() >= patientUntil) {
          Log::Info("The player closes the game again");
          World::RequestQuit();
        }
        return !World::IsQuitHeld();
      },
      kSavingSeconds);
  std::uint64_t digest = Hash(seed);
  digest = HashCombine(digest, Hash(options.level));
  digest = HashCombine(digest, Hash(std::string_view(outcome.result)));
  digest = HashCombine(digest, Hash(RoundToInt(outcome.gameSeconds * 10)));
  digest = HashCombine(digest, Hash(outcome.housesSaved));
  digest = HashCombine(digest, Hash(outcome.housesLost));
  digest = HashCombine(digest, Hash(outcome.peakUnits));
  outcome.digest = digest;
  return outcome;
}

/// The campaign's save after the game has quit must be as it was before the level, or hold the
/// level's whole result: its play counted once, each hero's visit at most once. A level left
/// without an end counts no play, though the campaign may be saved meanwhile (the island
/// generator saves it once every island is built). Returns what is wrong, if anything.
std::optional<std::string> CheckSave(const Outcome& outcome, int level, std::string& state) {
  state = "unchanged";
  if (outcome.saveFile.empty()) return std::nullopt;
  const std::optional<Bytes> after = FileSystem::Read(outcome.saveFile);
  if (after == outcome.saveBefore) return std::nullopt;
  state = "result";
  // A campaign that is over, with no checkpoint to go back to, is deleted with its slot.
  if (!after && outcome.campaign && outcome.campaign->GameOver() &&
      !outcome.campaign->hasCheckpoint) {
    state = "over";
    return std::nullopt;
  }
  if (!after) return "the campaign's save is gone";
  if (!outcome.saveBefore) return std::nullopt;  // the campaign's first save: nothing to compare
  Shared<CampaignSave> was, is;
  if (!Guarded("the save before the level",
               [&] { was = Deserialize<CampaignSave>(*outcome.saveBefore); }) ||
      !Guarded("the save after the level", [&] { is = Deserialize<CampaignSave>(*after); }) ||
      !was || !is)
    return "the campaign's save cannot be read";
  // The level ended the campaign, which keeps a checkpoint to go back to.
  if (is->GameOver() && !was->GameOver()) {
    state = "over";
    return std::nullopt;
  }
  const auto record = [level](const CampaignSave& save) -> const LevelState* {
    for (const Shared<LevelState>& state : save.levelStates)
      if (state && state->index == level) return state.get();
    return nullptr;
  };
  const LevelState* before = record(*was);
  const LevelState* now = record(*is);
  if (!before || !now) return fmt::format("the save has no record of level {}", level);
  const int counted = outcome.counted ? 1 : 0;
  if (now->playCount != before->playCount + counted)
    return fmt::format("the save changed, but level {} was played {} times before and {} after{}",
                       level, before->playCount, now->playCount,
                       counted ? "" : ", although it was left without an end");
  for (size_t i = 0; i < was->heroes.size() && i < is->heroes.size(); ++i) {
    if (!was->heroes[i] || !is->heroes[i]) continue;
    const int used = is->heroes[i]->timesUsedThisTurn - was->heroes[i]->timesUsedThisTurn;
    if (used > 1) return fmt::format("hero {} was counted {} times in one visit", i, used);
  }
  return std::nullopt;
}

int Battle(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  CheckLevelExists(options);
  if (options.shots) std::filesystem::create_directories(*options.shots);
  int failures = 0;
  for (int i = 0; i < options.count; ++i) {
    const int seed = options.seed + i;
    const auto sessionStarted = i == 0 ? kProcessStarted : std::chrono::steady_clock::now();
    const double sessionThreadSeconds = i == 0 ? 0 : ThreadSeconds();
    GameSession session(host, GameSession::Drawing::On);
    answerer = {};
    StartCampaign(session, {.seed = seed,
                            .difficulty = ParseDifficulty(options.difficulty),
                            .level = options.level,
                            .device = host.device,
                            .eachFrame = [] {
                              HoldLoadingTime();
                              answerer.Step();
                            }});
    const Outcome outcome = Fight(session, options, seed, sessionStarted, sessionThreadSeconds);
    const int rssMb = RssMb();
    const int heapMb = HeapMb();
    // The save is read once the game has quit and written all it meant to.
    const int finished = session.Finish();
    std::string saveState;
    const std::optional<std::string> fault = CheckSave(outcome, options.level, saveState);
    JsonLine()
        .Add("seed", seed)
        .Add("level", options.level)
        .Add("result", outcome.result)
        .Add("gameSeconds", std::round(outcome.gameSeconds * 10) / 10)
        .Add("wallSeconds", std::round(outcome.wallSeconds * 100) / 100)
        .Add("threadSeconds", std::round(outcome.threadSeconds * 100) / 100)
        .Add("startSeconds", std::round(outcome.startSeconds * 100) / 100)
        .Add("startThreadSeconds", std::round(outcome.startThreadSeconds * 100) / 100)
        .Add("housesSaved", outcome.housesSaved)
        .Add("housesLost", outcome.housesLost)
        .Add("peakUnits", outcome.peakUnits)
        .Add("inWalls", outcome.inWalls)
        .Add("drawCalls", outcome.drawCalls)
        .Add("rssMb", rssMb)
        .Add("heapMb", heapMb)
        .Add("digest", fmt::format("{:016x}", outcome.digest))
        .Add("save", saveState)
        .Print();
    if (finished != 0 || outcome.result == "None") ++failures;
    if (fault) {
      fmt::print(stderr, "skerwind-lab: {} (seed {})\n", *fault, seed);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

/// The game's own dialog on screen, if one is.
Ref<ModalOverlay> OpenOverlay() {
  if (!ModalOverlayPool::pool.IsInitialized() || ModalOverlayPool::pool.InUse().empty()) return {};
  return ModalOverlayPool::pool.InUse().front();
}

/// The game started on its data folder as a player starts it, until it has settled: a level
/// waits for its loadout or the campaign's map is up, with no message on screen. From the main
/// menu the player goes on with the newest unfinished campaign (of the seed, with one) through
/// its save slot, or begins a new one: of the seed typed in, or of the seed that begin draws. Each
/// message is read and answered as in a battle, and a dialog of the game's own is closed a second
/// after it shows.
int Start(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  std::optional<int> seed;
  OptionReader reader(words);
  while (reader.Next()) {
    if (reader.argument() != "--seed") reader.Unknown();
    seed = Whole(reader.value());
  }
  GameSession session(host, GameSession::Drawing::Off);
  session.Boot();
  answerer = {};
  int overlayFrames = 0, closed = 0;
  // Answers the platform's messages and closes the game's own dialogs; false while one is up.
  const auto answered = [&] {
    // Once the level stands on its island, its own start needs game time to go on: held still
    // there, a level that reached its minute before it deployed would never deploy.
    const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
    if (level && level->island() && level->states) {
      Time::SetScale(1);
    } else {
      HoldLoadingTime();
    }
    answerer.Step();
    if (const Ref<ModalOverlay> overlay = OpenOverlay()) {
      if (++overlayFrames >= 30) {
        overlayFrames = 0;
        ++closed;
        overlay->Dismiss();
      }
      return false;
    }
    overlayFrames = 0;
    return !answerer.Asking() && !Profile::Loading();
  };
  MenuWalk walk(session, {.device = host.device});
  session.Until(
      "the main menu",
      [&] {
        if (!answered()) return false;
        const Ref<UIMenu> top = MenuWalk::TopMenu();
        return top && top->IsFocussed() && IsOn(Stack::Instance()->stateHome);
      },
      600);
  walk.Wait(0.5f);
  const auto settled = [] {
    const Ref<Stack> stack = Stack::Instance();
    if (stack && IsOn(stack->stateCampaign) && !(stack->stateLoading && IsOn(stack->stateLoading)))
      return true;
    const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
    return manager && manager->island() && manager->states &&
           (IsOn(manager->states->loadout) || Deployed(*manager->states));
  };
  // Back in the front end, with the main menu or the slots' list taking the player's hand.
  const auto backHome = [] {
    const Ref<UIMenu> top = MenuWalk::TopMenu();
    return top && top->IsFocussed() && IsOn(Stack::Instance()->stateHome) &&
           (MainMenuOnTop() || top == SaveGameManagementMenu::instance);
  };
  if (ContinueCampaign(walk, seed)) {
    // A campaign whose file is refused is told of, and leaves the player in the slots' list, who
    // goes back to the main menu and begins a new one.
    session.Until(
        "the campaign to go on", [&] { return answered() && (settled() || backHome()); }, 600);
    if (!settled() && !MainMenuOnTop()) walk.Back();
    session.Until(
        "the main menu again", [&] { return answered() && (settled() || MainMenuOnTop()); }, 600);
  }
  if (!settled()) {
    walk.Wait(0.5f);
    BeginNewCampaign(walk, Difficulty::Normal, seed, !seed);
  }
  session.Until("the start to settle", [&] { return answered() && settled(); }, 600);
  const Shared<CampaignSaveMeta> slot = Profile::activeCampaignMeta;
  JsonLine()
      .Add("slot", slot ? slot->SaveSlot() : -1)
      .Add("seed", slot ? slot->seed : 0)
      .Add("dialogsClosed", closed)
      .Print();
  // A damaged file is logged as an error; what the player was told is for the caller to judge.
  session.Finish();
  return 0;
}

const RegisterVerb kStartVerb(
    {"start", "[--data-dir DIR] [--seed S]",
     "Starts the game on its data folder as a player does and closes it once it has settled: a "
     "level waits for its loadout, or the campaign's map is up. From the main menu it goes on "
     "with the newest unfinished campaign through its save slot, or begins a new one with the "
     "new-game panel's begin; with --seed it goes on with the campaign of that seed, or begins "
     "one with that seed typed in. Every message is answered as in "
     "a battle, and the game's own dialogs are closed a second after they show. Prints the slot "
     "and seed of the campaign that the start went on with. Exits with 0 once the game has "
     "settled and closed, whatever it logged on the way.",
     Start});

const RegisterVerb kVerb(
    {"battle",
     "--seed S [--count N] [--level L] [--difficulty D] [--player bot|idle|random] [--shots DIR]",
     "Plays level L (0 unless asked) of the campaign of each seed S, S + 1 and so on to its end, "
     "at difficulty D (normal unless asked), with the computer player, a player who does "
     "nothing, or one who clicks, drags, presses keys, pauses, replays and leaves at random. For "
     "a later level the heroes and coins of the levels before it are taken as won. Prints for "
     "each battle its seed, level, result (Won, Wiped or Fled), game seconds, wall seconds "
     "without drawing, houses saved and lost, the most units at once, the most draw calls of "
     "the frames it draws, the memory in use in MB and a digest. --shots saves those frames "
     "into DIR.",
     Battle});

}  // namespace
}  // namespace lab

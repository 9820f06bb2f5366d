// The lab's look at attract mode: the game left alone until its film plays, and a key that ends
// it, once in the main menu and once in a level.

#include "engine/core/scene_object.h"
#include "engine/host/file_system.h"
#include "engine/input/key_code.h"
#include "engine/video/theora_video.h"
#include "engine/video/video_player.h"
#include "game/gameflow/attract/demo_attract_mode.h"
#include "game/gameflow/attract/idle_timeout.h"
#include "game/gameflow/loading/loading_screen.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/uikit/widgets/button_widget.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/menu_walk.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using skerwind::DemoAttractMode;
using skerwind::Stack;
using skerwind::Timeout;

constexpr float kDemoSeconds = 12;
constexpr int kDemoRate = 15;
constexpr int kStepsPerPicture = 2;  ///< Of the lab's 30 frames a second.
constexpr int kDemoReduction = 2;

Ref<DemoAttractMode> Attract() { return FindFirst<DemoAttractMode>(Inactive::Include); }

bool AttractOn() {
  const Ref<DemoAttractMode> attract = Attract();
  return attract && attract->attractState && attract->attractState->IsActive();
}

bool Loading() {
  const Ref<skerwind::LoadingScreen> screen = skerwind::LoadingScreen::Instance();
  return screen && screen->IsOpen();
}

/// Leaves the game alone until attract mode begins, which must take the idle time out and no
/// more, and shows its film.
void WaitForAttract(MenuWalk& walk, std::string_view where) {
  const Ref<Timeout> timeout = Timeout::instance;
  const float idleFrom = Time::UnscaledNow();
  walk.Until("attract mode", AttractOn, timeout->timeOutTime + 30);
  const float idle = Time::UnscaledNow() - idleFrom;
  // A loading phase holds the expiry back, so a level's leaving may add to the wait.
  walk.Wait(2);
  const Ref<DemoAttractMode> attract = Attract();
  const Ref<VideoPlayer> player = attract->Player();
  JsonLine()
      .Add("attract", where)
      .Add("idleSeconds", std::round(idle * 10) / 10)
      .Add("videoStarted", attract->VideoStarted())
      .Add("videoPlaying", player && player->IsPlaying())
      .Add("videoFrames", player ? player->FramesShown() : 0)
      .Print();
  if (!attract->VideoStarted()) Fail("attract mode shows no film from {}", attract->videoPath);
  walk.Screen(std::string("attract-") + std::string(where));
  walk.Wait(3);
  walk.Screen(std::string("attract-") + std::string(where) + "-later");
}

/// Any key ends it, after the grace second.
void EndWithAKey(MenuWalk& walk) {
  walk.hands.Key(KeyCode::Space);
  walk.Until("the end of attract mode", [] { return !AttractOn(); }, 5);
  walk.Until("the main menu after attract mode", MainMenuOnTop, 120);
  walk.Wait(1);
  walk.Screen("attract-ended");
}

int AttractVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  MenuWalk::Options options;
  options.device = host.device;
  OptionReader reader(words);
  while (reader.Next()) {
    if (reader.argument() == "--shots") {
      options.shots = reader.value();
    } else {
      reader.Unknown();
    }
  }
  if (options.shots) std::filesystem::create_directories(*options.shots);

  GameSession session(host);
  MenuWalk walk(session, options);
  BootIntoTheMenus(walk);
  // The game's scenes keep attract mode off, since it leaves a battle unsaved.
  walk.Until("the idle timeout", [] { return Timeout::instance != nullptr; });
  Timeout::instance->allow = true;
  // Counted from here, so that the line below tells how long the game was left alone.
  Timeout::instance->ResetTimer();

  WaitForAttract(walk, "main-menu");
  EndWithAKey(walk);

  walk.Press("UI/MAIN_MENU/PLAY");
  walk.Press("UI/SAVE_LOAD/BEGIN");
  walk.Until("the first level", LevelInPlay, 600);
  WaitForAttract(walk, "level");
  walk.Until(
      "the level left for the main menu",
      [] {
        const Ref<Stack> stack = Stack::Instance();
        return !Loading() && stack && !stack->stateLevel->IsActive();
      },
      240);
  EndWithAKey(walk);

  // The next campaign loads as if nothing had happened.
  walk.Press("UI/MAIN_MENU/PLAY");
  walk.Press("UI/SAVE_LOAD/BEGIN");
  walk.Until("the next campaign's first level", LevelInPlay, 600);
  walk.Wait(1);
  walk.Screen("attract-next-level");
  return session.Finish();
}

/// Films a new campaign's first level as the game draws it, for attract mode: half the screen's
/// size, at half the lab's frame rate.
int RecordDemoVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  std::optional<std::filesystem::path> out;
  std::optional<std::filesystem::path> frames;
  float seconds = kDemoSeconds;
  OptionReader reader(words);
  while (reader.Next()) {
    if (reader.argument() == "--out") {
      out = reader.value();
    } else if (reader.argument() == "--frames") {
      frames = reader.value();
    } else if (reader.argument() == "--seconds") {
      seconds = static_cast<float>(WholeNamed(reader.value(), "the seconds"));
    } else {
      reader.Unknown();
    }
  }
  if (!out) throw UsageError("record-demo needs --out FILE");

  GameSession session(host);
  StartCampaign(session, {.device = host.device});
  session.Until("a level in play", LevelInPlay, 600);
  session.Wait(1);
  std::optional<VideoWriter> writer;
  const int pictures = static_cast<int>(seconds * kDemoRate);
  for (int i = 0; i < pictures; ++i) {
    for (int step = 0; step < kStepsPerPicture; ++step) session.Step();
    const Image picture = session.Shot().Reduced(kDemoReduction);
    if (!writer) writer.emplace(picture.width, picture.height, kDemoRate);
    writer->Add(picture);
  }
  if (!writer) Fail("the film has no pictures");
  const Bytes film = writer->Finish();
  std::filesystem::create_directories(out->parent_path());
  FileSystem::Replace(*out, film);
  JsonLine().Add("film", out->string()).Add("pictures", pictures).Add("bytes", film.size()).Print();
  // What a player will see: the film read back as the game reads it.
  if (frames) {
    VideoReader check(film);
    for (int i = 0; std::optional<Image> picture = check.NextFrame(); ++i)
      if (i % kDemoRate == 0) picture->SavePng(*frames / fmt::format("demo-{:03}.png", i));
  }
  return session.Finish();
}

const RegisterVerb kRecordVerb(
    {"record-demo", "--out FILE [--seconds N] [--frames DIR] [--device desktop|phone|tablet]",
     "Plays a new campaign's first level and films it for attract mode: N seconds (12) at 15 "
     "pictures a second and half the screen's size, written to FILE as an Ogg Theora film. "
     "--frames reads the film back and saves one picture of each second into DIR. The build "
     "records the game's own film with it.",
     RecordDemoVerb});

const RegisterVerb kVerb(
    {"attract", "[--device desktop|phone|tablet] [--shots DIR]",
     "Turns the idle timeout on, which the game's scenes keep off, and leaves the game alone: "
     "after the timeout the attract mode's film plays, and a key ends it. Once in the main menu, "
     "and once in a new campaign's first level, which it leaves for the main menu; the next new "
     "campaign then loads. Prints a line for each attract mode with the seconds it waited and "
     "whether its film plays, and the menus walk's line for each screen; --shots saves them into "
     "DIR. Fails on a logged error, and when no film plays.",
     AttractVerb});

}  // namespace
}  // namespace lab

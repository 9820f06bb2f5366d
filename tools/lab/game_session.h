#pragma once

#include <functional>
#include <optional>

#include "engine/gfx/image.h"
#include "engine/host/host_options.h"
#include "engine/host/window/mouse.h"
#include "lab/hang_watch.h"

namespace lab {

/// Takes `--device` and `--data-dir` out of a verb's arguments. Throws a `UsageError`.
engine::HostOptions TakeHostOptions(std::vector<std::string>& arguments);

/// The memory that the lab's process holds, in MB.
int RssMb();
/// Of it, what the allocator has given out and not had back, in MB: the pieces in use, beside the
/// free room that it keeps and the system still counts.
int HeapMb();

/// One run of the game without a person: off screen, on a virtual clock, and in a temporary data
/// folder unless the options name one. One at a time.
class GameSession {
 public:
  static constexpr float kFrameSeconds = 1.0f / 30;
  static constexpr float kPatienceSeconds = 120;
  static constexpr float kRealPatienceSeconds = 300;

  /// Without a device nothing is drawn or baked, and pictures are black, but it starts sooner.
  enum class Drawing { On, Off };

  explicit GameSession(const engine::HostOptions& options = {}, Drawing drawing = Drawing::On);
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession();

  /// Starts the game as its own program does.
  void Boot();
  /// The same, with these words after the program's name on its command line.
  void Boot(const std::vector<std::string>& arguments);

  /// Runs one frame. Throws once the game has asked to quit.
  void Step();
  void Wait(float seconds);
  /// Steps until `done`. Throws, naming `what`, when that takes more than `seconds` of game time
  /// and more than `realPatienceSeconds` of real time: islands are built on threads of their own,
  /// which a busy machine may keep waiting for longer than the cheap frames of a loading screen
  /// last.
  void Until(std::string_view what, const std::function<bool()>& done,
             float seconds = kPatienceSeconds);

  /// Whether a level's island is in play and the level runs, past its deployment.
  static bool LevelRuns();

  /// The screen as it stands.
  engine::Image Shot();
  /// The same into `picture`, which keeps its room from shot to shot of one size: frames timed by
  /// their shots then time the drawing, not fresh pages for each picture.
  void Shot(engine::Image& picture);

  /// How long `Until` waits in real time, once the game's time is up, for work on other threads.
  float realPatienceSeconds = kRealPatienceSeconds;
  /// Where the game's global random stream starts, so that a run repeats; with none it starts from
  /// the machine's entropy, as the game's own program starts it.
  std::optional<int> randomSeed = 0;
  /// Runs after every frame while it is set.
  std::function<void()> afterStep;
  /// How much of the machine's time each frame stands for. Zero makes frames that leave what
  /// runs on it (the camera's glides, the screens' fades) where they were, at the game's shortest
  /// step.
  float frameSeconds = kFrameSeconds;
  /// Clicks the title screen's start button, as a player would, the first time it is offered.
  /// A verb that walks the title itself turns it off before it boots.
  bool pressesStart = true;

  /// What has gone wrong so far: logged errors, and sound events and texts that content lacks.
  std::vector<std::string> Faults() const;

  /// Quits the game in good order, prints the faults, and returns the verb's exit code.
  int Finish();

 private:
  void Quit();
  /// A loading screen is up while island solvers run or the storage has work under way.
  static bool WaitsForWorkers();
  /// One half of a click on the title's start button in each frame, until it is pressed.
  void PressStart();

  HangWatch hangWatch;
  std::filesystem::path temporaryFolder;
  int errorsBefore;
  bool hasQuit = false;
  engine::Mouse startMouse;
  int startStep = 0;
};

}  // namespace lab

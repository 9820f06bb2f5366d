#pragma once

#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/islandgen/solver/set_up_shelf.h"

namespace skerwind {

class MultiWave;
class SavedWave;

/// The attempts of one `MultiWave::Generate`, tried ahead on helper threads while the wave takes
/// over its set-up or makes one itself. An attempt depends only on the state that set-up or a
/// reset left and on its seed, so each runs on a copy of the wave (a lane) that has taken over the
/// set-up and is put back in that state; the wave takes the outcomes in the order of the seeds,
/// and the first that succeeded is its layout. It makes an attempt itself only where no lane has
/// taken it yet: else it waits for the outcome, rather than make a later attempt, which could hold
/// up the one that it needs. An attempt that went on from the walkable bounds of the one before it
/// cannot be told ahead, and the wave makes it again itself.
class AttemptsAhead : public std::enable_shared_from_this<AttemptsAhead> {
 public:
  /// What an attempt on a lane came to.
  struct Outcome {
    bool succeeded = false;
    /// It drew its own walkable bounds, so that nothing of the attempts before it counted, and
    /// ran to its end; else the wave makes it again itself.
    bool selfContained = false;
    int breaks = 0;  ///< The breaks in its reset and its attempt, the last with `breakReason`.
    std::string breakReason;
    std::shared_ptr<SavedWave> layout;  ///< Where it succeeded.
    WaveTallies tallies;
    Bounds navigableBounds;
  };

  /// For the attempts of `wave` after those that it makes itself. The helpers make their lanes
  /// from the wave's set-up copy, and the attempts from `Open` on. A wave that shares set-ups
  /// takes the lanes that solves of its set-up left on the shelf, and leaves its own there. Null
  /// where there is no helper thread. The wave must `Stop` it and `WaitIdle` before it changes or
  /// goes.
  static std::shared_ptr<AttemptsAhead> Start(const MultiWave& wave);
  ~AttemptsAhead();

  /// Lets the lanes make the attempts from the wave's next on, which has the seed `seed2` and
  /// comes straight after set-up where `afterSetUp`, else after a reset. False, and nothing
  /// changed, where they were let make others.
  bool Open(int seed2, bool afterSetUp);
  /// The outcome of the attempt `number` (0 for the wave's next), once it is known. None when no
  /// lane had taken it: the wave makes it itself.
  std::optional<Outcome> Take(int number);
  /// Drops the attempts not yet taken. The lanes leave them at their next step, and a lane that
  /// is being made is made to the end, without holding up the wave.
  void Stop();
  bool Stopped() const { return stopping; }
  /// Returns once no helper works on them; before the wave changes what lanes are made from.
  void WaitIdle();

 private:
  friend class AttemptHelpers;

  AttemptsAhead(const MultiWave& wave, int lanes);

  /// Makes lanes, and then attempts that no lane has taken, until there are none within reach.
  void Help();
  /// The next attempt for a lane to make, or -1; with the lock held.
  int Claim();
  void Run(int number);
  std::unique_ptr<MultiWave> MakeLane() const;
  /// Whether the attempt need not go on, since an earlier one succeeded or the wave has stopped.
  bool Dropped(int number) const {
    return stopping.load(std::memory_order_relaxed) ||
           number > firstSuccess.load(std::memory_order_relaxed);
  }

  /// Hands the lanes that it has done with back to the shelf, where the wave shares set-ups.
  void LetLanesGo(std::vector<std::unique_ptr<MultiWave>> idle);

  const MultiWave& wave;
  const std::shared_ptr<const SetUpCopy> copy;
  std::shared_ptr<SetUpShelf> shelf;  ///< Where the lanes come from and go; none keeps them.
  /// One for each helper: the lanes go no further past the next outcome that the wave takes.
  const int lanes;
  std::atomic<bool> stopping = false;
  std::atomic<int> firstSuccess = std::numeric_limits<int>::max();

  std::mutex mutex;  ///< Guards what follows.
  std::condition_variable changed;
  bool opened = false;
  int firstSeed2 = 0;            ///< That of the wave's next attempt.
  bool firstAfterSetUp = false;  ///< It comes straight after set-up, without a reset.
  int lanesBegun = 0;
  int next = 0;   ///< The next attempt that no lane has taken.
  int taken = 0;  ///< The next outcome that the wave takes.
  int working = 0;
  std::map<int, Outcome> done;
  std::vector<std::unique_ptr<MultiWave>> idleLanes;
};

}  // namespace skerwind

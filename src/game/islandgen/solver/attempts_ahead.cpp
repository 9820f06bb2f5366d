#include "game/islandgen/solver/attempts_ahead.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {

/// The threads that make attempts ahead, for every wave that is generating. They wait for work
/// from the first wave on; a wave never waits for one to wake, since it takes up the attempts
/// that none has taken itself.
class AttemptHelpers {
 public:
  /// Helpers beside the waves' own threads. A campaign solves a few islands at once, so that
  /// they share them.
  static constexpr unsigned kMost = 4;

  static AttemptHelpers& Get() {
    static AttemptHelpers helpers;
    return helpers;
  }

  int Count() const { return static_cast<int>(threads.size()); }

  void Offer(const std::shared_ptr<AttemptsAhead>& attempts) {
    {
      const std::scoped_lock lock(mutex);
      std::erase_if(offered, [](const auto& kept) { return kept.expired(); });
      offered.push_back(attempts);
      ++generation;
    }
    wake.notify_all();
  }
  /// Some attempt has come within reach.
  void Poke() {
    {
      const std::scoped_lock lock(mutex);
      ++generation;
    }
    wake.notify_all();
  }

 private:
  AttemptHelpers() {
    const unsigned count = std::min(kMost, std::max(std::thread::hardware_concurrency(), 1u) - 1);
    for (unsigned i = 0; i < count; ++i) {
      try {
        threads.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // The waves make their attempts with the helpers there are.
      }
    }
  }
  ~AttemptHelpers() {
    {
      const std::scoped_lock lock(mutex);
      stopping = true;
    }
    wake.notify_all();
  }

  void Serve() {
    uint64_t seen = 0;
    for (;;) {
      std::vector<std::shared_ptr<AttemptsAhead>> jobs;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        for (const auto& kept : offered) {
          if (std::shared_ptr<AttemptsAhead> job = kept.lock()) jobs.push_back(std::move(job));
        }
      }
      for (const auto& job : jobs) job->Help();
    }
  }

  std::mutex mutex;  ///< Guards what follows.
  std::condition_variable wake;
  std::vector<std::weak_ptr<AttemptsAhead>> offered;
  uint64_t generation = 0;
  bool stopping = false;
  std::vector<std::jthread> threads;  ///< Last, so that they go first.
};

std::shared_ptr<AttemptsAhead> AttemptsAhead::Start(const MultiWave& wave) {
  AttemptHelpers& helpers = AttemptHelpers::Get();
  if (helpers.Count() == 0 || !wave.setUpCopy) return nullptr;
  std::shared_ptr<AttemptsAhead> attempts(new AttemptsAhead(wave, helpers.Count()));
  if (wave.sharesSetUp && wave.placementManager) {
    attempts->shelf = wave.placementManager->setUps;
    if (attempts->shelf) {
      attempts->idleLanes = attempts->shelf->TakeLanes(*attempts->copy, attempts->lanes);
      for (const std::unique_ptr<MultiWave>& lane : attempts->idleLanes) lane->WorkFor(wave);
      attempts->lanesBegun = static_cast<int>(attempts->idleLanes.size());
    }
  }
  helpers.Offer(attempts);
  return attempts;
}

AttemptsAhead::AttemptsAhead(const MultiWave& wave, int lanes)
    : wave(wave), copy(wave.setUpCopy), lanes(lanes) {}

AttemptsAhead::~AttemptsAhead() {
  stopping = true;
  WaitIdle();
  LetLanesGo(std::move(idleLanes));
}

void AttemptsAhead::LetLanesGo(std::vector<std::unique_ptr<MultiWave>> idle) {
  if (shelf) shelf->KeepLanes(std::move(idle));
}

bool AttemptsAhead::Open(int seed2, bool afterSetUp) {
  {
    const std::scoped_lock lock(mutex);
    if (opened) return firstSeed2 == seed2 && firstAfterSetUp == afterSetUp;
    firstSeed2 = seed2;
    firstAfterSetUp = afterSetUp;
    opened = true;
  }
  AttemptHelpers::Get().Poke();
  return true;
}

void AttemptsAhead::Stop() {
  stopping = true;
  // A helper lets the lanes go.
  AttemptHelpers::Get().Poke();
}

void AttemptsAhead::WaitIdle() {
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return working == 0; });
}

int AttemptsAhead::Claim() {
  if (stopping || !opened || next >= taken + lanes || next > firstSuccess) return -1;
  ++working;
  return next++;
}

std::unique_ptr<MultiWave> AttemptsAhead::MakeLane() const {
  return std::unique_ptr<MultiWave>(new MultiWave(wave, copy, MultiWave::Lane{}));
}

void AttemptsAhead::Help() {
  for (;;) {
    int number = -1;
    bool makesLane = false;
    {
      const std::scoped_lock lock(mutex);
      if (!stopping && lanesBegun < lanes) {
        ++lanesBegun;
        ++working;
        makesLane = true;
      } else {
        number = Claim();
      }
    }
    if (makesLane) {
      std::unique_ptr<MultiWave> lane;
      try {
        lane = MakeLane();
      } catch (...) {
        // An attempt that finds no lane makes its own, and meets the fault itself.
      }
      {
        const std::scoped_lock lock(mutex);
        --working;
        if (lane) idleLanes.push_back(std::move(lane));
      }
      changed.notify_all();
      continue;
    }
    if (number < 0) break;
    Run(number);
  }
  // Once the wave has stopped, the helper that finds the lanes idle hands them to the shelf, or
  // lets them go.
  std::vector<std::unique_ptr<MultiWave>> idle;
  {
    const std::scoped_lock lock(mutex);
    if (!stopping || idleLanes.empty()) return;
    idle.swap(idleLanes);
    ++working;
  }
  LetLanesGo(std::move(idle));
  {
    const std::scoped_lock lock(mutex);
    --working;
  }
  changed.notify_all();
}

void AttemptsAhead::Run(int number) {
  std::unique_ptr<MultiWave> lane;
  int seed2 = 0;
  bool afterSetUp = false;
  {
    const std::scoped_lock lock(mutex);
    seed2 = firstSeed2 + number;
    afterSetUp = number == 0 && firstAfterSetUp;
    if (!idleLanes.empty()) {
      lane = std::move(idleLanes.back());
      idleLanes.pop_back();
    }
  }
  Outcome outcome;
  bool dropped = false;
  try {
    if (!lane) lane = MakeLane();
    lane->breaks = 0;
    if (afterSetUp) {
      lane->RestoreSetUp();
      lane->seed2 = seed2;
    } else {
      // As the wave comes to it: by a reset that leaves the attempt's seed.
      lane->seed2 = seed2 - 1;
      lane->Reset();
    }
    Routine<bool> attempt = lane->Resolve();
    while (attempt.Step() && attempt.Current()) {
      if (Dropped(number)) {
        dropped = true;
        break;
      }
    }
    outcome.succeeded = !dropped && attempt.Current();
    outcome.selfContained = lane->boundsDrawn;
    outcome.breaks = lane->breaks;
    outcome.breakReason = lane->breakReason;
    if (outcome.succeeded) outcome.layout = std::move(lane->savedWave);
    outcome.tallies = static_cast<const WaveTallies&>(*lane);
    outcome.navigableBounds = lane->navigableBounds;
  } catch (...) {
    // The wave makes it itself, and meets whatever fault there is in it as it would alone.
    outcome = {};
    lane.reset();  // in no state to reset
  }
  {
    const std::scoped_lock lock(mutex);
    --working;
    if (lane) idleLanes.push_back(std::move(lane));
    if (!dropped) {
      if (outcome.succeeded) firstSuccess = std::min(firstSuccess.load(), number);
      done.emplace(number, std::move(outcome));
    }
  }
  changed.notify_all();
}

std::optional<AttemptsAhead::Outcome> AttemptsAhead::Take(int number) {
  std::unique_lock lock(mutex);
  for (;;) {
    if (const auto found = done.find(number); found != done.end()) {
      Outcome outcome = std::move(found->second);
      done.erase(found);
      taken = number + 1;
      lock.unlock();
      AttemptHelpers::Get().Poke();
      return outcome;
    }
    if (next == number) {
      next = taken = number + 1;
      lock.unlock();
      AttemptHelpers::Get().Poke();
      return std::nullopt;
    }
    changed.wait(lock);
  }
}

namespace {

/// Stops the attempts ahead however the routine ends: also when it is dropped between two
/// attempts.
struct StopOnExit {
  AttemptsAhead* attempts;
  ~StopOnExit() {
    if (attempts) attempts->Stop();
  }
};

}  // namespace

MultiWave::~MultiWave() {
  if (ahead) {
    ahead->Stop();
    ahead->WaitIdle();
  }
}

Routine<GenInfo> MultiWave::Generate() {
  if (hasLevel) Reset();
  co_yield {"Resolving", GenInfo::Mode::forceInterrupt};
  // Set-up starts the helpers on their lanes where it takes over a copy; a wave that made its own
  // or has made a layout already starts them now.
  if (ahead && !ahead->Stopped() && !ahead->Open(seed2, afterSetUp)) ahead->Stop();
  if (ahead && ahead->Stopped()) {
    // Those of the layout before, or of a seed that is not this attempt's; any lane left over
    // has long finished.
    ahead->WaitIdle();
    ahead.reset();
  }
  if (attemptsSideBySide && !ahead) ahead = AttemptsAhead::Start(*this);
  const StopOnExit stop{ahead.get()};
  if (ahead) ahead->Open(seed2, afterSetUp);
  for (int number = 0;; ++number) {
    std::optional<AttemptsAhead::Outcome> outcome;
    if (ahead) outcome = ahead->Take(number);
    bool succeeded = false;
    if (outcome && outcome->selfContained) {
      // As if it had been made here; only the grid is left as it was.
      std::string reason = outcome->breaks > 0 ? outcome->breakReason : breakReason;
      navigableBounds = outcome->navigableBounds;
      succeeded = outcome->succeeded;
      if (succeeded) {
        static_cast<WaveTallies&>(*this) = outcome->tallies;
        phase = Phase::Resolve;
        navigating = false;
        openSlots.clear();
        savedWave = std::move(outcome->layout);
        hasLevel = true;
      }
      breakReason = std::move(reason);
    } else {
      if (gridStale) Restore();
      succeeded = Attempt();
      gridStale = ahead != nullptr;
    }
    if (succeeded) break;
    onBreak(breakReason);
    if (ahead) {
      // The reset's work is left for when this wave makes an attempt itself again.
      phase = Phase::Reset;
      ++broke;
      broken = false;
      ++seed2;
      afterSetUp = false;
      gridStale = true;
    } else {
      Reset();
    }
    co_yield {"Resetting"};
  }
  co_yield {"Done"};
}

}  // namespace skerwind

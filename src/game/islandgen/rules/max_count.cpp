/*
 * Counts placements down from a limit and, once it is used up, removes the idle candidates that
 * are left. The base class keeps the number, restores it on a reset and hands it to waves that
 * take over a set-up; the two subclasses differ only in what they remove.
 */
#include "game/islandgen/rules/max_count.h"

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {
namespace {

class Countdown : public IOnPlaced, public IKeptState {
 public:
  Countdown(MultiWave& wave, int maxCount) : value(maxCount) {
    wave.onReset.Add([this, maxCount] { value = maxCount; });
  }

  bool OnPlaced(Domino& placed, MultiWave& wave) final {
    // With a limit of 4 the fourth placement brings the value to 0 and triggers the removal. A
    // limit of 0 or less does so at the first, which already stands.
    return --value > 0 || RemoveTheRest(placed, wave);
  }

  std::any Held() const final { return value; }
  void TakeOver(const std::any& held) final { value = std::any_cast<int>(held); }

 private:
  virtual bool RemoveTheRest(const Domino& placed, MultiWave& wave) = 0;

  int value;
};

class SetCounter : public Countdown {
 public:
  SetCounter(MultiWave& wave, int maxCount, Ref<SetRule> setRule)
      : Countdown(wave, maxCount), setRule(setRule) {}

 private:
  bool RemoveTheRest(const Domino&, MultiWave& wave) override {
    return setRule->RemoveRemaining(wave);
  }

  Ref<SetRule> setRule;
};

class SelfCounter : public Countdown {
 public:
  using Countdown::Countdown;

 private:
  bool RemoveTheRest(const Domino& placed, MultiWave& wave) override {
    return wave.RemoveIdle(wave.allDominos,
                           [&](const Domino& other) { return other.HasModuleOf(placed); });
  }
};

}  // namespace

DECLARE(MaxCount) { FIELDS(mode, maxCount, widthCoefficient, heightCoefficient); }

void MaxCount::GetRules(MultiWave& wave, std::span<Wrapper* const> wrappers) {
  // A maxCount of 4 with a width coefficient of 0.5 on a grid 10 wide gives 9.
  const int limit =
      RoundToInt(widthCoefficient * wave.size.x + maxCount + heightCoefficient * wave.size.y);
  if (mode == Mode::Set) {
    SetCounter& counter = wave.Keep<SetCounter>(wave, limit, this);
    for (Wrapper* wrapper : wrappers) wrapper->FillRules(counter);
  } else {
    for (Wrapper* wrapper : wrappers) wrapper->FillRules(wave.Keep<SelfCounter>(wave, limit));
  }
}

}  // namespace skerwind

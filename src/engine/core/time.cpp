#include "engine/core/time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/core/internal/frame_clock.h"

namespace engine {
namespace {

constexpr float kShortestStep = 1e-5f;

FrameClock frameClock;

const auto kProgramStart = std::chrono::steady_clock::now();
std::atomic<bool> isVirtual = false;
std::atomic<double> virtualNow = 0;
thread_local double readCost = 0;

/// The virtual clock's grain, a power of two: sums of whole ticks are exact in a double for
/// years, so a span reads the same however far the clock had run. A read's 20 µs is no sum of
/// powers of two, and at another reading it would round otherwise.
constexpr double kVirtualTick = 1.0 / (1 << 30);

double ToWholeTicks(double seconds) { return std::ceil(seconds / kVirtualTick) * kVirtualTick; }

}  // namespace

FrameClock& FrameClock::Get() { return frameClock; }

void FrameClock::BeginFrame(float seconds) {
  ++frame;
  unscaledDelta = std::max(kShortestStep, seconds);
  unscaledNow += unscaledDelta;
  delta = std::min(unscaledDelta, Time::kLongestStep) * scale;
  now += delta;
}

bool FrameClock::BeginFixedStep() {
  inFixedStep = fixedNow + Time::kFixedStep <= now;
  if (inFixedStep) fixedNow += Time::kFixedStep;
  return inFixedStep;
}

float Time::Now() { return frameClock.Now(); }
float Time::Delta() { return frameClock.inFixedStep ? kFixedStep : frameClock.delta; }
float Time::UnscaledNow() { return frameClock.unscaledNow; }
float Time::UnscaledDelta() { return frameClock.unscaledDelta; }
int Time::Frame() { return frameClock.frame; }
bool Time::InFixedStep() { return frameClock.inFixedStep; }
float Time::Scale() { return frameClock.scale; }
void Time::SetScale(float scale) { frameClock.scale = std::max(0.0f, scale); }

void Time::SkipToMultipleOf(double step) {
  if (!(step > 0)) return;
  frameClock.now = std::ceil(frameClock.now / step) * step;
  frameClock.fixedNow = frameClock.now;
}

double Clock::Now() {
  if (isVirtual) return readCost > 0 ? virtualNow += readCost : virtualNow.load();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

void Clock::UseVirtual(double secondsPerRead) {
  virtualNow = 0;
  readCost = ToWholeTicks(secondsPerRead);
  isVirtual = true;
}

void Clock::UseReal() { isVirtual = false; }
bool Clock::IsVirtual() { return isVirtual; }
void Clock::Advance(double seconds) { virtualNow += ToWholeTicks(seconds); }

void Stopwatch::Stop() {
  banked = Seconds();
  running = false;
}

void Stopwatch::Resume() {
  if (!running) since = Clock::Now();
  running = true;
}

}  // namespace engine

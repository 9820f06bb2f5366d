#pragma once

namespace engine {

/// The frame's clocks, in seconds. They stand still during a frame.
namespace Time {

inline constexpr float kFixedStep = 0.02f;
/// Scaled time loses whatever a frame takes beyond this.
inline constexpr float kLongestStep = 1.0f / 3.0f;

/// Scaled time since the start; inside a fixed step, that step's time.
float Now();
/// The scaled length of this frame; inside a fixed step, `kFixedStep`.
float Delta();
float UnscaledNow();
/// Never zero.
float UnscaledDelta();

/// The first frame is 1; before it this is 0.
int Frame();
bool InFixedStep();

float Scale();
/// Takes effect with the next frame. Negative values count as zero.
void SetScale(float scale);

/// Moves scaled time on to the next whole multiple of `step` seconds and starts the fixed steps
/// afresh there, so that what follows runs the same however long the frames before it took.
/// Between frames only.
void SkipToMultipleOf(double step);

}  // namespace Time

/// The one source of real time, which tests and the lab replace. Any thread may read it.
namespace Clock {

/// Seconds since the start. It runs on during a frame.
double Now();

/// From here on the clock moves by each frame's step, and by `secondsPerRead` whenever the calling
/// thread reads it, so that time slices end, and end at the same place in every run. Both are
/// taken up to whole ticks of 2^-30 s, which a double adds up without rounding.
void UseVirtual(double secondsPerRead = 20e-6);
void UseReal();
bool IsVirtual();
/// Moves a virtual clock on; a real one ignores it.
void Advance(double seconds);

}  // namespace Clock

/// Measures `Clock` time. It runs from its creation.
class Stopwatch {
 public:
  void Restart() { *this = Stopwatch(); }
  void Stop();
  /// Goes on from where it was stopped.
  void Resume();

  double Seconds() const { return banked + (running ? Clock::Now() - since : 0); }
  double Milliseconds() const { return Seconds() * 1000; }
  int WholeMilliseconds() const { return static_cast<int>(Milliseconds()); }

 private:
  double since = Clock::Now();
  double banked = 0;
  bool running = true;
};

}  // namespace engine

#pragma once

namespace engine {

/// What `Time` reads, and only the frame loop writes.
struct FrameClock {
  static FrameClock& Get();

  void BeginFrame(float seconds);
  /// Enters the next fixed step if one is due.
  bool BeginFixedStep();

  double Now() const { return inFixedStep ? fixedNow : now; }

  double now = 0;
  double unscaledNow = 0;
  double fixedNow = 0;
  float delta = 0;
  float unscaledDelta = 1.0f / 30.0f;
  float scale = 1;
  int frame = 0;
  bool inFixedStep = false;
};

}  // namespace engine

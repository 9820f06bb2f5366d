#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/prelude.h"

namespace skerwind {

/// Counts the seconds in which nobody touches the screen, a key, the player's pads or the mouse,
/// and says when they reach `timeOutTime`, and when someone comes back. It never expires while a
/// loading phase runs, so that nothing begins a second phase on the same screen.
class Timeout : public Component {
 public:
  REFLECT(Timeout, Component);

  static constexpr float kDefaultTimeOut = 30;
  /// Right after expiry input is not heard, so that the hand that was resting goes on resting.
  static constexpr float kGraceSeconds = 1;

  static inline Ref<Timeout> instance;

  void ResetTimer();
  void ExpireTimeout();
  /// Whether any player's input is coming in now: false within the grace second after expiry.
  bool InputDetected() const;

  // While any blocker is held the timeout is switched off, which resets it.
  static void AddBlocker(Ref<Object> blocker);
  static void RemoveBlocker(Ref<Object> blocker);

  void OnCreate() override { instance = this; }
  void OnStart() override;
  void Update() override;
  void OnDisable() override { ResetTimer(); }

  bool allow = true;
  float timeOutTime = kDefaultTimeOut;
  float timer = 0;
  bool timerExpired = false;

  Event<> OnTimedOut;
  Event<> OnTimerReset;

 private:
  static void FollowBlockers();

  static inline DebugChannelGroup dbgGroup{"Timout", EVerbosity::Quiet};
  static inline std::vector<Ref<Object>> blockers;
};

}  // namespace skerwind

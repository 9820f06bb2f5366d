#pragma once

#include <string>
#include <string_view>

#include "game/foundation/animators/target_animator.h"

namespace skerwind {

/// A state with a value that fades to 1 when it comes on and to 0 when it goes off.
///
///     hover = AnimatedState::Create("Hover", stateRoot);
///     hover->Subscribe(glow);
class AnimatedState : public AgentState {
 public:
  /// The fade runs under `updateState`, or without one under the parent. When that goes off, the
  /// value jumps to its end and `onActivity` is not raised.
  static Shared<AnimatedState> Create(std::string name, const Shared<AgentState>& parent,
                                      StateOptions options = {},
                                      AnimRule<float> rule = LerpTowards::Standard(),
                                      const Shared<AgentState>& updateState = {});

  using AgentState::AgentState;

  /// Calls the handler with the flag now, and adds it to `onActivity`.
  Action<bool> AddOnActivity(Action<bool> handler);

  using AgentState::Subscribe;
  /// Calls both now and then follows with them. Either may be empty.
  void Subscribe(Action<bool> activityHandler, Action<float> setter);

  /// Ends a fade at once. At rest it writes the value and raises `onActivity` again.
  void ForceToTarget();

  float value = 0;
  Shared<TargetAnimator<float>> anim;
  /// True as the fade-in starts; false once the fade-out has ended.
  Event<bool> onActivity;

 private:
  void FadeIn();
  void FadeOut() { anim->SetTarget(0, {.onDone = onFadedOut}); }

  Action<> onFadedOut;
};

}  // namespace skerwind

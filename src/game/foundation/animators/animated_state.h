#pragma once

#include <string>
#include <string_view>

#include "game/foundation/animators/target_animator.h"

namespace engine {
class Animator;
class CanvasGroup;
class Graphic;
}  // namespace engine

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
  /// Drives a float parameter, from the next time that the value is written.
  void Subscribe(Ref<Animator> animator, std::string_view parameter);

  // These drive the alpha, and keep the object switched on from the start of the fade-in to the end
  // of the fade-out. A group takes the pointer exactly while the flag is set.
  void Subscribe(Ref<CanvasGroup> group) { Drive(group, false); }
  void Subscribe(Ref<Graphic> graphic) { Drive(graphic, false); }
  // The opposite in every respect, so the object is on only while the state rests at 0.
  void InverseSubscribe(Ref<CanvasGroup> group) { Drive(group, true); }
  void InverseSubscribe(Ref<Graphic> graphic) { Drive(graphic, true); }

  /// Ends a fade at once. At rest it writes the value and raises `onActivity` again.
  void ForceToTarget();

  float value = 0;
  Shared<TargetAnimator<float>> anim;
  /// True as the fade-in starts; false once the fade-out has ended.
  Event<bool> onActivity;

 private:
  void Drive(Ref<CanvasGroup> group, bool inverse);
  void Drive(Ref<Graphic> graphic, bool inverse);
  void FadeIn();
  void FadeOut() { anim->SetTarget(0, {.onDone = onFadedOut}); }

  Action<> onFadedOut;
};

}  // namespace skerwind

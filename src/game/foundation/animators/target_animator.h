#pragma once

#include <string>

#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/states/agent_state.h"

namespace skerwind {

/// One frame of `frameSeconds` of unscaled time as an animator moves `value` by `rule`: a
/// twentieth of a second at most, in steps of a thirtieth at most.
template <class T>
T AdvanceFrame(ITargetAnimFuncs<T>& rule, T value, T target, float frameSeconds);

/// Moves a float, `Vec2`, `Vec3` or `Color` that lives elsewhere towards a target, in unscaled
/// time. It steps when its tree is updated and costs nothing while idle. The tree keeps it alive.
///
///     fade = TargetAnimator<>::Create(this, &Toast::alpha, stateRoot, LerpTowards::Standard());
///     fade->SetTarget(0, {.onDone = {this, &Toast::Hide}});
///
/// A run that is cut short, because its update state went off, jumps to the target and calls none
/// of its callbacks. So does one started from its own `onDone`.
template <class T = float>
class TargetAnimator {
 public:
  using Getter = Delegate<T()>;
  using Setter = Action<T>;

  /// What goes with one target. The callbacks replace those of the run before.
  struct Run {
    Action<> onTrigger;  ///< When the value is nearly there.
    Action<> onDone;
    AnimRule<T> rule;  ///< Replaces the rule for good; none keeps it.
    float delay = 0;   ///< In unscaled seconds.
    Action<> onStart;  ///< At the first step after the delay.
  };

  /// It runs only while `updateState` is active, and needs a rule before its first step.
  static Shared<TargetAnimator> Create(Getter getter, Setter setter,
                                       const Shared<AgentState>& updateState, AnimRule<T> rule = {},
                                       std::string name = kDefaultName);

  /// Animates a field of `owner`.
  template <class Owner>
  static Shared<TargetAnimator> Create(std::type_identity_t<Owner>* owner, T Owner::* field,
                                       const Shared<AgentState>& updateState, AnimRule<T> rule = {},
                                       std::string name = kDefaultName) {
    T* value = &(owner->*field);
    Setter setter(owner, [value](T next) { *value = next; });
    Shared<TargetAnimator> made = Create(Getter(owner, [value] { return *value; }), setter,
                                         updateState, std::move(rule), std::move(name));
    made->field = value;
    made->fieldSetter = std::move(setter);
    return made;
  }

  T Current() const { return getFunc(); }
  T Target() const { return target; }
  /// Waiting out its delay or moving.
  bool IsRunning() const { return state->IsActive(); }
  bool HasBeenTriggered() const { return hasBeenTriggered; }

  /// While the update state is off the run is only stored, and stays so when that comes on.
  void SetTarget(T value, Run run = {});
  /// Does nothing, and returns false, when the current value is exactly `value`.
  bool SetTargetIfDifferent(T value, Run run = {});
  /// Jumps there when idle, and steers there when running.
  void SetTargetOrCurrent(T value);
  void SetCurrent(T value) { setFunc(value); }
  void SetTargetAndCurrent(T value);
  /// These two also switch the update state on.
  void SetCurrentAndActivate(T value);
  void ForceActive() { state->SetActive(true); }
  /// Ends the run now, with its callbacks.
  void ForceToTarget();

  void SetAnimFuncs(AnimRule<T> rule) { animFuncs = std::move(rule); }

  /// Calls `setter` now, and then with every value written.
  Setter Subscribe(Setter setter);
  /// Writes the current value through all setters again.
  void Update() { SetCurrent(Current()); }

  Event<T> setFunc;
  Shared<AgentState> state;  ///< Its own, a child of the update state.

 private:
  static constexpr const char* kDefaultName = "TargetAnimator";

  TargetAnimator() = default;

  void Step();
  /// What a step writes: straight into the field while its own setter is the only one.
  void WriteStep(T value);
  T Advance(T value);
  void Trigger();
  void Finish();

  Getter getFunc;
  /// The field that `Create` for an owner's field animates, and the setter it put in `setFunc`.
  T* field = nullptr;
  Setter fieldSetter;
  AnimRule<T> animFuncs;
  Action<> onTrigger;
  Action<> onDone;
  Action<> onStart;
  T target{};
  float delayTime = 0;
  bool hasBeenTriggered = false;
};

}  // namespace skerwind

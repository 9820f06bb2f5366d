#include "game/foundation/animators/target_animator.h"

#include <algorithm>
#include <span>

namespace skerwind {
namespace {

constexpr float kLongestFrame = 0.05f;
constexpr float kLongestSubStep = 1.0f / 30;

}  // namespace

template <class T>
Shared<TargetAnimator<T>> TargetAnimator<T>::Create(Getter getter, Setter setter,
                                                    const Shared<AgentState>& updateState,
                                                    AnimRule<T> rule, std::string name) {
  const std::shared_ptr<TargetAnimator> self(new TargetAnimator);
  self->setFunc.Add(std::move(setter));
  self->getFunc = std::move(getter);
  self->animFuncs = std::move(rule);
  self->state = AgentState::Create(std::move(name), updateState);

  // These hold the animator until the tree is torn down. The step, called every frame of a run,
  // goes with them and needs no hold of its own: a bare pointer keeps it inside its delegate, so
  // the root's list calls it directly.
  AgentState& state = *self->state;
  state.OnDeactivate.Add([self] { self->SetCurrent(self->target); });
  state.OnActivate.Add([self] {
    if (self->animFuncs) self->animFuncs->OnActivate(self->Current(), self->target);
  });
  state.OnUpdate.Add([animator = self.get()] { animator->Step(); });
  state.OnDebugString.push_back([self] {
    return fmt::format("Current {}, Target {}, HasTriggered {}", self->Current(), self->target,
                       self->hasBeenTriggered);
  });
  return self;
}

template <class T>
void TargetAnimator<T>::SetTarget(T value, Run run) {
  onTrigger = std::move(run.onTrigger);
  onDone = std::move(run.onDone);
  onStart = std::move(run.onStart);
  target = value;
  delayTime = Time::UnscaledNow() + run.delay;
  if (run.rule) animFuncs = std::move(run.rule);
  const Shared<AgentState> updateState = state->Parent();
  if (updateState && updateState->IsActive()) state->SetActive(true);
  hasBeenTriggered = false;
}

template <class T>
bool TargetAnimator<T>::SetTargetIfDifferent(T value, Run run) {
  if (value == Current()) return false;
  SetTarget(value, std::move(run));
  return true;
}

template <class T>
void TargetAnimator<T>::SetTargetOrCurrent(T value) {
  if (IsRunning()) return SetTarget(value);
  target = value;
  SetCurrent(value);
}

template <class T>
void TargetAnimator<T>::SetTargetAndCurrent(T value) {
  SetCurrent(value);
  SetTarget(value);
}

template <class T>
void TargetAnimator<T>::SetCurrentAndActivate(T value) {
  SetCurrent(value);
  ForceActive();
}

template <class T>
void TargetAnimator<T>::ForceToTarget() {
  SetCurrent(target);
  if (!hasBeenTriggered) Trigger();
  if (IsRunning()) Finish();
}

template <class T>
Action<T> TargetAnimator<T>::Subscribe(Setter setter) {
  setter(Current());
  return setFunc.Add(std::move(setter));
}

template <class T>
void TargetAnimator<T>::Step() {
  // The value's owner can go before a tree that belongs to someone else.
  if (!getFunc) return state->SetActiveFalse();
  if (Time::UnscaledNow() < delayTime) return;
  // The owner was there a moment ago, so its field can be read in place; after a start's
  // callback, which may have sent it away, it is asked again.
  bool ownerChecked = field != nullptr;
  if (onStart) {
    onStart();
    onStart = nullptr;
    ownerChecked = false;
  }

  const T value = Advance(ownerChecked ? *field : Current());
  if (!hasBeenTriggered && animFuncs->ShouldTrigger(value, target)) Trigger();
  if (hasBeenTriggered && animFuncs->IsDone(value, target)) {
    WriteStep(target);
    Finish();
  } else {
    WriteStep(value);
  }
}

template <class T>
void TargetAnimator<T>::WriteStep(T value) {
  // Most fades write one field and nothing else: the same as raising `setFunc`, without the
  // raise. A setter added or taken away since, or one bound by content, takes the full way.
  const std::span<const Setter> setters = setFunc.Handlers();
  if (field && setters.size() == 1 && !setFunc.HasBindings() && setters[0] == fieldSetter) {
    if (fieldSetter) *field = value;  // as the setter does, only while its owner is there
    return;
  }
  setFunc(value);
}

template <class T>
T AdvanceFrame(ITargetAnimFuncs<T>& rule, T value, T target, float frameSeconds) {
  const float frame = std::min(frameSeconds, kLongestFrame);
  for (float t = 0; t < frame; t += kLongestSubStep) {
    value = rule.UpdateCurrent(value, target, std::min(frame - t, kLongestSubStep));
  }
  return value;
}

template <class T>
T TargetAnimator<T>::Advance(T value) {
  return AdvanceFrame(*animFuncs, value, target, Time::UnscaledDelta());
}

template <class T>
void TargetAnimator<T>::Trigger() {
  onTrigger();
  hasBeenTriggered = true;
}

template <class T>
void TargetAnimator<T>::Finish() {
  onDone();
  state->SetActive(false);
}

template class TargetAnimator<float>;
template class TargetAnimator<Vec2>;
template class TargetAnimator<Vec3>;
template class TargetAnimator<Color>;
template float AdvanceFrame(ITargetAnimFuncs<float>&, float, float, float);

}  // namespace skerwind

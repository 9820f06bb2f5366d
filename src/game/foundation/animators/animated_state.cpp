/*
 * Turns a state's switching on and off into a fade of `value` between 0 and 1. `Create` wires an
 * animator to the state's own events: coming on raises `onActivity` and aims at 1, going off aims
 * at 0 and raises it again when the fade is done. Visibility hangs on `onActivity`, and alpha on
 * each value the animator writes.
 */
#include "game/foundation/animators/animated_state.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"

namespace skerwind {
namespace {

template <class Element>
void FadeWith(AnimatedState& state, Ref<Element> element, bool inverse) {
  // With `inverse`, a value of 0.25 gives an alpha of 0.75, and the object is off while `shown` is
  // true.
  state.Subscribe({element, [=](bool shown) { element->sceneObject->SetActive(shown != inverse); }},
                  {element, [=](float value) { element->SetAlpha(inverse ? 1 - value : value); }});
}

}  // namespace

Shared<AnimatedState> AnimatedState::Create(std::string name, const Shared<AgentState>& parent,
                                            StateOptions options, AnimRule<float> rule,
                                            const Shared<AgentState>& updateState) {
  const auto created = std::make_shared<AnimatedState>(Key{}, name, options.exclusive);
  AnimatedState* self = created.get();
  // Attached before the fade handlers are added, so a state that starts active gets its 1 from the
  // next line and does not fade in.
  self->Attach(parent, options.active);
  self->value = options.active ? 1 : 0;
  self->anim = TargetAnimator<float>::Create({created, [self] { return self->value; }},
                                             {created, [self](float next) { self->value = next; }},
                                             updateState ? updateState : parent, std::move(rule),
                                             std::move(name));
  self->onFadedOut = {created, [self] { self->onActivity(false); }};
  self->OnActivate.Add(created, &AnimatedState::FadeIn);
  self->OnDeactivate.Add(created, &AnimatedState::FadeOut);
  return created;
}

void AnimatedState::FadeIn() {
  onActivity(true);
  // Passing no callbacks clears the `onDone` of a fade-out still under way, so a state that comes
  // back in time never reports false.
  anim->SetTarget(1);
}

Action<bool> AnimatedState::AddOnActivity(Action<bool> handler) {
  // Passes the state's flag, which is already false during a fade-out, though earlier handlers
  // hear false only at its end.
  handler(IsActive());
  return onActivity.Add(std::move(handler));
}

void AnimatedState::Subscribe(Action<bool> activityHandler, Action<float> setter) {
  if (activityHandler) AddOnActivity(std::move(activityHandler));
  if (setter) anim->Subscribe(std::move(setter));
}

void AnimatedState::Subscribe(Ref<Animator> animator, std::string_view parameter) {
  const AnimationName name(parameter);
  anim->setFunc.Add(animator, [=](float next) { animator->SetFloat(name, next); });
}

void AnimatedState::Drive(Ref<CanvasGroup> group, bool inverse) {
  FadeWith(*this, group, inverse);
  // Follows the flag and not `onActivity`, so a group that is fading out lets go of the pointer
  // while it is still visible.
  Subscribe(Action<bool>(group, [=](bool on) { group->blocksRaycasts = on != inverse; }));
}

void AnimatedState::Drive(Ref<Graphic> graphic, bool inverse) { FadeWith(*this, graphic, inverse); }

void AnimatedState::ForceToTarget() {
  // Ending a running fade-out calls its `onDone`, which raises `onActivity`. At rest no callback
  // is due, so the lines below write and raise by hand.
  if (anim->IsRunning()) return anim->ForceToTarget();
  anim->SetCurrent(IsActive() ? 1 : 0);
  onActivity(IsActive());
}

}  // namespace skerwind

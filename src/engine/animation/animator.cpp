/*
 * Plays controllers: `AdvanceAll` runs in the animation phase and hands each listed, active
 * animator its time step. `Advance` then works in a fixed order: a transition and the clock for
 * each layer, one pose from all layers, and last the events that the clock has crossed. `Prepare`
 * builds the layers on demand with pointers into the controller, and empty `layers` mean a fresh
 * start. Hooks and events may call back into the animator in mid-step, which is why `isFresh`
 * marks a state entered since the last advance and layers are looked up again by index.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/animation/pose.h"
#include "engine/content/value_reader.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

/// The weight from which a layer or a clip decides the values that do not blend.
constexpr float kLeadingWeight = 0.5f;

// Holds an animator at most once, guarded by `isListed`. Disabling does not remove it; the next
// `AdvanceAll` does, so switching off and on between two rounds adds no second entry.
std::vector<Ref<Animator>> running;

const AnimationState* FindState(const AnimationLayer& layer, AnimationName name) {
  const auto found = std::ranges::find(layer.states, name, &AnimationState::name);
  return found != layer.states.end() ? &*found : nullptr;
}

/// When an event is due, counting them over all rounds of a loop.
float TimeOfEvent(const AnimationState& state, size_t index) {
  const size_t count = state.events.size();
  // Infinity stands for never: no events at all, or a state without loop that has fired its last.
  // In a loop of length 2 with events at 0.5 and 1.5, index 3 is due at 3 / 2 * 2 + 1.5 = 3.5, the
  // division being whole.
  if (count == 0 || (!state.loop && index >= count)) return kInfinity;
  return (index / count) * state.length + state.events[index % count].time;
}

void Call(const Operation& operation, Component& target, const Node& written) {
  std::shared_ptr<void> argument;
  if (operation.parameter) {
    argument = operation.parameter().Create();
    // An event written without an argument passes the parameter type's freshly created value.
    if (!written.IsNull()) ValueReader().ReadValue(written, operation.parameter(), argument.get());
  }
  operation.Call(target, argument.get());
}

}  // namespace

DECLARE(Animator) { FIELDS(controller, speed, unscaledTime); }

const RegisterSystem Animator::kSystem(Phase::Animation, &Animator::AdvanceAll);

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::AdvanceAll() {
  // By index, because a clip may switch further animators on, and they join this round.
  for (size_t i = 0; i < running.size(); ++i) {
    Animator* animator = running[i].Get();
    if (!animator) continue;
    if (!animator->IsActiveAndEnabled()) {
      animator->isListed = false;
      running[i] = nullptr;
      continue;
    }
    const float seconds = animator->unscaledTime ? Time::UnscaledDelta() : Time::Delta();
    Guarded("an animator", [&] { animator->Advance(seconds); });
  }
  std::erase(running, nullptr);
}

void Animator::OnEnable() {
  if (!std::exchange(isListed, true)) running.push_back(this);
}

void Animator::OnDisable() {
  // Emptying the layers makes `Prepare` rebuild them and the parameters. When only the component
  // is disabled they stay, and play resumes where it stopped.
  if (!sceneObject->IsActiveInHierarchy()) layers.clear();
}

void Animator::SetController(Ref<AnimationController> value) {
  controller = value;
  // The layers point into the old controller and the pose was built from its properties, so
  // neither may outlive the change.
  layers.clear();
  pose.reset();
}

// Const because queries such as `GetFloat` may be the first use; layers and parameters are mutable
// for that reason.
bool Animator::Prepare() const {
  if (!controller) return false;
  if (!layers.empty()) return true;
  for (const AnimationLayer& layer : controller->layers) {
    layers.push_back({&layer, layer.weight, {&layer.states.front()}});
  }
  parameters.clear();
  for (const AnimationParameter& parameter : controller->parameters) {
    parameters.push_back(parameter.initial);
  }
  return true;
}

Animator::Layer& Animator::LayerAt(int index) const {
  if (!Prepare()) Fail("the animator of {} has no controller", sceneObject->Path());
  return layers.at(index);
}

void Animator::Play(AnimationName name, int layerIndex, float normalizedTime) {
  // With `kAnyLayer` the first layer that has the state plays it, and later layers are left alone.
  // Without a controller the loop ends at once and the error below is logged.
  for (int i = 0; Prepare() && i < std::ssize(layers); ++i) {
    if (layerIndex != kAnyLayer && layerIndex != i) continue;
    if (const AnimationState* state = FindState(*layers[i].definition, name)) {
      // Ends a running crossfade, so the new state shows at full strength.
      layers[i].fadeLeft = 0;
      return Enter(layers[i], *state, normalizedTime * state->length);
    }
  }
  Log::Error("The animator of {} was asked for a state that it lacks (hash {})",
             sceneObject->Path(), name.hash);
}

bool Animator::HasState(AnimationName state) const {
  const auto hasIt = [state](const AnimationLayer& layer) { return FindState(layer, state); };
  return controller && std::ranges::any_of(controller->layers, hasIt);
}

bool Animator::IsIn(AnimationName state, int layer) const {
  return LayerAt(layer).current.state->name == state;
}

float Animator::NormalizedTime(int layer) const {
  const Playhead& playhead = LayerAt(layer).current;
  return playhead.time / playhead.state->length;
}

void Animator::SetPlaybackTime(float seconds, int layerIndex) {
  Layer& layer = LayerAt(layerIndex);
  Enter(layer, *layer.current.state, seconds);
}

void Animator::SetFloat(AnimationName parameter, float value) {
  if (!Prepare()) return;
  if (const auto index = controller->FindParameter(parameter)) parameters[*index] = value;
}

float Animator::GetFloat(AnimationName parameter) const {
  const auto index = Prepare() ? controller->FindParameter(parameter) : std::nullopt;
  return index ? parameters[*index] : 0;
}

int Animator::LayerIndex(AnimationName name) const {
  for (int i = 0; controller && i < std::ssize(controller->layers); ++i) {
    if (controller->layers[i].name == name) return i;
  }
  return -1;
}

void Animator::SetLayerWeight(int layer, float weight) { LayerAt(layer).weight = Clamp01(weight); }

void Animator::Enter(Layer& layer, const AnimationState& state, float time) {
  // The time must be finite: in a loop, event times grow without end, and the search below would
  // never pass infinity. That search skips only events strictly before the start, so one exactly
  // at the start still fires.
  layer.current = {&state, std::isfinite(time) ? std::max(time, 0.0f) : 0};
  layer.nextEvent = 0;
  layer.isFresh = true;
  while (TimeOfEvent(state, layer.nextEvent) < layer.current.time) ++layer.nextEvent;
}

void Animator::Advance(float seconds) {
  // Prepared once, then only the controller is asked after.
  if (!controller || (layers.empty() && !Prepare())) return;
  seconds *= std::max(speed, 0.0f);
  for (Layer& layer : layers) {
    // The transition comes before the clock, so a state entered here already moves in this step.
    // Clearing `isFresh` after it means that a flag found set later comes from a hook or an event.
    TakeTransition(layer);
    layer.isFresh = false;
    layer.current.time += seconds * layer.current.state->speed;
    if (layer.fadeLeft > 0) {
      // The fade runs on the animator's seconds; the speeds of the two states do not stretch it.
      layer.fadeLeft -= seconds;
      layer.fading.time += seconds * layer.fading.state->speed;
    }
  }
  WritePose();
  // Most states have no events: a walk or a stance fires none.
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!layers[i].current.state->events.empty()) FireEvents(i);
  }
}

// At most one transition is taken per step. Those from any state go first, and within a list the
// first that fits wins.
void Animator::TakeTransition(Layer& layer) {
  for (const AnimationTransition& transition : layer.definition->fromAny) {
    if (TryTransition(layer, transition, true)) return;
  }
  for (const AnimationTransition& transition : layer.current.state->transitions) {
    if (TryTransition(layer, transition, false)) return;
  }
}

bool Animator::TryTransition(Layer& layer, const AnimationTransition& transition, bool fromAny) {
  // The clock of a loop is not wrapped, so from the end of the first round on this no longer holds
  // a transition back.
  if (transition.waitsForEnd && layer.current.time < layer.current.state->length) return false;
  bool isTriggered = false;
  for (const auto& [parameter, isAbove, limit] : transition.conditions) {
    // A value equal to the limit passes neither way.
    if (!(isAbove ? parameters[parameter] > limit : parameters[parameter] < limit)) return false;
    isTriggered = isTriggered || controller->parameters[parameter].isTrigger;
  }
  const AnimationState& target = layer.definition->states[transition.target];
  // A condition that stays true would otherwise restart its state in every frame.
  if (fromAny && !isTriggered && &target == layer.current.state) return false;

  // Triggers are cleared only once the transition is certain. One refused by another condition
  // leaves its trigger set for a later transition or frame.
  for (const AnimationTransition::Condition& condition : transition.conditions) {
    if (controller->parameters[condition.parameter].isTrigger) parameters[condition.parameter] = 0;
  }
  // Copied before `Enter` overwrites `current`. A fade still under way is cut off, as only one
  // outgoing state is kept.
  layer.fading = layer.current;
  layer.fadeLeft = layer.fadeSeconds = transition.fade;
  Enter(layer, target, 0);
  return true;
}

void Animator::WritePose() {
  if (!pose) pose = std::make_shared<Pose>(controller->properties, *transform);
  for (const Layer& layer : layers) {
    if (layer.weight <= 0) continue;
    pose->BeginLayer(layer.definition->additive);
    // With a fade of 0.4 seconds and 0.1 left, the old state gets 0.25 of the layer's weight and
    // the new one 0.75. A fade of 0 never reaches the division.
    const float outgoing = layer.fadeLeft > 0 ? layer.fadeLeft / layer.fadeSeconds : 0;
    // The outgoing state never leads, so values that cannot blend follow the new state from the
    // start of the fade.
    if (outgoing > 0) AddToPose(layer.fading, layer.weight * outgoing, false);
    AddToPose(layer.current, layer.weight * (1 - outgoing), layer.weight >= kLeadingWeight);
  }
  // Writing runs hooks, which may give this animator another controller.
  std::shared_ptr(pose)->Write();
}

void Animator::AddToPose(const Playhead& playhead, float weight, bool leads) {
  const AnimationState& state = *playhead.state;
  float time =
      state.loop ? Repeat(playhead.time, state.length) : std::min(playhead.time, state.length);
  // The parameter replaces the clock as it is, neither wrapped nor cut to the state's length.
  if (state.drivenBy) time = parameters[*state.drivenBy];
  // A single clip needs no `blendedBy`; with several it must be set, as it is read unchecked
  // below.
  if (state.clips.size() == 1) return pose->Add(state.clips.front(), time, weight, leads);

  const float blend = parameters[*state.blendedBy];
  // The first and last clips are left out of the search, so `upper` is a real clip with one before
  // it. For thresholds 0, 1 and 3 and a blend of 2, `upper` is the clip at 3, `lower` the one at
  // 1, and the share is 0.5.
  const auto upper = std::ranges::lower_bound(state.clips.begin() + 1, state.clips.end() - 1, blend,
                                              {}, &AnimationClip::threshold);
  const auto lower = std::prev(upper);
  const float share = InverseLerp(lower->threshold, upper->threshold, blend);
  // The two tests on the share exclude each other, so just one clip decides the switched values;
  // at exactly 0.5 it is the upper.
  if (share < 1) pose->Add(*lower, time, weight * (1 - share), leads && share < kLeadingWeight);
  if (share > 0) pose->Add(*upper, time, weight * share, leads && share >= kLeadingWeight);
}

void Animator::FireEvents(size_t layerIndex) {
  // An event may replace the state or switch the object off, so nothing is kept across one.
  while (layerIndex < layers.size()) {
    Layer& layer = layers[layerIndex];
    const AnimationState& state = *layer.current.state;
    const float due = TimeOfEvent(state, layer.nextEvent);
    // An event due exactly now fires. A fresh state means that an event or hook has just entered
    // it, and its events wait for the next `Advance`.
    if (due > layer.current.time || layer.isFresh) return;
    const bool wasMoving = speed > 0;
    // The counter moves on before the event runs, so a state entered by the event keeps the
    // counter that `Enter` gave it.
    Fire(state.events[layer.nextEvent++ % state.events.size()]);
    // An event has stopped the animator. If it was due at 1.0 and the clock had reached 1.03, the
    // clock goes back to 1.0 and the pose is written again; events after 1.0 then stay unfired.
    if (wasMoving && speed <= 0 && layerIndex < layers.size() && !layers[layerIndex].isFresh) {
      layers[layerIndex].current.time = due;
      WritePose();
    }
  }
}

void Animator::Fire(const AnimationEvent& event) {
  const Ref<Transform> object =
      event.objectPath.empty() ? transform : transform->Find(event.objectPath);
  bool isHeard = false;
  for (const Ref<Component>& component :
       object ? object->GetComponents<Component>() : std::vector<Ref<Component>>()) {
    // Tested for null at each turn, because an earlier call may have destroyed a component of the
    // list.
    const Operation* operation =
        component ? component->GetClass().FindOperation(event.operation) : nullptr;
    if (!operation) continue;
    isHeard = true;
    Guarded(event.operation, [&] { Call(*operation, *component, event.argument); });
  }
  if (!isHeard) {
    Log::Error("Nothing on {} hears the animation event '{}'", sceneObject->Path(),
               event.operation);
  }
}

}  // namespace engine

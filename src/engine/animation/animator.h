#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animation_name.h"
#include "engine/core/component.h"

namespace engine {

class AnimationController;
class Pose;
struct RegisterSystem;
struct AnimationEvent;
struct AnimationLayer;
struct AnimationState;
struct AnimationTransition;

/// Plays a controller on its object and those below, each frame after the updates, seen or not.
///
/// Disabling it freezes it. Switching its object off puts states, parameters and layer weights back
/// to their defaults, so that it starts over when it is switched on again.
class Animator : public Component {
 public:
  REFLECT(Animator, Component);

  static constexpr int kAnyLayer = -1;

  static constexpr int Hash(std::string_view name) { return AnimationName(name).hash; }

  Animator();
  ~Animator() override;

  Ref<AnimationController> Controller() const { return controller; }
  void SetController(Ref<AnimationController> value);

  /// Starts a state at once, also when it is already playing. The events of the state that it
  /// replaces, and its own before `normalizedTime`, never fire. The pose follows with the next
  /// `Advance`. An unknown state is logged as an error.
  void Play(AnimationName state, int layer = kAnyLayer, float normalizedTime = 0);
  bool HasState(AnimationName state) const;
  bool IsIn(AnimationName state, int layer = 0) const;

  /// Lengths of the current state that have been played. It grows past 1.
  float NormalizedTime(int layer = 0) const;
  /// Jumps within the current state, skipping the events on the way.
  void SetPlaybackTime(float seconds, int layer = 0);

  // A parameter that the controller lacks is ignored, and reads as 0.
  void SetFloat(AnimationName parameter, float value);
  void SetBool(AnimationName parameter, bool value) { SetFloat(parameter, value); }
  void SetTrigger(AnimationName parameter) { SetBool(parameter, true); }
  float GetFloat(AnimationName parameter) const;
  bool GetBool(AnimationName parameter) const { return GetFloat(parameter) != 0; }

  /// -1 when there is no such layer.
  int LayerIndex(AnimationName name) const;
  void SetLayerWeight(int layer, float weight);

  /// Takes transitions, moves time on, writes the pose and fires the events that were crossed. The
  /// engine calls this each frame; call it with 0 to show a new state at once.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  /// Not below 0. An event that sets it to 0 holds the clip exactly at that event.
  float speed = 1;
  bool unscaledTime = false;

 private:
  struct Playhead {
    const AnimationState* state = nullptr;
    float time = 0;  ///< Seconds.
  };

  struct Layer {
    const AnimationLayer* definition = nullptr;
    float weight = 1;
    Playhead current;
    Playhead fading;  ///< The state on its way out, while `fadeLeft` is above 0.
    float fadeLeft = 0;
    float fadeSeconds = 0;
    /// The next event to fire, counted over all rounds of a loop.
    size_t nextEvent = 0;
    bool isFresh = true;  ///< Its state has not been advanced yet.
  };

  /// Sets up the layers and parameters on first use. False without a controller.
  bool Prepare() const;
  Layer& LayerAt(int index) const;

  static void Enter(Layer& layer, const AnimationState& state, float time);
  void TakeTransition(Layer& layer);
  bool TryTransition(Layer& layer, const AnimationTransition& transition, bool fromAny);

  void WritePose();
  void AddToPose(const Playhead& playhead, float weight, bool leads);

  void FireEvents(size_t layerIndex);
  void Fire(const AnimationEvent& event);

  static void AdvanceAll();
  static const RegisterSystem kSystem;

  Ref<AnimationController> controller;
  mutable std::vector<Layer> layers;
  mutable std::vector<float> parameters;
  std::shared_ptr<Pose> pose;
  bool isListed = false;
};

}  // namespace engine

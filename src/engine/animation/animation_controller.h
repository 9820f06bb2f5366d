#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_name.h"
#include "engine/content/node.h"
#include "engine/core/asset.h"

namespace engine {

struct AnimationParameter {
  AnimationName name;
  float initial = 0;       ///< Bools and triggers are 0 or 1.
  bool isTrigger = false;  ///< The transition that it lets through clears it.
};

/// A call of an operation on every component of one object that declares it.
struct AnimationEvent {
  float time = 0;
  std::string objectPath;
  std::string operation;
  Node argument;
};

struct AnimationTransition {
  struct Condition {
    size_t parameter = 0;
    bool isAbove = true;  ///< Or else below.
    float limit = 0;
  };

  size_t target = 0;
  std::vector<Condition> conditions;  ///< All must hold.
  bool waitsForEnd = false;
  float fade = 0;  ///< Seconds.
};

struct AnimationState {
  AnimationName name;
  float length = 1;  ///< Seconds; above 0.
  float speed = 1;
  bool loop = false;
  std::optional<size_t> drivenBy;      ///< A parameter that the tracks follow in place of time.
  std::optional<size_t> blendedBy;     ///< The parameter that chooses among several clips.
  std::vector<AnimationClip> clips;    ///< In order of threshold; never empty.
  std::vector<AnimationEvent> events;  ///< In order of time.
  std::vector<AnimationTransition> transitions;
};

struct AnimationLayer {
  AnimationName name;
  float weight = 1;
  bool additive = false;               ///< Its numbers are added to those of the layers below.
  std::vector<AnimationState> states;  ///< It starts in the first.
  std::vector<AnimationTransition> fromAny;
};

/// The states of an animator and the ways between them, from content/animation. docs/animation.md
/// shows how one is written.
class AnimationController : public Asset {
 public:
  REFLECT(AnimationController, Asset);

  std::optional<size_t> FindParameter(AnimationName name) const;

  std::vector<AnimationParameter> parameters;
  std::vector<AnimationLayer> layers;  ///< Never empty.
  std::vector<AnimatedProperty> properties;
};

}  // namespace engine

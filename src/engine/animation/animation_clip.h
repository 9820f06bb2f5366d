#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

/// Something that the clips of a controller write, somewhere on or below the animator's object.
struct AnimatedProperty {
  enum class Kind { Position, Rotation, Scale, Active, Field };

  /// Numbers blend; any other value switches at its keys.
  bool IsNumber() const { return type->kind == Type::Kind::Float; }
  bool operator==(const AnimatedProperty&) const = default;

  std::string objectPath;
  Kind kind = Kind::Field;
  int axis = 0;  ///< Of a position, rotation or scale.
  const Class* componentClass = nullptr;
  std::string fieldPath;
  const Type* type = nullptr;
};

/// How a number travels to a key from the one before.
enum class Ease { Linear, Step, Smooth, In, Out, Back };

struct NumberTrack {
  struct Key {
    float time = 0;
    float value = 0;
    Ease ease = Ease::Linear;
  };

  float At(float time) const;

  size_t property = 0;
  std::vector<Key> keys;  ///< In order of time; never empty.
};

struct SwitchTrack {
  struct Key {
    float time = 0;
    std::shared_ptr<void> value;  ///< Of the property's type.
  };

  const void* At(float time) const;

  size_t property = 0;
  std::vector<Key> keys;  ///< In order of time; never empty.
};

/// Tracks hold their first and last values beyond their keys.
struct AnimationClip {
  float threshold = 0;  ///< The value of a blend's parameter at which this clip alone shows.
  std::vector<NumberTrack> numbers;
  std::vector<SwitchTrack> switches;
};

}  // namespace engine

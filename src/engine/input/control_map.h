#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/input/controller.h"

namespace engine {

enum class Pole { Positive, Negative };

/// Which part of an axis a binding reads. A half reads from 0 to 1.
enum class AxisRange { Full, Positive, Negative };

/// Ties one element of a controller to one action.
struct ControlBinding {
  int id = 0;  ///< Unique within its map; 0 until it is in one.
  int action = 0;
  int element = 0;
  AxisRange range = AxisRange::Full;
  Pole pole = Pole::Positive;  ///< The way in which it pushes the action.
  bool invert = false;

  /// The element as a key, for a binding of the keyboard.
  KeyCode Key() const { return static_cast<KeyCode>(element); }

  /// What it adds to its action while its element reads `value`.
  float Contribution(float value) const;

  bool operator==(const ControlBinding&) const = default;
};

/// A set of bindings for one controller, switched on and off as a whole.
struct ControlMap {
  int id = 0;  ///< Unique in a run, and renewed when the defaults are restored.
  ControllerType controllerType = ControllerType::Keyboard;
  int controllerId = 0;
  int categoryId = 0;
  int layoutId = 0;
  bool enabled = true;
  bool userAssignable = true;  ///< Whether players may change it, and so whether it is stored.
  std::vector<ControlBinding> bindings;

  const ControlBinding* FindBinding(int bindingId) const;
  const ControlBinding* FirstBindingOf(int action) const;

  /// Replaces the binding that has the same id, or else adds it under a new one.
  void ReplaceOrCreate(ControlBinding binding);
};

/// A binding that can be looked at again after it was remapped or restored.
struct BindingRef {
  std::shared_ptr<ControlMap> map;
  int id = 0;

  explicit operator bool() const { return map && map->FindBinding(id); }
  /// Throws when there is no such binding.
  const ControlBinding* operator->() const;
  const ControlBinding& operator*() const { return *operator->(); }
};

}  // namespace engine

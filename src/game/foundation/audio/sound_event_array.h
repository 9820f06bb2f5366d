#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// The ids of a numbered family of sound events, such as "UI/InGame/Coin{0:00}" from 1 to 3.
class SoundEventArray {
 public:
  REFLECT_FIELDS(SoundEventArray, format, min, max);

  SoundEventArray() = default;
  /// `max` is the last number, not one past it.
  SoundEventArray(std::string format, int min, int max)
      : format(std::move(format)), min(min), max(max) {}

  int Length() const { return max - min + 1; }
  /// Counts from 0, whatever the first number is. Throws outside the family.
  int operator[](int key) const { return Ids().at(key); }

  auto begin() const { return Ids().begin(); }
  auto end() const { return Ids().end(); }

 private:
  const std::vector<int>& Ids() const;

  std::string format;
  int min = 0;
  int max = 0;
  mutable std::vector<int> ids;
};

}  // namespace skerwind

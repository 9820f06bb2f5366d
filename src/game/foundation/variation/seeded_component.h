#pragma once

#include "engine/core/component.h"
#include "game/foundation/variation/property_bank.h"
#include "game/prelude.h"

namespace skerwind {

/// A part of a generated look that varies itself. The generator calls all of them.
class IOnGenerate {
 public:
  virtual ~IOnGenerate() = default;
  virtual void OnGenerate(PropertyBank& propertyBank, int seed) = 0;
};

/// Undoes `OnGenerate` before the look is generated again.
class IOnReset {
 public:
  virtual ~IOnReset() = default;
  virtual void OnReset() = 0;
};

/// A part whose draws depend on nothing but the caller's seed and its own salt.
class SeededComponent : public Component {
 public:
  REFLECT(SeededComponent, Component);

  /// Reseeds the global stream, and does not put it back.
  void Seed(int seed) const;
  void SetSeed(int seed) { uniqueSeed = seed; }

  int uniqueSeed = 0;
};

/// Makes its object a choice for a `PropertyBank`.
class GenOption : public Component, public IGenOption {
 public:
  REFLECT(GenOption, Component);

  std::span<const Range> Ranges() const override { return ranges; }
  std::span<const Tag> Tags() const override { return tags; }
  float Probability() const override { return probability; }

  std::vector<Tag> tags;
  std::vector<Range> ranges;
  float probability = 1;
};

}  // namespace skerwind

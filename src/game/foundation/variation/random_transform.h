#pragma once

#include <string>

#include "game/foundation/variation/seeded_component.h"

namespace skerwind {

/// Mirrors, shifts, scales and turns its part a little. Parts with the same "#word" in their names
/// vary alike, as mirror images when they sit on opposite sides.
class RandomTransform : public SeededComponent, public IOnGenerate, public IOnReset {
 public:
  REFLECT(RandomTransform, SeededComponent);

  /// Which world scale both axes get, to undo the stretch of the parents.
  enum class NormalizationMode { None, FitX, FitY, FitSmallest, Average };
  enum class ScaleAxis { Both, X, Y };

  /// Starts from the pose as it is, so twice without a reset adds up.
  void OnGenerate(PropertyBank& propertyBank, int seed) override;
  /// Does nothing before the first generation.
  void OnReset() override;

  bool flipX = false;
  bool flipY = false;
  Vec2 randomOffset;
  float randomRotation = 0;  ///< Degrees about z.
  float randomScale = 0;     ///< The largest exponent of 2.
  NormalizationMode normalizationMode = NormalizationMode::None;
  ScaleAxis scaleAxis = ScaleAxis::Both;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };

  std::string KeyPrefix() const;
  Vec3 Fit(Vec3 scale) const;
  Vec3 PickScaleFactors(PropertyBank& bank, const std::string& key) const;
  void SetPose(const Pose& pose);

  std::optional<Pose> defaultPose;
};

}  // namespace skerwind

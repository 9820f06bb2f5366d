#pragma once

#include <memory>

#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "game/foundation/access/child_component.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/render/shader_constants.h"

namespace skerwind {

class EnvironmentManager;

/// The light of the hour: the sun's direction and colours, the ambient light, the fog and the
/// reflections. Every gradient is read from 0 at midnight to 1 at noon.
class TimeOfDay : public ChildComponent<EnvironmentManager>, public IGameSetup {
 public:
  REFLECT(TimeOfDay, Component);

  /// Publishes the light of that fraction of the day.
  void Apply(float dayFraction);

  void OnGameAwake() override;
  void Update() override;
  void OnDestroy() override;

  Gradient sideSunColor;
  Gradient upSunColor;
  Gradient minAmbientColor;
  Gradient maxAmbientColor;
  Gradient mirrorColor;
  Gradient cloudColor;
  Gradient fogColor;
  Gradient lutLerp;
  Curve saturation;
  float sunIntensity = 10;
  float ambientIntensity = 1;
  std::shared_ptr<ShaderConstants::Modifier> saturationModifier =
      std::make_shared<ShaderConstants::Modifier>(
          ShaderConstants::Modifier{.shaderId = "_Saturation"});

  /// The reflection's colour as last written, between clear and cloudy.
  Vec4 mirrorColor2{0};
};

}  // namespace skerwind

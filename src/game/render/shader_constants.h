#pragma once

#include "game/foundation/access/singleton.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/render/shader_id.h"

namespace skerwind {

/// Publishes the world's fixed shader values, and each frame composes the modifiers of several
/// sources into global floats, so that they can push the same value without fighting.
class ShaderConstants : public Singleton<ShaderConstants>, public IGameSetup {
 public:
  REFLECT(ShaderConstants, Component);

  static constexpr float kWaterLevel = -0.105f;

  /// Takes a value v, which starts at 0, towards `v * multiply + add` by the share `alpha`.
  struct Modifier {
    REFLECT_FIELDS(Modifier, shaderId, add, multiply, alpha, sortOrder);

    ShaderId shaderId;
    float add = 0;
    float multiply = 1;
    float alpha = 1;
    float sortOrder = 0;  ///< The lowest is applied first.
  };

  void SetColors() const;

  void OnCreate() override;
  void OnGameAwake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  Color bloodColor = kRed;
  Color snowColor{0.7f, 0.7f, 0.7f};
  Color foamColor{0.7f, 0.7f, 0.7f};
  Color longshipColor{0.3f, 0.3f, 0.3f};
  float colorOffset = 0;

  /// Others add and remove their own, and keep changing them.
  std::vector<std::shared_ptr<Modifier>> modifiers;

 private:
  std::map<PropertyId, float> composed;
};

}  // namespace skerwind

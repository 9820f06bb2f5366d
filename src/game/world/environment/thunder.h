#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "engine/math/curve.h"
#include "game/foundation/access/child_component.h"
#include "game/render/shader_id.h"

namespace skerwind {

class WorldWeather;

/// Lightning that wanders round the island while the weather thunders, each flash followed by its
/// clap as late as its distance asks.
class Thunder : public ChildComponent<WorldWeather> {
 public:
  REFLECT(Thunder, Component);

  /// Sound goes eight units a second.
  static constexpr float kSecondsPerUnit = 0.125f;

  float ThunderIntensity() const;

  void OnCreate() override;
  void Update() override;
  void OnDisable() override;

  Color color = kWhite;
  float intensity = 10;
  Vec2 intervals{1, 10};  ///< Seconds between flashes at full thunder.
  ShaderId flashDirId = "_FlashDir";
  ShaderId flashColorId = "_FlashColor";
  std::vector<Curve> flashCurves;  ///< Brightness over the time of one flash.
  float radius = 50;
  std::vector<Ref<SceneObject>> soundObjects;

  /// Where the last flash struck, for those that want to look.
  Vec3 FlashPos() const { return flashPos; }

 private:
  Routine<> FlashRoutine();
  Routine<> ClapRoutine(Ref<SceneObject> sound, float delay);
  Ref<SceneObject> TakeSoundObject();

  Routine<> flashes;
  Vec2 flashPos2D{0};
  Vec3 flashPos{0};
};

}  // namespace skerwind

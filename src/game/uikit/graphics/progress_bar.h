#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
class Sprite;
}  // namespace engine

namespace skerwind {

/// Eases a horizontally filled image towards a target share on real time, so it keeps moving while
/// the game is paused; or jumps at once when `exponent` is 0. The component is enabled exactly
/// while it eases.
class ProgressBar : public Component {
 public:
  REFLECT(ProgressBar, Component);

  Ref<CanvasImage> image() const { return progressImage; }

  float ratio() const { return _ratio; }
  /// The target, 0..1; shown at once while easing is off.
  void ratio(float value);
  /// Shows the target at once, whatever the easing.
  void ResetRatio(float resetRatio);

  /// Gives a bar without a sprite the shared white one, and switches easing by `exponent`.
  void Init();

  /// A 1 by 1 white sprite, made once for all bars.
  static Ref<Sprite> GetOrCreateProcSprite();

  void OnCreate() override { Init(); }
  void OnFieldsChanged() override { Init(); }
  void Update() override;

  Ref<CanvasImage> progressImage;
  float exponent = 0;  ///< Share of the remaining gap closed per second; 0 or less jumps.

 private:
  static inline Ref<Sprite> procSprite;

  float _ratio = 0;
};

}  // namespace skerwind

#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Graphic;
}

namespace skerwind {

/// The saving indicator: an icon that fades in while the platform's storage saves, stays up for a
/// least `minDisplayTime` so that a save that ends at once is still seen, and then fades out. It
/// runs on real time, so it goes on while the game is paused.
class SaveIconDisplay : public Component {
 public:
  REFLECT(SaveIconDisplay, Component);

  void ShowSaveIcon();
  /// With `instant` it goes at once, without a fade.
  void HideSaveIcon(bool instant);
  void HideSaveIcon() { hideTimer = fadeTime; }
  /// Shows it, and asks for the fade-out that many seconds of game time later.
  void ShowAndHideAfter(float seconds);
  void SetAlpha(float a);

  float EarliestCloseTime() const { return openTime + minDisplayTime; }

  Ref<Graphic> saveIcon;
  float showTime = 0.25f;       ///< Not read.
  float fadeTime = 0.5f;        ///< Seconds of the fade-out; the fade-in takes half of it.
  float minDisplayTime = 1.5f;  ///< Seconds that it stays up after it was shown.

 protected:
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSaveComplete() { HideSaveIcon(); }
  void OnSaveFailed(bool) { hideTimer = fadeTime; }

  float openTime = 0;   ///< Real time at which it was last shown; 0 after an instant hide.
  float openAlpha = 0;  ///< Its alpha then.
  float hideTimer = 0;  ///< Seconds of fade-out left; 0 when no hide is asked for.
};

/// Turns its object like a clock's hand: a turn of 30 degrees in `tickDuration`, then a rest of
/// `tockDuration`, on real time.
class SaveIconRotate : public Component {
 public:
  REFLECT(SaveIconRotate, Component);

  static constexpr float kStepDegrees = 30;
  static constexpr float kLongestStep = 1.0f / 30;  ///< Seconds a frame counts for at most.

  float tickDuration = 0.2f;
  float tockDuration = 0.8f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool isTick = true;
  float timeRemainingInPhase = 0;
};

}  // namespace skerwind

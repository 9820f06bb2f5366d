#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Camera;
class VideoPlayer;
}  // namespace engine

namespace skerwind {

class State;
class Timeout;

/// What the game does when nobody plays: once the `Timeout` beside it expires, it holds island
/// generation back, tells the game (a level in play is left for the main menu), switches its state
/// on, closes the menus and plays the demonstration film on its camera. Any input, or the film's
/// end, brings the game back to `resetState`.
class DemoAttractMode : public Component {
 public:
  REFLECT(DemoAttractMode, Component);

  /// Below the baked folder.
  static inline const std::string videoFile = "Demo/Video/DemoAttractVideo.ogv";
  static inline Event<> onAttractModeTriggered;

  /// Starts attract mode at once, if a scene has it; answers whether the film is playing.
  static bool PlayVideo();

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

  bool VideoStarted() const { return vidStarted; }
  Ref<engine::VideoPlayer> Player() const { return videoPlayer; }

  std::string videoPath;
  Ref<engine::Camera> cameraReference;
  Ref<State> attractState;
  Ref<State> resetState;

 private:
  void OnTimedOut();
  void OnTimerReset();
  void SetCameraOn(bool on);
  void Release();

  Ref<engine::VideoPlayer> videoPlayer;
  Ref<Timeout> timeout;
  bool vidStarted = false;
  bool blocking = false;
};

}  // namespace skerwind

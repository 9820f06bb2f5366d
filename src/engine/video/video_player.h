#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/gfx/camera.h"

namespace engine {

class PixelTexture;
class VideoReader;

/// Plays an Ogg Theora film over its camera's picture, fitted to the camera's area with black
/// bands, in unscaled time. Its pictures are decoded into a texture as they fall due.
class VideoPlayer : public Component, public IPostRender {
 public:
  REFLECT(VideoPlayer, Component);

  VideoPlayer();
  ~VideoPlayer() override;

  /// From the start of `url`. A file that is missing or is no film is logged as a warning, and
  /// the player stays stopped.
  void Play();
  void Stop();
  bool IsPlaying() const { return reader != nullptr; }
  /// The picture on show: the last one decoded, which stays after the film has ended.
  Ref<PixelTexture> Texture() const { return texture; }
  /// How many pictures have been shown since `Play`.
  int FramesShown() const { return framesShown; }

  void Update() override;
  void OnPostRender() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override;

  std::string url;  ///< A path on disk.
  bool isLooping = false;

 private:
  void Show(const struct Image& picture);

  std::unique_ptr<VideoReader> reader;
  Ref<PixelTexture> texture;
  double playedFor = 0;
  int framesShown = 0;
};

}  // namespace engine

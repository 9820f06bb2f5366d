#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/bytes.h"
#include "engine/gfx/image.h"

namespace engine {

/// Reads the pictures of an Ogg Theora film, one after the other. Other streams of the file, such
/// as its sound, are passed over.
class VideoReader {
 public:
  /// Throws when the bytes hold no Theora stream whose headers can be read.
  explicit VideoReader(Bytes file);
  ~VideoReader();
  VideoReader(const VideoReader&) = delete;
  VideoReader& operator=(const VideoReader&) = delete;

  int Width() const;
  int Height() const;
  float FramesPerSecond() const;

  /// The next picture, bottom row first and opaque, or none at the end of the film. A frame that
  /// repeats the one before gives that picture again.
  std::optional<Image> NextFrame();

 private:
  struct State;
  std::unique_ptr<State> state;
};

/// Writes pictures of one size into an Ogg Theora film.
class VideoWriter {
 public:
  /// `quality` runs from 0 to 63. Throws when the encoder refuses the settings.
  VideoWriter(int width, int height, int framesPerSecond, int quality = 40);
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  /// Bottom row first, of the writer's size; throws for another.
  void Add(const Image& picture);
  /// The whole film, ended after the last picture added. Nothing can be added after it.
  Bytes Finish();

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace engine

/*
 * Plays a film against unscaled time. Starting opens the reader and shows the first picture, each
 * update decodes the pictures that have fallen due, and the texture is drawn over the camera's
 * picture after rendering. The reader is also the sign that a film is playing: stopping drops it
 * but leaves the texture, so the last picture stays on show.
 */
#include "engine/video/video_player.h"

#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/texture.h"
#include "engine/host/file_system.h"
#include "engine/video/theora_video.h"

namespace engine {

DECLARE(VideoPlayer) { FIELDS(url, isLooping); }

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
  Stop();
  std::optional<Bytes> file = FileSystem::Read(url);
  if (!file) {
    Log::Warning("There is no film at {}", url);
    return;
  }
  try {
    reader = std::make_unique<VideoReader>(std::move(*file));
  } catch (const std::exception& failure) {
    Log::Warning("{} cannot be played: {}", url, failure.what());
    return;
  }
  playedFor = 0;
  framesShown = 0;
  if (std::optional<Image> first = reader->NextFrame()) {
    Show(*first);
  } else {
    reader.reset();
  }
}

void VideoPlayer::Stop() { reader.reset(); }

void VideoPlayer::Show(const Image& picture) {
  if (!texture || texture->Width() != picture.width || texture->Height() != picture.height) {
    if (texture) Destroy(texture);
    texture = PixelTexture::Create(picture, "Video");
  } else {
    texture->SetPixels(picture.pixels);
  }
  ++framesShown;
}

void VideoPlayer::Update() {
  if (!reader) return;
  playedFor += Time::UnscaledDelta();
  // Pictures whose time has come; a long frame skips those that it missed.
  const double frameTime = 1.0 / reader->FramesPerSecond();
  int due = framesShown;
  std::optional<Image> picture;
  // Picture n, counted from 0, is due at n * frameTime. At 25 a second, with 1 shown and 0.1
  // seconds played, pictures 1 and 2 are decoded and only the second of them is shown.
  while (playedFor >= due * frameTime) {
    std::optional<Image> next = reader->NextFrame();
    if (!next) break;
    picture = std::move(next);
    ++due;
  }
  if (picture) {
    Show(*picture);
    // Counts the skipped pictures too, or the next update would take the film to be behind.
    framesShown = due;
  }
  // True when the loop stopped for want of time, not of pictures.
  if (playedFor < due * frameTime) return;
  // The film has ended: it stops on its last picture, or starts again.
  if (isLooping) {
    Play();
  } else {
    Stop();
  }
}

void VideoPlayer::OnPostRender() {
  if (!texture) return;
  const Ref<Camera> camera = GetComponent<Camera>();
  if (!camera) return;
  const Rect area = camera->PixelArea();
  // The smaller ratio fits both ways: 640x480 in 1920x1080 gives 2.25, so 1440x1080 with 240 free
  // at each side.
  const float scale = std::min(area.width / static_cast<float>(texture->Width()),
                               area.height / static_cast<float>(texture->Height()));
  const Vec2 size{texture->Width() * scale, texture->Height() * scale};
  const Vec2 at = area.Center() - size / 2.0f;
  Graphics::Blit(texture, camera->targetTexture, {}, Rect(at, size));
}

void VideoPlayer::OnDestroy() {
  Stop();
  if (texture) Destroy(texture);
}

}  // namespace engine

/*
 * Copies the main camera's pose and view size onto this object; without a camera it stays as it
 * was.
 */
#include "game/foundation/motion/background_image.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"

namespace skerwind {

DECLARE(BackgroundImage) {}

void BackgroundImage::LateUpdate() {
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return;
  const Transform& eye = *camera->transform;
  // `orthographicSize` is half the view's height: 5 gives 10, and on a 1920 by 1080 screen a width
  // of about 17.8.
  const float height = 2 * camera->orthographicSize;
  transform->SetPosition(eye.Position() + eye.Forward() * (camera->farClip - 1));
  transform->SetRotation(eye.Rotation());
  transform->SetLocalScale({height / Screen::Height() * Screen::Width(), height, 1});
}

}  // namespace skerwind

/*
 * Pins an icon to a target: Setup places it at once, LateUpdate copies the target's position while
 * there is one, and a timer destroys the object.
 */
#include "game/hud/notifications/floating_icon.h"

#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(FloatingIcon) { FIELDS(lifetime); }

void FloatingIcon::Setup(Ref<Sprite> icon, Ref<Transform> target) {
  sprite = icon;
  follow = target;
  sceneObject->SetActive(true);
  LateUpdate();
  CallAfter(lifetime, [self = Ref<FloatingIcon>(this)] {
    if (self) Destroy(self->sceneObject);
  });
}

void FloatingIcon::LateUpdate() {
  if (follow) transform->SetPosition(follow->Position());
}

}  // namespace skerwind

/*
 * Keeps each posted notice as a child object of the manager, so the open ones are found by
 * searching the children and no separate list has to be kept in step.
 */
#include "game/hud/notifications/island_ui_notification.h"

#include <algorithm>

#include "engine/gfx/sprite.h"

namespace skerwind {

DECLARE(IslandUINotification) { FIELDS(messageTerm, duration); }
DECLARE(IslandUINotificationManager) {}

void IslandUINotification::SetLocParam(const std::string& name, const std::string& value) {
  const auto same = [&](const auto& param) { return param.first == name; };
  const auto found = std::find_if(locParams.begin(), locParams.end(), same);
  // Setting a known name replaces its value in place, so a name occurs once at most and the order
  // of first setting is kept.
  if (found != locParams.end()) {
    found->second = value;
  } else {
    locParams.emplace_back(name, value);
  }
}

void IslandUINotification::Close() { Destroy(sceneObject); }

Ref<IslandUINotification> IslandUINotificationManager::PostMessage(
    const std::string& term, IslandUINotification::Priority priority, Ref<Sprite>, Ref<Sprite>,
    Ref<Sprite>, float duration) {
  const Ref<SceneObject> banner = SceneObject::Create(term, transform);
  const Ref<IslandUINotification> notification = banner->AddComponent<IslandUINotification>();
  notification->messageTerm = term;
  notification->priority = priority;
  notification->duration = duration;
  // Without a positive duration no timer is set, and the banner stays until Close is called on it.
  if (duration > 0) notification->CallAfter(duration, &IslandUINotification::Close);
  return notification;
}

std::vector<Ref<IslandUINotification>> IslandUINotificationManager::Open() const {
  return GetComponentsInChildren<IslandUINotification>(Inactive::Include);
}

}  // namespace skerwind

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// One banner of the level's notifications: the term it shows and the parameters of its text.
class IslandUINotification : public Component {
 public:
  REFLECT(IslandUINotification, Component);

  /// Banners are ordered by this, the highest on top.
  enum class Priority { None, WaveIncoming, Tutorial, ActiveAbility };

  void SetLocParam(const std::string& name, const std::string& value);
  /// Takes the banner down at the end of the frame.
  void Close();

  std::string messageTerm;
  Priority priority = Priority::None;
  float duration = 0;  ///< Seconds; none or less never expires.
  std::vector<std::pair<std::string, std::string>> locParams;
};

/// Posts the level's notification banners. This one keeps each banner as a child object that
/// closes itself when its time is up; the drawn banners build on it.
class IslandUINotificationManager : public Component {
 public:
  REFLECT(IslandUINotificationManager, Component);

  virtual Ref<IslandUINotification> PostMessage(const std::string& term,
                                                IslandUINotification::Priority priority,
                                                Ref<Sprite> leftIcon, Ref<Sprite> rightIcon,
                                                Ref<Sprite> distanceFieldIcon, float duration);
  /// The banners still up, oldest first.
  std::vector<Ref<IslandUINotification>> Open() const;
};

}  // namespace skerwind

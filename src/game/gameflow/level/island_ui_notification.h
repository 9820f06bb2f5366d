#pragma once

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/layout/placement.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/foundation/states/agent_state.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace engine {
class CanvasGroup;
class Localize;
class Graphic;
class RectTransform;
class Sprite;
}  // namespace engine

namespace skerwind {

/// One banner of the level's notices: a message by its term, up to two icons in the plain or the
/// distance-field look, a fade and a small rise in, a fade out, and a flash of its frame. It comes
/// from its manager's pool and goes back there when it has faded out.
class IslandUINotification : public Component, public IPoolable {
 public:
  REFLECT(IslandUINotification, Component);

  /// Banners are ordered by this, the highest drawn last.
  enum class Priority { None = 0, WaveIncoming = 1, Tutorial = 2, ActiveAbility = 3 };

  /// The grey of a flash that names no colour.
  static constexpr Color defaultFlashColor{0.3f, 0.3f, 0.3f, 1};

  /// Shows the message; `duration` seconds of real time, none or less to stay until closed.
  Ref<IslandUINotification> Setup(int id, const std::string& locTerm, Priority priority,
                                  Ref<Sprite> iconLeft, Ref<Sprite> iconRight, bool distanceField,
                                  float duration);
  /// A parameter of the message; the value is a term and is translated too.
  Ref<IslandUINotification> SetLocParam(const std::string& name, const std::string& value);
  /// Fades out, then goes back to the pool.
  void Close();
  void Flash() { Flash(defaultFlashColor); }
  /// The frame jumps to `color` and fades back to its own.
  void Flash(Color color);

  const std::string& messageTerm() const { return term; }
  bool IsOpen() const { return open && open->IsActive(); }
  float flashIntensity() const { return _flashIntensity; }
  void flashIntensity(float value);

  void SetPool() override;
  void OnRemoved() override {}
  void OnReturned() override;
  void Update() override;

  // Set in the template.
  Ref<Localize> localizeTarget;
  Ref<SceneObject> iconLeftVisibility;
  Ref<SceneObject> iconRightVisibility;
  Ref<SceneObject> distanceFieldLeftVisibility;
  Ref<SceneObject> distanceFieldRightVisibility;
  Ref<Graphic> polygon;  ///< The frame that a flash tints.
  SoundEventReference openAudioId{"UI/InGame/NotificationOn"};
  SoundEventReference closeAudioId{"UI/InGame/NotificationOff"};

  int id = 0;
  Priority priority = Priority::None;
  float duration = 0;                                    ///< As posted.
  float expiryTime = std::numeric_limits<float>::max();  ///< Unscaled seconds.
  /// The parameters set since the post, as given.
  std::vector<std::pair<std::string, std::string>> locParams;

 private:
  void PlaceIcon(const Ref<SceneObject>& holder, const Ref<Sprite>& icon);
  void OnOpened();
  void OnOpenUpdate();
  void OnClosed();
  float OpenAmount() const;
  void WriteOpenAmount(float value);

  AgentStateRoot stateRoot;
  Shared<AgentState> open;
  Shared<TargetAnimator<float>> anim;
  Shared<TargetAnimator<float>> flashAnim;
  Ref<CanvasGroup> group;
  Ref<RectTransform> rect;
  Color baseColor = kWhite;
  Color flashColor = defaultFlashColor;
  float _flashIntensity = 0;
  std::string term;
};

/// Hands out the level's notice banners from a pool made of the banners placed below it (at least
/// four), and keeps the shown ones in order of priority, the newest last among equals.
class IslandUINotificationManager : public Component,
                                    public LevelHooks::IAwake,
                                    public LevelHooks::IWipeIsland {
 public:
  REFLECT(IslandUINotificationManager, Component);

  static constexpr int kPoolSize = 4;

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnWipe(Ref<Island> island) override { RemoveMessages(); }

  /// Posts a message; `duration` in seconds of real time, none or less to stay until closed.
  Ref<IslandUINotification> PostMessage(const std::string& locTerm,
                                        IslandUINotification::Priority priority,
                                        Ref<Sprite> iconLeft, Ref<Sprite> iconRight,
                                        bool distanceField, float duration);
  Ref<IslandUINotification> PostMessage(const std::string& locTerm,
                                        IslandUINotification::Priority priority, float duration) {
    return PostMessage(locTerm, priority, {}, {}, false, duration);
  }
  /// Every shown banner back to the pool at once.
  void RemoveMessages();

  /// The banners handed out and not yet back, in display order.
  const std::vector<Ref<IslandUINotification>>& Open() const { return notifications.InUse(); }
  const LocalPool<IslandUINotification>& Pool() const { return notifications; }

  /// Keeps the column clear of the island's title while it shows.
  void LateUpdate() override;

  int currentMessageIdx = 0;

  Ref<RectTransform> column;  ///< Where the banners stack, its layout's alignment the way.
  /// While this shows (the island's title), the column takes the rectangle of `clearPlace` and
  /// stacks the way of `clearAlign` instead.
  Ref<SceneObject> clearOf;
  Ref<RectTransform> clearPlace;
  Alignment clearAlign = Alignment::Bottom;

 private:
  /// The pool is built at the first need: a manager made by code gets a bare banner.
  void MaybeInitialize();
  void Sort();

  /// A rectangle and the way its banners stack.
  struct Place {
    Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, position{0}, size{0};
    Alignment align = Alignment::Top;
  };
  static Place PlaceOf(const RectTransform& rect, Alignment align);
  void MoveColumn(const Place& place);

  LocalPool<IslandUINotification> notifications;
  bool moved = false;
  Place usualPlace;
};

}  // namespace skerwind

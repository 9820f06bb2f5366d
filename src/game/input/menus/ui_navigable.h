#pragma once

#include "engine/core/component.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/prelude.h"

namespace skerwind {

class UIInteractable;

/// A control that the focus of a menu can rest on, and that the submit action clicks.
class IUINavigable {
 public:
  virtual ~IUINavigable() = default;

  /// Its world position is what focus navigation measures from.
  virtual Ref<Transform> GetTransform() const = 0;
  /// Whether focus may move to it now.
  virtual bool IsNavigable() const = 0;
  virtual bool HasFocus() const = 0;
  /// Whether a held stick may go on stepping once focus has landed here.
  virtual bool AllowRepeatNavigation() const = 0;
  /// Only the menu calls this. `previousFocus` is null when the focus comes from nowhere.
  virtual void SetFocus(bool focussed, Ref<IUINavigable> previousFocus) = 0;
  virtual void Click() = 0;
  /// True when the control used the direction itself, so that focus stays.
  virtual bool ConsumeNavigation(Vec2 direction) = 0;

  virtual SoundEventReference FocusAudio() const = 0;
  virtual void SetFocusAudio(SoundEventReference audio) = 0;
  virtual SoundEventReference SelectAudio() const = 0;
  virtual void SetSelectAudio(SoundEventReference audio) = 0;

  virtual Event<>& OnClicked() = 0;
  virtual Event<bool>& OnFocusChanged() = 0;
  virtual Event<Vec2>& OnConsumedNavigation() = 0;
};

namespace UIHelpers {
/// A diagonal of equal parts counts as horizontal.
inline bool IsVertical(Vec2 v) { return std::abs(v.y) > std::abs(v.x); }
inline bool IsHorizontal(Vec2 v) { return !IsVertical(v); }
}  // namespace UIHelpers

namespace NavigableExtensions {
Vec3 GetPosition(const IUINavigable& navigable);
}

/// The usual navigable: a control that keeps the stick's left and right, or its up and down, for
/// itself when asked to.
class UINavigable : public Component, public IUINavigable {
 public:
  REFLECT(UINavigable, Component);

  Ref<Transform> GetTransform() const override { return transform; }
  /// An interactable that is only flagged disabled still lets focus in.
  bool IsNavigable() const override;
  bool HasFocus() const override { return hasFocus; }
  bool AllowRepeatNavigation() const override { return allowRepeatNavigation; }
  /// Sounds only when the focus comes from another control.
  void SetFocus(bool focussed, Ref<IUINavigable> previousFocus) override;
  void Click() override { onClicked(); }
  bool ConsumeNavigation(Vec2 direction) override;

  /// None when suppressed; else its own, or the menus' common focus sound.
  SoundEventReference FocusAudio() const override;
  void SetFocusAudio(SoundEventReference audio) override { focusAudio = std::move(audio); }
  /// Its own, or else the focus sound.
  SoundEventReference SelectAudio() const override;
  void SetSelectAudio(SoundEventReference audio) override { selectAudio = std::move(audio); }

  Event<>& OnClicked() override { return onClicked; }
  Event<bool>& OnFocusChanged() override { return onFocusChanged; }
  Event<Vec2>& OnConsumedNavigation() override { return onConsumedNavigation; }

  void OnCreate() override;

  bool consumeHorizontalNavigation = false;
  bool consumeVerticalNavigation = false;
  bool allowRepeatNavigation = true;
  SoundEventReference focusAudio;
  SoundEventReference selectAudio;
  bool suppressFocusAudio = false;

  Event<> onClicked;
  Event<bool> onFocusChanged;
  Event<Vec2> onConsumedNavigation;

 private:
  bool hasFocus = false;
  Ref<UIInteractable> interactible;
};

}  // namespace skerwind

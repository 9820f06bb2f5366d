#pragma once

#include "engine/core/component.h"
#include "engine/input/input_event.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/input/menus/ui_pointer_receiver.h"
#include "game/prelude.h"

namespace skerwind {

class IUINavigable;
class UIActionListener;

/// The look of a control as one state: the pointer's, unless the control has the focus, which wins.
/// It also carries the selected and disabled flags, and sounds the hover.
class UIInteractable : public Component {
 public:
  REFLECT(UIInteractable, Component);

  enum class State { None, Hover, PointerButtonDown, Focus };

  State GetState() const { return state; }
  Ref<UIPointerReceiver> Pointer() const { return pointer; }
  Ref<IUINavigable> Navigable() const { return navigable; }
  static bool JoystickActive();
  static bool PointerActive() { return !JoystickActive(); }

  bool Selected() const { return selected; }
  /// Becoming selected without the focus sounds the navigable's select sound.
  void SetSelected(bool value);
  bool Disabled() const { return disabled; }
  /// A disabled control still takes focus and hover; only its click is refused.
  void SetDisabled(bool value);

  /// False, with a warning, when nothing shows a flash.
  bool Flash();
  void SetHoverAudio(SoundEventReference audio) { hoverAudio = std::move(audio); }

  void OnCreate() override;
  void OnDisable() override;

  bool allowHoverAudio = true;
  SoundEventReference hoverAudio;  ///< Empty for the menus' common hover sound.

  Event<State> onStateChanged;
  Event<bool> onSelectedChanged;
  Event<bool> onDisabledChanged;
  Event<> onFlash;

 private:
  static inline DebugChannelGroup dbgGroup{"UIInteractable", EVerbosity::Quiet, 0};

  void OnPointerStateChanged(UIPointerReceiver::State pointerState);
  void OnFocusChanged(bool focussed);
  void SetState(State value);

  State state = State::None;
  bool selected = false;
  bool disabled = false;
  int lastChangeFrame = 0;
  Ref<UIPointerReceiver> pointer;
  Ref<IUINavigable> navigable;
};
REFLECT_ENUM(UIInteractable::State, None, Hover, PointerButtonDown, Focus);

/// A control that clicks: by the left button, by submit while it has the focus, or by the pad
/// action of its listener. While disabled, a click is refused with the error sound.
class UIClickable : public UIInteractable {
 public:
  REFLECT(UIClickable, UIInteractable);

  void OnCreate() override;

  Event<> onClickEvent;  ///< For content; raised after `onClick`.
  Event<> onClick;
  Event<> onClickFailed;

 private:
  void OnPointerClick(PointerButton button, Vec2 position);
  void DoClick();

  Ref<UIActionListener> actionListener;
};

}  // namespace skerwind

#pragma once

#include <string>

#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/uikit/menus/generated_menu.h"

namespace engine {
class Localize;
class Text;
class TextField;
}  // namespace engine

namespace skerwind {

class IUINavigable;
class IUIVisibility;
class UIActionListener;

/// The game's one dialog box: a title, a message and a row of buttons whose actions decide whether
/// it closes. Dialogs come from a pool; a caller takes one, fills it by a chain of calls and
/// forgets it, and it goes back to the pool by itself after closing.
///
///     ModalOverlay::GetInstance()->InitializeNonLocalized(title, message, false).AddOKButton({});
class ModalOverlay : public GeneratedMenu, public IPoolable {
 public:
  REFLECT(ModalOverlay, GeneratedMenu);

  /// Taken from the pool, it is already open, shown and in front of the other dialogs.
  static Ref<ModalOverlay> GetInstance();

  using GeneratedMenu::Initialize;
  ModalOverlay& Initialize(std::string titleTerm, std::string messageTerm, bool cancelable);
  ModalOverlay& InitializeNonLocalized(std::string titleText, std::string messageText,
                                       bool cancelable);
  ModalOverlay& InitializeOKOnly(std::string titleTerm, std::string messageTerm,
                                 ButtonWidget::ClickAction okAction);
  ModalOverlay& InitializeOKCancel(std::string titleTerm, std::string messageTerm,
                                   ButtonWidget::ClickAction okAction);
  /// What a text-input dialog's OK hands the entered text to; true closes the dialog.
  using InputHandler = Delegate<bool(std::string)>;
  /// With the one-line text field, its placeholder and an OK that hands over the text. Return in
  /// the field presses OK.
  ModalOverlay& InitializeTextInput(std::string titleTerm, std::string messageTerm,
                                    std::string placeholderText, InputHandler inputHandler,
                                    bool cancelable);
  /// With it, a cancel button and the pad's cancel action close the dialog; each call with true
  /// adds a button.
  ModalOverlay& SetCancelable(bool cancelable);
  Ref<ButtonWidget> AddCancelButton();
  /// Closes the dialog; without an action it does nothing else.
  Ref<ButtonWidget> AddOKButton(ButtonWidget::ClickAction action);
  /// The dialog closes when the action answers true, and stays as it is otherwise.
  Ref<ButtonWidget> AddButton(std::string labelLocTerm, ButtonWidget::ClickAction action,
                              Ref<Transform> overrideParentTransform = {},
                              Ref<ButtonWidget> overrideButtonTemplate = {}) override;
  using GeneratedMenu::AddButton;
  ModalOverlay& SetCloseAction(Action<> action);
  ModalOverlay& SetOpenAudio(SoundEventReference audio);
  ModalOverlay& SetDefaultNavigable(Ref<IUINavigable> navigable);

  /// True in every case; closes the dialog only when it is on the menu stack.
  bool Dismiss();
  /// The area outside the box: as the menu's back action.
  void HandleClickOff();
  void InvokeReturn() { ReturnToPool(); }

  void CloseMenu() override;
  Ref<IUINavigable> GetDefaultNavigable() override;
  void OnGainedFocus() override;
  void OnLostFocus() override;
  void Update() override;

  void SetPool() override;
  void OnRemoved() override;
  void OnReturned() override;

  Ref<Text> title;
  Ref<Text> message;
  Ref<Localize> titleLocalize;
  Ref<Localize> messageLocalize;
  Ref<TextField> inputField;  ///< Off unless a text-input dialog is shown.

  SoundEventReference defaultOpenAudio{"UI/Popup"};
  SoundEventReference defaultDismissAudio{"UI/InGame/Error"};
  SoundEventReference openAudio = defaultOpenAudio;
  SoundEventReference dismissAudio = defaultDismissAudio;

  static inline const ButtonWidget::ClickAction nullAction{[] { return true; }};

 private:
  void OnCancelAction();
  void OnInputSubmitted();

  Ref<UIActionListener> cancelListener;
  Ref<IUINavigable> cancelButton;
  Ref<IUINavigable> defaultNavigable;
  Ref<IUIVisibility> visibility;
  bool playedAudio = false;
  Action<> closeAction;
  Ref<ButtonWidget> inputOkButton;
};

/// Keeps the dialogs below it ready: the first is the template, and at least two wait.
class ModalOverlayPool : public Component, public IGameSetup {
 public:
  REFLECT(ModalOverlayPool, Component);

  static Ref<ModalOverlay> GetInstance();

  void OnGameAwake() override;
  void OnDestroy() override;

  static inline LocalPool<ModalOverlay> pool;
};

}  // namespace skerwind

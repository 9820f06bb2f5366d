/*
 * Runs a pooled dialog through one use after another. `OnRemoved` opens it and resets what the
 * last use changed; the caller then sets texts and adds buttons, whose actions are wrapped so that
 * a true answer leads to `Dismiss`. `CloseMenu` runs the close action and schedules the return to
 * the pool, where `OnReturned` removes the buttons and hides the input field. Since the dialog is
 * open before it is filled, the opening sound and the default button are worked out late.
 */
#include "game/uikit/menus/modal_overlay.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/canvas/text/text_field.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/text/localization.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/dialog_hooks.h"
#include "game/input/menus/ui_action_listener.h"
#include "game/input/menus/ui_manager.h"
#include "game/input/menus/ui_navigable.h"
#include "game/render/canvas/ui_visibility.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "UI/COMMON/CANCEL"},
    {engine::RequireContent::Kind::Text, "UI/COMMON/OK"},
    {engine::RequireContent::Kind::Sound, "UI/Popup"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/Error"}};
}  // namespace

namespace skerwind {

DECLARE(ModalOverlay) {
  FIELDS(title, message, titleLocalize, messageLocalize, inputField);
  OPERATIONS(HandleClickOff, InvokeReturn);
}

namespace {

// The game's saves and campaign loads tell the player of a failure by this.
[[maybe_unused]] const bool kMessageHooked = [] {
  DialogHooks::showMessage = [](std::string_view titleTerm, const std::string& message) {
    // The hook is installed during static initialisation, before any pool exists, so each call has
    // to check. False tells the caller that no dialog was shown.
    if (!ModalOverlayPool::pool.IsInitialized()) return false;
    // Only the title is a term and is translated here; the message is already plain text, hence
    // the variant without localisation.
    ModalOverlay::GetInstance()
        ->InitializeNonLocalized(Localization::Translate(titleTerm), message, false)
        .AddOKButton({});
    return true;
  };
  return true;
}();

}  // namespace

Ref<ModalOverlay> ModalOverlay::GetInstance() { return ModalOverlayPool::GetInstance(); }

ModalOverlay& ModalOverlay::Initialize(std::string titleTerm, std::string messageTerm,
                                       bool cancelable) {
  // The pairs hold pointers to the terms, because elements of an initializer list are const and
  // strings held in it could not be moved out.
  for (const auto& [localize, term] :
       {std::pair{titleLocalize, &titleTerm}, std::pair{messageLocalize, &messageTerm}}) {
    if (!localize) continue;
    // An earlier use of this pooled dialog may have gone through `InitializeNonLocalized`, which
    // turns the localisers off.
    localize->SetEnabled(true);
    localize->SetTerm(std::move(*term));
  }
  return SetCancelable(cancelable);
}

ModalOverlay& ModalOverlay::InitializeNonLocalized(std::string titleText, std::string messageText,
                                                   bool cancelable) {
  Log::Info("The player reads: {}", messageText);
  // The localisers would put their own terms back over plain texts.
  if (titleLocalize) titleLocalize->SetEnabled(false);
  if (messageLocalize) messageLocalize->SetEnabled(false);
  if (title) title->SetText(std::move(titleText));
  if (message) message->SetText(std::move(messageText));
  return SetCancelable(cancelable);
}

ModalOverlay& ModalOverlay::InitializeOKOnly(std::string titleTerm, std::string messageTerm,
                                             ButtonWidget::ClickAction okAction) {
  Initialize(std::move(titleTerm), std::move(messageTerm), false);
  AddOKButton(std::move(okAction));
  return *this;
}

ModalOverlay& ModalOverlay::InitializeOKCancel(std::string titleTerm, std::string messageTerm,
                                               ButtonWidget::ClickAction okAction) {
  Initialize(std::move(titleTerm), std::move(messageTerm), true);
  AddOKButton(std::move(okAction));
  return *this;
}

ModalOverlay& ModalOverlay::InitializeTextInput(std::string titleTerm, std::string messageTerm,
                                                std::string placeholderText,
                                                InputHandler inputHandler, bool cancelable) {
  if (inputField) {
    inputField->sceneObject->SetActive(true);
    if (const Ref<Text> placeholder = inputField->placeholder.As<Text>())
      placeholder->SetText(std::move(placeholderText));
    // `OnReturned` removes this again; otherwise a reused dialog would handle one submit several
    // times.
    inputField->onSubmit.Add(this, &Self::OnInputSubmitted);
  }
  Initialize(std::move(titleTerm), std::move(messageTerm), cancelable);
  // The text is read when OK is pressed, not when the dialog is set up. Without a field the
  // handler gets an empty string, and without a handler the answer is false, so OK leaves the
  // dialog open.
  inputOkButton =
      AddOKButton({this, [this, handler = std::move(inputHandler)] {
                     return handler && handler(inputField ? inputField->GetText() : std::string());
                   }});
  return *this;
}

void ModalOverlay::OnInputSubmitted() {
  // Return gave the keyboard back; the handler decides, as OK's press would.
  if (inputOkButton) inputOkButton->OnButtonClickedHandler();
  // If the handler refused the text the dialog is still open, and the player can go on typing.
  // After an accepted text it is closing and must not take the focus back.
  if (inputField && inputField->sceneObject->IsActiveInHierarchy() && IsOpen())
    inputField->SetFocus(true);
}

ModalOverlay& ModalOverlay::SetCancelable(bool cancelable) {
  if (cancelable) {
    // `nullAction` answers true, which is all the wrapper in `AddButton` needs to close the
    // dialog. Passing false later turns off the listener but does not remove a button already
    // added.
    const Ref<ButtonWidget> cancel = AddButton("UI/COMMON/CANCEL", nullAction);
    cancel->SetSuccessAudio(dismissAudio);
    cancelButton = cancel->Navigable();
  }
  if (cancelListener) cancelListener->SetEnabled(cancelable);
  return *this;
}

Ref<ButtonWidget> ModalOverlay::AddCancelButton() {
  // `SetCancelable` returns the dialog for chaining, so the new button is found again by the
  // navigable it stored in `cancelButton`.
  SetCancelable(true);
  for (const Ref<ButtonWidget>& button : widgetParent->GetComponentsInChildren<ButtonWidget>()) {
    if (button->Navigable() == cancelButton) return button;
  }
  return {};
}

Ref<ButtonWidget> ModalOverlay::AddOKButton(ButtonWidget::ClickAction action) {
  // An empty action would make the wrapper in `AddButton` answer false and the button would never
  // close the dialog, so `nullAction` takes its place.
  return AddButton("UI/COMMON/OK", action ? std::move(action) : nullAction);
}

Ref<ButtonWidget> ModalOverlay::AddButton(std::string labelLocTerm,
                                          ButtonWidget::ClickAction action,
                                          Ref<Transform> overrideParentTransform,
                                          Ref<ButtonWidget> overrideButtonTemplate) {
  ButtonWidget::ClickAction closing{this, [this, action = std::move(action)] {
                                      // A false answer is handed back to the button and the dialog
                                      // stays open, for example when an input handler rejects the
                                      // text.
                                      if (!action || !action()) return false;
                                      Dismiss();
                                      return true;
                                    }};
  // The qualified call reaches the base version; an unqualified one would come back to this
  // override.
  return GeneratedMenu::AddButton(std::move(labelLocTerm), std::move(closing),
                                  overrideParentTransform, overrideButtonTemplate);
}

ModalOverlay& ModalOverlay::SetCloseAction(Action<> action) {
  closeAction = std::move(action);
  return *this;
}

ModalOverlay& ModalOverlay::SetOpenAudio(SoundEventReference audio) {
  openAudio = std::move(audio);
  return *this;
}

ModalOverlay& ModalOverlay::SetDefaultNavigable(Ref<IUINavigable> navigable) {
  defaultNavigable = navigable;
  return *this;
}

bool ModalOverlay::Dismiss() {
  const Ref<UIManager> manager = UIManager::Instance();
  // Off the stack, `CloseMenu` is not called, so the close action is not run and no further return
  // is scheduled from here.
  if (manager && manager->StackContains(*this)) CloseMenu();
  return true;
}

void ModalOverlay::HandleClickOff() { HandleBackButton(); }

void ModalOverlay::CloseMenu() {
  if (closeAction) {
    // The field is emptied before the call, so an action that itself leads to `CloseMenu` does not
    // run twice, and the next user of this dialog does not inherit it.
    const Action<> action = std::exchange(closeAction, {});
    action();
  }
  // The return is delayed because `OnReturned` destroys the buttons, and the click of one of them
  // may be what is running now.
  CallAfter(0.5f, &Self::InvokeReturn);
  GeneratedMenu::CloseMenu();
}

// The caller's choice comes first. With a cancel button present, the first other navigable is
// preferred, so a dialog with Cancel and OK starts on OK although Cancel was added before it.
Ref<IUINavigable> ModalOverlay::GetDefaultNavigable() {
  if (defaultNavigable) return defaultNavigable;
  if (!cancelButton) return GeneratedMenu::GetDefaultNavigable();
  // Buttons are added after the menu has opened, so the list has to be gathered again.
  RefreshNavigables();
  for (const Ref<IUINavigable>& navigable : Navigables()) {
    if (navigable && navigable != cancelButton) return navigable;
  }
  return cancelButton;
}

void ModalOverlay::OnGainedFocus() {
  GeneratedMenu::OnGainedFocus();
  if (visibility) visibility->SetVisible(true);
}

void ModalOverlay::OnLostFocus() {
  GeneratedMenu::OnLostFocus();
  if (visibility) visibility->SetVisible(false);
}

void ModalOverlay::Update() {
  GeneratedMenu::Update();
  // Plays once per use, on the first update and not in `OnRemoved`, so that a `SetOpenAudio` in
  // the caller's chain still counts.
  if (!std::exchange(playedAudio, true)) SoundWrapper::PostEvent(openAudio);
}

void ModalOverlay::OnCancelAction() {
  Dismiss();
  // The pad's action does not press the cancel button, so the sound is posted here.
  SoundWrapper::PostEvent(dismissAudio);
}

void ModalOverlay::SetPool() {
  MaybeInitialize();
  visibility = GetComponent<IUIVisibility>();
  if (visibility) visibility->SetVisible(false, true);
  cancelListener = GetComponent<UIActionListener>();
  if (cancelListener) {
    cancelListener->action = EUIPadAction::Cancel;
    // Subscribed during pool setup and not in `OnRemoved`, which runs for each use and would add
    // it again.
    cancelListener->onActionRecieved.Add(this, &Self::OnCancelAction);
  }
  sceneObject->SetActive(false);
}

void ModalOverlay::OnRemoved() {
  sceneObject->SetActive(true);
  OpenMenu();
  if (visibility) visibility->SetVisible(true);
  // Indices start at 0: among three siblings the last is 2, and the last one is drawn in front.
  transform->SetSiblingIndex(static_cast<int>(transform->Parent()->ChildCount()) - 1);
  // Sounds, buttons and flags set by the previous caller must not carry over to this one.
  openAudio = defaultOpenAudio;
  dismissAudio = defaultDismissAudio;
  playedAudio = false;
  cancelButton = {};
  defaultNavigable = {};
}

void ModalOverlay::OnReturned() {
  ClearWidgets();
  inputOkButton = {};
  if (inputField) {
    inputField->onSubmit.RemoveAllOf(this);
    inputField->sceneObject->SetActive(false);
  }
  sceneObject->SetActive(false);
}

DECLARE(ModalOverlayPool) {}

Ref<ModalOverlay> ModalOverlayPool::GetInstance() {
  // Throws rather than returning null, so callers can chain on the result without a check.
  if (!pool.IsInitialized()) throw std::logic_error("there is no pool of dialogs");
  return pool.GetInstance();
}

void ModalOverlayPool::OnGameAwake() {
  // Waiting dialogs are inactive, so a search of active objects alone would miss them.
  pool = LocalPool<ModalOverlay>(GetComponentsInChildren<ModalOverlay>(Inactive::Include));
  pool.ExpandTo(2);
}

void ModalOverlayPool::OnDestroy() {
  // The pool is static and may by now hold the dialogs of another `ModalOverlayPool`; it is
  // emptied only if its template lies below this object.
  if (pool.Reference() && pool.Reference()->transform->IsChildOf(*transform)) pool = {};
}

}  // namespace skerwind

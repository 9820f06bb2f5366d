/*
 * Gives a menu control its label, its sounds and its per-update callbacks, whatever kind of value
 * a subclass shows. Initialize sets the label, finds the navigable and then hands the finished
 * widget to its decorators, while SlaveUpdate later runs the callbacks that the menu has stored.
 */
#include "game/uikit/widgets/widget.h"

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "game/foundation/audio/sound_id.h"
#include "game/input/menus/ui_interactable.h"
#include "game/input/menus/ui_navigable.h"

namespace skerwind {

DECLARE(Widget) { FIELDS(label, localize); }

Widget& Widget::Initialize(std::string term) {
  SetLabel(std::move(term));
  navigable = GetComponentInChildren<IUINavigable>(Inactive::Include);
  // Comes last, because a decorator may ask the widget for its label or navigable.
  for (const Ref<IWidgetInit>& decorator : GetComponentsInChildren<IWidgetInit>(Inactive::Include))
    decorator->OnWidgetInit(*this);
  return *this;
}

Widget& Widget::SetLabel(std::string term) {
  if (!localize) return *this;
  localize->SetTerm(std::move(term));
  // A plain text set earlier has switched this off, so a new term has to switch it on again.
  localize->SetEnabled(true);
  return *this;
}

Widget& Widget::SetNonLocalizedLabel(std::string text) {
  if (!localize) return *this;
  localize->SetEnabled(false);
  if (label) label->SetText(std::move(text));
  return *this;
}

Widget& Widget::SetSuccessAudio(SoundEventReference audio) {
  successAudio = std::move(audio);
  return *this;
}

Widget& Widget::SetFailAudio(SoundEventReference audio) {
  failAudio = std::move(audio);
  return *this;
}

Widget& Widget::SetHoverAudio(SoundEventReference audio) {
  if (const Ref<UIInteractable> interactable = GetComponent<UIInteractable>())
    interactable->SetHoverAudio(std::move(audio));
  return *this;
}

Widget& Widget::SetVisibilityCallback(Delegate<bool()> callback) {
  visibilityCallback = std::move(callback);
  return *this;
}

Widget& Widget::SetUpdateAction(Action<> action) {
  updateAction = std::move(action);
  return *this;
}

SoundEventReference Widget::SuccessAudio() const {
  // An empty name means that no sound was set. The default is asked for at each call and not
  // stored.
  return successAudio.Name().empty() ? SoundID::UiButtonClick() : successAudio;
}

SoundEventReference Widget::FailAudio() const {
  return failAudio.Name().empty() ? SoundID::uiError : failAudio;
}

void Widget::SlaveUpdate() {
  // Without a callback the object's state is left alone. The update action runs even when the
  // callback has just hidden the widget.
  if (visibilityCallback) sceneObject->SetActive(visibilityCallback());
  if (updateAction) updateAction();
}

}  // namespace skerwind

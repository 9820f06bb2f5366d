/*
 * Turns calls such as "add a button" into rows copied from templates. Each call goes through
 * `AddRow`, which picks the parent, makes the copy and subscribes it to `slaveUpdates`; the row is
 * then given its label and functions. Bool choices are built as multi-select rows whose functions
 * translate between bool and int. `ClearWidgets` undoes this by destroying the rows and emptying
 * the event, and the base `Initialize` starts with it.
 */
#include "game/uikit/menus/generated_menu.h"

#include "engine/core/reflect.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/foundation/scene/transform_extensions.h"

namespace skerwind {

// Only the parent and the templates are listed; `slaveUpdates` and `initialized` are state of the
// running menu.
DECLARE(GeneratedMenu) {
  FIELDS(widgetParent, textButtonTemplate, textIconButtonTemplate, boolWidgetTemplate,
         intWidgetTemplate, multiSelectWidgetTemplate);
}

void GeneratedMenu::MaybeInitialize() {
  if (initialized) return;
  Initialize();
  // Set only after `Initialize` returns. If a missing template or parent makes `AddRow` throw, the
  // flag stays false and the next hook tries again, starting from `ClearWidgets`. For the same
  // reason `Initialize` must not call `MaybeInitialize`, which would enter it again.
  initialized = true;
}

// Shared path for rows with one getter and one setter of the widget's own types. The body stands
// in this source file, so a new widget type must be used with it here; `AddRow` has its body in
// the header and can be used by subclasses elsewhere.
template <class W>
Ref<W> GeneratedMenu::AddValueRow(Ref<W> widgetTemplate, std::string labelLocTerm,
                                  typename W::Getter getAction, typename W::Setter setAction,
                                  Ref<Transform> overrideParent) {
  const Ref<W> row = AddRow(widgetTemplate, overrideParent);
  row->Initialize(std::move(labelLocTerm), std::move(getAction), std::move(setAction));
  return row;
}

Ref<ButtonWidget> GeneratedMenu::AddButton(std::string labelLocTerm,
                                           ButtonWidget::ClickAction action,
                                           Ref<Transform> overrideParentTransform,
                                           Ref<ButtonWidget> overrideButtonTemplate) {
  // An empty override falls back to the menu's template; if that is empty too, `AddRow` throws
  // before anything is created.
  const Ref<ButtonWidget> button =
      AddRow(overrideButtonTemplate ? overrideButtonTemplate : textButtonTemplate,
             overrideParentTransform);
  button->Initialize(std::move(labelLocTerm), std::move(action));
  return button;
}

// This overload goes straight to `AddRow` and not through the text version, so a subclass that
// overrides one of them does not change the other.
Ref<ButtonWidget> GeneratedMenu::AddButton(std::string labelLocTerm,
                                           ButtonWidget::ClickAction action, Ref<Sprite> icon,
                                           Ref<Transform> overrideParentTransform,
                                           Ref<IconButtonWidget> overrideButtonTemplate) {
  const Ref<IconButtonWidget> button =
      AddRow(overrideButtonTemplate ? overrideButtonTemplate : textIconButtonTemplate,
             overrideParentTransform);
  button->Initialize(std::move(labelLocTerm), std::move(action), icon);
  return button;
}

Ref<BoolWidget> GeneratedMenu::AddBoolWidget(std::string labelLocTerm, BoolWidget::Getter getAction,
                                             BoolWidget::Setter setAction,
                                             Ref<Transform> overrideParentTransform) {
  return AddValueRow(boolWidgetTemplate, std::move(labelLocTerm), std::move(getAction),
                     std::move(setAction), overrideParentTransform);
}

Ref<IntWidget> GeneratedMenu::AddIntWidget(std::string labelLocTerm, IntWidget::Getter getAction,
                                           IntWidget::Setter setAction,
                                           Ref<Transform> overrideParentTransform) {
  return AddValueRow(intWidgetTemplate, std::move(labelLocTerm), std::move(getAction),
                     std::move(setAction), overrideParentTransform);
}

// The getter and setter deal in an int that stands for the choice, not in its text.
Ref<MultiSelectWidget> GeneratedMenu::AddMultiSelectWidget(std::string labelLocTerm,
                                                           std::vector<std::string> values,
                                                           bool wantsLocalizedValues,
                                                           IntWidget::Getter getAction,
                                                           IntWidget::Setter setAction,
                                                           Ref<Transform> overrideParentTransform) {
  const Ref<MultiSelectWidget> row = AddRow(multiSelectWidgetTemplate, overrideParentTransform);
  row->SetValues(std::move(values), wantsLocalizedValues);
  row->Initialize(std::move(labelLocTerm), std::move(getAction), std::move(setAction));
  return row;
}

Ref<MultiSelectWidget> GeneratedMenu::AddOnOffWidget(std::string labelLocTerm,
                                                     BoolWidget::Getter getAction,
                                                     BoolWidget::Setter setAction,
                                                     Ref<Transform> overrideParentTransform) {
  return AddBoolChoice(std::move(labelLocTerm), false, std::move(getAction), std::move(setAction),
                       overrideParentTransform);
}

Ref<MultiSelectWidget> GeneratedMenu::AddYesNoWidget(std::string labelLocTerm,
                                                     BoolWidget::Getter getAction,
                                                     BoolWidget::Setter setAction,
                                                     Ref<Transform> overrideParentTransform) {
  return AddBoolChoice(std::move(labelLocTerm), true, std::move(getAction), std::move(setAction),
                       overrideParentTransform);
}

// Keeps the order of `AddMultiSelectWidget`: the two choices are stored first, then the row is
// initialised.
Ref<MultiSelectWidget> GeneratedMenu::AddBoolChoice(std::string labelLocTerm, bool yesNo,
                                                    BoolWidget::Getter getAction,
                                                    BoolWidget::Setter setAction,
                                                    Ref<Transform> overrideParent) {
  const Ref<MultiSelectWidget> row = AddRow(multiSelectWidgetTemplate, overrideParent);
  yesNo ? row->SetYesNo() : row->SetOnOff();
  // A missing getter reads as 0, the "off" or "no" choice. The lambda owns the moved function, so
  // it stays usable after this call returns.
  const auto read = [getAction = std::move(getAction)] { return getAction && getAction() ? 1 : 0; };
  // Choice 0 is written as false and 1 as true. The setter's own answer is passed on to the row,
  // and a missing setter answers false.
  const auto write = [setAction = std::move(setAction)](int value) {
    return setAction && setAction(value != 0);
  };
  row->Initialize(std::move(labelLocTerm), IntWidget::Getter(row, read),
                  IntWidget::Setter(row, write));
  return row;
}

// Reaches the widgets through the hierarchy and not through `slaveUpdates`, so it also finds those
// that were not made by `AddRow`. A null parent is ignored.
void GeneratedMenu::ForceUpdateAll(Ref<Transform> parent) {
  if (!parent) return;
  for (const Ref<Widget>& widget : parent->GetComponentsInChildren<Widget>()) widget->ForceUpdate();
}

void GeneratedMenu::ClearWidgets() {
  if (widgetParent) DestroyChildren(widgetParent);
  // The subscriptions hold references to the rows just destroyed, so they must go too, or the next
  // frame would still call them. This also drops the updates of rows under an override parent,
  // although only children of `widgetParent` are destroyed. `initialized` is left alone, so
  // clearing does not cause a rebuild.
  slaveUpdates.Clear();
}

}  // namespace skerwind

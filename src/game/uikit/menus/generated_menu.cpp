#include "game/uikit/menus/generated_menu.h"

#include "engine/core/reflect.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/foundation/scene/transform_extensions.h"

namespace skerwind {

DECLARE(GeneratedMenu) { FIELDS(widgetParent, textButtonTemplate, textIconButtonTemplate); }

void GeneratedMenu::MaybeInitialize() {
  if (initialized) return;
  Initialize();
  initialized = true;
}

template <class W>
Ref<W> GeneratedMenu::AddRow(Ref<W> widgetTemplate, Ref<Transform> overrideParent) {
  const Ref<Transform> parent = overrideParent ? overrideParent : widgetParent;
  if (!parent) throw std::logic_error(fmt::format("{} has no parent for its rows", Name()));
  if (!widgetTemplate) throw std::logic_error(fmt::format("{} lacks a row template", Name()));
  const Ref<W> row = InstantiateChild(parent, widgetTemplate);
  return row;
}

Ref<ButtonWidget> GeneratedMenu::AddButton(std::string labelLocTerm,
                                           ButtonWidget::ClickAction action,
                                           Ref<Transform> overrideParentTransform,
                                           Ref<ButtonWidget> overrideButtonTemplate) {
  const Ref<ButtonWidget> button =
      AddRow(overrideButtonTemplate ? overrideButtonTemplate : textButtonTemplate,
             overrideParentTransform);
  button->Initialize(std::move(labelLocTerm), std::move(action));
  slaveUpdates.Add(button.Get(), [button] { button->SlaveUpdate(); });
  return button;
}

Ref<ButtonWidget> GeneratedMenu::AddButton(std::string labelLocTerm,
                                           ButtonWidget::ClickAction action, Ref<Sprite> icon,
                                           Ref<Transform> overrideParentTransform,
                                           Ref<IconButtonWidget> overrideButtonTemplate) {
  const Ref<IconButtonWidget> button =
      AddRow(overrideButtonTemplate ? overrideButtonTemplate : textIconButtonTemplate,
             overrideParentTransform);
  button->Initialize(std::move(labelLocTerm), std::move(action), icon);
  slaveUpdates.Add(button.Get(), [button] { button->SlaveUpdate(); });
  return button;
}

void GeneratedMenu::ForceUpdateAll(Ref<Transform> parent) {
  if (!parent) return;
  for (const Ref<Widget>& widget : parent->GetComponentsInChildren<Widget>()) widget->ForceUpdate();
}

void GeneratedMenu::ClearWidgets() {
  if (widgetParent) DestroyChildren(widgetParent);
  slaveUpdates.Clear();
}

}  // namespace skerwind

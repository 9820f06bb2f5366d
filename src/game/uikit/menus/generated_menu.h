#pragma once

#include <string>

#include "game/foundation/scene/scene_object_extensions.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/input/menus/ui_menu.h"
#include "game/uikit/widgets/bool_widget.h"
#include "game/uikit/widgets/button_widget.h"
#include "game/uikit/widgets/multi_select_widget.h"

namespace engine {
class Sprite;
}

namespace skerwind {

/// A menu whose rows are made in code: a subclass overrides `Initialize` and adds buttons, each a
/// copy of the template on the menu, so that every such menu has one look. It runs the rows' own
/// updates when it comes on and every frame.
class GeneratedMenu : public UIMenu, public IGameSetup {
 public:
  REFLECT(GeneratedMenu, UIMenu);

  void OnGameAwake() override { MaybeInitialize(); }
  void OnCreate() override { MaybeInitialize(); }
  /// Builds the menu once, whichever hook comes first.
  void MaybeInitialize();
  /// Here it only clears; subclasses call it first and then add their rows.
  virtual void Initialize() { ClearWidgets(); }

  /// A copy of `textButtonTemplate`, or of the override, as the last child of the override parent
  /// or else of `widgetParent`.
  virtual Ref<ButtonWidget> AddButton(std::string labelLocTerm, ButtonWidget::ClickAction action,
                                      Ref<Transform> overrideParentTransform = {},
                                      Ref<ButtonWidget> overrideButtonTemplate = {});
  virtual Ref<ButtonWidget> AddButton(std::string labelLocTerm, ButtonWidget::ClickAction action,
                                      Ref<Sprite> icon, Ref<Transform> overrideParentTransform = {},
                                      Ref<IconButtonWidget> overrideButtonTemplate = {});

  /// Copies of the value templates, set up with the row's label and the functions that read and
  /// write its value. A number's range is set by the caller afterwards.
  virtual Ref<BoolWidget> AddBoolWidget(std::string labelLocTerm, BoolWidget::Getter getAction,
                                        BoolWidget::Setter setAction,
                                        Ref<Transform> overrideParentTransform = {});
  virtual Ref<IntWidget> AddIntWidget(std::string labelLocTerm, IntWidget::Getter getAction,
                                      IntWidget::Setter setAction,
                                      Ref<Transform> overrideParentTransform = {});
  /// The choices are stored before the row is set up, so that its carousel finds them.
  virtual Ref<MultiSelectWidget> AddMultiSelectWidget(std::string labelLocTerm,
                                                      std::vector<std::string> values,
                                                      bool wantsLocalizedValues,
                                                      IntWidget::Getter getAction,
                                                      IntWidget::Setter setAction,
                                                      Ref<Transform> overrideParentTransform = {});
  /// A choice between "off" and "on" over a bool value.
  virtual Ref<MultiSelectWidget> AddOnOffWidget(std::string labelLocTerm,
                                                BoolWidget::Getter getAction,
                                                BoolWidget::Setter setAction,
                                                Ref<Transform> overrideParentTransform = {});
  /// A choice between "no" and "yes" over a bool value.
  virtual Ref<MultiSelectWidget> AddYesNoWidget(std::string labelLocTerm,
                                                BoolWidget::Getter getAction,
                                                BoolWidget::Setter setAction,
                                                Ref<Transform> overrideParentTransform = {});

  /// Every widget on an active object at or below `parent`.
  static void ForceUpdateAll(Ref<Transform> parent);
  virtual void ForceUpdateAll() { ForceUpdateAll(widgetParent); }
  /// Destroys what lies below `widgetParent`, and forgets every row's update.
  virtual void ClearWidgets();

  void OnEnable() override { slaveUpdates(); }
  void Update() override { slaveUpdates(); }

  Ref<Transform> widgetParent;
  Ref<ButtonWidget> textButtonTemplate;
  Ref<IconButtonWidget> textIconButtonTemplate;
  Ref<BoolWidget> boolWidgetTemplate;
  Ref<IntWidget> intWidgetTemplate;
  Ref<MultiSelectWidget> multiSelectWidgetTemplate;
  Event<> slaveUpdates;
  bool initialized = false;

 protected:
  /// Makes the row's copy and takes its update.
  template <class W>
  Ref<W> AddRow(Ref<W> widgetTemplate, Ref<Transform> overrideParent);
  template <class W>
  Ref<W> AddValueRow(Ref<W> widgetTemplate, std::string labelLocTerm, typename W::Getter getAction,
                     typename W::Setter setAction, Ref<Transform> overrideParent);
  /// A two-choice row over a bool value: its choice 1 is true.
  Ref<MultiSelectWidget> AddBoolChoice(std::string labelLocTerm, bool yesNo,
                                       BoolWidget::Getter getAction, BoolWidget::Setter setAction,
                                       Ref<Transform> overrideParent);
};

template <class W>
Ref<W> GeneratedMenu::AddRow(Ref<W> widgetTemplate, Ref<Transform> overrideParent) {
  const Ref<Transform> parent = overrideParent ? overrideParent : widgetParent;
  if (!parent) throw std::logic_error(fmt::format("{} has no parent for its rows", Name()));
  if (!widgetTemplate) throw std::logic_error(fmt::format("{} lacks a row template", Name()));
  const Ref<W> row = InstantiateChild(parent, widgetTemplate);
  slaveUpdates.Add(row.Get(), [row] { row->SlaveUpdate(); });
  return row;
}

}  // namespace skerwind

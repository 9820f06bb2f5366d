#pragma once

#include <string>

#include "game/gameflow/game_setup_hook.h"
#include "game/input/menus/ui_menu.h"
#include "game/uikit/widgets/button_widget.h"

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
  Event<> slaveUpdates;
  bool initialized = false;

 protected:
  /// Makes the row's copy and takes its update.
  template <class W>
  Ref<W> AddRow(Ref<W> widgetTemplate, Ref<Transform> overrideParent);
};

}  // namespace skerwind

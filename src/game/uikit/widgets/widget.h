#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/prelude.h"

namespace engine {
class Localize;
class Text;
}  // namespace engine

namespace skerwind {

class IUINavigable;

/// One labelled control that a menu builds in code. It owns its label, finds the control's
/// navigable, and carries the sounds that its subclass posts. Setters return the widget, so that a
/// menu can chain them as it builds a row.
class Widget : public Component {
 public:
  REFLECT(Widget, Component);

  /// Something under a widget that presents it, set up once the widget is.
  class IWidgetInit {
   public:
    virtual ~IWidgetInit() = default;
    virtual void OnWidgetInit(Widget& widget) = 0;
  };

  /// Sets the label, finds the navigable, and sets up the decorators below, inactive ones too.
  Widget& Initialize(std::string term);
  /// These two do nothing without `localize`.
  Widget& SetLabel(std::string term);
  Widget& SetNonLocalizedLabel(std::string text);
  Widget& SetSuccessAudio(SoundEventReference audio);
  Widget& SetFailAudio(SoundEventReference audio);
  /// Does nothing without an interactable.
  Widget& SetHoverAudio(SoundEventReference audio);
  /// Whether the widget's object is on, asked at every slave update.
  Widget& SetVisibilityCallback(Delegate<bool()> callback);
  Widget& SetUpdateAction(Action<> action);

  Ref<IUINavigable> Navigable() const { return navigable; }
  void SetNavigable(Ref<IUINavigable> value) { navigable = value; }
  /// Its own, or the click of the controller used last.
  SoundEventReference SuccessAudio() const;
  SoundEventReference FailAudio() const;

  /// Its menu calls it when it is switched on and every frame. A widget that hides itself stays
  /// with its menu, so that the callback can show it again.
  virtual void SlaveUpdate();
  /// Shows the bound value afresh.
  virtual void ForceUpdate() {}

  void OnEnable() override { ForceUpdate(); }

  Ref<Text> label;
  Ref<Localize> localize;

 private:
  Ref<IUINavigable> navigable;
  SoundEventReference successAudio;
  SoundEventReference failAudio;
  Delegate<bool()> visibilityCallback;
  Action<> updateAction;
};

}  // namespace skerwind

#pragma once

#include "game/foundation/audio/sound_wrapper.h"
#include "game/input/menus/ui_navigable.h"
#include "game/uikit/widgets/widget.h"

namespace skerwind {

/// A widget for a value that lives elsewhere, and that it reads and writes through two functions.
/// Every change goes through the setter and every display reads the getter; decorators follow the
/// two events. Setting the value that is already current counts as a failure.
template <class T>
class ValueWidget : public Widget {
 public:
  using Getter = Delegate<T()>;
  using Setter = Delegate<bool(T)>;  ///< Answers whether it took the value.

  /// The decorators are set up before the getter is stored, so one that reads the value then
  /// reads the default. Left and right on the widget's own navigable step it.
  ValueWidget& Initialize(std::string term, Getter getter, Setter setter) {
    Widget::Initialize(std::move(term));
    getAction = std::move(getter);
    setAction = std::move(setter);
    if (const Ref<UINavigable> own = GetComponent<UINavigable>();
        own && !std::exchange(listensToNavigation, true)) {
      own->onConsumedNavigation.Add(this, &ValueWidget::OnConsumedNavigation);
    }
    return *this;
  }

  T GetValue() const { return getAction ? getAction() : T{}; }

  /// Posts the failure sound for the current value or a refusal; on success posts the success
  /// sound and raises `onValueChanged`.
  void SetValueHandler(T newValue) {
    if (newValue == GetValue() || !setAction || !setAction(newValue)) {
      SoundWrapper::PostEvent(FailAudio());
      return;
    }
    SoundWrapper::PostEvent(SuccessAudio());
    onValueChanged(newValue);
  }

  void ForceUpdate() override {
    Widget::ForceUpdate();
    onForceUpdate(GetValue());
  }

  /// A value without an order cannot step.
  virtual void DecrementHandler() { SoundWrapper::PostEvent(FailAudio()); }
  virtual void IncrementHandler() { SoundWrapper::PostEvent(FailAudio()); }

  Getter getAction;
  Setter setAction;
  Event<T> onValueChanged;  ///< With the value that the setter took.
  Event<T> onForceUpdate;   ///< With the getter's value, changed or not.

 private:
  /// Only the sign of the horizontal part counts.
  void OnConsumedNavigation(Vec2 direction) {
    if (direction.x < 0) DecrementHandler();
    if (direction.x > 0) IncrementHandler();
  }

  bool listensToNavigation = false;
};

}  // namespace skerwind

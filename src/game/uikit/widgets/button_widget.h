#pragma once

#include <vector>

#include "game/uikit/widgets/widget.h"

namespace engine {
class CanvasImage;
class Sprite;
}  // namespace engine

namespace skerwind {

/// A widget whose click runs its action. The action answers whether it did something, and the
/// click sounds the success or the failure accordingly.
class ButtonWidget : public Widget {
 public:
  REFLECT(ButtonWidget, Widget);

  using ClickAction = Delegate<bool()>;

  /// The handlers of a click. Each runs in turn; the last one that runs answers for them all.
  class Action {
   public:
    void Add(ClickAction handler) { handlers.push_back(std::move(handler)); }
    /// Removes the last equal handler, if there is one.
    void Remove(const ClickAction& handler);
    void Clear() { handlers.clear(); }
    /// False with no handler that can run.
    explicit operator bool() const;
    bool operator()() const;

   private:
    std::vector<ClickAction> handlers;
  };

  /// Replaces every handler of `action` by the one given; also listens to the clickable on its
  /// object.
  ButtonWidget& Initialize(std::string term, ClickAction action);

  /// What a click does.
  void OnButtonClickedHandler();

  Action action;

 private:
  bool listening = false;
};

/// A button with an icon beside its label.
class IconButtonWidget : public ButtonWidget {
 public:
  REFLECT(IconButtonWidget, ButtonWidget);

  IconButtonWidget& Initialize(std::string term, ClickAction action, Ref<Sprite> icon);
  IconButtonWidget& SetIcon(Ref<Sprite> icon);

  Ref<CanvasImage> image;
};

}  // namespace skerwind

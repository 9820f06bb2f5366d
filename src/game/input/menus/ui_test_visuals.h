#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/input/menus/ui_interactable.h"
#include "game/prelude.h"

namespace engine {
class Graphic;
}

namespace skerwind {

/// The plain look of a control that has no animator of its own: it tints a graphic by the state of
/// the clickable beside it, fading between the four colours.
class UITestVisuals : public Component {
 public:
  REFLECT(UITestVisuals, Component);

  void SetColor(UIInteractable::State state) { SetColor(GetTargetColor(state)); }
  void SetColor(Color color);
  void DoFade(UIInteractable::State state);
  /// Takes effect in its first frame, and lands on the colour a frame after the time is up.
  Routine<> FadeTo(Color target, float seconds);
  Color GetTargetColor(UIInteractable::State state) const;
  /// In unscaled seconds.
  static float GetTransitionTime(UIInteractable::State state);

  void OnCreate() override;
  void OnEnable() override;

  Ref<Graphic> targetGraphic;  ///< Else the first graphic at or below it.
  Color normalColor = kWhite;
  Color hoverColor{0.9f, 0.9f, 0.9f, 1};
  Color focusColor{0.7f, 0.7f, 0.7f, 1};
  Color pointerDownColor{0.7f, 0.7f, 0.7f, 1};

 private:
  static inline DebugChannelGroup dbgGroup{"chn", EVerbosity::Quiet, 0};

  void OnStateChanged(UIInteractable::State state);

  Ref<UIClickable> clickable;
};

/// Turns the stick directions that a navigable keeps for itself into steps of one, up or down.
class UITweakHandler : public Component {
 public:
  REFLECT(UITweakHandler, Component);

  /// +1 above 0, else -1.
  static int ToInt(float value) { return value > 0 ? 1 : -1; }

  void OnCreate() override;
  void OnDestroy() override;

  Event<> onHorizontalDecrementEvent;
  Event<> onHorizontalIncrementEvent;
  Event<int> onHorizontalChange;
  Event<> onVerticalDecrementEvent;
  Event<> onVerticalIncrementEvent;
  Event<int> onVerticalChange;

 private:
  void OnConsumedNavigation(Vec2 direction);
};

}  // namespace skerwind

#pragma once

#include "engine/core/component.h"
#include "engine/input/controller.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/prelude.h"

namespace engine {
class CanvasImage;
class Graphic;
class RectTransform;
}  // namespace engine

namespace skerwind {

class DistanceFieldSettings;
class NewGameHeroSelector;
class PolygonMask;
class PolygonStyle;
class UIMenu;
class UINavigable;

/// Whether the new-game screen shows its pad look: a pad is in use, or the game runs on a Switch.
bool GamepadOrSwitch();

/// The pad's two tab buttons beside the new-game panel, shown while a pad is in use.
class NewGameNavigationBar : public Component, public IGameSetup {
 public:
  REFLECT(NewGameNavigationBar, Component);

  void OnGameAwake() override;
  void Update() override { stateRoot.Update(); }

  Ref<CanvasImage> leftTab;
  Ref<CanvasImage> rightTab;

 private:
  void Evaluate();

  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> visible;
};

/// Lifts a hero card while it has the pad's focus, and shows an arrow under it while a pad is in
/// use.
class NewGamePanelAnimator : public Component, public IGameSetup {
 public:
  REFLECT(NewGamePanelAnimator, Component);

  void OnGameAwake() override;
  void Update() override { stateRoot.Update(); }
  void OnDisable() override;

  float travel = 25;  ///< Canvas units that the card rises.
  Ref<Graphic> arrowGraphic;

 private:
  void Evaluate();
  void WriteArrow();

  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> up;
  Shared<AnimatedState> arrow;
  Ref<UIMenu> menu;
  float restY = 0;
  float arrowY = 0;
};

/// A hero card's tab: it peeks out by `peekSize` until the card is hovered, focused or on a touch
/// screen, when it expands to its full size; its images ring with the focus and pop under the
/// pointer.
class NewGameTabAnimator : public Component {
 public:
  REFLECT(NewGameTabAnimator, Component);

  static inline const SoundEventReference tabAnimate{"UI/Menu/NewGameTabs"};

  /// Once, by the card.
  void Init(Ref<NewGameHeroSelector> card);
  void SetUpHover(const Ref<DistanceFieldSettings>& image);
  void Update() override { stateRoot.Update(); }
  void OnDisable() override;

  bool Expanded() const { return expanded && expanded->IsActive(); }

  Ref<UINavigable> navigable;
  Ref<DistanceFieldSettings> mainImage;
  Ref<DistanceFieldSettings> secondaryImage;
  Ref<DistanceFieldSettings> focusImage;
  Ref<RectTransform> expandTransform;
  Vec2 peekSize{25, 0};

 private:
  void ApplySize();
  void EvaluateExpand();

  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> focus;
  Shared<AnimatedState> visible;
  Shared<AnimatedState> expanded;
  Ref<NewGameHeroSelector> card;
  Vec2 expansion{0};
  float defaultFraction = 0.5f;
};

/// Gives a choice row of the new-game panel the panel's own plate and arrows.
class MultiSelectWidgetStyleOverrider : public Component {
 public:
  REFLECT(MultiSelectWidgetStyleOverrider, Component);

  /// Each given style goes on its polygons; a missing one is skipped.
  void SetStyles(Ref<PolygonStyle> background, Ref<PolygonStyle> arrowStyle,
                 Ref<PolygonStyle> arrowShade);
  void OnCreate() override;

  Ref<PolygonMask> backgroundPolygon;
  Ref<PolygonMask> leftArrowPolygon;
  Ref<PolygonMask> rightArrowPolygon;
  Ref<PolygonMask> leftArrowShade;
  Ref<PolygonMask> rightArrowShade;
  /// The looks that the layout gives the row.
  Ref<PolygonStyle> backgroundStyle;
  Ref<PolygonStyle> arrowStyle;
  Ref<PolygonStyle> arrowShadeStyle;
};

}  // namespace skerwind

#pragma once

#include <vector>

#include "engine/canvas/canvas_element.h"
#include "engine/core/delegate.h"
#include "engine/gfx/gizmos.h"
#include "engine/host/device.h"
#include "engine/math/rect.h"
#include "game/foundation/animators/target_animator.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace skerwind {

class LevelCamera;

/// Where on the screen the level camera frames the island. Screens that cover part of the display
/// push the rectangle that they leave free, and the last one pushed wins; the view glides from
/// where it is to that target, and the camera pans so that the island is centred across it. Only
/// the horizontal extent counts. The default rectangle, the framing during play, is always at the
/// bottom of the stack.
class IslandViewfinder : public CanvasElement,
                         public ITargetAnimFuncs<float>,
                         public LevelHooks::IAwake,
                         public LevelHooks::ISetupIsland,
                         public LevelHooks::IWipeIsland,
                         public IDrawGizmos {
 public:
  REFLECT(IslandViewfinder, CanvasElement);

  static constexpr int kStackCapacity = 4;

  Ref<RectTransform> currentTarget() const;
  const std::vector<Ref<RectTransform>>& Targets() const { return targetTransforms; }
  const Shared<AgentState>& rootState() { return stateRoot.RootState(); }
  /// From 0 at the start of the glide to 1 at the target.
  float Alpha() const { return alpha; }
  bool IsAnimating() const { return animator && animator->IsRunning(); }

  /// A rectangle already in the stack stays where it is.
  void Push(Ref<RectTransform> target, AnimRule<float> rule = {});
  void Remove(Ref<RectTransform> target, AnimRule<float> rule = {});
  void Refresh() { StartAnimate(); }
  /// Back to the default alone, at once.
  void ResetView();
  /// Spans the view across a rectangle in fractions of the screen, full height, and pans the
  /// camera to it.
  void SetView(Rect rect);

  void OnAwake(Ref<IslandGameplayManager> manager) override;
  void OnSetup(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  void Update() override { stateRoot.Update(); }
  void OnRectChanged() override;
  void OnDestroy() override;

  float UpdateCurrent(float current, float target, float dt) override;
  bool ShouldTrigger(float current, float target) override;
  bool IsDone(float current, float target) override;

  /// Outlines the view rectangle just beyond the level camera's near plane (the sketching camera's
  /// when the level has none).
  void OnDrawGizmos() override;

  Ref<RectTransform> defaultTransform;
  Ref<RectTransform> viewTransform;

 private:
  void StartAnimate(AnimRule<float> rule = {});
  void WriteValue(float value);
  void OnSafeZoneChanged();
  Rect ScreenRectOf(const Ref<RectTransform>& element) const;

  std::vector<Ref<RectTransform>> targetTransforms;
  AgentStateRoot stateRoot{4};
  AnimRule<float> lerpAnim{LerpTowards(8, 0.25f)};
  AnimRule<float> defaultAnimFuncs;
  AnimRule<float> animFuncs;
  Shared<TargetAnimator<float>> animator;
  float alpha = 1;
  Rect animStart{0, 0, 1, 1};
  Ref<LevelCamera> levelCamera;
  Action<Vec4, DeviceOrientation> onSafeZoneChanged;
};

}  // namespace skerwind

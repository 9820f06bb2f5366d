#pragma once

#include "engine/core/component.h"
#include "game/foundation/animators/animated_state.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/states/agent_state.h"

namespace engine {
class CanvasGroup;
}

namespace skerwind {

class ScrollGrid;

/// Something that a scroll grid scrolls. It takes the position, visibility and margin that the
/// grid samples for it, at once while it rests and gliding once it has been uprooted, and tells
/// its owner whether it has a grid, sits on a slot and is inside the focus window. Its object
/// needs a canvas group, which takes the pointer while the item is more than half visible.
class ScrollGridItem : public Component {
 public:
  REFLECT(ScrollGridItem, Component);

  /// Builds the animators and states once.
  void MaybeInitialize();
  void OnCreate() override { MaybeInitialize(); }
  void Update() override;

  Ref<ScrollGrid> Grid() const { return grid; }
  /// Only the grid sets it.
  void SetGrid(Ref<ScrollGrid> value);

  const Shared<AnimatedState>& HasGrid() const { return hasGrid; }
  const Shared<AgentState>& OnGrid() const { return onGrid; }
  const Shared<AgentState>& InFocusWindow() const { return inFocusWindow; }
  const Shared<TargetAnimator<Vec2>>& MoveAnim() const { return moveAnim; }
  const Shared<TargetAnimator<float>>& VisAnim() const { return visAnim; }
  const Shared<TargetAnimator<float>>& MarginAnim() const { return marginAnim; }
  const Shared<AgentState>& RootState() { return stateRoot.RootState(); }

  // At once while the animator rests; as its new target while it runs.
  void SetGridPos(Vec2 pos);
  void SetVisibility(float v);
  void SetMargin(float m);

  /// Stops every glide where it is and leaves the animators running, so that what the grid sends
  /// next is glided to instead of jumped to.
  void Uproot();
  /// Every animator to its target at once.
  void ForceToTarget();
  /// The same for the move and the visibility only.
  void Downroot();
  /// Asks the grid to bring the item into its focus window; false without a grid.
  bool MaybeSetFocus();

  bool operator<(const ScrollGridItem& other) const { return sortOrder < other.sortOrder; }

  float visibility = 0;
  float margin = 0;
  float sortOrder = 0;  ///< What the grid sorts its items by.

 private:
  void WriteVisibility(float value);

  Ref<ScrollGrid> grid;
  Ref<CanvasGroup> canvasGroup;
  AgentStateRoot stateRoot{4};
  Shared<AnimatedState> hasGrid;
  Shared<AgentState> onGrid;
  Shared<AgentState> inFocusWindow;
  Shared<TargetAnimator<Vec2>> moveAnim;
  Shared<TargetAnimator<float>> visAnim;
  Shared<TargetAnimator<float>> marginAnim;
  bool initialized = false;
};

}  // namespace skerwind

/*
 * Eases an item's position, visibility and margin towards the values its grid sets, each through
 * its own animator. The grid also drives nested states, from having a grid, to lying on a slot, to
 * lying in the focus window. Uproot and ForceToTarget are opposites: one holds the item where it
 * is, the other ends its glides at once.
 */
#include "game/uikit/scrollgrid/scroll_grid_item.h"

#include "engine/canvas/canvas_group.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/uikit/scrollgrid/scroll_grid.h"

namespace skerwind {

namespace {

/// Above this the item takes the pointer.
constexpr float kInteractiveVisibility = 0.5f;

}  // namespace

DECLARE(ScrollGridItem) { FIELDS(sortOrder); }

void ScrollGridItem::MaybeInitialize() {
  if (std::exchange(initialized, true)) return;
  canvasGroup = GetComponent<CanvasGroup>();
  const Shared<AgentState>& root = stateRoot.RootState();
  moveAnim = TargetAnimator<Vec2>::Create(
      {this, [this] { return Vec2(transform->LocalPosition()); }},
      {this, [this](Vec2 p) { transform->SetLocalPosition(Vec3(p, 0)); }}, root,
      LerpTowards2::Standard(), "Move");
  visAnim = TargetAnimator<float>::Create({this, [this] { return visibility; }},
                                          {this, [this](float v) { WriteVisibility(v); }}, root,
                                          LerpTowards::Standard(), "Visibility");
  marginAnim = TargetAnimator<float>::Create({this, [this] { return margin; }},
                                             {this, [this](float m) { margin = m; }}, root,
                                             LerpTowards::Standard(), "Margin");
  hasGrid = AnimatedState::Create("HasGrid", root);
  onGrid = AgentState::Create("OnGrid", hasGrid);
  inFocusWindow = AgentState::Create("InFocusWindow", onGrid);
}

void ScrollGridItem::Update() { stateRoot.Update(); }

// The value is kept even without a canvas group. At exactly 0.5, as for an item half a slot past
// the end, the pointer is already refused.
void ScrollGridItem::WriteVisibility(float value) {
  visibility = value;
  if (!canvasGroup) return;
  canvasGroup->interactable = value > kInteractiveVisibility;
  canvasGroup->blocksRaycasts = value > kInteractiveVisibility;
}

void ScrollGridItem::SetGrid(Ref<ScrollGrid> value) {
  MaybeInitialize();
  grid = value;
  hasGrid->SetActive(static_cast<bool>(grid));
}

void ScrollGridItem::SetGridPos(Vec2 pos) {
  MaybeInitialize();
  moveAnim->SetTargetOrCurrent(pos);
}

void ScrollGridItem::SetVisibility(float v) {
  MaybeInitialize();
  visAnim->SetTargetOrCurrent(v);
}

void ScrollGridItem::SetMargin(float m) {
  MaybeInitialize();
  marginAnim->SetTargetOrCurrent(m);
}

// Makes each present value its own target, which drops the old destination; the grid's next
// sampling then starts a glide from here.
void ScrollGridItem::Uproot() {
  MaybeInitialize();
  moveAnim->SetTarget(moveAnim->Current());
  visAnim->SetTarget(visAnim->Current());
  marginAnim->SetTarget(marginAnim->Current());
}

void ScrollGridItem::ForceToTarget() {
  Downroot();
  marginAnim->ForceToTarget();
}

// Leaves the margin to its own animator, unlike ForceToTarget.
void ScrollGridItem::Downroot() {
  MaybeInitialize();
  moveAnim->ForceToTarget();
  visAnim->ForceToTarget();
}

// True means that there was a grid to ask, not that the list moved: the grid ignores the request
// during a drag.
bool ScrollGridItem::MaybeSetFocus() {
  if (!grid) return false;
  grid->SetFocus(this);
  return true;
}

}  // namespace skerwind

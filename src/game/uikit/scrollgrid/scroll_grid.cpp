/*
 * Turns one number, the offset, into the place, visibility and margin of each item in a list.
 * PopulateSlots sorts the fields' rectangles into slots and finds the window, the range of slots
 * in focus. SetOffsetTarget picks a clamped whole offset, offsetAnim carries offsetCurrent towards
 * it, and SetOffsetCurrent samples each item at its index plus the offset. A drag writes
 * offsetCurrent directly, and its release hands the list back to offsetAnim with a new target.
 * MaybeInitialize makes the states and the animator, so it has to run before they are used.
 */
#include "game/uikit/scrollgrid/scroll_grid.h"

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/time.h"
#include "game/foundation/animators/anim_rules.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/uikit/scrollgrid/scroll_grid_field.h"
#include "game/uikit/scrollgrid/scroll_grid_item.h"

namespace skerwind {

DECLARE(ScrollGrid) { FIELDS(direction, gridSetup, itemContainer, trashcan); }

namespace {

/// Halves to the even neighbour. A value that is not finite cannot become a whole number, and
/// stands for no change.
int RoundOr(float value, int fallback) {
  return std::isfinite(value) ? RoundToInt(value) : fallback;
}

}  // namespace

Vec2 ScrollGrid::Forward() const {
  return direction == Direction::Horizontal ? Vec2(1, 0) : Vec2(0, -1);
}

// --- Sampling ---

float ScrollGrid::SampleMargin(float p) const {
  const float n = static_cast<float>(slots.size());
  if (slots.empty()) return 0;
  const float q = Clamp(p, 0.0f, n - 1);
  const float beyond = p - q;
  if (beyond == 0) return 0;
  // The gap to 1 halves with each slot beyond the end: one slot past gives 0.5 and two give 0.75,
  // negative before the first slot. SamplePos multiplies this by kPileLength, so such items sit 16
  // and 24 units past the end slot.
  return Sign(beyond) * (1 - std::exp2(-std::abs(beyond)));
}

Vec2 ScrollGrid::SamplePos(float p) const {
  if (slots.empty()) return {};
  const int n = static_cast<int>(slots.size());
  const float q = Clamp(p, 0.0f, static_cast<float>(n - 1));
  const int i0 = FloorToInt(q), i1 = CeilToInt(q);
  const Vec2 c0 = SlotCentre(i0), c1 = SlotCentre(i1);
  // At p = 2.25 the item lies a quarter of the way from slot 2 to slot 3. Past an end both
  // neighbours are the end slot, so just the margin term moves it.
  return c0 + (c1 - c0) * Clamp01(p - static_cast<float>(i0)) +
         Forward() * SampleMargin(p) * kPileLength;
}

float ScrollGrid::SampleVisibility(float p) const {
  // With 5 slots, p from 0 to 4 gives 1, 4.5 gives 0.5, and 5 or more gives 0. The front end fades
  // likewise from 0 down to -1.
  return Clamp01(p + 1) * Clamp01(static_cast<float>(slots.size()) - p);
}

// --- Offsets ---

void ScrollGrid::SetOffsetCurrent(float value) {
  MaybeInitialize();
  offsetCurrent = value;
  const int m = static_cast<int>(items.size());
  for (int i = 0; i < m; ++i) {
    const Ref<ScrollGridItem>& item = items[i];
    const float p = static_cast<float>(i) + value;
    item->SetGridPos(SamplePos(p));
    item->SetVisibility(SampleVisibility(p));
    item->SetMargin(SampleMargin(p));
    // Each item sent to index 0 goes behind those sent before it, so walking up the list leaves
    // the furthest of these at the back. The second loop walks down for the same reason.
    if (p > static_cast<float>(windowMax)) item->transform->SetSiblingIndex(0);
  }
  // Those before the window go behind those after it, so the window is drawn in front.
  for (int i = m - 1; i >= 0; --i) {
    if (static_cast<float>(i) + value < static_cast<float>(windowMin))
      items[i]->transform->SetSiblingIndex(0);
  }
}

// Window 2 to 4 and 10 items allow offsets from -5, with item 9 in slot 4, up to 2, with item 0 in
// slot 2. For a list shorter than the window the lower limit exceeds the upper; the outer min then
// wins and the list starts at windowMin. Passing the present target again is not idle after the
// items change: it clamps, flags and places the hit box anew.
void ScrollGrid::SetOffsetTarget(int value) {
  MaybeInitialize();
  const int m = static_cast<int>(items.size());
  // The first item may not come after the window's first slot, nor the last before its last.
  const int v = std::min(std::max(value, windowMax - m + 1), windowMin);
  offsetTarget = v;
  offsetAnim->SetTarget(static_cast<float>(v));
  FlagItems(v);
  onSetOffsetTarget(v);
  PlaceHitBox();
}

// Negated, this is the share of the list that lies at the window's centre. With window 2 to 4, 10
// items and offset -2, item 5 is in slot 3 and the result is -0.5. For a window centred on slot 1
// the setter turns -0.5 into -4, which puts item 5 at the centre again.
float ScrollGrid::RelativeOffsetTarget() const {
  if (items.empty()) return 0;
  const float windowCenter = static_cast<float>(windowMin + windowMax) * 0.5f;
  return (static_cast<float>(offsetTarget) - windowCenter) / static_cast<float>(items.size());
}

void ScrollGrid::SetRelativeOffsetTarget(float value) {
  const float windowCenter = static_cast<float>(windowMin + windowMax) * 0.5f;
  SetOffsetTarget(RoundOr(static_cast<float>(items.size()) * value + windowCenter, offsetTarget));
}

float ScrollGrid::RelativeOffsetCurrent() const {
  if (items.empty()) return 0;
  const float windowCenter = static_cast<float>(windowMin + windowMax) * 0.5f;
  return (offsetCurrent - windowCenter) / static_cast<float>(items.size());
}

void ScrollGrid::SetRelativeOffsetCurrent(float value) {
  const float windowCenter = static_cast<float>(windowMin + windowMax) * 0.5f;
  SetOffsetCurrent(static_cast<float>(items.size()) * value + windowCenter);
}

// The offset is an argument because a drag flags by the rounded offsetCurrent, while offsetTarget
// stays as it was.
void ScrollGrid::FlagItems(int offset) {
  const int n = static_cast<int>(slots.size());
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const int a = offset + i;
    items[i]->OnGrid()->SetActive(a >= 0 && a < n);
    items[i]->InFocusWindow()->SetActive(a >= windowMin && a <= windowMax);
  }
}

void ScrollGrid::PlaceHitBox() {
  const Ref<RectTransform> box = graphic->GetComponent<RectTransform>();
  if (items.empty()) {
    box->SetSizeDelta({0, 0});
    return;
  }
  // Measured at the target, so the box does not follow each step of a glide. SamplePos holds items
  // beyond the ends close to the end slot, which bounds the box however long the list is.
  const Vec2 a = SamplePos(static_cast<float>(offsetTarget));
  const Vec2 b = SamplePos(static_cast<float>(offsetTarget + std::ssize(items) - 1));
  const Vec2 lo = glm::min(a, b) - Vec2(kHitMargin);
  const Vec2 hi = glm::max(a, b) + Vec2(kHitMargin);
  box->transform->SetLocalPosition(Vec3((lo + hi) / 2.0f, 0));
  box->SetSizeDelta(hi - lo);
}

// Judged after clamping, so a shift cut short still counts: from 1, with an upper limit of 2, a
// distance of 5 reaches 2 and returns true.
bool ScrollGrid::ShiftOffsetTarget(int distance) {
  const int before = offsetTarget;
  SetOffsetTarget(offsetTarget + distance);
  if (offsetTarget != before) return true;
  SoundWrapper::PostEvent(SoundID::uiError);
  return false;
}

// Item i is in the window for offsets from windowMin - i to windowMax - i. With window 2 to 4,
// item 7 needs -5 to -3, so a target of 0 becomes -3 and the item lands in slot 4.
int ScrollGrid::GetItemFocusIndex(const Ref<ScrollGridItem>& item) const {
  const int i = GetIndexOf(item);
  return Clamp(offsetTarget, windowMin - i, windowMax - i);
}

void ScrollGrid::SetFocus(Ref<ScrollGridItem> item) {
  if (snapping && snapping->IsActive()) SetOffsetTarget(GetItemFocusIndex(item));
}

Ref<ScrollGridItem> ScrollGrid::GetCenterItem(int offset) const {
  if (items.empty()) return {};
  return items[Clamp(windowMin - offset, 0, static_cast<int>(items.size()) - 1)];
}

int ScrollGrid::GetIndexOf(const Ref<ScrollGridItem>& item) const {
  const auto found = std::ranges::find(items, item);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void ScrollGrid::ForceAllToTarget() {
  // Gives the items their targets for the final offset first; forcing them before this would send
  // them to older ones.
  SetOffsetCurrent(static_cast<float>(offsetTarget));
  for (const Ref<ScrollGridItem>& item : items) item->ForceToTarget();
}

void ScrollGrid::SetupOnline() {
  MaybeInitialize();
  PopulateSlots();
}

// --- The list ---

void ScrollGrid::AddItem(Ref<ScrollGridItem> item) {
  MaybeInitialize();
  item->MaybeInitialize();
  // Running the offset also switches on snapping and the contents, which ends a drag.
  offsetAnim->ForceActive();
  // An item already in this grid is taken out too, so it moves to the end of the list rather than
  // standing in it twice.
  if (const Ref<ScrollGrid> holder = item->Grid()) holder->RemoveItem(item);
  // So that the item fades from where it is to where it is sampled, rather than jumping.
  item->VisAnim()->ForceActive();
  items.push_back(item);
  item->transform->SetParent(itemContainer ? itemContainer : transform);
  item->SetGrid(this);
  // Needed even after ForceActive: if the item was this grid's only one, RemoveItem has just
  // switched the contents off.
  contents->SetActive(true);
}

void ScrollGrid::RemoveItem(Ref<ScrollGridItem> item) {
  MaybeInitialize();
  if (const auto found = std::ranges::find(items, item); found != items.end()) {
    items.erase(found);
    if (trashcan) item->transform->SetParent(trashcan);
  }
  item->SetGrid({});
  item->Uproot();
  if (items.empty()) {
    contents->SetActive(false);
  } else {
    // One item fewer raises the lower limit: with window 2 to 4, going from 10 items to 9 moves it
    // from -5 to -4.
    SetOffsetTarget(offsetTarget);
  }
  firstFrameSinceRemove = true;
}

void ScrollGrid::Clear() {
  MaybeInitialize();
  // RemoveItem would erase from the list while this loop walks it.
  for (const Ref<ScrollGridItem>& item : items) {
    item->SetGrid({});
    if (trashcan) item->transform->SetParent(trashcan);
  }
  items.clear();
  contents->SetActive(false);
}

void ScrollGrid::ChangeSetup(const Def& def, bool sort, Ref<ScrollGridItem> itemToFocus) {
  gridSetup = def;
  // Read before PopulateSlots moves the window, as it is measured from the window's centre.
  const float relativeTarget = RelativeOffsetTarget();
  for (const Ref<ScrollGridItem>& item : items) item->Uproot();
  if (sort) {
    std::ranges::stable_sort(
        items, [](const Ref<ScrollGridItem>& a, const Ref<ScrollGridItem>& b) { return *a < *b; });
  }
  MaybeInitialize();
  PopulateSlots();
  if (itemToFocus) {
    // Relies on the sorted order and the new window, both settled above.
    SetOffsetTarget(GetItemFocusIndex(itemToFocus));
    SetOffsetCurrent(static_cast<float>(offsetTarget));
  } else {
    SetRelativeOffsetTarget(relativeTarget);
    // Gives offsetCurrent the clamped target at once; the items uprooted above then glide to their
    // new places.
    SetRelativeOffsetCurrent(RelativeOffsetTarget());
  }
}

// --- Slots ---

void ScrollGrid::PopulateSlots() {
  slots.clear();
  const Ref<RectTransform> own = GetRectTransform();
  const Rect focus = (gridSetup.center ? gridSetup.center : own)->BoundsIn(nullptr);
  const Vec2 forward = Forward();
  for (const Ref<ScrollGridField>& field : gridSetup.fields) {
    if (!field) continue;
    const Ref<RectTransform> fieldRect = field->GetComponent<RectTransform>();
    for (const Rect& r : field->GetRects()) {
      GridSlot& slot = slots.emplace_back();
      slot.rt = fieldRect;
      slot.rect = Rect(Vec2(transform->InverseTransformPoint(Vec3(r.Min(), 0))),
                       Vec2(transform->InverseTransformVector(Vec3(r.Size(), 0))));
      // Forward points down in a vertical grid, so with the focus centre at y = 100, slots centred
      // at 180, 100 and 20 get -80, 0 and 80, and the top one sorts first.
      slot.t = glm::dot(r.Center() - focus.Center(), forward);
      slot.inFocus = focus.Contains(r.Center());
    }
  }
  // Slots level with each other keep the order their fields made them in.
  std::ranges::stable_sort(slots, {}, &GridSlot::t);
  // The window runs from the first slot in focus to the last, with any between them that are not.
  // If none is in focus, it is slot 0 alone.
  windowMin = windowMax = 0;
  bool found = false;
  for (int k = 0; k < static_cast<int>(slots.size()); ++k) {
    if (!slots[k].inFocus) continue;
    if (!std::exchange(found, true)) windowMin = k;
    windowMax = k;
  }
}

void ScrollGrid::OnRectChanged() { RefitToRect(); }

void ScrollGrid::RefitToRect() {
  MaybeInitialize();
  // Both are measured from the old window's centre, so they are read before the slots change.
  const float relativeCurrent = RelativeOffsetCurrent();
  const float relativeTarget = RelativeOffsetTarget();
  PopulateSlots();
  if (contents->IsActive()) {
    SetRelativeOffsetCurrent(relativeCurrent);
    SetRelativeOffsetTarget(relativeTarget);
  }
}

// --- Dragging ---

float ScrollGrid::ScreenPosToOffset(Vec2 screenPosition) const {
  const int n = static_cast<int>(slots.size());
  if (n == 0) return 0;
  const Vec2 local = Vec2(transform->InverseTransformPoint(Vec3(screenPosition, 0)));
  const Vec2 forward = Forward();
  // The mean spacing turns a position into a fractional slot number: with end slots at 0 and 400
  // among 5, the spacing is 100 and a pointer at 250 gives 2.5.
  const float spacing = glm::dot(SlotCentre(n - 1) - SlotCentre(0), forward) / (n - 1);
  return glm::dot(local - SlotCentre(0), forward) / spacing;
}

void ScrollGrid::OnBeginDrag(PointerEvent& event) {
  MaybeInitialize();
  // Here the clamp leaves a single offset, so there is nowhere to drag to. This also covers an
  // empty list.
  if (windowMax - windowMin >= static_cast<int>(items.size()) - 1) return;
  // Two slots at least, apart along the list, or there is no spacing to measure a drag by.
  const int n = static_cast<int>(slots.size());
  if (n < 2 || glm::dot(SlotCentre(n - 1) - SlotCentre(0), Forward()) == 0) return;
  // The fractional index of the item under the pointer: slot 3.25 at offset -2 gives 5.25. Moving
  // the pointer to slot 4.25 then yields offset -1.
  startOffset = ScreenPosToOffset(event.position) - offsetCurrent;
  dragging->SetActive(true);
}

void ScrollGrid::OnDrag(PointerEvent& event) {
  if (!IsDragging()) return;
  // Not clamped, so the list can be pulled past its ends; the release brings it back through
  // SetOffsetTarget.
  SetOffsetCurrent(ScreenPosToOffset(event.position) - startOffset);
  FlagItems(RoundOr(offsetCurrent, offsetTarget));
  onSetOffsetDragging(offsetCurrent);
}

void ScrollGrid::OnEndDrag(PointerEvent& event) {
  if (!IsDragging()) return;
  snapping->SetActive(true);
  const int n = static_cast<int>(slots.size());
  const float step = Time::Delta();
  const Vec2 velocity = step > 0 ? event.delta / step : Vec2(0);
  const float span = glm::dot(SlotCentre(n - 1) - SlotCentre(0), Forward());
  // A speed of 1000 with 5 slots over a span of 400 adds 1000 * 0.2 * 5 / 400 = 2.5 slots.
  const float thrown = glm::dot(Forward(), velocity) * kThrowSeconds * static_cast<float>(n) / span;
  SetOffsetTarget(RoundOr(offsetCurrent + thrown, RoundOr(offsetCurrent, offsetTarget)));
}

// --- State ---

void ScrollGrid::OnEnable() {
  MaybeInitialize();
  // The root's activation handler switches the contents on if there are items, and RefitToRect
  // restores the offsets just while they are on.
  stateRoot->SetActive(true);
  RefitToRect();
}

void ScrollGrid::OnDisable() {
  if (initialized) stateRoot->SetActive(false);
}

void ScrollGrid::OnContentsActivated() {
  firstFrameWithContent = true;
  offsetTarget = 0;
  graphic->takesHits = true;
}

void ScrollGrid::OnContentsDeactivated() {
  graphic->takesHits = false;
  offsetTarget = 0;
  offsetCurrent = 0;
  firstFrameSinceRemove = false;
}

void ScrollGrid::OnContentsUpdate() {
  if (std::exchange(firstFrameWithContent, false)) {
    // AddItem does not clamp the target, so this does it once the first items are in, and the list
    // then jumps there instead of scrolling in.
    SetOffsetTarget(offsetTarget);
    offsetAnim->ForceToTarget();
  }
  if (std::exchange(firstFrameSinceRemove, false)) {
    // The offset jumps, and the items glide from where they were to their new slots.
    for (const Ref<ScrollGridItem>& item : items) item->Uproot();
    offsetAnim->ForceToTarget();
  }
}

void ScrollGrid::MaybeInitialize() {
  // The flag is set before the work, so the setters called at the end, which call this method
  // again, return from it at once.
  if (std::exchange(initialized, true)) return;
  const Shared<AgentState>& root = stateRoot.RootState();
  contents = AgentState::Create("Contents", root);

  const Ref<SceneObject> hitbox = SceneObject::Create("Hitbox", transform);
  hitbox->layer = sceneObject->layer;
  const Ref<RectTransform> hitRect = hitbox->AddComponent<RectTransform>();
  hitRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  hitRect->SetSizeDelta({0, 0});
  // Behind the items, so that they get the pointer before the box does.
  hitbox->transform->SetSiblingIndex(0);
  graphic = hitbox->AddComponent<EmptyGraphic>();
  graphic->takesHits = false;

  contents->OnActivate.Add(this, &Self::OnContentsActivated);
  contents->OnDeactivate.Add(this, &Self::OnContentsDeactivated);
  contents->OnUpdate.Add(this, &Self::OnContentsUpdate);
  // offsetAnim runs under snapping and so leaves offsetCurrent alone during a drag. When neither
  // state is on, OnEmpty brings snapping back.
  snapping = AgentState::Create("Snapping", contents, {.exclusive = true});
  dragging = AgentState::Create("Dragging", contents, {.exclusive = true});
  contents->OnEmpty.Add(snapping, &AgentState::SetActiveTrue);

  offsetAnim = TargetAnimator<float>::Create({this, [this] { return offsetCurrent; }},
                                             {this, [this](float v) { SetOffsetCurrent(v); }},
                                             snapping, LerpTowards::Standard(), "Offset");
  root->OnActivate.Add(this, [this] { contents->SetActive(!items.empty()); });
  root->SetActive(sceneObject->IsActiveInHierarchy());
  root->UpdateEmpties();
  SetOffsetTarget(offsetTarget);
  SetOffsetCurrent(offsetCurrent);
}

}  // namespace skerwind

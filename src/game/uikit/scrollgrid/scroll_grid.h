#pragma once

#include <vector>

#include "engine/canvas/canvas_element.h"
#include "engine/canvas/events/pointer_event.h"
#include "engine/math/rect.h"
#include "game/foundation/animators/target_animator.h"
#include "game/foundation/states/agent_state.h"
#include "game/uikit/scrollgrid/scroll_grid_field.h"

namespace engine {
class EmptyGraphic;
class RectTransform;
}  // namespace engine

namespace skerwind {

class ScrollGridField;
class ScrollGridItem;

/// Lays a list of items onto a fixed set of slots and scrolls the list through them by whole
/// slots: item i sits at slot i + offset. Buttons and code move the offset a slot at a time or
/// bring an item into the focus window; the pointer drags and throws the list, which then snaps
/// to a whole slot. Items past either end pile up just beyond the end slot and fade out; items
/// that change places glide there. The grid can change layout and keep its place in the list.
class ScrollGrid : public CanvasElement, public IDragHandler {
 public:
  REFLECT(ScrollGrid, CanvasElement);

  enum class Direction { Horizontal, Vertical };

  /// A layout: the slots that its fields yield, and the area whose slots form the focus window.
  struct Def {
    REFLECT_FIELDS(Def, center, fields);

    Ref<RectTransform> center;  ///< Without one, the grid's own rectangle.
    std::vector<Ref<ScrollGridField>> fields;
  };

  struct GridSlot {
    Ref<RectTransform> rt;  ///< The field that made it.
    Rect rect;              ///< In the grid's space.
    float t = 0;  ///< From the focus area's centre to the slot's along the forward vector.
    bool inFocus = false;
  };

  /// How far, in units, items beyond the ends are squeezed past the end slot at most.
  static constexpr float kPileLength = 32;
  /// How much bigger than the items the hit box is on every side, in units.
  static constexpr float kHitMargin = 100;
  /// A throw carries the list on by this much of its release speed, in seconds.
  static constexpr float kThrowSeconds = 0.2f;

  void AddItem(Ref<ScrollGridItem> item);
  void RemoveItem(Ref<ScrollGridItem> item);
  void Clear();
  /// Switches layout. Without an item to focus, the list keeps its relative place.
  void ChangeSetup(const Def& def, bool sort, Ref<ScrollGridItem> itemToFocus);

  int OffsetTarget() const { return offsetTarget; }
  /// Clamps the list so that it covers the window, flags the items, and moves the hit box.
  void SetOffsetTarget(int value);
  float OffsetCurrent() const { return offsetCurrent; }
  /// Places every item for this offset at once, or as its glide's target.
  void SetOffsetCurrent(float value);
  float RelativeOffsetTarget() const;
  void SetRelativeOffsetTarget(float value);
  float RelativeOffsetCurrent() const;
  void SetRelativeOffsetCurrent(float value);
  int WindowMin() const { return windowMin; }
  int WindowMax() const { return windowMax; }

  /// False, with the error sound, when the target cannot move that way.
  bool ShiftOffsetTarget(int distance);
  /// The previous item comes into the window.
  void TabLeft() { ShiftOffsetTarget(1); }
  void TabRight() { ShiftOffsetTarget(-1); }
  /// The offset nearest the current target that puts the item inside the window.
  int GetItemFocusIndex(const Ref<ScrollGridItem>& item) const;
  /// Only while snapping: a drag keeps the list under the pointer.
  void SetFocus(Ref<ScrollGridItem> item);
  /// The item at the window's first slot for that offset.
  Ref<ScrollGridItem> GetCenterItem(int offset) const;
  int GetIndexOf(const Ref<ScrollGridItem>& item) const;
  void ForceAllToTarget();
  void SetupOnline();
  void SetupOffline() { PopulateSlots(); }

  Vec2 SamplePos(float p) const;
  float SampleVisibility(float p) const;
  float SampleMargin(float p) const;

  const std::vector<GridSlot>& Slots() const { return slots; }
  const std::vector<Ref<ScrollGridItem>>& Items() const { return items; }
  Ref<EmptyGraphic> Graphic() const { return graphic; }
  const Shared<AgentState>& RootState() { return stateRoot.RootState(); }
  bool IsDragging() const { return dragging && dragging->IsActive(); }

  void OnCreate() override { MaybeInitialize(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { stateRoot.Update(); }
  void OnRectChanged() override;

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  Direction direction = Direction::Horizontal;
  Def gridSetup;
  Ref<Transform> itemContainer;
  Ref<Transform> trashcan;

  Event<int> onSetOffsetTarget;
  Event<float> onSetOffsetDragging;

 private:
  void MaybeInitialize();
  void PopulateSlots();
  void FlagItems(int offset);
  void PlaceHitBox();
  void RefitToRect();
  float ScreenPosToOffset(Vec2 screenPosition) const;
  Vec2 Forward() const;
  Vec2 SlotCentre(int k) const { return slots[k].rect.Center(); }
  void OnContentsActivated();
  void OnContentsDeactivated();
  void OnContentsUpdate();

  std::vector<GridSlot> slots;
  std::vector<Ref<ScrollGridItem>> items;
  Ref<EmptyGraphic> graphic;
  int windowMin = 0;
  int windowMax = 0;
  int offsetTarget = 0;
  float offsetCurrent = 0;
  AgentStateRoot stateRoot{4};
  Shared<AgentState> contents;
  Shared<AgentState> snapping;
  Shared<AgentState> dragging;
  Shared<TargetAnimator<float>> offsetAnim;
  bool firstFrameWithContent = true;
  bool firstFrameSinceRemove = false;
  bool initialized = false;
  float startOffset = 0;
};

REFLECT_ENUM(ScrollGrid::Direction, Horizontal, Vertical);

}  // namespace skerwind

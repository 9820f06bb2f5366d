#pragma once

#include "engine/canvas/canvas_element.h"
#include "game/foundation/debug/debug_channel_group.h"
#include "game/prelude.h"

namespace engine {
class ScrollView;
}

namespace skerwind {

class IUINavigable;
class UIMenu;

/// Keeps its menu's focused control in view in a scroll view: it snaps for a few frames after a
/// forced scroll or an opening, and eases otherwise. It is switched off while it has nothing to do,
/// and a new size of its rectangle wakes it.
class UIMenuFocusScroller : public CanvasElement {
 public:
  REFLECT(UIMenuFocusScroller, CanvasElement);

  static constexpr int SNAP_FRAMES = 3;

  UIMenuFocusScroller() { hearsRectWhileDisabled = true; }

  void ScrollTo(Ref<IUINavigable> navigable, bool snap);
  /// Where the scroll view stands with the navigable in the middle of the view, as far as it can.
  Vec2 GetTargetNormalizedPos(const IUINavigable& target) const;
  bool WantSnap() const { return snapFrames > 0; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnRectChanged() override { SetEnabled(true); }
  void LateUpdate() override;

  Ref<ScrollView> scrollRect;
  Ref<UIMenu> uiMenu;

 private:
  static inline DebugChannelGroup dbgGroup{"UIMenuFocusScroller", EVerbosity::Quiet, 100};

  void Retarget(Ref<IUINavigable> target);

  Ref<RectTransform> viewPort;
  Ref<RectTransform> content;
  Ref<IUINavigable> navigable;
  int snapFrames = 0;
};

}  // namespace skerwind

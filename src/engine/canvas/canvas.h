#pragma once

#include "engine/canvas/canvas_element.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

enum class CanvasMode {
  Overlay,  ///< Covers the screen, over all cameras. A world unit is a screen pixel.
  World,    ///< Stands in the scene, and is drawn by the cameras that see its layer.
};

/// Draws the graphics below it in the order of the hierarchy, later ones in front. A canvas below
/// another takes that one's mode, and is drawn in its place there unless it overrides sorting.
class Canvas : public CanvasElement {
 public:
  REFLECT(Canvas, CanvasElement);

  /// Those that are enabled and active, in the order in which they became so.
  static const std::vector<Ref<Canvas>>& All();

  /// Brings the size, the layout and the meshes of all canvases up to date. Every frame does
  /// this before drawing; call it before measuring, or before rendering a camera by hand.
  static void UpdateAll();

  /// How many layouts and meshes `UpdateAll` has rebuilt since the program started.
  static int RebuildCount();

  /// The first part of `UpdateAll`, which also runs before each frame's input.
  static void FitAllToScreen();

  /// The topmost canvas above it, or itself.
  Ref<Canvas> Root() const;
  /// No canvas above it; the walk up stops at the first that there is.
  bool IsRoot() const;
  /// The order that it is drawn in: its own, or that of the canvas which draws it.
  int EffectiveSortingOrder() const;

  /// Screen pixels to each unit of an overlay canvas.
  float ScaleFactor() const { return Root()->scaleFactor; }

  /// For a root canvas: where a screen position meets one of its elements, in that one's space.
  std::optional<Vec2> ScreenToLocal(const Transform& element, Vec2 screenPosition) const;

  void OnEnable() override;
  void OnDisable() override;
  void JoinWalk(CanvasWalk& walk) override;

  CanvasMode mode = CanvasMode::Overlay;
  int sortingOrder = 0;          ///< Higher is in front.
  bool overrideSorting = false;  ///< Also frees it from the masks above it.
  bool visible = true;           ///< An invisible canvas is still laid out, and still takes hits.
  bool takesHits = true;
  Ref<Camera> eventCamera;  ///< Hits a world canvas; by default the main one.

 private:
  void FitToScreen();
  Ref<Camera> HitCamera() const;

  /// Whether a canvas hangs above it, its own scaler, its rectangle and what that hangs below, as
  /// they were at `reshapes`.
  struct Shape {
    uint64_t reshapes = 0;
    bool known = false;
    bool isRoot = true;
    Ref<CanvasScaler> scaler;
    RectTransform* rect = nullptr;
    const Transform* parent = nullptr;
  };
  /// Both are asked every frame, and change only with the tree's shape.
  const Shape& CurrentShape() const;
  mutable Shape shape;

  float scaleFactor = 1;
  /// What the last fit to the screen found, so that a fit that would change nothing is left out.
  struct Fitted {
    Vec2 screen{-1};
    float scaleFactor = 0;
    const Transform* parent = nullptr;
    uint32_t parentPose = 0, ownPose = 0;
    Rect rect;
    friend bool operator==(const Fitted&, const Fitted&) = default;
  } fitted;
};

/// As `Canvas::ScreenToLocal`, through the canvas that the element is on.
std::optional<Vec2> ScreenToLocal(const Transform& element, Vec2 screenPosition);

}  // namespace engine

#include "engine/canvas/canvas_walk.h"

#include <tuple>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/mask.h"

namespace engine {
namespace {

class Walker {
 public:
  explicit Walker(std::vector<CanvasLayer>& layers) : layers(layers) {
    for (CanvasLayer& layer : layers) layer.reached = false;
  }

  void WalkRoot(Canvas& root) { Visit(*root.sceneObject, NewLayer(root, root), {}); }

  /// Drops the layers of an earlier walk that this one did not reach.
  void Finish() {
    if (layers.size() > used)
      std::erase_if(layers, [](const CanvasLayer& layer) { return !layer.reached; });
  }

 private:
  void Visit(const SceneObject& object, size_t layer, const CanvasInheritance& inherited) {
    CanvasWalk walk{inherited};
    for (Component* component : object.Components()) {
      const Class& type = component->GetClass();
      if (!IsA(type, elementClass)) continue;
      auto* element = static_cast<CanvasElement*>(component);
      if (IsA(type, canvasClass)) {
        if (!element->IsEnabled()) return;
        layer = LayerFor(static_cast<Canvas&>(*element), layer, walk.inherited);
      }
      if (element->IsEnabled()) element->JoinWalk(walk);
    }
    const CanvasInheritance below = Open(object, walk, layers[layer]);
    // A branch without a rect holds nothing of a canvas, however many objects it has.
    for (const SceneObject* child : object.ChildObjects()) {
      if (child->IsActiveSelf() && child->ShapedWithin() > 0) Visit(*child, layer, below);
    }
    if (below.maskDepth > walk.inherited.maskDepth) {
      layers[layer].entries.push_back({walk.graphic, CanvasLayer::Role::PopMask, walk.inherited});
    }
  }

  size_t LayerFor(Canvas& canvas, size_t outer, CanvasInheritance& inherited) {
    if (!canvas.overrideSorting || &canvas == layers[outer].root) return outer;
    inherited.clip = kNoClip;
    inherited.maskDepth = 0;
    return NewLayer(canvas, *layers[outer].root);
  }

  /// The next layer, reusing one of an earlier walk with its memory: the one that came as many
  /// layers into it, wherever the sort put it. Over canvases as they were, the layers then come
  /// out in order, and the sort after the walk moves none.
  size_t NewLayer(Canvas& canvas, Canvas& root) {
    const auto isEarlier = [&](const CanvasLayer& layer) {
      return layer.walked == used && !layer.reached;
    };
    const size_t slot = std::ranges::find_if(layers, isEarlier) - layers.begin();
    if (slot == layers.size()) layers.emplace_back();
    CanvasLayer& layer = layers[slot];
    layer.canvas = &canvas;
    layer.root = &root;
    layer.entries.clear();
    layer.clips.clear();
    layer.walked = used++;
    layer.reached = true;
    return slot;
  }

  /// Enters the element's own graphic, and gives what its children inherit.
  static CanvasInheritance Open(const SceneObject& object, const CanvasWalk& walk,
                                CanvasLayer& layer) {
    CanvasInheritance below = walk.inherited;
    const bool masks = walk.mask && walk.graphic;
    if (walk.graphic && (!masks || walk.mask->showGraphic)) {
      layer.entries.push_back({walk.graphic, CanvasLayer::Role::Draw, walk.inherited});
    }
    if (masks) {
      layer.entries.push_back({walk.graphic, CanvasLayer::Role::PushMask, walk.inherited});
      ++below.maskDepth;
    }
    if ((masks || walk.clipsChildren) && RectOf(object)) {
      layer.clips.push_back({RectOf(object), below.clip, walk.clipsChildren});
      below.clip = layer.clips.size() - 1;
    }
    return below;
  }

  /// `Class::IsA` read in place: a walk asks it twice of most components it meets.
  static bool IsA(const Class& type, const Class& other) {
    if (other.depth > type.depth) return false;
    return other.depth < type.lineage.size() ? type.lineage[other.depth] == &other
                                             : type.IsA(other);
  }

  std::vector<CanvasLayer>& layers;
  size_t used = 0;
  const Class& elementClass = ClassOf<CanvasElement>();
  const Class& canvasClass = ClassOf<Canvas>();
};

/// Back to front: those in the world first, each kind by sorting order, then in the walk's turn.
std::tuple<bool, int, size_t> DrawingOrder(const CanvasLayer& layer) {
  return {layer.root->mode == CanvasMode::Overlay, layer.canvas->sortingOrder, layer.walked};
}

bool Covers(const RectTransform& element, const Canvas& root, Vec2 screenPosition) {
  const std::optional<Vec2> point = root.ScreenToLocal(element, screenPosition);
  return point && element.GetRect().Contains(*point);
}

}  // namespace

const Graphic* CanvasLayer::GraphicAt(Vec2 screenPosition) const {
  const auto isHit = [&](const Entry& entry) {
    const CanvasInheritance& state = entry.inherited;
    if (entry.role == Role::PopMask || !entry.graphic->takesHits || !state.groupsTakeHits ||
        !state.canvasTakesHits)
      return false;
    const RectTransform* element = RectOf(*entry.graphic->sceneObject);
    if (!element || !Covers(*element, *root, screenPosition)) return false;
    for (int clip = state.clip; clip != kNoClip; clip = clips[clip].outer) {
      if (!Covers(*clips[clip].element, *root, screenPosition)) return false;
    }
    return true;
  };
  const auto found = std::find_if(entries.rbegin(), entries.rend(), isHit);
  return found == entries.rend() ? nullptr : found->graphic;
}

std::vector<CanvasLayer> WalkCanvases(const std::function<bool(const Canvas& root)>& isWanted) {
  std::vector<CanvasLayer> layers;
  WalkCanvases(isWanted, layers);
  return layers;
}

void WalkCanvases(const std::function<bool(const Canvas& root)>& isWanted,
                  std::vector<CanvasLayer>& layers) {
  Walker walker(layers);
  for (const Ref<Canvas>& canvas : Canvas::All()) {
    if (isWanted(*canvas) && canvas->IsRoot()) walker.WalkRoot(*canvas);
  }
  walker.Finish();
  // An insertion sort: the layers are few, and it needs no memory of its own. A layer out of
  // place is lifted out once, and those it passes each move up one.
  for (size_t i = 1; i < layers.size(); ++i) {
    const auto order = DrawingOrder(layers[i]);
    if (!(order < DrawingOrder(layers[i - 1]))) continue;
    CanvasLayer lifted = std::move(layers[i]);
    size_t j = i;
    for (; j > 0 && order < DrawingOrder(layers[j - 1]); --j) layers[j] = std::move(layers[j - 1]);
    layers[j] = std::move(lifted);
  }
}

}  // namespace engine

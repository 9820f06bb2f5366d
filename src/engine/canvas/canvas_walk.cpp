#include "engine/canvas/canvas_walk.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/mask.h"

namespace engine {
namespace {

class Walker {
 public:
  explicit Walker(std::vector<CanvasLayer>& layers) : layers(layers) {}

  void WalkRoot(Canvas& root) {
    layers.push_back({&root, &root});
    Visit(*root.sceneObject, layers.size() - 1, {});
  }

 private:
  void Visit(const SceneObject& object, size_t layer, const CanvasInheritance& inherited) {
    CanvasWalk walk{inherited};
    for (Component* component : object.Components()) {
      CanvasElement* element = CanvasElement::From(*component);
      if (!element) continue;
      if (element->GetClass().IsA(ClassOf<Canvas>())) {
        if (!element->IsEnabled()) return;
        layer = LayerFor(static_cast<Canvas&>(*element), layer, walk.inherited);
      }
      if (element->IsEnabled()) element->JoinWalk(walk);
    }
    const CanvasInheritance below = Open(object, walk, layers[layer]);
    for (const SceneObject* child : object.ChildObjects()) {
      if (child->IsActiveSelf()) Visit(*child, layer, below);
    }
    if (below.maskDepth > walk.inherited.maskDepth) {
      layers[layer].entries.push_back({walk.graphic, CanvasLayer::Role::PopMask, walk.inherited});
    }
  }

  size_t LayerFor(Canvas& canvas, size_t outer, CanvasInheritance& inherited) {
    if (!canvas.overrideSorting || &canvas == layers[outer].root) return outer;
    inherited.clip = kNoClip;
    inherited.maskDepth = 0;
    layers.push_back({&canvas, layers[outer].root});
    return layers.size() - 1;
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

  std::vector<CanvasLayer>& layers;
};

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
  Walker walker(layers);
  for (const Ref<Canvas>& canvas : Canvas::All()) {
    if (canvas->IsRoot() && isWanted(*canvas)) walker.WalkRoot(*canvas);
  }
  std::ranges::stable_sort(layers, {}, [](const CanvasLayer& layer) {
    return std::pair(layer.root->mode == CanvasMode::Overlay, layer.canvas->sortingOrder);
  });
  return layers;
}

}  // namespace engine

#pragma once

#include <functional>
#include <vector>

#include "engine/canvas/canvas_element.h"

namespace engine {

class Canvas;
class Graphic;
class Mask;

inline constexpr int kNoClip = -1;

/// What an element hands down to those below it.
struct CanvasInheritance {
  float alpha = 1;
  bool groupsTakeHits = true;
  bool canvasTakesHits = true;
  bool visible = true;
  int clip = kNoClip;  ///< An index into the layer's clips.
  int maskDepth = 0;
};

/// What the components of one element tell the walk.
struct CanvasWalk {
  CanvasInheritance inherited;
  Graphic* graphic = nullptr;
  const Mask* mask = nullptr;
  bool clipsChildren = false;
};

/// All that one canvas draws in its own turn, from back to front. Its pointers hold only until
/// game code runs again.
struct CanvasLayer {
  enum class Role { Draw, PushMask, PopMask };

  struct Entry {
    Graphic* graphic;
    Role role;
    CanvasInheritance inherited;
  };

  struct Clip {
    const RectTransform* element;
    int outer;
    bool cutsPicture;  ///< Otherwise it holds only the pointer.
  };

  /// The frontmost graphic that takes a hit there, or null.
  const Graphic* GraphicAt(Vec2 screenPosition) const;

  Canvas* canvas = nullptr;
  Canvas* root = nullptr;
  std::vector<Entry> entries;
  std::vector<Clip> clips;
  /// Its place in the walk before the layers were sorted, and whether the walk under way has
  /// reached it: a layer comes back to the place it was sorted into last time.
  size_t walked = 0;
  bool reached = false;
};

/// The layers of the wanted root canvases from back to front: those in the world, then the
/// overlays, and each of the two by sorting order.
std::vector<CanvasLayer> WalkCanvases(const std::function<bool(const Canvas& root)>& isWanted);
/// The same into a list of the caller's, whose layers keep their memory from one walk to the next:
/// a walk over canvases as they were allocates nothing.
void WalkCanvases(const std::function<bool(const Canvas& root)>& isWanted,
                  std::vector<CanvasLayer>& layers);

}  // namespace engine

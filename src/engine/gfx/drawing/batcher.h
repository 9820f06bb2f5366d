#pragma once

#include "engine/gfx/drawing/uniform_sources.h"
#include "engine/gfx/graphics.h"

namespace engine {

/// Turns a run of draw items into as few draw calls as their order allows, on the bound target.
class Batcher {
 public:
  Batcher(const Viewpoint& viewpoint, PixelRect viewport, const Shader* replacement);
  ~Batcher();
  Batcher(const Batcher&) = delete;
  Batcher& operator=(const Batcher&) = delete;

  /// An item that cannot be drawn is logged, and the rest go on.
  void Draw(std::span<const DrawItem* const> items);
  /// What drawing `item` alone, with no replacement, reads (`Graphics::AddReads`).
  static void AddReads(const Viewpoint& viewpoint, PixelRect viewport, const DrawItem& item,
                       DrawReads& reads);

 private:
  /// How many of `items`, from the first, can share a draw call.
  size_t BatchLength(std::span<const DrawItem* const> items) const;
  /// Whether the passes of `a` read the same values from the properties of both.
  bool ReadAlike(const DrawItem& a, const DrawItem& b) const;
  void DrawBatch(std::span<const DrawItem* const> batch);
  /// Sets the program, its values and the render state. False when the pass does not compile.
  bool PreparePass(const DrawItem& item, int pass);
  void SetClip(const std::optional<Rect>& clip);

  const Shader& ShaderOf(const DrawItem& item) const;
  bool CullsFaces(const DrawItem& item) const;

  /// The values that every pass may read of the view.
  static void SetViewValues(PropertySet& values, const Viewpoint& viewpoint, PixelRect viewport);

  PixelRect viewport;
  const Shader* replacement;
  PropertySet viewValues;
  /// Indices of meshes on the device drawn since the device was last flushed.
  int unflushedIndices = 0;
  /// Whether this view has handed anything on yet.
  bool handedOver = false;
};

}  // namespace engine

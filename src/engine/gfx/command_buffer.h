#pragma once

#include "engine/gfx/graphics.h"
#include "engine/gfx/mesh.h"

namespace engine {

/// Drawing that is recorded first and done later, in the order of recording. Each run starts on
/// the screen, with the identity for view and projection.
class CommandBuffer {
 public:
  void SetTarget(Ref<RenderTexture> target);
  /// Projections look along +z, so `nearZ` is the lower of their two distances.
  void SetProjection(const Mat4& projection);
  void SetView(const Mat4& view);

  /// Clears colour, depth and stencil: the whole target, or only `area` of it (in pixels).
  void ClearTarget(Color color, std::optional<Rect> area = std::nullopt);

  /// Keeps a copy of `properties`. The mesh and the material are read when the buffer runs.
  void DrawMesh(Ref<Mesh> mesh, const Mat4& matrix, Ref<Material> material,
                const PropertySet& properties = {}, int pass = DrawItem::kAllPasses);

  /// Switches a global keyword, which stays so afterwards, with or without a device.
  void SetKeyword(std::string keyword, bool on);

  /// Keeps the commands, so it can run again.
  void Execute() const;
  /// What running it would read (`Graphics::AddReads`), running nothing: the clears, and each
  /// draw's target, view and values. The pixels that a target held before are not among them.
  DrawReads Reads() const;
  void Clear() { commands.clear(); }

 private:
  /// Each draws, or only adds what it would read where it is given reads.
  std::vector<std::function<void(Viewpoint&, DrawReads*)>> commands;
};

}  // namespace engine

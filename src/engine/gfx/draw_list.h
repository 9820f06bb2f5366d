#pragma once

#include "engine/gfx/gpu/gpu_mesh.h"
#include "engine/gfx/shading/render_state.h"
#include "engine/math/rect.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class PropertySet;
class Texture;

/// One thing to draw. What it points at must last until the list has been drawn. Neighbours that
/// differ only in their geometry, matrix and tint become one draw call.
struct DrawItem {
  static constexpr int kAllPasses = -1;

  // One of these two.
  const Mesh* mesh = nullptr;
  const Geometry* geometry = nullptr;

  Mat4 matrix = kIdentity;
  Color32 tint = kWhite;  ///< Multiplies the vertex colours.

  const Material* material = nullptr;
  const PropertySet* properties = nullptr;  ///< Wins over the material.
  const Texture* texture = nullptr;         ///< "_MainTex"; wins over both.
  int pass = kAllPasses;
  Primitive primitive = Primitive::Triangles;  ///< Lines take two indices each.
  /// Of a mesh's triangles, `indexCount` indices from `firstIndex` on; all of them while the
  /// count is negative. A part of a mesh gets a draw call of its own.
  int firstIndex = 0;
  int indexCount = -1;

  // These win over the shader's own state.
  std::optional<Rect> clip;  ///< Pixels of the viewport outside which nothing is drawn.
  std::optional<StencilState> stencil;
  bool writesColor = true;
  bool flat = false;  ///< Ignores the depth buffer and shows both faces.
};

/// What one camera, or the overlay, is about to draw.
class DrawList {
 public:
  /// A camera sorts by the material's queue, then by `sortingOrder`, then transparent things from
  /// back to front by their origin. Ties, and the whole overlay, keep the order of adding. An item
  /// with nothing to show is dropped.
  void Add(const DrawItem& item, int sortingOrder = 0);

  /// Items added until `EndGroup` are sorted as one thing at `position`, and keep their order.
  void BeginGroup(int queue, int sortingOrder, Vec3 position);
  void EndGroup() { group.reset(); }

  std::vector<const DrawItem*> InOrderAdded() const;
  /// The same into a list of the caller's, which is emptied first and keeps its memory.
  void InOrderAdded(std::vector<const DrawItem*>& into) const;
  /// Empties the list and keeps its memory.
  void Clear();
  std::vector<const DrawItem*> Sorted(const Mat4& view) const;

 private:
  struct Rank {
    int queue = 0;
    int sortingOrder = 0;
    Vec3 position;
    uint64_t look = 0;  ///< Brings together opaque items that can share a draw call.
  };

  std::vector<DrawItem> items;
  std::vector<Rank> ranks;
  std::optional<Rank> group;
};

/// Lets an engine layer add to what every camera draws, as a constant at namespace scope. It must
/// heed the camera's `cullingMask` itself.
struct RegisterDrawSource {
  using Collect = void (*)(const Camera& camera, DrawList& list);
  explicit RegisterDrawSource(Collect collect) { All().push_back(collect); }
  static std::vector<Collect>& All();
};

/// The same for what is drawn over all cameras. A unit is a pixel from the screen's bottom left, z
/// counts for nothing, and depth and stencil start out clear. A higher `order` is drawn later.
struct RegisterOverlay {
  using Collect = void (*)(DrawList& list);
  explicit RegisterOverlay(Collect collect, int order = 0) { All().emplace(order, collect); }
  static std::multimap<int, Collect>& All();
};

}  // namespace engine

#pragma once

#include "engine/canvas/canvas_element.h"
#include "engine/canvas/graphics/vertex_list.h"
#include "engine/gfx/geometry.h"

namespace engine {

class Canvas;
class Material;
class Texture;

/// What a graphic's mesh is drawn with. `Graphic::UpdateMaterial` fills it.
struct CanvasRenderer {
  Ref<Material> material;
  Ref<Texture> texture;  ///< Without one, the material's own.
  Color color = kWhite;  ///< Multiplies the vertex colours.
};

/// Something that a canvas draws and the pointer can hit; on its own, a plain rectangle. It keeps
/// its mesh until it is marked dirty or its rectangle changes. One to an element.
class Graphic : public CanvasElement {
 public:
  REFLECT(Graphic, CanvasElement);

  /// Runs `UpdateMaterial`, `FillMesh` and the mesh effects for all that were marked dirty.
  /// Returns how many meshes were filled.
  static int RebuildDirty();

  Color GetColor() const { return color; }
  virtual void SetColor(Color value);
  void SetAlpha(float alpha) { SetColor(color.WithAlpha(alpha)); }

  /// The one that was set, or else the default for its kind.
  Ref<Material> GetMaterial() const { return material ? material : DefaultMaterial(); }
  void SetMaterial(Ref<Material> value);

  /// The nearest canvas at or above it.
  Ref<Canvas> GetCanvas() const;

  void SetVerticesDirty();
  void SetMaterialDirty();
  void SetLayoutDirty();
  void SetAllDirty();

  /// As of the last rebuild.
  const Geometry& GetGeometry() const { return geometry; }

  void OnEnable() override { SetAllDirty(); }
  void OnDisable() override { SetLayoutDirty(); }
  void OnFieldsChanged() override { SetAllDirty(); }
  void OnRectChanged() override { SetVerticesDirty(); }
  void JoinWalk(CanvasWalk& walk) override;

  bool takesHits = true;  ///< Anywhere in its rectangle, whatever its mesh covers.
  CanvasRenderer renderer;

 protected:
  /// `vertices` is empty at first.
  virtual void FillMesh(VertexList& vertices);
  /// Gives the renderer the material and `MainTexture`.
  virtual void UpdateMaterial();
  virtual Ref<Texture> MainTexture() const { return {}; }
  virtual Ref<Material> DefaultMaterial() const;

  /// Stores a value that the mesh is made from.
  template <class T>
  void ChangeVertices(T& field, T value) {
    if (std::exchange(field, value) != value) SetVerticesDirty();
  }
  /// Stores a value that mesh, material and layout may all depend on.
  template <class T>
  void ChangeAll(T& field, T value) {
    if (std::exchange(field, value) != value) SetAllDirty();
  }

 private:
  void Enqueue();
  void RebuildMesh();

  Color color = kWhite;
  Ref<Material> material;
  Geometry geometry;
  bool verticesAreDirty = false;
  bool materialIsDirty = false;
  bool isQueued = false;
};

/// Draws nothing, but takes hits.
class EmptyGraphic : public Graphic {
 public:
  REFLECT(EmptyGraphic, Graphic);

 protected:
  void FillMesh(VertexList&) override {}
  void UpdateMaterial() override {}
};

}  // namespace engine

#pragma once

#include "engine/canvas/graphics/mesh_effect.h"
#include "game/prelude.h"

namespace skerwind {

/// How the distance-field shader cuts one vertex of a graphic: where the edge lies, how soft it is,
/// how much of the inside is filled, and its shadow and bands.
struct DFSettings {
  DFSettings() = default;
  DFSettings(float fill, float fraction, float pixelWidth, float shadow, int bands)
      : fill(fill), fraction(fraction), pixelWidth(pixelWidth), shadow(shadow), bands(bands) {}

  static const DFSettings standard;

  /// (cut - 0.5, edge width - 1).
  Vec2 uv1() const { return {fraction - 0.5f, pixelWidth - 1}; }
  /// (fill - 1, bands + shadow * 0.99): a full shadow stays below the next band count.
  Vec2 uv2() const { return {fill - 1, shadow * 0.99f + static_cast<float>(bands)}; }
  /// Writes both pairs and a normal facing the viewer; nothing else.
  void SetVert(CanvasVertex& vert) const;

  float fill = 1;
  float fraction = 0.5f;
  float pixelWidth = 1;
  float shadow = 0;
  int bands = 0;
};

/// Gives every vertex of the graphic beside it the same cut. Animators change it while it shows.
class DistanceFieldSettings : public MeshEffect {
 public:
  REFLECT(DistanceFieldSettings, MeshEffect);

  void ModifyMesh(VertexList& vertices) override;

  float fill() const { return _fill; }
  void fill(float value) { Change(_fill, value); }
  float fraction() const { return _fraction; }
  void fraction(float value) { Change(_fraction, value); }
  float pixelWidth() const { return _pixelWidth; }
  void pixelWidth(float value) { Change(_pixelWidth, value); }
  float shadow() const { return _shadow; }
  void shadow(float value) { Change(_shadow, value); }
  int bands() const { return _bands; }
  void bands(int value) { Change(_bands, value); }

  DFSettings Settings() const { return {_fill, _fraction, _pixelWidth, _shadow, _bands}; }

 private:
  template <class T>
  void Change(T& field, T value) {
    field = value;
    SetVerticesDirty();
  }

  float _fill = 1;
  float _fraction = 0.5f;
  float _pixelWidth = 1;
  float _shadow = 0;
  int _bands = 0;
};

/// Shifts the cut vertex by vertex over a nine-slice grid, so that the centre, the sides and the
/// corners of a panel can swell apart. It must come after a `DistanceFieldSettings`, which
/// overwrites the cut.
class CornerDistanceFieldSettings : public MeshEffect {
 public:
  REFLECT(CornerDistanceFieldSettings, MeshEffect);

  /// Only a grid of exactly nine vertices, in rows of three, is changed.
  void ModifyMesh(VertexList& vertices) override;
  /// Adds to the cut of one vertex.
  static void Add(VertexList& vertices, float offset, int index);

#define SKERWIND_CORNER_PROPERTY(name)   \
  float name() const { return _##name; } \
  void name(float value) {               \
    _##name = value;                     \
    SetVerticesDirty();                  \
  }
  SKERWIND_CORNER_PROPERTY(all)
  SKERWIND_CORNER_PROPERTY(center)
  SKERWIND_CORNER_PROPERTY(border)
  SKERWIND_CORNER_PROPERTY(centerX)
  SKERWIND_CORNER_PROPERTY(centerY)
  SKERWIND_CORNER_PROPERTY(sidesX)
  SKERWIND_CORNER_PROPERTY(sidesY)
  SKERWIND_CORNER_PROPERTY(corners)
#undef SKERWIND_CORNER_PROPERTY

 private:
  static inline CanvasVertex vert;

  float _all = 0, _center = 0, _border = 0, _centerX = 0, _centerY = 0, _sidesX = 0, _sidesY = 0,
        _corners = 0;
};

}  // namespace skerwind

/*
 * Packs distance-field settings into the spare channels of canvas vertices.
 * `DistanceFieldSettings` writes the same values to each vertex, and `CornerDistanceFieldSettings`
 * then adds offsets to the cut in `uv1.x`. The second relies on the first having run, as it adds
 * to what is there.
 */
#include "game/render/canvas/distance_field_settings.h"

#include <initializer_list>

#include "engine/core/reflect.h"

namespace skerwind {

// Both pairs come out as zero: (0.5 - 0.5, 1 - 1) and (1 - 1, 0 * 0.99 + 0).
const DFSettings DFSettings::standard{1, 0.5f, 1, 0, 0};

void DFSettings::SetVert(CanvasVertex& vert) const {
  vert.uv1 = uv1();
  vert.uv2 = uv2();
  vert.normal = {0, 0, 1};
}

DECLARE(DistanceFieldSettings) {
  declare.Field("fill", &Self::_fill);
  declare.Field("fraction", &Self::_fraction);
  declare.Field("pixelWidth", &Self::_pixelWidth);
  declare.Field("shadow", &Self::_shadow);
  declare.Field("bands", &Self::_bands);
}

void DistanceFieldSettings::ModifyMesh(VertexList& vertices) {
  const DFSettings settings = Settings();
  for (int i = 0; i < vertices.VertexCount(); ++i) {
    CanvasVertex vertex = vertices.vertices[i];
    settings.SetVert(vertex);
    vertices.vertices[i] = vertex;
  }
}

DECLARE(CornerDistanceFieldSettings) {
  declare.Field("all", &Self::_all);
  declare.Field("center", &Self::_center);
  declare.Field("border", &Self::_border);
  declare.Field("centerX", &Self::_centerX);
  declare.Field("centerY", &Self::_centerY);
  declare.Field("sidesX", &Self::_sidesX);
  declare.Field("sidesY", &Self::_sidesY);
  declare.Field("corners", &Self::_corners);
}

void CornerDistanceFieldSettings::Add(VertexList& vertices, float offset, int index) {
  vert = vertices.vertices.at(index);
  vert.uv1.x += offset;
  vertices.vertices.at(index) = vert;
}

void CornerDistanceFieldSettings::ModifyMesh(VertexList& vertices) {
  if (vertices.VertexCount() != 9) return;
  const auto apply = [&](float offset, std::initializer_list<int> indices) {
    if (offset == 0) return;
    for (int index : indices) Add(vertices, offset, index);
  };
  // Indices run row by row, with 4 in the middle. Offsets add up where groups overlap: `_all` 0.1
  // and `_corners` 0.2 move vertex 0 by 0.3 but vertex 4 by only 0.1.
  apply(_all, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  apply(_center, {4});
  apply(_border, {0, 1, 2, 3, 5, 6, 7, 8});
  apply(_centerY, {3, 4, 5});
  apply(_centerX, {1, 4, 7});
  apply(_sidesX, {0, 3, 6, 2, 5, 8});
  apply(_sidesY, {0, 1, 2, 6, 7, 8});
  apply(_corners, {0, 2, 6, 8});
}

}  // namespace skerwind

/*
 * Reduces a built island to five hashes, one for each aspect of it, so that two builds can be
 * compared part by part. Each part function walks its own piece of the island in a fixed order and
 * feeds it to a fresh Fold, which chains the bytes into one number. Missing pieces are folded as
 * markers or leave the hash at its starting value instead of failing. Because the bytes are taken
 * exactly, the slightest difference in a float counts as a difference.
 */
#include "lab/build_digest.h"

#include <cstring>
#include <span>
#include <type_traits>

#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/math/hash.h"
#include "engine/physics/mesh_collider.h"
#include "game/foundation/meshes/fake_3d_tex.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/nav_elements.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/render/island/ao_baker.h"
#include "game/world/wind/wind.h"

namespace lab {

using namespace engine;
using namespace skerwind;

namespace {

/// Folds plain values (numbers, vectors, colours) into a hash by their bytes, so that every bit
/// counts, the sign of a zero too.
class Fold {
 public:
  // The length goes in first, so the same bytes split differently between two arrays don't run
  // together. Twelve bytes fold as the number 12, one word of eight and a last word holding the
  // remaining four. T must be free of padding and pointers, whose bytes can vary between equal
  // values.
  template <class T>
  Fold& Bytes(std::span<const T> values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    const size_t size = values.size_bytes();
    Add(size);
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      // Copied rather than read through a cast pointer, as the values need not be aligned for 64
      // bits.
      uint64_t word = 0;
      std::memcpy(&word, bytes + at, 8);
      Add(word);
    }
    // Starts at zero so the unused bytes of a short tail are defined; when the size is a multiple
    // of eight, this zero is still folded.
    uint64_t rest = 0;
    // An empty part has no bytes to copy, and may have no place either.
    if (size > at) std::memcpy(&rest, bytes + at, size - at);
    return Add(rest);
  }
  template <class T>
  Fold& Value(const T& value) {
    return Bytes(std::span<const T>(&value, 1));
  }
  Fold& Add(uint64_t value) {
    hash = HashCombine(hash, value);
    return *this;
  }
  uint64_t Hash() const { return hash; }

 private:
  // A part that folds nothing returns this 0, as Wind does for an island without wind.
  uint64_t hash = 0;
};

void FoldMesh(Fold& fold, const Mesh* mesh) {
  if (mesh == nullptr) {
    // A missing mesh adds a single zero, while an empty one adds a length and a tail for each
    // array.
    fold.Add(0);
    return;
  }
  const Geometry& geometry = mesh->GetGeometry();
  fold.Bytes(std::span(geometry.positions))
      .Bytes(std::span(geometry.normals))
      .Bytes(std::span(geometry.tangents))
      .Bytes(std::span(geometry.colors))
      .Bytes(std::span(geometry.indices));
  for (const std::vector<Vec2>& uvs : geometry.uvs) fold.Bytes(std::span(uvs));
}

void FoldTexture(Fold& fold, const Fake3dTex* texture) {
  if (texture == nullptr) {
    fold.Add(0);
    return;
  }
  // The size goes in before the pixels, so a 2 by 8 and a 4 by 4 texture with the same pixels
  // still feed in different bytes.
  fold.Value(texture->Size()).Bytes(std::span(texture->pixels));
}

void FoldTexture(Fold& fold, const Ref<PixelTexture>& texture) {
  if (!texture) {
    fold.Add(0);
    return;
  }
  fold.Value(texture->Size()).Bytes(std::span(texture->Pixels()));
}

// Covers inactive objects too. A mesh used for both drawing and collision is folded twice, once in
// each loop.
uint64_t Meshes(const Island& island) {
  Fold fold;
  for (const Ref<MeshFilter>& filter :
       island.GetComponentsInChildren<MeshFilter>(Inactive::Include)) {
    FoldMesh(fold, filter->mesh.Get());
  }
  for (const Ref<MeshCollider>& collider :
       island.GetComponentsInChildren<MeshCollider>(Inactive::Include)) {
    FoldMesh(fold, collider->SharedMesh().Get());
  }
  return fold.Hash();
}

uint64_t Wind(const Island& island) {
  Fold fold;
  // The full name is needed because this function, also called Wind, hides the class.
  const skerwind::Wind* wind = island.wind.Get();
  if (wind == nullptr) return fold.Hash();
  fold.Value(wind->WindDir()).Value(wind->Size()).Add(wind->IterationCount());
  for (const skerwind::Wind::Node* node : wind->NodeList()) {
    // Folded member by member, so neither padding nor a pointer in the node can reach the hash.
    fold.Value(node->amount)
        .Value(node->delta)
        .Value(node->flow)
        .Value(node->pos)
        .Value(node->coverage);
  }
  for (const skerwind::Wind::Link& link : wind->Links()) {
    fold.Value(link.coverage).Value(link.diff).Value(link.dir).Value(link.length).Value(link.flow);
    fold.Add(link.edge);
  }
  // The size is turned into whole cells for the loops; x runs fastest, then y, then z.
  const Vec3Int size(wind->Size());
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) fold.Value(wind->VectorAt({x, y, z}));
    }
  }
  FoldTexture(fold, wind->WindTex());
  return fold.Hash();
}

uint64_t Light(const Island& island) {
  Fold fold;
  const AoBaker* baker = island.aoBaker.Get();
  if (baker == nullptr) return fold.Hash();
  FoldTexture(fold, baker->textureAO.get());
  FoldTexture(fold, baker->textureNormal.get());
  FoldTexture(fold, baker->textureOpenness.get());
  FoldTexture(fold, baker->textureSea);
  FoldTexture(fold, baker->textureHaze);
  fold.Value(baker->seaLightScale);
  return fold.Hash();
}

uint64_t Spots(const Island& island) {
  Fold fold;
  if (!island.navSpotter) return fold.Hash();
  for (const NavSpot* spot : island.navSpotter->navSpots) {
    // A spot without a vertex folds 0xFFFF in place of the vertex's index.
    fold.Add(spot->index).Add(spot->vert ? spot->vert->index : 0xFFFF).Value(spot->lookDir);
    if (spot->distanceField) {
      for (const DistanceField::FlowContent& content : spot->distanceField->flowContents) {
        fold.Value(content.direction).Value(content.distance).Add(content.hasDistance);
      }
    } else {
      fold.Add(0);
    }
    FoldMesh(fold, spot->mesh.Get());
  }
  return fold.Hash();
}

uint64_t Walkable(const Island& island) {
  Fold fold;
  const NavigationMesh* mesh = island.navMesh().Get();
  if (mesh == nullptr) return fold.Hash();
  for (const Vert* vert : mesh->verts) {
    fold.Value(vert->pos).Value(vert->normal).Value(vert->slope).Value(vert->cliffVector);
    fold.Value(vert->wallVector).Add(vert->border).Value(vert->cliffyness);
    fold.Value(vert->distanceToCliff).Value(vert->distanceToWall);
  }
  for (const Tri* tri : mesh->tris) {
    // Corners go in by index, since their addresses would change from run to run.
    for (const Vert* corner : tri->verts) fold.Add(corner->index);
    fold.Value(tri->pos).Value(tri->planeNormal).Value(tri->planeDistance);
  }
  return fold.Hash();
}

}  // namespace

uint64_t BuildDigest::Whole() const {
  uint64_t hash = 0;
  // The order of this list is part of the result, and a new part has to be added here as well as
  // in Of to count towards the whole.
  for (const uint64_t part : {meshes, wind, light, spots, walkable}) hash = HashCombine(hash, part);
  return hash;
}

// The parts are computed independently, so a change in the wind alone leaves the other four hashes
// as they were.
BuildDigest BuildDigest::Of(const Island& island) {
  return {.meshes = Meshes(island),
          .wind = Wind(island),
          .light = Light(island),
          .spots = Spots(island),
          .walkable = Walkable(island)};
}

}  // namespace lab

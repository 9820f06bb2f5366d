#pragma once

#include <cstdint>

namespace skerwind {
class Island;
}  // namespace skerwind

namespace lab {

/// The parts of an entered island's build, each hashed from its bits as they stand, unrounded.
struct BuildDigest {
  uint64_t meshes = 0;  ///< Every mesh that the island's objects show or collide with.
  uint64_t wind = 0;    ///< Its nodes, links, grid of vectors and texture.
  uint64_t light = 0;   ///< The light, normal, openness, sea and haze textures of the bake.
  uint64_t spots = 0;   ///< Each spot's place, facing, distance field and outline.
  uint64_t walkable = 0;

  uint64_t Whole() const;
  static BuildDigest Of(const skerwind::Island& island);
};

}  // namespace lab

#pragma once

#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

/// How the faces and corners of a unit cell are numbered. The sides run +z, +x, +y, -z, -x, -y.
/// Bits 0, 1 and 2 of a corner's index select x, y and z.
namespace skerwind::Constants {

inline constexpr int sideCount = 6;
inline constexpr int cornerCount = 8;
inline constexpr int downSide = 5;

inline constexpr std::array<Vec3Int, sideCount> directions{
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};
inline constexpr std::array<int, sideCount> opposites{3, 4, 5, 0, 1, 2};
/// The positive side on the same axis.
inline constexpr std::array<int, sideCount> absolutes{0, 1, 2, 0, 1, 2};
/// The vector component along which a side faces.
inline constexpr std::array<int, sideCount> components{2, 0, 1, 2, 0, 1};
inline constexpr std::array<int, 4> horizontalSides{0, 1, 3, 4};

/// From the cell's least corner.
inline constexpr std::array<Vec3Int, cornerCount> cornersInt{
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};
/// From the cell's centre.
inline constexpr std::array<Vec3, cornerCount> corners{{{-0.5f, -0.5f, -0.5f},
                                                        {0.5f, -0.5f, -0.5f},
                                                        {-0.5f, 0.5f, -0.5f},
                                                        {0.5f, 0.5f, -0.5f},
                                                        {-0.5f, -0.5f, 0.5f},
                                                        {0.5f, -0.5f, 0.5f},
                                                        {-0.5f, 0.5f, 0.5f},
                                                        {0.5f, 0.5f, 0.5f}}};

inline const std::array<Quat, sideCount> rotations{FromEuler({0, 0, 0}),   FromEuler({0, 90, 0}),
                                                   FromEuler({0, 180, 0}), FromEuler({0, 270, 0}),
                                                   FromEuler({270, 0, 0}), FromEuler({90, 0, 0})};
inline constexpr std::array<Vec3, 4> diagonals{{{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}};

inline constexpr float waterLevel = -0.105f;
inline constexpr float cameraAngle = 30;      ///< Degrees below the horizon.
inline constexpr float upScale = 1.1547005f;  ///< Undoes the camera's shortening of upright things.

inline bool IsCornerOnSide(int corner, int side) {
  return Dot(corners[corner], Vec3(directions[side])) > 0;
}

}  // namespace skerwind::Constants

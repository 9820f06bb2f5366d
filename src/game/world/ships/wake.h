#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "game/prelude.h"

namespace engine {
class Mesh;
}

namespace skerwind {

/// The wake behind a boat: a ribbon of up to 100 segments laid down as the boat moves. The code
/// only records where and when the boat passed and which way was sideways; the wake shader makes
/// the ribbon's shape and fade from those records. A boat that stands still long enough is
/// switched off.
class Wake : public Component {
 public:
  REFLECT(Wake, Component);

  static constexpr int maxCount = 100;
  static constexpr int kVertexCount = 2 * maxCount;
  static constexpr int kIndexCount = 6 * maxCount;

  Wake();

  void OnStart() override;
  void LateUpdate() override;
  void OnDestroy() override;

  const std::array<int, kIndexCount>& Triangles() const { return triangles; }
  int Index() const { return index; }

  float radius = 1;      ///< Half the ribbon's width.
  float minDist = 0.2f;  ///< Travelled before a new segment begins.
  float maxAge = 20;     ///< Seconds without a new segment before the boat is switched off.

 private:
  void Drop();
  void RefreshNewest();

  Ref<engine::Mesh> mesh;
  int index = 0;
  std::array<Vec3, kVertexCount> vertices{};
  std::array<Vec3, kVertexCount> normals{};
  std::array<Vec2, kVertexCount> uvs{};
  std::array<Vec2, kVertexCount> uv2s{};
  std::array<Vec2, kVertexCount> uv3s{};
  std::array<Vec2, kVertexCount> uv4s{};
  std::array<int, kIndexCount> triangles{};
  Vec3 lastDrop{0};
  float lastDropTime = 0;
};

}  // namespace skerwind

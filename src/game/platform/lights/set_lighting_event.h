#pragma once

#include <array>
#include <map>

#include "engine/math/color.h"
#include "game/prelude.h"

namespace skerwind {

/// Kinds of lit hardware, a bit each.
enum class DeviceType {
  UNKNOWN = 0,
  NOTEBOOK = 1 << 0,
  DESKTOP = 1 << 1,
  SERVER = 1 << 2,
  DISPLAY = 1 << 3,
  MOUSE = 1 << 4,
  KEYBOARD = 1 << 5,
  GAMEPAD = 1 << 6,
  SPEAKER = 1 << 7,
  CUSTOM = 1 << 8,
  OTHER = 1 << 9,
  ALL = (1 << 10) - 1,
};

namespace lights::Utility {

constexpr bool ForDevice(DeviceType takes, DeviceType type) {
  return (static_cast<int>(takes) & static_cast<int>(type)) != 0;
}

}  // namespace lights::Utility

/// `colour` laid over `below`, on all four channels.
Color BlendLight(Color colour, Color below);

/// One request for the lights' colours: three by three by three positions, which effects paint on
/// in layers. Writing outside the grid does nothing, and reading there gives black.
class SetLightingEvent {
 public:
  static constexpr unsigned kSize = 3;

  DeviceType ActiveType = DeviceType::ALL;
  bool ForceClear = false;
  bool TargetedOverride = false;
  bool Used = false;  ///< No further effect shall paint.

  virtual ~SetLightingEvent() = default;

  virtual void Reset();

  /// At every z.
  void SetPoint(unsigned x, unsigned y, Color colour, int layer);
  void SetPoint(unsigned x, unsigned y, unsigned z, Color colour, int layer);

  /// The layers blended from the lowest up; black where nothing is painted.
  Color GetPoint(unsigned x, unsigned y, unsigned z) const;
  Color GetPoint(glm::uvec3 point) const { return GetPoint(point.x, point.y, point.z); }
  /// The average over z.
  Color GetPoint(unsigned x, unsigned y) const;
  Color GetPoint(glm::uvec2 point) const { return GetPoint(point.x, point.y); }

  /// Transparent where the layer is not painted.
  Color GetPointOnLayer(unsigned x, unsigned y, unsigned z, int layer) const;
  Color GetPointOnLayer(unsigned x, unsigned y, int layer) const;

 private:
  using Layers = std::map<int, Color>;

  std::array<std::array<std::array<Layers, kSize>, kSize>, kSize> colourLayout;
};

}  // namespace skerwind

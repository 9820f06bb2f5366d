#pragma once

#include <cstdint>

namespace engine {

/// Cameras draw the lower queue first. Up to kLastOpaqueQueue, things are grouped by material;
/// above it they are drawn from back to front.
inline constexpr int kBackgroundQueue = 1000;
inline constexpr int kOpaqueQueue = 2000;
inline constexpr int kCutoutQueue = 2450;
inline constexpr int kLastOpaqueQueue = 2500;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kOverlayQueue = 4000;

enum class Comparison : uint8_t {
  Never,
  Less,
  Equal,
  LessEqual,
  Greater,
  NotEqual,
  GreaterEqual,
  Always,
};

enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcColor,
  OneMinusSrcColor,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstAlpha,
  OneMinusDstAlpha,
  DstColor,
  OneMinusDstColor,
};

enum class BlendOperation : uint8_t { Add, Subtract, ReverseSubtract, Min, Max };
enum class CullMode : uint8_t { Off, Back, Front };
enum class StencilOperation : uint8_t { Keep, Zero, Replace, Increment, Decrement, Invert };

struct BlendState {
  BlendFactor source = BlendFactor::One;
  BlendFactor destination = BlendFactor::Zero;
  BlendFactor sourceAlpha = BlendFactor::One;
  BlendFactor destinationAlpha = BlendFactor::Zero;
  BlendOperation operation = BlendOperation::Add;

  friend bool operator==(const BlendState&, const BlendState&) = default;
};

/// A pixel is drawn when `reference` compares true with the stencil value under it.
struct StencilState {
  Comparison test = Comparison::Always;
  uint8_t reference = 0;
  StencilOperation onPass = StencilOperation::Keep;
  uint8_t readMask = 0xFF;
  uint8_t writeMask = 0xFF;

  friend bool operator==(const StencilState&, const StencilState&) = default;
};

inline constexpr uint8_t kAllChannels = 0b1111;

/// How a pass's pixels meet what is already in the target.
struct RenderState {
  BlendState blend;
  StencilState stencil;
  CullMode cull = CullMode::Back;
  Comparison depthTest = Comparison::LessEqual;
  bool depthWrite = true;
  uint8_t colorMask = kAllChannels;  ///< Bit 0 is red, bit 3 alpha.
  float depthSlopeOffset = 0;
  float depthUnitOffset = 0;

  friend bool operator==(const RenderState&, const RenderState&) = default;
};

}  // namespace engine

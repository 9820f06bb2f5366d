#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace engine {

/// Channels are nominally 0..1 and never clamped. `Color{}` is transparent black, while
/// `Color(r, g, b)` is opaque. Arithmetic covers all four channels.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
  constexpr explicit Color(Vec4 v) : Color(v.x, v.y, v.z, v.w) {}

  /// Hue, saturation and value run from 0 to 1; the hue wraps.
  static Color FromHsv(float hue, float saturation, float value, float alpha = 1);
  Vec3 ToHsv() const;
  constexpr Vec4 ToVec4() const { return {r, g, b, a}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// Perceived brightness.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float MaxChannel() const;
  /// From sRGB to linear light and back; alpha stays.
  Color Linear() const;
  Color Gamma() const;

  /// Channels 0..3; others throw.
  float& operator[](int channel);
  float operator[](int channel) const;

  friend constexpr bool operator==(Color, Color) = default;
  friend constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  friend constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator*(Color c, float f) { return c * Color(f, f, f, f); }
  friend constexpr Color operator*(float f, Color c) { return c * f; }
  friend constexpr Color operator/(Color c, float f) {
    return {c.r / f, c.g / f, c.b / f, c.a / f};
  }
  constexpr Color& operator+=(Color other) { return *this = *this + other; }
  constexpr Color& operator-=(Color other) { return *this = *this - other; }
  constexpr Color& operator*=(Color other) { return *this = *this * other; }
  constexpr Color& operator*=(float factor) { return *this = *this * factor; }
  constexpr Color& operator/=(float divisor) { return *this = *this / divisor; }
};

/// A colour in four bytes. Converts to and from Color by itself, clamping and rounding.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
      : r(r), g(g), b(b), a(a) {}
  constexpr Color32(Color c) : Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)) {}
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  friend constexpr bool operator==(Color32, Color32) = default;

 private:
  static constexpr std::uint8_t ToByte(float channel) {
    return channel > 0 ? static_cast<std::uint8_t>(Clamp01(channel) * 255 + 0.5f) : 0;
  }
};

inline constexpr Color kClear(0, 0, 0, 0);
inline constexpr Color kBlack(0, 0, 0);
inline constexpr Color kGray(0.5f, 0.5f, 0.5f);
inline constexpr Color kWhite(1, 1, 1);
inline constexpr Color kRed(1, 0, 0);
inline constexpr Color kGreen(0, 1, 0);
inline constexpr Color kBlue(0, 0, 1);
inline constexpr Color kCyan(0, 1, 1);
inline constexpr Color kMagenta(1, 0, 1);
inline constexpr Color kYellow(1, 0.92f, 0.016f);

constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline bool Same(Color a, Color b) { return Same(a.ToVec4(), b.ToVec4()); }

float GammaToLinear(float channel);
float LinearToGamma(float channel);

/// Reads "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseColor(std::string_view text);
/// "RRGGBB" and "RRGGBBAA", in capitals and without the '#'.
std::string ToHexRgb(Color32 color);
std::string ToHexRgba(Color32 color);

}  // namespace engine

/// Prints "(r, g, b, a)".
template <>
struct fmt::formatter<engine::Color> : fmt::formatter<glm::vec4> {
  auto format(engine::Color color, fmt::format_context& context) const {
    return fmt::formatter<glm::vec4>::format(color.ToVec4(), context);
  }
};

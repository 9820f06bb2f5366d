/*
 * Converts colours between RGB and HSV, between sRGB and linear light, and to and from hex text.
 * Text passes through Color32, so it carries eight bits a channel. Indexing reaches the named
 * fields through a table of member pointers.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace engine {
namespace {

constexpr std::array kChannels = {&Color::r, &Color::g, &Color::b, &Color::a};

}  // namespace

Color Color::FromHsv(float hue, float saturation, float value, float alpha) {
  // How far a channel falls below `value`. For hue 0 at full saturation, red has sixth 5, clamped
  // to 0, and stays full; green has 3, hence 1, and drops out.
  const auto channel = [&](float sixthsAhead) {
    const float sixth = Repeat(sixthsAhead + hue * 6, 6);
    return value - value * saturation * Clamp01(std::min(sixth, 4 - sixth));
  };
  return {channel(5), channel(3), channel(1), alpha};
}

Vec3 Color::ToHsv() const {
  const float value = MaxChannel();
  const float chroma = value - std::min({r, g, b});
  // Greys have no hue, and the divisions below would be by zero.
  if (chroma == 0 || value == 0) return {0, 0, value};
  const float sixth = value == r   ? (g - b) / chroma
                      : value == g ? 2 + (b - r) / chroma
                                   : 4 + (r - g) / chroma;
  // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5 sixths, which wraps to hue
  // 0.917.
  return {Repeat(sixth / 6, 1), chroma / value, value};
}

float Color::MaxChannel() const { return std::max({r, g, b}); }

Color Color::Linear() const { return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a}; }

Color Color::Gamma() const { return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a}; }

float& Color::operator[](int channel) { return this->*kChannels.at(channel); }

float Color::operator[](int channel) const { return this->*kChannels.at(channel); }

float GammaToLinear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float channel) {
  return channel <= 0.0031308f ? channel * 12.92f : 1.055f * std::pow(channel, 1 / 2.4f) - 0.055f;
}

std::optional<Color> ParseColor(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  const char* end = text.data() + text.size();
  std::uint32_t bits = 0;
  // Parsing stops at the first character that is no hex digit, so it must reach the end. Eight
  // digits just fill 32 bits.
  if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) return std::nullopt;
  if (text.size() == 7) bits = bits << 8 | 0xFF;
  const auto byteAt = [&](int shift) { return static_cast<std::uint8_t>(bits >> shift); };
  return Color(Color32(byteAt(24), byteAt(16), byteAt(8), byteAt(0)));
}

std::string ToHexRgb(Color32 color) {
  return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
}

std::string ToHexRgba(Color32 color) { return fmt::format("{}{:02X}", ToHexRgb(color), color.a); }

}  // namespace engine

/*
 * Turns the words after `islands` into options, and works out what the island at a given place in
 * the run should be. Parse reads flags from left to right and checks limits as it goes; rules that
 * span several flags wait until the end. Bad input leaves by a UsageError, so a caller never gets
 * half-read options. SizeOf and TilesOf depend only on the options and the index, so the same
 * command gives the same sizes and tiles.
 */
#include "lab/islands_options.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;

// The whole text must be the number: "8x", an empty text, a leading space or plus sign, and a
// value too big for T all end in the same error.
template <typename T>
T ParseNumber(std::string_view text, std::string_view what) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError(fmt::format("{} must be a number, not '{}'", what, text));
  }
  return value;
}

Vec3Int ParseSize(std::string_view text) {
  using O = IslandsOptions;
  // Splits at the first x, so "8x2x3" leaves "2x3" as the height, which is no number and is
  // refused.
  const size_t cross = text.find('x');
  if (cross == std::string_view::npos) throw UsageError("a size is written WxH, as 8x2");
  const int width = ParseNumber<int>(text.substr(0, cross), "a width");
  const int height = ParseNumber<int>(text.substr(cross + 1), "a height");
  if (width < O::kMinWidth || width > O::kMaxWidth || height < O::kMinHeight ||
      height > O::kMaxHeight) {
    throw UsageError(fmt::format("islands are {} to {} wide and {} to {} high", O::kMinWidth,
                                 O::kMaxWidth, O::kMinHeight, O::kMaxHeight));
  }
  // The ground is square: 8x2 becomes {8, 2, 8}.
  return {width, height, width};
}

/// A picture's size in pixels, written WxH.
Vec2Int ParsePictureSize(std::string_view text) {
  constexpr int kMin = 64, kMax = 4096;
  const size_t cross = text.find('x');
  if (cross == std::string_view::npos) throw UsageError("a picture's size is written WxH");
  const Vec2Int size{ParseNumber<int>(text.substr(0, cross), "a picture's width"),
                     ParseNumber<int>(text.substr(cross + 1), "a picture's height")};
  if (size.x < kMin || size.x > kMax || size.y < kMin || size.y > kMax) {
    throw UsageError(fmt::format("pictures are {} to {} pixels a side", kMin, kMax));
  }
  return size;
}

ForcedWeather ParseWeather(std::string_view text) {
  if (text == "clear") return ForcedWeather::Clear;
  if (text == "rain") return ForcedWeather::Rain;
  if (text == "snow") return ForcedWeather::Snow;
  throw UsageError(fmt::format("the weather is clear, rain or snow, not '{}'", text));
}

}  // namespace

IslandsOptions IslandsOptions::Parse(std::span<const std::string> arguments) {
  IslandsOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    // Flags without a value are dealt with before the check for one, so they may stand last.
    if (flag == "--church") {
      options.church = true;
      continue;
    }
    if (flag == "--bits") {
      options.bits = true;
      continue;
    }
    if (flag == "--check") {
      options.check = true;
      continue;
    }
    if (i + 1 == arguments.size()) throw UsageError(fmt::format("{} needs a value", flag));
    // The next argument is taken whatever it looks like, so `--seed -5` gives -5. A repeated flag
    // overwrites the earlier value.
    const std::string& value = arguments[++i];
    if (flag == "--seed") {
      options.seed = ParseNumber<int>(value, "the seed");
    } else if (flag == "--count") {
      options.count = ParseNumber<int>(value, "the count");
    } else if (flag == "--size") {
      options.size = ParseSize(value);
    } else if (flag == "--shots") {
      options.shots = value;
    } else if (flag == "--shot-size") {
      options.shotSize = ParsePictureSize(value);
    } else if (flag == "--tiles") {
      options.tiles = value;
    } else if (flag == "--sheet") {
      options.sheet = value;
    } else if (flag == "--hour") {
      options.hour = ParseNumber<float>(value, "the hour");
      // Written as a negated range so that "nan", which parses as a float but fails every
      // comparison, is refused too.
      if (!(options.hour >= 0 && options.hour <= 24)) throw UsageError("the hour is 0 to 24");
    } else if (flag == "--month") {
      options.month = ParseNumber<int>(value, "the month");
      if (options.month < 1 || options.month > 12) throw UsageError("the month is 1 to 12");
    } else if (flag == "--weather") {
      options.weather = ParseWeather(value);
    } else if (flag == "--campaign") {
      options.campaign = ParseNumber<int>(value, "the campaign's seed");
    } else {
      throw UsageError(fmt::format("islands knows no {}", flag));
    }
  }
  if (options.count < 1) throw UsageError("the count must be at least 1");
  // Tested after the loop, since the flags may come in any order. `--campaign 0` counts as given,
  // because the optional is tested and not its value.
  if (options.campaign && (options.size || options.church || !options.tiles.empty())) {
    throw UsageError("a campaign's levels have their own size, church and tiles");
  }
  return options;
}

// Widths change fastest: 6 widths by 4 heights make 24 sizes. Index 0 is 6x1, index 7 is 7x2, and
// index 24 starts over.
Vec3Int IslandsOptions::SizeOf(int index) const {
  if (size) return *size;
  constexpr int kWidths = kMaxWidth - kMinWidth + 1;
  constexpr int kSizes = kWidths * (kMaxHeight - kMinHeight + 1);
  const int step = index % kSizes;
  const int width = kMinWidth + step % kWidths;
  return {width, kMinHeight + step / kWidths, width};
}

std::vector<std::string> IslandsOptions::TileNames() const {
  std::vector<std::string> names;
  if (tiles.empty()) return names;
  // The bound includes the end of the text, so "Meadow," gives "Meadow" and then an empty name.
  // After the last name `start` lies one past the end, which stops the loop.
  for (size_t start = 0; start <= tiles.size();) {
    const size_t comma = std::min(tiles.find(',', start), tiles.size());
    names.push_back(tiles.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

std::string IslandsOptions::TilesOf(int index) const {
  const std::vector<std::string> names = TileNames();
  // Also keeps the remainder below from dividing by zero. With two names, index 5 takes the
  // second.
  if (names.empty()) return {};
  return names[static_cast<size_t>(index) % names.size()];
}

}  // namespace lab

#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// A fact about something generated. Content writes `Gender: Male`.
struct Tag {
  REFLECT(Tag);

  /// False only for the same key with another value.
  bool IsCompatible(const Tag& other) const { return key != other.key || value == other.value; }
  std::string ToString() const;
  bool operator==(const Tag&) const = default;

  std::string key;
  std::optional<std::string> value;
};

/// A window that a number about something generated must lie in, both ends included.
struct Range {
  REFLECT(Range);

  /// False only for the same key without any overlap.
  bool IsCompatible(const Range& other) const {
    return key != other.key || (max >= other.min && min <= other.max);
  }
  std::string ToString() const;
  bool operator==(const Range&) const = default;

  std::string key;
  float min = 0;
  float max = 0;
};

/// A choice, with what taking it would settle.
class IGenOption {
 public:
  virtual ~IGenOption() = default;

  virtual std::span<const Range> Ranges() const = 0;
  virtual std::span<const Tag> Tags() const = 0;
  /// Its weight among the other choices.
  virtual float Probability() const = 0;
};

/// What has been decided so far about one generated thing, such as a hero's look. Each choice must
/// agree with it and adds to it. It is saved, so the thing comes out the same the next time.
class PropertyBank : public IGenOption {
 public:
  REFLECT(PropertyBank);

  std::span<const Range> Ranges() const override;
  std::span<const Tag> Tags() const override;
  /// Always 1, whatever `probability` holds.
  float Probability() const override { return 1; }

  bool Allowed(const Tag& tag) const;
  bool Allowed(const IGenOption& option) const;

  std::optional<std::string> TryGetValue(std::string_view key) const;
  /// Throws when no tag has the key.
  std::string GetValue(std::string_view key) const;

  /// A key keeps its first value.
  void AddTag(Tag tag);
  void AddTag(std::string key, std::string value) { AddTag({std::move(key), std::move(value)}); }
  /// Narrows the range that the key already has.
  void AddRange(Range range);
  void AddRange(std::string key, float min, float max) { AddRange({std::move(key), min, max}); }
  void AddRange(std::string key, float value) { AddRange(std::move(key), value, value); }
  static std::string CountKey(const Tag& tag);

  const IGenOption& Apply(const IGenOption& option);

  /// Chooses by weight among the allowed options, which are handles or pointers, and applies the
  /// choice. `randomValue` is from 0 to 1. Empty when nothing was chosen.
  template <class Options>
  auto Pick(const Options& options, float randomValue) {
    return PickWhere(options, randomValue, [](const auto&) { return true; });
  }

  /// The same, where each option also brings the tag `additionalTag(option)`.
  template <class Options, class AdditionalTag>
  auto Pick(const Options& options, AdditionalTag additionalTag, float randomValue) {
    const auto chosen = PickWhere(
        options, randomValue, [&](const auto& option) { return Allowed(additionalTag(option)); });
    if (chosen) AddTag(additionalTag(chosen));
    return chosen;
  }

  // The first call for a key asks the generator and returns its exact value. Later calls return
  // what was stored, which is seven digits of a float and eight bits of each colour channel.
  std::string PickString(const std::string& key, const std::function<std::string()>& generator);
  float PickFloat(const std::string& key, const std::function<float()>& generator);
  bool PickBool(const std::string& key, const std::function<bool()>& generator);
  Color PickColor(const std::string& key, const std::function<Color()>& generator);

  /// Replaces what was picked before.
  void SetBool(const std::string& key, bool value);
  /// Does not replace: a colour stored earlier under the key stays the one that is read.
  Color SetColor(const std::string& key, Color color);
  std::optional<Color> TryGetColor(const std::string& key) const;

  /// Keeps `probability`.
  void Clear();
  /// A line for each tag and then for each range.
  std::string GetPrint() const;

  std::vector<Tag> tags;
  std::vector<Range> ranges;
  float probability = 1;  ///< The product of the weights of all that was applied.

 private:
  const Tag* FindTag(std::string_view key) const;

  template <class Options, class Condition>
  std::ranges::range_value_t<Options> PickWhere(const Options& options, float randomValue,
                                                Condition condition) {
    const auto counts = [&](const auto& option) { return Allowed(*option) && condition(option); };
    const auto weight = [](const auto& option) { return std::max(0.0f, option->Probability()); };
    float total = 0;
    for (const auto& option : options) {
      if (counts(option)) total += weight(option);
    }
    float remaining = total * randomValue;
    for (const auto& option : options) {
      if (!counts(option)) continue;
      remaining -= weight(option);
      if (remaining > 0) continue;
      Apply(*option);
      return option;
    }
    return {};
  }
};

}  // namespace skerwind

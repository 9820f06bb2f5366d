/*
 * Remembers what was decided about a generated thing as tags and ranges, and tests new options
 * against them. A choice goes through `Allowed` and then `Apply`, which merges the option's facts
 * without testing them again. The `Pick` methods for single values store their results as text in
 * the same tags, under the key plus a suffix for the type, so a later call reads the text back and
 * leaves the generator alone. Lookups take the first tag with a key, so the order of the tags
 * matters.
 */
#include "game/foundation/variation/property_bank.h"

#include <fmt/ranges.h>

#include <charconv>

#include "engine/content/value_reader.h"
#include "engine/core/log.h"

namespace skerwind {
namespace {

constexpr const char* kFloatSuffix = "Float";
constexpr const char* kBoolSuffix = "Bool";
constexpr const char* kColorSuffix = "Color";

// Seven significant digits, so 1234567.875 is stored as 1234568. `ParseFloat` must be able to read
// whatever this writes.
std::string FloatText(float value) { return fmt::format("{:.7G}", value); }
std::string BoolText(bool value) { return value ? "true" : "false"; }

std::string ColorText(Color color) {
  std::string text = "#";
  // Two hex digits a channel, the fourth included. A channel of 0.2 becomes 51 and is written 33,
  // and values outside 0 to 1 are clamped first.
  for (int channel = 0; channel < 4; ++channel) {
    text += fmt::format("{:02X}", Clamp(RoundToInt(Clamp01(color[channel]) * 255), 0, 255));
  }
  return text;
}

float ParseFloat(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) Fail("'{}' is not a number", text);
  return value;
}

// True when nothing is known yet, so an empty bank allows everything.
template <class Fact>
bool AgreesWithAll(const Fact& fact, const std::vector<Fact>& known) {
  return std::ranges::all_of(known, [&](const Fact& other) { return other.IsCompatible(fact); });
}

}  // namespace

DECLARE(Tag) {
  declare.StoredAs("ControlledRandomness.Tag");
  declare.Field("_key", &Tag::key);
  declare.Field("_value", &Tag::value);
  declare.ReadWith([](Tag& tag, const Node& node, ValueReader&) {
    // The key is the entry's own name, so a node with two entries would leave it open which one is
    // the tag.
    if (node.Entries().size() != 1) node.Fail("a tag is written as one 'key: value'");
    tag = {node.Entries()[0].Name(), node.Entries()[0].value.Text()};
  });
}

DECLARE(Range) {
  declare.StoredAs("ControlledRandomness.Range");
  FIELDS(key, min, max);
}

DECLARE(PropertyBank) {
  declare.StoredAs("ControlledRandomness.PropertyBank");
  FIELDS(tags, ranges, probability);
}

std::string Tag::ToString() const { return fmt::format("{} : {}", key, value.value_or("")); }

std::string Range::ToString() const {
  return fmt::format("{} : {} - {}", key, FloatText(min), FloatText(max));
}

bool PropertyBank::Allowed(const Tag& tag) const { return AgreesWithAll(tag, tags); }

// Each fact is held against the bank, not against the option's other facts.
bool PropertyBank::Allowed(const IGenOption& option) const {
  return std::ranges::all_of(option.Tags(), [&](const Tag& tag) { return Allowed(tag); }) &&
         std::ranges::all_of(option.Ranges(),
                             [&](const Range& range) { return AgreesWithAll(range, ranges); });
}

// The pointer leads into `tags`, so it must not be kept across a call that adds or clears tags.
const Tag* PropertyBank::FindTag(std::string_view key) const {
  const auto found = std::ranges::find(tags, key, &Tag::key);
  return found == tags.end() ? nullptr : &*found;
}

// Empty both when the tag is missing and when it has no value. `GetValue` tells these apart: it
// throws for the first and returns an empty string for the second.
std::optional<std::string> PropertyBank::TryGetValue(std::string_view key) const {
  const Tag* tag = FindTag(key);
  return tag ? tag->value : std::nullopt;
}

std::string PropertyBank::GetValue(std::string_view key) const {
  const Tag* tag = FindTag(key);
  if (!tag) Fail("the property bank has no tag '{}'", key);
  return tag->value.value_or("");
}

// A conflicting value is dropped silently, so a caller who cares must ask `Allowed` first.
void PropertyBank::AddTag(Tag tag) {
  if (!FindTag(tag.key)) tags.push_back(std::move(tag));
}

// Keeps the overlap: 0 to 10 met by 5 to 20 leaves 5 to 10. The two must overlap, which `Allowed`
// checks, or `min` ends up above `max`.
void PropertyBank::AddRange(Range range) {
  const auto known = std::ranges::find(ranges, range.key, &Range::key);
  if (known == ranges.end()) return ranges.push_back(std::move(range));
  known->min = std::max(known->min, range.min);
  known->max = std::min(known->max, range.max);
}

std::span<const Range> PropertyBank::Ranges() const { return ranges; }

std::span<const Tag> PropertyBank::Tags() const { return tags; }

// Joined without a separator: `Gender: Male` gives `GenderMale`, and a tag without a value gives
// its key alone.
std::string PropertyBank::CountKey(const Tag& tag) { return tag.key + tag.value.value_or(""); }

const IGenOption& PropertyBank::Apply(const IGenOption& option) {
  for (const Tag& tag : option.Tags()) AddTag(tag);
  for (const Range& range : option.Ranges()) AddRange(range);
  // Weights multiply: after options of 0.5 and 0.2 a fresh bank holds 0.1.
  probability *= option.Probability();
  return option;
}

std::string PropertyBank::PickString(const std::string& key,
                                     const std::function<std::string()>& generator) {
  // The generator is not called for a known key, so any random numbers it would draw are not drawn
  // either.
  if (FindTag(key)) return GetValue(key);
  std::string value = generator();
  AddTag(key, value);
  return value;
}

float PropertyBank::PickFloat(const std::string& key, const std::function<float()>& generator) {
  // Filled only if the generator runs, in which case the caller gets the unrounded value.
  // Otherwise it stays empty and the stored text is parsed.
  std::optional<float> exact;
  const std::string text =
      PickString(key + kFloatSuffix, [&] { return FloatText(exact.emplace(generator())); });
  return exact ? *exact : ParseFloat(text);
}

bool PropertyBank::PickBool(const std::string& key, const std::function<bool()>& generator) {
  // Any stored text other than `true` reads as false.
  return PickString(key + kBoolSuffix, [&] { return BoolText(generator()); }) == BoolText(true);
}

Color PropertyBank::PickColor(const std::string& key, const std::function<Color()>& generator) {
  // A tag that holds no readable colour gives `kClear`; it is not generated anew.
  if (FindTag(key + kColorSuffix)) return TryGetColor(key).value_or(kClear);
  return SetColor(key, generator());
}

void PropertyBank::SetBool(const std::string& key, bool value) {
  const Tag tag{key + kBoolSuffix, BoolText(value)};
  // Overwrites in place, unlike `AddTag`, which would keep the old value.
  const auto known = std::ranges::find(tags, tag.key, &Tag::key);
  if (known == tags.end()) return tags.push_back(tag);
  *known = tag;
}

Color PropertyBank::SetColor(const std::string& key, Color color) {
  // Added without a look for the key. `PickColor` comes here only when the key is absent, so what
  // it adds is what is read later.
  tags.push_back({key + kColorSuffix, ColorText(color)});
  return color;
}

std::optional<Color> PropertyBank::TryGetColor(const std::string& key) const {
  const std::optional<std::string> text = TryGetValue(key + kColorSuffix);
  return text ? ParseColor(*text) : std::nullopt;
}

void PropertyBank::Clear() {
  tags.clear();
  ranges.clear();
}

std::string PropertyBank::GetPrint() const {
  std::vector<std::string> lines;
  for (const Tag& tag : tags) lines.push_back(tag.ToString());
  for (const Range& range : ranges) lines.push_back(range.ToString());
  return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace skerwind

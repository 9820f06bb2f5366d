/*
 * Loads YAML and turns its words into notes, hertz, numbers and contours, and throws complaints
 * that name file and line. A Value is one node of the file and a Recipe is a map of them. Recipe's
 * getters go through Find, which records the key as read, so RejectUnread has to come after all
 * readers have run. Numbers are not cached: a `low~high` is drawn again on each read.
 */
#include "bake/sound/recipe.h"

#include <fmt/format.h>

#include <charconv>

#include "bake/sound/signal.h"

namespace bake {

std::optional<int> KeyOfNote(std::string_view note) {
  // A letter's place in this string is its distance from C in semitones, so Bb2 is 12 * (2 + 1) +
  // 11 - 1 = 46.
  constexpr std::string_view kScale = "C D EF G A B";
  if (note.size() < 2 || note.size() > 3 || !std::isdigit(note.back())) return std::nullopt;
  const std::size_t step = kScale.find(note[0]);
  if (step == std::string_view::npos) return std::nullopt;
  const int key = 12 * (note.back() - '0' + 1) + static_cast<int>(step);
  if (note.size() == 2) return key;
  if (note[1] == '#') return key + 1;
  if (note[1] == 'b') return key - 1;
  return std::nullopt;
}

Value Value::Load(const std::filesystem::path& file) {
  try {
    return Value(YAML::LoadFile(file.string()), file.string());
  } catch (const YAML::Exception& error) {
    throw std::runtime_error(
        fmt::format("{}:{}: {}", file.string(), error.mark.line + 1, error.msg));
  }
}

void Value::Fail(const std::string& reason) const {
  throw std::runtime_error(fmt::format("{}:{}: {}", file, node.Mark().line + 1, reason));
}

std::vector<Value> Value::Items() const {
  if (!IsList()) return {*this};
  std::vector<Value> items;
  for (const YAML::Node& item : node) items.push_back(Value(item, file));
  if (items.empty()) Fail("the list is empty");
  return items;
}

std::vector<std::pair<std::string, Value>> Value::Entries() const {
  if (!node.IsMap()) Fail("expected keys and values");
  std::vector<std::pair<std::string, Value>> entries;
  std::set<std::string> seen;
  for (const auto& entry : node) {
    const Value key(entry.first, file);
    // yaml-cpp keeps both copies of a repeated key, and Recipe's map would silently drop the
    // second.
    if (!seen.insert(key.Word()).second) key.Fail("'" + key.Word() + "' is given twice");
    entries.emplace_back(key.Word(), Value(entry.second, file));
  }
  return entries;
}

const std::string& Value::Word() const {
  if (!node.IsScalar()) Fail("expected a single value");
  return node.Scalar();
}

float Value::PlainNumber(const std::string& text) const {
  constexpr int kTuningKey = 69;
  constexpr float kTuningHertz = 440;
  // A3 is key 57, 12 semitones under the tuning key, and so gives 220 hertz.
  if (const auto key = KeyOfNote(text)) return kTuningHertz * FromSemitones(*key - kTuningKey);
  float number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text has to be used up, so `3x` fails instead of passing for 3.
  if (error != std::errc{} || end != text.data() + text.size()) Fail("'" + text + "' is no number");
  return number;
}

float Value::Number(Dice& dice) const {
  const std::string& text = Word();
  const std::size_t tilde = text.find('~');
  if (tilde == std::string::npos) return PlainNumber(text);
  return dice.Between(PlainNumber(text.substr(0, tilde)), PlainNumber(text.substr(tilde + 1)));
}

Contour Value::Over(float seconds, Dice& dice) const {
  const std::vector<Value> items = Items();
  // Four numbers over 6 seconds get a step of 2 and land at 0, 2, 4 and 6. Items has refused an
  // empty list, so size() - 1 cannot wrap.
  const float step = seconds / std::max<std::size_t>(items.size() - 1, 1);
  Contour contour;
  for (const Value& item : items) {
    // A plain number becomes a list of one here, so parts.back() is the value in both forms.
    const std::vector<Value> parts = item.Items();
    if (item.IsList() && parts.size() != 2) item.Fail("a point is [seconds, value]");
    const float time = item.IsList() ? parts[0].Number(dice) : step * contour.points.size();
    if (!contour.points.empty() && time < contour.points.back().first) {
      item.Fail("points must be in order of time");
    }
    contour.points.emplace_back(time, parts.back().Number(dice));
  }
  return contour;
}

Recipe::Recipe(const Value& map) : origin(map) { Inherit(map); }

void Recipe::Inherit(const Value& base) {
  // insert leaves an existing key alone, so the recipe's own value wins over a base's, and an
  // earlier base over a later one.
  for (const auto& entry : base.Entries()) values.insert(entry);
}

std::optional<Value> Recipe::Take(const std::string& key) {
  // Taking a key does not mark it as read: if a base brings it back, the new value must be read or
  // taken as well.
  const auto taken = values.extract(key);
  return taken ? std::optional(taken.mapped()) : std::nullopt;
}

// The pointer stays good while other keys come and go, until this key is taken.
const Value* Recipe::Find(const std::string& key) {
  const auto found = values.find(key);
  if (found == values.end()) return nullptr;
  read.insert(key);
  return &found->second;
}

const Value& Recipe::Get(const std::string& key) {
  const Value* value = Find(key);
  if (!value) Fail("'" + key + "' is missing");
  return *value;
}

float Recipe::Number(const std::string& key, float fallback, Dice& dice) {
  const Value* value = Find(key);
  return value ? value->Number(dice) : fallback;
}

float Recipe::Positive(const std::string& key, float fallback, Dice& dice) {
  const float number = Number(key, fallback, dice);
  // Written this way round, the test refuses NaN too. A fallback of 0 makes the key compulsory.
  if (!(number > 0)) Fail("'" + key + "' must be given and above 0");
  return number;
}

bool Recipe::Flag(const std::string& key) {
  static const std::map<std::string, bool> kTruth = {{"true", true}, {"false", false}};
  const Value* value = Find(key);
  return value && value->OneOf(kTruth);
}

std::vector<std::pair<std::string, Value>> Recipe::Unread() const {
  std::vector<std::pair<std::string, Value>> unread;
  for (const auto& entry : values) {
    if (!read.contains(entry.first)) unread.push_back(entry);
  }
  return unread;
}

void Recipe::RejectUnread() const {
  for (const auto& [key, value] : Unread()) value.Fail("'" + key + "' means nothing here");
}

}  // namespace bake

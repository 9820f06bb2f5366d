#pragma once

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bake/sound/contour.h"

namespace bake {

/// The key number of a note such as C4 (60), F#3 or Bb2.
std::optional<int> KeyOfNote(std::string_view note);

/// A piece of a YAML file that knows where it came from, so that every complaint names its line.
class Value {
 public:
  static Value Load(const std::filesystem::path& file);

  [[noreturn]] void Fail(const std::string& reason) const;

  const YAML::Node& Node() const { return node; }
  bool IsList() const { return node.IsSequence(); }
  /// The items of a list. Anything else is a list of one.
  std::vector<Value> Items() const;
  std::vector<std::pair<std::string, Value>> Entries() const;

  const std::string& Word() const;
  /// A number, a note name (as hertz), or `low~high`, which is drawn anew at each call.
  float Number(Dice& dice) const;
  /// A number, a list of numbers spread evenly over `seconds`, or a list of [seconds, number].
  Contour Over(float seconds, Dice& dice) const;

  /// What the word stands for in `choices`.
  template <class T>
  const T& OneOf(const std::map<std::string, T>& choices) const {
    const auto choice = choices.find(Word());
    if (choice == choices.end()) Fail("unknown name '" + Word() + "'");
    return choice->second;
  }

 private:
  Value(YAML::Node node, std::string file) : node(std::move(node)), file(std::move(file)) {}
  float PlainNumber(const std::string& text) const;

  const YAML::Node node;
  const std::string file;
};

/// The keys of a map, with a record of which have been read: one that nothing reads is a mistake.
class Recipe {
 public:
  explicit Recipe(const Value& map);

  /// Takes over those keys of `base` that this recipe lacks.
  void Inherit(const Value& base);
  /// Reads a key and removes it, so that a base can bring its own.
  std::optional<Value> Take(const std::string& key);

  const Value* Find(const std::string& key);
  const Value& Get(const std::string& key);
  float Number(const std::string& key, float fallback, Dice& dice);
  float Positive(const std::string& key, float fallback, Dice& dice);
  bool Flag(const std::string& key);

  std::vector<std::pair<std::string, Value>> Unread() const;
  void RejectUnread() const;
  [[noreturn]] void Fail(const std::string& reason) const { origin.Fail(reason); }

 private:
  Value origin;
  std::map<std::string, Value> values;
  std::set<std::string> read;
};

}  // namespace bake

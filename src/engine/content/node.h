#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A fault in a content file. Its message starts with "file:line: ".
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A value of a YAML document that remembers where it was written. Asking it for what it is not
/// throws a `ContentError`.
class Node {
 public:
  enum class Kind { Null, Scalar, List, Map };

  struct Entry;

  /// Shared by all nodes of one document.
  struct Document {
    std::string file;
  };

  /// The documents of a file; "---" parts them. Empty ones are left out.
  static std::vector<Node> ParseFile(const std::filesystem::path& file);
  /// The file's only document. An empty file is a fault, and so is a second document.
  static Node ParseOne(const std::filesystem::path& file);
  static std::vector<Node> Parse(const std::string& yaml, std::string file);

  bool IsNull() const { return kind == Kind::Null; }
  bool IsScalar() const { return kind == Kind::Scalar; }
  bool IsList() const { return kind == Kind::List; }
  bool IsMap() const { return kind == Kind::Map; }

  const std::string& Text() const;
  bool Bool() const;
  int64_t Integer() const;
  /// "inf" and "-inf" are numbers too.
  double Number() const;
  float Float() const { return static_cast<float>(Number()); }

  /// A null counts as an empty list and as an empty map.
  const std::vector<Node>& Items() const;
  /// In the order written.
  const std::vector<Entry>& Entries() const;
  /// Null when the map has no such key.
  const Node* Find(std::string_view key) const;
  /// Throws when the map has no such key.
  const Node& At(std::string_view key) const;
  /// Throws on the first key that is not among `known`.
  void AllowKeys(std::initializer_list<std::string_view> known) const;

  [[noreturn]] void Fail(std::string_view message) const;

  Kind kind = Kind::Null;
  std::string text;
  std::vector<Node> items;
  std::vector<Entry> entries;
  std::shared_ptr<const Document> document;
  int line = 0;
};

struct Node::Entry {
  const std::string& Name() const { return key.text; }

  Node key;
  Node value;
};

}  // namespace engine

#include "engine/content/node.h"

#include <fmt/format.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/internal/parsed_cache.h"

namespace engine {
namespace {

/// Content nests about twenty deep; far more is a fault that would only exhaust the stack later.
constexpr size_t kDeepestNesting = 100;
/// An alias copies what its anchor holds, so a few lines of aliases of aliases could ask for more
/// memory than the machine has. Content uses few; this bounds what they may add to a file, in all
/// its documents together, or a file of many small bombs would still grow without bound.
constexpr size_t kMostAliasedNodes = 100'000;

/// Builds one document's nodes straight from the parser's events. `aliasedNodes` counts what
/// aliases have added so far in the whole file.
class NodeBuilder : public YAML::EventHandler {
 public:
  NodeBuilder(std::string file, size_t& aliasedNodes)
      : document(std::make_shared<Node::Document>(Node::Document{std::move(file)})),
        aliasedNodes(aliasedNodes) {}

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}

  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    Finish(Make(Node::Kind::Null, mark), anchor);
  }
  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                const std::string& value) override {
    Node node = Make(Node::Kind::Scalar, mark);
    node.text = value;
    Finish(std::move(node), anchor);
  }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    const auto found = anchors.find(anchor);
    if (found == anchors.end()) Make(Node::Kind::Null, mark).Fail("an alias holds itself");
    const auto& [node, size] = found->second;
    aliasedNodes += size;
    if (aliasedNodes > kMostAliasedNodes) {
      Make(Node::Kind::Null, mark)
          .Fail(fmt::format("aliases here add more than {} values", kMostAliasedNodes));
    }
    made += size;
    Finish(node, YAML::NullAnchor, size);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    Open(Make(Node::Kind::List, mark), anchor);
  }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    Open(Make(Node::Kind::Map, mark), anchor);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapEnd() override { Close(); }

  Node root;

 private:
  Node Make(Node::Kind kind, const YAML::Mark& mark) {
    ++made;
    return {.kind = kind, .document = document, .line = mark.line + 1};
  }

  void Open(Node node, YAML::anchor_t anchor) {
    if (open.size() >= kDeepestNesting) {
      node.Fail(fmt::format("this is nested more than {} deep", kDeepestNesting));
    }
    open.push_back({std::move(node), anchor, made - 1});
  }

  /// A map collects its keys and values as items until it is closed.
  static void PairUp(Node& map) {
    std::vector<Node> items = std::exchange(map.items, {});
    map.entries.reserve(items.size() / 2);
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      Node& key = items[i];
      if (map.Find(key.Text())) key.Fail(fmt::format("'{}' is written twice", key.text));
      // The parser places a missing value at whatever comes next.
      if (items[i + 1].IsNull()) items[i + 1].line = key.line;
      map.entries.push_back({std::move(key), std::move(items[i + 1])});
    }
  }

  void Close() {
    auto [node, anchor, madeBefore] = std::move(open.back());
    open.pop_back();
    // Content stays parsed while the game runs, so it keeps no room to grow.
    if (node.IsMap()) {
      PairUp(node);
    } else {
      node.items.shrink_to_fit();
    }
    Finish(std::move(node), anchor, made - madeBefore);
  }

  /// `size` counts the node and every value below it.
  void Finish(Node node, YAML::anchor_t anchor, size_t size = 1) {
    if (anchor != YAML::NullAnchor) anchors[anchor] = {node, size};
    if (open.empty()) {
      root = std::move(node);
    } else {
      open.back().node.items.push_back(std::move(node));
    }
  }

  struct OpenNode {
    Node node;
    YAML::anchor_t anchor;
    size_t madeBefore;  ///< How many nodes the document had before this one.
  };

  std::shared_ptr<const Node::Document> document;
  std::vector<OpenNode> open;
  std::map<YAML::anchor_t, std::pair<Node, size_t>> anchors;
  size_t made = 0;
  size_t& aliasedNodes;
};

[[noreturn]] void FailExpecting(const Node& node, std::string_view expected) {
  const std::string found = node.IsScalar() ? "'" + node.text + "'"
                            : node.IsList() ? "a list"
                            : node.IsMap()  ? "a map"
                                            : "nothing";
  node.Fail(fmt::format("expected {}, found {}", expected, found));
}

template <class Number, class... Options>
bool ParseWhole(std::string_view text, Number& number, Options... options) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number, options...);
  return error == std::errc() && end == text.end();
}

/// Content is full of short decimals ("-0.1875", "12"): the meshes alone hold millions. With at
/// most 15 digits, the digits make a whole number that a double holds exactly, and so does the
/// power of ten of those after the point; one division of the two rounds once, to the double
/// nearest the text, which is what `from_chars` finds too. Anything else is left to it.
bool ParsePlainDecimal(std::string_view text, double& number) {
  constexpr size_t kMostDigits = 15;
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  at += negative;
  const char* const first = at;
  // One pass over the characters: digits, and at most one point among them.
  const char* point = nullptr;
  uint64_t digits = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit <= 9) {
      digits = digits * 10 + digit;
    } else if (*at == '.' && !point) {
      point = at;
    } else {
      return false;
    }
  }
  const size_t count = static_cast<size_t>(end - first) - (point ? 1 : 0);
  // A digit before the point, and after it when there is one.
  if (count == 0 || count > kMostDigits || (point && (point == first || point + 1 == end))) {
    return false;
  }
  const size_t afterPoint = point ? static_cast<size_t>(end - point - 1) : 0;
  const double value = static_cast<double>(digits) / kPowersOfTen[afterPoint];
  number = negative ? -value : value;
  return true;
}

}  // namespace

std::vector<Node> Node::ParseFile(const std::filesystem::path& file) {
  const auto fail = [&](std::string_view why) {
    throw ContentError(fmt::format("{}:1: {}", file.string(), why));
  };
  // A folder opens as a stream that reads as empty.
  if (std::filesystem::is_directory(file)) fail("this is a folder, not a file");
  std::ifstream stream(file, std::ios::binary | std::ios::ate);
  if (!stream) fail("the file cannot be read");
  // In one read of the size that the file gives: through a string stream the text was copied
  // twice, and the largest baked file is megabytes that all the content waits for.
  std::string text;
  if (const std::streamoff size = stream.tellg(); size > 0 && stream.seekg(0)) {
    text.resize(static_cast<size_t>(size));
    stream.read(text.data(), size);
    text.resize(static_cast<size_t>(stream.gcount()));
  } else {
    stream.clear();
    stream.seekg(0);
  }
  // Whatever the size left out follows: a file that grew meanwhile, or one that gives none.
  stream.clear();
  std::ostringstream rest;
  rest << stream.rdbuf();
  if (stream.bad()) fail("the file cannot be read");
  text += rest.view();
  if (std::optional<std::vector<Node>> kept = ParsedCache::Read(file, text))
    return std::move(*kept);
  std::vector<Node> documents = Parse(text, file.string());
  ParsedCache::Write(file, text, documents);
  return documents;
}

Node Node::ParseOne(const std::filesystem::path& file) {
  std::vector<Node> documents = ParseFile(file);
  if (documents.empty()) throw ContentError(fmt::format("{}:1: the file is empty", file.string()));
  if (documents.size() > 1) documents[1].Fail("the file holds more than one document");
  return std::move(documents.front());
}

std::vector<Node> Node::Parse(const std::string& yaml, std::string file) {
  // The parser reports one empty document after another at a stray comma, without ever ending.
  constexpr int kMostEmptyDocuments = 100;
  std::istringstream stream(yaml);
  std::vector<Node> documents;
  size_t aliasedNodes = 0;
  try {
    YAML::Parser parser(stream);
    for (int empty = 0;;) {
      NodeBuilder builder(file, aliasedNodes);
      if (!parser.HandleNextDocument(builder)) return documents;
      if (!builder.root.IsNull()) {
        documents.push_back(std::move(builder.root));
      } else if (++empty > kMostEmptyDocuments) {
        builder.root.Fail("this is no YAML");
      }
    }
  } catch (const YAML::Exception& error) {
    throw ContentError(fmt::format("{}:{}: {}", file, error.mark.line + 1, error.msg));
  }
}

const std::string& Node::Text() const {
  if (!IsScalar()) FailExpecting(*this, "a text");
  return text;
}

bool Node::Bool() const {
  if (text != "true" && text != "false") FailExpecting(*this, "true or false");
  return text == "true";
}

int64_t Node::Integer() const {
  constexpr int kHexadecimal = 16;
  int64_t number = 0;
  const bool parsed = text.starts_with("0x") ? ParseWhole(text.substr(2), number, kHexadecimal)
                                             : ParseWhole(text, number);
  if (!parsed) FailExpecting(*this, "a whole number");
  return number;
}

double Node::Number() const {
  double number = 0;
  if (!ParsePlainDecimal(text, number) && !ParseWhole(text, number)) {
    FailExpecting(*this, "a number");
  }
  return number;
}

const std::vector<Node>& Node::Items() const {
  if (!IsList() && !IsNull()) FailExpecting(*this, "a list");
  return items;
}

const std::vector<Node::Entry>& Node::Entries() const {
  if (!IsMap() && !IsNull()) FailExpecting(*this, "a map");
  return entries;
}

const Node* Node::Find(std::string_view key) const {
  const auto found = std::ranges::find(Entries(), key, &Entry::Name);
  return found == entries.end() ? nullptr : &found->value;
}

const Node& Node::At(std::string_view key) const {
  const Node* value = Find(key);
  if (!value) Fail(fmt::format("'{}' is missing", key));
  return *value;
}

void Node::AllowKeys(std::initializer_list<std::string_view> known) const {
  for (const Entry& entry : Entries()) {
    if (std::ranges::find(known, entry.Name()) != known.end()) continue;
    entry.key.Fail(
        fmt::format("unknown key '{}'; known are {}", entry.Name(), fmt::join(known, ", ")));
  }
}

void Node::Fail(std::string_view message) const {
  throw ContentError(fmt::format("{}:{}: {}", document ? document->file : "", line, message));
}

}  // namespace engine

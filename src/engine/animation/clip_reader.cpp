/*
 * Turns the written tracks of a clip into number and switch tracks. For each entry, `ReadKeys`
 * lists times, eases and value nodes, `ReadTarget` resolves the key to a property and its type,
 * and `ClipReader` reads the values as that type and sorts them into tracks. Vectors and similar
 * records are split into one number track per field. Tracks name properties by index into a list
 * that the caller owns and that only grows here, so clips read with the same list share their
 * indices.
 */
#include "engine/animation/clip_reader.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/core/component.h"

namespace engine {
namespace {

using Kind = AnimatedProperty::Kind;

// The value points into the node tree, which must stay alive until `AddTrack` has read it.
struct WrittenKey {
  float time = 0;
  Ease ease = Ease::Linear;
  const Node* value = nullptr;
};

/// Takes "a" off the front of "a.b.c".
std::string TakeStep(std::string& path) {
  const size_t dot = path.find('.');
  std::string step = path.substr(0, dot);
  // Without a dot the whole path is the step, and erasing up to npos leaves it empty, which
  // callers take as the end.
  path.erase(0, dot == std::string::npos ? dot : dot + 1);
  return step;
}

// Follows a path through records by recursion and through lists by dropping the index. For
// "points.0.x" it goes from the list to its element type and then to that record's field x.
const Type& TypeOfField(const Class& owner, std::string path, const Node& where) {
  const std::string name = TakeStep(path);
  const Field* field = owner.FindField(name);
  if (!field) where.Fail(fmt::format("{} has no field '{}'", owner.name, name));
  const Type* type = &field->type();
  while (type->kind == Type::Kind::List && !path.empty() && std::isdigit(path[0])) {
    TakeStep(path);
    type = &type->As<ListType>().Element();
  }
  if (path.empty()) return *type;
  if (type->kind != Type::Kind::Record) where.Fail(fmt::format("'{}' has no parts", name));
  return TypeOfField(type->As<RecordType>().GetClass(), path, where);
}

AnimatedProperty ReadTarget(const Node& key) {
  static const std::map<std::string, Kind> kPoseKinds = {
      {"position", Kind::Position}, {"rotation", Kind::Rotation}, {"scale", Kind::Scale}};
  auto [objectPath, rest] = SplitObjectPath(key.Text());
  AnimatedProperty target{.objectPath = objectPath};
  const std::string head = TakeStep(rest);
  if (head == "active" && rest.empty()) {
    if (objectPath.empty()) key.Fail("an animator cannot switch its own object");
    target.kind = Kind::Active;
    target.type = &TypeOf<bool>();
  } else if (const auto pose = kPoseKinds.find(head); pose != kPoseKinds.end()) {
    // "rotation.y" gives axis 1 and a float. Without an axis the target is a whole Vec3, which
    // `AddEachPart` later splits.
    if (rest.size() > 1 || (!rest.empty() && (rest < "x" || rest > "z"))) key.Fail("no such axis");
    target.kind = pose->second;
    target.axis = rest.empty() ? 0 : rest[0] - 'x';
    target.type = rest.empty() ? &TypeOf<Vec3>() : &TypeOf<float>();
  } else {
    target.componentClass = Class::Find(head, ClassOf<Component>());
    if (!target.componentClass) key.Fail(fmt::format("there is no component class '{}'", head));
    target.fieldPath = rest;
    target.type = &TypeOfField(*target.componentClass, rest, key);
  }
  return target;
}

WrittenKey ReadKey(const Node::Entry& entry) {
  static const std::map<std::string, Ease> kEases = {
      {"linear", Ease::Linear}, {"step", Ease::Step}, {"smooth", Ease::Smooth},
      {"in", Ease::In},         {"out", Ease::Out},   {"back", Ease::Back}};
  const std::vector<Node> words = WordsOf(entry.key);
  // The size is tested first because this runs ahead of the check below; a lone time such as "0.5"
  // is linear.
  const auto ease = kEases.find(words.size() == 2 ? words[1].Text() : "linear");
  if (words.empty() || words.size() > 2 || ease == kEases.end()) {
    entry.key.Fail("a key is a time, and perhaps one of linear, step, smooth, in, out and back");
  }
  return {words[0].Float(), ease->second, &entry.value};
}

std::vector<WrittenKey> ReadKeys(const Node& track, float length) {
  // A bare value becomes a single key at time 0, which holds throughout.
  if (!track.IsMap()) return {{.value = &track}};
  std::vector<WrittenKey> keys;
  if (const Node* frames = track.Find("frames")) {
    track.AllowKeys({"frames"});
    for (const Node& frame : frames->Items()) {
      // Spreads the frames evenly: 4 frames over 1.2 seconds start at 0, 0.3, 0.6 and 0.9. An ease
      // belongs to the way towards its key, so Step holds each frame until the next one starts.
      keys.push_back({length * keys.size() / frames->Items().size(), Ease::Step, &frame});
    }
  } else {
    for (const Node::Entry& entry : track.Entries()) {
      const WrittenKey key = ReadKey(entry);
      // Equal times are refused too. The search in `At` relies on this order.
      if (!keys.empty() && key.time <= keys.back().time) entry.key.Fail("keys must be in order");
      keys.push_back(key);
    }
  }
  if (keys.empty()) track.Fail("a track needs a key");
  return keys;
}

/// Whether it is a vector, a colour or the like, which is animated one number at a time.
bool IsMadeOfNumbers(const Type& type) {
  const auto isNumber = [](const Field& field) { return field.type().kind == Type::Kind::Float; };
  return type.isPlain && type.kind == Type::Kind::Record &&
         std::ranges::all_of(type.As<RecordType>().GetClass().fields, isNumber);
}

class ClipReader {
 public:
  ClipReader(std::vector<AnimatedProperty>& properties, ValueReader& reader)
      : properties(properties), reader(reader) {}

  // Each value is read as the target's type before the kind of track is chosen. Eases reach number
  // tracks only, since switched values have nothing between their keys.
  void AddTrack(const Node& key, const std::vector<WrittenKey>& keys) {
    const AnimatedProperty target = ReadTarget(key);
    const Type& type = *target.type;
    std::vector<std::shared_ptr<void>> values;
    for (const WrittenKey& written : keys) {
      reader.ReadValue(*written.value, type, values.emplace_back(type.Create()).get());
    }

    if (target.IsNumber()) {
      AddNumbers(target, keys, values, 0);
    } else if (IsMadeOfNumbers(type)) {
      AddEachPart(target, keys, values);
    } else if (type.isPlain || type.kind == Type::Kind::Ref || type.kind == Type::Kind::String) {
      SwitchTrack& track = clip.switches.emplace_back(SwitchTrack{IndexOf(target)});
      for (size_t i = 0; i < keys.size(); ++i) track.keys.push_back({keys[i].time, values[i]});
    } else {
      key.Fail("a field of this type cannot be animated");
    }
  }

  AnimationClip clip;

 private:
  using Values = std::vector<std::shared_ptr<void>>;

  size_t IndexOf(const AnimatedProperty& property) {
    // When nothing matches, the index equals the old size, which is where the new property lands.
    const size_t index = std::ranges::find(properties, property) - properties.begin();
    if (index == properties.size()) properties.push_back(property);
    return index;
  }

  // Splits a field "tint" into "tint.r" and so on, or a pose property into axes. Each part then
  // equals the property that a track written for that part alone would get, so both share an
  // index.
  void AddEachPart(const AnimatedProperty& whole, const std::vector<WrittenKey>& keys,
                   const Values& values) {
    const std::vector<Field>& fields = whole.type->As<RecordType>().GetClass().fields;
    for (size_t i = 0; i < fields.size(); ++i) {
      AnimatedProperty part = whole;
      part.type = &TypeOf<float>();
      if (whole.kind == Kind::Field) {
        part.fieldPath += fmt::format(".{}", fields[i].name);
      } else {
        part.axis = static_cast<int>(i);
      }
      AddNumbers(part, keys, values, fields[i].offset);
    }
  }

  void AddNumbers(const AnimatedProperty& property, const std::vector<WrittenKey>& keys,
                  const Values& values, std::ptrdiff_t offset) {
    NumberTrack& track = clip.numbers.emplace_back(NumberTrack{IndexOf(property)});
    for (size_t i = 0; i < keys.size(); ++i) {
      NumberTrack::Key& key = track.keys.emplace_back(keys[i].time, 0, keys[i].ease);
      // The offset finds the part inside the whole value that was read for the key; a plain float
      // uses 0.
      std::memcpy(&key.value, static_cast<const char*>(values[i].get()) + offset, sizeof(float));
    }
  }

  std::vector<AnimatedProperty>& properties;
  ValueReader& reader;
};

}  // namespace

AnimationClip ReadClip(const Node& tracks, float length, std::vector<AnimatedProperty>& properties,
                       ValueReader& reader) {
  ClipReader clipReader(properties, reader);
  for (const Node::Entry& track : tracks.Entries()) {
    clipReader.AddTrack(track.key, ReadKeys(track.value, length));
  }
  // A member of a local is not moved on return by itself, so without the move the clip would be
  // copied.
  return std::move(clipReader.clip);
}

// Splits at the last colon: "arm:position.x" gives "arm" and "position.x". Without a colon the
// object path is empty, which stands for the animator's own object.
std::pair<std::string, std::string> SplitObjectPath(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return {"", text};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

std::vector<Node> WordsOf(const Node& text) {
  std::vector<Node> words;
  std::istringstream stream(text.Text());
  // Each word is a copy of the whole node with only its text replaced. Blank text gives no words,
  // which `ReadKey` refuses.
  for (Node word = text; stream >> word.text;) words.push_back(word);
  return words;
}

}  // namespace engine

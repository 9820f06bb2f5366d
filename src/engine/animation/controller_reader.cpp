/*
 * Builds an animation controller from a tree of nodes. ReadController copies a base if there is
 * one, then reads the parameters and then the layers, because states and transitions refer to
 * parameters by index. LayerReader lists a layer's states before it reads their bodies, and turns
 * each name into an index on the way. The clips of all layers share the controller's one list of
 * properties, which ReadClip extends. Errors are raised on the node at fault.
 */
#include "engine/animation/controller_reader.h"

#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/animation/clip_reader.h"

namespace engine {
namespace {

/// Parts true from false in a bool or a trigger.
constexpr float kHalf = 0.5f;

// Lets one item be written without a list around it: null gives no items, a list its own and
// anything else itself. The span points into the node, which has to outlive it.
std::span<const Node> OneOrMore(const Node* node) {
  if (!node) return {};
  return node->IsList() ? std::span(node->Items()) : std::span(node, 1);
}

// A missing key reads as an empty map, so callers can loop without a check.
std::span<const Node::Entry> EntriesAt(const Node& map, std::string_view key) {
  const Node* node = map.Find(key);
  return node ? std::span(node->Entries()) : std::span<const Node::Entry>();
}

float NumberAt(const Node& map, std::string_view key, float fallback) {
  const Node* node = map.Find(key);
  return node ? node->Float() : fallback;
}

bool FlagAt(const Node& map, std::string_view key) {
  const Node* node = map.Find(key);
  return node && node->Bool();
}

// Names stay unique, and an item that is found keeps its index. The reference holds only until the
// next item is added, which may move the vector.
template <class Item>
Item& FindOrAdd(std::vector<Item>& items, AnimationName name) {
  const auto found = std::ranges::find(items, name, &Item::name);
  return found != items.end() ? *found : items.emplace_back(Item{name});
}

// Copies the base, so that later changes stay out of it. The properties come along because the
// tracks of the inherited clips refer to them by index. ReadController makes at least one layer,
// so a base without layers has not been read.
void Inherit(AnimationController& controller, const Node& name, ValueReader& reader) {
  const auto base = reader.Read<Ref<AnimationController>>(name);
  if (!base || base->layers.empty()) name.Fail("this cannot be the controller's base");
  controller.parameters = base->parameters;
  controller.layers = base->layers;
  controller.properties = base->properties;
}

// Every parameter is stored as a number: false is 0, true is 1, and a trigger is 0 with its flag
// set. Conditions can then compare them all in the same way.
AnimationParameter ReadParameter(const Node::Entry& entry) {
  const std::string& value = entry.value.Text();
  if (value == "trigger") return {entry.Name(), 0, true};
  if (value == "true" || value == "false") return {entry.Name(), value == "true" ? 1.0f : 0.0f};
  return {entry.Name(), entry.value.Float()};
}

// A call is either a plain name or a map of one entry, whose value is the argument.
// "Door/Hinge:Open" gives the path "Door/Hinge" and the operation "Open"; without an argument an
// empty node is stored.
AnimationEvent ReadEvent(float time, const Node& call) {
  if (call.IsMap() && call.Entries().size() != 1) call.Fail("expected {Operation: argument}");
  const Node& name = call.IsMap() ? call.Entries()[0].key : call;
  auto [objectPath, operation] = SplitObjectPath(name.Text());
  return {time, objectPath, operation, call.IsMap() ? call.Entries()[0].value : Node()};
}

void ReadEvents(AnimationState& state, const Node& node) {
  for (const Node::Entry& entry : EntriesAt(node, "events")) {
    // In a state of length 2, "end" stands for 2, so the times 0, 1.5 and "end" pass. Equal times
    // pass as well, and keep the order in which they are written.
    const float time = entry.Name() == "end" ? state.length : entry.key.Float();
    if (time < 0 || time > state.length) entry.key.Fail("this event lies outside its clip");
    if (!state.events.empty() && time < state.events.back().time) {
      entry.key.Fail("events must be in order");
    }
    for (const Node& call : OneOrMore(&entry.value)) state.events.push_back(ReadEvent(time, call));
  }
}

// Reads one layer of a controller. It holds a reference into `controller.layers`, so it must be
// done before another layer is added; ReadController makes a new reader for each.
class LayerReader {
 public:
  LayerReader(AnimationController& controller, AnimationName name, ValueReader& reader)
      : controller(controller), layer(FindOrAdd(controller.layers, name)), reader(reader) {}

  /// Reads on top of whatever the layer has from a base.
  void Read(const Node& node) {
    layer.weight = NumberAt(node, "weight", layer.weight);
    // Checked first, because FlagAt gives false for a missing key and would clear what the base
    // has set.
    if (node.Find("additive")) layer.additive = FlagAt(node, "additive");
    // All are listed before any is read, so that a transition can lead to a later one.
    for (const Node::Entry& state : EntriesAt(node, "states"))
      FindOrAdd(layer.states, state.Name());
    if (layer.states.empty()) node.Fail("a layer needs a state");
    for (const Node::Entry& state : EntriesAt(node, "states")) {
      // A state that the base has too is replaced as a whole, not merged. It keeps its index, so
      // inherited transitions still lead to it.
      layer.states[StateNamed(state.key)] = ReadState(state);
    }
    // These go behind the inherited ones, which stay.
    for (const Node& way : OneOrMore(node.Find("fromAny"))) {
      layer.fromAny.push_back(ReadTransition(way));
    }
  }

 private:
  // Gives an index, so parameters must be complete before any layer is read and must not be
  // reordered afterwards.
  size_t ParameterNamed(const Node& name) const {
    const std::optional<size_t> index = controller.FindParameter(name.Text());
    if (!index) name.Fail(fmt::format("there is no parameter '{}'", name.Text()));
    return *index;
  }

  size_t StateNamed(const Node& name) const {
    const auto state =
        std::ranges::find(layer.states, AnimationName(name.Text()), &AnimationState::name);
    if (state == layer.states.end()) {
      name.Fail(fmt::format("this layer has no state '{}'", name.Text()));
    }
    return state - layer.states.begin();
  }

  // Gives a parameter, whether it must be above or below, and the limit. "Speed > 0.1" becomes
  // above 0.1, "Grounded" above 0.5 and "not Grounded" below 0.5, which parts the 1 and 0 that
  // stand for true and false.
  AnimationTransition::Condition ReadCondition(const Node& text) const {
    const std::vector<Node> words = WordsOf(text);
    if (words.size() == 1) return {ParameterNamed(words[0]), true, kHalf};
    if (words.size() == 2 && words[0].Text() == "not") {
      return {ParameterNamed(words[1]), false, kHalf};
    }
    if (words.size() == 3 && (words[1].Text() == ">" || words[1].Text() == "<")) {
      return {ParameterNamed(words[0]), words[1].Text() == ">", words[2].Float()};
    }
    text.Fail("a condition is 'Name', 'not Name', 'Name > number' or 'Name < number'");
  }

  AnimationTransition ReadTransition(const Node& way) const {
    way.AllowKeys({"to", "when", "atEnd", "fade"});
    AnimationTransition transition{
        StateNamed(way.At("to")), {}, FlagAt(way, "atEnd"), NumberAt(way, "fade", 0)};
    for (const Node& condition : OneOrMore(way.Find("when"))) {
      transition.conditions.push_back(ReadCondition(condition));
    }
    // With neither a condition nor "atEnd", nothing else would hold the transition back.
    if (transition.conditions.empty()) transition.waitsForEnd = true;
    return transition;
  }

  // Leaves the state with at least one clip: the blend's, the one from "tracks", or an empty one
  // for a state without either.
  void ReadClips(AnimationState& state, const Node& written) {
    const Node* blend = written.Find("blend");
    const Node* tracks = written.Find("tracks");
    if (!blend) {
      if (written.Find("clips")) written.Fail("several clips need a 'blend'");
      state.clips.push_back(tracks ? ReadClip(*tracks, state.length, controller.properties, reader)
                                   : AnimationClip{});
      return;
    }
    if (tracks) tracks->Fail("the tracks of a blend go under its 'clips'");
    state.blendedBy = ParameterNamed(*blend);
    for (const Node::Entry& entry : written.At("clips").Entries()) {
      AnimationClip clip = ReadClip(entry.value, state.length, controller.properties, reader);
      clip.threshold = entry.key.Float();
      // Thresholds must rise strictly: 0, 1, 3 passes, while 0, 1, 1 fails at the second 1.
      if (!state.clips.empty() && clip.threshold <= state.clips.back().threshold) {
        entry.key.Fail("the clips of a blend must be in order");
      }
      state.clips.push_back(std::move(clip));
    }
    if (state.clips.empty()) written.Fail("a blend needs a clip");
  }

  AnimationState ReadState(const Node::Entry& entry) {
    const Node& written = entry.value;
    written.AllowKeys({"length", "speed", "loop", "drivenBy", "tracks", "blend", "clips", "events",
                       "transitions", "next"});
    AnimationState state{entry.Name(), NumberAt(written, "length", 1),
                         NumberAt(written, "speed", 1), FlagAt(written, "loop")};
    // Written as a negation so that a NaN fails too. A speed of 0 is allowed. The length has to be
    // right before the clips and events are read, as both use it.
    if (!(state.length > 0 && state.speed >= 0)) written.Fail("a state must last and run forwards");
    if (const Node* driver = written.Find("drivenBy")) state.drivenBy = ParameterNamed(*driver);
    ReadClips(state, written);
    ReadEvents(state, written);
    for (const Node& way : OneOrMore(written.Find("transitions"))) {
      state.transitions.push_back(ReadTransition(way));
    }
    if (const Node* next = written.Find("next")) {
      // "next" is short for a transition without conditions at the end of the state. It comes last
      // in the list, behind those under "transitions".
      state.transitions.push_back({.target = StateNamed(*next), .waitsForEnd = true});
    }
    return state;
  }

  AnimationController& controller;
  AnimationLayer& layer;
  ValueReader& reader;
};

}  // namespace

// The outer node doubles as the layer "Base", which is therefore the first one when nothing is
// inherited. A parameter that the base has too is overwritten in place, so the indices in
// inherited conditions stay right.
void ReadController(AnimationController& controller, const Node& node, ValueReader& reader) {
  node.AllowKeys({"base", "parameters", "states", "fromAny", "layers"});
  if (const Node* base = node.Find("base")) Inherit(controller, *base, reader);
  for (const Node::Entry& entry : EntriesAt(node, "parameters")) {
    FindOrAdd(controller.parameters, entry.Name()) = ReadParameter(entry);
  }
  LayerReader(controller, "Base", reader).Read(node);
  for (const Node::Entry& entry : EntriesAt(node, "layers")) {
    entry.value.AllowKeys({"weight", "additive", "states", "fromAny"});
    LayerReader(controller, entry.Name(), reader).Read(entry.value);
  }
}

}  // namespace engine

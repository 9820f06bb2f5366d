/*
 * Turns a baked bank's YAML into sound events. ReadSoundBank walks the file, one entry per event,
 * and hands each rule to ReadSoundRule, which sets a plain field through a table of member
 * pointers and sends the two structured keys to readers of their own. A failure throws through all
 * of them, so a bank is read whole or not at all.
 */
#include "engine/audio/sound_bank.h"

#include <yaml-cpp/yaml.h>

#include <map>
#include <stdexcept>
#include <variant>

namespace engine {
namespace {

// Maps a key to a pointer to one of Owner's members; the variant lists the member types that a
// table may hold.
template <class Owner, class... Values>
using FieldTable = std::map<std::string, std::variant<Values Owner::*...>>;

template <class Owner, class Table>
void ReadField(Owner& owner, const Table& fields, const std::string& key, const YAML::Node& value) {
  const auto field = fields.find(key);
  if (field == fields.end()) throw std::runtime_error("unknown key '" + key + "'");
  // The visit recovers the member's type, so the text is converted to what the field holds:
  // `limit` goes through as<int>, and a value that does not convert throws.
  std::visit([&]<class Value>(Value Owner::* member) { owner.*member = value.as<Value>(); },
             field->second);
}

SoundEvent::Parameter ReadParameter(const std::string& name, const YAML::Node& node) {
  using Parameter = SoundEvent::Parameter;
  static const FieldTable<Parameter, float, Parameter::Mapping> kFields = {
      {"initial", &Parameter::initial},
      {"glide", &Parameter::glide},
      {"gain", &Parameter::gain},
      {"pitch", &Parameter::pitch}};
  Parameter parameter{.name = name};
  for (const auto& entry : node) ReadField(parameter, kFields, entry.first.Scalar(), entry.second);
  return parameter;
}

SoundEvent::Retrigger ReadRetrigger(const std::string& word) {
  if (word == "stack") return SoundEvent::Retrigger::Stack;
  if (word == "restart") return SoundEvent::Retrigger::Restart;
  if (word == "ignore") return SoundEvent::Retrigger::Ignore;
  throw std::runtime_error("retrigger is one of stack, restart and ignore");
}

}  // namespace

void ReadSoundRule(SoundEvent& event, const std::string& key, const YAML::Node& value) {
  static const FieldTable<SoundEvent, float, int, bool, std::string, std::vector<std::string>>
      kFields = {{"group", &SoundEvent::group},       {"volume", &SoundEvent::volume},
                 {"pitch", &SoundEvent::pitch},       {"pitchSpread", &SoundEvent::pitchSpread},
                 {"loop", &SoundEvent::loop},         {"positional", &SoundEvent::positional},
                 {"range", &SoundEvent::range},       {"limit", &SoundEvent::limit},
                 {"priority", &SoundEvent::priority}, {"cooldown", &SoundEvent::cooldown},
                 {"fadeIn", &SoundEvent::fadeIn},     {"fadeOut", &SoundEvent::fadeOut},
                 {"stops", &SoundEvent::stops}};
  if (key == "retrigger") {
    event.retrigger = ReadRetrigger(value.Scalar());
  } else if (key == "parameters") {
    for (const auto& entry : value) {
      event.parameters.push_back(ReadParameter(entry.first.Scalar(), entry.second));
    }
  } else {
    ReadField(event, kFields, key, value);
  }
}

std::vector<SoundEvent> ReadSoundBank(const std::filesystem::path& file) {
  std::vector<SoundEvent> events;
  for (const auto& entry : YAML::LoadFile(file.string())) {
    // This reference holds only until the next emplace_back, so the event is filled within this
    // turn of the loop.
    SoundEvent& event = events.emplace_back(SoundEvent{.name = entry.first.Scalar()});
    // Without this section the loop runs zero times and the event keeps its defaults.
    for (const auto& rule : entry.second["rules"]) {
      ReadSoundRule(event, rule.first.Scalar(), rule.second);
    }
    for (const auto& clip : entry.second["clips"]) {
      // A clip named "hit.wav" in "steps/bank.yaml" becomes "steps/hit.wav".
      event.clips.push_back({file.parent_path() / clip.first.Scalar(), clip.second.as<float>()});
    }
  }
  return events;
}

}  // namespace engine

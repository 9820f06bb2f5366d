/*
 * Turns a bank's YAML into wave files and the index that lists them. BakeBank gathers the
 * instruments first, then takes the events in order: BankBaker renders, masters and saves their
 * clips, notes the seconds of each in one shared index, and passes on the settings that baking
 * left unread as rules. The index is written last, so a mistake halfway can leave waves behind but
 * no new bank.yaml.
 */
#include "bake/sound/bank.h"

#include <fmt/format.h>

#include <fstream>

#include "bake/sound/layer.h"
#include "bake/sound/mastering.h"
#include "engine/audio/sound_bank.h"

namespace bake {
namespace {

constexpr float kLongestLoopOverlap = 1.5f;

// Slashes become dots so that all clips lie in one folder: variation 0 of `sea/wave` is
// `sea.wave.1.wav`.
std::string ClipFileName(std::string event, int variation) {
  std::ranges::replace(event, '/', '.');
  return fmt::format("{}.{}.wav", event, variation + 1);
}

class BankBaker {
 public:
  explicit BankBaker(std::filesystem::path folder) : folder(std::move(folder)) {}

  void AddInstruments(const Value& map) {
    for (const auto& entry : map.Entries()) {
      if (!instruments.insert(entry).second) entry.second.Fail("this instrument exists already");
    }
  }

  void AddEvent(const std::string& name, Recipe& event) {
    const Mastering mastering = MasteringOf(event);
    const int variations = event.Positive("variations", 1, settingsDice);
    if (const Value* original = event.Find("same")) {
      // The const lookup cannot add a missing name to the index.
      const YAML::Node earlier = std::as_const(index)[original->Word()];
      if (!earlier) original->Fail("no earlier event of this bank has that name");
      // YAML nodes are handles, so without the clone both events would share one map of clips.
      index[name]["clips"] = YAML::Clone(earlier["clips"]);
    } else if (const Value* sound = event.Find("sound")) {
      for (int i = 0; i < variations; ++i) AddClip(name, i, *sound, mastering);
    }
    AddRules(name, event, mastering.loopSeconds > 0);
  }

  void WriteIndex() const {
    std::ofstream out(folder / "bank.yaml");
    if (!(out << index << std::endl))
      throw std::runtime_error("Cannot write to " + folder.string());
  }

 private:
  Mastering MasteringOf(Recipe& event) {
    return {.loudness = event.Number("loudness", Mastering{}.loudness, settingsDice),
            .stereo = event.Flag("stereo"),
            .loopSeconds = event.Number("loop", 0, settingsDice)};
  }

  void AddClip(const std::string& name, int variation, const Value& sound,
               const Mastering& mastering) {
    const std::string file = ClipFileName(name, variation);
    // Seeding by file name keeps a clip's chance its own: adding or moving other events does not
    // change its seed.
    Dice dice(engine::SoundEventId(file));
    Take take{instruments, dice};
    // A loop is rendered longer than it plays, and Master folds the surplus onto its start: 4
    // seconds get 1 more, 10 get 1.5. Without a loop both values are 0.
    take.overlap = std::min(kLongestLoopOverlap, mastering.loopSeconds / 4);
    take.seconds = mastering.loopSeconds + take.overlap;
    Signal mix = RenderLayers(sound, take);
    try {
      const engine::Wave wave = Master(std::move(mix), mastering);
      wave.Save(folder / file);
      index[name]["clips"][file] = wave.Seconds();
    } catch (const std::runtime_error& error) {
      sound.Fail(error.what());
    }
  }

  /// Whatever is not about making the sound is about playing it, and goes to the game as it is.
  void AddRules(const std::string& name, const Recipe& event, bool loops) {
    YAML::Node rules(YAML::NodeType::Map);
    if (loops) rules["loop"] = true;
    // Filled only so that a bad rule fails here, at its place in the source; the index gets the
    // YAML itself.
    engine::SoundEvent checked;
    for (const auto& [key, value] : event.Unread()) {
      try {
        engine::ReadSoundRule(checked, key, value.Node());
      } catch (const std::runtime_error& error) {
        value.Fail(error.what());
      }
      rules[key] = YAML::Clone(value.Node());
    }
    index[name]["rules"] = rules;
  }

  std::filesystem::path folder;
  Instruments instruments;
  // One sequence runs through all events, so a setting drawn from it depends on the draws before
  // it.
  Dice settingsDice{0};
  YAML::Node index{YAML::NodeType::Map};
};

}  // namespace

void BakeBank(const std::filesystem::path& instruments, const std::filesystem::path& source,
              const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  BankBaker baker(folder);
  baker.AddInstruments(Value::Load(instruments));

  Recipe bank(Value::Load(source));
  if (const Value* own = bank.Find("instruments")) baker.AddInstruments(*own);
  const Value* defaults = bank.Find("defaults");
  const Value& events = bank.Get("events");
  bank.RejectUnread();
  for (const auto& [name, value] : events.Entries()) {
    Recipe event(value);
    if (defaults) event.Inherit(*defaults);
    baker.AddEvent(name, event);
  }
  baker.WriteIndex();
}

}  // namespace bake

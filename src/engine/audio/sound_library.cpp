#include "engine/audio/sound_library.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/node.h"
#include "engine/core/memory.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using Events = std::unordered_map<int, std::shared_ptr<const SoundEvent>>;

Events definedEvents;
std::set<int> missingIds;

/// References at namespace scope may work out their ids before this file's own variables exist.
std::unordered_map<int, std::string>& Names() {
  static std::unordered_map<int, std::string> names;
  return names;
}

void AddBank(Events& events, std::vector<SoundEvent> bank) {
  for (SoundEvent& event : bank) {
    auto& slot = events[SoundEventId(event.name)];
    if (slot) Log::Error("The sound events '{}' and '{}' share an id", slot->name, event.name);
    slot = std::make_shared<const SoundEvent>(std::move(event));
  }
}

/// Threads beside the caller's that read the baked banks.
constexpr size_t kBankHelpers = 3;
constexpr size_t kBankRoom = size_t{4} << 20;

const Events& BakedEvents() {
  static const Events events = [] {
    Events read;
    const std::filesystem::path folder = Content::BakedFolder() / "sound";
    std::ifstream list(folder / "banks.txt");
    std::vector<std::string> banks;
    for (std::string bank; std::getline(list, bank);) {
      if (!bank.empty()) banks.push_back(bank);
    }
    // The banks are read side by side, and join the events in the list's order. This thread
    // takes banks as the helpers do, so that it waits only for those they have begun: on a busy
    // machine a helper may start late, or find nothing left.
    std::vector<std::future<std::vector<SoundEvent>>> reading(banks.size());
    std::atomic<size_t> next = 0;
    const auto take = [&] {
      // A bank's parsed tree takes a megabyte or so, which would grow the thread's heap a page at
      // a time.
      Memory::MakeRoom(kBankRoom);
      for (size_t i; (i = next.fetch_add(1)) < banks.size();) {
        std::promise<std::vector<SoundEvent>> done;
        reading[i] = done.get_future();
        try {
          done.set_value(ReadSoundBank(folder / banks[i] / "bank.yaml"));
        } catch (...) {
          done.set_exception(std::current_exception());
        }
      }
    };
    {
      std::vector<std::jthread> helpers;
      for (size_t k = 0; k < std::min<size_t>(kBankHelpers, banks.size() / 2); ++k) {
        try {
          helpers.emplace_back(take);
        } catch (const std::system_error&) {
          break;  // Without threads to spare this one reads them all.
        }
      }
      take();
    }
    for (size_t i = 0; i < banks.size(); ++i) {
      Guarded("the sound bank " + banks[i], [&] { AddBank(read, reading[i].get()); });
    }
    return read;
  }();
  return events;
}

/// The events that the mounted banks define, read from the banks as written.
std::set<std::string> WrittenEvents() {
  std::set<std::string> names;
  const std::string baked = Content::BakedFolder().string();
  for (const std::filesystem::path& file : Content::Files("sound/banks", ".yaml")) {
    if (file.string().starts_with(baked)) continue;
    for (const Node& bank : Node::ParseFile(file)) {
      if (const Node* events = bank.Find("events"))
        for (const Node::Entry& event : events->Entries()) names.insert(event.Name());
    }
  }
  return names;
}

/// The baker has checked each bank by itself; only here do they meet each other and the mixer.
void CheckEvents(std::vector<std::string>& errors) {
  const std::set<std::string> written = WrittenEvents();
  for (const auto& [kind, name] : RequireContent::All()) {
    if (kind == RequireContent::Kind::Sound && !written.contains(name))
      errors.push_back(fmt::format(
          "sound/banks: there is no sound event '{}', and the game cannot do without it", name));
  }
  for (const NamedByContent& named : NamedByContent::All()) {
    if (named.kind == RequireContent::Kind::Sound && !written.contains(named.name))
      errors.push_back(fmt::format("{}: there is no sound event '{}'", named.where, named.name));
  }
  const std::vector<Ref<AudioMixer>> mixers = Assets::All<AudioMixer>();
  for (const auto& event : SoundLibrary::All()) {
    const auto hasGroup = [&](Ref<AudioMixer> mixer) {
      return mixer->groups.contains(event->group);
    };
    if (!mixers.empty() && !event->clips.empty() && std::ranges::none_of(mixers, hasGroup)) {
      errors.push_back(fmt::format("{}: no mixer has the group '{}'", event->name, event->group));
    }
    for (const std::string& other : event->stops) {
      if (BakedEvents().contains(SoundEventId(other))) continue;
      errors.push_back(fmt::format("{}: there is no event '{}' to stop", event->name, other));
    }
  }
}

const RegisterContentFolder kFolder("sound", [] {}, CheckEvents);

const RegisterSystem kReset(Phase::Reset, [] {
  definedEvents.clear();
  missingIds.clear();
});

}  // namespace

int SoundLibrary::IdOf(std::string_view name) {
  const int id = SoundEventId(name);
  Names().try_emplace(id, name);
  return id;
}

std::shared_ptr<const SoundEvent> SoundLibrary::Find(int id) {
  if (id == 0) return nullptr;
  for (const Events* events : {&std::as_const(definedEvents), &BakedEvents()}) {
    if (const auto found = events->find(id); found != events->end()) return found->second;
  }
  missingIds.insert(id);
  return nullptr;
}

std::vector<std::shared_ptr<const SoundEvent>> SoundLibrary::All() {
  Events events = definedEvents;
  events.insert(BakedEvents().begin(), BakedEvents().end());
  std::vector<std::shared_ptr<const SoundEvent>> all;
  for (const auto& [id, event] : events) all.push_back(event);
  std::ranges::sort(all, {}, &SoundEvent::name);
  return all;
}

void SoundLibrary::Define(SoundEvent event) {
  const int id = SoundEventId(event.name);
  definedEvents[id] = std::make_shared<const SoundEvent>(std::move(event));
}

std::vector<std::string> MissingSoundEvents() {
  std::vector<std::string> names;
  for (const int id : missingIds) {
    const auto name = Names().find(id);
    names.push_back(name != Names().end() ? name->second : fmt::format("#{}", id));
  }
  std::ranges::sort(names);
  return names;
}

}  // namespace engine

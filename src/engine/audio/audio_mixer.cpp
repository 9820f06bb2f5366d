/*
 * Works out how loud and how bright each group of a mixer is. A level adds up the group's own
 * volume, the snapshot in transition, a parameter and the levels of the groups above. The names
 * are resolved once into chains of pointers, so values that change in place show up without a new
 * lookup. Each change also raises a counter, by which callers can tell that levels may differ.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

DECLARE(AudioSnapshot) { FIELDS(mixer, groups); }

DECLARE(AudioMixer) { FIELDS(groups); }

void AudioSnapshot::TransitionTo(float seconds) const { mixer->TransitionTo(*this, seconds); }

// Checks that each parent exists and that no path upwards is endless, which ChainOf and LevelOf
// rely on when they recurse.
void AudioMixer::OnCreate() {
  for (const auto& [name, group] : groups) {
    size_t depth = 0;
    for (const Group* at = &group; !at->parent.empty(); at = &groups.at(at->parent)) {
      if (!groups.contains(at->parent)) Fail("{} has no group '{}'", Name(), at->parent);
      // Without a loop, n groups have at most n - 1 steps to the top. Two groups that name each
      // other reach a third step, and 3 > 2 fails.
      if (++depth > groups.size()) Fail("the group '{}' of {} is its own parent", name, Name());
    }
  }
}

bool AudioMixer::SetParameter(const std::string& name, float decibels) {
  const auto isExposed = [&](const auto& entry) { return entry.second.parameter == name; };
  // An empty name would match all groups without a parameter, so it is refused.
  if (name.empty() || std::ranges::none_of(groups, isExposed)) return false;
  parameters[name] = decibels;
  ++changes;
  return true;
}

float AudioMixer::Parameter(const std::string& name) const {
  const auto found = parameters.find(name);
  return found != parameters.end() ? found->second : 0;
}

GroupLevel AudioMixer::LevelOf(const std::string& name) const {
  // Neither map ever loses an entry here, so the sum of their sizes shows whether one was added. A
  // chain made earlier could lack a pointer to it.
  if (const size_t entries = transitions.size() + parameters.size(); entries != chainedEntries) {
    chains.clear();
    chainedEntries = entries;
  }
  return LevelOf(ChainOf(name));
}

const AudioMixer::Chain& AudioMixer::ChainOf(const std::string& name) const {
  if (const auto known = chains.find(name); known != chains.end()) return known->second;
  const auto found = groups.find(name);
  if (found == groups.end()) Fail("{} has no group '{}'", Name(), name);
  const Group& group = found->second;
  Chain chain{.volume = group.volume};
  // The pointer stays good because a map does not move its entries when others join.
  if (!group.parent.empty()) chain.above = &ChainOf(group.parent);
  if (const auto moving = transitions.find(name); moving != transitions.end())
    chain.transition = &moving->second;
  if (const auto set = parameters.find(group.parameter); set != parameters.end())
    chain.user = &set->second;
  return chains.emplace(name, chain).first->second;
}

GroupLevel AudioMixer::LevelOf(const Chain& chain) const {
  const GroupLevel above = chain.above ? LevelOf(*chain.above) : GroupLevel{};
  GroupLevel snapshot;
  if (chain.transition) {
    const auto& [from, to] = *chain.transition;
    snapshot = {Lerp(from.volume, to.volume, progress), Lerp(from.treble, to.treble, progress)};
  }
  const float user = chain.user ? *chain.user : 0;
  // Silence passes down: a parent at -80 mutes its children, even if their own volumes would lift
  // the sum above that. Otherwise -6 above, -3 here and a parameter of 2 make -7.
  const bool isMuted = user <= kSilence || above.volume <= kSilence;
  return {isMuted ? kSilence : above.volume + chain.volume + snapshot.volume + user,
          above.treble + snapshot.treble};
}

GroupLevel AudioMixer::SnapshotLevel(const std::string& group) const {
  const auto found = transitions.find(group);
  if (found == transitions.end()) return {};
  const auto& [from, to] = found->second;
  return {Lerp(from.volume, to.volume, progress), Lerp(from.treble, to.treble, progress)};
}

// Starts from the present levels, so an interrupted transition does not jump: halfway from 0 to
// -20, the next one begins at -10. All names are checked first, so that a failure changes nothing.
void AudioMixer::TransitionTo(const AudioSnapshot& snapshot, float seconds) {
  for (const auto& [name, level] : snapshot.groups) {
    if (!groups.contains(name)) Fail("{} names the unknown group '{}'", snapshot.Name(), name);
  }
  for (const auto& [name, group] : groups) {
    const auto target = snapshot.groups.find(name);
    // Groups that the snapshot leaves out go back to no change at all.
    transitions[name] = {SnapshotLevel(name),
                         target != snapshot.groups.end() ? target->second : GroupLevel{}};
  }
  duration = seconds;
  // Set after the loop, which still needs the old progress. A time of 0 is finished at once, so
  // Advance does not divide by it.
  progress = seconds > 0 ? 0 : 1;
  ++changes;
}

void AudioMixer::Advance(float seconds) {
  if (progress >= 1) return;
  progress = std::min(1.0f, progress + seconds / duration);
  ++changes;
}

}  // namespace engine

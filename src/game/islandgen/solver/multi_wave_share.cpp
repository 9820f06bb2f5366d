/*
 * Saves a wave's finished set-up and rebuilds it in other waves. CopySetUp writes pointers to
 * candidates as places in their vector, and TakeOver turns those places into pointers to the new
 * wave's own candidates. The shelf keeps copies by key, along with lanes tied to a copy by its
 * address, and one mutex guards both lists. A wave that took a copy over reads its list entries
 * from that copy until OwnListRoom gives it room of its own.
 */
#include <stdexcept>
#include <unordered_map>

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {

// Defined here because destroying the lanes needs the whole of MultiWave, which the shelf's header
// only declares.
SetUpShelf::SetUpShelf() = default;
SetUpShelf::~SetUpShelf() = default;

std::shared_ptr<const SetUpCopy> SetUpShelf::Find(const Key& key) {
  const std::lock_guard lock(mutex);
  for (auto entry = held.begin(); entry != held.end(); ++entry) {
    if (entry->first != key) continue;
    // Relinks the entry at the front without copying it, so the back of the list is always the
    // next to go.
    held.splice(held.begin(), held, entry);
    return held.front().second;
  }
  return nullptr;
}

void SetUpShelf::Offer(Key key, std::shared_ptr<const SetUpCopy> copy) {
  // Let go of after the lock.
  std::shared_ptr<const SetUpCopy> dropped;
  // Locals go in reverse order: the lock opens first, then the lanes are destroyed, then the
  // shelf's share of their copy.
  std::list<std::unique_ptr<MultiWave>> droppedLanes;
  const std::lock_guard lock(mutex);
  // Two waves of one grid set up at once make the same copy.
  if (std::ranges::any_of(held, [&](const auto& entry) { return entry.first == key; })) return;
  held.emplace_front(std::move(key), std::move(copy));
  // With four held, a fifth makes the size 5 and the back entry goes, never the new one at the
  // front.
  if (std::ssize(held) <= kHeld) return;
  dropped = std::move(held.back().second);
  held.pop_back();
  for (auto lane = lanes.begin(); lane != lanes.end();) {
    // Steps on first, since the splice moves this node to the other list and a later increment
    // would walk on there.
    const auto at = lane++;
    if ((*at)->setUpCopy == dropped) droppedLanes.splice(droppedLanes.end(), lanes, at);
  }
}

int SetUpShelf::Held() {
  const std::lock_guard lock(mutex);
  return static_cast<int>(held.size());
}

void SetUpShelf::Clear() {
  // Let go of after the lock.
  decltype(held) dropped;
  decltype(lanes) droppedLanes;
  const std::lock_guard lock(mutex);
  dropped.swap(held);
  droppedLanes.swap(lanes);
}

void SetUpShelf::KeepLanes(std::vector<std::unique_ptr<MultiWave>> kept) {
  decltype(lanes) dropped;  // let go of after the lock
  const std::lock_guard lock(mutex);
  for (std::unique_ptr<MultiWave>& lane : kept) {
    if (!lane) continue;
    // The set-up may have left the shelf while the solve had the lane, so it is looked up again.
    const bool held = std::ranges::any_of(
        this->held, [&](const auto& entry) { return entry.second == lane->setUpCopy; });
    (held ? lanes : dropped).push_front(std::move(lane));
  }
  // The newest are in front: with 3 lanes kept and 3 more given back, the two at the back go.
  while (std::ssize(lanes) > kLanesKept)
    dropped.splice(dropped.end(), lanes, std::prev(lanes.end()));
}

std::vector<std::unique_ptr<MultiWave>> SetUpShelf::TakeLanes(const SetUpCopy& copy, int most) {
  std::vector<std::unique_ptr<MultiWave>> taken;
  const std::lock_guard lock(mutex);
  for (auto lane = lanes.begin(); lane != lanes.end() && std::ssize(taken) < most;) {
    const auto at = lane++;
    if ((*at)->setUpCopy.get() != &copy) continue;
    taken.push_back(std::move(*at));
    lanes.erase(at);
  }
  return taken;
}

int SetUpShelf::LanesKept() {
  const std::lock_guard lock(mutex);
  return static_cast<int>(lanes.size());
}

std::shared_ptr<const SetUpCopy> MultiWave::CopySetUp() {
  auto copy = std::make_shared<SetUpCopy>();
  const auto placeOf = [&](const Domino* domino) {
    return static_cast<int>(domino - candidates.data());
  };
  const auto placesOf = [&](const std::vector<Domino*>& dominos) {
    std::vector<int> places;
    places.reserve(dominos.size());
    for (const Domino* domino : dominos) places.push_back(placeOf(domino));
    return places;
  };

  // Slot has a const member and can't be assigned, so the elements are copy-constructed and the
  // finished vector is moved in.
  copy->slots = std::vector<Slot>(slots);
  copy->cornerSlots = std::vector<CornerSlot>(cornerSlots);
  std::vector<uint32_t> entries;
  const auto shrink = [&](DominoList& list) {
    list.Shrink([&](uint32_t place) { entries.push_back(place); });
  };
  copy->placed.reserve(slots.size());
  // Entries go out slot by slot, then corner by corner, in ForEachList order. TakeOver and
  // OwnListRoom walk them in the same order; changing one alone would give lists each other's
  // entries.
  for (Slot& slot : copy->slots) {
    copy->placed.push_back(slot.domino ? placeOf(slot.domino) : -1);
    // The pointer leads into this wave's candidates, which the copy may outlive.
    slot.domino = nullptr;
    slot.ForEachList(shrink);
  }
  for (CornerSlot& corner : copy->cornerSlots) corner.ForEachList(shrink);
  // On large pages, as the lists' own room is: the waves that take the copy over walk it.
  copy->entryCount = entries.size();
  copy->entries = Memory::MakeLarge<uint32_t>(entries.size());
  std::ranges::copy(entries, copy->entries.get());

  std::unordered_map<const Wrapper*, int> wrapperPlace;
  for (const Wrapper& wrapper : wrappers) {
    // The size is read before the insertion, so wrappers are numbered 0, 1, 2 in their order, and
    // TakeOver counts on the same order.
    wrapperPlace.emplace(&wrapper, static_cast<int>(wrapperPlace.size()));
  }
  copy->candidates.reserve(candidates.size());
  for (const Domino& domino : candidates) {
    copy->candidates.push_back({wrapperPlace.at(&domino.placementWrapper), domino.Recorded()});
  }
  copy->states = states;
  copy->savedStates = savedStates;
  copy->made = placesOf(made);
  copy->allDominos = placesOf(allDominos);
  copy->placedInSetup = placesOf(placedInSetup);
  copy->firstClaimOf = firstClaimOf;
  copy->claimed = claimedCells;
  for (const std::shared_ptr<IKeptState>& state : ruleStates) copy->rules.push_back(state->Held());

  copy->tallies = *this;
  return copy;
}

// The wave needs its wrappers, slots and rule states in place, but no candidates yet, since places
// count from zero. A mismatch throws before anything is changed.
void MultiWave::TakeOver(std::shared_ptr<const SetUpCopy> kept) {
  const SetUpCopy& copy = *kept;
  if (copy.rules.size() != ruleStates.size() || copy.slots.size() != slots.size()) {
    throw std::logic_error("a wave took over the set-up of another kind of wave");
  }
  std::vector<const Wrapper*> wrapperAt;
  for (const Wrapper& wrapper : wrappers) wrapperAt.push_back(&wrapper);
  // Reserved in full, because the pointers taken below would dangle if the vector grew later.
  candidates.reserve(copy.candidates.size());
  for (const auto& [wrapper, record] : copy.candidates) {
    candidates.emplace_back(record, *wrapperAt.at(wrapper));
  }
  made.reserve(copy.made.size());
  for (const int place : copy.made) made.push_back(&candidates[place]);
  // The hooks run as they would in a set-up, for what their rules gather; what they weigh is
  // the copy's.
  for (Domino* domino : made) {
    for (IOnDominoCreated* hook : domino->placementWrapper.onDominoAdded) {
      hook->OnDominoAdded(*domino, *this);
    }
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    candidates[i].defaultScore = copy.candidates[i].record.defaultScore;
  }
  states = copy.states;
  savedStates = copy.savedStates;
  for (const int place : copy.allDominos) allDominos.push_back(&candidates[place]);
  for (const int place : copy.placedInSetup) placedInSetup.push_back(&candidates[place]);
  firstClaimOf = copy.firstClaimOf;
  claimedCells = copy.claimed;
  claimed = claimedCells->data();
  NoteHooks();

  slots = std::vector<Slot>(copy.slots);
  cornerSlots = std::vector<CornerSlot>(copy.cornerSlots);
  // The entries are places among the candidates, the same in every wave of the set-up: the
  // lists read the copy's, and none is written after a set-up.
  listRoom.reset();
  const uint32_t* cursor = copy.entries.get();
  for (Slot& slot : slots) slot.ShareRoom(cursor, candidates.data());
  for (CornerSlot& corner : cornerSlots) corner.ShareRoom(cursor, candidates.data());
  for (size_t i = 0; i < slots.size(); ++i) {
    if (copy.placed[i] >= 0) slots[i].domino = &candidates[copy.placed[i]];
  }
  for (size_t i = 0; i < ruleStates.size(); ++i) ruleStates[i]->TakeOver(copy.rules[i]);

  // Comes after the hooks and rule states, so any tally they changed ends up as the copy's.
  static_cast<WaveTallies&>(*this) = copy.tallies;
  tookOverSetUp = true;
  // Keeps the copy alive for as long as the lists read their entries from it.
  setUpCopy = std::move(kept);
}

// Does nothing for a wave that has its own room or took no copy. The copy stays referenced
// afterwards, since the shelf matches lanes by it.
void MultiWave::OwnListRoom() {
  if (listRoom || !setUpCopy) return;
  listRoom = Memory::MakeLarge<uint32_t>(setUpCopy->entryCount);
  std::copy_n(setUpCopy->entries.get(), setUpCopy->entryCount, listRoom.get());
  uint32_t* cursor = listRoom.get();
  for (Slot& slot : slots) slot.TakeRoom(cursor, candidates.data());
  for (CornerSlot& corner : cornerSlots) corner.TakeRoom(cursor, candidates.data());
}

}  // namespace skerwind

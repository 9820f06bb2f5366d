#pragma once

#include <any>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "game/islandgen/solver/corner_slot.h"
#include "game/islandgen/solver/slot.h"

namespace skerwind {

class MultiWave;

/// The counts and flags of a wave that its set-up leaves, and a copy of the set-up keeps.
struct WaveTallies {
  bool cornerModes = false;  ///< Some corner admits only one of solid and empty.
  float beach = 0;
  int coinCount = 0;
  bool broken = false;
  std::string breakReason;
  int removedDominos = 0;
  int placedDominos = 0;
  int removedDominosSaved = 0;
  int placedDominosSaved = 0;
  std::vector<int> goldPerHeight;
  std::vector<int> resolvedSlotsPerHeight;
  std::vector<int> savedResolvedSlotsPerHeight;
};

/// A wave as its set-up left it, with every candidate given by its place among the wave's. A wave
/// of the same catalogue, grid and tile sets sets itself up by taking it over, which gives the
/// same candidates in the same states, lists and order as its own set-up would.
struct SetUpCopy {
  /// A candidate: the place of its placement's wrapper among the wave's, and its own copy.
  struct Candidate {
    int wrapper;
    Domino::Record record;
  };

  /// Their lists hold no room: the waves that take the copy over read theirs from `entries`, list
  /// after list in the order of `TakeRoom`. Their placed candidates are in `placed`.
  std::vector<Slot> slots;
  std::vector<CornerSlot> cornerSlots;
  std::vector<int> placed;  ///< For each cell, the place of its placed candidate, or -1.
  std::unique_ptr<uint32_t[], Memory::LargeDeleter> entries;
  size_t entryCount = 0;

  std::vector<Candidate> candidates;
  std::vector<Domino::State> states;
  std::vector<Domino::State> savedStates;
  std::vector<int> made;
  std::vector<int> allDominos;
  std::vector<int> placedInSetup;
  std::vector<int> firstClaimOf;
  std::shared_ptr<const std::vector<ClaimedCell>> claimed;
  std::vector<std::any> rules;  ///< What each of the wave's kept states held.

  WaveTallies tallies;
};

/// The last few set-ups that the waves of one catalogue made, for later waves of the same grid and
/// tile sets, and the lanes that tried attempts ahead on them. Any solver thread may use it.
class SetUpShelf {
 public:
  SetUpShelf();
  ~SetUpShelf();
  SetUpShelf(const SetUpShelf&) = delete;
  SetUpShelf& operator=(const SetUpShelf&) = delete;

  /// What a set-up depends on besides the catalogue.
  struct Key {
    Vec3Int size;
    std::vector<std::string> tilesetKeys;
    float visibilityThreshold;
    bool operator==(const Key&) const = default;
  };

  /// A set-up of 11 by 4 cells takes about 10 MB, and one of 13 by 5 twice as much.
  static constexpr int kHeld = 4;
  /// The lanes kept, of any set-ups held: as many as one solve tries attempts on.
  static constexpr int kLanesKept = 4;

  std::shared_ptr<const SetUpCopy> Find(const Key& key);
  /// Puts it in place of the one held longest unasked when the shelf is full.
  void Offer(Key key, std::shared_ptr<const SetUpCopy> copy);
  int Held();
  /// Lets them all go, and the lanes, as a load ends; the islands after it fill the shelf again.
  void Clear();

  /// Keeps lanes that a solve has done with, those of set-ups still held, for the next solve of
  /// the same set-up; the longest kept go first beyond `kLanesKept`.
  void KeepLanes(std::vector<std::unique_ptr<MultiWave>> lanes);
  /// Up to `most` of the lanes kept for `copy`, the last kept first.
  std::vector<std::unique_ptr<MultiWave>> TakeLanes(const SetUpCopy& copy, int most);
  int LanesKept();

 private:
  std::mutex mutex;
  /// The one asked for last first.
  std::list<std::pair<Key, std::shared_ptr<const SetUpCopy>>> held;
  std::list<std::unique_ptr<MultiWave>> lanes;  ///< The last kept first.
};

}  // namespace skerwind

#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/memory.h"
#include "game/islandgen/solver/corner_slot.h"
#include "game/islandgen/solver/saved_wave.h"
#include "game/islandgen/solver/set_up_shelf.h"
#include "game/islandgen/solver/slot.h"
#include "game/islandgen/solver/straight_marcher.h"

namespace skerwind {

class AttemptsAhead;
class PlacementManager;

/// Lays out one island from the catalogue's modules. Make it on the main thread; then one thread
/// steps `Setup` to its end and after that `Generate`. The wave must outlive both routines, and no
/// step of either takes longer than one attempt. The same arguments give the same layout.
class MultiWave : private WaveTallies {
 public:
  enum class Phase { Setup, InitialContradictions, PlacingObvious, SavingState, Reset, Resolve };

  /// No side of `size` may exceed 255. `tilesetKeys` names the disabled sets to switch on.
  MultiWave(std::string name, Vec3Int size, int seed, int seed2, float minimumBeach, int coinTarget,
            std::vector<std::string> tilesetKeys);

  /// Waits for the helpers that work on copies of it.
  ~MultiWave();
  MultiWave(const MultiWave&) = delete;
  MultiWave& operator=(const MultiWave&) = delete;

  Routine<GenInfo> Setup();
  /// Makes attempts until one succeeds, however many that takes. Run again, it finds another
  /// layout. With `attemptsSideBySide`, the attempts are tried ahead on copies of the wave, the
  /// first too; it ends as it would alone, but for its grid, which is then not the layout's.
  Routine<GenInfo> Generate();
  /// One attempt, a decision at a step. It yields false when it has broken, and must then be
  /// dropped and the wave reset.
  Routine<bool> Resolve();
  /// Frees everything but `savedWave`. The wave cannot be run again.
  void Clear();
  void DrawGizmos() const;

  // Each of these returns false on a contradiction, which leaves the wave fit only for `Reset`.
  bool Place(Domino& domino);
  bool RemoveDomino(Domino& domino);
  template <class Dominos, class Matches>
  bool RemoveIdle(const Dominos& dominos, Matches matches) {
    return RemoveIdle(dominos.begin(), dominos.end(), matches);
  }
  template <class Matches>
  bool RemoveIdleBackwards(const DominoList& dominos, Matches matches) {
    return RemoveIdle(dominos.rbegin(), dominos.rend(), matches);
  }

  /// Whether each side of it still finds its key next door.
  bool DominoFits(const Domino& domino);
  /// A candidate's state is kept by the wave, by its place, and not in the candidate: the walks
  /// read the states side by side, and a removal need not touch the candidate at all.
  Domino::State StateOf(const Domino& domino) const { return states[&domino - candidates.data()]; }
  bool IsIdle(const Domino& domino) const { return StateOf(domino) == Domino::State::idle; }
  void SaveState();
  /// Goes back to the saved state and on to the next `seed2`.
  void Reset();
  /// Draws the scores of an attempt and sorts `guessQueue` by them.
  void InitializeSeed();

  bool Contains(Vec3Int cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.z >= 0 && cell.x < size.x && cell.y < size.y &&
           cell.z < size.z;
  }
  int CellIndex(Vec3Int cell) const { return cell.x + size.x * (cell.y + size.y * cell.z); }
  Slot& GetSlot(Vec3Int cell) { return slots[CellIndex(cell)]; }
  CornerSlot& GetCorner(Vec3Int point) { return cornerSlots[CornerBase(point)]; }
  Vec3 ModuleOffset() const { return {(1 - size.x) * 0.5f, 0, (1 - size.z) * 0.5f}; }
  Mat4 ModuleMatrix() const { return TranslationMatrix(ModuleOffset()); }
  int RemainingDominos() const { return std::ssize(allDominos) - removedDominos - placedDominos; }

  /// Makes a rule's state for this run, which lasts until `Clear`.
  template <class State, class... Arguments>
  State& Keep(Arguments&&... arguments) {
    static_assert(std::is_base_of_v<IKeptState, State>);
    auto state = std::make_shared<State>(std::forward<Arguments>(arguments)...);
    ruleStates.push_back(state);
    return *state;
  }

  const std::string name;
  const Vec3Int size;
  // As the wave was made; only a lane takes those of each wave that it tries attempts for.
  int seed;
  /// Goes up by one with each reset, and ends as that of the layout. Any thread may read it.
  std::atomic<int> seed2;
  float minimumBeach;
  int coinTarget;
  const std::vector<std::string> tilesetKeys;
  float visibilityThreshold = 0.4f;  ///< The least share of directions that ground is seen from.
  /// Whether set-up takes over that of an earlier wave of the same catalogue, grid and tile sets
  /// where there is one, and else leaves its own for later ones. Only for a catalogue that stays
  /// as it was prepared, as the game's does: the rules' fields are not compared.
  bool sharesSetUp = false;
  bool tookOverSetUp = false;  ///< Set-up took over an earlier wave's.
  /// Whether `Generate` tries the attempts after the first on helper threads too, each on a copy
  /// of the saved state; the first that succeeds in the order of the seeds gives the layout, the
  /// same seed and the same count of resets as alone. Set it before `Setup`.
  bool attemptsSideBySide = false;

  bool hasLevel = false;
  std::shared_ptr<SavedWave> savedWave;
  using WaveTallies::beach;
  using WaveTallies::coinCount;
  Phase phase = Phase::Setup;
  using WaveTallies::breakReason;
  using WaveTallies::broken;
  int broke = 0;  ///< How often it has been reset.

  // Raised on the solver's thread.
  Event<const std::string&> onBreak;
  Event<> onReset;
  Event<MultiWave&> onSave;

  std::vector<Domino*> allDominos;  ///< Those that set-up left open, in the order made.
  std::vector<Domino*> guessQueue;
  Ref<ModuleSet> bestHouseSet;  ///< Gives the first house.

 private:
  friend class AttemptsAhead;
  friend class SetUpShelf;
  struct Lane {};
  /// A wave of the same grid and catalogue as `owner`, for attempts on its saved state: set up
  /// by taking over `copy`. Any thread may make one.
  MultiWave(const MultiWave& owner, std::shared_ptr<const SetUpCopy> copy, Lane);
  /// Has a lane that another wave of the same set-up left try the attempts of `owner`: all else
  /// that an attempt reads is the set-up's, and each attempt on a lane begins with a reset.
  void WorkFor(const MultiWave& owner) {
    seed = owner.seed;
    minimumBeach = owner.minimumBeach;
    coinTarget = owner.coinTarget;
  }

  template <class Iterator, class Matches>
  bool RemoveIdle(Iterator entry, Iterator end, Matches matches) {
    for (; entry != end; ++entry) {
      Domino& domino = **entry;
      if (IsIdle(domino) && matches(domino) && !RemoveDomino(domino)) return false;
    }
    return true;
  }

  /// The first of them that is idle or placed; null if there is none.
  Domino* FirstLeft(const DominoList& dominos) const {
    for (Domino* domino : dominos) {
      if (StateOf(*domino) != Domino::State::removing) return domino;
    }
    return nullptr;
  }
  /// Notes which candidates' placements have hooks on their removal, in `hooked`.
  void NoteHooks();
  void SetState(const Domino& domino, Domino::State state) {
    states[&domino - candidates.data()] = state;
  }

  // In multi_wave_setup.cpp.
  void CreateGrid();
  void CreateWrappers();
  void ElectHouseSet(std::span<const Ref<ModuleSet>> sets);
  /// Whether a candidate of that placement may stand at `offset`.
  bool AllowsPlacement(const Wrapper& wrapper, Vec3Int offset);
  /// Makes the candidates allowed, in their order, and lets the hooks weigh them.
  void MakeCandidates(std::span<const std::pair<const Wrapper*, Vec3Int>> allowed);
  /// Enters every candidate in the lists of its cells and corners, in the order they were made.
  void RegisterCandidates();
  bool FitsGrid(const Claim& claim, Vec3Int cell);
  SetUpShelf::Key ShelfKey() const { return {size, tilesetKeys, visibilityThreshold}; }
  /// The wave as its set-up left it, to be taken over by another.
  std::shared_ptr<const SetUpCopy> CopySetUp();
  /// Sets it up as `copy` is, once its grid and wrappers are made. Its lists then read their
  /// entries from the copy's room, which it keeps.
  void TakeOver(std::shared_ptr<const SetUpCopy> copy);
  /// Moves its lists to room of its own, where they read a copy's.
  void OwnListRoom();

  // In multi_wave_propagation.cpp.
  bool Break(std::string reason);
  /// Goes back to the saved state, as `Reset` does, without counting a reset or moving the seed.
  void Restore();
  /// Goes back to the state that set-up left, as a wave that takes over `setUpCopy` has it: for a
  /// lane that makes a wave's first attempt.
  void RestoreSetUp();
  /// What both of those restore: the lists, counts and states of the cells, corners and candidates.
  void RestoreGrid();
  /// Removes the idle ones of `dominos` in order while `left()`, the count of those not counted
  /// off, is above 0.
  template <class Left>
  bool RemoveAll(DominoList& dominos, Left left);
  bool RemoveAllGiving(CornerSlot& corner, bool inside);
  /// `claim` is the number of the claim among the candidate's.
  bool WithdrawKeys(const Domino& domino, int claim, const ClaimedCell& claimed, Slot& slot);
  bool WithdrawCorners(const ClaimedCell& claimed, Vec3Int cell);
  bool TouchesWalkableArea(const Domino& domino);
  void ExtendWalkableArea(const Claim& claim, Slot& slot);
  bool Cover(Slot& slot, Domino& domino);
  void PlaceIfOnlyCandidate(Slot& slot);
  bool Occlude(const CornerSlot& solid);
  bool ForceVisibility(const CornerSlot& ground);

  // In multi_wave_search.cpp.
  /// One attempt to its end, from the state that set-up or a reset left. Says whether it succeeded.
  bool Attempt();
  void BeginAttempt();
  Domino* FindSeedHouse() const;
  bool PlaceSeedHouse(Domino& house);
  bool Grow();
  bool AllowsHouses(int layer) const;
  float GrowthScore(const Domino& domino) const;
  bool CheckWalkableArea();
  bool CheckLayout();
  void SaveLayout();

  /// The place of a point among `cornerSlots`; that of a cell's corner `c` is its own corner's
  /// plus `cornerSteps[c]`.
  int CornerBase(Vec3Int point) const {
    return point.x + (size.x + 1) * (point.y + (size.y + 1) * point.z);
  }

  Ref<PlacementManager> placementManager;
  std::array<int, Constants::cornerCount> cornerSteps{};
  StraightMarcher marcher;
  std::vector<Slot> slots;
  std::vector<CornerSlot> cornerSlots;
  std::deque<Wrapper> wrappers;
  std::vector<Domino> candidates;  ///< Sized once, so the pointers to them hold.
  std::vector<Domino*> made;       ///< The candidates in the order they were made.
  /// The state of each candidate, by its place in `candidates`, and as `SaveState` left it.
  std::vector<Domino::State> states;
  std::vector<Domino::State> savedStates;
  /// The places of the candidates of `allDominos`, in order, each with its number there: an
  /// attempt's draws go to the candidates in the order in which they lie.
  std::vector<std::pair<uint32_t, uint32_t>> drawnByPlace;
  std::vector<std::pair<float, float>> draws;  ///< An attempt's, for each of `allDominos`.
  std::vector<Domino*> placedInSetup;          ///< Settled before `allDominos` was drawn up.
  /// Room for sorting an attempt's candidates, by their costs, kept from one attempt to the next.
  std::vector<std::pair<uint32_t, uint32_t>> byCost;
  std::vector<std::pair<uint32_t, uint32_t>> sortRoom;
  /// For each candidate, by its place in `candidates`, where its claims begin in `claimed`; one
  /// more at the end.
  std::vector<int> firstClaimOf;
  /// Made once in a set-up, and shared, unchanged, with the waves that take it over.
  std::shared_ptr<const std::vector<ClaimedCell>> claimedCells;
  const ClaimedCell* claimed = nullptr;  ///< Those of `claimedCells`.
  enum Hooked : uint8_t { kOnLast = 1, kOnRemoved = 2 };
  std::vector<uint8_t> hooked;  ///< For each candidate, by its place, the hooks of its removal.
  /// The step between the places of a cell and its neighbour on each side among `slots`.
  std::array<int, Constants::sideCount> cellSteps{};
  /// The entries of every cell's and corner's lists, which the cascades read at random, where
  /// they are not those of `setUpCopy`.
  std::unique_ptr<uint32_t[], Memory::LargeDeleter> listRoom;
  std::vector<std::shared_ptr<IKeptState>> ruleStates;

  /// The set-up that this wave took over, or made for copies of it.
  std::shared_ptr<const SetUpCopy> setUpCopy;
  /// Lanes that try attempts ahead on copies of it, from set-up on; stopped as `Generate` ends.
  std::shared_ptr<AttemptsAhead> ahead;
  int breaks = 0;  ///< The calls of `Break`, which copies of the wave count.
  /// The attempt drew the walkable area's bounds afresh; without a first house it goes on from
  /// those of the attempt before it.
  bool boundsDrawn = false;
  /// An attempt of its own has left the grid, and its next must restore the saved state first:
  /// `Generate` leaves a reset's work until then while lanes make the attempts.
  bool gridStale = false;
  /// The grid is as set-up left it, with no attempt or reset since, which the first attempt starts
  /// from.
  bool afterSetUp = false;
  bool navigating = false;  ///< The walkable area is being grown.
  std::vector<Slot*> openSlots;
  Bounds openBounds;
  Bounds navigableBounds;
};

}  // namespace skerwind

/*
 * Prepares a wave for its attempts: lays out cells and corners, picks the placements the chosen
 * module sets allow, makes a candidate for each offset where one fits, and propagates the first
 * contradictions. Setup() drives this as a coroutine, yielding between steps so that its caller
 * can spread the work. The order matters: the grid comes before the rules, the wrappers before the
 * candidates, and the lists of RegisterCandidates() before any cascade. It ends in a saved state
 * that attempts return to. A set-up found on the shelf, or handed to a lane, stands in for the
 * steps from the candidates on.
 */
#include <numeric>

#include "engine/gfx/gizmos.h"
#include "game/foundation/math/extra_math.h"
#include "game/islandgen/modules/edge_modules.h"
#include "game/islandgen/modules/module_set.h"
#include "game/islandgen/modules/placement_manager.h"
#include "game/islandgen/rules/house_set.h"
#include "game/islandgen/solver/attempts_ahead.h"
#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {
namespace {

constexpr int kLongestSide = 255;
/// The camera looks down by 30 degrees.
constexpr float kViewSlope = -0.57735026f;

// Gives the first house rule of the set, or null if it has none; later ones are not looked at.
Ref<HouseSet> HouseRuleOf(const ModuleSet& set) {
  for (const Ref<SetRule>& rule : set.rules) {
    if (const Ref<HouseSet> houseRule = rule.As<HouseSet>()) return houseRule;
  }
  return nullptr;
}

}  // namespace

// Stores the settings and checks the size, but makes no cells: those come with Setup(). Sides of 1
// to 255 pass, 0 or 256 fail.
MultiWave::MultiWave(std::string name, Vec3Int size, int seed, int seed2, float minimumBeach,
                     int coinTarget, std::vector<std::string> tilesetKeys)
    : name(std::move(name)),
      size(size),
      seed(seed),
      seed2(seed2),
      minimumBeach(minimumBeach),
      coinTarget(coinTarget),
      tilesetKeys(std::move(tilesetKeys)),
      placementManager(PlacementManager::Instance()) {
  if (std::min({size.x, size.y, size.z}) < 1 || std::max({size.x, size.y, size.z}) > kLongestSide) {
    Fail("the island '{}' cannot be {} cells large", this->name, size);
  }
}

// Makes a lane: a wave with the owner's settings that takes over a finished set-up instead of
// running Setup(). Its grid and wrappers are still its own, and are made before TakeOver() as they
// are in Setup().
MultiWave::MultiWave(const MultiWave& owner, std::shared_ptr<const SetUpCopy> copy, Lane)
    : name(owner.name),
      size(owner.size),
      seed(owner.seed),
      seed2(owner.seed2.load()),
      minimumBeach(owner.minimumBeach),
      coinTarget(owner.coinTarget),
      tilesetKeys(owner.tilesetKeys),
      visibilityThreshold(owner.visibilityThreshold),
      placementManager(owner.placementManager) {
  CreateGrid();
  CreateWrappers();
  TakeOver(std::move(copy));
  phase = Phase::SavingState;
}

Routine<GenInfo> MultiWave::Setup() {
  phase = Phase::Setup;
  SetUpShelf* const shelf = sharesSetUp ? placementManager->setUps.get() : nullptr;
  std::shared_ptr<const SetUpCopy> earlier = shelf ? shelf->Find(ShelfKey()) : nullptr;
  if (earlier && attemptsSideBySide) {
    // The lanes need nothing of this wave's grid: the helpers make them from the copy, and try
    // the attempts after its first, while this wave makes its grid and takes the copy over.
    setUpCopy = earlier;
    ahead = AttemptsAhead::Start(*this);
    if (ahead) ahead->Open(seed2, true);
  }
  CreateGrid();
  co_yield {};
  CreateWrappers();
  // Worked out after the rules have been handed the wave and before the first AllowsPlacement(),
  // since FitsGrid() skips its corner test when this is false.
  cornerModes = std::ranges::any_of(
      cornerSlots, [](const CornerSlot& corner) { return corner.mode != CornerSlot::Mode::any; });
  if (earlier) {
    TakeOver(std::move(earlier));
    phase = Phase::SavingState;
    afterSetUp = true;
    onSave(*this);
    co_return;
  }
  std::vector<std::pair<const Wrapper*, Vec3Int>> allowed;
  // Wrapper by wrapper, then cell by cell: this is the order made, which `allDominos` and so the
  // draws of InitializeSeed() follow. Another order would hand the same random numbers to other
  // candidates.
  for (const Wrapper& wrapper : wrappers) {
    for (const Slot& slot : slots) {
      if (AllowsPlacement(wrapper, slot.pos)) allowed.emplace_back(&wrapper, slot.pos);
    }
    co_yield {};
  }
  MakeCandidates(allowed);
  RegisterCandidates();
  co_yield {};

  phase = Phase::InitialContradictions;
  // One pass will do: when a removal empties a list that neighbours need, WithdrawKeys() removes
  // those at once, and whatever a cascade has settled is no longer idle when the loop reaches it.
  for (Domino* domino : made) {
    if (!IsIdle(*domino) || DominoFits(*domino)) continue;
    RemoveDomino(*domino);
    co_yield {};
  }
  // Idle candidates are what attempts draw and guess from. Those the cascades placed are in no
  // guess queue, so SaveLayout() finds them through `placedInSetup`; removed ones go in neither.
  // This comes before the obvious ones are placed, which therefore stay in `allDominos` and are
  // not listed twice.
  for (Domino* domino : made) {
    if (IsIdle(*domino)) allDominos.push_back(domino);
    if (StateOf(*domino) == Domino::State::done) placedInSetup.push_back(domino);
  }
  // Counted afresh, because what was removed or placed so far is not in `allDominos`.
  removedDominos = 0;
  placedDominos = 0;

  phase = Phase::PlacingObvious;
  co_yield {};
  // RemoveDomino() places a last candidate only when a removal brings its cell down to one, so
  // cells that had a single candidate from the start are still waiting here.
  for (Slot& slot : slots) PlaceIfOnlyCandidate(slot);
  co_yield {};

  phase = Phase::SavingState;
  SaveState();
  afterSetUp = true;
  if (shelf || attemptsSideBySide) {
    std::shared_ptr<const SetUpCopy> copy = CopySetUp();
    if (shelf) shelf->Offer(ShelfKey(), copy);
    if (attemptsSideBySide) setUpCopy = std::move(copy);
  }
}

// Corners form a lattice one larger than the grid on each axis: 2 by 2 by 2 cells have 27 corners.
// The marcher is bent first, as each corner is made with its number of rays.
void MultiWave::CreateGrid() {
  marcher = StraightMarcher(Vec3(size.x - 2, 0, size.z - 2));
  marcher.Bend(kViewSlope);

  const Vec3Int lattice = size + 1;
  for (int c = 0; c < Constants::cornerCount; ++c)
    cornerSteps[c] = CornerBase(Constants::cornersInt[c]);
  // The index distance to a neighbour is the same from any cell, and negative towards lower
  // indices. It knows nothing of the grid's edge, so WithdrawKeys() looks at `across` before using
  // it.
  for (int side = 0; side < Constants::sideCount; ++side) {
    cellSteps[side] = CellIndex(Constants::directions[side]);
  }
  for (int i = 0; i < lattice.x * lattice.y * lattice.z; ++i) {
    cornerSlots.emplace_back(ExtraMath::IndexToCoordinate(i, lattice), marcher.rays.size());
  }
  const int cellCount = size.x * size.y * size.z;
  slots.reserve(cellCount);
  for (int i = 0; i < cellCount; ++i) {
    slots.emplace_back(ExtraMath::IndexToCoordinate(i, size), placementManager->maxKeyCount);
  }
  goldPerHeight.assign(size.y, 0);
  resolvedSlotsPerHeight.assign(size.y, 0);
}

// A set takes part if it is enabled by default or named in `tilesetKeys`. One excluded set is
// enough to drop a placement, even if an included set holds the same module; a module in no set
// stays.
void MultiWave::CreateWrappers() {
  std::vector<Ref<ModuleSet>> included;
  std::vector<Ref<ModuleSet>> excluded;
  for (const Ref<ModuleSet>& set : placementManager->moduleSets) {
    const bool named = std::ranges::count(tilesetKeys, set->cachedName) > 0;
    (set->IsEnabledByDefault() || named ? included : excluded).push_back(set);
  }
  ElectHouseSet(included);

  for (const Placement& placement : placementManager->all) {
    const auto holdsIt = [&](const auto& set) {
      return set->ContainsModule(*placement.FirstModule());
    };
    if (std::ranges::none_of(excluded, holdsIt)) wrappers.emplace_back(placement);
  }

  // Waits until `wrappers` is complete, because the rules receive pointers into it.
  for (const Ref<ModuleSet>& set : included) {
    std::vector<Wrapper*> members;
    for (Wrapper& wrapper : wrappers) {
      if (set->ContainsModule(*wrapper.placement.FirstModule())) members.push_back(&wrapper);
    }
    for (const Ref<SetRule>& rule : set->rules) rule->GetRules(*this, members);
  }
}

// The highest score wins, and on a tie the later set: of scores 2, 5 and 5 the third is chosen.
void MultiWave::ElectHouseSet(std::span<const Ref<ModuleSet>> sets) {
  float bestScore = std::numeric_limits<float>::lowest();
  for (const Ref<ModuleSet>& set : sets) {
    const Ref<HouseSet> rule = HouseRuleOf(*set);
    if (!rule || rule->houseSetScore < bestScore) continue;
    bestScore = rule->houseSetScore;
    bestHouseSet = set;
  }
}

bool MultiWave::AllowsPlacement(const Wrapper& wrapper, Vec3Int offset) {
  const Placement& placement = wrapper.placement;
  if (!Contains(Vec3Int(placement.bounds.Min()) + offset)) return false;
  if (!Contains(Vec3Int(placement.bounds.Max()) + offset)) return false;
  for (IAllowPlacement* hook : wrapper.allowPlacement) {
    if (!hook->AllowPlacement(Vec3(offset), placement, *this)) return false;
  }
  for (const Claim& claim : placement.Claims()) {
    if (!FitsGrid(claim, offset + claim.pos)) return false;
  }
  return true;
}

void MultiWave::MakeCandidates(std::span<const std::pair<const Wrapper*, Vec3Int>> allowed) {
  // The candidates are kept cell by cell of their offsets, and in the order made within a cell,
  // so that the entries of a cell's lists mostly lead to candidates side by side: the cascades
  // look at the state of every entry they pass. Everything else goes by the order made.
  std::vector<int> next(slots.size() + 1, 0);
  // A counting sort by cell. Offsets in cells 2, 0, 2 of a three-cell grid give the starts 0, 1,
  // 1, 3, so `place` becomes 1, 0, 2: the one made second lies first, and the two of cell 2 keep
  // their order.
  for (const auto& [wrapper, offset] : allowed) ++next[CellIndex(offset) + 1];
  std::partial_sum(next.begin(), next.end(), next.begin());
  std::vector<int> place(allowed.size());
  std::vector<int> madeAt(allowed.size());
  for (size_t i = 0; i < allowed.size(); ++i) {
    place[i] = next[CellIndex(allowed[i].second)]++;
    madeAt[place[i]] = static_cast<int>(i);
  }
  // Reserved in full because `made` keeps addresses of candidates, and a candidate's place is
  // computed from its address.
  candidates.reserve(allowed.size());
  for (const int i : madeAt) candidates.emplace_back(*allowed[i].first, allowed[i].second);
  made.reserve(allowed.size());
  for (const int at : place) made.push_back(&candidates[at]);
  states.assign(candidates.size(), Domino::State::idle);

  // The hooks only weigh each candidate, so it can join the lists of its cells afterwards.
  for (Domino* domino : made) {
    for (IOnDominoCreated* hook : domino->placementWrapper.onDominoAdded) {
      hook->OnDominoAdded(*domino, *this);
    }
  }
  NoteHooks();
}

// Keeps one flag for each kind of hook beside the states, so that cascades need not read the
// wrapper. A hook added to an empty list after this would not be called.
void MultiWave::NoteHooks() {
  hooked.resize(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Wrapper& wrapper = candidates[i].placementWrapper;
    hooked[i] =
        (wrapper.onLast.empty() ? 0 : kOnLast) | (wrapper.onRemoved.empty() ? 0 : kOnRemoved);
  }
}

void MultiWave::RegisterCandidates() {
  // Every list belongs to one cell (a corner's list of one corner number to the cell on that
  // side of it), so entering the candidates cell by cell, each cell's in the order they were made,
  // fills every list in that order too, while the lists of one cell stay in the cache together.
  struct Entry {
    Domino* domino;
    const Claim* claim;
  };
  // The entries of cell c run from firstOfCell[c] up to, but not including, firstOfCell[c + 1].
  std::vector<int> firstOfCell(slots.size() + 1, 0);
  const auto cellIndex = [&](Vec3Int cell) { return CellIndex(cell); };
  for (const Domino* domino : made) {
    for (const Claim& claim : domino->GetPlacement().Claims()) {
      ++firstOfCell[cellIndex(domino->Offset() + claim.pos) + 1];
    }
  }
  std::partial_sum(firstOfCell.begin(), firstOfCell.end(), firstOfCell.begin());
  std::vector<Entry> byCell(firstOfCell.back());
  // One longer than the candidates, so the last one has an end too. Claims keep their placement's
  // order, since RemoveDomino() takes a claim's number from its distance to the first.
  firstClaimOf.resize(candidates.size() + 1);
  int claimCount = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    firstClaimOf[i] = claimCount;
    claimCount += static_cast<int>(candidates[i].GetPlacement().Claims().size());
  }
  firstClaimOf.back() = claimCount;
  auto cells = std::make_shared<std::vector<ClaimedCell>>(claimCount);
  const auto claimedOf = [&](const Domino* domino, const Claim* claim) -> ClaimedCell& {
    const Claim* firstClaim = domino->GetPlacement().Claims().data();
    return (*cells)[firstClaimOf[domino - candidates.data()] + (claim - firstClaim)];
  };
  // A copy to advance while filling; the starts themselves are read again below.
  std::vector<int> next(firstOfCell.begin(), firstOfCell.end() - 1);
  for (Domino* domino : made) {
    for (const Claim& claim : domino->GetPlacement().Claims()) {
      byCell[next[cellIndex(domino->Offset() + claim.pos)]++] = {domino, &claim};
    }
  }

  // Each list is sized before it is filled: growing them one by one took most of a set-up.
  for (Slot& slot : slots) {
    const int base = CornerBase(slot.pos);
    for (int i = firstOfCell[cellIndex(slot.pos)]; i < firstOfCell[cellIndex(slot.pos) + 1]; ++i) {
      const auto [domino, claim] = byCell[i];
      ClaimedCell& cell = claimedOf(domino, claim);
      cell.cell = CellIndex(slot.pos);
      cell.lists = slot.Expect(*claim);
      cell.cornersInside = 0;
      for (int c = 0; c < Constants::cornerCount; ++c) {
        cornerSlots[base + cornerSteps[c]].Expect(c, claim->cornersInside[c]);
        // Bit c stands for corner c: corners 0 and 3 inside give 9. WithdrawCorners() shifts the
        // bits out again.
        cell.cornersInside |= claim->cornersInside[c] << c;
      }
    }
  }
  // Every list has been made by now, so each claim can find those across its sides.
  for (const auto& [domino, claim] : byCell) {
    ClaimedCell& cell = claimedOf(domino, claim);
    // Finds the neighbour's list with the same key on the facing side. WithdrawKeys() subtracts 1
    // to get the list's index, which leaves 0 to mean that nothing across has to answer.
    for (int side = 0; side < Constants::sideCount; ++side) {
      const Vec3Int across = slots[cell.cell].pos + Constants::directions[side];
      cell.across[side] = Contains(across) ? GetSlot(across).ListNumber(Constants::opposites[side],
                                                                        claim->keys[side])
                                           : 0;
    }
  }
  claimed = cells->data();
  claimedCells = std::move(cells);
  // A claim joins its cell's list, one list for each side and one for each corner.
  listRoom = Memory::MakeLarge<uint32_t>(byCell.size() *
                                         (1 + Constants::sideCount + Constants::cornerCount));
  uint32_t* cursor = listRoom.get();
  for (Slot& slot : slots) slot.TakeRoom(cursor, candidates.data());
  for (CornerSlot& corner : cornerSlots) corner.TakeRoom(cursor, candidates.data());

  // Repeats the walk that sized the lists, so what is added matches what was expected.
  for (Slot& slot : slots) {
    const int base = CornerBase(slot.pos);
    for (int i = firstOfCell[cellIndex(slot.pos)]; i < firstOfCell[cellIndex(slot.pos) + 1]; ++i) {
      const auto [domino, claim] = byCell[i];
      slot.AddDomino(*domino, *claim);
      for (int c = 0; c < Constants::cornerCount; ++c) {
        cornerSlots[base + cornerSteps[c]].AddDomino(*domino, c, claim->cornersInside[c]);
      }
    }
  }
}

// Above sea level, a side facing out of the grid must have mode Outside. At sea level its key must
// fit the low edge instead, except below, where the edges must be empty. In a grid one layer high,
// this holds the upper side to the low edge too.
bool MultiWave::FitsGrid(const Claim& claim, Vec3Int cell) {
  const bool atSeaLevel = cell.y == 0;
  if (atSeaLevel && !claim.edges[Constants::downSide].empty()) return false;
  for (int side = 0; side < Constants::sideCount; ++side) {
    if (Contains(cell + Constants::directions[side])) continue;
    if (!atSeaLevel) {
      if (claim.mode[side] != Claim::Mode::Outside) return false;
    } else if (side != Constants::downSide) {
      if (!placementManager->lowEdge->Fits(claim.keys[side], side)) return false;
    }
  }
  if (!cornerModes) return true;
  const int base = CornerBase(cell);
  for (int i = 0; i < Constants::cornerCount; ++i) {
    if (!cornerSlots[base + cornerSteps[i]].Admits(claim.cornersInside[i])) return false;
  }
  return true;
}

// The helpers are stopped and waited for before anything is released, as they may still be busy
// with attempts.
void MultiWave::Clear() {
  if (ahead) {
    ahead->Stop();
    ahead->WaitIdle();
    ahead.reset();
  }
  // Exchanging with an empty value gives the memory back, where clear() on a vector would keep its
  // capacity.
  const auto release = [](auto&... lists) { (std::exchange(lists, {}), ...); };
  release(openSlots, guessQueue, byCost, sortRoom, allDominos, placedInSetup, slots, cornerSlots,
          listRoom, made, candidates, states, savedStates, drawnByPlace, draws, firstClaimOf,
          claimedCells, hooked, wrappers, ruleStates, setUpCopy);
  // It pointed into `claimedCells`, which this wave has just let go.
  claimed = nullptr;
  onReset.Clear();
}

void MultiWave::DrawGizmos() const {
  constexpr float kSlotRadius = 0.1f;
  Gizmos::matrix = ModuleMatrix();
  if (!openSlots.empty()) {
    Gizmos::color = Color(0, 1, 0, 0.2f);
    // The bounds run between cell centres, so a single cell has size zero; the added one draws it
    // as a full cell.
    Gizmos::DrawWireCube(openBounds.center, openBounds.Size() + kOne);
  }
  for (const Slot& slot : slots) {
    if (slot.navigability == Slot::Navigability::Unclear) continue;
    Gizmos::color = (slot.navigability == Slot::Navigability::Open ? kRed : kGreen) * 2.0f;
    Gizmos::DrawSphere(Vec3(slot.pos), kSlotRadius);
  }
}

}  // namespace skerwind

#include "game/islandgen/solver/multi_wave.h"

namespace skerwind {

using Navigability = Slot::Navigability;

bool MultiWave::Break(std::string reason) {
  ++breaks;
  broken = true;
  breakReason = std::move(reason);
  return false;
}

template <class Left>
bool MultiWave::RemoveAll(DominoList& dominos, Left left) {
  // A list is walked again and again as its cells and corners empty, each time past what the
  // walks before it left behind.
  // Every entry passed is placed or ruled out by the time the walk moves on, so the walks that
  // a removal sets off, and the next, may start from the one being removed.
  // Most walks find their list counted off already, which its count tells without its entries.
  if (left() == 0) return true;
  int entry = dominos.Open();
  for (; left() > 0 && entry < dominos.Size(); ++entry) {
    if (states[dominos.PlaceAt(entry)] != Domino::State::idle) continue;
    dominos.OpenFrom(entry);
    if (!RemoveDomino(*dominos.At(entry))) return false;
  }
  dominos.OpenFrom(entry);
  return true;
}

bool MultiWave::RemoveAllGiving(CornerSlot& corner, bool inside) {
  for (int i = 0; i < Constants::cornerCount; ++i) {
    if (!RemoveAll(corner.Giving(i, inside), [&] { return corner.Left(i, inside); })) return false;
  }
  return true;
}

bool MultiWave::RemoveDomino(Domino& domino) {
  // Everything here is read by the candidate's place, side by side with the others', rather than
  // from the candidate and its placement: a cascade reaches candidates at random.
  const size_t place = &domino - candidates.data();
  if (states[place] != Domino::State::idle) return true;
  SetState(domino, Domino::State::removing);
  ++removedDominos;

  const int first = firstClaimOf[place];
  for (int i = first; i < firstClaimOf[place + 1]; ++i) {
    const ClaimedCell& cell = claimed[i];
    Slot& slot = slots[cell.cell];
    slot.CountOff();
    if (!WithdrawKeys(domino, i - first, cell, slot) || !WithdrawCorners(cell, slot.pos)) {
      return false;
    }
    if (slot.Left() == 0) return Break("RemoveDomino()");
    if (slot.Left() == 1 && !slot.IsDone()) {
      Domino* last = FirstLeft(slot.dominos);
      if (last && !Place(*last)) return false;
    }
  }
  if (hooked[place] & kOnRemoved) {
    for (IOnRemoved* hook : domino.placementWrapper.onRemoved) {
      if (!hook->OnRemoved(domino, *this)) return false;
    }
  }
  return true;
}

bool MultiWave::WithdrawKeys(const Domino& domino, int claim, const ClaimedCell& claimed,
                             Slot& slot) {
#pragma clang loop unroll(full)
  for (int side = 0; side < Constants::sideCount; ++side) {
    const uint16_t list = claimed.lists[side];
    // Most lists have more left, which no hook hears of and nothing across need answer.
    const int left = slot.CountOffKey(list);
    if (left > 1) continue;
    if (left == 1 && (hooked[&domino - candidates.data()] & kOnLast)) {
      const Claim& own = domino.GetPlacement().Claims()[claim];
      for (IOnLast* hook : domino.placementWrapper.onLast) {
        Domino* last = FirstLeft(slot.KeyList(list));
        if (last && !hook->OnLast(*last, *this, side, own, slot)) return false;
      }
    }
    if (slot.KeyLeft(list) > 0 || claimed.across[side] == 0) continue;
    Slot& next = slots[claimed.cell + cellSteps[side]];
    const uint16_t matching = claimed.across[side] - 1;
    if (!RemoveAll(next.KeyList(matching), [&] { return next.KeyLeft(matching); })) return false;
  }
  return true;
}

bool MultiWave::WithdrawCorners(const ClaimedCell& claimed, Vec3Int cell) {
  // Copies, which the counts written below cannot change: most corners are only counted off.
  CornerSlot* const origin = cornerSlots.data() + CornerBase(cell);
  const std::array<int, Constants::cornerCount> steps = cornerSteps;
  const unsigned inMask = claimed.cornersInside;
#pragma clang loop unroll(full)
  for (int i = 0; i < Constants::cornerCount; ++i) {
    CornerSlot& corner = origin[steps[i]];
    const bool inside = (inMask >> i) & 1;
    if (corner.CountOff(i, inside) > 0) continue;
    if (!RemoveAllGiving(corner, inside)) return false;
    if (corner.GetState() == CornerSlot::State::Inside && !Occlude(corner)) return false;
  }
  return true;
}

bool MultiWave::Place(Domino& domino) {
  if (!IsIdle(domino)) return true;
  const Placement& placement = domino.GetPlacement();
  const Module& module = *placement.FirstModule();
  SetState(domino, Domino::State::done);
  ++placedDominos;
  beach += module.beachLength;
  coinCount += module.goldCount;
  goldPerHeight[domino.Offset().y] += module.goldCount;

  bool walkable = false;
  if (navigating && placement.navigable) {
    walkable = TouchesWalkableArea(domino);
    navigableBounds.Encapsulate(domino.GetNavigableBounds());
    // Not the open box: the growth scores count on this one lagging behind.
    openBounds.Encapsulate(domino.GetNavigableBounds());
  }

  for (const Claim& claim : placement.Claims()) {
    Slot& slot = GetSlot(domino.Offset() + claim.pos);
    slot.normal = claim.normal;
    if (navigating && slot.navigability == Navigability::Open) {
      slot.navigability = Navigability::Navigable;
      std::erase(openSlots, &slot);
      walkable = true;
    }
    if (navigating && walkable && claim.anyNavigable) ExtendWalkableArea(claim, slot);
    if (!Cover(slot, domino)) return false;
  }

  if (!DominoFits(domino)) return Break("Place() !DominoFits(domino)");
  for (IOnPlaced* hook : domino.placementWrapper.onPlaced) {
    if (!hook->OnPlaced(domino, *this)) return false;
  }
  return true;
}

bool MultiWave::TouchesWalkableArea(const Domino& domino) {
  for (const Claim& claim : domino.GetPlacement().Claims()) {
    if (!claim.anyNavigable) continue;
    const Vec3Int cell = domino.Offset() + claim.pos;
    if (GetSlot(cell).navigability == Navigability::Open) return true;
    for (int side = 0; side < Constants::sideCount; ++side) {
      if (claim.navigable[side] && claim.mode[side] == Claim::Mode::Internal &&
          GetSlot(cell + Constants::directions[side]).navigability != Navigability::Unclear) {
        return true;
      }
    }
  }
  return false;
}

void MultiWave::ExtendWalkableArea(const Claim& claim, Slot& slot) {
  slot.navigability = Navigability::Navigable;
  for (int side = 0; side < Constants::sideCount; ++side) {
    const Vec3Int across = slot.pos + Constants::directions[side];
    if (!claim.navigable[side] || claim.mode[side] == Claim::Mode::Internal) continue;
    if (!Contains(across)) continue;
    Slot& next = GetSlot(across);
    if (next.IsDone() || next.navigability != Navigability::Unclear) continue;
    next.navigability = Navigability::Open;
    openSlots.push_back(&next);
  }
}

bool MultiWave::Cover(Slot& slot, Domino& domino) {
  if (slot.IsDone()) return Break("Place() slot.domino != null");
  slot.domino = &domino;
  ++resolvedSlotsPerHeight[slot.pos.y];
  for (Domino* other : slot.dominos) {
    if (other == &domino) continue;
    const Domino::State state = StateOf(*other);
    if (state == Domino::State::done) return Break("otherDomino.state == Domino.State.done");
    if (state == Domino::State::idle && !RemoveDomino(*other)) return false;
  }
  return true;
}

void MultiWave::PlaceIfOnlyCandidate(Slot& slot) {
  if (slot.Left() != 1) return;
  if (Domino* only = FirstLeft(slot.dominos)) Place(*only);
}

bool MultiWave::DominoFits(const Domino& domino) {
  for (const Claim& claim : domino.GetPlacement().Claims()) {
    for (int side = 0; side < Constants::sideCount; ++side) {
      const Vec3Int across = domino.Offset() + claim.pos + Constants::directions[side];
      if (Contains(across) &&
          GetSlot(across).LeftWithKey(Constants::opposites[side], claim.keys[side]) == 0) {
        return false;
      }
    }
  }
  return true;
}

/// Ground that `solid` hides too much of is filled in, or if it is too late for that, has its
/// remaining views kept clear.
bool MultiWave::Occlude(const CornerSlot& solid) {
  for (int angle = 0; angle < std::ssize(marcher.rays); ++angle) {
    for (const Vec3Int& step : std::span(marcher.rays[angle].pos).subspan(1)) {
      const Vec3Int point = solid.pos + step;
      if (point.y < 1 || !Contains(point)) break;
      CornerSlot& hidden = GetCorner(point);
      if (!hidden.Occlude(angle) || hidden.Visibility() >= visibilityThreshold) continue;
      if (GetCorner(point - Vec3Int(0, 1, 0)).GetState() != CornerSlot::State::Inside) continue;
      const CornerSlot::State state = hidden.GetState();
      if (state == CornerSlot::State::Outside && !ForceVisibility(hidden)) return false;
      if (state == CornerSlot::State::Unclear && !RemoveAllGiving(hidden, false)) return false;
    }
  }
  return true;
}

bool MultiWave::ForceVisibility(const CornerSlot& ground) {
  for (int angle = 0; angle < std::ssize(marcher.rays); ++angle) {
    if (ground.IsOccluded(angle)) continue;
    for (const Vec3Int& step : std::span(marcher.rays[angle].pos).subspan(1)) {
      const Vec3Int point = ground.pos - step;
      if (!Contains(point)) break;
      CornerSlot& inTheWay = GetCorner(point);
      if (inTheWay.GetState() == CornerSlot::State::Unclear && !RemoveAllGiving(inTheWay, true)) {
        return false;
      }
    }
  }
  return true;
}

void MultiWave::SaveState() {
  // The lists drop what is ruled out, which a copy's room must not.
  OwnListRoom();
  for (Slot& slot : slots) slot.SaveState(states);
  savedStates = states;
  for (CornerSlot& corner : cornerSlots) corner.SaveState(states);
  savedResolvedSlotsPerHeight = resolvedSlotsPerHeight;
  removedDominosSaved = removedDominos;
  placedDominosSaved = placedDominos;
  onSave(*this);
}

void MultiWave::Reset() {
  ++broke;
  Restore();
  ++seed2;
}

void MultiWave::Restore() {
  phase = Phase::Reset;
  RestoreGrid();
  beach = 0;
  coinCount = 0;
  removedDominos = removedDominosSaved;
  placedDominos = placedDominosSaved;
  onReset();
  for (Slot& slot : slots) PlaceIfOnlyCandidate(slot);
  broken = false;
}

void MultiWave::RestoreSetUp() {
  // What a reset leaves differently from set-up: no placed cells, the rules' and the tallies'
  // first values, the cells placed again where one candidate is left.
  const SetUpCopy& copy = *setUpCopy;
  phase = Phase::SavingState;
  RestoreGrid();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (copy.placed[i] >= 0) slots[i].domino = &candidates[copy.placed[i]];
  }
  for (size_t i = 0; i < ruleStates.size(); ++i) ruleStates[i]->TakeOver(copy.rules[i]);
  static_cast<WaveTallies&>(*this) = copy.tallies;
  afterSetUp = true;
}

void MultiWave::RestoreGrid() {
  gridStale = false;
  afterSetUp = false;
  std::ranges::for_each(slots, &Slot::Reset);
  // Only those of `allDominos` change after set-up, and the others were saved as they are.
  std::ranges::copy(savedStates, states.begin());
  std::ranges::for_each(cornerSlots, &CornerSlot::Reset);
  openSlots.clear();
  hasLevel = false;
}

}  // namespace skerwind

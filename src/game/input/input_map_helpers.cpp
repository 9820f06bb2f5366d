/*
 * Keeps a list of action swaps and makes each of them in the pad maps that are present, then again
 * in maps that turn up later. SwapActions records a swap and applies it at once; ApplyPendingSwaps
 * repeats the list for one controller when it connects or when a caller asks.
 */
#include "game/input/input_map_helpers.h"

#include "engine/core/world.h"

namespace skerwind::InputMapHelpers {
namespace {

struct ActionSwap {
  InputPlayer* player;
  int actionA;
  int actionB;
  // Ids of the maps already exchanged. A second pass over the same map would undo the swap, so
  // these are skipped.
  std::vector<int> appliedToMaps;
};

std::vector<ActionSwap> pendingSwaps;

const RegisterSystem kForgetSwaps(Phase::Reset, [] { pendingSwaps.clear(); });

// Works on a copy that keeps its binding id, so ReplaceOrCreate can put it in the place of the
// original; inversion is dropped.
ControlBinding Rebound(ControlBinding binding, int action) {
  binding.action = action;
  binding.invert = false;
  return binding;
}

void SwapActions(ActionSwap& swap, ControlMap& map) {
  if (std::ranges::count(swap.appliedToMaps, map.id) > 0) return;
  const ControlBinding* elementA = map.FirstBindingOf(swap.actionA);
  const ControlBinding* elementB = map.FirstBindingOf(swap.actionB);
  // A map that lacks either action is left alone and not recorded, so a later pass can still try
  // it.
  if (!elementA || !elementB) return;
  map.ReplaceOrCreate(Rebound(*elementA, swap.actionB));
  map.ReplaceOrCreate(Rebound(*elementB, swap.actionA));
  swap.appliedToMaps.push_back(map.id);
}

void OnPadConnected(const Controller& pad) { ApplyPendingSwaps(pad.type, pad.id); }

}  // namespace

void SwapActions(InputPlayer& player, int actionA, int actionB) {
  // Subscribes with the first swap only, so further swaps do not make the handler run several
  // times for one pad.
  if (pendingSwaps.empty()) player.onPadConnected.Add(OnPadConnected);
  ActionSwap& swap = pendingSwaps.emplace_back(ActionSwap{&player, actionA, actionB});
  for (const auto& map : player.maps.Of(ControllerType::Joystick)) SwapActions(swap, *map);
}

void ApplyPendingSwaps(ControllerType type, int controllerId) {
  for (auto swap = pendingSwaps.rbegin(); swap != pendingSwaps.rend(); ++swap) {
    for (const auto& map : swap->player->maps.Of(type, controllerId)) SwapActions(*swap, *map);
  }
}

}  // namespace skerwind::InputMapHelpers

/*
 * Keeps one list of components for each frame hook and class order, and calls them through these
 * lists, lower orders first. Enlisting writes a component's index into its own bookkeeping, so
 * that delisting can blank the entry without a search. The next pass over a list squeezes the
 * blanks out before it calls anything. A component with a start hook sits in the start list alone
 * until its start pass moves it to the update lists.
 */
#include "engine/core/internal/frame_hooks.h"

#include <map>

namespace engine {

/// In order of enabling. A component that leaves makes a hole, so a running pass is not disturbed.
struct FrameHooks::List {
  std::vector<Component*> components;
  bool hasHoles = false;
};

namespace {

constexpr FrameHook kUpdateHooks[] = {FrameHook::Update, FrameHook::FixedUpdate,
                                      FrameHook::LateUpdate};

template <class List>
std::map<int, List>& ListsByOrder(FrameHook hook) {
  // The extra map is for the start hook. Map nodes stay where they are, so a hook that brings in a
  // new order does not upset a running loop.
  static auto* lists = new std::array<std::map<int, List>, std::size(kUpdateHooks) + 1>;
  return (*lists)[static_cast<size_t>(hook)];
}

bool Overrides(const Component& component, FrameHook hook) {
  // The shift binds tighter than `&`: flags of 0b100 and a hook of value 2 give 1.
  return component.GetClass().frameHooks >> static_cast<unsigned>(hook) & 1;
}

}  // namespace

FrameHooks::List& FrameHooks::ListOf(FrameHook hook, int order) {
  return ListsByOrder<List>(hook)[order];
}

void FrameHooks::Add(Component& component, FrameHook hook) {
  int32_t& slot = component.bookkeeping.hookSlots[static_cast<size_t>(hook)];
  // A slot of zero or more means that it is listed already, so enlisting twice adds nothing.
  if (slot >= 0 || !Overrides(component, hook)) return;
  List& list = ListOf(hook, component.GetClass().order);
  slot = list.components.size();
  list.components.push_back(&component);
}

void FrameHooks::Enlist(Component& component) {
  if (Overrides(component, FrameHook::Start) && !component.bookkeeping.started) {
    Add(component, FrameHook::Start);
  } else {
    for (const FrameHook hook : kUpdateHooks) Add(component, hook);
  }
}

void FrameHooks::Delist(Component& component) {
  for (size_t hook = 0; hook < Component::kFrameHookCount; ++hook) {
    const int32_t slot = std::exchange(component.bookkeeping.hookSlots[hook], -1);
    if (slot < 0) continue;
    List& list = ListOf(static_cast<FrameHook>(hook), component.GetClass().order);
    list.components[slot] = nullptr;
    list.hasHoles = true;
  }
}

void FrameHooks::Compact(List& list, FrameHook hook) {
  if (!std::exchange(list.hasHoles, false)) return;
  std::erase(list.components, nullptr);
  for (size_t slot = 0; slot < list.components.size(); ++slot) {
    // Squeezing [A, null, B] moves B from slot 2 to slot 1. With a stale slot, `Delist` would
    // blank the wrong entry.
    list.components[slot]->bookkeeping.hookSlots[static_cast<size_t>(hook)] = slot;
  }
}

template <class Call>
bool FrameHooks::Run(FrameHook hook, Call call) {
  bool any = false;
  for (auto& [order, list] : ListsByOrder<List>(hook)) {
    Compact(list, hook);
    // Fixed up front, so that what a call adds waits for the next pass. The index stays valid when
    // the vector grows.
    const size_t count = list.components.size();
    any |= count > 0;
    for (size_t i = 0; i < count; ++i) {
      Component* component = list.components[i];
      if (component) CallGuarded(*component, [&] { call(*component); });
    }
  }
  return any;
}

void FrameHooks::RunStarts() {
  const auto start = [](Component& component) {
    // It must be marked as started before `Enlist`, which would otherwise put it back into the
    // start list. `OnStart` comes last, so a component that switches itself off there is already
    // in the lists it has to leave.
    Delist(component);
    component.bookkeeping.started = true;
    Enlist(component);
    component.OnStart();
  };
  while (Run(FrameHook::Start, start)) {
  }
}

void FrameHooks::RunFixedUpdates() {
  Run(FrameHook::FixedUpdate, [](Component& component) { component.FixedUpdate(); });
}

void FrameHooks::RunUpdates() {
  Run(FrameHook::Update, [](Component& component) { component.Update(); });
}

void FrameHooks::RunLateUpdates() {
  Run(FrameHook::LateUpdate, [](Component& component) { component.LateUpdate(); });
}

void ReportFailure(const Component& component, const std::exception& exception) {
  const std::string path = component.sceneObject ? component.sceneObject->Path() : "(destroyed)";
  Log::Exception(exception, fmt::format("{} on '{}'", component.GetClass().name, path));
}

}  // namespace engine

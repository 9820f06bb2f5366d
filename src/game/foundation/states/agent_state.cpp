#include "game/foundation/states/agent_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/memory.h"

// Handlers may add and destroy states in the middle of any walk. So the walks go by index, and hold
// the state that they are at.

namespace skerwind {

// Inline, as if in the class; they are here because only this file calls them, and every file that
// includes the header would compile what they call.
inline size_t AgentState::UpdateEvent::Count() const {
  return several ? more.Handlers().size() : 1;
}

inline FlatDelegate<void()> AgentState::UpdateEvent::FlatAt(size_t i) const {
  return several ? more.Handlers()[i].Flat() : only.Flat();
}

inline void AgentState::UpdateEvent::Clear() {
  only = nullptr;
  more.Clear();
  several = false;
}

Action<> AgentState::UpdateEvent::Add(Action<> handler) {
  if (!std::exchange(state.hasUpdate, true)) state.MarkRootDirty();
  // A handler whose owner is gone is never called again, so a new one may take its place.
  if (!several && !only) {
    only = std::move(handler);
    state.RefreshListed();
    return only;
  }
  if (!several && only) more.Add(std::exchange(only, nullptr));
  several = true;
  Action<> added = more.Add(std::move(handler));
  state.RefreshListed();
  return added;
}

bool AgentState::UpdateEvent::Flattens() const {
  // An empty delegate has nothing to call, nor one whose owner is gone, for good.
  const auto flat = [](const Action<>& handler) { return handler.Flat().call || !handler; };
  if (!several) return flat(only);
  return !more.HasBindings() && !more.Handlers().empty() && more.Handlers().size() <= kMostFlat &&
         std::ranges::all_of(more.Handlers(), flat);
}

void AgentState::UpdateEvent::Remove(const Action<>& handler) {
  if (several) {
    more.Remove(handler);
    several = !more.IsEmpty();
  } else if (only == handler) {
    only = nullptr;
  }
  state.RefreshListed();
}

Shared<AgentState> AgentState::Create(std::string name, const Shared<AgentState>& parent,
                                      StateOptions options) {
  const auto state = std::make_shared<AgentState>(Key{}, std::move(name), options.exclusive);
  state->Attach(parent, options.active);
  return state;
}

AgentState::AgentState(Key, std::string stateName, bool exclusive)
    : exclusive(exclusive), name(std::move(stateName)), nameCache("AgentState_" + name) {
  SetTimestamps();
}

AgentState::~AgentState() {
  for (const Shared<AgentState>& child : children) child->parent = nullptr;
}

void AgentState::Attach(const Shared<AgentState>& newParent, bool startActive) {
  if (newParent) {
    parent = newParent.get();
    stateRoot = parent->stateRoot;
    parent->children.push_back(shared_from_this());
    if (stateRoot) stateRoot->outlineStale = true;
  }
  SetActive(startActive);
}

bool AgentState::SetActive(bool newActive) {
  if (active == newActive) return false;
  const Shared<AgentState> held = shared_from_this();
  if (!Switch(newActive)) return false;
  if (newActive) {
    MaybeEmpty();
  } else if (parent && parent->active) {
    parent->MaybeEmpty();
  }
  return true;
}

bool AgentState::Switch(bool newActive) {
  if (active == newActive) return false;
  const Shared<AgentState> held = shared_from_this();
  SetTimestamps();
  if (newActive) {
    if (exclusive && !parent) {
      Log::Error("exclusive && !parent {}", name);
      return false;
    }
    if (exclusive) SwitchOffExclusiveSiblings();
    if (parent) parent->Switch(true);
  } else {
    SwitchOffChildren();
  }
  active = newActive;
  if (echo) *echo = newActive;
  // Before the handlers, so that one that throws cannot leave a stale update list behind.
  MarkRootDirty();
  (newActive ? OnActivate : OnDeactivate)();
  OnChange(newActive);
  return true;
}

// A switched-off state is not touched by a switch that finds it off, so the root's outline, which
// keeps every state's flags beside each other, tells which children to switch without reading the
// others. While a handler changes the tree the outline is stale, and the walk goes on by index
// from the same child, as it would have gone.
template <class Pick>
size_t AgentState::SwitchOffByOutline(const AgentState& owner, Pick pick) {
  AgentStateRoot* const root = stateRoot;
  if (!root || !root->Tracks(owner)) return 0;
  const uint32_t made = root->outlineMade;
  const uint32_t from = owner.slot;
  size_t passed = 0;
  for (uint32_t at = from + 1;; ++passed) {
    if (stateRoot != root || root->outlineStale || root->outlineMade != made) return passed;
    if (at >= root->outline[from].end) return std::numeric_limits<size_t>::max();
    const AgentStateRoot::Node node = root->outline[at];
    if (node.active && pick(node)) node.state->Switch(false);
    at = node.end;
  }
}

void AgentState::SwitchOffExclusiveSiblings() {
  size_t i = 0;
  if (parent) {
    i = SwitchOffByOutline(*parent, [this](const AgentStateRoot::Node& sibling) {
      return sibling.state != this && sibling.exclusive;
    });
  }
  for (; parent && i < parent->children.size(); ++i) {
    AgentState& sibling = *parent->children[i];
    if (&sibling != this && sibling.exclusive) sibling.Switch(false);
  }
}

void AgentState::SwitchOffChildren() {
  size_t i = SwitchOffByOutline(*this, [](const AgentStateRoot::Node&) { return true; });
  for (; i < children.size(); ++i) children[i]->Switch(false);
}

void AgentState::MarkRootDirty() {
  if (!stateRoot) return;
  stateRoot->dirty = true;
  if (!stateRoot->outlineStale) {
    AgentStateRoot::Node& node = stateRoot->outline[slot];
    node.active = active;
    node.hasUpdate = hasUpdate;
  }
}

void AgentState::RefreshListed() {
  if (stateRoot) stateRoot->Relist(*this);
}

Action<bool> AgentState::Subscribe(Action<bool> onChange) {
  onChange(active);
  return OnChange.Add(std::move(onChange));
}

Action<> AgentState::SubscribeToActivate(Action<> onActivate) {
  if (active) onActivate();
  return OnActivate.Add(std::move(onActivate));
}

void AgentState::SetTimestamps() {
  timeStamp = Time::Now();
  unscaledTimeStamp = Time::UnscaledNow();
}

Shared<AgentState> AgentState::Parent() const {
  return parent ? parent->shared_from_this() : nullptr;
}

Shared<AgentState> AgentState::RootState() {
  if (parent) return parent->RootState();
  return shared_from_this();
}

bool AgentState::HasActiveChildren() const {
  return std::ranges::any_of(children, [](const auto& child) { return child->active; });
}

bool AgentState::HasActiveExclusiveChildren() const {
  return std::ranges::any_of(children,
                             [](const auto& child) { return child->active && child->exclusive; });
}

void AgentState::MaybeEmpty() {
  if (!OnEmpty.IsEmpty() && !HasActiveExclusiveChildren()) OnEmpty();
}

void AgentState::UpdateEmpties() {
  if (!active) return;
  const Shared<AgentState> held = shared_from_this();
  MaybeEmpty();
  const std::vector<Shared<AgentState>> walked = children;
  for (const Shared<AgentState>& child : walked) {
    child->UpdateEmpties();
    if (children != walked) Fail("the children of {} changed during UpdateEmpties", nameCache);
  }
}

void AgentState::Update() {
  if (!active) return;
  const Shared<AgentState> held = shared_from_this();
  DirectUpdate();
  for (size_t i = 0; i < children.size(); ++i) children[i]->Update();
}

void AgentState::OnDestroy() {
  const Shared<AgentState> held = shared_from_this();
  // The root's list may still hold it, and does no harm once it raises its own handlers, which
  // are dropped below.
  if (stateRoot) {
    stateRoot->Relist(*this, true);
    stateRoot->outlineStale = true;
  }
  while (!children.empty()) children.back()->OnDestroy();
  if (parent) std::erase(std::exchange(parent, nullptr)->children, held);
  stateRoot = nullptr;
  for (Event<>* event : {&OnEmpty, &OnActivate, &OnDeactivate}) event->Clear();
  OnUpdate.Clear();
  OnChange.Clear();
  OnDebugString.clear();
}

AgentStateRoot::AgentStateRoot(size_t capacity) : capacity(capacity) {}

AgentStateRoot::~AgentStateRoot() { OnDestroy(); }

const Shared<AgentState>& AgentStateRoot::RootState() {
  if (!rootState) {
    rootState = AgentState::Create("Root", nullptr, {.active = true});
    rootState->stateRoot = this;
    outlineStale = true;
    activeStates.reserve(capacity);
    listedStates.reserve(capacity);
  }
  return rootState;
}

namespace {

void CallNothing(std::byte*) {}

/// As the handler that the entry copies would be called.
void Call(const FlatDelegate<void()>::Call call, const uintptr_t word, const ObjectId owner) {
  if (owner.IsSet() && !owner.IsAlive()) return;
  // As in the delegate, so that the call may overwrite where it was kept.
  FlatDelegate<void()>::Storage running{};
  std::memcpy(running.data(), &word, sizeof word);
  call(running.data());
}

}  // namespace

bool AgentStateRoot::Compact(const FlatDelegate<void()>& handler, Listed& entry) {
  static_assert(sizeof(Listed) == 32);
  const auto& bytes = handler.storage;
  if (std::any_of(bytes.begin() + sizeof(uintptr_t), bytes.end(),
                  [](std::byte b) { return b != std::byte{0}; }))
    return false;
  // An empty handler, or one whose owner is gone, calls nothing.
  entry.call = handler.call ? handler.call : &CallNothing;
  std::memcpy(&entry.word, bytes.data(), sizeof entry.word);
  entry.owner = handler.owner;
  entry.stateAndSpan = 0;
  return true;
}

bool AgentStateRoot::CompactAll(const AgentState& state, size_t at) {
  const AgentState::UpdateEvent& update = state.OnUpdate;
  if (!update.Flattens()) return false;
  const size_t span = update.Count();
  std::array<Listed, AgentState::UpdateEvent::kMostFlat> made;
  for (size_t i = 0; i < span; ++i) {
    if (!Compact(update.FlatAt(i), made[i])) return false;
  }
  made[0].stateAndSpan = reinterpret_cast<uintptr_t>(&state) | (span - 1);
  if (at + span > activeStates.size()) activeStates.resize(at + span);
  std::copy_n(made.begin(), span, activeStates.begin() + static_cast<ptrdiff_t>(at));
  return true;
}

void AgentStateRoot::Update() {
  size_t next = 0;
  if (dirty) Rebuild(nullptr, next);
  // The states that the list names are held beside it, and it changes only in `Rebuild` and
  // `OnDestroy`: a state that a handler drops from the tree stays alive until the list is next
  // made.
  while (next < activeStates.size()) {
    const Listed& first = activeStates[next];
    AgentState* state = first.State();
    const size_t end = next + first.Span();
    if (!first.call) {
      next = end;
      state->DirectUpdate();
    } else if (end == next + 1) {
      ++next;
      Call(first.call, first.word, first.owner);
    } else {
      // As an event is raised: the handlers as they stood, whatever they change in the list.
      // Only the entries in use are written: clearing room for all cost more than the calls.
      const size_t span = end - next;
      union Raised {
        Raised() {}
        Listed entries[AgentState::UpdateEvent::kMostFlat];
      } raised;
      // Two at least, and most often just two: copied apart from the rest, they are not left to
      // a call of the C library's copy.
      std::construct_at(&raised.entries[0], activeStates[next]);
      std::construct_at(&raised.entries[1], activeStates[next + 1]);
      for (size_t i = 2; i < span; ++i)
        std::construct_at(&raised.entries[i], activeStates[next + i]);
      next = end;
      for (size_t i = 0; i < span; ++i) {
        const Listed& entry = raised.entries[i];
        Call(entry.call, entry.word, entry.owner);
      }
    }
    if (dirty) Rebuild(state, next);
  }
}

void AgentStateRoot::Prefetch() const {
  if (!activeStates.empty()) {
    Memory::Prefetch(activeStates.data(), activeStates.size() * sizeof(Listed));
  }
}

thread_local std::vector<AgentStateRoot::Listed, Memory::LineAllocator<AgentStateRoot::Listed>>
    AgentStateRoot::previous;
thread_local std::vector<Shared<AgentState>> AgentStateRoot::previousStates;

/// Moves `next` to the first entry after `current`, if that is still in the tree.
void AgentStateRoot::Rebuild(const AgentState* current, size_t& next) {
  std::swap(previous, activeStates);
  std::swap(previousStates, listedStates);
  activeStates.clear();
  listedStates.clear();
  reusedUpTo = 0;
  AgentState& root = *RootState();
  if (outlineStale) {
    outline.clear();
    outlineTracksAll = true;
    Outline(root);
    outlineStale = false;
    ++outlineMade;
  }
  // One that has left the tree is not found.
  size_t at = outline.size();
  if (current && current->slot < outline.size() && outline[current->slot].state == current) {
    at = current->slot;
  }
  for (size_t i = 0; i < outline.size();) {
    const Node& node = outline[i];
    // The state just updated may have switched itself off, so the walk enters the inactive
    // states above it. It enters no other inactive branch: the ancestors of an active state are
    // active, so none holds anything to list.
    if (!node.active && (at < i || at >= node.end)) {
      i = node.end;
      continue;
    }
    if (node.active && node.hasUpdate) Enlist(*node.state);
    if (i == at) next = activeStates.size();
    ++i;
  }
  previous.clear();
  previousStates.clear();
  dirty = false;
}

void AgentStateRoot::Outline(AgentState& state) {
  const size_t at = outline.size();
  state.slot = static_cast<uint32_t>(at);
  if (state.stateRoot != this) outlineTracksAll = false;
  outline.push_back({&state, 0, state.active, state.hasUpdate, state.exclusive});
  for (const Shared<AgentState>& child : state.children) Outline(*child);
  outline[at].end = static_cast<uint32_t>(outline.size());
}

void AgentStateRoot::Enlist(AgentState& state) {
  listedStates.push_back(state.shared_from_this());
  if (Reuse(state)) return;
  if (!CompactAll(state, activeStates.size())) activeStates.push_back(Raising(state));
}

bool AgentStateRoot::Reuse(const AgentState& state) {
  for (size_t at = reusedUpTo; at < previous.size(); at += previous[at].Span()) {
    const Listed& first = previous[at];
    if (first.State() != &state) continue;
    if (!first.call) return false;
    const size_t end = at + first.Span();
    for (size_t i = at; i < end; ++i) activeStates.push_back(previous[i]);
    reusedUpTo = end;
    return true;
  }
  return false;
}

void AgentStateRoot::OnDestroy() {
  if (!rootState) return;
  // The whole tree goes, so the list goes first and no state looks itself up in it.
  activeStates.clear();
  listedStates.clear();
  std::exchange(rootState, nullptr)->OnDestroy();
}

void AgentStateRoot::Relist(const AgentState& state, bool going) {
  for (size_t at = 0; at < activeStates.size(); at += activeStates[at].Span()) {
    Listed& first = activeStates[at];
    if (first.State() != &state) continue;
    // Refreshed in place where the handlers still take as many entries, else raised by the state.
    const size_t span = first.Span();
    if (going || state.OnUpdate.Count() != span || !CompactAll(state, at)) {
      first.call = nullptr;
    }
  }
}

}  // namespace skerwind

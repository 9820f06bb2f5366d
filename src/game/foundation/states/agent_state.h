#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/memory.h"
#include "engine/core/time.h"
#include "game/foundation/records/shared.h"
#include "game/prelude.h"

namespace skerwind {

class AgentStateRoot;

struct StateOptions {
  bool active = false;
  bool exclusive = false;  ///< Coming on switches off its exclusive siblings.
};

/// A named flag in a tree. Switching it on switches on its ancestors, from the top down; switching
/// it off switches off its subtree, from the bottom up. What a handler throws ends the switch.
///
///     open = AgentState::Create("Open", stateRoot, {.exclusive = true});
///     open->OnUpdate.Add(this, &Gate::Swing);
///     stateRoot->OnEmpty.Add(closed, &AgentState::SetActiveTrue);
///
/// The tree keeps its states alive. A handle that outlives the tree still reads the last flag.
class AgentState : public std::enable_shared_from_this<AgentState> {
 protected:
  /// Keeps construction to the `Create` functions, which also attach the state.
  struct Key {};

 public:
  /// Handlers for each frame in which the state is active. Most states have one, which is kept
  /// in the state itself, beside its flag; the frame's update then reads nothing else of it.
  class UpdateEvent {
   public:
    Action<> Add(Action<> handler);
    template <class Owner, class Function>
    Action<> Add(const Owner& owner, Function function) {
      return Add(Action<>(owner, std::move(function)));
    }
    void Remove(const Action<>& handler);
    template <class Owner, class Method>
    void Remove(const Owner& owner, Method method) {
      Remove(Action<>(owner, method));
    }

   private:
    friend AgentState;
    friend AgentStateRoot;

    explicit UpdateEvent(AgentState& state) : state(state) {}

    /// Whether the root's list can keep a copy of every handler, in order (`Count` of them,
    /// `FlatAt` each): each keeps its callable inside, and content has bound nothing.
    bool Flattens() const;
    /// Most handlers of one state that the list keeps copies of.
    static constexpr size_t kMostFlat = 8;
    size_t Count() const;
    FlatDelegate<void()> FlatAt(size_t i) const;

    /// As an event is raised: a handler that the call adds is called from the next raise on.
    void Raise() const {
      if (several) {
        more();
      } else {
        only();
      }
    }
    void Clear();

    AgentState& state;
    bool several = false;  ///< Whether the handlers are in `more`.
    Action<> only;         ///< The handler while there is just one.
    Event<> more;          ///< Every handler, in order, once there have been two at once.
  };

  /// `parent` may be an `AgentStateRoot`. A state that starts active is switched on in here.
  static Shared<AgentState> Create(std::string name, const Shared<AgentState>& parent,
                                   StateOptions options = {});

  AgentState(Key, std::string name, bool exclusive);
  AgentState(const AgentState&) = delete;
  AgentState& operator=(const AgentState&) = delete;
  virtual ~AgentState();

  bool IsActive() const { return active; }
  bool IsExclusive() const { return exclusive; }
  /// Keeps `*flag` equal to the flag from now on, for an owner that reads it far more often than
  /// the state changes; `nullptr` stops it, as the owner must before it goes.
  void EchoTo(bool* flag) {
    echo = flag;
    if (echo) *echo = active;
  }

  /// False when nothing changed.
  bool SetActive(bool newActive);
  void SetActiveTrue() { SetActive(true); }
  void SetActiveFalse() { SetActive(false); }

  /// Calls the handler with the flag now, and then at every change.
  Action<bool> Subscribe(Action<bool> onChange);
  /// Calls the handler now if the state is active, and then at every activation.
  Action<> SubscribeToActivate(Action<> onActivate);

  void SetTimestamps();
  float TimeSinceChange() const { return Time::Now() - timeStamp; }
  float TimeSinceActivation() const { return active ? TimeSinceChange() : 0; }
  float TimeSinceDeactivation() const { return active ? 0 : TimeSinceChange(); }
  float UnscaledTimeSinceChange() const { return Time::UnscaledNow() - unscaledTimeStamp; }
  float UnscaledTimeSinceActivation() const { return active ? UnscaledTimeSinceChange() : 0; }
  float UnscaledTimeSinceDeactivation() const { return active ? 0 : UnscaledTimeSinceChange(); }

  Shared<AgentState> Parent() const;
  const std::vector<Shared<AgentState>>& Children() const { return children; }
  /// Includes this state. Throws without a parent.
  const std::vector<Shared<AgentState>>& Siblings() const { return Parent()->children; }
  /// The topmost ancestor, or this state.
  Shared<AgentState> RootState();
  bool HasActiveChildren() const;
  bool HasActiveExclusiveChildren() const;

  /// Raises `OnEmpty` unless an exclusive child is active.
  void MaybeEmpty();
  /// `MaybeEmpty` on every active state from here down. Throws if a handler adds or removes a child
  /// of a state that is being walked.
  void UpdateEmpties();

  /// Raises `OnUpdate`, active or not.
  void DirectUpdate() { OnUpdate.Raise(); }
  /// Updates the active states from here down, for owners that do not update through the root.
  void Update();

  /// Takes the subtree out of its tree and drops its handlers, raising none.
  void OnDestroy();

  /// "AgentState_" and the name that it was created with.
  const std::string& ToString() const { return nameCache; }

  // What the walks of the tree read comes first (the flags, the parent and the children), so that
  // it shares the state's first cache line; then what a frame's update reads.
 private:
  bool active = false;
  bool exclusive;

 public:
  bool hasUpdate = false;  ///< Set by the first update handler, and kept when that is removed.

 private:
  uint32_t slot = 0;  ///< Its place in the root's outline, while that is current.

 private:
  AgentState* parent = nullptr;
  AgentStateRoot* stateRoot = nullptr;
  bool* echo = nullptr;  ///< Written with the flag (`EchoTo`).
  std::vector<Shared<AgentState>> children;

 public:
  /// The root's list keeps copies of the handlers, which every change of them refreshes.
  UpdateEvent OnUpdate{*this};

  std::string name;
  float timeStamp = 0;  ///< Of the last change, or of creation.
  float unscaledTimeStamp = 0;

  /// It is active without an active exclusive child: just after it was itself switched on or a
  /// child was itself switched off, and in `UpdateEmpties`.
  Event<> OnEmpty;
  Event<> OnActivate;
  Event<> OnDeactivate;
  Event<bool> OnChange;                                ///< After either of the two above.
  std::vector<Delegate<std::string()>> OnDebugString;  ///< For debug displays.

 protected:
  void Attach(const Shared<AgentState>& newParent, bool startActive);

 private:
  friend AgentStateRoot;

  bool Switch(bool newActive);
  void SwitchOffExclusiveSiblings();
  void SwitchOffChildren();
  /// Switches off the active children of `owner` that `pick` takes, reading their flags from the
  /// root's outline while it stands; returns how many children it went past, or all of them.
  template <class Pick>
  size_t SwitchOffByOutline(const AgentState& owner, Pick pick);
  /// Tells the root that the list is to be made again, and what the flags now are.
  void MarkRootDirty();
  /// Gives the root's list the handler as it now stands.
  void RefreshListed();

  std::string nameCache;
};

/// A component's tree of states. It stands in for its own state "Root", which is always there and
/// starts active: pass it as a parent, or reach that state's members with `->`.
class AgentStateRoot {
 public:
  /// `capacity` is how many states are expected to update at once.
  explicit AgentStateRoot(size_t capacity = 4);
  AgentStateRoot(const AgentStateRoot&) = delete;
  AgentStateRoot& operator=(const AgentStateRoot&) = delete;
  ~AgentStateRoot();

  const Shared<AgentState>& RootState();
  operator const Shared<AgentState>&() { return RootState(); }
  AgentState* operator->() { return RootState().get(); }

  /// Once a frame: updates the active states that have handlers, in tree order. One that a handler
  /// switches on further down the tree is still reached in this call.
  void Update();
  void UpdateEmpties() { RootState()->UpdateEmpties(); }

  /// Starts loading what the next `Update` reads first, for a loop over many trees.
  void Prefetch() const;

  /// For whoever writes a state's `hasUpdate` by hand.
  void SetDirty() { dirty = outlineStale = true; }
  void ForceDrawUpdate() { ++updateHash; }

  /// Tears the tree down. The destructor does it too.
  void OnDestroy();

  int updateHash = 0;  ///< Tells a debug display to redraw.

 private:
  friend AgentState;

  void Rebuild(const AgentState* current, size_t& next);
  /// Lists the states of the tree again in `outline`, in tree order.
  void Outline(AgentState& state);
  /// Lists an active state's handlers.
  void Enlist(AgentState& state);
  /// Copies the handlers of `state` into the list again, where they still take as many entries
  /// as they did; else, and when it is going, the state raises its own from now on.
  void Relist(const AgentState& state, bool going = false);
  /// Moves the entries of `state` from the list before the rebuild to the new one, when they are
  /// copies; false when they are not there or the state raises its own.
  bool Reuse(const AgentState& state);

  /// An updating state and a copy of one of its handlers, so that a frame's walk reads the list
  /// alone. A state takes an entry for each handler, in order and side by side, two to a cache
  /// line: the callable's first word is kept, and a handler whose callable has more than zeros
  /// after it is raised by its state. A state that raises its own takes one entry, without a call.
  struct Listed {
    FlatDelegate<void()>::Call call = nullptr;
    uintptr_t word = 0;
    ObjectId owner;
    /// On the state's first entry, the state, with how many entries it takes less one in the
    /// bits that its alignment leaves clear; zero on the others.
    uintptr_t stateAndSpan = 0;

    AgentState* State() const { return reinterpret_cast<AgentState*>(stateAndSpan & ~kSpanBits); }
    size_t Span() const { return (stateAndSpan & kSpanBits) + 1; }
  };
  static constexpr uintptr_t kSpanBits = AgentState::UpdateEvent::kMostFlat - 1;
  static_assert(alignof(AgentState) > kSpanBits);
  /// A copy of `handler`; false when it does not fit.
  static bool Compact(const FlatDelegate<void()>& handler, Listed& entry);
  /// Lists the handlers of `state` from `at` on, in entries that are there already or added;
  /// false, with the list as it was, when one does not fit.
  bool CompactAll(const AgentState& state, size_t at);
  /// The entry of a state that raises its own handlers.
  static Listed Raising(const AgentState& state) {
    return {nullptr, 0, {}, reinterpret_cast<uintptr_t>(&state)};
  }

  /// A state of the tree, in tree order, with the flags that a rebuild reads: they are kept here
  /// as the states change, so that the rebuild reads no state that it does not list.
  struct Node {
    AgentState* state;
    uint32_t end;  ///< The place after its subtree.
    bool active;
    bool hasUpdate;
    bool exclusive;
  };

  /// Whether the outline is current and holds `state` with every flag of its subtree, so that a
  /// switch can find which of its children are on without reading them.
  bool Tracks(const AgentState& state) const {
    return !outlineStale && outlineTracksAll && state.slot < outline.size() &&
           outline[state.slot].state == &state;
  }

  size_t capacity;
  bool dirty = true;
  bool outlineStale = true;  ///< A state joined or left the tree since `outline` was made.
  /// Every state in `outline` belongs to this root, which then hears of each of their switches.
  bool outlineTracksAll = false;
  uint32_t outlineMade = 0;  ///< Counts the outlines made, so a walk of one knows it still stands.
  std::vector<Node> outline;
  Shared<AgentState> rootState;
  /// On a line's boundary, so that no entry lies across two.
  std::vector<Listed, Memory::LineAllocator<Listed>> activeStates;
  /// Holds the states that the list names, which the frame's walk then needs no references for.
  std::vector<Shared<AgentState>> listedStates;
  /// During a rebuild: the list as it was, in tree order too, which holds its states until the
  /// end of it. Every change of a state's handlers refreshes their copies there, so an entry that
  /// is still a copy is moved to the new list as it is, and the state's handlers are not read. It
  /// trades its buffer with the list's, and trees take it in turn, so that both stay in the caches.
  static thread_local std::vector<Listed, Memory::LineAllocator<Listed>> previous;
  static thread_local std::vector<Shared<AgentState>> previousStates;  ///< Beside `previous`.
  size_t reusedUpTo = 0;  ///< Where the search of `previous` goes on.
};

}  // namespace skerwind

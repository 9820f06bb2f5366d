#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

enum class FrameHook { Update, FixedUpdate, LateUpdate, Start };

struct StartedRoutine;

/// Names a routine that was started on a component.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<StartedRoutine> started) : started(std::move(started)) {}

  bool IsRunning() const;
  /// Harmless when it has ended, and from inside the routine itself.
  void Stop() const;

 private:
  std::weak_ptr<StartedRoutine> started;
};

/// One piece of a scene object's behaviour. What a hook throws is logged and the frame goes on.
/// Constructors must not touch the scene; a template's components are constructed too.
class Component : public SceneMember {
 public:
  REFLECT(Component);

  const std::string& Name() const final { return sceneObject->Name(); }

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const { return enabled && sceneObject->IsActiveInHierarchy(); }
  /// Between `OnEnable` and `OnDisable`.
  bool IsRunning() const { return bookkeeping.running; }

  // The hooks do nothing here. They are defined in component.cpp, which then alone holds the
  // class's virtual table, and no file that defines a component compiles them again.

  /// Once, when the object first becomes active, even if this component is disabled.
  virtual void OnCreate();
  virtual void OnEnable();
  /// Once, in the first frame that finds it enabled, before any of its updates.
  virtual void OnStart();
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable();
  /// Only after `OnCreate`. Handles to all that dies in this frame still hold.
  virtual void OnDestroy();

  /// Its fields were written behind its back: by content, by cloning or by an animation. Also runs
  /// on templates and before `OnCreate`, so it should do no more than drop what it has cached.
  virtual void OnFieldsChanged();
  /// Its object or one above it has a new parent. Only after `OnCreate`.
  virtual void OnParentChanged();
  /// Its object gained, lost or reordered children. Only after `OnCreate`.
  virtual void OnChildrenChanged();

  /// Runs the first step at once. The routine ends when the object is switched off, but not when
  /// this component is disabled. On an inactive object it logs an error and does not run.
  RoutineHandle StartRoutine(Routine<> routine);
  template <class T>
  RoutineHandle StartRoutine(Routine<T> routine) {
    return StartRoutine(StepEachFrame(std::move(routine)));
  }
  void StopAllRoutines();

  // Delayed calls take a method of this component or a lambda. They wait in scaled time and fire
  // on inactive objects too. Only a method can be cancelled or asked about by itself.
  template <class Call>
  void CallAfter(float delay, Call call) {
    Schedule(AsAction(std::move(call)), delay, 0);
  }
  template <class Call>
  void CallRepeating(float delay, float interval, Call call) {
    Schedule(AsAction(std::move(call)), delay, interval);
  }
  template <class T>
  void CancelCalls(void (T::*method)()) {
    Unschedule(AsAction(method));
  }
  void CancelCalls() { Unschedule({}); }
  template <class T>
  bool IsCallPending(void (T::*method)()) {
    return IsScheduled(AsAction(method));
  }
  bool IsCallPending() { return IsScheduled({}); }

  /// Which per-frame hooks `T` overrides; the others cost it nothing.
  template <class T>
  static constexpr unsigned FrameHooksOf() {
    // An override that is private cannot be named here, which says as much as another type does.
    using Inherited = void (Component::*)();
    constexpr bool updates =
        !requires { requires std::is_same_v<decltype(&T::Update), Inherited>; };
    constexpr bool fixedUpdates =
        !requires { requires std::is_same_v<decltype(&T::FixedUpdate), Inherited>; };
    constexpr bool lateUpdates =
        !requires { requires std::is_same_v<decltype(&T::LateUpdate), Inherited>; };
    constexpr bool starts =
        !requires { requires std::is_same_v<decltype(&T::OnStart), Inherited>; };
    return HookBit(FrameHook::Update, updates) | HookBit(FrameHook::FixedUpdate, fixedUpdates) |
           HookBit(FrameHook::LateUpdate, lateUpdates) | HookBit(FrameHook::Start, starts);
  }

 private:
  friend class FrameHooks;
  friend class Hierarchy;
  friend class Lifetime;
  friend class Scheduler;

  static constexpr size_t kFrameHookCount = 4;

  static constexpr unsigned HookBit(FrameHook hook, bool overridden) {
    return overridden ? 1u << static_cast<unsigned>(hook) : 0u;
  }

  /// What the engine has told this component so far, and where it keeps it.
  struct Bookkeeping {
    bool created = false;
    bool running = false;
    bool started = false;
    bool hasRoutines = false;
    std::array<int32_t, kFrameHookCount> hookSlots{-1, -1, -1, -1};
  };

  template <class T>
  Action<> AsAction(void (T::*method)()) {
    return {static_cast<T*>(this), method};
  }
  Action<> AsAction(Action<> action) { return action; }

  void Schedule(Action<> action, float delay, float interval);
  void Unschedule(const Action<>& action);
  bool IsScheduled(const Action<>& action) const;

  bool enabled = true;
  Bookkeeping bookkeeping;
};

}  // namespace engine

// Nearly every component moves or reads its transform, which is itself a component.
#include "engine/core/transform.h"

#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/gameflow/game_setup_hook.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace skerwind {

/// Keeps the calling thread busy, as a slow processor would.
class CPUStaller {
 public:
  /// Stopwatch ticks of 100 ns in a millisecond.
  static constexpr int64_t msToTicks = 10000;

  /// Spins for `ms` milliseconds; 0 returns at once.
  void StallForMs(float ms);

 private:
  std::chrono::steady_clock::time_point started;
};

/// Small helpers for looking into a scene while developing.
namespace DebugHelpers {

/// A level circle of 32 debug lines at the centre's height, shown for `duration` seconds.
void DebugDrawCircle(engine::Vec3 center, float radius, engine::Color color, float duration);
/// The scene's name and every object from its root down, each followed by "/":
/// "Level/Root/Child/".
std::string GetPath(const engine::Transform& transform);
std::string GetPath(const engine::SceneObject& object);
std::string GetPath(const engine::Component& component);

}  // namespace DebugHelpers

/// Records under which compile-time symbols its object is meant to exist. Nothing reads it.
class CompilationDependent : public engine::Component {
 public:
  REFLECT(CompilationDependent, engine::Component);

  enum class EBehaviour { RequireAll, RequireNone, RequireAny };
  EBehaviour Behaviour = EBehaviour::RequireAll;
  std::vector<std::string> Defines;
  bool isValid = false;
};

/// Marks an object as a developer's only.
class DebugOnly : public engine::Component {
 public:
  REFLECT(DebugOnly, engine::Component);
};

/// An object for trying sounds on, with nothing of its own.
class AudioSourcePlayer : public engine::Component {
 public:
  REFLECT(AudioSourcePlayer, engine::Component);
};

class SoundEventTester : public engine::Component, public IGameSetup {
 public:
  REFLECT(SoundEventTester, engine::Component);
  void OnGameAwake() override {}
};

}  // namespace skerwind

/*
 * Gathers small development tools: a busy wait, a circle of debug lines and the path of an object
 * in its scene. The components declared here run no logic of their own.
 */
#include "game/devtools/diagnostics.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/gizmo_view.h"

namespace skerwind {

using namespace engine;

DECLARE(CompilationDependent) { FIELDS(Behaviour, Defines, isValid); }
DECLARE(DebugOnly) {}
DECLARE(AudioSourcePlayer) {}
DECLARE(SoundEventTester) {}

void CPUStaller::StallForMs(float ms) {
  started = std::chrono::steady_clock::now();
  // 2.5 ms make 25000 ticks; the cast drops any part of a tick.
  const auto ticks = static_cast<int64_t>(static_cast<double>(msToTicks) * ms);
  // Elapsed time is divided down to whole ticks, so the wait ends once the full count is reached.
  // A target of zero or less ends it at once.
  while ((std::chrono::steady_clock::now() - started) / std::chrono::nanoseconds(100) < ticks) {
  }
}

namespace DebugHelpers {

void DebugDrawCircle(Vec3 center, float radius, Color color, float duration) {
  constexpr float kTurn = 6.2831855f;
  constexpr float kStep = 0.19634955f;  // a 32nd of a turn
  for (float a = 0; a < kTurn;) {
    // Each piece starts at the very angle where the last one ended, which leaves no gaps between
    // them.
    const float b = a + kStep;
    DebugLines::Draw(center + radius * Vec3(std::cos(a), 0, std::sin(a)),
                     center + radius * Vec3(std::cos(b), 0, std::sin(b)), color, duration);
    a = b;
  }
}

std::string GetPath(const Transform& transform) {
  std::string path;
  // Climbs from the object to its root and puts each name in front, so the path reads from the
  // root down.
  for (const Transform* at = &transform; at; at = at->Parent().Get())
    path = at->sceneObject->Name() + "/" + path;
  const Ref<Scene> scene = transform.sceneObject->GetScene();
  // Without a scene the path begins with "/", as in "/Root/Child/".
  return (scene ? scene->Name() : std::string()) + "/" + path;
}

std::string GetPath(const SceneObject& object) { return GetPath(*object.transform); }
std::string GetPath(const Component& component) { return GetPath(*component.transform); }

}  // namespace DebugHelpers
}  // namespace skerwind

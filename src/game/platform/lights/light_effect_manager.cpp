/*
 * Keeps the painting callbacks in one event and takes one mutex around each use of it, so
 * registering waits while another thread paints.
 */
#include "game/platform/lights/light_effect_manager.h"

#include <mutex>

#include "game/platform/lights/set_lighting_event.h"

namespace skerwind {
namespace {

// Recursive, so a callback that registers or deregisters during ApplyEffect does not deadlock on
// its own thread's lock.
std::recursive_mutex eventLocker;
Event<SetLightingEvent&> onEffecting;

}  // namespace

void LightEffectManager::RegisterLightEffecter(Effecter effecter) {
  std::scoped_lock lock(eventLocker);
  onEffecting.Add(std::move(effecter));
}

void LightEffectManager::DeregisterLightEffecter(const Effecter& effecter) {
  std::scoped_lock lock(eventLocker);
  onEffecting.Remove(effecter);
}

void LightEffectManager::ApplyEffect(SetLightingEvent& request) {
  std::scoped_lock lock(eventLocker);
  onEffecting(request);
}

}  // namespace skerwind

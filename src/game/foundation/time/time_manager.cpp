/*
 * Keeps at most one request for each requester and works out the slowest again whenever the list
 * changes. Listeners hear of a new scale at once, but the clock takes it only in `LateUpdate`,
 * which also lets the debug scale in.
 */
#include "game/foundation/time/time_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace skerwind {
namespace {

struct Request {
  DelegateOwner requester;
  float scale;
};

std::vector<Request> requests;
float current = 1;

const RegisterSystem kForgetRequests(Phase::Reset, [] {
  requests.clear();
  current = 1;
  TimeManager::enableTimeScale = false;
  TimeManager::debugTimeScale = 1;
  TimeManager::onTimeScaleChanged.Clear();
});

void Withdraw(const DelegateOwner& requester) {
  std::erase_if(requests, [&](const Request& request) { return request.requester == requester; });
}

// Starts from 1, so a request above that has no effect: 0.5 and 2 give 0.5, and 2 alone gives 1.
void Recompute() {
  float slowest = 1;
  for (const Request& request : requests) {
    if (request.scale < slowest) slowest = request.scale;
  }
  // The new value is stored before the event is raised, so a listener that calls `Current` already
  // reads it.
  if (std::exchange(current, slowest) != slowest) TimeManager::onTimeScaleChanged(slowest);
}

}  // namespace

DECLARE(TimeManager) {}

void TimeManager::RequestTimeScale(const DelegateOwner& requester, float scale) {
  Withdraw(requester);
  requests.push_back({requester, scale});
  Recompute();
}

void TimeManager::RemoveTimeScale(const DelegateOwner& requester) {
  Withdraw(requester);
  Recompute();
}

bool TimeManager::HasTimeScaleRequest(const DelegateOwner& requester) {
  return std::ranges::find(requests, requester, &Request::requester) != requests.end();
}

float TimeManager::Current() { return current; }

// The clock never runs faster than real time, whatever the developer asks: a debug scale only
// slows it further.
float TimeManager::Applied() {
  // With 0.5 requested, a debug scale of 4 makes 2, which is clamped to 1. A request of 0 stays 0
  // under a finite debug scale.
  return enableTimeScale ? std::clamp(current * debugTimeScale, 0.0f, 1.0f) : current;
}

void TimeManager::LateUpdate() { Time::SetScale(Applied()); }

}  // namespace skerwind

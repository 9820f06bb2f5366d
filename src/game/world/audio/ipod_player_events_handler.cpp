/*
 * Polls the device's music player from a routine and tells listeners through two static events.
 * Instance creates the watcher on demand, OnCreate turns away a second one or one on another
 * platform, and a return from suspension adds an extra check.
 */
#include "game/world/audio/ipod_player_events_handler.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/host/device.h"

namespace skerwind {
namespace {

constexpr float kCheckDelayAfterResume = 2;

Ref<IPodPlayerEventsHandler> instance;

}  // namespace

DECLARE(IPodPlayerEventsHandler) { FIELDS(updateDelay); }

Ref<IPodPlayerEventsHandler> IPodPlayerEventsHandler::Instance() {
  if (!instance) {
    SceneObject::Create("IPodPlayerEventsHandler")->AddComponent<IPodPlayerEventsHandler>();
  }
  return instance;
}

void IPodPlayerEventsHandler::OnCreate() {
  if (Device::Current().platform != HostPlatform::IOS || instance) return Destroy(sceneObject);
  instance = this;
  Scene::Lasting()->Adopt(sceneObject);
  World::onSuspend.Add(this, &IPodPlayerEventsHandler::OnSuspend);
}

void IPodPlayerEventsHandler::OnStart() {
  // A component turned away in OnCreate must not start polling.
  if (instance == this) StartRoutine(KeepChecking());
}

Routine<> IPodPlayerEventsHandler::KeepChecking() {
  while (true) {
    CheckIPodState();
    co_yield Seconds{updateDelay};
  }
}

void IPodPlayerEventsHandler::SetIPodPlaying(bool value) {
  // The value is stored before the event fires, so handlers that read IsIPodPlaying see the new
  // one.
  if (std::exchange(isIPodPlaying, value) != value) OnIPodPlayStateChanged(value);
}

void IPodPlayerEventsHandler::CheckIPodState() {
  SetIPodPlaying(IPodPlayerEventsBinding::IsIPodPlaying());
  OnIPodPlayStatusChecked();
}

void IPodPlayerEventsHandler::OnSuspend(bool suspended) {
  if (suspended) return;
  // Cancelling first leaves a single check pending when the app resumes twice within the delay.
  CancelCalls(&IPodPlayerEventsHandler::CheckIPodState);
  CallAfter(kCheckDelayAfterResume, &IPodPlayerEventsHandler::CheckIPodState);
}

}  // namespace skerwind

#include "game/platform/events/platform_events.h"

#include "engine/canvas/events/event_system.h"
#include "game/input/menus/ui_manager.h"

namespace skerwind::PlatformEvents {
namespace {

template <class... Events>
void ClearAll(Events&... events) {
  (events.Clear(), ...);
}

}  // namespace

void PlatformGamePause(bool effect) {
  EventSystem::systemBlocked = effect;
  if (const Ref<UIManager> menus = UIManager::Instance()) menus->blockUIInput = effect;
  OnPlatformGamePauseEvent(effect);
}

void FlushEvents() {
  ClearAll(OnPlatformGamePauseEvent, OnUserPictureLoadedEvent);
  ClearAll(OnSaveLocalStartedEvent, OnSaveLocalCompleteEvent, OnLoadLocalStartedEvent,
           OnLoadLocalCompleteEvent, OnSaveLoadFailEvent);
  ClearAll(OnOnlineAllowedChangeEvent, OnOnlineConnectionLost, OnJoinGameEvent,
           OnReceivedGameInviteEvent, OnReceivedUserMessageEvent);
  ClearAll(OnReceivedLobbyInviteEvent, OnLobbyJoinedEvent, OnLobbyHostEvent, OnLobbyNewHostEvent,
           OnLobbyUserJoinedEvent, OnLobbyUserLeftEvent, OnLobbyDataUpdatedEvent, OnLobbyLeftEvent,
           OnReceivedLobbyHostMessageEvent, OnReceivedLobbyClientMessageEvent,
           OnReceivedLobbyUserMessageEvent);
  ClearAll(OnVoiceActiveStateChangedEvent, OnVoiceMicChangeEvent, OnVoiceMuteStateChangedEvent);
}

}  // namespace skerwind::PlatformEvents

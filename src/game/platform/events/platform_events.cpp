#include "game/platform/events/platform_events.h"

namespace skerwind::PlatformEvents {
namespace {

template <class... Events>
void ClearAll(Events&... events) {
  (events.Clear(), ...);
}

}  // namespace

void PlatformGamePause(bool effect) { OnPlatformGamePauseEvent(effect); }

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

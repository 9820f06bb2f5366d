/*
 * Defines the events through which platform changes reach the rest of the game: saves, users,
 * online checks, invites, lobbies and voice. They are plain shared objects that others subscribe
 * to and raise directly. Only the pause event has a function here that raises it, because pausing
 * must also block input. FlushEvents drops the handlers of a chosen part of the events.
 */
#include "game/platform/events/platform_events.h"

#include "engine/canvas/events/event_system.h"
#include "game/input/menus/ui_manager.h"

namespace skerwind::PlatformEvents {

VoidEvent OnGameSetup;
VoidEvent OnPlatformInitializedEvent;
VoidEvent OnPlatformLoadUnblockedEvent;
BoolEvent OnPlatformGamePauseEvent;
VoidEvent OnSystemWaking;
VoidEvent OnSaveLocalStartedEvent;
FilesEvent OnSaveLocalFilesCompleteEvent;
VoidEvent OnSaveLocalCompleteEvent;
VoidEvent OnLoadLocalStartedEvent;
SharedEvent<const std::string&, const SharedBytes&> OnOffMainThreadDataLoaded;
FilesEvent OnLoadLocalFilesCompleteEvent;
VoidEvent OnLoadLocalCompleteEvent;
BoolEvent OnSaveLoadFailEvent;
BoolEvent OnMainUserStateEvent;
VoidEvent OnMainUserClearedEvent;
UserChangeEvent OnLocalUserChanged;
UserEvent OnUserPictureLoadedEvent;
SharedEvent<const std::vector<BaseUserInfo>*> OnFriendsListUpdatedEvent;
UserChangeEvent OnOnlineAllowedChangeEvent;
SharedEvent<int /*controller*/> OnOnlineCheckStartedEvent;
SharedEvent<int /*controller*/, TryOnlineResult> OnOnlineCheckCompleteEvent;
VoidEvent OnOnlineConnectionLost;
SharedEvent<const std::string& /*ip*/, int /*port*/, const std::string& /*password*/>
    OnJoinGameEvent;
VoidEvent OnReceivedGameInviteEvent;
VoidEvent OnUsedGameInviteEvent;
UserMessageEvent OnReceivedUserMessageEvent;
VoidEvent OnReceivedLobbyInviteEvent;
VoidEvent OnUsedLobbyInviteEvent;
VoidEvent OnLobbyCreatingEvent;
ErrorCodeEvent OnLobbyCreationFailedEvent;
VoidEvent OnLobbyJoiningEvent;
ErrorCodeEvent OnLobbyJoiningFailedEvent;
VoidEvent OnLobbyJoinedEvent;
VoidEvent OnLobbyHostEvent;
UserEvent OnLobbyNewHostEvent;
UserEvent OnLobbyUserJoinedEvent;
UserEvent OnLobbyUserLeftEvent;
VoidEvent OnLobbyDataUpdatedEvent;
VoidEvent OnLobbyLeavingEvent;
VoidEvent OnLobbyLeftEvent;
MessageEvent OnReceivedLobbyHostMessageEvent;
UserMessageEvent OnReceivedLobbyClientMessageEvent;
UserMessageEvent OnReceivedLobbyUserMessageEvent;
UserBoolEvent OnVoiceActiveStateChangedEvent;
BoolEvent OnVoiceMicChangeEvent;
UserBoolEvent OnVoiceMuteStateChangedEvent;

namespace {

// The pack lets one call take events of different types. They come by reference, since clearing
// copies would leave the real handlers in place.
template <class... Events>
void ClearAll(Events&... events) {
  (events.Clear(), ...);
}

}  // namespace

void PlatformGamePause(bool effect) {
  // Both blocks are set before the event is raised, so handlers already see input blocked or
  // released. The flags don't count: after two calls with true, a single false releases input.
  EventSystem::systemBlocked = effect;
  // The menus may not exist yet, in which case only the event system is blocked.
  if (const Ref<UIManager> menus = UIManager::Instance()) menus->blockUIInput = effect;
  OnPlatformGamePauseEvent(effect);
}

void FlushEvents() {
  // Only the events named in this function lose their handlers. Others, such as OnGameSetup,
  // OnPlatformInitializedEvent and OnMainUserStateEvent, keep theirs, so a new event survives a
  // flush unless it is added here.
  ClearAll(OnPlatformGamePauseEvent, OnUserPictureLoadedEvent);
  // The two events that report the files of a finished save or load are not in this group and keep
  // their handlers.
  ClearAll(OnSaveLocalStartedEvent, OnSaveLocalCompleteEvent, OnLoadLocalStartedEvent,
           OnLoadLocalCompleteEvent, OnSaveLoadFailEvent);
  ClearAll(OnOnlineAllowedChangeEvent, OnOnlineConnectionLost, OnJoinGameEvent,
           OnReceivedGameInviteEvent, OnReceivedUserMessageEvent);
  // This covers a lobby once it is joined; the events for creating, joining, leaving and failing
  // keep their handlers.
  ClearAll(OnReceivedLobbyInviteEvent, OnLobbyJoinedEvent, OnLobbyHostEvent, OnLobbyNewHostEvent,
           OnLobbyUserJoinedEvent, OnLobbyUserLeftEvent, OnLobbyDataUpdatedEvent, OnLobbyLeftEvent,
           OnReceivedLobbyHostMessageEvent, OnReceivedLobbyClientMessageEvent,
           OnReceivedLobbyUserMessageEvent);
  ClearAll(OnVoiceActiveStateChangedEvent, OnVoiceMicChangeEvent, OnVoiceMuteStateChangedEvent);
}

}  // namespace skerwind::PlatformEvents

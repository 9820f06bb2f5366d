#pragma once

#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/shared_event.h"
#include "game/platform/core/online_types.h"

namespace skerwind {

class DataReader;

using FileNames = std::vector<std::string>;

/// How the platform layer tells the game what has happened. Listeners run at once on the raising
/// thread, which is the main thread unless an event says otherwise.
/// The events themselves live in platform_events.cpp, so that no includer registers them again.
namespace PlatformEvents {

using VoidEvent = SharedEvent<>;
using BoolEvent = SharedEvent<bool>;
using FilesEvent = SharedEvent<const FileNames&>;
using UserEvent = SharedEvent<const BaseUserInfo&>;
using UserBoolEvent = SharedEvent<const BaseUserInfo&, bool>;
using UserChangeEvent = SharedEvent<int /*slot*/, int /*localUserID*/, bool /*joined*/>;
using ErrorCodeEvent = SharedEvent<ErrorCode>;
/// All listeners of one raise share the reader, and so its position.
using MessageEvent = SharedEvent<DataReader&>;
using UserMessageEvent = SharedEvent<const BaseUserInfo&, DataReader&>;

// The run of the game.

extern VoidEvent OnGameSetup;
extern VoidEvent OnPlatformInitializedEvent;
extern VoidEvent OnPlatformLoadUnblockedEvent;
/// A system message began (true) or ceased to cover the game.
extern BoolEvent OnPlatformGamePauseEvent;
extern VoidEvent OnSystemWaking;

// Storage. The events with names come just before those without, and both before the storage is
// ready again: what their listeners ask of it is held until then.

extern VoidEvent OnSaveLocalStartedEvent;
extern FilesEvent OnSaveLocalFilesCompleteEvent;
extern VoidEvent OnSaveLocalCompleteEvent;
extern VoidEvent OnLoadLocalStartedEvent;
/// For each file that was read, on the thread that read it.
extern SharedEvent<const std::string&, const SharedBytes&> OnOffMainThreadDataLoaded;
/// Names every file that was asked for, whether or not it exists.
extern FilesEvent OnLoadLocalFilesCompleteEvent;
extern VoidEvent OnLoadLocalCompleteEvent;
/// The player gave up on a failed save (true) or load.
extern BoolEvent OnSaveLoadFailEvent;

// Users.

/// The main user joined (true) or was lost.
extern BoolEvent OnMainUserStateEvent;
extern VoidEvent OnMainUserClearedEvent;
extern UserChangeEvent OnLocalUserChanged;
extern UserEvent OnUserPictureLoadedEvent;
/// Null when the platform keeps no list of friends.
extern SharedEvent<const std::vector<BaseUserInfo>*> OnFriendsListUpdatedEvent;

// Going online.

extern UserChangeEvent OnOnlineAllowedChangeEvent;
extern SharedEvent<int /*controller*/> OnOnlineCheckStartedEvent;
extern SharedEvent<int /*controller*/, TryOnlineResult> OnOnlineCheckCompleteEvent;
extern VoidEvent OnOnlineConnectionLost;
extern SharedEvent<const std::string& /*ip*/, int /*port*/, const std::string& /*password*/>
    OnJoinGameEvent;
extern VoidEvent OnReceivedGameInviteEvent;
extern VoidEvent OnUsedGameInviteEvent;
extern UserMessageEvent OnReceivedUserMessageEvent;

// Lobbies.

extern VoidEvent OnReceivedLobbyInviteEvent;
extern VoidEvent OnUsedLobbyInviteEvent;
extern VoidEvent OnLobbyCreatingEvent;
extern ErrorCodeEvent OnLobbyCreationFailedEvent;
extern VoidEvent OnLobbyJoiningEvent;
extern ErrorCodeEvent OnLobbyJoiningFailedEvent;
extern VoidEvent OnLobbyJoinedEvent;
extern VoidEvent OnLobbyHostEvent;
extern UserEvent OnLobbyNewHostEvent;
extern UserEvent OnLobbyUserJoinedEvent;
extern UserEvent OnLobbyUserLeftEvent;
extern VoidEvent OnLobbyDataUpdatedEvent;
extern VoidEvent OnLobbyLeavingEvent;
extern VoidEvent OnLobbyLeftEvent;
extern MessageEvent OnReceivedLobbyHostMessageEvent;
extern UserMessageEvent OnReceivedLobbyClientMessageEvent;
extern UserMessageEvent OnReceivedLobbyUserMessageEvent;

// Voice. The first two come on whichever thread starts or stops the recording.

extern UserBoolEvent OnVoiceActiveStateChangedEvent;
extern BoolEvent OnVoiceMicChangeEvent;
extern UserBoolEvent OnVoiceMuteStateChangedEvent;

/// Blocks or frees the menus' input, and then raises `OnPlatformGamePauseEvent`.
void PlatformGamePause(bool effect);

// What the back ends call to raise the others. These can only raise.

inline const auto& GameSetup = OnGameSetup;
inline const auto& PlatformInitialized = OnPlatformInitializedEvent;
inline const auto& PlatformLoadUnblocked = OnPlatformLoadUnblockedEvent;
inline const auto& SystemWake = OnSystemWaking;
inline const auto& SaveLocalStarted = OnSaveLocalStartedEvent;
inline const auto& SaveLocalFilesCompleteEvent = OnSaveLocalFilesCompleteEvent;
inline const auto& SaveLocalComplete = OnSaveLocalCompleteEvent;
inline const auto& LoadLocalStarted = OnLoadLocalStartedEvent;
inline const auto& OffMainThreadDataLoaded = OnOffMainThreadDataLoaded;
inline const auto& LoadLocalFilesComplete = OnLoadLocalFilesCompleteEvent;
inline const auto& LoadLocalComplete = OnLoadLocalCompleteEvent;
inline const auto& SaveLoadFail = OnSaveLoadFailEvent;
inline const auto& MainUserState = OnMainUserStateEvent;
inline const auto& MainUserCleared = OnMainUserClearedEvent;
inline const auto& LocalUserChanged = OnLocalUserChanged;
inline const auto& UserPictureLoaded = OnUserPictureLoadedEvent;
inline const auto& FriendsListUpdated = OnFriendsListUpdatedEvent;
inline const auto& OnlineAllowedChange = OnOnlineAllowedChangeEvent;
inline const auto& OnlineCheckStarted = OnOnlineCheckStartedEvent;
inline const auto& OnlineCheckComplete = OnOnlineCheckCompleteEvent;
inline const auto& OnlineConnectionLost = OnOnlineConnectionLost;
inline const auto& JoinGame = OnJoinGameEvent;
inline const auto& ReceivedGameInvite = OnReceivedGameInviteEvent;
inline const auto& UsedGameInviteEvent = OnUsedGameInviteEvent;
inline const auto& ReceivedUserMessage = OnReceivedUserMessageEvent;
inline const auto& ReceivedLobbyInvite = OnReceivedLobbyInviteEvent;
inline const auto& UsedLobbyInviteEvent = OnUsedLobbyInviteEvent;
inline const auto& LobbyCreating = OnLobbyCreatingEvent;
inline const auto& LobbyCreationFailed = OnLobbyCreationFailedEvent;
inline const auto& LobbyJoining = OnLobbyJoiningEvent;
inline const auto& LobbyJoiningFailed = OnLobbyJoiningFailedEvent;
inline const auto& LobbyJoined = OnLobbyJoinedEvent;
inline const auto& LobbyHost = OnLobbyHostEvent;
inline const auto& LobbyNewHost = OnLobbyNewHostEvent;
inline const auto& LobbyUserJoined = OnLobbyUserJoinedEvent;
inline const auto& LobbyUserLeft = OnLobbyUserLeftEvent;
inline const auto& LobbyDataUpdated = OnLobbyDataUpdatedEvent;
inline const auto& LobbyLeaving = OnLobbyLeavingEvent;
inline const auto& LobbyLeft = OnLobbyLeftEvent;
inline const auto& ReceivedLobbyHostMessage = OnReceivedLobbyHostMessageEvent;
inline const auto& ReceivedLobbyClientMessage = OnReceivedLobbyClientMessageEvent;
inline const auto& ReceivedLobbyUserMessage = OnReceivedLobbyUserMessageEvent;
inline const auto& VoiceActiveStateChanged = OnVoiceActiveStateChangedEvent;
inline const auto& VoiceMicChange = OnVoiceMicChangeEvent;
inline const auto& VoiceMuteStateChanged = OnVoiceMuteStateChangedEvent;

/// Drops the listeners of the events that belong to one sitting, and keeps those of start-up, of
/// the main user and of the files that are under way.
void FlushEvents();

}  // namespace PlatformEvents
}  // namespace skerwind

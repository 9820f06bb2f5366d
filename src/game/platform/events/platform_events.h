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

inline VoidEvent OnGameSetup;
inline VoidEvent OnPlatformInitializedEvent;
inline VoidEvent OnPlatformLoadUnblockedEvent;
/// A system message began (true) or ceased to cover the game.
inline BoolEvent OnPlatformGamePauseEvent;
inline VoidEvent OnSystemWaking;

// Storage. The events with names come just before those without, and both before the storage is
// ready again: what their listeners ask of it is held until then.

inline VoidEvent OnSaveLocalStartedEvent;
inline FilesEvent OnSaveLocalFilesCompleteEvent;
inline VoidEvent OnSaveLocalCompleteEvent;
inline VoidEvent OnLoadLocalStartedEvent;
/// For each file that was read, on the thread that read it.
inline SharedEvent<const std::string&, const SharedBytes&> OnOffMainThreadDataLoaded;
/// Names every file that was asked for, whether or not it exists.
inline FilesEvent OnLoadLocalFilesCompleteEvent;
inline VoidEvent OnLoadLocalCompleteEvent;
/// The player gave up on a failed save (true) or load.
inline BoolEvent OnSaveLoadFailEvent;

// Users.

/// The main user joined (true) or was lost.
inline BoolEvent OnMainUserStateEvent;
inline VoidEvent OnMainUserClearedEvent;
inline UserChangeEvent OnLocalUserChanged;
inline UserEvent OnUserPictureLoadedEvent;
/// Null when the platform keeps no list of friends.
inline SharedEvent<const std::vector<BaseUserInfo>*> OnFriendsListUpdatedEvent;

// Going online.

inline UserChangeEvent OnOnlineAllowedChangeEvent;
inline SharedEvent<int /*controller*/> OnOnlineCheckStartedEvent;
inline SharedEvent<int /*controller*/, TryOnlineResult> OnOnlineCheckCompleteEvent;
inline VoidEvent OnOnlineConnectionLost;
inline SharedEvent<const std::string& /*ip*/, int /*port*/, const std::string& /*password*/>
    OnJoinGameEvent;
inline VoidEvent OnReceivedGameInviteEvent;
inline VoidEvent OnUsedGameInviteEvent;
inline UserMessageEvent OnReceivedUserMessageEvent;

// Lobbies.

inline VoidEvent OnReceivedLobbyInviteEvent;
inline VoidEvent OnUsedLobbyInviteEvent;
inline VoidEvent OnLobbyCreatingEvent;
inline ErrorCodeEvent OnLobbyCreationFailedEvent;
inline VoidEvent OnLobbyJoiningEvent;
inline ErrorCodeEvent OnLobbyJoiningFailedEvent;
inline VoidEvent OnLobbyJoinedEvent;
inline VoidEvent OnLobbyHostEvent;
inline UserEvent OnLobbyNewHostEvent;
inline UserEvent OnLobbyUserJoinedEvent;
inline UserEvent OnLobbyUserLeftEvent;
inline VoidEvent OnLobbyDataUpdatedEvent;
inline VoidEvent OnLobbyLeavingEvent;
inline VoidEvent OnLobbyLeftEvent;
inline MessageEvent OnReceivedLobbyHostMessageEvent;
inline UserMessageEvent OnReceivedLobbyClientMessageEvent;
inline UserMessageEvent OnReceivedLobbyUserMessageEvent;

// Voice. The first two come on whichever thread starts or stops the recording.

inline UserBoolEvent OnVoiceActiveStateChangedEvent;
inline BoolEvent OnVoiceMicChangeEvent;
inline UserBoolEvent OnVoiceMuteStateChangedEvent;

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

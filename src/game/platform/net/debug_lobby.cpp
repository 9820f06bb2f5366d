/*
 * Plays a lobby's life through four flags and steps queued for later updates. CreateLobby queues
 * FinishCreating, which enters the lobby and raises the events in order; LeaveLobby queues two
 * steps, the second of which starts a new lobby if one was asked for meanwhile. Messages take the
 * same queue, so a send returns before its event arrives. Lobby data live in a map that each new
 * lobby empties.
 */
#include "game/platform/net/debug_lobby.h"

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/events/platform_events.h"
#include "game/platform/net/data_reader.h"

namespace skerwind {
namespace {

constexpr int kUserImageSize = 32;

}  // namespace

DECLARE(DebugLobby) {}
DECLARE(AndroidDebugLobby) {}
DECLARE(iOSDebugLobby) {}

void DebugLobby::OnCreate() { manager = sceneObject->GetComponent<BasePlatformManager>().Get(); }

BaseUserInfo DebugLobby::LocalUser() const {
  return manager ? manager->GetUserBaseInfo() : BaseUserInfo();
}

void DebugLobby::Later(std::function<void()> step) {
  BasePlatformManager::AddToNextUpdate(Action<>(this, std::move(step)));
}

void DebugLobby::CreateLobby() {
  if (leavingLobby) {
    // Kept until LeaveStepTwo, so a request made while leaving is served afterwards.
    wantsNewLobby = true;
    return;
  }
  if (inLobby || joiningLobby) return;
  // Bars a second create in the gap before FinishCreating sets inLobby.
  joiningLobby = true;
  PlatformEvents::LobbyCreating();
  Later([this] { FinishCreating(); });
}

void DebugLobby::FinishCreating() {
  // Set before the events, so that a handler asking IsInLobby gets true.
  inLobby = true;
  joiningLobby = false;
  PlatformEvents::LobbyNewHost(LocalUser());
  PlatformEvents::LobbyUserJoined(LocalUser());
  PlatformEvents::LobbyJoined();
  lobbyData.clear();
  PlatformEvents::LobbyHost();
  if (leavingLobby) LeaveLobby();
}

void DebugLobby::LeaveLobby() {
  // A lobby still being created has not been entered yet, so leaving it does nothing.
  if (!inLobby || leavingLobby) return;
  leavingLobby = true;
  PlatformEvents::LobbyLeaving();
  // Cleared only after LobbyLeaving is raised, since GetLobbyData gives nothing once this is
  // false.
  inLobby = false;
  joiningLobby = false;
  Later([this] { LeaveStepOne(); });
}

void DebugLobby::LeaveStepOne() {
  PlatformEvents::LobbyLeft();
  Later([this] { LeaveStepTwo(); });
}

void DebugLobby::LeaveStepTwo() {
  leavingLobby = false;
  // With a new lobby waiting, the queued steps after LeaveLobby are LeaveStepOne, this one,
  // CreateLobby and FinishCreating: four in all.
  if (std::exchange(wantsNewLobby, false)) Later([this] { CreateLobby(); });
}

bool DebugLobby::GetLobbyData(const std::string& dataKey, std::string& dataOut) const {
  const auto found = lobbyData.find(dataKey);
  // Outside a lobby or for an unknown key the caller gets an empty string, not its old value.
  dataOut = inLobby && found != lobbyData.end() ? found->second : std::string();
  return false;
}

bool DebugLobby::SetLobbyData(const std::string& dataKey, const std::string& dataIn) {
  if (inLobby) lobbyData[dataKey] = dataIn;
  return false;
}

void DebugLobby::SendLobbyData() {
  if (inLobby) PlatformEvents::LobbyDataUpdated();
}

bool DebugLobby::GetLobbyInfo(LobbyInformation& info) const {
  info.host.Blank();
  info.maxSlots = 0;
  if (inLobby) {
    info.host = LocalUser();
    info.maxSlots = 1;
  }
  info.lobbyType = LOBBY_TYPE::PRIVATE;
  return false;
}

bool DebugLobby::GetLobbyUser(int index, BaseUserInfo& user) const {
  if (index == 0) user = LocalUser();
  return false;
}

Ref<PixelTexture> DebugLobby::GetLobbyUserImage(const BaseUserInfo&) const {
  return PixelTexture::Create(kUserImageSize, kUserImageSize);
}

bool DebugLobby::SendLobbyMessage(const BaseUserInfo& userInfo, PlatformMessageBase& message) {
  if (!(userInfo == LocalUser())) return false;
  SendLobbyMessage(message);
  return true;
}

bool DebugLobby::SendLobbyMessage(PlatformMessageBase& message) {
  if (!inLobby) return false;
  // The bytes are taken now; the reader is made when the message arrives.
  const DataStream::Buffer bytes = std::make_shared<Bytes>(message.CopyMessage());
  switch (message.MessageType()) {
    case MessageTypes::LOBBY_CLIENT_MESSAGE:
      Later([this, bytes] {
        DataReader reader(bytes, true);
        PlatformEvents::ReceivedLobbyClientMessage(LocalUser(), reader);
      });
      break;
    case MessageTypes::LOBBY_HOST_MESSAGE:
      Later([this, bytes] {
        // The lobby may have been left since the message was sent.
        if (!inLobby) return;
        DataReader reader(bytes, true);
        PlatformEvents::ReceivedLobbyHostMessage(reader);
      });
      break;
    default:
      Later([this, bytes] {
        if (!inLobby) return;
        DataReader reader(bytes, true);
        PlatformEvents::ReceivedLobbyUserMessage(LocalUser(), reader);
      });
      break;
  }
  return true;
}

bool DebugLobby::UserIsInLobby(const BaseUserInfo& user) const { return user == LocalUser(); }

bool DebugLobby::UserIsLobbyHost(const BaseUserInfo& user) const { return user == LocalUser(); }

}  // namespace skerwind

#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/gfx/texture.h"
#include "game/platform/core/online_types.h"
#include "game/platform/net/platform_message_base.h"

namespace skerwind {

class BasePlatformManager;

/// A lobby on this device alone, for lobby code to run its whole cycle without an online service.
/// The local user is its only member and its host; its data stay here; every message sent comes
/// back to the local user one update later through the lobby events. Needs the platform manager
/// on its object. Main thread only.
class DebugLobby : public Component {
 public:
  REFLECT(DebugLobby, Component);

  void OnCreate() override;

  bool IsInLobby() const { return inLobby; }
  bool IsLobbyHost() const { return inLobby; }
  bool IsJoiningLobby() const { return false; }
  int TotalInLobby() const { return inLobby ? 1 : 0; }

  void CreateLobby();
  void LeaveLobby();

  // These answer false even when they succeed.
  bool GetLobbyData(const std::string& dataKey, std::string& dataOut) const;
  bool SetLobbyData(const std::string& dataKey, const std::string& dataIn);
  bool GetLobbyInfo(LobbyInformation& info) const;
  bool GetLobbyUser(int index, BaseUserInfo& user) const;

  void SendLobbyData();
  /// A blank 32 by 32 picture, which the caller owns.
  Ref<PixelTexture> GetLobbyUserImage(const BaseUserInfo& info) const;

  /// False for anyone but the local user.
  bool SendLobbyMessage(const BaseUserInfo& userInfo, PlatformMessageBase& message);
  /// False outside a lobby.
  bool SendLobbyMessage(PlatformMessageBase& message);

  bool UserIsInLobby(const BaseUserInfo& user) const;
  bool UserIsLobbyHost(const BaseUserInfo& user) const;

 private:
  BaseUserInfo LocalUser() const;
  void Later(std::function<void()> step);
  void FinishCreating();
  void LeaveStepOne();
  void LeaveStepTwo();

  bool inLobby = false;
  bool joiningLobby = false;
  bool leavingLobby = false;
  bool wantsNewLobby = false;
  BasePlatformManager* manager = nullptr;
  std::map<std::string, std::string> lobbyData;
};

/// The debug lobby of Android builds.
class AndroidDebugLobby : public DebugLobby {
 public:
  REFLECT(AndroidDebugLobby, DebugLobby);
};

/// The debug lobby of iOS builds.
class iOSDebugLobby : public DebugLobby {
 public:
  REFLECT(iOSDebugLobby, DebugLobby);
};

}  // namespace skerwind

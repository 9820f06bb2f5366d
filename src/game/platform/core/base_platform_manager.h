#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/platform/events/platform_events.h"

namespace engine {
class Texture;
}

namespace skerwind {

class PlatformMessageBase;

/// The game's one way to the platform: files, users, achievements, presence, system messages and
/// online play. Every service has a harmless default, and a concrete manager replaces those that
/// its platform offers. An answer that comes as an event never comes inside the call that asked.
class BasePlatformManager : public Component {
 public:
  REFLECT(BasePlatformManager, Component);

  /// The maker's web page, which also serves as store, forum and support page.
  std::string webAddress = "https://skerwind.example";

  /// Raised by `StartGame`, just before `PlatformEvents::OnGameSetup`.
  SharedEvent<> OnPreGameStart;

  /// Null before the platform is set up and after `Shutdown`. Any thread may ask.
  static BasePlatformManager* Instance();

  static bool Initialized();
  /// Each `true` raises `PlatformEvents::OnPlatformInitializedEvent`.
  static void SetInitialized(bool value);

  /// True from `StartGame` until `StopGame`.
  static bool GameSetup();
  static void StartGame();
  static void StopGame();

  /// Runs `action` on the main thread in the manager's next update, after those added before it.
  /// Any thread may call this. Without a manager the action is dropped and the result is false.
  static bool AddToNextUpdate(Action<> action);

  // The profile is not loaded while any blocker is registered.
  void AddBlocker(std::string key);
  void RemoveBlocker(std::string_view key);
  bool IsLoadBlocked() const { return !blockers.empty(); }

  /// The game is ending, so there is no player to ask.
  bool IsQuitting() const { return quitting; }
  virtual void Shutdown();

  std::string Key() const { return GetKey(); }
  virtual std::string GetKey() const = 0;
  virtual std::string GetServerPlatformKey() const = 0;

  // Storage; `BaseStorage` explains each operation.

  /// Settles which storage serves until the next call. The profile calls it as it starts to reload.
  virtual void ChooseStorage() {}
  /// No save or load is running, waiting, or waiting for the player's answer.
  virtual bool IsStorageReady() const { return true; }
  virtual bool StorageDisabled() const { return true; }
  virtual void SetStorageDisabled(bool value) {}
  virtual bool IsLocalSaving() const { return false; }
  virtual bool IsLocalLoading() const { return false; }
  virtual std::optional<FileNames> Loaded() const { return std::nullopt; }
  virtual int Loaded(const std::string& file) const { return 0; }
  virtual int Load(const std::string& file, SharedBytes& data, bool copy, bool safe) const;
  virtual int Load(const std::string& file, std::string& text, bool safe) const { return 0; }
  virtual bool Save(const std::string& file, SharedBytes data, int size, bool copy, bool safe) {
    return true;
  }
  virtual bool Save(const std::string& file, std::string_view text, bool safe) { return true; }
  virtual void SendSavedData() {}
  virtual void LoadSavedData(const std::optional<FileNames>& files);
  virtual void ForgetFile(const std::string& file) {}

  // Users.

  virtual BaseUserInfo GetUserBaseInfo() const = 0;
  /// Negative when there is no main user.
  virtual int MainUserID() const { return 0; }
  virtual bool MainUserSignedIn() const { return true; }
  virtual int MainController() const { return -1; }
  virtual uint64_t GetUserID() const { return 0; }
  virtual std::string GetUserName() const { return {}; }
  virtual std::string GetUserName(int controller) const { return {}; }
  virtual uint64_t GetUserOnlineID(int controller) const { return GetUserID(); }
  virtual void OpenUserProfile(const BaseUserInfo& user) {}
  /// Whether users come and go while the game runs.
  virtual bool DynamicUsers() const { return false; }
  virtual bool UserJoined(int controller) { return true; }
  virtual void UserLeave(int controller) {}
  virtual bool UserActive(int controller) const { return true; }
  virtual int UserLocalID(int controller) const { return controller; }
  virtual int MaxLocalPlayers() const { return kMaxLocalPlayers; }
  virtual void ClearMainUser() { StopGame(); }
  virtual void SignIn(bool silent) {}
  virtual void SignOut() {}
  virtual bool SetToLocalUserImage(int localID, Ref<Texture>& texture) { return true; }
  virtual bool SetToUserImage(const BaseUserInfo& user, Ref<Texture>& texture) { return true; }
  virtual bool UpdateFriendsList();
  virtual const std::vector<BaseUserInfo>* FriendsList() const { return nullptr; }
  virtual bool SetControllerColour(int controller, Color colour) { return false; }
  virtual bool IsSelectInverted() const { return false; }

  // Presence. An empty key means none.

  virtual void SetRichPresenceDetails(std::string_view key,
                                      const std::vector<std::string>& parameters) {}
  virtual void SetRichPresenceStatus(std::string_view key) {}
  virtual void SetRichPresenceLargeImage(std::string_view key) {}
  virtual void SetRichPresenceSmallImage(std::string_view key) {}
  virtual void SendRichPresence() {}
  void ClearPresence();

  // Achievements and statistics.

  virtual void UnlockAchievement(std::string_view name) {}
  virtual bool IsAchievementUnlocked(std::string_view name) const { return false; }
  /// True when all are; empty names are skipped.
  bool IsAchievementUnlocked(const std::vector<std::string>& names) const;
  virtual void ShowAchievementsUI() {}
  virtual void IncrementStatistic(std::string_view name, float amount) {}
  virtual void SetStatistic(std::string_view name, float value) {}
  virtual float GetStatistic(std::string_view name) const { return 0; }

  // Web pages.

  virtual void ShowWebsite(std::string_view address);
  virtual void ShowGameStore() { ShowWebsite(webAddress); }
  virtual void ShowGameForum() { ShowWebsite(webAddress); }
  virtual void ShowGameSupport() { ShowWebsite(webAddress); }

  // System messages. The body is shown as it is; the result says whether it could be.

  virtual bool ShowSystemMessageYESNO(std::string body, Action<> yes, Action<> no) { return false; }
  virtual bool ShowSystemMessageOK(std::string body, Action<> action) { return false; }
  virtual bool IsShowingMessage() const { return false; }
  virtual bool GUIActive() const { return false; }

  // Going online.

  virtual bool IsOnlineAllowed() const { return true; }
  virtual void UpdateOnlinePermistion(int controller);
  virtual TryOnlineResult TryToGoOnline(bool showMessage) { return TryOnlineResult::PASS; }
  virtual TryOnlineResult TryToGoOnline(int controller, bool showMessage) {
    return TryOnlineResult::PASS;
  }
  virtual bool ShowOnlineFailReason(int controller) { return false; }
  virtual void OnlineUpdate() {}
  virtual void SetOnlineState(int controller, bool active) {}
  virtual void StartedPlayingWith(const BaseUserInfo& user) {}
  virtual void StoppedPlayingWith(const BaseUserInfo& user) {}
  virtual void JoinedServer(std::string_view address, uint16_t port) {}
  virtual void LeftServer() {}

  // Lobbies.

  virtual LobbyId CurrentLobbyID() const { return {}; }
  virtual bool IsInLobby() const { return false; }
  virtual bool IsLobbyHost() const { return false; }
  virtual bool IsJoiningLobby() const { return false; }
  virtual void CreateLobby(LOBBY_TYPE type, uint32_t maxSlots) {}
  virtual void LeaveLobby() {}
  virtual void JoinLobby(const LobbyId& lobby) {}
  virtual std::optional<std::string> GetLobbyData(std::string_view key) const { return {}; }
  virtual bool SetLobbyData(std::string_view key, std::string_view value) { return false; }
  virtual void SendLobbyData() {}
  virtual BaseUserInfo LobbyHost() const { return {}; }
  virtual bool GetLobbyInfo(LobbyInformation& info) const;
  virtual int TotalInLobby() const { return 0; }
  virtual bool GetLobbyUser(int index, BaseUserInfo& user) const { return false; }
  virtual bool LobbyKickUser(const BaseUserInfo& user) { return false; }
  virtual bool HasLobbyInvite() const { return false; }
  virtual std::string LobbyInviteHostName() const { return {}; }
  virtual bool JoinInviteLobby() { return false; }
  virtual bool ShowPlatformLobbyMenu() { return false; }
  virtual bool SendLobbyMessage(const BaseUserInfo& user, PlatformMessageBase& message) {
    return false;
  }
  virtual bool SendLobbyMessage(PlatformMessageBase& message) { return false; }
  virtual bool UserIsInLobby(const BaseUserInfo& user) const { return false; }
  virtual bool UserIsLobbyHost(const BaseUserInfo& user) const { return false; }
  virtual void GuestJoin(int localID) {}
  virtual void GuestLeave(int localID) {}
  virtual bool InviteUserToLobby(const BaseUserInfo& user) { return false; }

  // Voice.

  virtual bool VoiceEnabled() const { return false; }
  virtual void SetVoiceEnabled(bool value) {}
  virtual float DefaultVoiceVolume() const { return 1; }
  virtual void SetDefaultVoiceVolume(float volume) {}
  virtual bool DefaultVoiceMute() const { return true; }
  virtual void SetDefaultVoiceMute(bool mute) {}
  virtual void AddVoiceConnection(const BaseUserInfo& user) {}
  virtual void RemoveVoiceConnection(const BaseUserInfo& user) {}
  virtual void ClearVoiceConectionsClear() {}
  virtual bool VoiceActive() const { return false; }
  virtual void StartVoice() {}
  virtual void StopVoice() {}
  virtual void SetVoiceMuted(const BaseUserInfo& user, bool mute) {}
  virtual bool GetVoiceMuted(const BaseUserInfo& user) const { return false; }
  virtual void SetVoiceMutes(bool mute) {}
  virtual void SetVoiceVolumes(float volume) {}
  virtual float GetVoiceVolume(const BaseUserInfo& user) const { return 1; }
  virtual void SetVoiceVolume(const BaseUserInfo& user, float volume) {}

  // Messages between players.

  virtual bool SendMessage(const BaseUserInfo& user, PlatformMessageBase& message, bool reliable) {
    return false;
  }
  virtual bool MessageConnectionReady(const BaseUserInfo& user) const { return false; }
  virtual void MessageStartConnecting(const BaseUserInfo& user) {}
  virtual void MessageDiconnect(const BaseUserInfo& user) {}
  virtual void MessageDiconnectAll() {}

  /// Registers this manager unless there is one already. Subclasses call it first.
  void OnCreate() override;
  void Update() final;
  void OnDestroy() override { Shutdown(); }

 protected:
  /// Each frame, before the queued actions and under their lock.
  virtual void PlatformUpdate() {}

  /// Called over and over while quitting waits for saves, when there are no frames any more.
  virtual void KeepServicesAnswering() {}

  /// Set by the manager that has set its platform's service up. No second one may.
  static bool InitializedPlatformAPI();
  static void MarkPlatformAPIInitialized();

 private:
  static constexpr int kMaxLocalPlayers = 8;

  void RecheckBlockComplete();
  void OnQuit();
  void FinishQueuedSaves();

  std::vector<Action<>> callNextUpdate;
  std::vector<std::string> blockers;
  bool unblockPending = false;
  bool quitting = false;
};

}  // namespace skerwind

#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "game/platform/core/base_user_info.h"
#include "game/platform/glue/requests.h"
#include "game/platform/net/voice_connection.h"

namespace skerwind {

class BasePlatformManager;

/// The half of voice chat that every platform shares: one connection for each remote user, with
/// volumes, mutes, a switch for the whole chat and a worker thread. A platform's manager derives
/// from it to record, send and decode; this half alone records and sends nothing. What throws
/// inside a locked section reaches the caller once the lock is let go.
class BaseVoiceManager : public Component {
 public:
  REFLECT(BaseVoiceManager, Component);

  ~BaseVoiceManager() override;

  void OnCreate() override;
  void OnDestroy() override;

  // Connections. Main thread.
  void ConnectionAdd(uint64_t userID);
  void ConnectionRemove(uint64_t userID, bool tellThem);
  void ConnectionMute(uint64_t userID, bool setMute);
  bool ConnectionMuted(uint64_t userID) const;
  void SetVoiceMutes(bool setMute);
  void SetVoiceVolumes(float volume);
  void SetVoiceVolume(uint64_t userID, float volume);
  void SetVoiceVolume(int index, float volume);
  float GetVoiceVolume(uint64_t userID) const;
  float GetVoiceVolume(int index) const;
  std::shared_ptr<StreamingClip> GetAudioClips(uint64_t userID) const;
  std::shared_ptr<StreamingClip> GetAudioClips(int index) const;
  void ConnectionsEnd();

  /// A received voice packet, from any thread. Data for a user without a connection is dropped.
  virtual void VoiceDataMessage(uint64_t userID, std::vector<uint8_t> message, int size);
  /// Turns a packet into 16-bit samples; it may replace the array. Returns the bytes to play.
  virtual uint32_t PrepNewVoiceData(std::vector<uint8_t>& message, int size) {
    return static_cast<uint32_t>(size);
  }
  /// The user's voice has ended: the connection goes in the next update.
  void VoiceEndMessage(uint64_t userID, ByteSpan message, int size);

  bool VoiceRunning() const;
  /// A change raises the voice-state and microphone events.
  void SetVoiceRunning(bool value);
  int TotalConnectedUsers() const;
  float DefaultVolume() const;
  void SetDefaultVolume(float value);
  bool DefaultMute() const;
  void SetDefaultMute(bool value);
  bool VoipEnabled() const;
  void SetVoipEnabled(bool value);
  bool RunningThread() const;

  virtual void StartVoice() {}
  virtual void StopVoice() {}
  /// Configures a new connection, or puts another in its place.
  virtual void SetUpVoice(Ref<VoiceConnection>& connection) {}
  virtual void TellRemoving(int index) {}

  // The worker loop: `RecordAndSendVoice` about every 16 ms until told to stop.
  virtual void StartVoiceThread();
  virtual void StopVoiceThread();
  /// Returns once the loop has ended.
  virtual void WaitForVoiceThreadEnd();
  virtual void RecordAndSendVoice() {}

 protected:
  BasePlatformManager* _Manager = nullptr;
  std::vector<uint8_t> messageBuffer;  ///< For the deriving manager.

 private:
  void WorkerLoop();
  Ref<VoiceConnection> FirstOf(uint64_t userID) const;
  bool MuteWanted(bool setMute) const { return setMute || !VoipEnabled(); }

  inline static std::recursive_mutex lockBody;
  inline static std::recursive_mutex lockThread;
  bool voiceRunning = false;
  std::vector<Ref<VoiceConnection>> connectedUsers;
  float defaultVolume = 1;
  bool defaultMute = false;
  bool voipEnabled = true;
  bool runThread = false;
  bool runningThread = false;
  std::thread voiceThread;
};

}  // namespace skerwind

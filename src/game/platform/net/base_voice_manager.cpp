/*
 * Keeps one voice connection for each remote user and runs the worker loop that calls
 * RecordAndSendVoice. A packet enters through VoiceDataMessage, which finds the user's connection,
 * lets PrepNewVoiceData turn the bytes into samples and passes them to that connection. lockBody
 * guards the connections and settings, lockThread the two thread flags; both are static, so all
 * instances share them, and recursive, so a locked method can call another. ConnectionAdd does
 * nothing until _Manager is set, and OnDestroy ends the loop before it destroys the connections.
 */
#include "game/platform/net/base_voice_manager.h"

#include "engine/core/lifetime.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/events/platform_events.h"

namespace skerwind {
namespace {

constexpr auto kWorkerPause = std::chrono::milliseconds(16);

}  // namespace

DECLARE(BaseVoiceManager) {}

// A std::thread destroyed while joinable ends the program, hence the wait. Virtual calls made from
// here reach this class's versions; a deriving StopVoice gets its turn through OnDestroy.
BaseVoiceManager::~BaseVoiceManager() { WaitForVoiceThreadEnd(); }

void BaseVoiceManager::OnCreate() {
  defaultVolume = 1;
  _Manager = nullptr;
  ConnectionsEnd();
}

void BaseVoiceManager::OnDestroy() {
  WaitForVoiceThreadEnd();
  ConnectionsEnd();
}

Ref<VoiceConnection> BaseVoiceManager::FirstOf(uint64_t userID) const {
  std::scoped_lock lock(lockBody);
  for (const Ref<VoiceConnection>& connection : connectedUsers) {
    if (connection && connection->userID() == userID) return connection;
  }
  return {};
}

void BaseVoiceManager::ConnectionAdd(uint64_t userID) {
  std::scoped_lock lock(lockBody);
  // Without a manager there is no object to carry the component. The local user and users already
  // connected are turned away too, which keeps one entry per user.
  if (!_Manager || userID == _Manager->GetUserID() || FirstOf(userID)) return;
  if (!Requests::GetVoiceConnectionAttemptResult(BaseUserInfo(userID, _Manager->GetKey(), ""))) {
    return;
  }
  Ref<VoiceConnection> connection = _Manager->sceneObject->AddComponent<VoiceConnection>();
  // SetUpVoice may swap the connection for another, so the id, the source and the list entry are
  // all handled after it.
  SetUpVoice(connection);
  connection->SetUserID(userID);
  const Ref<AudioSource> source = connection->voiceSource;
  source->volume = defaultVolume;
  source->bypassEffects = source->bypassReverbZones = source->bypassListenerEffects = true;
  source->mute = defaultMute || !voipEnabled;
  connectedUsers.push_back(connection);
}

void BaseVoiceManager::ConnectionRemove(uint64_t userID, bool tellThem) {
  std::scoped_lock lock(lockBody);
  // The index moves on only past entries that stay, because an erase slides the next entry into i.
  // With users 7, 7, 9 and userID 7, both sevens go at i = 0 and 9 is left.
  for (size_t i = 0; i < connectedUsers.size();) {
    const Ref<VoiceConnection> connection = connectedUsers[i];
    if (!connection || connection->userID() != userID) {
      ++i;
      continue;
    }
    if (tellThem) TellRemoving(static_cast<int>(i));
    connection->DestroySource();
    Destroy(connection);
    connectedUsers.erase(connectedUsers.begin() + static_cast<ptrdiff_t>(i));
  }
}

void BaseVoiceManager::ConnectionMute(uint64_t userID, bool setMute) {
  std::scoped_lock lock(lockBody);
  if (const Ref<VoiceConnection> connection = FirstOf(userID)) {
    // MuteWanted keeps the connection muted while voice chat is off: unmuting with voipEnabled
    // false gives false || true, so true.
    connection->SetMuted(MuteWanted(setMute));
  }
}

bool BaseVoiceManager::ConnectionMuted(uint64_t userID) const {
  std::scoped_lock lock(lockBody);
  const Ref<VoiceConnection> connection = FirstOf(userID);
  return connection && connection->Muted();
}

void BaseVoiceManager::SetVoiceMutes(bool setMute) {
  std::scoped_lock lock(lockBody);
  for (const Ref<VoiceConnection>& connection : connectedUsers) {
    if (connection) connection->SetMuted(MuteWanted(setMute));
  }
}

void BaseVoiceManager::SetVoiceVolumes(float volume) {
  std::scoped_lock lock(lockBody);
  for (const Ref<VoiceConnection>& connection : connectedUsers) {
    if (connection && connection->voiceSource) connection->voiceSource->volume = volume;
  }
}

void BaseVoiceManager::SetVoiceVolume(uint64_t userID, float volume) {
  std::scoped_lock lock(lockBody);
  for (const Ref<VoiceConnection>& connection : connectedUsers) {
    if (connection && connection->userID() == userID && connection->voiceSource) {
      connection->voiceSource->volume = volume;
    }
  }
}

void BaseVoiceManager::SetVoiceVolume(int index, float volume) {
  std::scoped_lock lock(lockBody);
  if (index < 0 || static_cast<size_t>(index) >= connectedUsers.size()) return;
  if (const Ref<VoiceConnection>& connection = connectedUsers[index]; connection->voiceSource) {
    connection->voiceSource->volume = volume;
  }
}

float BaseVoiceManager::GetVoiceVolume(uint64_t userID) const {
  std::scoped_lock lock(lockBody);
  const Ref<VoiceConnection> connection = FirstOf(userID);
  return connection && connection->voiceSource ? connection->voiceSource->volume : 0;
}

float BaseVoiceManager::GetVoiceVolume(int index) const {
  std::scoped_lock lock(lockBody);
  if (index < 0 || static_cast<size_t>(index) >= connectedUsers.size()) return 0;
  const Ref<VoiceConnection>& connection = connectedUsers[index];
  return connection->voiceSource ? connection->voiceSource->volume : 0;
}

std::shared_ptr<StreamingClip> BaseVoiceManager::GetAudioClips(uint64_t userID) const {
  std::scoped_lock lock(lockBody);
  const Ref<VoiceConnection> connection = FirstOf(userID);
  return connection ? connection->voiceClip : nullptr;
}

std::shared_ptr<StreamingClip> BaseVoiceManager::GetAudioClips(int index) const {
  std::scoped_lock lock(lockBody);
  if (index < 0 || static_cast<size_t>(index) >= connectedUsers.size()) return nullptr;
  return connectedUsers[index]->voiceClip;
}

void BaseVoiceManager::ConnectionsEnd() {
  std::scoped_lock lock(lockBody);
  for (const Ref<VoiceConnection>& connection : connectedUsers) {
    if (!connection) continue;
    connection->DestroySource();
    Destroy(connection);
  }
  connectedUsers.clear();
}

void BaseVoiceManager::VoiceDataMessage(uint64_t userID, std::vector<uint8_t> message, int size) {
  std::scoped_lock lock(lockBody);
  const Ref<VoiceConnection> connection = FirstOf(userID);
  if (!connection) return;
  // PrepNewVoiceData may replace the array, so it runs before SetNewVoice reads it. The lock held
  // since the lookup keeps a removal on another thread out until both are done.
  const uint32_t length = PrepNewVoiceData(message, size);
  connection->SetNewVoice(message, length);
}

void BaseVoiceManager::VoiceEndMessage(uint64_t userID, ByteSpan, int) {
  BasePlatformManager::AddToNextUpdate(
      Action<>(this, [this, userID] { ConnectionRemove(userID, false); }));
}

bool BaseVoiceManager::VoiceRunning() const {
  std::scoped_lock lock(lockBody);
  return voiceRunning;
}

void BaseVoiceManager::SetVoiceRunning(bool value) {
  std::scoped_lock lock(lockBody);
  if (std::exchange(voiceRunning, value) == value) return;
  const BaseUserInfo user = _Manager ? _Manager->GetUserBaseInfo() : BaseUserInfo();
  PlatformEvents::VoiceActiveStateChanged(user, value);
  PlatformEvents::VoiceMicChange(value);
}

int BaseVoiceManager::TotalConnectedUsers() const {
  std::scoped_lock lock(lockBody);
  return static_cast<int>(connectedUsers.size());
}

float BaseVoiceManager::DefaultVolume() const {
  std::scoped_lock lock(lockBody);
  return defaultVolume;
}

void BaseVoiceManager::SetDefaultVolume(float value) {
  std::scoped_lock lock(lockBody);
  if (std::exchange(defaultVolume, value) != value) SetVoiceVolumes(value);
}

bool BaseVoiceManager::DefaultMute() const {
  std::scoped_lock lock(lockBody);
  return defaultMute;
}

void BaseVoiceManager::SetDefaultMute(bool value) {
  std::scoped_lock lock(lockBody);
  if (std::exchange(defaultMute, value) != value) SetVoiceMutes(value);
}

bool BaseVoiceManager::VoipEnabled() const {
  std::scoped_lock lock(lockBody);
  return voipEnabled;
}

void BaseVoiceManager::SetVoipEnabled(bool value) {
  std::scoped_lock lock(lockBody);
  // The flag is stored before SetVoiceMutes runs, because MuteWanted reads it. With the old value
  // still in place, switching on would compute false || !false and leave everyone muted.
  if (std::exchange(voipEnabled, value) == value) return;
  if (value) {
    SetVoiceMutes(false);
  } else {
    StopVoice();
    SetVoiceMutes(true);
  }
}

bool BaseVoiceManager::RunningThread() const {
  std::scoped_lock lock(lockThread);
  return runningThread;
}

void BaseVoiceManager::StartVoiceThread() {
  std::scoped_lock lock(lockThread);
  // runThread is the wish, runningThread the fact. A loop told to stop but not yet finished has
  // false and true, and a start in that gap does nothing.
  if (runThread || runningThread) return;
  // A loop that has ended left its thread to be joined; a start after it gets a new one.
  if (voiceThread.joinable()) voiceThread.join();
  runThread = true;
  runningThread = true;  // Already here, so that a wait straight after the start sees it.
  // The new thread first waits for lockThread, so it does not get past its opening lines until
  // voiceThread is assigned and this call lets go.
  voiceThread = std::thread(&BaseVoiceManager::WorkerLoop, this);
}

void BaseVoiceManager::StopVoiceThread() {
  std::scoped_lock lock(lockThread);
  StopVoice();
  runThread = false;
}

void BaseVoiceManager::WaitForVoiceThreadEnd() {
  StopVoiceThread();
  for (;;) {
    std::unique_lock lock(lockThread);
    const bool running = runningThread;
    runThread = false;
    if (!running) break;
    // The loop needs lockThread to read runThread and to clear runningThread, so joining with the
    // lock held would never finish.
    lock.unlock();
    if (voiceThread.joinable() && voiceThread.get_id() != std::this_thread::get_id()) {
      voiceThread.join();
    }
  }
  // A loop that had already ended skips the join above; its thread is still joinable and has to be
  // joined before it is destroyed.
  std::scoped_lock lock(lockThread);
  if (voiceThread.joinable() && voiceThread.get_id() != std::this_thread::get_id()) {
    voiceThread.join();
  }
}

void BaseVoiceManager::WorkerLoop() {
  {
    std::scoped_lock lock(lockThread);
    runningThread = true;
  }
  // The step comes before the check, so even a loop stopped at once calls RecordAndSendVoice one
  // time. The pause is added to the step's own time: a step of 4 ms makes a round of about 20 ms.
  // Recording and sleeping happen outside lockThread, so neither holds up a stop.
  for (;;) {
    // What escapes a step is logged, and the loop goes on.
    Guarded("recording voice", [this] { RecordAndSendVoice(); });
    bool goOn = false;
    {
      std::scoped_lock lock(lockThread);
      goOn = runThread;
    }
    std::this_thread::sleep_for(kWorkerPause);
    if (!goOn) break;
  }
  std::scoped_lock lock(lockThread);
  runningThread = false;
}

}  // namespace skerwind

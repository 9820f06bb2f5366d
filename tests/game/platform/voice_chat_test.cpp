/*
 * Tests a voice manager's connections from their making to their removal. Packets of 16-bit
 * samples go in through VoiceDataMessage, become floats in a ring held by each connection, and are
 * pulled out by the reader callback, which the tests call directly through Play. A new
 * connection's writer stands 16 samples ahead of its reader, which is why expected write positions
 * start from 16. The last test instead listens to the recorded output of the whole engine.
 */
#include <cmath>
#include <numbers>

#include "engine/audio/sound_output.h"
#include "game/platform/events/platform_events.h"
#include "game/platform/net/base_voice_manager.h"
#include "net_test_platform.h"
#include "support/engine_test.h"
#include "support/sound_measures.h"

namespace skerwind {

/// A platform's voice manager in miniature: it configures connections and counts its hooks.
class TestVoiceManager : public BaseVoiceManager {
 public:
  REFLECT(TestVoiceManager, BaseVoiceManager);

  static constexpr int kRing = 44100;  ///< A second of samples.

  void OnCreate() override {
    BaseVoiceManager::OnCreate();
    _Manager = BasePlatformManager::Instance();
  }
  void SetUpVoice(Ref<VoiceConnection>& connection) override {
    // Four bytes for each sample of the ring, 176,400 in all, which is room for one float per
    // sample.
    connection->SetVoiceBufferReadSize(kRing * 4);
    connection->voiceSampleLenght = kRing;
    connection->voiceFrequancy = 44100;
    connection->audioKey = "Voice";
  }
  void StopVoice() override { ++stops; }
  void TellRemoving(int index) override { told.push_back(index); }
  void RecordAndSendVoice() override { ++steps; }

  int stops = 0;
  std::vector<int> told;
  // The worker thread counts up while the test thread reads, so the counter has to be atomic.
  std::atomic<int> steps = 0;
};

DECLARE(TestVoiceManager) {}

namespace {

using namespace testing;
using engine::Ref;

/// Little-endian 16-bit samples.
std::vector<uint8_t> Samples(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int value : values) {
    // Masking after the shift also splits negative values rightly: -32768 becomes 0x00, 0x80 and
    // -1 becomes 0xFF, 0xFF.
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  return bytes;
}

class VoiceChat : public test::EngineTest {
 protected:
  VoiceChat() {
    platform = Make<NetTestPlatform>();
    voice = platform->sceneObject->AddComponent<TestVoiceManager>();
  }
  /// Owns the test's handlers, which end with it.
  std::shared_ptr<int> owner = std::make_shared<int>();

  // Searches the components of the platform's scene object, so a connection is found here for as
  // long as its component exists, even after the manager has stopped counting it. Gives an empty
  // reference when there is none.
  Ref<VoiceConnection> Connection(uint64_t id) {
    std::vector<Ref<VoiceConnection>> all;
    platform->sceneObject->GetComponents(all);
    for (const auto& connection : all) {
      if (connection->userID() == id) return connection;
    }
    return {};
  }

  std::vector<float> Play(uint64_t id, size_t count) {
    // Samples lie close to the range from -1 to 1, so a 9 left in the result would show a slot
    // that the callback did not fill. The user must have a connection, since the result of the
    // search is used unchecked.
    std::vector<float> out(count, 9);
    Connection(id)->OnReaderCallback(out);
    return out;
  }

  Ref<NetTestPlatform> platform;
  Ref<TestVoiceManager> voice;
};

TEST_F(VoiceChat, MakesOneConnectionForEachRemoteUserThatTheGameAllows) {
  int asked = 0;
  bool allow = true;
  Requests::VoiceConnectionAttempt.Add({owner, [&](const BaseUserInfo& user) {
                                          ++asked;
                                          EXPECT_EQ(user.PlatformKey(), "PC");
                                          return allow;
                                        }});
  // The cases build on one another, as the connections stay: user 2 must be known before the
  // second case, and the totals carry on from row to row. The game is asked neither about a user
  // who already has a connection nor about the local one.
  const struct {
    const char* name;
    uint64_t id;
    bool allow;
    int asks;
    int total;
  } cases[] = {
      {"a new user", 2, true, 1, 1},
      {"the same user again", 2, true, 0, 1},
      {"the local user", NetTestPlatform::kUserID, true, 0, 1},
      {"a user the game refuses", 3, false, 1, 1},
      {"another user", 4, true, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asked = 0;
    allow = c.allow;
    voice->ConnectionAdd(c.id);
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(voice->TotalConnectedUsers(), c.total);
  }
  const Ref<VoiceConnection> made = Connection(2);
  ASSERT_TRUE(made && made->voiceSource);
  // The clip's name joins the audioKey given in SetUpVoice with the user's id.
  EXPECT_EQ(made->voiceClip->Name(), "Voice_2");
  EXPECT_TRUE(made->voiceSource->IsPlaying());
  EXPECT_TRUE(made->voiceSource->loop);
  EXPECT_EQ(made->voiceSource->spatialBlend, 0);
  EXPECT_EQ(made->voiceSource->spread, 180);
  EXPECT_TRUE(made->voiceSource->bypassEffects && made->voiceSource->bypassReverbZones &&
              made->voiceSource->bypassListenerEffects);
}

TEST_F(VoiceChat, PlaysSixteenSilentSamplesThenWhatArrivesInOrder) {
  voice->ConnectionAdd(2);
  // Twice as many samples are asked for as the writer is ahead. The reader stops where the writer
  // stands, at 16, and the rest of the output is filled with silence.
  std::vector<float> silence = Play(2, 32);
  EXPECT_THAT(silence, Each(0.0f));
  EXPECT_EQ(Connection(2)->ReadPosition(), 16);
  std::vector<uint8_t> packet = Samples({32767, -32768, 16384, 0, -1});
  packet.push_back(0x7F);  // An odd last byte is no sample.
  voice->VoiceDataMessage(2, packet, static_cast<int>(packet.size()));
  // The packet's 11 bytes hold five samples, so the last three of the eight slots are silent.
  // Samples are divided by 32767 and not 32768, which makes 32767 exactly 1 and puts -32768
  // slightly below -1.
  const std::vector<float> played = Play(2, 8);
  const std::vector<float> expected = {
      1.0f, -32768 / 32767.0f, 16384 / 32767.0f, 0, -1 / 32767.0f, 0, 0, 0};
  EXPECT_THAT(played, Pointwise(FloatEq(), expected));
  // Played slots are cleared, so a reader that caught up hears nothing more.
  EXPECT_THAT(Play(2, 4), Each(0.0f));
}

TEST_F(VoiceChat, WrapsTheRingAndLetsAWriterOverrunTheReader) {
  voice->ConnectionAdd(2);
  const Ref<VoiceConnection> connection = Connection(2);
  // Equal positions mean an empty ring. From the last slot, 44099, the three samples go to slots
  // 44099, 0 and 1, which leaves the writer at 2; the reader follows the same way round and finds
  // silence in its fourth slot.
  connection->SetWritePosition(TestVoiceManager::kRing - 1);
  connection->SetReadPosition(TestVoiceManager::kRing - 1);
  const auto packet = Samples({100, 200, 300});
  voice->VoiceDataMessage(2, packet, 6);
  EXPECT_EQ(connection->WritePosition(), 2);
  EXPECT_THAT(Play(2, 4), Pointwise(FloatEq(), std::vector<float>{100 / 32767.0f, 200 / 32767.0f,
                                                                  300 / 32767.0f, 0}));
}

TEST_F(VoiceChat, ReadsShortsAndFloatsFromTheByteBufferAndClearsThem) {
  voice->ConnectionAdd(2);
  const Ref<VoiceConnection> connection = Connection(2);
  const std::span<uint8_t> bytes = connection->VoiceDataReadBuffer();
  ASSERT_GE(bytes.size(), 12u);
  // 32767, -32768 and -1 as shorts, then 1.5 and -0.25 as floats, least significant byte first.
  const uint8_t written[] = {0xFF, 0x7F, 0x00, 0x80, 0xFF, 0xFF, 0x00,
                             0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0xBE};
  // Three shorts of two bytes and two floats of four make 14 bytes.
  ASSERT_GE(bytes.size(), std::size(written));
  std::ranges::copy(written, bytes.begin());
  connection->SetReadPosition(0);
  const struct {
    // The position here counts bytes, unlike in the ring, and is the one expected after the read:
    // a short moves it by 2 and a float by 4.
    bool isFloat;
    float sample;
    int position;
  } reads[] = {{false, 1.0f, 2},
               {false, -32768 / 32767.0f, 4},
               {false, -1 / 32767.0f, 6},
               {true, 1.5f, 10},
               {true, -0.25f, 14}};
  for (const auto& r : reads) {
    float sample = 99;
    r.isFloat ? connection->ConvertFloat(sample) : connection->ConvertShort(sample);
    EXPECT_FLOAT_EQ(sample, r.sample) << r.position;
    EXPECT_EQ(connection->ReadPosition(), r.position);
  }
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + std::size(written),
                          [](uint8_t b) { return b == 0; }));
  // Neither wraps: a read that would pass the end throws and moves nothing.
  const int last = static_cast<int>(bytes.size());
  float sample = 0;
  // A short here would need one byte beyond the end, and so would a float from last - 3.
  connection->SetReadPosition(last - 1);
  EXPECT_THROW(connection->ConvertShort(sample), std::out_of_range);
  connection->SetReadPosition(last - 3);
  EXPECT_THROW(connection->ConvertFloat(sample), std::out_of_range);
  EXPECT_EQ(connection->ReadPosition(), last - 3);
}

TEST_F(VoiceChat, PassesAnOversizedPacketsErrorOnAfterItsSamples) {
  voice->ConnectionAdd(2);
  const auto packet = Samples({1000, 2000});
  // The call claims 10 bytes for a packet of 4. Both real samples are written before the third is
  // looked for, so the writer has moved from 16 to 18 when the error reaches the caller.
  EXPECT_THROW(voice->VoiceDataMessage(2, packet, 10), std::out_of_range);
  EXPECT_EQ(Connection(2)->WritePosition(), 18);
  // Voice for someone without a connection is dropped.
  voice->VoiceDataMessage(5, packet, 4);
}

TEST_F(VoiceChat, MutesDiscardIncomingVoice) {
  voice->ConnectionAdd(2);
  voice->ConnectionAdd(3);
  voice->SetVoipEnabled(false);
  EXPECT_EQ(voice->stops, 1);
  // Switching off what is already off changes nothing, so the hook is not called again.
  voice->SetVoipEnabled(false);
  EXPECT_EQ(voice->stops, 1);
  EXPECT_TRUE(voice->ConnectionMuted(2) && voice->ConnectionMuted(3));
  voice->ConnectionMute(2, false);
  EXPECT_TRUE(voice->ConnectionMuted(2));  // Voice chat is still off.
  voice->VoiceDataMessage(2, Samples({5000}), 2);
  // The writer still stands where a new connection puts it, so the muted packet was dropped and
  // not merely played silently.
  EXPECT_EQ(Connection(2)->WritePosition(), 16);
  // Switching voice chat on lifts the mute of both users, also that of user 3, who was never
  // unmuted singly.
  voice->SetVoipEnabled(true);
  EXPECT_FALSE(voice->ConnectionMuted(2) || voice->ConnectionMuted(3));
  voice->ConnectionMute(3, true);
  EXPECT_TRUE(voice->ConnectionMuted(3));
  // A user without a connection counts as not muted.
  EXPECT_FALSE(voice->ConnectionMuted(9));
  // The default reaches connections that are made afterwards, down to their sound source.
  voice->SetDefaultMute(true);
  voice->ConnectionAdd(4);
  EXPECT_TRUE(Connection(4)->voiceSource->mute);
}

TEST_F(VoiceChat, SetsVolumesByUserByIndexAndForAll) {
  voice->ConnectionAdd(2);
  voice->ConnectionAdd(3);
  voice->SetDefaultVolume(0.5f);
  // The argument's type picks the overload: a uint64_t is a user's id, a plain int the index of a
  // connection in the order they were added. Index 0 is user 2 here and index 1 is user 3, so the
  // cast must stay.
  EXPECT_EQ(voice->GetVoiceVolume(uint64_t{2}), 0.5f);
  EXPECT_EQ(voice->GetVoiceVolume(1), 0.5f);
  voice->SetVoiceVolume(uint64_t{3}, 0.25f);
  voice->SetVoiceVolume(0, 0.75f);
  // An index beyond the last is ignored when setting. Reading by an unknown index or id gives
  // volume 0, and an empty clip.
  voice->SetVoiceVolume(7, 1.0f);
  EXPECT_EQ(voice->GetVoiceVolume(0), 0.75f);
  EXPECT_EQ(voice->GetVoiceVolume(uint64_t{3}), 0.25f);
  EXPECT_EQ(voice->GetVoiceVolume(-1), 0);
  EXPECT_EQ(voice->GetVoiceVolume(uint64_t{9}), 0);
  EXPECT_FALSE(voice->GetAudioClips(5));
  EXPECT_EQ(voice->GetAudioClips(uint64_t{3})->Name(), "Voice_3");
  // Setting the same default again leaves what was set one by one.
  voice->SetDefaultVolume(0.5f);
  EXPECT_EQ(voice->GetVoiceVolume(0), 0.75f);
}

TEST_F(VoiceChat, TellsOfTheLocalVoiceOnlyWhenItChanges) {
  std::vector<std::string> heard;
  PlatformEvents::OnVoiceActiveStateChangedEvent.Add(owner, [&](const BaseUserInfo& user, bool on) {
    heard.push_back(fmt::format("{} {}", user.UserID(), on));
  });
  PlatformEvents::OnVoiceMicChangeEvent.Add(
      owner, [&](bool on) { heard.push_back(fmt::format("mic {}", on)); });
  voice->SetVoiceRunning(true);
  // The repeated call must add nothing: the three calls make four entries, two for each real
  // change, with the user's event before the microphone's.
  voice->SetVoiceRunning(true);
  voice->SetVoiceRunning(false);
  EXPECT_THAT(heard, ElementsAre(fmt::format("{} true", NetTestPlatform::kUserID), "mic true",
                                 fmt::format("{} false", NetTestPlatform::kUserID), "mic false"));
}

TEST_F(VoiceChat, RemovesAtOnceWhenAskedAndOneUpdateAfterTheVoiceEnds) {
  voice->ConnectionAdd(2);
  voice->ConnectionAdd(3);
  voice->ConnectionRemove(2, true);
  // The hook receives the index that the connection had, not the user's id.
  EXPECT_THAT(voice->told, ElementsAre(0));
  // An ended voice still counts until the next frame has run, and its component is gone a frame
  // after that. This way out does not call TellRemoving, so told keeps its single entry.
  voice->VoiceEndMessage(3, {}, 0);
  EXPECT_EQ(voice->TotalConnectedUsers(), 1);
  RunFrames(1);
  EXPECT_EQ(voice->TotalConnectedUsers(), 0);
  EXPECT_THAT(voice->told, ElementsAre(0));
  RunFrames(1);
  EXPECT_FALSE(Connection(3));
}

TEST_F(VoiceChat, RunsItsWorkerUntilWaitedForAndAgainAfterwards) {
  voice->WaitForVoiceThreadEnd();  // Never started: returns at once.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Steps carry over from the first round, so each round measures from its own start. Waiting
    // for two more shows that the worker loops instead of stepping just once.
    const int before = voice->steps;
    voice->StartVoiceThread();
    EXPECT_TRUE(voice->RunningThread());
    while (voice->steps < before + 2) std::this_thread::yield();
    voice->WaitForVoiceThreadEnd();
    EXPECT_FALSE(voice->RunningThread());
    const int after = voice->steps;
    // Leaves time for a worker that was still running to give itself away by another step.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(voice->steps, after);
  }
}

TEST_F(VoiceChat, CanBeHeardThroughTheRecording) {
  const engine::SoundRecording recording;
  voice->ConnectionAdd(2);
  RunFrames(6);
  const float before = recording.Heard().Seconds();
  // The source already plays its looping clip, so this shows that an empty ring is silent in the
  // output too.
  EXPECT_LT(test::Excerpt(recording.Heard(), 0, before).Peak(), -90);
  // Half a second of a 440 Hz tone at half of full scale.
  std::vector<int> tone;
  // 22,050 samples fill half of the ring, so the whole tone fits without overwriting itself. 16384
  // is half of 32767, rounded up.
  for (int i = 0; i < 22050; ++i) {
    tone.push_back(
        static_cast<int>(std::lround(16384 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0))));
  }
  std::vector<uint8_t> packet;
  for (int value : tone) {
    packet.push_back(static_cast<uint8_t>(value & 0xFF));
    packet.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  voice->VoiceDataMessage(2, packet, static_cast<int>(packet.size()));
  RunFrames(9);
  const float now = recording.Heard().Seconds();
  // Takes only the last fifth of a second, so that the silence before the tone does not lower the
  // measured level.
  const test::Excerpt heard(recording.Heard(), now - 0.2f, now);
  EXPECT_GT(heard.LevelAt(440), -20);
  // 1500 is no multiple of 440, so a strong level there would come from noise or from samples out
  // of order, not from the tone.
  EXPECT_LT(heard.LevelAt(1500), heard.LevelAt(440) - 30);
  // Muting the source silences it while the ring is still read.
  Connection(2)->voiceSource->mute = true;
  RunFrames(6);
  const float later = recording.Heard().Seconds();
  EXPECT_LT(test::Excerpt(recording.Heard(), later - 0.1f, later).Peak(), -90);
}

}  // namespace
}  // namespace skerwind

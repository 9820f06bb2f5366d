/*
 * Checks the layer between game code and the sound library: a buffer that collects requests and
 * posts a few each frame, the claims that decide where the listener stands, the volume settings as
 * they arrive at the mixer groups, and a watcher that exists on iOS alone. Requests take effect
 * when a frame runs, so the tests queue first, step frames next and then read the recorded posts.
 * Mixer levels, by contrast, are read straight after the settings are announced.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_library.h"
#include "engine/core/scene.h"
#include "engine/host/device.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/world/audio/audio_event_buffer.h"
#include "game/world/audio/audio_event_poster.h"
#include "game/world/audio/claimable_audio_listener.h"
#include "game/world/audio/ipod_player_events_handler.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BufferedSounds : public test::EngineTest {
 protected:
  BufferedSounds() {
    for (const char* name : {"Sword/Hit", "Sword/Clash", "Step", "Splash"}) {
      SoundLibrary::Define({.name = name});
    }
    // The pool size is set before the buffer wakes and sets itself up, since its records are made
    // from it. Three records for four defined sounds leave one sound too many. Finish runs the
    // set-up routine to its end, so the tests start with the records in place.
    buffer->poolSize = 3;
    buffer->OnAwake({});
    buffer->OnSetupRoutine({}).Finish();
  }

  std::vector<std::string> NextFrame() {
    RunFrames();
    return posted.Take();
  }

  test::PostedSounds posted;
  Ref<AudioEventBuffer> buffer = Make<AudioEventBuffer>();
  Ref<SceneObject> unit = SceneObject::Create("Unit");
};

TEST_F(BufferedSounds, TakeTurnsWithTheLongestSilentFirst) {
  // Nine requests for one event share a single record, so three events fill the pool and Splash is
  // dropped. Two sounds go out per frame, and the one silent the longest goes first: Hit and
  // Clash, then Step and Hit, then Clash and Step. By the fourth frame the requests have expired,
  // so nothing is left.
  for (int i = 0; i < 9; ++i) {
    buffer->RequestEvent("Sword", "Hit", unit);
    buffer->RequestEvent("Sword/Clash", unit);
    buffer->RequestEvent(SoundEventReference("Step"), unit);
    buffer->RequestEvent("Splash", unit);
  }
  EXPECT_THAT(NextFrame(), ElementsAre("Sword/Hit", "Sword/Clash"));
  EXPECT_THAT(NextFrame(), ElementsAre("Step", "Sword/Hit"));
  EXPECT_THAT(NextFrame(), ElementsAre("Sword/Clash", "Step"));
  EXPECT_THAT(NextFrame(), IsEmpty()) << "the fourth event found no record";
  EXPECT_EQ(posted.lastEmitter, unit);
}

TEST_F(BufferedSounds, WaitForAFreeVoiceUntilTheyExpire) {
  // With this threshold, one playing sound is enough to hold the buffer back. Lowering it by one
  // later lets the request through, if it is still alive: after 2 blocked frames it is posted on
  // the third, after 3 it has expired.
  buffer->minSoundPoolAvailablity = posted.manager->voiceCount - 1;
  for (const int blockedFrames : {2, 3}) {
    SoundWrapper::PostEvent("Mus/Menu");
    // Drops the music's own post, so that the check for silence sees what the buffer posts.
    posted.Take();
    RunFrames();
    buffer->RequestEvent("Step", unit);
    RunFrames(blockedFrames);
    EXPECT_THAT(posted.Take(), IsEmpty());
    --buffer->minSoundPoolAvailablity;
    EXPECT_EQ(NextFrame().size(), blockedFrames == 2 ? 1 : 0);
    ++buffer->minSoundPoolAvailablity;
  }
}

TEST_F(BufferedSounds, SpendNothingOnTheUnknownTheDestroyedOrTheWiped) {
  // With room for one sound per frame, an unknown event or a destroyed emitter that used up the
  // slot would keep Step from being heard.
  buffer->maxSoundsPerFrame = 1;
  const Ref<SceneObject> fallen = SceneObject::Create("Fallen");
  buffer->RequestEvent("Kraken", unit);
  buffer->RequestEvent("Splash", fallen);
  buffer->RequestEvent("Step", unit);
  // The emitter goes after the request was queued and before the frame that would post it, so the
  // buffer has to cope with a dead reference.
  DestroyNow(fallen);
  EXPECT_THAT(NextFrame(), ElementsAre("Step"));
  EXPECT_THAT(MissingSoundEvents(), ElementsAre("Kraken"));

  buffer->RequestEvent("Step", unit);
  buffer->OnWipe({});
  // The wipe drops the waiting Step but keeps the records, so the second set-up routine has
  // nothing to do and ends on its first step.
  EXPECT_FALSE(buffer->OnSetupRoutine({}).Step()) << "the records are kept from level to level";
  buffer->RequestEvent("Splash", unit);
  EXPECT_THAT(NextFrame(), ElementsAre("Splash"));
}

TEST_F(BufferedSounds, PickRequestersByAScrambledIndex) {
  // With nobody to choose from the answer is -1, which is no valid index, so callers must test for
  // it. Three calls with the same count then give 2, 1 and 0: the result depends on state kept
  // between calls, and each requester gets a turn.
  EXPECT_EQ(AudioEventBuffer::GetPseudorandomIndex(0), -1);
  EXPECT_EQ(AudioEventBuffer::GetPseudorandomIndex(1), 0);
  for (const int index : {2, 1, 0}) EXPECT_EQ(AudioEventBuffer::GetPseudorandomIndex(3), index);
}

class GameAudio : public test::EngineTest {
 protected:
  test::PostedSounds posted;
};

TEST_F(GameAudio, AClipCanPostASoundAtItsObject) {
  // The controller is added as content first, because the spawned Animator refers to it by name.
  // Its event lies at 0.1 seconds, well inside the half second that is run.
  AddContent("animation", R"(
class: AnimationController
name: Knock
states: {Knock: {events: {0.1: {PostEventHere: UI/Popup}}}})");
  const Ref<SceneObject> door =
      Spawn("components: {AudioEventPoster: {}, Animator: {controller: Knock}}");
  RunFor(0.5f);
  EXPECT_THAT(posted.Take(), ElementsAre("UI/Popup"));
  EXPECT_EQ(posted.lastEmitter, door);
}

TEST_F(GameAudio, TheListenerGoesToThePriorityClaimAndElseToTheLatest) {
  const auto camera = [](float x) {
    const Ref<Transform> made = SceneObject::Create("Camera")->transform;
    made->SetPosition({x, 0, 0});
    return made;
  };
  const auto heardAt = [] {
    // The listener is read after a frame, which gives it time to move to the claim that now holds.
    RunFrames();
    return AudioListener::Current()->transform->Position().x;
  };
  const Ref<Transform> map = camera(1), cinematic = camera(2), level = camera(3);
  ClaimableAudioListener::AddClaim(map);
  ClaimableAudioListener::AddClaim(cinematic);
  ClaimableAudioListener::AddClaim(level);
  // Claiming again does not make the map the latest: the level at 3 is still the one heard.
  ClaimableAudioListener::AddClaim(map);
  EXPECT_EQ(heardAt(), 3);
  ClaimableAudioListener::AddClaim(cinematic, true);
  EXPECT_EQ(heardAt(), 2);
  DestroyNow(cinematic->sceneObject);
  EXPECT_EQ(heardAt(), 3);
  ClaimableAudioListener::RemoveClaim(level);
  EXPECT_EQ(heardAt(), 1);
  // With the last claim gone the listener stays where it was, so there is still a place to hear
  // from.
  ClaimableAudioListener::RemoveClaim(map);
  EXPECT_EQ(heardAt(), 1);
}

TEST_F(GameAudio, TheVolumeSettingsReachTheirOwnGroupsAtOnce) {
  const Ref<AudioMixer> mixer = posted.manager->mixer;
  // The levels fit 80 * log10(step / 10) decibels, held between -80 and 0. Step 2 gives 80 *
  // -0.699 = -55.92 and step 7 gives -12.39. Step 0 has no logarithm and lands on the floor, while
  // step 12 would be above 0 and is capped.
  const std::pair<int, float> cases[] = {{0, -80}, {1, -80}, {2, -55.92f}, {7, -12.39f}, {12, 0}};
  for (const auto& [step, decibels] : cases) {
    SCOPED_TRACE(step);
    UserSettings settings;
    settings.sfxVolume = step;
    settings.musicVolume = 5;
    UserSettings::onUpdated(settings);
    for (const char* group : {"Interface", "Effects", "Ambience"}) {
      EXPECT_NEAR(mixer->LevelOf(group).volume, decibels, 0.01);
    }
    EXPECT_NEAR(mixer->LevelOf("Music").volume, -24.08, 0.01);
  }
}

TEST_F(GameAudio, SettingsThatWereLoadedEarlierAreApplied) {
  World::Reset();
  Profile::userSettings = std::make_shared<UserSettings>();
  Profile::userSettings->musicVolume = 9;
  // No update is announced here, so the new mixer has to read the stored settings when it starts.
  // Step 9 gives 80 * log10(0.9) = -3.66.
  EXPECT_NEAR(test::PostedSounds().manager->mixer->LevelOf("Music").volume, -3.66, 0.01);
}

TEST_F(GameAudio, TheMusicPlayerWatcherLivesOnlyOnIos) {
  EXPECT_FALSE(IPodPlayerEventsHandler::Instance());
  RunFrames();
  EXPECT_THAT(FindAll<IPodPlayerEventsHandler>(), IsEmpty());

  // The platform is iOS just long enough for Instance to create the watcher, then the real one is
  // put back. The watcher keeps running afterwards.
  const HostPlatform platform = std::exchange(Device::Current().platform, HostPlatform::IOS);
  int checks = 0;
  IPodPlayerEventsHandler::OnIPodPlayStatusChecked.Add(IPodPlayerEventsHandler::Instance(),
                                                       [&] { ++checks; });
  Device::Current().platform = platform;
  RunFor(5.5f);
  EXPECT_EQ(checks, 2);
  // Two resumes in a row lead to one further check in the next 2.5 seconds, not one each.
  World::onSuspend(false);
  World::onSuspend(false);
  RunFor(2.5f);
  EXPECT_EQ(checks, 3);
}

}  // namespace
}  // namespace skerwind

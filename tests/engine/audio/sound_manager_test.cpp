/*
 * Checks the sound manager end to end: wave files go in, and the sound that comes out is recorded
 * and measured. The fixture writes pure tones, defines them as events and routes them through a
 * small mixer; a test then posts events, lets frames pass and measures an excerpt of the recording
 * in decibels. Time moves through Pass, which Listen calls as well, so each listening uses up a
 * fifth of a second of clips that last one second.
 */
#include "engine/audio/sound_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/sound_output.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/engine_test.h"
#include "support/sound_measures.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using test::Excerpt;

// The level of the waves that Define writes: an amplitude of 8231 against a full scale of 32768 is
// 0.251, and 20 * log10(0.251) is -12 dB.
constexpr float kToneLevel = -12;
constexpr float kSilent = -75;

class Sounds : public test::EngineTest {
 protected:
  Sounds() {
    mixer->groups = {{"Master", {.parameter = "Volume"}},
                     {"World", {.parent = "Master"}},
                     {"Voices", {.parent = "Master", .parameter = "VoicesVolume"}}};
    manager->mixer = mixer;
  }

  /// Defines an event with one clip, a second long, for each frequency.
  int Define(SoundEvent event, std::initializer_list<int> tones = {440}) {
    // The frequencies are whole numbers and a clip lasts one second, so it holds whole periods and
    // loops without a jump at the seam. An empty list defines an event without clips.
    for (const int hertz : tones) {
      Wave wave;
      for (int i = 0; i < kSampleRate; ++i) {
        wave.samples.push_back(8231 * std::sin(2 * std::numbers::pi * hertz * i / kSampleRate));
      }
      event.clips.push_back({folder.Path() / fmt::format("{}.wav", hertz), 1});
      wave.Save(event.clips.back().file);
    }
    if (event.group.empty()) event.group = "World";
    SoundLibrary::Define(event);
    return SoundLibrary::IdOf(event.name);
  }

  static void Pass(float seconds) { RunFrames(RoundToInt(seconds * 50), 0.02f); }

  /// What the next tenth of a second sounds like, once changes have settled.
  Excerpt Listen(int channel = 0) {
    Pass(0.2f);
    const float now = recording->Heard().Seconds();
    return Excerpt(recording->Heard(), now - 0.1f, now, channel);
  }

  test::TemporaryFolder folder;
  std::optional<SoundRecording> recording{std::in_place};
  Ref<AudioMixer> mixer = CreateAsset<AudioMixer>();
  Ref<SoundManager> manager = SceneObject::Create()->AddComponent<SoundManager>();
  Ref<SceneObject> left = SceneObject::Create("Left");
  Ref<SceneObject> right = SceneObject::Create("Right");
};

TEST_F(Sounds, PlayOnceAtTheirVolumeAndPitchAndGiveTheirVoiceBack) {
  int finished = 0;
  const int id = Define({.name = "Beep", .volume = -6, .pitch = 12});
  EXPECT_TRUE(manager->Post({.eventId = id, .onFinished = [&] { ++finished; }}));
  EXPECT_EQ(manager->FreeVoices(), manager->voiceCount - 1);
  // Twelve semitones double 440 Hz to 880 Hz and halve the clip to 0.5 s. This call ends at 0.2 s,
  // the pass below at 0.5 s, and the next excerpt covers 0.6 to 0.7 s, when the voice must be free
  // again.
  EXPECT_NEAR(Listen().LevelAt(880), kToneLevel - 6, 1);
  Pass(0.3f);
  EXPECT_LT(Listen().Peak(), kSilent);
  EXPECT_EQ(manager->UsedVoices(), 0);
  EXPECT_EQ(finished, 1);
}

TEST_F(Sounds, RunTheSameCourseUnheardAndAreRecordedFromWhereTheyAre) {
  recording.reset();
  manager->Post({Define({.name = "Beep"})});
  Pass(0.7f);
  recording.emplace();
  // The new recording starts 0.7 s into the clip, so the excerpt is 0.8 to 0.9 s of the tone. Had
  // the sound waited for a recording, it would still be playing at the last check, at 1.1 to 1.2
  // s.
  EXPECT_NEAR(Listen().LevelAt(440), kToneLevel, 1);
  Pass(0.1f);
  EXPECT_LT(Listen().Peak(), kSilent);
  EXPECT_EQ(manager->UsedVoices(), 0);
}

TEST_F(Sounds, LoopUntilStoppedOnTheirOwnEmitterAndEndWithoutAClick) {
  const int id = Define({.name = "Hum", .loop = true, .retrigger = SoundEvent::Retrigger::Ignore});
  for (const Ref<SceneObject>& emitter : {left, left, right}) {
    manager->Post({.eventId = id, .emitter = emitter});
  }
  // The second post on the left emitter is ignored because its hum is already playing, while the
  // right one counts for itself: three posts, two voices.
  EXPECT_EQ(manager->UsedVoices(), 2);
  manager->Post({id, SoundAction::Stop, {}, right});
  left->SetActive(false);
  Pass(2);
  const Excerpt steady = Listen();
  EXPECT_NEAR(steady.LevelAt(440), kToneLevel, 1);
  Destroy(left);
  EXPECT_LT(Listen().Peak(), kSilent);
  EXPECT_LT(Excerpt(recording->Heard(), 0.5f).LargestJump(), steady.LargestJump() * 1.3f);
}

TEST_F(Sounds, PauseResumeAndWaitInAQueue) {
  const int id = Define({.name = "Beep"});
  manager->Post({id});
  manager->Post({.eventId = id, .options = {.pitch = 12}, .queued = true});
  EXPECT_LT(Listen().LevelAt(880), -60);
  manager->Post({id, SoundAction::Pause});
  Pass(3);
  EXPECT_LT(Listen().Peak(), kSilent);
  manager->Post({id, SoundAction::Resume});
  EXPECT_NEAR(Listen().LevelAt(440), kToneLevel, 1);
  // The first beep ends about 1 s into its play, and the queued one, an octave up, lasts 0.5 s
  // after it. The excerpt falls at 1.2 to 1.3 s, inside the second.
  Pass(0.7f);
  EXPECT_NEAR(Listen().LevelAt(880), kToneLevel, 1);
}

TEST_F(Sounds, FollowTheirParametersPerEmitter) {
  const SoundEvent::Parameter strength{"Strength", 0, 0.5f, {{0, 0}, {1, 1}}};
  const int id = Define({.name = "Wind", .loop = true, .parameters = {strength}});
  manager->Post({.eventId = id, .emitter = left});
  manager->SetParameter(id, "Strength", 0.5f, left);
  manager->SetParameter(id, "Strength", 1, right);
  // Half strength is half the amplitude, 20 * log10(0.5) = -6 dB. Had the value for the right
  // emitter leaked over, the level would be 6 dB higher.
  EXPECT_NEAR(Listen().LevelAt(440), kToneLevel - 6, 1) << "a new sound starts at its value";
  manager->SetParameter(id, "Strength", 0, left);
  EXPECT_GT(Listen().Peak(), -40) << "a playing one glides";
  EXPECT_LT(Listen().Peak(), kSilent);
}

TEST_F(Sounds, ComeFromTheSideOfTheListenerThatTheirEmitterIsOn) {
  const Ref<Transform> ears = SceneObject::Create()->AddComponent<AudioListener>()->transform;
  left->transform->SetPosition({-8, 0, 40});
  manager->Post(
      {.eventId = Define({.name = "Hum", .loop = true, .positional = true}), .emitter = left});
  EXPECT_GT(Listen(0).Level(), Listen(1).Level() + 6);
  ears->SetEuler({0, 180, 0});
  EXPECT_GT(Listen(1).Level(), Listen(0).Level() + 6);
}

TEST_F(Sounds, ObeyTheMixerWhoseSnapshotsMoveWhileTimeStandsStill) {
  manager->Post({Define({.name = "Low", .loop = true}, {200})});
  manager->Post({Define({.name = "High", .loop = true}, {8000})});
  const Ref<AudioSnapshot> muffled = CreateAsset<AudioSnapshot>();
  muffled->mixer = mixer;
  muffled->groups["World"] = {.volume = -10, .treble = -20};
  Time::SetScale(0);
  mixer->SetParameter("Volume", -3);
  muffled->TransitionTo(1);
  // With the 0.2 s in Listen, the excerpt centres on about 0.5 s of the one-second transition, so
  // half of the -10 dB has been applied: -12 - 3 - 5 = -20. The next excerpt lies past the end.
  Pass(0.35f);
  EXPECT_NEAR(Listen().LevelAt(200), kToneLevel - 3 - 5, 1);
  Pass(0.5f);
  EXPECT_NEAR(Listen().LevelAt(200), kToneLevel - 3 - 10, 1);
  EXPECT_LT(Listen().LevelAt(8000), kToneLevel - 3 - 10 - 15);
  mixer->SetParameter("Volume", AudioMixer::kSilence);
  EXPECT_LT(Listen().Peak(), kSilent);
}

TEST_F(Sounds, PlayAtTheLevelOfTheirOwnGroup) {
  manager->Post({Define({.name = "Low", .loop = true}, {200})});
  manager->Post({Define({.name = "Voice", .group = "Voices", .loop = true}, {8000})});
  manager->Post({Define({.name = "Middle", .loop = true}, {1000})});
  mixer->SetParameter("VoicesVolume", -6);
  Excerpt heard = Listen();
  EXPECT_NEAR(heard.LevelAt(200), kToneLevel, 1);
  EXPECT_NEAR(heard.LevelAt(8000), kToneLevel - 6, 1);
  EXPECT_NEAR(heard.LevelAt(1000), kToneLevel, 1);
  mixer->SetParameter("VoicesVolume", AudioMixer::kSilence);
  heard = Listen();
  EXPECT_NEAR(heard.LevelAt(1000), kToneLevel, 1);
  EXPECT_LT(heard.LevelAt(8000), kSilent);
  // Another mixer is heard at once, though it has changed as often as the one before.
  const Ref<AudioMixer> quieter = CreateAsset<AudioMixer>();
  quieter->groups = mixer->groups;
  quieter->groups["World"].volume = -12;
  // Two calls match the two SetParameter calls made on the first mixer, so a count of changes
  // alone could not tell the mixers apart.
  for (int i = 0; i < 2; ++i) quieter->SetParameter("Volume", 0);
  manager->mixer = quieter;
  heard = Listen();
  EXPECT_NEAR(heard.LevelAt(1000), kToneLevel - 12, 1);
  EXPECT_NEAR(heard.LevelAt(8000), kToneLevel, 1);
  // A parameter that this mixer is given only now is heard at once too.
  quieter->SetParameter("VoicesVolume", -6);
  EXPECT_NEAR(Listen().LevelAt(8000), kToneLevel - 6, 1);
}

TEST_F(Sounds, NeverRepeatAVariationAndLeaveTheGamesChanceAlone) {
  const Random::State before = Random::GetState();
  const int id = Define({.name = "Step", .limit = 1}, {300, 500});
  std::vector<bool> wasHigh;
  for (int i = 0; i < 6; ++i) {
    manager->Post({id});
    const Excerpt heard = Listen();
    EXPECT_GT(std::abs(heard.LevelAt(500) - heard.LevelAt(300)), 30);
    wasHigh.push_back(heard.LevelAt(500) > heard.LevelAt(300));
  }
  // No two neighbours are equal, so the two clips alternate. Six independent draws would do so by
  // luck once in 32 runs.
  EXPECT_EQ(std::ranges::adjacent_find(wasHigh), wasHigh.end());
  EXPECT_EQ(Random::GetState(), before);
}

TEST_F(Sounds, ShareTheVoicesByPriorityAndCooldown) {
  manager->voiceCount = 2;
  const int step = Define({.name = "Step"});
  const int horn = Define({.name = "Horn", .priority = 1, .cooldown = 0.5f});
  EXPECT_TRUE(manager->Post({step}) && manager->Post({step}));
  EXPECT_FALSE(manager->Post({step}));
  EXPECT_TRUE(manager->Post({horn}));
  // One step is still there to be displaced, so it is the cooldown that refuses this horn; no
  // frame has passed since the first.
  EXPECT_FALSE(manager->Post({horn}));
  EXPECT_EQ(manager->UsedVoices(), 2);
  manager->Post({Define({.name = "Hush", .stops = {"Horn"}}, {})});
  EXPECT_FALSE(manager->IsPlaying(horn));
  EXPECT_TRUE(manager->IsPlaying(step));
}

TEST_F(Sounds, ThatNoBankHoldsAreNotedByName) {
  EXPECT_FALSE(manager->Post({SoundLibrary::IdOf("Sfx/Kraken")}));
  EXPECT_FALSE(manager->Post({SoundLibrary::IdOf("")}));
  EXPECT_THAT(MissingSoundEvents(), testing::ElementsAre("Sfx/Kraken"));
}

}  // namespace
}  // namespace engine

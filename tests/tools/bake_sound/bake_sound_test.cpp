/*
 * Runs the built bake-sound program as a child process on small YAML files in a temporary folder
 * and examines the bank and wave files it leaves there. A test hands the text of one event to Bake
 * and expects an empty answer before it reads the result through Baked or Clip. Sounds are
 * measured, by pitch, peak, loudness and jumps between samples, and only compared sample by sample
 * where two clips should match or differ. Mistakes are judged by the text of the complaint.
 */
#include <fstream>

#include "engine/audio/sound_bank.h"
#include "support/child_process.h"
#include "support/sound_measures.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using test::Excerpt;

class BakeSound : public testing::Test {
 protected:
  /// Bakes a bank with one event, which starts on line 2. Returns the baker's complaint.
  std::string Bake(const std::string& event) {
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the baker starts. The instrument echo refers to itself, which is a mistake
    // only for an event that uses it.
    std::ofstream(folder.Path() / "instruments.yaml") << "hum: {tone: sine, pitch: 440}\n"
                                                         "echo: {use: echo}";
    std::ofstream(folder.Path() / "test.yaml") << "events:\n  Test/Event: " << event;
    test::ChildProcess baker(fmt::format("{0} '{1}/instruments.yaml' '{1}/test.yaml' '{1}'",
                                         test::ChildProcess::Built("bake-sound"),
                                         folder.Path().string()));
    // The suffix keeps the answer non-empty even if the baker fails without a word, so an empty
    // string means exit code 0.
    return baker.Wait() == 0 ? "" : baker.Output() + " (failed)";
  }

  // Reads the bank from disk on each call, so after a second Bake it shows the newer result.
  SoundEvent Baked() { return ReadSoundBank(folder.Path() / "bank.yaml").at(0); }
  Wave Clip(int index = 0) { return Wave::Load(Baked().clips.at(index).file); }

  test::TemporaryFolder folder;
};

TEST_F(BakeSound, EverySourceSoundsAtItsPitch) {
  const struct {
    const char* layer;
    float hertz;
  } cases[] = {{"{use: hum, length: 0.5, transpose: 12}", 880},
               {"{tone: saw, pitch: A3, length: 0.5}", 220},
               {"{strike: wood, pitch: 600, ring: 1}", 600},
               {"{pluck: 330, ring: 1, hardness: 0.1}", 330},
               {"{program: 46, notes: A4}", 440}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer);
    ASSERT_EQ(Bake(fmt::format("{{sound: {}}}", c.layer)), "");
    const Excerpt sound(Clip(), 0, 0.25f);
    // The neighbours lie about a semitone away: for 440 they are 466.4 and 415.1.
    EXPECT_GT(sound.LevelAt(c.hertz), sound.LevelAt(c.hertz * 1.06f) + 15);
    EXPECT_GT(sound.LevelAt(c.hertz), sound.LevelAt(c.hertz / 1.06f) + 15);
  }
}

TEST_F(BakeSound, ReachesTheLoudnessUnlessThatWouldClip) {
  ASSERT_EQ(Bake("{loudness: -24, sound: {noise: pink, length: 1}}"), "");
  EXPECT_NEAR(Excerpt(Clip()).Level(), -24, 0.5);
  // Noise this loud would need peaks beyond the ceiling, so the peak stops at -2 and the loudness
  // is not reached.
  ASSERT_EQ(Bake("{loudness: -1, sound: {noise: pink, length: 1}}"), "");
  EXPECT_NEAR(Excerpt(Clip()).Peak(), -2, 0.1);
}

TEST_F(BakeSound, ALoopHasNeitherAClickNorADipAtItsSeam) {
  ASSERT_EQ(Bake("{loop: 4, sound: {noise: white, lowpass: 900, reverb: 1}}"), "");
  EXPECT_TRUE(Baked().loop);
  Wave twice = Clip();
  EXPECT_EQ(twice.Seconds(), 4);
  const std::vector<int16_t> round = twice.samples;
  // Played twice in a row, the clip has its seam at 4 seconds, inside the wave where it can be
  // measured.
  twice.samples.insert(twice.samples.end(), round.begin(), round.end());
  const Excerpt middle(twice, 1.5f, 3.5f);
  EXPECT_LE(Excerpt(twice, 3.999f, 4.001f).LargestJump(), middle.LargestJump());
  // Five windows, starting at 3.75 to 4.75; steps of 0.25 are exact in a float.
  for (float from = 3.75f; from < 5; from += 0.25f) {
    EXPECT_NEAR(Excerpt(twice, from, from + 0.25f).Level(), middle.Level(), 1.5) << from;
  }
}

TEST_F(BakeSound, VariationsDifferFromEachOtherButNotFromBuildToBuild) {
  const std::string event =
      "{variations: 2, limit: 7, sound: {use: hum, pitch: 300~900, decay: 0.1}}";
  ASSERT_EQ(Bake(event), "");
  // Keeps the samples in memory, as the second bake writes to the same folder.
  const Wave first = Clip();
  EXPECT_NE(first.samples, Clip(1).samples);
  EXPECT_EQ(Baked().limit, 7);
  ASSERT_EQ(Bake(event), "");
  EXPECT_EQ(first.samples, Clip().samples);
}

TEST_F(BakeSound, AScoreKeepsItsTime) {
  // At 120 beats a minute a beat lasts 0.5 seconds: two half-beat rests end at 0.5, A4 sounds
  // until 1.0 and the chord until 2.0. The windows below sit inside these spans.
  ASSERT_EQ(Bake("{sound: {program: 74, tempo: 120, notes: '(r:0.5)x2 A4:1 E5+A5:2 |'}}"), "");
  EXPECT_LT(Excerpt(Clip(), 0, 0.49f).Peak(), -70);
  const Excerpt note(Clip(), 0.7f, 0.8f), chord(Clip(), 1.6f, 1.7f);
  EXPECT_GT(note.LevelAt(440), chord.LevelAt(440) + 15);
  EXPECT_GT(chord.LevelAt(659.3f), note.LevelAt(659.3f) + 15);
}

TEST_F(BakeSound, NamesEachMistakeWithItsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"{sound: {use: hum, length: 1, lowpas: 3}}", "test.yaml:2: 'lowpas' means nothing"},
      {"\n    limit: 2\n    volum: 3", "test.yaml:4: unknown key 'volum'"},
      {"{sound: {use: hum}}", "test.yaml:2: this layer needs a length"},
      {"{sound: {use: harp}}", "test.yaml:2: unknown name 'harp'"},
      {"{sound: {use: echo}}", "instruments.yaml:2: this instrument uses itself"},
      {"{sound: {use: hum, length: long}}", "test.yaml:2: 'long' is no number"},
      {"{sound: {program: 0, notes: 'C4:4 | D4:3 |'}}",
       "test.yaml:2: bar 2 has a bar line after 3"},
      {"{sound: {program: 0, notes: H4}}", "test.yaml:2: 'H4' is no note"},
      {"{same: Test/Other}", "test.yaml:2: no earlier event"}};
  for (const auto& [event, complaint] : cases)
    EXPECT_THAT(Bake(event), testing::HasSubstr(complaint));
}

}  // namespace
}  // namespace engine

/*
 * Writes a short film of three plain colours in memory and reads it back, first through the reader
 * alone and then through the player component on the engine's clock. The codec loses detail, so
 * colours are compared within a tolerance. Damaged data must throw from the reader, while a
 * missing file only leaves the player stopped.
 */
#include "engine/core/scene_object.h"
#include "engine/gfx/texture.h"
#include "engine/host/file_system.h"
#include "engine/video/theora_video.h"
#include "engine/video/video_player.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

constexpr Color32 kPictures[] = {{200, 40, 40, 255}, {40, 180, 60, 255}, {50, 60, 210, 255}};

/// A film of the three colours, each with a light band along its bottom rows, so that a picture
/// read upside down shows.
Bytes ThreeColours(int width, int height) {
  // Ten pictures a second, so each is shown for 0.1 s; the times in the player test rest on this.
  VideoWriter writer(width, height, 10);
  for (const Color32 colour : kPictures) {
    Image picture(width, height, colour);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < width; ++x) picture.At(x, y) = {240, 240, 240, 255};
    writer.Add(picture);
  }
  return writer.Finish();
}

// Alpha is left out of the comparison.
void ExpectNear(Color32 seen, Color32 wanted) {
  constexpr int kLoss = 12;  // what the codec's chroma and rounding may shift
  EXPECT_NEAR(seen.r, wanted.r, kLoss);
  EXPECT_NEAR(seen.g, wanted.g, kLoss);
  EXPECT_NEAR(seen.b, wanted.b, kLoss);
}

TEST(Video, WhatIsWrittenReadsBackPictureByPicture) {
  // Sides that are no multiple of 16 are padded inside the codec and cut again on reading.
  VideoReader reader(ThreeColours(72, 40));
  EXPECT_EQ(reader.Width(), 72);
  EXPECT_EQ(reader.Height(), 40);
  EXPECT_FLOAT_EQ(reader.FramesPerSecond(), 10);
  for (const Color32 colour : kPictures) {
    const std::optional<Image> picture = reader.NextFrame();
    ASSERT_TRUE(picture);
    // Row 30 lies in the plain colour and row 2 in the band of rows 0 to 7; a flipped picture
    // would fail both checks.
    ExpectNear(picture->At(36, 30), colour);
    ExpectNear(picture->At(36, 2), {240, 240, 240, 255});
  }
  // The end of the film is an empty result, not an error.
  EXPECT_FALSE(reader.NextFrame());
}

TEST(Video, BytesThatAreNoFilmAreRefused) {
  EXPECT_ANY_THROW(VideoReader(Bytes{}));
  EXPECT_ANY_THROW(VideoReader(Bytes(4000, 'x')));
  Bytes cut = ThreeColours(32, 32);
  // The start is that of a real film, but 60 bytes end before its headers do.
  cut.resize(60);
  EXPECT_ANY_THROW(VideoReader(std::move(cut)));
}

struct VideoPlayerTest : test::EngineTest {
  test::TemporaryFolder folder;
};

TEST_F(VideoPlayerTest, ShowsEachPictureInTurnAndStopsAtTheEnd) {
  const std::filesystem::path film = folder.Path() / "film.ogv";
  FileSystem::Replace(film, ThreeColours(32, 32));
  const Ref<VideoPlayer> player = Make<VideoPlayer>();
  player->url = film.string();
  player->Play();
  ASSERT_TRUE(player->IsPlaying());
  // No frame has run since Play, so the first picture must be there as soon as it returns.
  ExpectNear(player->Texture()->GetPixel(16, 20), kPictures[0]);
  // 0.12 s lies between the second picture's start at 0.1 s and the third's at 0.2 s, so exactly
  // two have been shown.
  RunFor(0.12f);
  EXPECT_EQ(player->FramesShown(), 2);
  ExpectNear(player->Texture()->GetPixel(16, 20), kPictures[1]);
  // About 0.42 s in all, past the film's end at 0.3 s. The last picture stays in the texture after
  // the player stops.
  RunFor(0.3f);
  EXPECT_FALSE(player->IsPlaying()) << "three pictures at ten a second";
  ExpectNear(player->Texture()->GetPixel(16, 20), kPictures[2]);
}

TEST_F(VideoPlayerTest, AMissingFilmLeavesThePlayerStopped) {
  const Ref<VideoPlayer> player = Make<VideoPlayer>();
  player->url = (folder.Path() / "none.ogv").string();
  player->Play();
  EXPECT_FALSE(player->IsPlaying());
  // No texture is made for a film that could not be opened.
  EXPECT_FALSE(player->Texture());
}

}  // namespace
}  // namespace engine

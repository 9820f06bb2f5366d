/*
 * Checks how the islands verb reads its options and how its contact sheet is laid out, without
 * running the verb or building an island. The option tests parse argument lists and look at the
 * values, at what each island index gets, or at the UsageError thrown. The sheet tests place small
 * plain pictures and compare sizes and single pixels with positions worked out from the tile, the
 * gap and the caption height.
 */
#include <gmock/gmock.h>

#include "lab/island_sheet.h"
#include "lab/islands_options.h"
#include "lab/verb.h"

namespace lab {
namespace {

using engine::Color32;
using engine::Image;
using engine::Vec2Int;
using engine::Vec3Int;
using testing::HasSubstr;

IslandsOptions Parse(std::vector<std::string> arguments) {
  return IslandsOptions::Parse(arguments);
}

TEST(IslandsOptions, ReadsTheSkyAndThePictures) {
  const IslandsOptions options =
      Parse({"--seed", "7", "--count", "24", "--size", "9x3", "--sheet", "all.png", "--hour", "6.5",
             "--month", "1", "--weather", "snow", "--church"});
  EXPECT_EQ(options.seed, 7);
  EXPECT_EQ(options.count, 24);
  // The width serves for both x and z, with the height between them.
  EXPECT_EQ(options.size, Vec3Int(9, 3, 9));
  EXPECT_EQ(options.sheet, "all.png");
  EXPECT_FALSE(options.shots);
  // A sheet alone is enough to draw, though no folder for single shots was given.
  EXPECT_TRUE(options.Draws());
  EXPECT_EQ(options.hour, 6.5f);
  EXPECT_EQ(options.month, 1);
  EXPECT_EQ(options.weather, ForcedWeather::Snow);
  EXPECT_TRUE(options.church);

  const IslandsOptions plain = Parse({});
  EXPECT_FALSE(plain.Draws());
  EXPECT_FALSE(plain.weather);
  // Without a size the run goes through every size, widths first.
  EXPECT_EQ(plain.SizeOf(0), Vec3Int(6, 1, 6));
  // Widths 6 to 11 make six sizes for each height, so index 7 is the second width at the second
  // height. Index 23 is the last of the 24 sizes, and 24 starts over.
  EXPECT_EQ(plain.SizeOf(7), Vec3Int(7, 2, 7));
  EXPECT_EQ(plain.SizeOf(23), Vec3Int(11, 4, 11));
  EXPECT_EQ(plain.SizeOf(24), Vec3Int(6, 1, 6));
  EXPECT_EQ(plain.TilesOf(3), "");
  EXPECT_EQ(plain.shotSize, Vec2Int(1600, 1000));
}

TEST(IslandsOptions, TakesTileSetsInTurnAndPicturesOfTheAskedSize) {
  const IslandsOptions options =
      Parse({"--tiles", "Meadow,Heath,Skerry", "--shots", "out", "--shot-size", "800x500"});
  const struct {
    int index;
    const char* tiles;
  } cases[] = {{0, "Meadow"}, {1, "Heath"}, {2, "Skerry"}, {3, "Meadow"}, {7, "Heath"}};
  // The index wraps at the number of names: 7 leaves 1 after division by 3, which is Heath.
  for (const auto& c : cases) EXPECT_EQ(options.TilesOf(c.index), c.tiles) << c.index;
  EXPECT_EQ(options.shotSize, Vec2Int(800, 500));
  EXPECT_EQ(Parse({"--tiles", "Cliffs"}).TilesOf(5), "Cliffs");
}

TEST(IslandsOptions, RefusesWhatItCannotUse) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--hour", "25"}, "0 to 24"},
      {{"--hour", "-1"}, "0 to 24"},
      {{"--hour", "noon"}, "must be a number"},
      {{"--month", "0"}, "1 to 12"},
      {{"--month", "13"}, "1 to 12"},
      {{"--weather", "fog"}, "clear, rain or snow"},
      {{"--size", "12x2"}, "6 to 11 wide"},
      {{"--size", "8"}, "WxH"},
      {{"--shot-size", "800"}, "WxH"},
      {{"--shot-size", "8x5000"}, "64 to 4096 pixels"},
      {{"--count", "0"}, "at least 1"},
      {{"--sheet"}, "needs a value"},
      {{"--colour", "red"}, "knows no --colour"},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.arguments);
      // Reached only if Parse did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted " << testing::PrintToString(c.arguments);
    } catch (const UsageError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.error));
    }
  }
}

TEST(ContactSheet, HasATileForEachIslandSixToARow) {
  const struct {
    int count, columns, rows;
  } cases[] = {{1, 1, 1}, {5, 5, 1}, {6, 6, 1}, {7, 6, 2}, {24, 6, 4}};
  const Vec2Int tile(8, 6);
  for (const auto& c : cases) {
    ContactSheet sheet(c.count, tile);
    EXPECT_EQ(sheet.Columns(), c.columns) << c.count;
    EXPECT_EQ(sheet.Rows(), c.rows) << c.count;
    // A gap lies on both sides of every tile, hence one more gap than columns: 7 islands take 6
    // columns and 7 gaps.
    EXPECT_EQ(sheet.Picture().width, c.columns * tile.x + (c.columns + 1) * ContactSheet::kGap);
    EXPECT_EQ(sheet.Picture().height,
              c.rows * (tile.y + ContactSheet::kCaptionHeight) + (c.rows + 1) * ContactSheet::kGap);
    for (int i = 0; i < c.count; ++i) sheet.Place(i, Image(16, 12, Color32(9, 9, 9)), "8x2  #1");
    EXPECT_EQ(sheet.Filled(), c.count);
    // The index is checked against the count and not the grid: with 7 islands the second row has
    // room left, yet index 7 is refused.
    EXPECT_THROW(sheet.Place(c.count, Image(1, 1), ""), std::out_of_range);
  }
}

TEST(ContactSheet, PutsTheFirstTileTopLeftScaledWithItsCaptionBelow) {
  const Vec2Int tile(8, 6);
  ContactSheet sheet(7, tile);
  Image picture(16, 12, Color32(200, 0, 0));
  picture.At(0, 0) = Color32(0, 0, 200);  // One of the four pixels under the tile's first.
  sheet.Place(0, picture, "1");
  const Image& image = sheet.Picture();
  const int left = ContactSheet::kGap;
  // Rows count from the bottom of the image, so the top row of the first tile lies one gap below
  // the highest row.
  const int top = image.height - 1 - ContactSheet::kGap;
  EXPECT_EQ(image.At(left + 3, top), Color32(200, 0, 0));
  // The picture is twice the tile's size, so four pixels merge into one. Three of red 200 and one
  // of blue 200 average to red 150 and blue 50, at the tile's bottom left, where the picture's
  // pixel 0, 0 lands.
  EXPECT_EQ(image.At(left, top - tile.y + 1), Color32(150, 0, 50));
  // The second row is still blank, and the caption is written in light ink under the tile.
  EXPECT_EQ(image.At(left + 3, top - tile.y - ContactSheet::kCaptionHeight - 2 * 3),
            image.At(0, 0));
  int inked = 0;
  // Searches the caption's band directly under the tile, 40 pixels wider than the tile itself. One
  // light pixel is enough.
  for (int y = top - tile.y - ContactSheet::kCaptionHeight; y < top - tile.y; ++y) {
    for (int x = left; x < left + tile.x + 40; ++x) inked += image.At(x, y).r > 200 ? 1 : 0;
  }
  EXPECT_GT(inked, 0);
}

}  // namespace
}  // namespace lab

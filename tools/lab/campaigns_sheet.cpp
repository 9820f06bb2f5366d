/*
 * Paints a campaign's map into a PNG from its save alone, without the built map. It first finds
 * the bounds of the islands, then paints from the back to the front: links, island discs and
 * reward marks, where later paint covers earlier. Positions and sizes are in map units, and
 * `Sheet` turns them into pixels.
 */
#include <algorithm>
#include <cmath>

#include "engine/gfx/image.h"
#include "game/campaign/level_state.h"
#include "game/profile/records/campaign_save.h"
#include "lab/campaigns.h"

namespace lab {

using namespace skerwind;

namespace {

constexpr float kPixelsPerUnit = 3;
// In map units, so it comes to 72 pixels on each side. A map of 100 by 60 units gives a picture of
// (100 + 48) * 3 = 444 by (60 + 48) * 3 = 324 pixels.
constexpr float kMargin = 24;

constexpr Color32 kSea(0x2F, 0x5D, 0x62);
constexpr Color32 kShallows(0x7F, 0xB5, 0xAE);
constexpr Color32 kTurf(0x7E, 0x9B, 0x4E);
constexpr Color32 kCliff(0xC9, 0xA6, 0x79);
constexpr Color32 kInk(0x23, 0x26, 0x2B);
constexpr Color32 kGold(0xF2, 0xC1, 0x4E);
constexpr Color32 kLinen(0xEF, 0xE6, 0xD2);
constexpr Color32 kRust(0xA5, 0x40, 0x2D);

/// Draws on a picture in map units.
class Sheet {
 public:
  Sheet(Vec2 min, Vec2 max)
      : origin(min - Vec2(kMargin)),
        image(static_cast<int>((max.x - min.x + 2 * kMargin) * kPixelsPerUnit),
              static_cast<int>((max.y - min.y + 2 * kMargin) * kPixelsPerUnit), kSea) {}

  void Disc(Vec2 centre, float radius, Color32 colour) {
    const Vec2 c = Pixel(centre);
    const float r = radius * kPixelsPerUnit;
    for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); ++y) {
      for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); ++x) {
        if (Vec2(x - c.x, y - c.y) == Vec2(0) || SqrLength(Vec2(x - c.x, y - c.y)) <= r * r) {
          Set(x, y, colour);
        }
      }
    }
  }

  void Line(Vec2 from, Vec2 to, Color32 colour) {
    const Vec2 a = Pixel(from);
    const Vec2 b = Pixel(to);
    // One step more than the longer side in pixels, so neighbouring points lie less than a pixel
    // apart and leave no gaps. The added 1 also keeps the division below from being by zero when
    // both ends meet.
    const int steps = static_cast<int>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
      Set(static_cast<int>(p.x), static_cast<int>(p.y), colour);
      Set(static_cast<int>(p.x) + 1, static_cast<int>(p.y), colour);
    }
  }

  const Image& Picture() const { return image; }

 private:
  Vec2 Pixel(Vec2 map) const { return (map - origin) * kPixelsPerUnit; }

  void Set(int x, int y, Color32 colour) {
    // Pixels outside the picture are dropped, so the shapes need no clipping of their own.
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.At(x, y) = colour;
  }

  Vec2 origin;
  Image image;
};

// A level has one mark, so the order decides: a checkpoint hides a hero, and a hero hides an item.
// Without a reward the mark has the turf's colour and does not show against it.
Color32 RewardColour(const LevelState& level) {
  if (level.checkpointState != LevelState::CheckpointState::None) return kLinen;
  if (level.heroId >= 0) return kRust;
  if (level.Item()) return kGold;
  return kTurf;
}

}  // namespace

void DrawCampaignSheet(const CampaignSave& save, const std::filesystem::path& file) {
  // Both corners start at the map's zero point, so the picture takes it in even when the islands
  // lie to one side of it. A save without levels gives an empty sea of 144 by 144 pixels.
  Vec2 min(0), max(0);
  for (const Shared<LevelState>& level : save.levelStates) {
    min = glm::min(min, level->Pos() - Vec2(level->OuterRadius()));
    max = glm::max(max, level->Pos() + Vec2(level->OuterRadius()));
  }
  Sheet sheet(min, max);
  float meanCoins = 0;
  for (const Shared<LevelState>& level : save.levelStates) meanCoins += level->coinTarget;
  meanCoins /= static_cast<float>(std::max<size_t>(save.levelStates.size(), 1));
  // Links go down before the islands, which then cover the lines' ends. A link is an index into
  // the level states, and `at` throws for one past their end.
  for (const Shared<LevelState>& level : save.levelStates) {
    for (const int link : level->connections) {
      sheet.Line(level->Pos(), save.levelStates.at(link)->Pos(), kInk);
    }
  }
  for (const Shared<LevelState>& level : save.levelStates) {
    sheet.Disc(level->Pos(), level->InnerRadius() + 1, kShallows);
    sheet.Disc(level->Pos(), level->InnerRadius(), kCliff);
    // The cliff shows as the ring left around the turf, wider for a higher island: a height of 3
    // leaves 0.9 units, or 2.7 pixels.
    sheet.Disc(level->Pos(), level->InnerRadius() - 0.3f * level->height, kTurf);
    // Rewards sit at the heart of their islands. An Eldorado, which the record knows only by its
    // coins, seven above the others', is all gold.
    const bool eldorado = level->coinTarget >= meanCoins + 4;
    if (eldorado) sheet.Disc(level->Pos(), level->InnerRadius() * 0.6f, kGold);
    sheet.Disc(level->Pos(), 1.6f, RewardColour(*level));
  }
  sheet.Picture().SavePng(file);
}

}  // namespace lab

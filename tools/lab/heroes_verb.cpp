/*
 * Makes the wanted number of heroes from a seed, prints a JSON line for each, and can lay their
 * pictures out on one page. Heroes come roster by roster, each roster with its own seed and its
 * own container, until the count is reached. Timings go to the error stream, apart from the
 * results. The containers are kept until the page is saved, because its sprites belong to the
 * looks inside them, and are destroyed before the world is reset. An error logged on the way makes
 * the exit code 1.
 */
#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "engine/gfx/image.h"
#include "engine/host/window/gl_surface.h"
#include "engine/math/hash.h"
#include "engine/math/random.h"
#include "engine/text/localization.h"
#include "game/heroes/generation/hero_generator_ui.h"
#include "game/heroes/generation/hero_trait_assigner.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/look/mono_hero.h"
#include "game/render/sheets/agent_texture_baker.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/sheets/sheet.h"
#include "lab/hero_looks.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

// What the command line asks for; an empty `sheet` means that no page is drawn.
struct HeroesOptions {
  int seed = 1;
  int count = 10;
  std::filesystem::path sheet;
};

HeroesOptions ParseHeroes(std::span<const std::string> arguments) {
  HeroesOptions options;
  // Flags and values come in pairs, hence the steps of two. A last flag without a value is refused
  // before the value is read.
  for (size_t i = 0; i < arguments.size(); i += 2) {
    if (i + 1 == arguments.size()) throw UsageError(fmt::format("{} needs a value", arguments[i]));
    const std::string& flag = arguments[i];
    const std::string& value = arguments[i + 1];
    if (flag == "--seed") {
      options.seed = Whole(value);
    } else if (flag == "--count") {
      options.count = Whole(value);
      // The limits also bound the page: 200 heroes in 4 columns make 50 rows of 220 pixels, which
      // is 11000 pixels high.
      if (options.count < 1 || options.count > 200) throw UsageError("make 1 to 200 heroes");
    } else if (flag == "--sheet") {
      options.sheet = value;
    } else {
      throw UsageError(fmt::format("heroes knows no {}", flag));
    }
  }
  return options;
}

/// Lays a sprite over `into` with its lower-left corner at (x, y), each texel `scale` pixels wide.
void Stamp(Image& into, const Ref<Sprite>& sprite, int x, int y, int scale) {
  // A missing sprite, or one whose texture is not a `PixelTexture`, draws nothing, so callers need
  // not test for either.
  const Ref<PixelTexture> texture = sprite ? sprite->GetTexture().As<PixelTexture>() : nullptr;
  if (!texture) return;
  const Image& sheet = texture->GetImage();
  const Rect area = sprite->TextureRect();
  for (int sy = 0; sy < static_cast<int>(area.height); ++sy) {
    for (int sx = 0; sx < static_cast<int>(area.width); ++sx) {
      const Color32 texel = sheet.At(static_cast<int>(area.x) + sx, static_cast<int>(area.y) + sy);
      if (texel.a == 0) continue;
      // `k` runs through the square that one texel covers: at scale 2, the values 0 to 3 give the
      // offsets (0, 0), (1, 0), (0, 1) and (1, 1).
      for (int k = 0; k < scale * scale; ++k) {
        const int px = x + sx * scale + k % scale, py = y + sy * scale + k / scale;
        // Tested pixel by pixel, so a sprite may hang over the edge of the page and keep the part
        // that fits.
        if (px < 0 || py < 0 || px >= into.width || py >= into.height) continue;
        Color32& under = into.At(px, py);
        const float a = static_cast<float>(texel.a) / 255.0f;
        // Mixes by the texel's alpha; the added half rounds to the nearest value, where the cast
        // alone would cut off. With alpha 128, 200 over 100 comes to 150.7 and is stored as 150.
        const auto mix = [a](std::uint8_t top, std::uint8_t bottom) {
          return static_cast<std::uint8_t>(static_cast<float>(top) * a +
                                           static_cast<float>(bottom) * (1 - a) + 0.5f);
        };
        under = Color32(mix(texel.r, under.r), mix(texel.g, under.g), mix(texel.b, under.b), 255);
      }
    }
  }
}

int Heroes(std::span<const std::string> arguments) {
  const HeroesOptions options = ParseHeroes(arguments);
  Content::EnsureMounted();
  // Taken once the content is mounted, so that errors logged up to here do not count against this
  // run.
  const int errorsBefore = Log::ErrorCount();
  OpenOffScreenDevice();
  ComposedSprite::Initialize(512, 512);

  // As a new game and its campaign do: the two starting heroes rolled from the seed, the rest of
  // the roster made from it, traits handed out, and each look composed into its roster's sheet.
  // Each further roster's worth of heroes is another campaign, whose seed lies a roster further on,
  // so that no two heroes share a look seed.
  Scenes::Load("HeroGeneration");
  const Ref<HeroGeneratorUI> generator = HeroGeneratorUI::instance;
  if (!generator) Fail("the hero generator did not set itself up");
  constexpr int kRoster = HeroGeneratorUI::numHeroes;
  std::vector<Ref<SceneObject>> containers;
  std::vector<Ref<MonoHero>> heroes;
  std::vector<std::vector<Shared<HeroDefinition>>> rosters;
  std::vector<double> times, composing;
  // If a roster were 10 heroes, 25 of them from seed 1 would come from campaigns with the seeds 1,
  // 11 and 21, the last one cut short after 5.
  for (int first = 0; first < options.count; first += kRoster) {
    const int seed = options.seed + first;
    // This reference holds for one pass only, because the next `emplace_back` may move the
    // rosters.
    std::vector<Shared<HeroDefinition>>& roster =
        rosters.emplace_back(RollRoster(*generator, seed));
    const Ref<SceneObject> container = MakeLookContainer(*generator);
    containers.push_back(container);
    for (const Shared<HeroDefinition>& hero : roster) {
      if (static_cast<int>(heroes.size()) == options.count) break;
      // A look is composed, and then dressed by its upgrades, as a campaign's roster is.
      const auto start = std::chrono::steady_clock::now();
      // `emplace_back` adds a zero and its address is passed on, so the composing time lands in
      // the list directly. The clock around the call measures the dressing too.
      const Ref<MonoHero> monoHero =
          ComposeLook(*generator, container, hero, hero->id + seed, &composing.emplace_back());
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      times.push_back(ms);
      heroes.push_back(monoHero);

      // May be null, in which case the trait is printed as an empty string.
      const Ref<HeroUpgradeDefinition> trait =
          SerializableHeroUpgrade::DefinitionOf(hero->traitUpgrade);
      // Joins the printed properties and the hue into one number, so that two runs can be compared
      // hero by hero. It is printed as 16 hex digits, zeros in front included.
      const std::uint64_t digest =
          HashCombine(Hash(std::string_view(hero->propertyBank.GetPrint())), Hash(hero->hue));
      fmt::print("{{\"seed\":{},\"name\":\"{}\",\"trait\":\"{}\",\"digest\":\"{:016x}\"}}\n",
                 hero->id + seed, Localization::Translate(hero->nameTerm),
                 trait ? trait->UniqueId() : "", digest);
    }
  }

  // The first look also loads the templates, shaders and art that all share.
  const auto report = [](std::string_view what, std::vector<double> ms) {
    // The first time is reported apart, so at least one more is needed for the median. `ms` is a
    // copy, and erasing and sorting leave the caller's list alone.
    if (ms.size() < 2) return;
    const double first = ms.front();
    ms.erase(ms.begin());
    std::ranges::sort(ms);
    // Ten looks leave nine sorted times: index 4 is the median, and index 81 / 10 = 8 is the 90th
    // percentile, here also the slowest.
    fmt::print(stderr,
               "{}: the first {:.1f} ms, then {:.1f} ms the median, {:.1f} ms the 90th percentile, "
               "{:.1f} ms the slowest\n",
               what, first, ms[ms.size() / 2], ms[(ms.size() * 9) / 10], ms.back());
  };
  report(fmt::format("composing {} looks", composing.size()), composing);
  report("composing and dressing them with their upgrades", times);

  if (!options.sheet.empty()) {
    constexpr int kCellWidth = 460, kCellHeight = 220, kColumns = 4;
    // Rounded up, so that a last row that is not full still gets its space: 10 heroes need 13 / 4
    // = 3 rows.
    const int rows = (options.count + kColumns - 1) / kColumns;
    Image page(kCellWidth * kColumns, kCellHeight * rows, Color32(0x3B, 0x41, 0x45, 255));
    for (int i = 0; i < options.count; ++i) {
      MonoHero& hero = *heroes[static_cast<size_t>(i)];
      const int x = (i % kColumns) * kCellWidth + 10;
      // y counts from the bottom of the page, so rows are turned round to put the first heroes on
      // top. With 3 rows, hero 0 gets 2 * 220 + 10 = 450.
      const int y = (rows - 1 - i / kColumns) * kCellHeight + 10;
      const Ref<Sprite> background = hero.iconBackground();
      Stamp(page, background, x, y, 1);
      // The head is placed by the background's pivot, so without a background it is left out.
      if (const Ref<Sprite> head = hero.iconHead(); head && background) {
        // The overlay stands where the portrait's pivot is, on its own pivot.
        const Vec2 at = Vec2(x, y) + background->Pivot() * background->TextureRect().Size() -
                        head->Pivot() * head->TextureRect().Size();
        Stamp(page, head, static_cast<int>(at.x), static_cast<int>(at.y), 1);
      }
      Stamp(page, hero.flag(), x + 170, y + 30, 1);
      Stamp(page, hero.agentSpriteHero(), x + 300, y + 50, 2);
      Stamp(page, hero.agentSpriteMinion(), x + 300, y - 40 + 50 + 100, 1);
    }
    page.SavePng(options.sheet);
    fmt::print("{}\n", options.sheet.string());
  }
  for (const Ref<SceneObject>& container : containers) DestroyNow(container);
  World::Reset();
  return Log::ErrorCount() == errorsBefore ? 0 : 1;
}

const RegisterVerb kVerb(
    {"heroes", "[--seed S] [--count N] [--sheet FILE.png]",
     "Makes N heroes from the seed as a new campaign does, composes each one's look, and prints "
     "each hero's seed, name, trait and a digest of the look. With --sheet it also saves their "
     "portraits, banners, commanders and soldiers side by side.",
     Heroes});

}  // namespace
}  // namespace lab

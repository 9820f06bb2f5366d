/*
 * Runs the developer scene that generates portraits under a fixed random seed and records the
 * result as JSON lines and a picture sheet. The verb boots a session, seeds the global random
 * source, waits for the generator and prints each character's parts. It then moves the scene's own
 * camera along the row, takes one shot per strip and pastes the shots together. The exit code
 * reflects both the session's end and the number of characters.
 */
#include <fmt/format.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/random.h"
#include "game/devtools/portrait_generator.h"
#include "lab/game_session.h"
#include "lab/json_line.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// Ten characters a strip of the sheet, each strip one row of the scene seen from its camera.
constexpr int kPerStrip = 10;
constexpr Vec2Int kStripSize{2400, 200};
// The strip is twelve times as wide as it is high, so 2.5 units of height show 30 units of width,
// at 80 pixels a unit. Change this and `kStripSize` together, or ten characters may no longer fit.
constexpr float kStripHalfHeight = 1.25f;
/// The base characters' row, below the generated one.
constexpr float kBaseRowY = -3;

struct Options {
  int seed = 1;
  std::filesystem::path sheet;
};

Options ParseOptions(std::span<const std::string> arguments) {
  Options options;
  OptionReader reader(arguments);
  while (reader.Next()) {
    if (reader.argument() == "--seed") {
      options.seed = WholeNamed(reader.value(), "the seed");
    } else if (reader.argument() == "--sheet") {
      options.sheet = reader.value();
    } else {
      reader.Unknown();
    }
  }
  if (options.sheet.empty()) throw UsageError("portraits needs --sheet FILE.png");
  return options;
}

/// Each part of a character by its name, as the sprite that it shows.
std::string PartsJson(const Ref<Transform>& character) {
  // The object is joined by hand, with a comma before every entry but the first. A character
  // without renderers gives an empty object.
  std::string parts;
  for (const Ref<SpriteRenderer>& renderer : character->GetComponentsInChildren<SpriteRenderer>()) {
    const std::string shown = renderer->sprite ? renderer->sprite->Name() : "none";
    parts += (parts.empty() ? "" : ",") + JsonLine::Quote(renderer->Name()) + ":" +
             JsonLine::Quote(shown);
  }
  return "{" + parts + "}";
}

/// The strip of the scene whose first character stands at (x, y).
Image Strip(GameSession& session, const Ref<Camera>& camera, float x, float y) {
  // `x` is the first character's centre, so the strip's left edge lies half a spacing before it.
  // Adding half the width puts the camera 4.5 spacings past the first of ten.
  const float halfWidth = PortraitGenerator::kSpacing * kPerStrip / 2;
  camera->transform->SetPosition(Vec3(x - PortraitGenerator::kSpacing / 2 + halfWidth, y, -10));
  // The camera has moved, so a frame has to run before the shot can show the new place.
  session.Step();
  return session.Shot();
}

int PortraitsVerb(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const HostOptions host = TakeHostOptions(words);
  const Options options = ParseOptions(words);
  GameSession session(host, GameSession::Drawing::On);
  session.Boot({"--dev", "--scene", "PortraitGenerator"});
  // Before the first frame, in which the generator starts.
  Random::Seed(options.seed);
  session.Until("the portrait generator", [] {
    const Ref<PortraitGenerator> generator = FindFirst<PortraitGenerator>();
    return generator && generator->generated && !generator->IsGenerating();
  });
  const Ref<PortraitGenerator> generator = FindFirst<PortraitGenerator>();
  const std::vector<Ref<Transform>> row = generator->generated->Children();
  for (size_t i = 0; i < row.size(); ++i)
    JsonLine()
        .Add("character", static_cast<int>(i))
        .Add("base", row[i]->Name())
        .Add("x", row[i]->LocalPosition().x)
        .AddRaw("parts", PartsJson(row[i]))
        .Print();

  Screen::ReportSize(kStripSize, false);
  const Ref<Camera> camera = FindFirst<Camera>();
  camera->orthographicSize = kStripHalfHeight;
  // Rounds up, so that a partly filled strip still gets its place: 100 characters make 10 strips,
  // 101 make 11.
  const int strips = (static_cast<int>(row.size()) + kPerStrip - 1) / kPerStrip;
  // The base characters on top, then the row in strips of ten.
  Image sheet(kStripSize.x, kStripSize.y * (strips + 1));
  const Vec3 origin = generator->generated->Position();
  // Paste heights count up from the bottom. With ten strips the base row goes to 2000, the first
  // strip to 1800 and the last to 0.
  sheet.Paste(Strip(session, camera, origin.x, origin.y + kBaseRowY), 0, kStripSize.y * strips);
  for (int strip = 0; strip < strips; ++strip) {
    const float x = origin.x + PortraitGenerator::kSpacing * kPerStrip * static_cast<float>(strip);
    sheet.Paste(Strip(session, camera, x, origin.y), 0, kStripSize.y * (strips - 1 - strip));
  }
  // A bare file name has no parent folder to create.
  if (!options.sheet.parent_path().empty())
    std::filesystem::create_directories(options.sheet.parent_path());
  sheet.SavePng(options.sheet);
  JsonLine()
      .Add("seed", options.seed)
      .Add("characters", static_cast<int>(row.size()))
      .Add("bases", static_cast<int>(generator->partCollections.size()))
      .Add("sheet", options.sheet.string())
      .Print();
  const int finished = session.Finish();
  // A wrong number of characters fails the run even if the session finished well, but only after
  // the sheet and the summary are out.
  return row.size() == PortraitGenerator::kCharacterCount ? finished : 1;
}

const RegisterVerb kVerb(
    {"portraits", "[--seed S] --sheet FILE.png",
     "Opens the developer scene \"PortraitGenerator\" with the global random source seeded by S "
     "(1 unless given) and waits until it has mixed its hundred characters. Prints each "
     "character's base and the picture that each of its parts shows, and saves a sheet: the "
     "base characters on top, then the row in strips of ten.",
     PortraitsVerb});

}  // namespace
}  // namespace lab

/*
 * Builds one island outside any campaign and saves a picture of it, or passes the parsed options
 * on to the gallery. `ParseLook` turns the words into a `LookOptions`, and `Look` then runs
 * straight through: content, an off-screen device, generation on a worker, merged meshes, the
 * island's hooks, style and light, and last the camera and the capture. The order matters, since
 * later stages read what earlier ones left in the wave, the scene or the shader globals. Wrong
 * usage is thrown as a `UsageError`, while a failed generation or newly logged errors give exit
 * code 1.
 */
#include <charconv>
#include <filesystem>
#include <optional>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/host/window/gl_surface.h"
#include "engine/particles/particle_system.h"
#include "game/foundation/threads/thread_worker.h"
#include "game/gameflow/island/island.h"
#include "game/islandgen/pipeline/island_generator.h"
#include "game/islandgen/pipeline/mesh_merger2.h"
#include "game/islandgen/solver/multi_wave.h"
#include "game/render/island/ao_baker.h"
#include "game/render/island/island_style.h"
#include "game/world/environment/time_of_day.h"
#include "lab/look_gallery.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

// Once `gallery` is set, only `seed`, `level` and `still` go along to it; the other fields serve
// the single island.
struct LookOptions {
  int seed = 1;
  Vec3Int size{9, 3, 9};
  std::string style = "Meadow";
  float hour = 9;
  // A fraction of the year: 0.45 lies in June, which runs from 5/12 to 6/12.
  float year = 0.45f;
  std::filesystem::path shots = "looks";
  std::optional<std::filesystem::path> gallery;
  std::optional<int> level;
  LookStill still;
};

LookOptions ParseLook(std::span<const std::string> arguments) {
  LookOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Stands alone, so it is taken before the check below, which would ask it for a value.
    if (arguments[i] == "--still") {
      options.still.still = true;
      continue;
    }
    if (i + 1 == arguments.size()) throw UsageError(fmt::format("{} needs a value", arguments[i]));
    // Bound before `++i` moves on, so `flag` stays on the option while `value` takes the word
    // after it.
    const std::string& flag = arguments[i];
    const std::string& value = arguments[++i];
    if (flag == "--seed") {
      options.seed = Whole(value);
    } else if (flag == "--size") {
      const size_t cross = value.find('x');
      if (cross == std::string::npos) throw UsageError("a size is written WxH, as 8x2");
      const int width = Whole(value.substr(0, cross)), height = Whole(value.substr(cross + 1));
      if (width < 6 || width > 11 || height < 1 || height > 4) {
        throw UsageError("islands are 6 to 11 wide and 1 to 4 high");
      }
      // `8x2` becomes {8, 2, 8}: the height goes into y and the width serves both other axes, so
      // the base is square.
      options.size = {width, height, width};
    } else if (flag == "--style") {
      options.style = value;
    } else if (flag == "--hour") {
      options.hour = static_cast<float>(Whole(value));
    } else if (flag == "--month") {
      // The middle of the month: 1 gives 0 + 1/24, about 0.042, and 12 gives 11/12 + 1/24, about
      // 0.958.
      options.year = static_cast<float>(Whole(value) - 1) / 12.0f + 1.0f / 24.0f;
    } else if (flag == "--shots") {
      options.shots = value;
    } else if (flag == "--gallery") {
      options.gallery = value;
    } else if (flag == "--level") {
      options.level = Whole(value);
    } else if (flag == "--kept") {
      options.still.kept = value;
    } else {
      throw UsageError(fmt::format("look knows no {}", flag));
    }
  }
  return options;
}

// Calls `run` on the components under `root` that also implement the interface `Hook`. The dynamic
// cast goes sideways from `Component` to the interface and gives null where it is missing;
// inactive objects are searched too.
template <class Hook, class Run>
void RunHooks(const Ref<SceneObject>& root, Run run) {
  for (const Ref<Component>& component :
       root->GetComponentsInChildren<Component>(Inactive::Include)) {
    if (auto* hook = dynamic_cast<Hook*>(component.Get())) run(*hook);
  }
}

/// Builds one island with its looks, enters it as a level does, and draws it from the level's
/// three-quarter view.
int Look(std::span<const std::string> arguments) {
  const LookOptions options = ParseLook(arguments);
  // Checked before the gallery branch, because the single-island path below reads neither option
  // and would drop them silently.
  if ((options.still.still || options.still.kept) && !(options.gallery && options.level)) {
    throw UsageError("--still and --kept draw one level of a gallery: give --gallery and --level");
  }
  if (options.gallery)
    return LookGallery(*options.gallery, options.seed, options.level, options.still);
  Content::EnsureMounted();
  Scenes::Load("Modules");
  // Taken after the content and the scene have loaded, so the exit code counts only errors logged
  // from here on.
  const int errorsBefore = Log::ErrorCount();
  OpenOffScreenDevice();
  Screen::ReportSize({1600, 1000}, false);
  std::filesystem::create_directories(options.shots);

  auto wave = std::make_shared<MultiWave>(fmt::format("Island {}", options.seed), options.size,
                                          options.seed, 0, options.size.x - 3.0f, options.size.x,
                                          std::vector<std::string>{});
  // The routine shares `wave` with this thread, so `wave->savedWave` is read only after the loop
  // has seen the worker complete.
  ThreadWorker worker(IslandGenerator::GenerationRoutine(wave, wave->name), wave->name);
  while (!worker.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  if (worker.Exceptioned()) return 1;

  const Ref<SceneObject> root = SceneObject::Create("Island");
  const Ref<Island> island = root->AddComponent<Island>();
  island->size = Vec3(options.size);
  island->savedWave = wave->savedWave;
  for (const char* material : {"IslandLand", "IslandWater"}) {
    const Ref<SceneObject> part = SceneObject::Create(material);
    part->layer = Layers::Index("Modules");
    part->transform->SetParent(root->transform);
    const Ref<MeshMerger2> merger = part->AddComponent<MeshMerger2>();
    merger->srcMaterial = Assets::Get<Material>(material);
    merger->tangentMode = MeshMerger2::TangentMode::SoftNormals;
    if (std::string_view(material) == "IslandWater") {
      merger->cullTriangles = MeshMerger2::CullTriangles::Water;
    }
    // Finished on the spot, so that the merge is done before the hooks run.
    merger->Process(*wave->savedWave).Finish();
  }
  // The look's pieces in the island's order; the haze's sea is a sibling of the other mergers, as
  // their derived materials need.
  for (const char* piece :
       {"IslandHaze", "IslandLightBake", "IslandLook", "IslandPictureFromAbove"}) {
    const Ref<SceneObject> part = Instantiate(Assets::FindTemplate(piece), root->transform);
    for (const Ref<MeshMerger2>& merger : part->GetComponentsInChildren<MeshMerger2>()) {
      merger->Process(*wave->savedWave).Finish();
    }
  }
  // Three separate passes: the awake hooks have all run before the first-enter hooks start, and
  // those are finished before the enter hooks. The pieces must already hang under `root` to be
  // found.
  RunHooks<IIslandAwake>(root, [&](IIslandAwake& hook) { hook.OnIslandAwake(island); });
  RunHooks<IIslandFirstEnter>(
      root, [&](IIslandFirstEnter& hook) { hook.OnIslandFirstEnter(island).Finish(); });
  RunHooks<IIslandEnter>(root, [&](IIslandEnter& hook) { hook.OnIslandEnter(island).Finish(); });

  const Ref<SceneObject> styles = Instantiate(Assets::FindTemplate("IslandStyles"));
  if (!IslandStyle2::ApplyStyle(options.style, options.year)) {
    throw UsageError(fmt::format("no island style is called {}", options.style));
  }
  ShaderGlobals().SetFloat("_Year", options.year);
  const Ref<SceneObject> environment = Instantiate(Assets::FindTemplate("Environment"));
  if (const Ref<TimeOfDay> light =
          environment->GetComponentInChildren<TimeOfDay>(Inactive::Include)) {
    // The time goes in as a fraction of the day: hour 9 is 9 / 24 = 0.375.
    light->Apply(options.hour / 24.0f);
  }

  // The haze banks as they stand once they have drifted a while.
  for (const Ref<ParticleSystem>& drift : root->GetComponentsInChildren<ParticleSystem>()) {
    drift->Play();
    drift->Simulate(12);
  }
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  // Read only after the style, the year and the light have been applied, so that it takes the
  // colour they leave.
  camera->backgroundColor = ShaderGlobals().GetColor("_FogColor");
  camera->orthographic = true;
  // Grows with the island to keep it in frame: 9x3 gives 9 * 0.62 + 3 * 0.3 = 6.48.
  camera->orthographicSize = options.size.x * 0.62f + options.size.y * 0.3f;
  camera->farClip = 400;
  camera->cullingMask = ~LayerMask::Named("Mirror");
  // The aim is 0.3 of the height up, 0.9 for a height of 3. The offset below has length 1 (0.375 +
  // 0.25 + 0.375), so the camera stands 60 away, well within the far clip; its y of 0.5 is the
  // sine of 30 degrees.
  const Vec3 centre(0, options.size.y * 0.3f, 0);
  // The level camera looks down at 30 degrees.
  camera->transform->SetPosition(centre + Vec3(-0.6124f, 0.5f, -0.6124f) * 60.0f);
  camera->transform->LookAt(centre);
  // The defaults give `look-Meadow-1-9x3-h9.png`.
  const std::filesystem::path file =
      options.shots / fmt::format("look-{}-{}-{}x{}-h{}.png", options.style, options.seed,
                                  options.size.x, options.size.y, static_cast<int>(options.hour));
  Graphics::CaptureScreen().SavePng(file);
  fmt::print("{}\n", file.string());
  Destroy(styles);
  Destroy(environment);
  Destroy(root);
  World::Reset();
  return Log::ErrorCount() == errorsBefore ? 0 : 1;
}

// Built during static initialization, so the verb needs no mention in `main`.
const RegisterVerb kVerb(
    {"look",
     "[--seed S] [--size WxH] [--style NAME] [--hour H] [--month M] [--shots DIR] | --gallery DIR "
     "[--seed S] [--level L [--still] [--kept DIR]]",
     "Builds one island with its light bake, haze, cliff colours and style, enters it as a level "
     "does at the hour and month given, and saves the level's view of it into DIR. --gallery "
     "plays the campaign of seed S (1 unless asked) instead and saves into DIR the frames that a "
     "newcomer meets: the first level of each tile set, dawn, noon, dusk, night, rain and snow, "
     "a selected squad, a ship landing, a fight and a burning house, at 1280x720 and 2560x1440. "
     "With --level it saves only level L in its default view, as level-L, draws it the plain "
     "way too, prints their largest difference and what a frame of each way costs, and fails "
     "when the quick picture strays too far. --still holds the level's clock still once it stands "
     "and steps what moves with it (the haze's banks, smoke, dust, falls and foam) from fixed "
     "times, so that two runs draw the same picture to the bit; --kept DIR, which holds it still "
     "too, compares its picture at 1280x720 with DIR/level-L.png and fails, naming the level and "
     "the largest difference, when it strays more than 2 steps of 255.",
     Look});

}  // namespace
}  // namespace lab

/*
 * Sets up the content, level objects and hero looks that a lab run needs to play on an island and
 * take pictures of it. StartIslandVerb comes first, since the functions that instantiate templates
 * rely on the content it mounts. StartLevelRoot then makes the root object, below which the pools,
 * the looks and the LabLevel component can be hung.
 */
#include "lab/lab_level.h"

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/content/scenes.h"
#include "engine/core/clone.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/shader_globals.h"
#include "engine/host/window/gl_surface.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/hero_generator.h"
#include "game/heroes/look/mono_hero.h"
#include "game/navigation/fields/tri_flow_behaviour.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "game/render/sheets/agent_texture_baker.h"
#include "game/render/sheets/composed_sprite.h"
#include "game/render/sheets/sheet.h"
#include "game/render/sprites/sprite_stamper.h"
#include "game/squads/core/faction.h"
#include "game/units/agent_updater.h"

namespace lab {

using namespace engine;
using namespace skerwind;

void StartIslandVerb(const std::optional<std::filesystem::path>& shots, Vec2Int shotSize) {
  Content::EnsureMounted();
  Scenes::Load("Modules");
  Clock::UseVirtual();
  // The game's shader constants switch this on as it starts; without it the unit shaders draw a
  // unit as a hero's picture draws it, not as a quad stood up to the camera.
  GlobalKeywords().Set("_GAME_ON");
  // Without a picture folder no device is opened here, and GiveHeroesLooks needs one.
  if (!shots) return;
  OpenOffScreenDevice();
  Screen::ReportSize(shotSize, false);
  std::filesystem::create_directories(*shots);
}

void ShootFrom(const std::filesystem::path& file, Vec3 eye, Vec3 target, Color background) {
  const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  camera->backgroundColor = background;
  camera->fieldOfView = 30;
  camera->farClip = 200;
  camera->transform->SetPosition(eye);
  camera->transform->LookAt(target);
  Graphics::CaptureScreen().SavePng(file);
  // The camera serves one picture; left alive, it would still be in the scene at the next capture.
  Destroy(camera->sceneObject);
}

void PlaySide(const Ref<Faction>& side, NavigationMesh& mesh) {
  const Ref<Faction> enemy = side->enemy;
  side->presenceObj->islandPlaying = [] { return true; };
  // The lambda outlives this call, so it holds its own reference to the enemy. It tests the agent
  // list each time it is asked, but a later change of side->enemy goes unseen; with no enemy it
  // answers false. Both callbacks are set before the two calls below, which may already ask them.
  side->presenceObj->enemyHasAgents = [enemy] { return enemy && !enemy->agents.empty(); };
  side->presenceObj->OnIslandFirstEnter(mesh);
  side->presenceObj->OnIslandPlay();
}

void GiveHeroesLooks(const std::vector<std::shared_ptr<HeroDefinition>>& heroes,
                     const Ref<SceneObject>& root, int seed) {
  ComposedSprite::Initialize(512, 512);
  const Ref<SceneObject> looks = SceneObject::Create("Hero Container", root->transform);
  looks->transform->SetPosition(HeroGenerator::kContainerPosition);
  looks->AddComponent<SpriteComposer>();
  looks->AddComponent<AgentTextureBaker>();
  for (const auto& hero : heroes) {
    // Odd ids are female and even ones male: hero 3 is female, hero 4 male.
    hero->propertyBank.AddTag("Gender", hero->id % 2 ? "Female" : "Male");
    const Ref<MonoHero> look =
        Instantiate(Assets::FindTemplate("MonoHero"), looks->transform)->GetComponent<MonoHero>();
    // Each look stands 4 units below the one with the next lower id, so hero 3 is at y = -12. Two
    // heroes with the same id would overlap.
    look->transform->SetLocalPosition(Vec3(0, -4.0f * static_cast<float>(hero->id), 0));
    hero->monoHero = look;
    look->Setup(hero, hero->Upgrades(), {}, hero->id + seed, true);
    MonoHero::BakeSprites({look}).Finish();
  }
}

LabLevelRoot StartLevelRoot(const Ref<Island>& island) {
  const Ref<NavigationMesh> mesh = island->navMesh();
  // Set before the unit loop is instantiated, so that whatever runs during that step already finds
  // this mesh as the current one.
  NavigationMesh::SetInstance(mesh);
  LabLevelRoot level;
  level.root = SceneObject::Create("Level");
  const Ref<SceneObject> loop =
      Instantiate(Assets::Template<SceneObject>("UnitLoop"), level.root->transform);
  level.updater = loop->GetComponent<AgentUpdater>();
  const auto sides = loop->GetComponentsInChildren<Faction>();
  // The order of the factions in the template decides the sides: the first is English, the second
  // Viking.
  island->english = sides.at(0);
  island->vikings = sides.at(1);
  PlaySide(island->english, *mesh);
  PlaySide(island->vikings, *mesh);
  return level;
}

Ref<PoolManager> WakeLevelPools(const Ref<SceneObject>& root) {
  const Ref<PoolManager> pools =
      Instantiate(Assets::Template<SceneObject>("UnitPools"), root->transform)
          ->GetComponent<PoolManager>();
  pools->WakeAtOnce();
  SceneObject::Create("Stamps", root->transform)->AddComponent<SpriteStamperPool>()->Register();
  return pools;
}

DECLARE(LabLevel) {}

Ref<LabLevel> AddLabLevel(const Ref<SceneObject>& root) {
  const Ref<LabLevel> level = root->AddComponent<LabLevel>();
  const Ref<SceneObject> selectedState = SceneObject::Create("squadSelected", root->transform);
  level->selected = selectedState->AddComponent<State>();
  // Called while the state's object is still active; the object is switched off only afterwards,
  // so the level starts with no squad selected.
  level->selected->OnGameAwake();
  selectedState->SetActive(false);
  return level;
}

}  // namespace lab

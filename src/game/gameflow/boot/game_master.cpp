/*
 * Starts the scene preloader and has the render helpers make room ahead, then follows the world's
 * quit event to know when the run is ending.
 */
#include "game/gameflow/boot/game_master.h"

#include "engine/core/world.h"
#include "game/gameflow/boot/scene_preloader.h"
#include "game/render/cameras/camera_anti_aliaser.h"
#include "game/render/sheets/sheet.h"

namespace skerwind {

// The flag is static and outlives any one `GameMaster`, so the reset phase clears it for the next
// run.
struct GameMasterReset {
  static void Run() { GameMaster::isApplicationQuitting = false; }
};

namespace {

const RegisterSystem kForgetQuitting(Phase::Reset, GameMasterReset::Run);

}  // namespace

DECLARE(GameMaster) {}

void GameMaster::OnCreate() {
  Singleton::OnCreate();
  World::onQuit.Add(this, &GameMaster::OnApplicationQuit);
}

void GameMaster::OnStart() {
  ScenePreloader::Start();
  CameraAntiAliaser::MakeRoomAhead();
  SpriteComposer::MakeRoomAhead();
}

// The event must not keep a handler bound to a destroyed object.
void GameMaster::OnDestroy() { World::onQuit.Remove(this, &GameMaster::OnApplicationQuit); }

}  // namespace skerwind

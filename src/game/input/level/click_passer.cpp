/*
 * Turns a click on an interface element into a ray through the level camera and passes the first
 * hit on. A squad found by the commands adapter is selected; otherwise an IPassedClick on the
 * struck collider is told.
 */
#include "game/input/level/click_passer.h"

#include "engine/core/log.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/physics/physics.h"
#include "game/input/level/level_squad_commands.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

DECLARE(ClickPasser) { FIELDS(clickMask0); }

RaycastHit ClickPasser::GetHitAtMouse(const PointerEvent& eventData, LayerMask mask) {
  const Ref<LevelCamera> level = LevelCamera::Instance();
  if (!level || !level->CameraRef()) return {};
  // Pixels become a share of the screen: x 480 on a width of 1920 gives 0.25.
  const Vec2 viewport(eventData.position.x / static_cast<float>(Screen::Width()),
                      eventData.position.y / static_cast<float>(Screen::Height()));
  return Physics::Raycast(level->CameraRef()->ViewportPointToRay(viewport), kMaxFloat, mask);
}

void ClickPasser::OnPointerClick(PointerEvent& eventData) {
  Log::Info("ClickPasser");
  // The end of a drag, or a click that another handler has used, must not reach the world.
  if (!IsActive() || eventData.dragging || eventData.used) return;
  Log::Info("Passing Click");
  const RaycastHit hit = GetHitAtMouse(eventData, clickMask0);
  if (!hit) return;
  // A squad wins over whatever else it stands on or in.
  if (const Ref<Squad> squad = commands ? commands->GetSquadFromHit(hit) : Ref<Squad>()) {
    commands->SelectSquad(squad, false);
  } else if (const Ref<IPassedClick> receiver = hit.collider->GetComponent<IPassedClick>()) {
    receiver->OnPassedClick(this, eventData, hit);
  }
  // Any hit uses up the click, even if nothing took it; a miss returns above and leaves it unused.
  eventData.used = true;
}

}  // namespace skerwind

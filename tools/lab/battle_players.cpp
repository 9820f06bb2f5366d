#include "engine/core/log.h"
#include "engine/gfx/camera.h"
#include "engine/input/key_code.h"
#include "engine/math/random.h"
#include "game/devtools/debug_settings.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_leaver.h"
#include "game/world/camera/level_camera.h"
#include "lab/battle_player.h"

namespace lab {

using namespace engine;
using namespace skerwind;

bool BattleView::ToScreen(Vec3 world, Vec2& screen) const {
  const Ref<LevelCamera> rig = LevelCamera::Instance();
  const Ref<Camera> camera = rig ? rig->CameraRef() : Ref<Camera>();
  if (!camera) return false;
  const Vec3 point = camera->WorldToScreenPoint(world);
  if (point.z < 0) return false;
  screen = {point.x, static_cast<float>(screenSize.y) - point.y};
  return true;
}

namespace {

class IdlePlayer : public BattlePlayer {
 public:
  void Step(BattleView&) override {}
};

/// Does what a careless person might: clicks and drags anywhere, rolls the wheel, presses the
/// game's keys, pauses, and now and then restarts, leaves or abandons the level, or quits the game.
/// It draws from its own generator, so that the game's stream stays the seed's.
class RandomPlayer : public BattlePlayer {
 public:
  explicit RandomPlayer(uint32_t seed) : random(static_cast<int>(seed)) {}

  void Step(BattleView& view) override {
    if (random.Value() > 0.3f) return;
    const Vec2 size(view.screenSize);
    const auto anywhere = [&] {
      return Vec2(random.Range(0.0f, size.x), random.Range(0.0f, size.y));
    };
    const float roll = random.Value();
    if (roll < 0.35f) {
      view.hands.Click(anywhere(),
                       random.Value() < 0.8f ? PointerButton::Left : PointerButton::Right);
    } else if (roll < 0.55f) {
      view.hands.Drag(anywhere(), anywhere());
    } else if (roll < 0.65f) {
      view.hands.Wheel(random.Range(-3.0f, 3.0f));
    } else if (roll < 0.9f) {
      static constexpr KeyCode kKeys[] = {KeyCode::Escape, KeyCode::P,       KeyCode::Space,
                                          KeyCode::Tab,    KeyCode::Alpha1,  KeyCode::Alpha2,
                                          KeyCode::Alpha3, KeyCode::Alpha4,  KeyCode::Q,
                                          KeyCode::E,      KeyCode::UpArrow, KeyCode::Return};
      view.hands.Key(kKeys[random.Range(0, static_cast<int>(std::size(kKeys)))]);
    } else if (roll < 0.994f) {
      view.hands.Move(anywhere());
    } else if (roll < 0.9965f) {
      Log::Info("The random player replays the level");
      DebugSettings::Run("Restart Level");
    } else if (roll < 0.998f) {
      Log::Info("The random player leaves the level");
      DebugSettings::Run("Exit Level");
    } else if (roll < 0.999f) {
      Log::Info("The random player abandons the level");
      if (view.manager && view.manager->levelLeaver) view.manager->levelLeaver->AbandonLevel();
    } else {
      Log::Info("The random player quits the game");
      view.quit = true;
    }
  }

 private:
  RandomGenerator random;
};

}  // namespace

std::unique_ptr<BattlePlayer> MakeIdlePlayer() { return std::make_unique<IdlePlayer>(); }

std::unique_ptr<BattlePlayer> MakeRandomPlayer(uint32_t seed) {
  return std::make_unique<RandomPlayer>(seed);
}

}  // namespace lab

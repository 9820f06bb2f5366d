#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/screen.h"
#include "game/foundation/time/time_manager.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/island_state_tree.h"
#include "game/gameflow/states/state.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "lab/battle_player.h"
#include "lab/campaign_start.h"
#include "lab/game_session.h"
#include "lab/player.h"
#include "support/temporary_folder.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

bool Runs() {
  const Ref<IslandGameplayManager> level = IslandGameplayManager::Instance();
  return level && level->states && level->states->running &&
         level->states->running->sceneObject->IsActiveInHierarchy();
}

// A selected squad holds the level at a tenth of its pace. A selection that no order of the bot
// follows, as a click that met another squad leaves one, once stood for the rest of the level:
// the raiders' withdrawal after two minutes of stand-off then took twenty, and the level never
// ended within the runs' patience.
TEST(BattleBot, LetsGoOfASelectionThatNoOrderOfItsOwnFollows) {
  test::TemporaryFolder folder;
  GameSession session({.dataFolder = folder.Path()});
  StartCampaign(session, {});
  session.Until("the first level", Runs);
  Player hands(session);
  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  BattleView view{session, hands, manager, manager->island(), Screen::Size()};
  const std::unique_ptr<BattlePlayer> bot = MakeBotPlayer(1);
  bot->Begin(view);
  const float began = Time::Now();
  const Ref<SquadSelector> selector = SquadSelector::Instance();
  ASSERT_TRUE(selector && selector->Squads().size() >= 2);
  const auto step = [&] {
    view.running = Runs();
    view.gameSeconds = Time::Now() - began;
    bot->Step(view);
    for (int frame = 0; frame < 3; ++frame) session.Step();
  };
  // The bot picks a squad to send to the raid.
  for (int i = 0; i < 200 && !selector->SelectedSquad(); ++i) step();
  const Ref<EnglishSquad> picked = selector->SelectedSquad();
  ASSERT_TRUE(picked);
  // Its click met the other squad instead: that one stands selected when the move is due.
  for (const Ref<EnglishSquad>& squad : selector->Squads())
    if (squad != picked) selector->SelectSquad(squad, false);
  session.Step();
  ASSERT_TRUE(selector->SelectedSquad() && selector->SelectedSquad() != picked);
  EXPECT_EQ(TimeManager::Current(), SquadSelector::kSelectedTimeScale);
  const Ref<EnglishSquad> stray = selector->SelectedSquad();
  // The stray selection goes at once.
  step();
  EXPECT_NE(selector->SelectedSquad(), stray);
  EXPECT_EQ(session.Finish(), 0);
}

}  // namespace
}  // namespace lab

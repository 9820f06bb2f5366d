/*
 * Exercises the player's squad without a level: its level names, the cue for its kills, the health
 * multiplier for new agents and the routine that fills it. Squads and agents are made bare, their
 * fields are set directly, and events and routines are driven by hand. Only the kill test needs a
 * shared service, the combat buffer, which it installs before the kills and takes away at the end.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/combat_audio.h"
#include "game/world/audio/audio_event_buffer.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind::test {
namespace {

using EnglishSquadTest = ::test::EngineTest;

TEST_F(EnglishSquadTest, OnlyTheThreeTrainedLevelsHaveNames) {
  const std::vector<std::string> names = {"", "Professional", "Veteran", "Elite", ""};
  for (int level = 0; level < 5; ++level)
    EXPECT_EQ(EnglishSquad::GetLevelName(level), names[level]) << level;
}

TEST_F(EnglishSquadTest, KillsSoundFromTheVeteranLevelOnAndAboveEliteAsElite) {
  const Ref<AudioEventBuffer> combat =
      SceneObject::Create("Combat")->AddComponent<AudioEventBuffer>();
  combat->OnAwake({});
  // Finish runs the setup to its end, so the buffer is ready before CombatAudio is given it.
  combat->OnSetupRoutine({}).Finish();
  CombatAudio::SetBuffers(combat, {});
  const Ref<EnglishSquad> squad = Make<EnglishSquad>();
  const Ref<Agent> raider = Make<Agent>();
  const struct {
    int level;
    const char* cue;
  } cases[] = {{0, nullptr},
               {1, nullptr},
               {2, "Sfx/Juice/VeteranKill"},
               {3, "Sfx/Juice/EliteKill"},
               {5, "Sfx/Juice/EliteKill"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ::test::PostedSounds posted;
    squad->level = c.level;
    squad->RegisterImmediateKill(raider);
    // The cue is looked for after two frames, not straight after the kill is registered.
    RunFrames(2);
    const std::vector<std::string> heard = posted.Take();
    if (c.cue) {
      EXPECT_THAT(heard, testing::ElementsAre(c.cue));
    } else {
      EXPECT_THAT(heard, testing::IsEmpty());
    }
  }
  // The buffers are held by CombatAudio itself and would otherwise outlast this test.
  CombatAudio::SetBuffers({}, {});
}

TEST_F(EnglishSquadTest, OnlyADifficultyOtherThanOneTouchesTheHealthOfNewAgents) {
  const struct {
    float multiplier;
    float maxHealth, health;
  } cases[] = {{1, 2, 0.5f}, {1.5f, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.multiplier);
    const Ref<EnglishSquad> squad = Make<EnglishSquad>();
    const Ref<EnglishSquadDifficulty> difficulty =
        squad->sceneObject->AddComponent<EnglishSquadDifficulty>();
    difficulty->healthMultiplier = c.multiplier;
    // A squad of no level keeps the multiplier it was given.
    difficulty->SquadSetup(squad);
    const Ref<Agent> agent = Make<Agent>();
    agent->maxHealth = 2;
    agent->health = 0.5f;
    // Raised by hand in place of a real spawn. At 1.5 the maximum goes from 2 to 3 and health is
    // filled up to it; at 1 the wounded 0.5 stays.
    squad->onAgentSpawned(agent);
    EXPECT_EQ(agent->maxHealth, c.maxHealth);
    EXPECT_EQ(agent->health, c.health);
  }
}

TEST_F(EnglishSquadTest, FillingASquadThatIsFullMakesNobodyAndTakesTwoFrames) {
  const Ref<EnglishSquad> squad = Make<EnglishSquad>();
  squad->maxCount = 3;
  for (int k = 0; k < squad->maxCount; ++k) squad->agents.push_back(Make<Agent>());
  int changes = 0;
  squad->onSquadChanged.Add(squad, [&] { ++changes; });
  const Ref<NavSpot> spot = Make<NavSpot>();
  Routine<> fill = squad->FillRoutine(spot);
  int steps = 0;
  while (fill.Step()) ++steps;
  // Step gives true twice before the routine ends, and listeners hear one change although nobody
  // was added.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(squad->agents.size(), 3u);
}

}  // namespace
}  // namespace skerwind::test

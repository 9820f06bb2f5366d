/*
 * Checks a village's houses from their build on a flat mesh to their fall, along with the saved
 * records of houses and the wallet of coins. Most tests add bare houses under one root, run the
 * build to its end and then call the torch methods by hand. A fall takes two steps, a throw that
 * dooms the house and the landing of that torch, and the village's count drops only when the house
 * reports that it is done. Houses made from the game's own scene text go through the same course
 * in real time, animation included.
 */
#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/campaign/checkpoint_house.h"
#include "game/foundation/scene/layer_master.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/gameflow/village/wallet.h"
#include "game/navigation/fields/distance_field.h"
#include "game/navigation/mesh/navigation_mesh.h"
#include "support/engine_test.h"
#include "support/nav_field.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using testing::ElementsAre;

// Houses wait under `houseRoot` until a build moves them below the village, so a test adds its
// houses first and calls Build() after.
class VillageTest : public ::test::EngineTest {
 protected:
  VillageTest() {
    mesh = FlatNavField(6);
    village = Make<Village>();
    houseRoot = SceneObject::Create("Houses")->transform;
  }

  /// A house over the vertex at (x, 0, 1), with its collider and flames, below `houseRoot`.
  Ref<House> AddHouse(float x, int coins = 1) {
    const auto object = SceneObject::Create("House", houseRoot);
    object->transform->SetPosition({x, 0, 1});
    const auto house = object->AddComponent<House>();
    house->coinCount = coins;
    // The bounds reach less than half the mesh's spacing of 1, so a house on a vertex takes in
    // that one alone, and one halfway between two takes in none.
    house->vertBounds = Bounds({0, 0, 0}, {0.4f, 1, 0.4f});
    // The door is 0.25 from the house's own vertex and 0.75 from the next one in front, so the
    // nearest is its own.
    house->doorPos = {0, 0, -0.25f};
    const auto box = SceneObject::Create("Box", object->transform)->AddComponent<BoxCollider>();
    box->SetSize({0.5f, 0.6f, 0.5f});
    house->windFire = SceneObject::Create("Flames", object->transform);
    house->windFire->transform->SetLocalPosition({0, 0.5f, 0});
    return house;
  }

  /// Runs the build to its end and returns the records it yielded.
  std::vector<std::string> Build(Village::Site site = {}) {
    // Fills in just what the test left empty, so a site may bring its own offset and still use the
    // fixture's root and mesh.
    if (!site.houseRoot) site.houseRoot = houseRoot;
    if (!site.navMesh) site.navMesh = mesh;
    std::vector<std::string> records;
    auto build = village->Build(std::move(site));
    // The build is a routine that goes on only when stepped; stopping early would leave the houses
    // partly set up.
    while (build.Step()) {
      const GenInfo& info = build.Current();
      records.push_back(std::string(info.Text()) + (info.IsBroken() ? " (broken)" : ""));
    }
    return records;
  }

  /// A house set up on its own, in a village with a torch damage of 0.6.
  Ref<House> SetUpHouse() {
    village->torchDamage = 0.6f;
    const auto house = AddHouse(2);
    Build();
    village->torchDamage = 0.6f;
    // A constant 2 whatever the number of arsonists, so the throw timer runs down at a known rate.
    village->timerPerArsonist = Curve::Constant(0, 4, 2);
    return house;
  }

  Ref<NavigationMesh> mesh;
  Ref<Village> village;
  Ref<Transform> houseRoot;
};

TEST_F(VillageTest, TorchesFeedTheFireUntilAThrowAboveOneBringsTheHouseDown) {
  test::PostedSounds sounds;
  const auto house = SetUpHouse();
  int torched = 0;
  house->onTorched.Add(house, [&] { ++torched; });
  ASSERT_TRUE(house->Intact());

  house->TorchThrow({});
  house->TorchLand(house);  // Not the pending killer, which is none.
  EXPECT_FLOAT_EQ(house->Fire(), 0.6f);
  EXPECT_TRUE(house->IsBurning());
  // Fire is set to the very limit: a throw dooms only above 1, so this one leaves the house
  // standing, and its landing adds 0.6 to make 1.6.
  house->SetFire(1);
  house->TorchThrow(house);  // Exactly 1 dooms nothing.
  EXPECT_TRUE(house->Intact());
  house->TorchLand(house);
  EXPECT_FLOAT_EQ(house->Fire(), 1.6f);

  // Serves only as a thrower distinct from the house; at a fire of 1.6 its throw dooms the house
  // at once, but the ruin waits for its landing.
  const auto torch = Make<Village>();
  house->TorchThrow(torch);
  EXPECT_FALSE(house->Intact());
  EXPECT_TRUE(house->Destroyed());
  EXPECT_FALSE(house->IsPillaged());
  house->TorchLand(torch);
  EXPECT_TRUE(house->IsPillaged());
  EXPECT_FALSE(house->IsBurning());
  // Landings count, throws do not: two before the fall and the one that caused it.
  EXPECT_EQ(torched, 3);
  std::vector<std::string> posted = sounds.Take();
  EXPECT_NE(std::ranges::find(posted, "Sfx/House/Destroyed"), posted.end());
}

TEST_F(VillageTest, TorchesArrivingAtARuinNeitherRelightNorFellItAgain) {
  const auto house = SetUpHouse();
  int torched = 0, fallen = 0;
  house->onTorched.Add(house, [&] { ++torched; });
  village->onHouseDestroyedVoid.Add(village, [&] { ++fallen; });
  // Pillaging by this call raises onTorched once itself, which with the two landings below makes
  // the 3 expected.
  house->DebugPillage();
  ASSERT_TRUE(house->IsPillaged());
  // Stands for the end of the fall, the point at which the village hears of it and takes the house
  // off its count.
  house->Done();

  // One thrown before it fell, and one thrown at the ruin: both land.
  house->SetFire(2);
  house->TorchThrow(village);
  EXPECT_TRUE(house->IsPillaged());
  house->TorchLand(village);
  house->TorchLand(house);
  EXPECT_EQ(torched, 3);
  EXPECT_TRUE(house->IsPillaged());
  EXPECT_FALSE(house->Intact());
  EXPECT_FALSE(house->IsBurning());
  EXPECT_EQ(fallen, 1);
  EXPECT_EQ(village->houseCount, 0);
}

TEST_F(VillageTest, UnfedFireBurnsOutAtOneSixthASecond) {
  const auto house = SetUpHouse();
  house->TorchLand(house);
  house->SetFire(0.5f);
  // 2.8 s at a sixth a second takes off 0.467 of the 0.5, leaving about 0.033; the next 0.4 s
  // would take 0.067, so the fire stops at exactly 0.
  RunFor(2.8f);
  EXPECT_TRUE(house->IsBurning());
  EXPECT_NEAR(house->Fire(), 0.5f - 2.8f / 6, 0.02f);
  RunFor(0.4f);
  EXPECT_FALSE(house->IsBurning());
  EXPECT_EQ(house->Fire(), 0);

  // An arsonist at the house keeps the fire where it is.
  house->AddArsonist(village);
  house->TorchLand(house);
  RunFor(1);
  // Without the arsonist a second would have brought it down to about 0.43.
  EXPECT_FLOAT_EQ(house->Fire(), 0.6f);
}

TEST_F(VillageTest, ArsonistsThrowInTurnAsTheTimerAllows) {
  const auto house = SetUpHouse();
  const auto first = Make<Village>(), second = Make<Village>();
  house->AddArsonist(first);
  house->AddArsonist(second);
  // Refused because it is not second's turn: the one at the front throws, and then goes to the
  // back of the queue.
  EXPECT_FALSE(house->TryThrow(second));
  EXPECT_TRUE(house->TryThrow(first));
  EXPECT_THAT(house->Arsonists(), ElementsAre(second, first));
  EXPECT_FALSE(house->TryThrow(second));  // The timer runs.
  // 1.2 comes off in this time, more than the timer holds, and it stops at 0 instead of passing
  // below.
  RunFor(0.6f);                           // At 2 a second.
  EXPECT_EQ(house->Timer(), 0);
  house->SetFire(1.5f);
  house->TorchThrow(second);  // Doomed.
  // Second is at the front and the timer is at 0, so the doom alone is what refuses the throw.
  EXPECT_FALSE(house->TryThrow(second));
}

TEST_F(VillageTest, AnInvulnerableHouseIsTorchedButDoesNotFall) {
  const auto house = SetUpHouse();
  int torched = 0;
  house->onTorched.Add(house, [&] { ++torched; });
  house->SetFire(1.5f);
  house->TorchThrow(house);
  // Comes between the throw and the landing, so the house is already doomed; the landing is still
  // told to onTorched but brings no ruin.
  house->SetInvulnerable();
  house->TorchLand(house);
  EXPECT_EQ(torched, 1);
  EXPECT_FALSE(house->IsPillaged());
  EXPECT_TRUE(house->Destroyed());  // Doomed, and it stays so.

  // Reset lifts the doom as well as the fire, which is why the house counts as intact again.
  house->Reset();
  EXPECT_TRUE(house->Intact());
  EXPECT_EQ(house->Fire(), 0);
}

TEST_F(VillageTest, SuppressingTheSoundStopsTheFireAndLiftingItStartsItAgain) {
  test::PostedSounds sounds;
  const auto house = SetUpHouse();
  house->TorchLand(house);
  RunFrames(3);
  EXPECT_GT(house->SmoothFire(), 0);
  EXPECT_TRUE(house->IsFireAudioOn());
  EXPECT_TRUE(house->windFire->IsActiveSelf());
  // Throws away the sounds of lighting the fire, so that the next Take() holds the stop alone.
  sounds.Take();
  house->SetSuppressAudio(true);
  EXPECT_FALSE(house->IsFireAudioOn());
  EXPECT_THAT(sounds.Take(), ElementsAre("Stop Sfx/House/Fire"));
  house->SetSuppressAudio(false);
  EXPECT_TRUE(house->IsFireAudioOn());
  EXPECT_THAT(sounds.Take(), ElementsAre("Sfx/House/Fire"));
}

TEST_F(VillageTest, AMirroredHouseStillHasAFootprintOfPositiveWidth) {
  const auto house = AddHouse(2);
  // A scale of -1 would turn a plain product of size and scale into a width of -0.5.
  house->transform->SetLocalScale({-1, 1, 1});
  Build();
  EXPECT_NEAR(house->bounds.Size().x, 0.5f, 1e-5);
  EXPECT_NEAR(house->bounds.Size().z, 0.5f, 1e-5);
  const HouseState state = HouseState::Of(*house);
  EXPECT_NEAR(state.width, 0.5f, 1e-5);
  // The left edge: the centre at 2 less half the width of 0.5.
  EXPECT_NEAR(state.xMin, 1.75f, 1e-5);
}

TEST_F(VillageTest, TheBuildSetsUpEveryHouseAndRejectsOneOffTheMesh) {
  const auto a = AddHouse(1), b = AddHouse(3), c = AddHouse(5);
  c->sceneObject->AddComponent<CheckpointHouse>();
  int offsets = 0;
  Village::Site site;
  site.posOffset = [&](Vec3) {
    ++offsets;
    return Vec3(0, 0.05f, 0);
  };
  // One record for each house, then one for the village as a whole; the offset is likewise asked
  // for once a house.
  EXPECT_THAT(Build(site), ElementsAre("Building house", "Building house", "Building house",
                                       "Building village"));
  EXPECT_EQ(offsets, 3);
  EXPECT_THAT(village->houses, ElementsAre(a, b, c));
  EXPECT_EQ(village->houseCount, 3);
  EXPECT_EQ(a->transform->Parent(), village->transform);
  EXPECT_NEAR(a->transform->Position().y, 0.05f, 1e-6);
  EXPECT_EQ(village->checkpointHouse->house, c);
  // The door vertex is the one in front.
  EXPECT_EQ(mesh->verts.at(static_cast<size_t>(a->doorVert))->pos, Vec3(1, 0, 1));
  EXPECT_TRUE(a->coinContainer);
  // Every house's distance field, made once all are set up, starts at its own footprint.
  for (const Ref<House>& house : {a, b, c}) {
    // ASSERT, as the next line reads through the field.
    ASSERT_TRUE(house->distanceField);
    EXPECT_EQ(house->distanceField->GetDistance(mesh->verts.at(size_t(house->doorVert))), 0);
  }
}

TEST_F(VillageTest, AHouseOffTheMeshBreaksTheIslandAfterTheOnesBeforeAreSettled) {
  const auto a = AddHouse(1);
  const auto b = AddHouse(1.5f);  // Between vertices.
  const auto records = Build();
  ASSERT_FALSE(records.empty());
  // The break is the first record, so no house was announced before it, though both have already
  // been moved below the village.
  EXPECT_EQ(records.front(), "House broken (broken)");
  EXPECT_EQ(a->transform->Parent(), village->transform);
  EXPECT_EQ(b->transform->Parent(), village->transform);
}

TEST_F(VillageTest, SavedRecordsGiveCoinsAndRuinsThatNoLongerCount) {
  const auto a = AddHouse(1), b = AddHouse(3), c = AddHouse(5);
  Build();
  using enum HouseState::Condition;
  // Records go to houses by position, in the order of the build. A saved house gives no coins but
  // still stands, so the count is 2: a and c.
  village->ApplyHouseStates({{.condition = Intact, .value = 2},
                             {.condition = Pillaged, .value = 1},
                             {.condition = Saved, .value = 3}});
  EXPECT_EQ(a->coinCount, 2);
  EXPECT_EQ(b->coinCount, 0);
  EXPECT_EQ(c->coinCount, 0);
  EXPECT_FALSE(a->IsPillaged());
  EXPECT_TRUE(b->IsPillaged());
  EXPECT_FALSE(c->IsPillaged());
  EXPECT_EQ(village->houseCount, 2);

  // The ruin's animation ends, and a house that falls ends twice: each counts once at most.
  b->Done();
  EXPECT_EQ(village->houseCount, 2);
  a->DebugPillage();
  a->Done();
  a->Done();
  EXPECT_EQ(village->houseCount, 1);

  auto wipe = village->OnIslandWipe({});
  while (wipe.Step()) EXPECT_EQ(wipe.Current().Text(), "Villge reset");
  // The wipe brings back the house that fell in play and also the one that was loaded as a ruin.
  EXPECT_EQ(village->houseCount, 3);
  for (const auto& house : village->houses) EXPECT_TRUE(house->Intact());
}

TEST_F(VillageTest, TheDistanceToTheVillageIsThatOfTheNearestHouse) {
  // With no house built there is nothing to measure to, and the answer is the largest float, which
  // any real distance beats.
  EXPECT_EQ(village->SampleDistanceToHouse(NavPos(mesh->verts.front())),
            std::numeric_limits<float>::max());
  AddHouse(1);
  AddHouse(5);
  Build();
  const NavPos nearFirst(*mesh, {2, 0, 1}, false, 1);
  // The other house is 3 away here, so 1 shows that the smaller distance wins; the second sample
  // mirrors this for the last house.
  EXPECT_NEAR(village->SampleDistanceToHouse(nearFirst), 1, 1e-4);
  const NavPos nearLast(*mesh, {4, 0, 1}, false, 1);
  EXPECT_NEAR(village->SampleDistanceToHouse(nearLast), 1, 1e-4);
}

TEST_F(VillageTest, AHouseOfTheVillageFallsInAndTellsTheVillageAtTheEnd) {
  for (const char* kind : {"HouseSmall", "HouseLong", "HouseHilltop", "HouseSeed", "Church"}) {
    SCOPED_TRACE(kind);
    const auto object = Spawn(fmt::format("extends: {}\nposition: [2, 0, 1]", kind));
    object->transform->SetParent(houseRoot);
    // A new village for each kind, so that its list and count hold this house alone.
    village = Make<Village>();
    Build();
    const auto house = object->GetComponent<House>();
    ASSERT_EQ(village->houses.size(), 1u);
    EXPECT_TRUE(house->navPos.Valid());
    EXPECT_FALSE(house->windFire->IsActiveSelf());
    EXPECT_EQ(house->boxCollider->sceneObject->layer, LayerMaster::houseLayer.Id());
    EXPECT_GT(house->bounds.Size().x, 0.3f);
    EXPECT_EQ(static_cast<bool>(village->checkpointHouse), std::string_view(kind) == "Church");

    house->DebugPillage();
    RunFor(0.5f);
    // The fall ends somewhere between 0.5 s and 1.5 s, and only then does the count drop.
    EXPECT_EQ(village->houseCount, 1);  // Still falling.
    RunFor(1);
    EXPECT_EQ(village->houseCount, 0);
    EXPECT_FALSE(object->transform->Find("Model")->sceneObject->IsActiveSelf());
    EXPECT_TRUE(object->transform->Find("Ruin")->sceneObject->IsActiveSelf());

    house->Reset();
    RunFrames(2);
    EXPECT_TRUE(object->transform->Find("Model")->sceneObject->IsActiveSelf());
    EXPECT_FALSE(object->transform->Find("Ruin")->sceneObject->IsActiveSelf());

    // A house that enters the level in ruins does not fall again, even once it is shown again.
    int fallen = 0;
    village->onHouseDestroyedVoid.Add(village, [&] { ++fallen; });
    object->SetActive(false);
    // Called while the object is off; the switch back on must show the ruin without starting the
    // fall.
    house->StartLevelPillaged();
    object->SetActive(true);
    // As long as the whole fall was given above, so a second one would have been told by now.
    RunFor(1.5f);
    EXPECT_EQ(fallen, 0);
    EXPECT_TRUE(object->transform->Find("Ruin")->sceneObject->IsActiveSelf());
    EXPECT_FALSE(object->transform->Find("Model")->sceneObject->IsActiveSelf());
    // Takes the house out of the scene's village and switches it off before the next kind is
    // spawned at the same place.
    object->transform->SetParent({});
    object->SetActive(false);
  }
}

TEST(HouseStateTest, OnlyAStandingHouseHasCoinsToEarn) {
  using enum HouseState::Condition;
  for (const auto [condition, coins] : {std::pair{Intact, 3}, {Pillaged, 0}, {Saved, 0}}) {
    // The value is 3 in each case; only the condition decides whether it can still be earned.
    EXPECT_EQ((HouseState{.condition = condition, .value = 3}.AvailableCoins()), coins);
  }
  HouseState state;
  state.SetRect({1, 2, 3, 4});
  EXPECT_EQ(state.ToString(), "Intact - 0 coins, (x:1.00, y:2.00, width:3.00, height:4.00)");
}

// Keeps each notice as a pair of old and new balance, so the test sees both how many came and what
// they said.
struct Listener : Component, IWalletListener {
  REFLECT(Listener, Component);
  void OnWalletChange(int from, int to, Wallet&) override { changes.emplace_back(from, to); }
  std::vector<std::pair<int, int>> changes;
};
DECLARE(Listener) {}

class WalletTest : public ::test::EngineTest {};

TEST_F(WalletTest, TheBalanceNeverFallsBelowNothing) {
  const auto wallet = Make<Wallet>();
  const auto listener = Make<Listener>();
  wallet->AddListener(listener);
  wallet->Add(5);
  // Taking 8 from 5 stops at 0, and the listener is told of the change as made, 5 to 0.
  wallet->Add(-8);
  EXPECT_EQ(wallet->Balance(), 0);
  wallet->Add(4);
  // Refused whole, with 4 in hand: nothing is taken and no notice is sent.
  EXPECT_FALSE(wallet->Withdraw(5));
  EXPECT_TRUE(wallet->Withdraw(4));
  EXPECT_EQ(wallet->Balance(), 0);
  // The balance is 0 already, so this sends no fifth notice.
  wallet->SetBalance(0);
  EXPECT_THAT(listener->changes,
              ElementsAre(std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 4}, std::pair{4, 0}));
}

}  // namespace
}  // namespace skerwind

/*
 * Exercises pools from plain lists up to prefab pools that live through a campaign. The common
 * path is to take an instance, give it back and take again, comparing identity to tell reuse from
 * a new copy. Some tests give things back twice or destroy them while a pool still knows them,
 * since one object must not go to two holders and a dead one must not go out. Warnings and errors
 * are collected and compared where a pool is expected to report.
 */
#include "engine/content/assets.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"
#include "game/foundation/pools/default_poolable_mono.h"
#include "game/foundation/pools/list_pool.h"
#include "game/foundation/pools/mesh_pool.h"
#include "game/foundation/pools/pool_manager.h"
#include "game/foundation/pools/prefab_pool.h"
#include "game/foundation/pools/self_pooling_prefab.h"
#include "game/foundation/pools/simple_pool.h"
#include "game/foundation/pools/texture_pool.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using PoolTest = test::EngineTest;

TEST(ListPool, HandsOutTheSmallestListThatFitsOrElseTheLargest) {
  for (const size_t capacity : {256, 16, 128}) {
    std::vector<char> list(capacity);
    ReturnToListPool(list);
  }
  // The lists taken are not given back, so each case meets a smaller pool. Asking for 100 gets
  // 128, asking for 999 gets 256 and then the remaining 16, and the last request finds the pool
  // empty and gets a new list of exactly 50.
  for (const auto& [asked, given] : {std::pair(100, 128), {999, 256}, {999, 16}, {50, 50}}) {
    const std::vector<char> list = ListPool<char>::GetList(asked);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), size_t(given));
  }
}

// Logs the pool's callbacks in order, so a test can compare the whole history of an instance as
// one string.
struct Token : IPoolable {
  void OnRemoved() override { calls += "out "; }
  void OnReturned() override { calls += "in "; }
  void SetPool() override { calls += "pool "; }

  std::string calls;
};

TEST(SimplePool, NeverGrows) {
  SimplePool<Token> pool(3);
  std::vector<std::unique_ptr<Token>> list;
  pool.Fill(list, 2);
  const auto last = pool.GetInstance();
  // Fill took two of the three instances and the line above took the third, so nothing is left.
  EXPECT_THROW(pool.GetInstance(), std::out_of_range);
  pool.ReturnToPool(list);
  // The first "in" comes from filling the pool at construction. Then follow Fill, the return and
  // this request.
  EXPECT_EQ(pool.GetInstance()->calls, "in out in out ");
}

TEST_F(PoolTest, ALocalPoolAdoptsCopiesAndReuses) {
  struct Coin : Component, Token {};
  const Ref<Transform> shelf = SceneObject::Create()->transform;
  const std::vector<Ref<Coin>> placed{Make<Coin>(shelf), Make<Coin>(shelf)};
  LocalPool<Coin> pool;
  // Assigning over an existing pool must carry the adopted coins along. The log below shows "pool"
  // once, so they are not attached a second time.
  pool = LocalPool<Coin>(placed);
  EXPECT_FALSE(placed[0]->sceneObject->IsActiveSelf());

  EXPECT_EQ(pool.GetInstance(), placed[1]);
  EXPECT_EQ(placed[1]->calls, "pool in out ");
  const Ref<Coin> copy = pool.GetInstance();
  // A copy made for a request goes straight out, so its log has no "in".
  EXPECT_EQ(copy->calls, "pool out ");

  copy->transform->SetParent({});
  copy->ReturnToPool();
  copy->ReturnToPool();
  // Returning puts the copy back under the shelf even though it was moved to the root in the
  // meantime.
  EXPECT_EQ(copy->transform->Parent(), shelf);
  EXPECT_EQ(pool.GetInstance(), copy);
  EXPECT_NE(pool.GetInstance(), copy) << "given back twice, it was handed out twice";
  pool.ExpandTo(2);
  // The pool already counts three, so asking for room for two must not shrink it.
  EXPECT_EQ(pool.Capacity(), 3);
}

TEST_F(PoolTest, ALocalPoolGetsPastInstancesThatWereDestroyed) {
  LocalPool<DefaultPoolableMono> pool(Make<DefaultPoolableMono>());
  const auto first = pool.GetInstance();
  EXPECT_TRUE(first->sceneObject->IsActiveSelf());
  // One instance dies while handed out, and the other dies below while resting in the pool.
  // ReturnAll has to skip the first and GetInstance has to pass over the second.
  DestroyNow(pool.GetInstance()->sceneObject);
  pool.ReturnAll();
  EXPECT_FALSE(first->sceneObject->IsActiveSelf());
  DestroyNow(first->sceneObject);
  EXPECT_TRUE(pool.GetInstance());
}

TEST_F(PoolTest, APrefabPoolIsMadeOnDemandAndHidesItsSpares) {
  AddContent("templates", "{name: TestBomb, scale: 2, components: {PoolablePrefab: }}");
  const auto bomb = Assets::Template<PoolablePrefab>("TestBomb");
  Make<PooledPrefabManager>();
  const Ref<Transform> field = SceneObject::Create()->transform;

  const auto first = bomb->GetInstance(field);
  EXPECT_NE(bomb->GetInstance(field), first);
  // The new pool can serve the first request without a second warning, so it must start with a
  // spare. The second request finds it empty and instantiates.
  EXPECT_THAT(TakeWarnings(), ElementsAre("No pool for TestBomb, creating one",
                                          "TestBomb pool empty, instantiating"));
  EXPECT_TRUE(first->sceneObject->IsActiveInHierarchy());
  EXPECT_EQ(first->DefaultScale(), Vec3(2));

  first->ReturnToPool();
  // The test looks at the hierarchy, so a spare may be hidden by an inactive parent as well as by
  // its own switch.
  EXPECT_FALSE(first->sceneObject->IsActiveInHierarchy());
  EXPECT_EQ(bomb->GetInstance<Transform>(field), first->transform);
}

TEST_F(PoolTest, ATexturePoolPrefersTheRightSizeAndElseResizesItsOldest) {
  const auto pool = Make<TexturePool>();
  const std::vector made{pool->GetTexture(64, 16, false), pool->GetTexture(8, 8),
                         pool->GetTexture(128, 32)};
  // Each texture is returned twice, which must leave one entry, or a later request could share it.
  for (Ref<PixelTexture> texture : made) {
    pool->ReturnTexture(texture);
    pool->ReturnTexture(texture);
  }
  EXPECT_EQ(pool->GetTexture(8, 8), made[1]);
  // No 64 by 32 is left, so the oldest spare, 64 by 16, is resized in place and keeps its
  // identity. Its filter ends as Bilinear although it was first requested with false.
  EXPECT_EQ(pool->GetTexture(64, 32), made[0]);
  EXPECT_EQ(made[0]->Size(), Vec2Int(64, 32));
  EXPECT_EQ(made[0]->filter, TextureFilter::Bilinear);
  pool->ClearPool();
  // The spare 128 by 32 is gone once a frame has run, while the texture still handed out survives.
  RunFrames();
  EXPECT_FALSE(made[2]);
  EXPECT_TRUE(made[0]);
}

TEST_F(PoolTest, AMeshPoolReusesAndTakesTheCallersHandle) {
  const auto pool = Make<MeshPool>();
  const Ref<Mesh> made = pool->GetMesh();
  Ref<Mesh> held = made;
  pool->ReturnMesh(held);
  // ReturnMesh clears the handle it is given, so the caller cannot go on using a mesh that someone
  // else may receive next.
  EXPECT_FALSE(held);
  EXPECT_EQ(pool->GetMesh(), made);
  EXPECT_NE(pool->GetMesh(), made);
}

// Sets up an arrow prefab that pools itself, starting with 2 slots and limited to 5, and a manager
// that builds its pool. The list of default pools also holds a null, which setup has to tolerate.
class SelfPoolingTest : public test::EngineTest {
 protected:
  SelfPoolingTest() {
    AddContent("templates", R"(
name: TestArrow
components: {SelfPoolingPrefab: {initialPoolSize: 2, canGrow: true, maxSize: 5}})");
    arrow = Assets::Template<SelfPoolingPrefab>("TestArrow");
    manager = Spawn("components: {PoolManager: {DefaultPools: [$TestArrow, null]}}")
                  ->GetComponent<PoolManager>();
    manager->OnAwake({});
    // Leaving a campaign before any setup must be harmless. Setup is a routine, so Finish runs it
    // to the end before a test starts.
    manager->OnExitCampaign({}, {});
    manager->OnSetupRoutine({}).Finish();
  }

  Ref<SelfPoolingPrefab> arrow;
  Ref<PoolManager> manager;
};

TEST_F(SelfPoolingTest, DoublesUpToItsLimitAndThenRefuses) {
  // The third request doubles 2 slots to 4. The fifth would double to 8 but is held at 5, so a
  // sixth gets nothing.
  for (const int slots : {2, 2, 4, 4, 5}) {
    EXPECT_TRUE(arrow->GetInstance()->sceneObject->IsActiveInHierarchy());
    EXPECT_EQ(arrow->SlotCount(), slots);
  }
  EXPECT_FALSE(arrow->GetInstance<Transform>());
  EXPECT_THAT(TakeErrors(), ElementsAre("Pool failed to grow beyond 5"));
  EXPECT_THAT(TakeWarnings(), ElementsAre("Pool failed to spawn an item"));
}

TEST_F(SelfPoolingTest, ACopyLeavesACarrierThatGoesOffAndIsCollectedAtTheWipe) {
  const Ref<SceneObject> shield = SceneObject::Create();
  const auto stuck = arrow->GetInstance();
  stuck->transform->SetParent(shield->transform);
  // Switching the carrier off would hide the arrow with it, so the arrow moves back under its
  // pool's container. The wipe later takes it in and switches it off.
  shield->SetActive(false);
  EXPECT_EQ(stuck->transform->Parent()->Name(), "TestArrowPool");
  manager->OnWipe({});
  EXPECT_FALSE(stuck->sceneObject->IsActiveSelf());
}

TEST_F(SelfPoolingTest, ACopyOutlivesACarrierThatIsDestroyed) {
  const Ref<SceneObject> ship = SceneObject::Create();
  const auto stuck = arrow->GetInstance();
  stuck->transform->SetParent(ship->transform);
  Destroy(ship);
  // Destroy takes effect with the frame, and the arrow has to leave the ship before it goes down
  // with it.
  RunFrames();
  EXPECT_TRUE(stuck->sceneObject->IsActiveInHierarchy());
  manager->OnWipe({});
  arrow->GetInstance();
  // With two slots, the first request after the wipe takes the other arrow and the second reaches
  // this one, so it was taken back.
  EXPECT_EQ(arrow->GetInstance(), stuck);
}

TEST_F(SelfPoolingTest, ReplacesDestroyedCopiesAndStartsOverInTheNextCampaign) {
  const auto kept = arrow->GetInstance();
  DestroyNow(arrow->GetInstance()->sceneObject);
  const auto replacement = arrow->GetInstance();
  // The replacement fills the dead copy's slot. Counting it as a new one would have doubled the
  // pool to 4.
  EXPECT_EQ(arrow->SlotCount(), 2);
  DestroyNow(replacement->sceneObject);
  // Running setup again without leaving the campaign tops the pool up to its two copies.
  manager->OnSetupRoutine({}).Finish();
  EXPECT_EQ(manager->PoolContainer()->Child(0)->ChildCount(), 2);

  manager->OnExitCampaign({}, {});
  RunFrames();
  // Leaving the campaign destroys copies that are still handed out, so handles to them go dead.
  EXPECT_FALSE(kept);
  EXPECT_EQ(manager->PoolContainer()->ChildCount(), 0);
  // Without a pool from setup, a request still works by building one on demand, at the price of a
  // warning.
  EXPECT_TRUE(arrow->GetInstance());
  EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("[TestArrow] is being created")));
}

}  // namespace
}  // namespace skerwind

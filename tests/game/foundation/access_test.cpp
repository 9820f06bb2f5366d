/*
 * Checks how game code finds its managers and assets: through a singleton, from a child component,
 * by name in a resource list, and through a lookup field written as a name. The two small
 * reflected types below serve all the tests, so content given as text can name their classes and
 * fields.
 */
#include "game/foundation/access/anim_id.h"
#include "game/foundation/access/child_component.h"
#include "game/foundation/access/resource_list.h"
#include "game/foundation/access/scriptable_object_singleton.h"
#include "game/foundation/access/singleton.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using testing::ElementsAre;
using AccessTest = test::EngineTest;

struct Harbour : Singleton<Harbour> {
  REFLECT(Harbour, Component);
  AnimId signal = "Idle";
};
DECLARE(Harbour) { FIELDS(signal); }

struct TideTable : ScriptableObjectSingleton<TideTable> {
  REFLECT(TideTable, Asset);
  int height = 1;
};
DECLARE(TideTable) { FIELDS(height); }

TEST_F(AccessTest, ASingletonIsTheNewestAndThenWhicheverIsLeft) {
  EXPECT_FALSE(Harbour::Instance());
  const auto first = Make<Harbour>();
  const auto second = Make<Harbour>();
  EXPECT_EQ(Harbour::Instance(), second);
  // Instance then falls back on the manager that is left, here the older one, instead of on
  // nothing.
  DestroyNow(second);
  EXPECT_EQ(Harbour::Instance(), first);
}

TEST_F(AccessTest, AChildFindsANewManagerWhenItsOwnIsGone) {
  const auto outer = Make<Harbour>();
  const auto inner = Make<Harbour>(outer->transform);
  const auto boat = Make<ChildComponent<Harbour>>(inner->transform);
  // Switching off the outer object makes everything below it inactive too, and the boat must still
  // find the nearer manager.
  outer->sceneObject->SetActive(false);
  EXPECT_EQ(boat->Manager(), inner);
  DestroyNow(inner);
  EXPECT_EQ(boat->Manager(), outer);
}

TEST_F(AccessTest, ASingletonAssetFallsBackOnDefaults) {
  EXPECT_FALSE(TideTable::InstanceExists());
  const auto made = TideTable::Instance();
  EXPECT_EQ(made->height, 1);
  // A second asset is reported with one error, and the first one stays the instance.
  CreateAsset<TideTable>();
  EXPECT_THAT(TakeErrors(), ElementsAre("creating a TideTable when one already exists!"));
  EXPECT_EQ(TideTable::Instance(), made);

  // With the made instance gone, the one in the content is found: height 4, not the default 1.
  DestroyNow(made);
  AddContent("data", "{name: TideTable, class: TideTable, height: 4}");
  EXPECT_EQ(TideTable::Instance()->height, 4);
}

TEST_F(AccessTest, AResourceListFindsAssetsByNameAgainAfterAReset) {
  EXPECT_TRUE(ResourceList<TideTable>::GetList().empty());
  AddContent("data",
             "{name: Spring, class: TideTable, height: 9}\n---\n{name: Neap, class: TideTable}");
  EXPECT_EQ(ResourceList<TideTable>::GetList().size(), 2u);
  EXPECT_FALSE(ResourceList<TideTable>::Get("Ebb"));
  // The content outlives the reset, so the list has to find its assets again.
  World::Reset();
  EXPECT_EQ(ResourceList<TideTable>::Get("Spring")->height, 9);
}

TEST_F(AccessTest, ContentWritesALookupAsItsName) {
  const auto harbour = Spawn("components: {Harbour: {signal: Storm}}")->GetComponent<Harbour>();
  EXPECT_EQ(harbour->signal.Id(), AnimId("Storm").Id());
  EXPECT_NE(harbour->signal.Id(), AnimId("Idle").Id());
}

}  // namespace
}  // namespace skerwind

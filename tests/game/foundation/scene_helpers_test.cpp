/*
 * Tests the helpers that search, build and load scene objects on small scenes written as text.
 * Spawn turns the text into objects, the helper under test runs on them, and the result is
 * compared as a string of object names or as exact positions, scales and layer masks. Loading a
 * scene and fitting a background take effect over frames, so those tests run frames before they
 * look.
 */
#include "engine/gfx/camera.h"
#include "engine/physics/physics.h"
#include "game/foundation/motion/background_image.h"
#include "game/foundation/motion/rotator.h"
#include "game/foundation/scene/component_map.h"
#include "game/foundation/scene/extra_scene_manager.h"
#include "game/foundation/scene/layer_master.h"
#include "game/foundation/scene/scene_object_extensions.h"
#include "game/foundation/scene/transform_extensions.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using SceneHelpersTest = test::EngineTest;

template <class Components>
std::string Names(const Components& components) {
  // Names are joined without a separator, so a single string shows order, repeats and gaps at
  // once.
  std::string names;
  for (const auto& component : components) names += component->Name();
  return names;
}

TEST_F(SceneHelpersTest, SearchesKeepTheirOrderAndSkipWhatIsOff) {
  const auto root = Spawn(R"(
components: {Rotator: }
children:
  - name: A
    components: {Rotator: , Rotator#2: }
    children: [{name: a, components: {Rotator: }, children: [{name: X}]}]
  - {name: B, active: false, components: {Rotator: }, children: [{name: X, components: {Rotator: }}]}
  - {name: C, components: {Rotator: }}
)");
  // A holds two Rotators but is listed once. B is switched off, which also hides the active X
  // below it.
  EXPECT_EQ(Names(GetActiveComponentsInChildren<Rotator>(root)), "AaC");
  EXPECT_EQ(Names(GetComponentsInDirectChildren<Rotator>(root)), "AC");
  EXPECT_EQ(Names(GetComponentsInDirectChildren<Rotator>(root, Inactive::Include)), "ABC");
  // Unlike the searches above, this one gives both of A's Rotators, and the child comes before its
  // parent.
  EXPECT_EQ(Names(ComponentEnumerator::EnumerateComponentsInChildren<Rotator>(
                root->transform->Child(0), Inactive::Skip, false)),
            "aAA");
  // B holds an X too, nearer to the root, yet the one deeper under A is found.
  EXPECT_EQ(FindChildRecursive(root->transform, "X")->Parent()->Name(), "a");
}

TEST_F(SceneHelpersTest, AnEnumerationHandsItsListOnToTheNext) {
  // No other test enumerates transforms, so their pool starts empty.
  ComponentEnumerator::Initialize<Transform>(16, 1);
  const auto root = Spawn("children: [{name: A}, {name: B}]");
  const Ref<Transform>* first = nullptr;
  {
    // The result holds a pooled list while it lives. The block ends that life, so the list is back
    // in the pool before the next enumeration.
    const auto transforms = ComponentEnumerator::EnumerateComponentsInChildren<Transform>(
        root, Inactive::Include, false);
    EXPECT_EQ(transforms[0]->Name(), "B");
    EXPECT_EQ(transforms.list.capacity(), 16);
    first = transforms.list.data();
  }
  const auto again = ComponentEnumerator::EnumerateComponents<Transform>(root);
  // The address is merely compared, not read through. An equal address shows that the same buffer
  // of 16 was handed out again.
  EXPECT_EQ(again.list.data(), first);
  EXPECT_EQ(again.size(), 1);
}

TEST_F(SceneHelpersTest, ChildrenArePlacedLocallyAndCopiesInTheWorld) {
  const auto parent = Spawn("{position: [5, 0, 0], scale: [-1, 2, 1]}");
  const Ref<Transform> child = AddEmptyChild(parent->transform, kUp, kNoRotation, "Child");
  // The parent's scale and place turn the local (0, 1, 0) into (5 - 0, 2 * 1, 0).
  EXPECT_EQ(child->Position(), Vec3(5, 2, 0));
  // SetX works in the world and SetLocalZ in the parent's space: world x 4 is local (4 - 5) / -1 =
  // 1.
  EXPECT_EQ(SetLocalZ(SetX(child, 4), 3)->LocalPosition(), Vec3(1, 1, 3));
  // The parent mirrors x, so the child needs a local -1 to come out unmirrored in the world.
  EXPECT_EQ(CorrectNegativeScale(child)->LocalScale(), Vec3(-1, 1, 1));
  EXPECT_TRUE(Same(SetLocalRotationY(SetLocalRotationZ(child, 30), 40)->LocalRotation(),
                   FromEuler(0, 40, 30)));

  const auto copy = InstantiateChild(parent, Make<Rotator>(), {10, 0, 0}, kNoRotation, "Copy");
  EXPECT_EQ(parent->transform->Find("Copy"), copy->transform);
  EXPECT_EQ(copy->transform->Position(), Vec3(10, 0, 0));
  const auto panel = Spawn("{components: {RectTransform: {anchoredPosition: [5, 0]}}}");
  // Under a RectTransform the given position is taken as local, whereas the copy above was placed
  // in the world.
  EXPECT_EQ(InstantiateChild(panel, copy, kUp, kNoRotation)->transform->LocalPosition(), kUp);
}

TEST_F(SceneHelpersTest, ABackgroundFillsTheMainCamerasView) {
  Spawn("components: {Camera: {depth: -1}}");
  Spawn(
      "{position: [0, 2, 0], components: {Camera: {isMain: true, orthographicSize: 9, farClip: "
      "50}}}");
  const Ref<Transform> backdrop = Make<BackgroundImage>()->transform;
  RunFrames();
  // The backdrop sits one unit before the far plane, 50 - 1 = 49. An orthographic size of 9 is
  // half the height, so the view is 18 high, and 32 wide at 16:9.
  EXPECT_EQ(backdrop->Position(), Vec3(0, 2, 49));
  EXPECT_TRUE(Same(backdrop->LocalScale(), Vec3(32, 18, 1)));
}

TEST_F(SceneHelpersTest, AComponentMapEquipsPartsByTheWordsOfTheirNames) {
  AddContent("templates", "{name: TestHead, children: [{name: Hair Front}, {name: Hairpin}]}");
  const auto map = Spawn(R"(
components: {ComponentMap: {sources: [null, $TestHead]}}
children:
  - {name: Hair, position: [1, 2, 3], components: {Rotator: {turns: 7}}}
  - {name: Front, components: {Rotator: {turns: 9, enabled: false}}}
)")
                       ->GetComponent<ComponentMap>();
  const auto added = map->GetMappedCopy()->GetComponentsInChildren<Rotator>();
  // Whole words count: "Hair Front" takes a Rotator from Hair and another from Front, while
  // "Hairpin" takes none. The null source is passed over.
  ASSERT_EQ(Names(added), "Hair FrontHair Front");
  EXPECT_EQ(added[0]->turns, 7);
  EXPECT_FALSE(added[1]->IsEnabled());
  // The component's values are copied, but not the place of the object it came from.
  EXPECT_EQ(added[0]->transform->LocalPosition(), kZero);

  // The target already has a Rotator, so that one is overwritten and returned instead of a new one
  // being added.
  EXPECT_EQ(ComponentMap::CopyComponent(added[1], added[0]->sceneObject), added[0]);
  EXPECT_EQ(added[0]->turns, 9);
}

TEST_F(SceneHelpersTest, ASceneIsAskedForOnceAndSearchedOnlyWhenLoaded) {
  AddContent("scenes", "{name: TestQuay, objects: [{name: Crane, components: {Rotator: }}]}");
  EXPECT_TRUE(ExtraSceneManager::LoadSceneIfNotLoadedAsync("TestQuay"));
  // The second call is refused while the first is still loading, so asking every frame would not
  // load the scene twice.
  EXPECT_FALSE(ExtraSceneManager::LoadSceneIfNotLoadedAsync("TestQuay"));
  EXPECT_FALSE(ExtraSceneManager::FindInSceneRootObjects<Rotator>("TestQuay"));
  RunFrames(3);
  EXPECT_TRUE(ExtraSceneManager::FindInSceneRootObjects<Rotator>("TestQuay"));
}

TEST_F(SceneHelpersTest, ContentNamesEveryLayerThatCodeUses) {
  using namespace LayerMaster;
  for (const LayerRef& layer :
       {moduleLayer, backgroundLayer, longShipModulesLayer, houseLayer, debrisLayer, enBodies,
        viBodies, enShields, viShields, enProjectiles, viProjectiles, landings, mirror, blood,
        arrowBlocker}) {
    EXPECT_GT(layer.Id(), 0) << layer.Name();
  }
  EXPECT_EQ(std::popcount(SquadSelection.Mask().bits), 5);
  EXPECT_EQ(std::popcount((arrowLow.Mask() | campaignMask).bits), 4);
  // An unknown layer name adds nothing to the mask.
  EXPECT_EQ(MaskRef("Nowhere", "Blood").Mask(), blood.Mask());
  EXPECT_EQ(Physics::CollidingLayers(debrisLayer.Id()), arrowHigh.Mask() | houseMask);
}

}  // namespace
}  // namespace skerwind

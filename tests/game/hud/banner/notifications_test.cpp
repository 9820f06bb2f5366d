/*
 * Runs the level's notices from post to return: the manager takes a banner from its pool, places
 * it by priority, lets it fade in, and puts it back after it expires, is removed or is wiped.
 * Banners are reused, so much of what is checked here is that nothing of an old message, such as
 * its tint, fade, icons or pending return, reaches the next one. Time-based steps need RunFor,
 * while posting, flashing, removing and wiping show their effect without a frame. The manager must
 * have had OnAwake before the first post.
 */
#include <gmock/gmock.h>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/canvas_image.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/rect_transform.h"
#include "engine/content/assets.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "game/gameflow/level/island_ui_notification.h"
#include "support/engine_test.h"
#include "support/posted_sounds.h"

namespace skerwind {
namespace {

using Priority = IslandUINotification::Priority;
using testing::ElementsAre;

/// The notices as the level has them: the template of four icon holders and a frame.
class BannerNotificationsTest : public ::test::EngineTest {
 protected:
  void SetUp() override {
    const Ref<SceneObject> root = SceneObject::Create("Notifications");
    const Ref<SceneObject> stack = Instantiate(Assets::FindTemplate("NotificationStack"));
    stack->transform->SetParent(root->transform);
    manager = stack->GetComponent<IslandUINotificationManager>();
    manager->OnAwake({});
  }

  // Ids follow the order of Open, which is sorted by priority and so can differ from the order of
  // posting.
  std::vector<int> ShownIds() const {
    std::vector<int> ids;
    for (const Ref<IslandUINotification>& notice : manager->Open()) ids.push_back(notice->id);
    return ids;
  }
  /// The shown notices by their place among their siblings.
  std::vector<std::string> DrawOrder() const {
    std::vector<std::pair<int, std::string>> placed;
    for (const Ref<IslandUINotification>& notice : manager->Open())
      placed.emplace_back(notice->transform->SiblingIndex(), notice->messageTerm());
    // Pairs compare by their first member, so the sibling index decides and the terms come out
    // from the back to the front.
    std::ranges::sort(placed);
    std::vector<std::string> terms;
    for (const auto& [index, term] : placed) terms.push_back(term);
    return terms;
  }

  Ref<IslandUINotificationManager> manager;
};

TEST_F(BannerNotificationsTest, FourArePooledAndShowingThemMakesNothing) {
  EXPECT_EQ(manager->Pool().Capacity(), IslandUINotificationManager::kPoolSize);
  // A duration of 0 keeps all four open, so none returns to the pool and the next post has no free
  // banner.
  for (int i = 0; i < 4; ++i) manager->PostMessage("UI/GAMEPLAY/TEST", Priority::Tutorial, 0);
  EXPECT_EQ(manager->Pool().Capacity(), 4);
  EXPECT_THAT(ShownIds(), ElementsAre(1, 2, 3, 4));
  // A fifth grows the pool.
  manager->PostMessage("UI/GAMEPLAY/TEST", Priority::Tutorial, 0);
  EXPECT_EQ(manager->Pool().Capacity(), 5);
}

TEST_F(BannerNotificationsTest, HigherPrioritiesAreDrawnLaterAndEqualOnesKeepTheirOrder) {
  manager->PostMessage("TUTORIAL/A", Priority::Tutorial, 0);
  manager->PostMessage("WAVE", Priority::WaveIncoming, 0);
  manager->PostMessage("TUTORIAL/B", Priority::Tutorial, 0);
  manager->PostMessage("ABILITY", Priority::ActiveAbility, 0);
  EXPECT_THAT(DrawOrder(), ElementsAre("WAVE", "TUTORIAL/A", "TUTORIAL/B", "ABILITY"));
  // Ids are given out in posting order from 1. WAVE was posted second but ranks lowest, so its 2
  // comes first; the two tutorials keep 1 before 3.
  EXPECT_THAT(ShownIds(), ElementsAre(2, 1, 3, 4));
}

TEST_F(BannerNotificationsTest, ANoticeFadesInExpiresOnRealTimeAndFadesBackToThePool) {
  ::test::PostedSounds sounds;
  // At a tenth of the speed, a two-second notice counted in scaled time would last 20 real
  // seconds. It has to be gone after 1 + 1.1 = 2.1.
  Time::SetScale(0.1f);
  const Ref<IslandUINotification> notice = manager->PostMessage("WAVE", Priority::WaveIncoming, 2);
  const Ref<CanvasGroup> group = notice->GetComponent<CanvasGroup>();
  const Ref<RectTransform> rect = notice->transform.As<RectTransform>();
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/NotificationOn"));
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // The banner slides as it fades: the pivot moves from 0.9 to 1 while alpha goes from 0 to 1.
  EXPECT_FLOAT_EQ(rect->Pivot().y, 0.9f);
  RunFor(1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FLOAT_EQ(rect->Pivot().y, 1);
  EXPECT_TRUE(notice->IsOpen());
  RunFor(1.1f);
  // Closing comes in two steps. The notice stops being open and sounds at once, but its object is
  // switched off and pooled after the fade, hence the further second below.
  EXPECT_FALSE(notice->IsOpen());
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/NotificationOff"));
  RunFor(1);
  EXPECT_TRUE(manager->Open().empty());
  EXPECT_FALSE(notice->sceneObject->IsActiveSelf());
  Time::SetScale(1);

  // None or a negative duration stays.
  for (float duration : {0.0f, -1.0f}) {
    const Ref<IslandUINotification> kept =
        manager->PostMessage("TUTORIAL", Priority::Tutorial, duration);
    RunFor(30);
    EXPECT_TRUE(kept->IsOpen()) << duration;
  }
}

TEST_F(BannerNotificationsTest, AWipeReturnsEachNoticeOnceEvenOneThatWasClosing) {
  ::test::PostedSounds sounds;
  const Ref<IslandUINotification> open = manager->PostMessage("OPEN", Priority::Tutorial, 0);
  const Ref<IslandUINotification> closing = manager->PostMessage("CLOSING", Priority::Tutorial, 0);
  RunFor(1);
  // Leaves a flash running, so that the wipe has a tint to clear as well as a fade.
  open->Flash();
  RunFrames(1);
  closing->Close();
  // Two frames leave this one partway through its fade-out when the wipe arrives.
  RunFrames(2);
  // Throws away the sounds of both posts and of the close, so that what follows comes from the
  // wipe.
  sounds.Take();
  manager->OnWipe({});
  // The open one says so; the closing one said it when it closed.
  EXPECT_THAT(sounds.Take(), ElementsAre("UI/InGame/NotificationOff"));
  EXPECT_TRUE(manager->Open().empty());
  // Four is the whole pool; a banner returned twice would make it five.
  EXPECT_EQ(manager->Pool().Available().size(), 4u);
  EXPECT_FLOAT_EQ(open->GetComponent<CanvasGroup>()->alpha, 0);
  EXPECT_FLOAT_EQ(open->flashIntensity(), 0);
  // The expected colour is read from the template because this banner has been tinted by its
  // flash.
  EXPECT_EQ(open->polygon->GetColor(),
            Assets::FindTemplate("NotificationStack")
                ->GetComponentInChildren<IslandUINotification>(Inactive::Include)
                ->polygon->GetColor());
  // Nothing was left to hand the closing one back a second time: four posts take four banners.
  RunFor(2);
  // A set of pointers: if one banner were in the pool twice, two posts would get the same one and
  // fewer than four would be counted.
  std::set<IslandUINotification*> handedOut;
  for (int i = 0; i < 4; ++i)
    handedOut.insert(manager->PostMessage("AGAIN", Priority::Tutorial, 0).Get());
  EXPECT_EQ(handedOut.size(), 4u);
  EXPECT_EQ(manager->Pool().Capacity(), 4);
}

TEST_F(BannerNotificationsTest, IconsGoToTheHoldersOfTheirLookAtTheirOwnProportions) {
  const Ref<Sprite> wide = Assets::Find<Sprite>("ui/pad/dpad_left_right");
  const Ref<Sprite> square = Assets::Find<Sprite>("ui/pad/face_bottom_left");
  // The sprites are dereferenced below, so the test stops here if either is not found.
  ASSERT_TRUE(wide && square);
  struct Case {
    bool distanceField;
    bool plainLeft, plainRight, fieldLeft, fieldRight;
  };
  for (const Case& c :
       {Case{false, true, true, false, false}, Case{true, false, false, true, true}}) {
    SCOPED_TRACE(c.distanceField);
    const Ref<IslandUINotification> notice =
        manager->PostMessage("ICONS", Priority::Tutorial, wide, square, c.distanceField, 0);
    EXPECT_EQ(notice->iconLeftVisibility->IsActiveSelf(), c.plainLeft);
    EXPECT_EQ(notice->iconRightVisibility->IsActiveSelf(), c.plainRight);
    EXPECT_EQ(notice->distanceFieldLeftVisibility->IsActiveSelf(), c.fieldLeft);
    EXPECT_EQ(notice->distanceFieldRightVisibility->IsActiveSelf(), c.fieldRight);
    const Ref<SceneObject> left =
        c.distanceField ? notice->distanceFieldLeftVisibility : notice->iconLeftVisibility;
    const Ref<CanvasImage> image = left->GetComponentInChildren<CanvasImage>();
    EXPECT_EQ(image->GetSprite(), wide);
    const Vec2 size = image->transform.As<RectTransform>()->Size();
    const Vec2 native = wide->TextureRect().Size();
    // The width follows from the height. A sprite twice as wide as it is high, drawn 40 high, has
    // to be 80 wide.
    EXPECT_NEAR(size.x, native.x / native.y * size.y, 1e-3f);
    // The layout must reserve the same width as the image takes, or the icon and its neighbours
    // would not line up.
    EXPECT_NEAR(left->GetComponent<LayoutElement>()->Preferred().x, size.x, 1e-3f);
    // Frees the banner for the next round, which may get the same one and then has to switch the
    // plain holders off again.
    manager->RemoveMessages();
  }
  // Without icons no holder shows.
  const Ref<IslandUINotification> bare = manager->PostMessage("BARE", Priority::Tutorial, 0);
  EXPECT_FALSE(bare->iconLeftVisibility->IsActiveSelf());
  EXPECT_FALSE(bare->distanceFieldRightVisibility->IsActiveSelf());
}

TEST_F(BannerNotificationsTest, AFlashJumpsToItsColourAndFadesBackEachTime) {
  const Ref<IslandUINotification> notice = manager->PostMessage("FLASH", Priority::Tutorial, 0);
  const Color base = notice->polygon->GetColor();
  const Color red{1, 0, 0, 1};
  notice->Flash(red);
  // No frame has run yet, so the colour is set by Flash itself and not by a later update.
  EXPECT_EQ(notice->polygon->GetColor(), red);
  RunFor(0.2f);
  const float halfway = notice->flashIntensity();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  notice->Flash(red);
  // A flash during the fade starts again from full strength instead of adding to what is left.
  EXPECT_FLOAT_EQ(notice->flashIntensity(), 1);
  RunFor(3);
  // The comparison is exact: the fade has to end on the base colour, not merely near it.
  EXPECT_EQ(notice->polygon->GetColor(), base);
}

// A Ref kept after its notice has gone back still points at a live banner that may show something
// else. Code that holds on to one has to compare the id to know whether it is still its own
// message.
TEST_F(BannerNotificationsTest, AKeptNoticeMayCarryAnotherMessageOnceItIsBack) {
  const Ref<IslandUINotification> kept = manager->PostMessage("FIRST", Priority::Tutorial, 0);
  const int firstId = kept->id;
  manager->RemoveMessages();
  const Ref<IslandUINotification> next = manager->PostMessage("SECOND", Priority::Tutorial, 0);
  EXPECT_EQ(next, kept);
  EXPECT_NE(kept->id, firstId);
  EXPECT_EQ(kept->messageTerm(), "SECOND");
}

}  // namespace
}  // namespace skerwind

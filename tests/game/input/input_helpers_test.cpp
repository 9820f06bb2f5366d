/*
 * Drives the input layer with posted key, pad and touch events and reads back what the player's
 * bindings, the controller type and the saved control maps make of them. The tests post events,
 * run frames and then look. Where the controller type, lost pads or a routine matter, an
 * InputHelpers is made first. Changed bindings are checked against SetDefaults, which puts the
 * default maps back, and against exported data that is applied again. A last table pins the
 * display names of keys.
 */
#include "game/input/input_helpers.h"

#include "engine/input/input_player.h"
#include "engine/serial/serializer.h"
#include "game/input/input_map_action_reference.h"
#include "game/input/input_map_helpers.h"
#include "game/input/input_map_remap_utils.h"
#include "game/input/input_map_storage_utils.h"
#include "game/input/key_code_display_names.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using namespace InputMapRemapUtils;
using testing::ElementsAre;

struct ControlsTest : test::EngineTest {
  /// Leaves the frame in which it went down as the current one.
  static void Press(KeyCode key) {
    // Input posted earlier is used up here, so the press gets the next frame to itself. Down and
    // up are posted together, and one frame takes both.
    RunFrames();
    PostInput(KeyEvent{key, true});
    PostInput(KeyEvent{key, false});
    RunFrames();
  }

  static void Press(int pad, PadElement button) {
    RunFrames();
    PostInput(PadEvent{pad, button, 1});
    PostInput(PadEvent{pad, button, 0});
    RunFrames();
  }

  InputPlayer& player = InputPlayer::Get();
  const InputMapActionReference select = "GameplaySelect";
  const InputMapActionReference deselect = "GameplayDeselect";
  const InputMapActionReference yaw = "CameraYaw";
};

TEST_F(ControlsTest, TheControllerTypeFollowsWhatWasUsedLast) {
  std::vector<ControllerType> changes;
  // Subscribed before InputHelpers exists, so a change raised while it is made would land in the
  // list too. Four inputs give three entries: B after A stays on the keyboard and raises nothing,
  // and the touch counts as Mouse.
  InputHelpers::onControllerTypeChanged.Add([&](ControllerType type) { changes.push_back(type); });
  Make<InputHelpers>();
  PostInput(PadConnectedEvent{1});
  RunFrames();
  EXPECT_FALSE(InputHelpers::ControllerTypeIsNavigable());
  Press(KeyCode::A);
  Press(KeyCode::B);
  Press(1, PadElement::South);
  PostInput(TouchEvent{});
  RunFrames(2);
  EXPECT_THAT(changes, ElementsAre(ControllerType::Keyboard, ControllerType::Joystick,
                                   ControllerType::Mouse));
}

TEST_F(ControlsTest, OnlyThePlayersPadIsMissedAndOnlyAUsedOneTakesItsPlace) {
  int losses = 0;
  InputHelpers::OnActiveControllerLost.Add([&] { ++losses; });
  Make<InputHelpers>();
  for (const int pad : {1, 2, 3, 4}) PostInput(PadConnectedEvent{pad});
  Press(3, PadElement::South);
  PostInput(PadDisconnectedEvent{4});
  RunFrames();
  EXPECT_EQ(losses, 0);
  EXPECT_THAT(player.Pads(), ElementsAre(1));

  InputMapHelpers::SwapActions(player, select, deselect);
  PostInput(PadDisconnectedEvent{1});
  RunFrames(2);
  EXPECT_EQ(losses, 1);
  EXPECT_TRUE(player.Pads().empty());

  // With no pad left, the first press on pad 3 claims it. The swap was made while pad 1 was in
  // use, yet East now selects on pad 3, so swaps follow the player and not the pad.
  Press(3, PadElement::North);
  EXPECT_THAT(player.Pads(), ElementsAre(3));
  Press(3, PadElement::East);
  EXPECT_TRUE(player.ButtonDown(select));
}

TEST_F(ControlsTest, ASwapReachesLaterPadsOnceOutlastsTheDefaultsAndASecondUndoesIt) {
  const auto southSelects = [&] {
    Press(1, PadElement::South);
    return player.ButtonDown(select) && !player.ButtonDown(deselect);
  };
  InputMapHelpers::SwapActions(player, select, deselect);
  PostInput(PadConnectedEvent{1});
  EXPECT_FALSE(southSelects());
  // The swap has already reached pad 1, so asking again must change nothing; swapping a second
  // time here would cancel the first and South would select again.
  InputMapHelpers::ApplyPendingSwaps(ControllerType::Joystick, 1);
  EXPECT_FALSE(southSelects());
  SetDefaults(player);
  EXPECT_FALSE(southSelects());
  InputMapHelpers::SwapActions(player, select, deselect);
  EXPECT_TRUE(southSelects());
}

TEST_F(ControlsTest, APolledKeyIsCheckedAgainstTheEnabledMaps) {
  const BindingRef turnLeft = GetActionElementMap(player, yaw, Pole::Negative);
  EXPECT_FALSE(PollForKey(player, turnLeft, yaw));
  const struct {
    KeyCode key;
    ConflictType conflict;
  } cases[] = {{KeyCode::A, ConflictType::None},
               {KeyCode::J, ConflictType::None},
               {KeyCode::F12, ConflictType::None},
               {KeyCode::D, ConflictType::Soft},
               {KeyCode::Return, ConflictType::Hard}};
  for (const auto& c : cases) {
    Press(c.key);
    EXPECT_EQ(PollForKey(player, turnLeft, yaw).value().conflict, c.conflict) << KeyName(c.key);
  }
  EXPECT_FALSE(PollForKey(player, {}, yaw));

  // No frame has run since the loop's last press, so the poll still finds Return and binds it to
  // turnLeft. Polled for turnRight, Return now meets its old user, the Hard case of the table, and
  // turnLeft as well, which gives Both.
  turnLeft.map->ReplaceOrCreate(PollForKey(player, turnLeft, yaw)->assignment);
  const BindingRef turnRight = GetActionElementMap(player, yaw, Pole::Positive);
  EXPECT_EQ(PollForKey(player, turnRight, yaw)->conflict, ConflictType::Both);
  EXPECT_EQ(HasConflict(player, turnLeft), ConflictType::Hard);
}

TEST_F(ControlsTest, ARemappedKeyWorksAndComesBackFromStorageUnlessThatIsDamaged) {
  PostInput(PadConnectedEvent{1, "Pad", PadModel::DualShock4});
  const BindingRef turnLeft = GetActionElementMap(player, yaw, Pole::Negative);
  Make<InputHelpers>()->StartRoutine(PollForKeyRoutine(player, turnLeft, yaw));
  // The first J is caught by the routine and becomes the binding; only the second one moves the
  // axis.
  Press(KeyCode::J);
  Press(KeyCode::J);
  EXPECT_EQ(player.Axis(yaw), -1);

  InputMapStorageUtils::PlayerData data = InputMapStorageUtils::ExportPlayerData(0);
  EXPECT_EQ(data.mapData.front().KnownActionIds, std::nullopt);
  EXPECT_EQ(data.mapData.back().HardwareGuid, InputMapHelpers::JoystickGuids::DualShock4);
  SetDefaults(player);
  EXPECT_EQ(turnLeft->Key(), KeyCode::A);
  InputMapStorageUtils::ApplyPlayerData(0, &data, "control map - 0");
  EXPECT_EQ(turnLeft->Key(), KeyCode::J);
  EXPECT_THAT(TakeInfos(), testing::Contains("Skipping Joystick data"));
  EXPECT_NE(InputMapStorageUtils::ExportPlayerData(0).mapData.front().KnownActionIds, std::nullopt);

  SetDefaults(player);
  // Half the text can no longer be read as a map. The binding must then stay at its default, with
  // a single warning that opens with the label passed in.
  data.mapData.front().Xml.resize(data.mapData.front().Xml.size() / 2);
  InputMapStorageUtils::ApplyPlayerData(0, &data, "control map - 0");
  EXPECT_EQ(turnLeft->Key(), KeyCode::A);
  EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::StartsWith("control map - 0: ")));
}

TEST_F(ControlsTest, ARemappedKeyOutlivesARestartThroughTheStoredStream) {
  const BindingRef turnLeft = GetActionElementMap(player, yaw, Pole::Negative);
  Make<InputHelpers>()->StartRoutine(PollForKeyRoutine(player, turnLeft, yaw));
  Press(KeyCode::K);
  InputMapStorageUtils::PlayerData exported = InputMapStorageUtils::ExportPlayerData(0);
  const Bytes stored = Serialize(exported);

  // As the next run of the game finds it: default maps, then the profile's file.
  SetDefaults(player);
  // K stays down from here: under the defaults it turns nothing, and once the stored map is
  // applied the same held key does, without a new press.
  PostInput(KeyEvent{KeyCode::K, true});
  RunFrames();
  EXPECT_EQ(player.Axis(yaw), 0);
  const auto loaded = Deserialize<InputMapStorageUtils::PlayerData>(stored);
  InputMapStorageUtils::ApplyPlayerData(0, loaded.get(), "control map - 0");
  RunFrames();
  EXPECT_EQ(player.Axis(yaw), -1);
  PostInput(KeyEvent{KeyCode::K, false});
  RunFrames();
}

TEST(KeyCodeDisplayNames, AreShortOrElseTheKeysOwnName) {
  using enum KeyCode;
  // A digit of the top row shows bare, while one of the number pad carries Num, so the two can be
  // told apart.
  const std::pair<KeyCode, const char*> cases[] = {{None, ""},         {A, "A"},
                                                   {F15, "F15"},       {Ampersand, "£"},
                                                   {Alpha7, "7"},      {Backslash, "\\"},
                                                   {Keypad9, "Num 9"}, {Mouse5, "Mouse 5"},
                                                   {Space, "Space"},   {LeftWindows, "LWindows"}};
  for (const auto& [key, name] : cases) EXPECT_EQ(KeyCodeDisplayNames::Get(key), name);
}

}  // namespace
}  // namespace skerwind

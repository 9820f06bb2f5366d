/*
 * Exercises the animator by loading small YAML controllers onto a puppet and advancing them by
 * chosen times. Tracks write the puppet's fields and its child's transform, and clip events call
 * its operations, which record words or act back on the animator. Most checks step the animator
 * directly with Advance; the one about clocks runs whole world frames instead, since enabling and
 * time scale matter there. Clips that give no length last one second, so their times and
 * normalized times agree.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_controller.h"
#include "engine/content/value_reader.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

// Records what the animator does to it. Flinch and Hold change the animator from inside one of its
// own events, which is where replaced and stopped clips are tested.
class Puppet : public Component {
 public:
  REFLECT(Puppet, Component);

  void Say(const std::string& word) { said.push_back(word); }
  void Flinch() { GetComponent<Animator>()->Play("Flinch"); }
  void Hold() { GetComponent<Animator>()->speed = 0; }
  // Counts notices of changed fields, so a test can tell a fresh write from a held value.
  void OnFieldsChanged() override { ++changes; }
  void OnDisable() override { ++disables; }

  bool parrying = false;
  Color tint = kWhite;
  std::string frame = "rest";
  std::vector<float> widths{1, 2};

  std::vector<std::string> said;
  int changes = 0;
  int disables = 0;
};

DECLARE(Puppet) {
  FIELDS(parrying, tint, frame, widths);
  OPERATIONS(Say, Flinch, Hold);
}

class Animators : public test::EngineTest {
 protected:
  // The file name given here is the one that error messages carry. No state is chosen: the
  // controller's first state starts by itself.
  void Load(const std::string& yaml) {
    const Ref<AnimationController> controller = CreateAsset<AnimationController>();
    ValueReader().ReadInstance(Node::Parse(yaml, "test.yaml").at(0), controller->GetClass(),
                               InstanceOf(*controller));
    animator->SetController(controller);
  }

  // The order matters, since the arm and the animator are both built from the puppet. The arm is
  // its child, which is how a track finds it by name.
  Ref<Puppet> puppet = SceneObject::Create("Puppet")->AddComponent<Puppet>();
  Ref<Transform> arm = SceneObject::Create("Arm", puppet->transform)->transform;
  Ref<Animator> animator = puppet->AddComponent<Animator>();
};

// At 0.5 s the turn is 90 degrees, so angles are blended as numbers; as orientations, 0 and 360
// would be equal and nothing would move. At 1.5 s the "in" key eases: 4 + 4 * 0.5 * 0.5 = 5.
// Normalized time runs on past the end, 5 s / 2 s = 2.5, while the last frame holds and is not
// written again.
TEST_F(Animators, WriteTransformsAndFieldsAndHoldTheLastFrame) {
  Load(R"(
states:
  Swing:
    length: 2
    tracks:
      Arm:position.y: {0: 0, 1: 4, 2 in: 8}
      Arm:rotation: {0: [0, 0, 0], 2: [0, 360, 0]}
      Arm:active: {0: true, 1.9: false}
      Puppet.tint.a: {0: 1, 2: 0}
      Puppet.widths.1: 5
      Puppet.frame: {frames: [a, b, c, d]})");
  arm->SetLocalPosition({7, 0, 0});
  animator->Advance(0.5f);
  EXPECT_EQ(arm->LocalPosition(), Vec3(7, 2, 0));
  EXPECT_TRUE(Same(arm->Forward(), kRight));
  EXPECT_EQ(puppet->tint, Color(1, 1, 1, 0.75f));
  EXPECT_THAT(puppet->widths, ElementsAre(1, 5));
  EXPECT_EQ(puppet->frame, "b");
  animator->Advance(1);
  EXPECT_EQ(arm->LocalPosition().y, 5);
  animator->Advance(3.5f);
  EXPECT_EQ(animator->NormalizedTime(), 2.5f);
  EXPECT_EQ(puppet->frame, "d");
  EXPECT_FALSE(arm->sceneObject->IsActiveSelf());
  puppet->changes = 0;
  animator->Advance(1);
  EXPECT_EQ(puppet->changes, 0);
}

// Advance(0) applies the current state without moving time. Leaving Parry restores the old values
// once; a value set by hand afterwards must survive, as Idle has no track for it.
TEST_F(Animators, PutBackWhatAnInterruptedClipChangedAndThenLeaveItAlone) {
  Load("states: {Idle: {}, Parry: {tracks: {Puppet.parrying: true, 'Arm:scale.x': 3}}}");
  animator->Play("Parry");
  animator->Advance(0);
  EXPECT_TRUE(puppet->parrying);
  animator->Play(Animator::Hash("Idle"));
  animator->Advance(0);
  EXPECT_FALSE(puppet->parrying);
  EXPECT_EQ(arm->LocalScale(), kOne);
  puppet->parrying = true;
  animator->Advance(0.1f);
  EXPECT_TRUE(puppet->parrying);
}

// The switch must go through enabling, which calls OnDisable once, and not count as a field write.
TEST_F(Animators, SwitchAComponentThroughItsOwnSwitch) {
  Load("states: {Fade: {length: 1, tracks: {Puppet.enabled: {0: true, 0.5: false}}}}");
  animator->Advance(0.25f);
  EXPECT_TRUE(puppet->IsEnabled());
  animator->Advance(0.5f);
  EXPECT_FALSE(puppet->IsEnabled());
  EXPECT_EQ(puppet->disables, 1);
  EXPECT_EQ(puppet->changes, 0);
}

// A frame of 3 s crosses all three events in one step, and they must still come in order and once
// each.
TEST_F(Animators, FireEachEventOnceWhateverTheLengthOfTheFrames) {
  Load(R"(
states:
  Once: {events: {0: {Say: start}, 0.5: {Say: hit}, end: {Say: end}}}
  Round: {loop: true, events: {0.25: {Say: step}}})");
  for (const float frame : {0.01f, 0.5f, 3.0f}) {
    puppet->said.clear();
    animator->Play("Once");
    for (float time = 0; time < 3; time += frame) animator->Advance(frame);
    EXPECT_THAT(puppet->said, ElementsAre("start", "hit", "end")) << frame;
  }
  puppet->said.clear();
  // Starts at half the clip, past the first step. Advancing 2 s reaches 2.5 rounds and so passes
  // the event at 1.25 and 2.25.
  animator->Play("Round", 0, 0.5f);
  animator->Advance(2);
  EXPECT_THAT(puppet->said, ElementsAre("step", "step"));
}

// Flinch is played at 0.2, in the middle of a step of 1 s. The rest of that step is dropped: the
// hit at 0.4 stays silent, and the new state waits at time 0.
TEST_F(Animators, NeverFireAnEventOfAClipThatWasReplaced) {
  Load(R"(
states:
  Attack: {events: {0.2: Flinch, 0.4: {Say: hit}}}
  Flinch: {events: {0: {Say: ouch}}})");
  animator->Advance(1);
  EXPECT_TRUE(animator->IsIn("Flinch"));
  EXPECT_EQ(animator->NormalizedTime(), 0);
  animator->Advance(1);
  EXPECT_THAT(puppet->said, ElementsAre("ouch"));
}

// Setting the time to 0.25 passes the coin at 0.1 without firing it. Hold sets the speed to 0 at
// 0.5, so the step ends exactly there; once the speed is back, the clip goes on without holding
// again.
TEST_F(Animators, StandStillAtTheEventThatStopsThemAndCanSkipAhead) {
  Load("states: {Card: {events: {0.1: {Say: coin}, 0.5: Hold, 0.6: {Say: gone}}}}");
  animator->SetPlaybackTime(0.25f);
  animator->Advance(1);
  animator->Advance(1);
  EXPECT_EQ(animator->NormalizedTime(), 0.5f);
  EXPECT_THAT(puppet->said, ElementsAre());
  animator->speed = 1;
  animator->Advance(1);
  EXPECT_THAT(puppet->said, ElementsAre("gone"));
}

// A list of conditions needs all of them, so Speed 2 blocks the way to High. The fade starts
// within the step that takes the transition: 0.25 s of 1 s gives a height of 1.
TEST_F(Animators, TakeTransitionsByConditionTriggerAndEnd) {
  Load(R"(
parameters: {Hover: false, Speed: 0, Gold: trigger}
fromAny: {to: Flash, when: Gold}
states:
  Low: {tracks: {"Arm:position.y": 0}, transitions: {to: High, when: [Hover, Speed < 1], fade: 1}}
  High: {tracks: {"Arm:position.y": 4}, transitions: {to: Low, when: not Hover}}
  Flash: {length: 0.5, next: Low})");
  animator->SetBool("Hover", true);
  animator->SetFloat("Speed", 2);
  animator->Advance(0.25f);
  EXPECT_TRUE(animator->IsIn("Low"));
  animator->SetFloat("Speed", 0);
  animator->Advance(0.25f);
  EXPECT_EQ(arm->LocalPosition().y, 1);
  animator->SetTrigger("Gold");
  // Flash lasts two steps and is still current exactly at its end; the third step moves to Low.
  // The trigger is used up by then, or fromAny would lead back to Flash instead of on to High.
  for (const char* state : {"Flash", "Flash", "Low", "High"}) {
    animator->Advance(0.25f);
    EXPECT_TRUE(animator->IsIn(state)) << state;
  }
}

// Blend values outside the clips are held at the nearest one, so Reach -5 acts as -1. Text cannot
// be mixed and comes from the heavier clip. In the third case 0.75 * 6 = 4.5, and the additive
// layer, whose time is the Lift parameter, adds 50.
TEST_F(Animators, BlendClipsAndLayersByParametersAndWeights) {
  Load(R"(
parameters: {Reach: 0, Lift: 0}
states:
  Thrust:
    blend: Reach
    clips:
      -1: {"Arm:position.z": -2, Puppet.frame: drawn}
      0: {"Arm:position.z": 0, Puppet.frame: level}
      1: {"Arm:position.z": 6, Puppet.frame: out}
layers:
  Lift: {additive: true, states: {Lift: {drivenBy: Lift, tracks: {"Arm:position.z": {0: 0, 1: 100}}}}}
  Red: {weight: 0, states: {Red: {tracks: {Puppet.tint: [1, 0, 0, 1]}}}})");
  const struct {
    float reach, lift, z;
    const char* frame;
  } cases[] = {{-5, 0, -2, "drawn"},
               {-0.25f, 0, -0.5f, "level"},
               {0.75f, 0.5f, 54.5f, "out"},
               {9, 9, 106, "out"}};
  for (const auto& c : cases) {
    animator->SetFloat("Reach", c.reach);
    animator->SetFloat("Lift", c.lift);
    animator->Advance(0.1f);
    EXPECT_EQ(arm->LocalPosition().z, c.z);
    EXPECT_EQ(puppet->frame, c.frame);
  }
  EXPECT_EQ(puppet->tint, kWhite);
  animator->SetLayerWeight(animator->LayerIndex("Red"), 0.25f);
  animator->Advance(0);
  EXPECT_EQ(puppet->tint, Color(1, 0.75f, 0.75f));
}

// A trigger set while disabled is kept and taken on the first frame after enabling. That frame of
// 0.25 s counts as 0.125 at half scale. Reactivating the object, unlike enabling the animator,
// returns it to the first state.
TEST_F(Animators, FreezeWhenDisabledStartOverWhenReactivatedAndKeepTheirOwnClock) {
  Load("{parameters: {Go: trigger}, states: {Wait: {transitions: {to: Go, when: Go}}, Go: {}}}");
  Time::SetScale(0.5f);
  animator->SetEnabled(false);
  animator->SetTrigger("Go");
  World::RunFrame(0.25f);
  EXPECT_EQ(animator->NormalizedTime(), 0);
  animator->SetEnabled(true);
  World::RunFrame(0.25f);
  EXPECT_TRUE(animator->IsIn("Go"));
  EXPECT_EQ(animator->NormalizedTime(), 0.125f);

  puppet->sceneObject->SetActive(false);
  puppet->sceneObject->SetActive(true);
  EXPECT_TRUE(animator->IsIn("Wait"));
  EXPECT_EQ(animator->NormalizedTime(), 0);
  animator->unscaledTime = true;
  World::RunFrame(0.25f);
  EXPECT_EQ(animator->NormalizedTime(), 0.25f);
}

// Idle is listed after Roar here but keeps its first place from the base, so it still starts. It
// is replaced and not merged, or "yawn" would be heard too. After Roar, the steps pass through
// Roar, the base's Attack and Idle again.
TEST_F(Animators, ReplaceTheStatesOfABaseWholeAndInTheirPlace) {
  AddContent("animation", R"(
class: AnimationController
name: Soldier
states:
  Idle: {events: {0.1: {Say: yawn}}}
  Attack: {events: {0.5: {Say: hit}}, next: Idle})");
  Load("{base: Soldier, states: {Roar: {next: Attack}, Idle: {events: {0.2: {Say: growl}}}}}");
  animator->Advance(1);
  animator->Play("Roar");
  for (int i = 0; i < 3; ++i) animator->Advance(1);
  EXPECT_THAT(puppet->said, ElementsAre("growl", "hit", "growl"));
}

// Each state stands on the second line of its text, hence "test.yaml:2". The misspelt "lenght"
// must stay, as an unknown key is the case it tests.
TEST_F(Animators, RejectFaultyControllersWithTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"{lenght: 1}", "lenght"},
      {"{length: 0}", "must last"},
      {"{next: Nowhere}", "no state 'Nowhere'"},
      {"{transitions: {to: A, when: Hover}}", "no parameter 'Hover'"},
      {"{events: {2: Hit}}", "outside its clip"},
      {"{tracks: {Muppet.tint: 1}}", "no component class 'Muppet'"},
      {"{tracks: {Puppet.tint.q: 1}}", "no field 'q'"},
      {"{tracks: {position.x: {1: 0, 0: 1}}}", "in order"},
      {"{tracks: {position.x: {1 wobbly: 0}}}", "a key is a time"}};
  for (const auto& [state, complaint] : cases) {
    EXPECT_THAT([&] { Load(fmt::format("states:\n  A: {}", state)); },
                testing::ThrowsMessage<ContentError>(testing::AllOf(
                    testing::HasSubstr("test.yaml:2"), testing::HasSubstr(complaint))));
  }
}

}  // namespace
}  // namespace engine

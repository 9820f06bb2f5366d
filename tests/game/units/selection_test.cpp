/*
 * Puts the components that mark, pick out or shield a unit to the test on one soldier spawned from
 * text. The fixture's constructor gives him a squad with a coloured hero and links unit and squad
 * both ways. A test then adds or finds the component it wants, hands it that soldier through
 * `SetUp` and drives it directly. What comes out is read from the renderers' properties, the
 * beam's active flag, the squad found or the damage left in a blow.
 */
#include "engine/core/scene.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/heroes/hero_definition.h"
#include "game/render/units/batched_sprite.h"
#include "game/render/units/godray.h"
#include "game/squads/core/selectable.h"
#include "game/squads/player/english_squad.h"
#include "game/units/agent.h"
#include "game/units/agent_selected.h"
#include "game/units/standard.h"
#include "game/world/camera/cinematic_camera.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

class Selection : public test::EngineTest {
 protected:
  Selection() {
    unit = Spawn(R"(
name: Soldier
components: {Agent: }
children:
  - name: Picture
    components: {MeshRenderer: }
  - name: Beam
    components: {MeshFilter: , MeshRenderer: {material: Godray}, Godray: {target: 0}}
)");
    agent = unit->GetComponent<Agent>();
    squad = Make<EnglishSquad>();
    squad->hero = std::make_shared<HeroDefinition>(0);
    squad->hero->SetColor(Color(0.8f, 0.2f, 0.1f, 1));
    // Both directions are linked by hand: `Make` gives a bare squad, so nothing else would put the
    // soldier in its list. The invulnerability test later grows and shrinks that list.
    agent->squad = squad;
    squad->agents.push_back(agent);
  }

  template <class T>
  Ref<T> SetUp(Ref<T> component) {
    // Going through the interface lets one helper serve different components. `T` has to derive
    // from `IAgentSetup`, or the cast won't compile.
    static_cast<IAgentSetup&>(*component).Setup(agent);
    return component;
  }

  Ref<SceneObject> unit;
  Ref<Agent> agent;
  Ref<EnglishSquad> squad;
};

TEST_F(Selection, AUnitTakesItsHerosColourAsItsSquadIsSelected) {
  const Ref<AgentSelected> selected = SetUp(unit->AddComponent<AgentSelected>());
  const Ref<MeshRenderer> picture = unit->transform->Find("Picture")->GetComponent<MeshRenderer>();
  selected->UpdateSelection(0.5f);
  // The fade goes into alpha and leaves the hero's red, green and blue as they are. At a fade of 0
  // the whole colour is zero, not just its alpha.
  EXPECT_EQ(picture->properties.GetColor("_SelectionColor"), Color(0.8f, 0.2f, 0.1f, 0.5f));
  selected->UpdateSelection(0);
  EXPECT_EQ(picture->properties.GetColor("_SelectionColor"), Color(0, 0, 0, 0));
  selected->UpdateHover(0.25f);
  EXPECT_FLOAT_EQ(picture->properties.GetFloat("_Hover"), 0.25f);
}

// A sprite's quad and its reflection in the sea both show the fades, which reach the sprite once.
TEST_F(Selection, ASpriteAndItsReflectionShowTheFades) {
  const Ref<SceneObject> sprite = Spawn(R"(
name: Sprite
components:
  SpriteRenderer: {sprite: units/sword/idle, material: Unit}
  BatchedSprite: {}
)");
  // Hung under the unit before the component is added, because `bs` must already hold the sprite
  // when `SetUp` returns.
  sprite->transform->SetParent(unit->transform);
  const Ref<AgentSelected> selected = SetUp(unit->AddComponent<AgentSelected>());
  ASSERT_EQ(selected->bs.size(), 1u);
  const auto passes = sprite->GetComponentsInChildren<MeshRenderer>(Inactive::Include);
  ASSERT_EQ(passes.size(), 2u) << "the quad and its reflection";
  selected->UpdateHover(0.25f);
  selected->UpdateSelection(0.5f);
  for (const Ref<MeshRenderer>& pass : passes) {
    EXPECT_FLOAT_EQ(pass->properties.GetFloat("_Hover"), 0.25f) << pass->Name();
    EXPECT_EQ(pass->properties.GetColor("_SelectionColor"), Color(0.8f, 0.2f, 0.1f, 0.5f));
  }
}

// A soldier stands for his player's squad; a raider, or a unit without a squad, for none.
TEST_F(Selection, ASoldierStandsForHisSquadAndARaiderForNone) {
  const Ref<Selectable> selectable = SetUp(unit->AddComponent<Selectable>());
  EXPECT_EQ(selectable->GetSelectableSquad(), squad.Get());
  EXPECT_TRUE(selectable->WantsHoverEffect());
  const Ref<SceneObject> raider = Spawn("{name: Raider, components: {Agent: }}");
  const Ref<Agent> raiderAgent = raider->GetComponent<Agent>();
  const Ref<Selectable> stranger = raider->AddComponent<Selectable>();
  // `SetUp` would hand over the fixture's soldier, so the raider's component gets its own agent
  // here.
  static_cast<IAgentSetup&>(*stranger).Setup(raiderAgent);
  EXPECT_EQ(stranger->GetSelectableSquad(), nullptr);
  // Having a squad is not enough: a plain `Squad` still gives null.
  raiderAgent->squad = Make<Squad>();
  EXPECT_EQ(stranger->GetSelectableSquad(), nullptr);
  EXPECT_FALSE(stranger->enSquad());
}

TEST_F(Selection, TheBeamFlashesOnlyWhenAskedAndFadesAway) {
  const Ref<Godray> beam = SetUp(unit->transform->Find("Beam")->GetComponent<Godray>());
  EXPECT_FALSE(beam->sceneObject->IsActiveSelf());
  // The first flag selects and the second asks for the beam, so this call selects without a flash.
  agent->SetSelection(true, false);
  EXPECT_FALSE(beam->sceneObject->IsActiveSelf()) << "no beam was asked for";
  agent->SetSelection(true, true);
  EXPECT_TRUE(beam->sceneObject->IsActiveSelf());
  EXPECT_FLOAT_EQ(beam->radius, 0.1f);
  RunFor(3);
  EXPECT_FALSE(beam->sceneObject->IsActiveSelf()) << "it narrows to nothing and hides";
}

TEST_F(Selection, WhileTheFilmingCameraIsOnASelectedSquadShowsNoBeam) {
  const Ref<Godray> beam = SetUp(unit->transform->Find("Beam")->GetComponent<Godray>());
  Scene::Create("Filming")->Adopt(Spawn("extends: CinematicCamera"));
  CinematicCamera::Activate();
  // Stops here if the camera is off, since a hidden beam would then prove nothing about filming.
  ASSERT_TRUE(CinematicCamera::isActive());
  bool selected = false;
  agent->onAgentSelected.Add([&](Ref<Agent>, bool on, bool) { selected = on; });
  squad->ShowSelection(true, true);
  EXPECT_TRUE(selected) << "the squad is still marked";
  EXPECT_FALSE(beam->sceneObject->IsActiveSelf());
}

TEST_F(Selection, TheHeroIsSparedWhileItsSoldiersLiveUnlessForced) {
  const Ref<Standard> standard = SetUp(unit->AddComponent<Standard>());
  const auto blow = [&] {
    // Built afresh for each blow, because `ModifyAttack` changes the attack in place. The damage
    // starts at 2, so 2 means untouched and 0 means spared.
    Attack attack(AttackSettings{2, 1, 0, 1}, Vec3(1, 0, 0), Vec3(0), {}, {}, "");
    standard->ModifyAttack(attack);
    return attack.damage();
  };
  EXPECT_FLOAT_EQ(blow(), 2) << "alone, the hero can be hurt";
  squad->agents.push_back(Make<Agent>());
  EXPECT_FLOAT_EQ(blow(), 0);
  standard->SetInvulnerability(Standard::Invulnerability::ForceOff);
  EXPECT_FLOAT_EQ(blow(), 2);
  // Back to the hero alone, who could be hurt without force, so the 0 below comes from `ForceOn`
  // and not from company.
  squad->agents.resize(1);
  standard->SetInvulnerability(Standard::Invulnerability::ForceOn);
  EXPECT_FLOAT_EQ(blow(), 0);
}

}  // namespace
}  // namespace skerwind

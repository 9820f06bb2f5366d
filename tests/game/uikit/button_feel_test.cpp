/*
 * Checks the look of buttons from the packed vertex data up to the animated control. The first
 * tests call the settings and colour functions directly on hand-made vertices and colours. The
 * later ones show two buttons from one template, send states to the animator of the first, let
 * time pass and read the result off the transforms of its face and ring. Some effects must show at
 * once, before a frame has run, and others only after easing, so where the tests advance time
 * matters.
 */
#include "engine/canvas/graphics/vertex_list.h"
#include "game/input/input_helpers.h"
#include "game/input/menus/ui_interactable.h"
#include "game/render/canvas/distance_field_settings.h"
#include "game/uikit/animators/distance_field_animator.h"
#include "game/uikit/graphics/color_modifiers.h"
#include "game/uikit/widgets/popup_widget_option.h"
#include "support/canvas_test.h"
#include "support/near.h"

namespace skerwind {
namespace {

VertexList Grid(int count) {
  VertexList list;
  for (int i = 0; i < count; ++i) list.AddVertex({float(i), 0, 0}, Color32(200, 100, 50), {});
  return list;
}

TEST(DistanceFieldSettingsTest, PacksTheCutIntoTwoChannelsAndFacesTheViewer) {
  struct Case {
    DFSettings settings;
    Vec2 uv1, uv2;
  };
  for (const Case& c :
       {Case{DFSettings::standard, {0, 0}, {0, 0}}, Case{{1, 0.5f, 1, 1, 2}, {0, 0}, {0, 2.99f}},
        Case{{0.25f, 0.7f, 3, 0.5f, 0}, {0.2f, 2}, {-0.75f, 0.495f}}}) {
    CanvasVertex vertex;
    vertex.normal = {1, 0, 0};
    c.settings.SetVert(vertex);
    EXPECT_NEAR(vertex.uv1.x, c.uv1.x, 1e-6f);
    EXPECT_NEAR(vertex.uv1.y, c.uv1.y, 1e-6f);
    EXPECT_NEAR(vertex.uv2.x, c.uv2.x, 1e-6f);
    EXPECT_NEAR(vertex.uv2.y, c.uv2.y, 1e-6f);
    EXPECT_EQ(vertex.normal, Vec3(0, 0, 1));
  }
}

struct CornerTest : test::EngineTest {};

TEST_F(CornerTest, OnlyANineSliceGridIsShiftedAndOverlappingShiftsAdd) {
  const Ref<CornerDistanceFieldSettings> corners = Make<CornerDistanceFieldSettings>();
  corners->all(0.1f);
  corners->center(0.2f);
  corners->centerX(0.05f);
  corners->corners(-0.1f);

  // Four vertices are no nine-slice grid, so the shifts must leave them alone.
  VertexList quad = Grid(4);
  corners->ModifyMesh(quad);
  for (const CanvasVertex& vertex : quad.vertices) EXPECT_EQ(vertex.uv1.x, 0);

  VertexList grid = Grid(9);
  corners->ModifyMesh(grid);
  // The nine vertices count as three rows of three. The middle one takes 0.1 + 0.2 + 0.05, its
  // neighbour in the middle column 0.1 + 0.05, a corner 0.1 - 0.1, and the side vertex 3 just the
  // 0.1 for all.
  EXPECT_NEAR(grid.vertices[4].uv1.x, 0.35f, 1e-6f);
  EXPECT_NEAR(grid.vertices[1].uv1.x, 0.15f, 1e-6f);
  EXPECT_NEAR(grid.vertices[0].uv1.x, 0.0f, 1e-6f);
  EXPECT_NEAR(grid.vertices[3].uv1.x, 0.1f, 1e-6f);
}

TEST(ColorModifierTest, BlendsMultipliesAndAddsByItsAlpha) {
  const Color c{0.5f, 0.25f, 1, 1};
  using Mode = ColorModifier::Mode;
  EXPECT_EQ(ColorModifier::Apply(Mode::Multiply, c, kWhite, 1), c);
  for (Mode mode : {Mode::Blend, Mode::Multiply, Mode::Add})
    EXPECT_EQ(ColorModifier::Apply(mode, c, Color(0, 1, 0), 0), c);
  // An amount of 2 is held at 1; unclamped, red would run past its target to 0.5 - 2 * 0.5 = -0.5.
  EXPECT_EQ(ColorModifier::Apply(Mode::Blend, c, Color(0, 1, 0, 1), 2), Color(0, 1, 0, 1));
  // The sum goes above 1, to 3.5 in red, and the conversion to bytes caps it at 255.
  EXPECT_EQ(Color32(ColorModifier::Apply(Mode::Add, c, Color(3, 3, 3, 0), 1)),
            Color32(255, 255, 255, 255));
}

TEST(GraphicHsvTest, TurnsTheHueInTurnsAndAlwaysGivesAnOpaqueColour) {
  const Color cyan = GraphicHSV::Apply(Color(1, 0, 0, 1), 0.5f, 1, 1);
  EXPECT_NEAR(cyan.r, 0, 1e-5f);
  EXPECT_NEAR(cyan.g, 1, 1e-5f);
  EXPECT_NEAR(cyan.b, 1, 1e-5f);
  const Color kept = GraphicHSV::Apply(Color(0.2f, 0.4f, 0.6f, 0.3f), 0, 1, 1);
  EXPECT_NEAR(kept.g, 0.4f, 1e-5f);
  EXPECT_EQ(kept.a, 1);
  const Color tenth = Color::FromHsv(0.1f, 1, 1);
  // Hue wraps below zero: 0.1 - 0.25 = -0.15, which is 0.85 of a turn.
  EXPECT_NEAR(GraphicHSV::Apply(tenth, -0.25f, 1, 1).ToHsv().x, 0.85f, 1e-4f);
  const Color grey = GraphicHSV::Apply(tenth, 0, 0.4f, 0.7f);
  EXPECT_NEAR(grey.ToHsv().y, 0.4f, 1e-4f);
  EXPECT_NEAR(grey.ToHsv().z, 0.7f, 1e-4f);
}

constexpr auto kButtons = R"([{name: Plank, extends: UIButton, rect: {pos: [640, 360]}},
  {name: Option, extends: UIButton, rect: {pos: [640, 160]},
   components: {PopupWidgetOption: }}])";

struct ButtonFeelTest : test::CanvasTest {
  ButtonFeelTest() {
    Make<InputHelpers>();
    Show(kButtons);
    animator = Find<DistanceFieldAnimator>("Plank");
    face = Find<Transform>("Face");
    ring = Find<Transform>("Ring");
  }

  // The face is flat, so its z scale is free to carry the lift as a plain number, 1 at rest.
  float Lift() const { return face->LocalScale().z; }
  float Rise() const { return face->LocalPosition().y; }

  Ref<DistanceFieldAnimator> animator;
  Ref<Transform> face, ring;
};

TEST_F(ButtonFeelTest, AtRestItLiesFlatWithItsRingHidden) {
  RunFor(1);
  EXPECT_EQ(face->LocalScale(), Vec3(1));
  EXPECT_EQ(Rise(), 0);
  EXPECT_FALSE(ring->sceneObject->IsActiveSelf());
  EXPECT_TRUE(animator->none()->IsActive());
}

TEST_F(ButtonFeelTest, HoverLiftsThePlankAndAPressSinksIt) {
  MoveMouse(OnScreen("Plank").Center());
  RunFor(1);
  EXPECT_TRUE(animator->hover()->IsActive());
  EXPECT_NEAR(Lift(), 1.2f, 1e-3f);
  EXPECT_NEAR(Rise(), 3, 1e-2f);

  // The state is handed straight to the animator, with the mouse still over the plank, so the
  // press has to replace the hover look: the height goes from 3 to -2.
  animator->Clickable_onStateChanged(UIInteractable::State::PointerButtonDown);
  RunFor(1);
  EXPECT_NEAR(Lift(), 1.1f, 1e-3f);
  EXPECT_NEAR(Rise(), -2, 1e-2f);
}

TEST_F(ButtonFeelTest, DisabledHoverAddsNoLiftButStillRaisesIt) {
  Find<UIClickable>("Plank")->SetDisabled(true);
  animator->Clickable_onStateChanged(UIInteractable::State::Hover);
  RunFor(1);
  EXPECT_NEAR(Lift(), 1, 1e-3f);
  EXPECT_NEAR(Rise(), 3, 1e-2f);
}

TEST_F(ButtonFeelTest, AFlashSwellsAtOnceAndEasesBack) {
  animator->Flash();
  // No frame has run since the flash, so the swell must be set by the call itself and not by the
  // first step of an animation.
  EXPECT_NEAR(Lift(), 1.5f, 1e-6f);
  EXPECT_NEAR(face->LocalScale().x, 1.05f, 1e-6f);
  RunFor(1.5f);
  EXPECT_NEAR(Lift(), 1, 1e-3f);
  EXPECT_NEAR(face->LocalScale().x, 1, 1e-3f);
}

TEST_F(ButtonFeelTest, FocusOpensTheRingAndAClickThenDipsThePlank) {
  animator->Clickable_onStateChanged(UIInteractable::State::Focus);
  RunFrames();
  EXPECT_TRUE(ring->sceneObject->IsActiveSelf());
  RunFor(1);
  EXPECT_NEAR(Find<DistanceFieldSettings>("Ring")->fraction(), 0.85f, 1e-3f);
  const float resting = Rise();
  EXPECT_NEAR(resting, 3, 1e-2f);
  Find<UIClickable>("Plank")->onClick();
  // The dip is measured from the focused height, 3 to 2, and has to return there and not to 0.
  EXPECT_NEAR(Rise(), resting - 1, 1e-4f);
  RunFor(1);
  EXPECT_NEAR(Rise(), resting, 1e-2f);

  animator->Clickable_onStateChanged(UIInteractable::State::None);
  RunFor(1);
  // The ring is switched off once its closing animation has had time to end.
  EXPECT_FALSE(ring->sceneObject->IsActiveSelf());
}

TEST_F(ButtonFeelTest, AnUnknownStateIsLoggedAndChangesNothing) {
  // 9 is outside the named states, so it takes the animator's fallback branch.
  animator->Clickable_onStateChanged(static_cast<UIInteractable::State>(9));
  // The line names the state and the control it reached, so that it can be found.
  EXPECT_THAT(TakeErrors(),
              testing::ElementsAre(testing::AllOf(testing::HasSubstr("Unhandled state: 9"),
                                                  testing::HasSubstr("Plank"))));
  EXPECT_TRUE(animator->none()->IsActive());
}

TEST_F(ButtonFeelTest, APooledOptionReadiesItsAnimationOnce) {
  const Ref<PopupWidgetOption> option = Find<PopupWidgetOption>("Option");
  option->SetPool();
  // A second call must do no harm, since an option can be readied again.
  option->SetPool();
  EXPECT_EQ(option->Interactible(), Find<UIClickable>("Option"));
  EXPECT_TRUE(Find<DistanceFieldAnimator>("Option")->initialized);
}

}  // namespace
}  // namespace skerwind

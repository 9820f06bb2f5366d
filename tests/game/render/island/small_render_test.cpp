/*
 * Checks small render helpers one at a time, mostly by building bare components and reading back
 * what they change. The billboard cases that need a view spawn a level camera rig, set its yaw,
 * run frames and compare facings; the others call the helper directly. Expectations on settings
 * are taken from the settings object itself, so they hold whichever way its default lies.
 */
#include "game/render/island/small_render.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/world/camera/level_camera.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

using SmallRenderTest = ::test::EngineTest;

TEST_F(SmallRenderTest, ABillboardStandsTallerByTheViewsShorteningAndFlipsPastADeadBand) {
  const Ref<Billboard> billboard = Make<Billboard>();
  billboard->transform->SetLocalScale({-2, 1, 1});
  billboard->Scale();
  // The expected height equals 2 / cos 30°, about 2 * 1.1547, so it matches the size of the x
  // scale without its sign and not the old height of 1.
  EXPECT_NEAR(billboard->transform->LocalScale().y, 2.309401f, 1e-5f);

  // The x scale goes from -2 to 2 while the flag stays false, so the sign ends up agreeing with
  // the flag.
  billboard->Flip();
  EXPECT_FALSE(billboard->flipped);
  EXPECT_EQ(billboard->transform->LocalScale().x, 2);
}

// A coin above a house is a billboard: left facing the world's forward, it is seen edge-on from
// the level's turned view.
TEST_F(SmallRenderTest, BillboardsTurnToTheLevelCameraEveryFrame) {
  Profile::GameInit();
  const Ref<SceneObject> rig = Spawn("{name: Rig, extends: LevelCamera}");
  const Ref<LevelCamera> view = rig->GetComponent<LevelCamera>();
  const Ref<Billboard> billboard = Make<Billboard>();
  for (const float yaw : {45.0f, -120.0f}) {
    view->SetYaw(yaw);
    RunFrames();
    const Vec3 look = view->CameraRef()->transform->Forward();
    // The view's pitch is dropped before comparing, so the billboard has to stay upright. A dot
    // above 0.999 allows about 2.5 degrees of error, tilt included.
    const Vec3 flat = glm::normalize(Vec3(look.x, 0, look.z));
    EXPECT_GT(glm::dot(billboard->transform->Forward(), flat), 0.999f) << "at a yaw of " << yaw;
  }
}

/// Turns the level's view in its late update, as a camera behaviour may.
struct LateTurn : Component {
  REFLECT(LateTurn, Component);
  void LateUpdate() override {
    if (const Ref<LevelCamera> view = LevelCamera::Instance()) view->SetYaw(yaw);
  }
  float yaw = 0;
};
DECLARE(LateTurn) {}

TEST_F(SmallRenderTest, BillboardsFaceTheViewAsItEndsTheFrame) {
  Profile::GameInit();
  const Ref<SceneObject> rig = Spawn("{name: Rig, extends: LevelCamera}");
  const Ref<LevelCamera> view = rig->GetComponent<LevelCamera>();
  const Ref<Billboard> billboard = Make<Billboard>();
  const Ref<LateTurn> turn = Make<LateTurn>();
  // The yaw changes inside the frame's late update, so a facing taken before it would lag a whole
  // turn: from 60 to -150 is 150 degrees the short way, a dot of about -0.87.
  for (const float yaw : {60.0f, -150.0f}) {
    turn->yaw = yaw;
    RunFrames();
    const Vec3 look = view->CameraRef()->transform->Forward();
    const Vec3 flat = glm::normalize(Vec3(look.x, 0, look.z));
    EXPECT_GT(glm::dot(billboard->transform->Forward(), flat), 0.999f) << "at a yaw of " << yaw;
  }
}

TEST_F(SmallRenderTest, SoftenedCopiesAreMadeOnceForEachMesh) {
  const Ref<Mesh> mesh = CreateAsset<Mesh>("Hull");
  mesh->SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles(std::vector<int>{0, 1, 2});
  const Ref<Mesh> soft = SoftNormalsInTangents::GetSoftMesh(mesh);
  EXPECT_EQ(soft->Name(), "Hull Soft");
  EXPECT_EQ(soft->Tangents().size(), 3u);
  EXPECT_EQ(SoftNormalsInTangents::GetSoftMesh(mesh), soft);
  EXPECT_EQ(SoftNormalsInTangents::GetSoftMesh(soft), soft) << "softening a soft mesh keeps it";

  const Ref<MeshFilter> a = Make<MeshFilter>(), b = Make<MeshFilter>();
  a->mesh = b->mesh = mesh;
  // The second visit to a finds the soft mesh already in its filter, which must not be softened
  // again.
  for (const Ref<MeshFilter>& filter : {a, b, a}) {
    filter->sceneObject->AddComponent<SoftNormalsInTangents>()->Initialize();
  }
  EXPECT_EQ(a->mesh, soft);
  EXPECT_EQ(b->mesh, soft);
}

TEST_F(SmallRenderTest, BloodObjectsFollowTheBloodSetting) {
  const Ref<BloodSettingObject> shown = Make<BloodSettingObject>();
  const Ref<BloodSettingObject> hidden = Make<BloodSettingObject>();
  hidden->mode = BloodSettingObject::Mode::BloodOff;
  UserSettings settings;
  for (const auto& object : {shown, hidden}) object->UpdateSettings(settings);
  EXPECT_EQ(shown->sceneObject->IsActiveSelf(), settings.ShowBlood());
  EXPECT_EQ(hidden->sceneObject->IsActiveSelf(), !settings.ShowBlood());
}

TEST_F(SmallRenderTest, ParticlesCatchUpToRealTimeOnlyWhenTheGameIsSlowed) {
  // Real time comes first, then game time: 0.02 - 0.01 leaves 0.01 to catch up, while a game
  // running faster than real time gives a negative result.
  EXPECT_FLOAT_EQ(UnscaledTimeParticle::ExtraTime(0.02f, 0.01f), 0.01f);
  EXPECT_LT(UnscaledTimeParticle::ExtraTime(0.02f, 0.04f), 0);
}

TEST_F(SmallRenderTest, ScreenshotsAreNumberedFromZeroWithoutCutting) {
  // Four digits is a minimum width, so 0 is padded and 12345 keeps all five.
  EXPECT_EQ(Screenshotter::FileName(0, "dawn"), "Screenshots/Screenshot_0000_dawn.png");
  EXPECT_EQ(Screenshotter::FileName(12345, "x"), "Screenshots/Screenshot_12345_x.png");
}

}  // namespace
}  // namespace skerwind

/*
 * Groups small per-object render helpers that act independently: camera-facing sprites, objects
 * toggled by the blood setting, smoothed mesh copies, real-time particles and numbered
 * screenshots. Billboards share one camera rotation, which the first of them to update in a frame
 * works out for the rest. Smoothed meshes are shared through one static dictionary keyed by source
 * mesh, so objects with the same mesh end up with the same copy.
 */
#include "game/render/island/small_render.h"

#include <filesystem>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/mesh_renderer.h"
#include "game/foundation/math/vector_extensions.h"
#include "game/foundation/meshes/mesh_extensions.h"
#include "game/islandgen/modules/constants.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/world/camera/camera_limiter.h"
#include "game/world/camera/level_camera.h"

namespace skerwind {

DECLARE(Billboard) {
  FIELDS(flippable, backward, scale, flipped);
  // After the camera's own late updates, its limits included, so that they face where it ended.
  declare.Order(CameraLimiter::kLateOrder + 1);
}
DECLARE(BloodSettingObject) { FIELDS(mode); }
DECLARE(SoftNormalsInTangents) { FIELDS(initialized, manualInitialize); }
DECLARE(UnscaledTimeParticle) {}
DECLARE(Screenshotter) { OPERATIONS(Screenshot); }

namespace {

Ref<Camera> LevelCameraRef() {
  const Ref<LevelCamera> level = LevelCamera::Instance();
  return level ? level->CameraRef() : Ref<Camera>();
}

}  // namespace

// Without a level camera, or with one looking straight up or down, the last rotation stays in
// force: a flattened forward of almost no length gives no direction to face.
void Billboard::UpdateRotations() {
  const Ref<Camera> camera = LevelCameraRef();
  if (!camera) return;
  const Vec3 flat = GetZeroY(camera->transform->Forward());
  if (glm::length(flat) < 1e-6f) return;
  sharedFlatLook = flat;
  sharedRotation = LookRotation(flat);
}

void Billboard::Scale() {
  if (!scale) return;
  const Vec3 local = transform->LocalScale();
  // The height follows the width's magnitude, so a sprite mirrored to a negative x stays upright.
  // With an upScale of 1.2, an x of -2 would give a y of 2.4.
  transform->SetLocalScale(Vec3(local.x, std::abs(Constants::upScale * local.x), local.z));
}

void Billboard::LateUpdate() {
  // The first billboard of a frame turns them all, after the camera has moved.
  if (rotatedFrame != Time::Frame()) {
    rotatedFrame = Time::Frame();
    UpdateRotations();
  }
  const Ref<Transform> parent = transform->Parent();
  const Vec3 parentUp = parent ? parent->Up() : Vec3(0, 1, 0);
  // The shared rotation is upright, which serves while the parent leans less than about 26 degrees
  // (cosine 0.9). Beyond that the sprite takes the parent's up, at the cost of a rotation of its
  // own.
  Quat turned = parentUp.y > 0.9f ? sharedRotation : LookRotation(sharedFlatLook, parentUp);
  if (backward) turned = turned * glm::angleAxis(kPi, Vec3(0, 1, 0));
  transform->SetRotation(turned);
  if (!flippable) return;
  const Ref<Camera> camera = LevelCameraRef();
  if (!camera) return;
  const Vec3 parentForward = parent ? parent->Forward() : Vec3(0, 0, 1);
  const float d = glm::dot(parentForward, camera->transform->Right());
  // The margin of 0.1 stops flicker when the parent points almost along the view. With flipped
  // true, a d of -0.05 changes nothing and -0.15 flips; after that d must rise above 0.1 to flip
  // back.
  if ((flipped ? d : -d) < -0.1f) Flip();
}

void Billboard::Flip() {
  const Vec3 local = transform->LocalScale();
  transform->SetLocalScale(Vec3(-local.x, local.y, local.z));
  flipped = !flipped;
}

void BloodSettingObject::OnCreate() {
  // Listening lasts from creation to destruction, not just while active, so an object that hid
  // itself still hears the change that shows it again.
  UserSettings::onUpdated.Add(this, &BloodSettingObject::OnSettingsUpdated);
  if (Profile::userSettings) UpdateSettings(*Profile::userSettings);
}

void BloodSettingObject::OnDestroy() {
  UserSettings::onUpdated.Remove(this, &BloodSettingObject::OnSettingsUpdated);
}

void BloodSettingObject::UpdateSettings(const UserSettings& settings) {
  switch (mode) {
    case Mode::BloodOn:
      sceneObject->SetActive(settings.ShowBlood());
      break;
    case Mode::BloodOff:
      sceneObject->SetActive(!settings.ShowBlood());
      break;
  }
}

std::unordered_map<const Mesh*, Ref<Mesh>>& SoftNormalsInTangents::OutlineMeshDict() {
  static std::unordered_map<const Mesh*, Ref<Mesh>> dict;
  return dict;
}

Ref<Mesh> SoftNormalsInTangents::GetSoftMesh(Ref<Mesh> srcMesh) {
  if (!srcMesh) return srcMesh;
  auto& dict = OutlineMeshDict();
  // An entry whose copy has become null is built anew.
  if (const auto found = dict.find(srcMesh.Get()); found != dict.end() && found->second) {
    return found->second;
  }
  const Ref<Mesh> soft = CreateAsset<Mesh>(srcMesh->Name() + " Soft");
  soft->Edit() = srcMesh->GetGeometry();
  MeshExtensions::SoftNormalsInTangents(soft);
  dict[srcMesh.Get()] = soft;
  // The copy also maps to itself, so initializing a filter that already holds a soft mesh returns
  // that mesh instead of smoothing it again.
  dict[soft.Get()] = soft;
  return soft;
}

void SoftNormalsInTangents::OnStart() {
  if (initialized) return;
  initialized = true;
  if (!manualInitialize) Initialize();
}

// Takes the nearest MeshFilter, starting with its own object and climbing. Setting
// manualInitialize first keeps a later OnStart from repeating the work.
void SoftNormalsInTangents::Initialize() {
  manualInitialize = true;
  Ref<MeshFilter> filter;
  for (Ref<Transform> at = transform; at && !filter; at = at->Parent()) {
    filter = at->sceneObject->GetComponent<MeshFilter>();
  }
  if (filter) filter->mesh = GetSoftMesh(filter->mesh);
}

void SoftNormalsInTangents::InitializeAll(Ref<Transform> root) {
  if (!root) return;
  for (const Ref<SoftNormalsInTangents>& soft :
       root->sceneObject->GetComponentsInChildren<SoftNormalsInTangents>(Inactive::Include)) {
    soft->Initialize();
  }
}

void UnscaledTimeParticle::OnCreate() { ps = GetComponent<ParticleSystem>(); }

void UnscaledTimeParticle::Update() {
  // At an unscaled 0.02 s and a scaled 0.005 s this adds 0.015 s. At normal speed it is zero, and
  // when time runs fast it is negative; both are skipped.
  const float extra = ExtraTime(Time::UnscaledDelta(), Time::Delta());
  if (extra <= 0 || !ps) return;
  for (const Ref<ParticleSystem>& system :
       ps->sceneObject->GetComponentsInChildren<ParticleSystem>()) {
    system->Simulate(extra);
  }
}

std::string Screenshotter::FileName(int count, const std::string& text) {
  return fmt::format("Screenshots/Screenshot_{:04d}_{}.png", count, text);
}

void Screenshotter::Screenshot(const std::string& text) {
  const std::filesystem::path file = FileName(count, text);
  // The folder is taken from the finished name, so a slash in the text makes a deeper folder,
  // which is created too.
  std::filesystem::create_directories(file.parent_path());
  Graphics::CaptureScreen().SavePng(file);
  count += 1;
}

}  // namespace skerwind

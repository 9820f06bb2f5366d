/*
 * Keeps a list of claims outside the component, so that they can be made before it exists, and
 * late in the frame moves this object to the claimant that counts.
 */
#include "game/world/audio/claimable_audio_listener.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace skerwind {
namespace {

std::vector<Ref<Component>> claimants;
Ref<Component> priorityClaim;

}  // namespace

DECLARE(ClaimableAudioListener) {}

void ClaimableAudioListener::AddClaim(Ref<Component> claimant, bool priority) {
  // A repeated claim keeps its old place: after A, B, A the latest is still B, and removing B
  // brings back A.
  if (claimant && std::ranges::count(claimants, claimant) == 0) claimants.push_back(claimant);
  if (priority) priorityClaim = claimant;
}

void ClaimableAudioListener::RemoveClaim(Ref<Component> claimant) {
  std::erase(claimants, claimant);
  if (priorityClaim == claimant) priorityClaim = nullptr;
}

void ClaimableAudioListener::OnCreate() { Scene::Lasting()->Adopt(sceneObject); }

void ClaimableAudioListener::LateUpdate() {
  // Drops claimants that have gone since; AddClaim lets no empty one in.
  std::erase(claimants, nullptr);
  if (claimants.empty()) return;
  const Ref<Component> target = priorityClaim ? priorityClaim : claimants.back();
  transform->SetPosition(target->transform->Position());
  transform->SetRotation(target->transform->Rotation());
}

}  // namespace skerwind

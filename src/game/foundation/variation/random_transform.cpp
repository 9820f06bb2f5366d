/*
 * Varies a part's flip, offset, scale and rotation around the pose it has when generated. Every
 * random value goes through the property bank under a key made from the part's name or its `#`
 * word, so a bank that already holds the key decides the value instead of a new draw. The new pose
 * is built in local copies and set at the end, and `OnReset` puts the remembered one back.
 */
#include "game/foundation/variation/random_transform.h"

#include "engine/math/random.h"
#include "game/foundation/math/extra_math.h"
#include "game/foundation/variation/part_name.h"

namespace skerwind {
namespace {

/// Within plus and minus `scale`, and mostly near zero.
float GetRandom(float scale) {
  // Multiplying two draws favours small results: 0.5 and 0.5 give a quarter of `scale`. The third
  // draw only picks the side.
  const float a = Random::Value();
  const float b = Random::Value();
  return a * b * Sign(Random::Value() - 0.5f) * scale;
}

bool FlipCoin() { return Random::Value() < 0.5f; }

}  // namespace

DECLARE(RandomTransform) {
  FIELDS(flipX, flipY, randomOffset, randomRotation, randomScale, normalizationMode, scaleAxis);
}

void RandomTransform::OnGenerate(PropertyBank& bank, int seed) {
  Seed(seed);
  // Taken before anything changes, because `OnReset` returns to it.
  defaultPose = {transform->LocalPosition(), transform->LocalRotation(), transform->LocalScale()};
  auto [position, rotation, scale] = *defaultPose;
  const std::string key = KeyPrefix();
  const auto pick = [&](const char* what, float limit) {
    return bank.PickFloat(key + what, [&] { return GetRandom(limit); });
  };

  scale = Fit(scale);
  if (flipX && bank.PickBool(key + "FlipX", FlipCoin)) scale.x = -scale.x;
  if (flipY && bank.PickBool(key + "FlipY", FlipCoin)) scale.y = -scale.y;
  // Parts on opposite sides that share a key mirror each other: a pick of 0.2 moves x from 1 to
  // 1.2 and from -1 to -1.2. The rotation below takes its sign from x in the same way.
  if (randomOffset.x != 0) position.x += Sign(position.x) * pick("OffsetX", randomOffset.x);
  if (randomOffset.y != 0) position.y += pick("OffsetY", randomOffset.y);
  if (randomScale != 0) scale *= PickScaleFactors(bank, key);
  if (randomRotation != 0) {
    rotation *= AngleAxis(Sign(position.x) * pick("Rotation", randomRotation), kForward);
  }
  SetPose({position, rotation, scale});
}

void RandomTransform::OnReset() {
  // Does nothing if no pose was ever taken.
  if (defaultPose) SetPose(*defaultPose);
}

// Parts marked `#ear` all use the prefix `#ear` and so share their picks. Without a mark the name
// is the key, so parts of the same name share too.
std::string RandomTransform::KeyPrefix() const {
  const std::optional<std::string> shared = MarkedWord(WordsOfPart(*this), '#');
  return shared ? "#" + *shared : Name();
}

// Evens out the world scale in x and y and leaves z alone. With a world scale of 2 by 4 and a
// local one of 1 by 1, `FitX` divides by 1 and 2, which gives 1 by 0.5 locally and 2 by 2 in the
// world.
Vec3 RandomTransform::Fit(Vec3 scale) const {
  const Vec3 world = ExtraMath::Abs(transform->WorldScale());
  const auto fitted = [&](float reference) {
    return Vec3(ExtraMath::Divide(Vec2(scale), Vec2(world) / reference), scale.z);
  };
  switch (normalizationMode) {
    case NormalizationMode::FitX:
      return fitted(world.x);
    case NormalizationMode::FitY:
      return fitted(world.y);
    case NormalizationMode::FitSmallest:
      return fitted(std::min(world.x, world.y));
    case NormalizationMode::Average:
      return fitted((world.x + world.y) * 0.5f);
    default:
      return scale;
  }
}

Vec3 RandomTransform::PickScaleFactors(PropertyBank& bank, const std::string& key) const {
  const auto pick = [&](const char* what) {
    // The pick is an exponent, so growing and shrinking are balanced: with `randomScale` 1 the
    // factor lies between a half and 2.
    return bank.PickFloat(key + what, [&] { return std::pow(2.0f, GetRandom(randomScale)); });
  };
  if (scaleAxis == ScaleAxis::X) return {pick("ScaleX"), 1, 1};
  if (scaleAxis == ScaleAxis::Y) return {1, pick("ScaleY"), 1};
  // One factor for all three axes, z included, which keeps the proportions.
  return Vec3(pick("Scale"));
}

void RandomTransform::SetPose(const Pose& pose) {
  transform->SetLocalScale(pose.scale);
  transform->SetLocalPosition(pose.position);
  transform->SetLocalRotation(pose.rotation);
}

}  // namespace skerwind

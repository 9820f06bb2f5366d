/*
 * Answers seed requests from `vaults`. Each request finds its vault by a linear search on the key,
 * and a vault without boxes counts as missing, so the caller then gets a random seed. A seed
 * reported as broken leaves its vault, which narrows what later requests can draw.
 */
#include "game/foundation/variation/seed_bank.h"

#include "engine/core/compose.h"
#include "engine/math/random.h"

namespace skerwind {
namespace {

int AnySeed() { return Random::Range(kMinInt, kMaxInt); }

}  // namespace

DECLARE(SeedBank) { FIELDS(vaults); }

std::string SeedBank::Box::Text() const { return Compose("Score: {0:F2}, Seed: {1}", score, seed); }

std::vector<SeedBank::Box>* SeedBank::BoxesOf(std::string_view key) {
  const auto vault = std::ranges::find(vaults, key, &Vault::key);
  return vault == vaults.end() || vault->boxes.empty() ? nullptr : &vault->boxes;
}

int SeedBank::GetSeed(std::string_view key) {
  const std::vector<Box>* boxes = BoxesOf(key);
  return boxes ? boxes->at(Random::Range(0, static_cast<int>(boxes->size()))).seed : AnySeed();
}

// With three boxes, index 2 gives the last box's seed and index 3 a random one.
int SeedBank::GetSeed(std::string_view key, int index) {
  const std::vector<Box>* boxes = BoxesOf(key);
  return boxes && index < std::ssize(*boxes) ? boxes->at(index).seed : AnySeed();
}

void SeedBank::ReportBroken(std::string_view key, int seed) {
  std::vector<Box>* boxes = BoxesOf(key);
  if (!boxes) return;
  // Only the first box with this seed goes; a duplicate stays in the vault.
  const auto broken = std::ranges::find(*boxes, seed, &Box::seed);
  if (broken != boxes->end()) boxes->erase(broken);
}

}  // namespace skerwind

/*
 * Pays out a level's coins visibly, one at a time, and keeps count of those still to be spent.
 * `OnSetupRoutine` ties it to an island and fills the pool, `DispenseCoinsRoutine` stacks coins
 * over houses and squads, `ExtractCoin` and `ReturnCoin` then move the available count up and
 * down, and `OnWipe` takes everything back. `activeGoldCoins` holds the paid coins in order: the
 * first `availableCoins` of them are unspent, the rest have disappeared but keep their place.
 * Waits run on unscaled time.
 */
#include "game/gameflow/level/coin_dispenser.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "game/campaign/checkpoint_house.h"
#include "game/campaign/level_node.h"
#include "game/campaign/level_state.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/island/island.h"
#include "game/gameflow/level/end_of_level.h"
#include "game/gameflow/level/island_gameplay_manager.h"
#include "game/gameflow/level/level_seams.h"
#include "game/gameflow/village/house.h"
#include "game/gameflow/village/village.h"
#include "game/platform/core/base_platform_manager.h"
#include "game/platform/lights/coin_light.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_stats.h"
#include "game/profile/records/user_save.h"
#include "game/render/units/batched_sprite.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/replenish/squad_replenish_location.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "UI/InGame/HouseSaved"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CoinRemove"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CoinAdd"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CoinVanish"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/PhilosopherCoinSpawn"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/PhilosopherCoinDrop"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/CheckpointToken"}};
}  // namespace

namespace skerwind {

DECLARE(DispensedCoin) { FIELDS(containerTransform, animator); }
DECLARE(CoinDispenser) {
  FIELDS(goldCoinPrefab, checkpointTokenPrefab, goldEffect, burntEffect, tokenEffect,
         goldCoinSounds, burntCoinSound, houseSavedSound, coinRemoveSound, coinAddSound,
         coinVanishSound, philosophersStoneCoinAppearSound, philosophersStoneCoinDropSound,
         tokenAppearSound, coinPadding, coinSpacing, coinTravelDist);
  declare.MarkFields(
      NamesContent{RequireContent::Kind::Sound},
      {"burntCoinSound", "houseSavedSound", "coinRemoveSound", "coinAddSound", "coinVanishSound",
       "philosophersStoneCoinAppearSound", "philosophersStoneCoinDropSound", "tokenAppearSound"});
}

namespace {

constexpr Vec3 kUp{0, 1, 0};

void FlashGold(const Ref<House>& house) {
  if (const Ref<SquadReplenishLocation> location =
          house->GetComponentInChildren<SquadReplenishLocation>(Inactive::Include))
    location->TriggerGold();
}

/// The list of the coins a squad's stone shows, looked up anew at each use since the payout waits
/// between coins; null once the squad is gone.
std::vector<Ref<DispensedCoin>>* StoneCoinsShown(const Ref<Squad>& squad) {
  // Also null for a squad that does not implement `IPlayerSquad`, so callers test the result
  // before each use.
  auto* player = squad ? dynamic_cast<IPlayerSquad*>(squad.Get()) : nullptr;
  return player ? player->StoneCoinsShown() : nullptr;
}

void Place(const Ref<DispensedCoin>& coin, const Ref<Transform>& under, float height) {
  coin->transform->SetParent(under, Keep::LocalPose);
  coin->transform->SetLocalPosition(kUp * height);
  // Houses may be mirrored; a coin that took the mirror over would turn its back to the view and
  // not be drawn at all.
  const Vec3 scale = under->WorldScale();
  // Only the sign is countered, not the size: below a parent with x scale -2, the coin's own -1
  // gives +2 in the world.
  coin->transform->SetLocalScale(
      Vec3(scale.x < 0 ? -1.0f : 1.0f, scale.y < 0 ? -1.0f : 1.0f, scale.z < 0 ? -1.0f : 1.0f));
}

}  // namespace

void DispensedCoin::OnRemoved() { sceneObject->SetActive(true); }

// The coin leaves the house it stood on, so that it is not destroyed along with it and can be used
// again.
void DispensedCoin::OnReturned() {
  if (containerTransform) transform->SetParent(containerTransform, Keep::LocalPose);
  sceneObject->SetActive(false);
}

// Passes a change of world scale on to the sprite. The last scale is remembered, so a coin whose
// scale stays the same costs one comparison a frame.
void DispensedCoin::LateUpdate() {
  if (!face) face = GetComponentInChildren<BatchedSprite>(Inactive::Include);
  if (!face) return;
  const Vec3 scale = face->transform->WorldScale();
  if (scale == faceScale) return;
  faceScale = scale;
  face->UpdateScale();
}

void DispensedCoin::SetRed(bool red) {
  if (animator) animator->SetBool("Red", red);
}

void DispensedCoin::Disappear() {
  if (animator) animator->Play("Disappear");
}

void DispensedCoin::Reappear() {
  if (animator) animator->Play("Reappear");
}

// A pool without a prefab stays uninitialised, which is why set-up and wiping ask `IsInitialized`
// first. One token is made ahead, as a payout hands out at most one.
void CoinDispenser::OnGameAwake() {
  instance = this;
  coinLight = GetComponent<CoinLight>();
  if (goldCoinPrefab) goldCoins.Init(goldCoinPrefab, transform);
  if (checkpointTokenPrefab) {
    checkpointTokens.Init(checkpointTokenPrefab, transform);
    checkpointTokens.ExpandTo(1);
  }
}

// Ends on the first frame at or past the time, so a wait can overrun by up to a frame. Zero or
// less returns without yielding.
Routine<> CoinDispenser::WaitUnscaled(float seconds) {
  const float end = Time::UnscaledNow() + seconds;
  while (Time::UnscaledNow() < end) co_yield NextFrame{};
}

// One shared particle system is moved to each spot in turn and gives a burst of 8 there; without
// an effect nothing happens.
void CoinDispenser::Play(const Ref<ParticleSystem>& effect, Vec3 at) {
  if (!effect) return;
  effect->transform->SetPosition(at);
  effect->Emit(8);
}

// Listeners hear of changes only, and the new value is stored before they are called. The light
// shows a coin while at least one is left.
void CoinDispenser::SetAvailableCoins(int value) {
  if (value == availableCoins) return;
  availableCoins = value;
  if (coinLight) coinLight->ShowCoin(availableCoins > 0);
  onAvaliableCoinsChange(availableCoins);
}

Routine<> CoinDispenser::OnSetupRoutine(Ref<Island> level) {
  currentIsland = level;
  const Ref<LevelNode> node = level ? level->levelNode : Ref<LevelNode>();
  const int coins = node && node->LevelStateRecord() ? node->LevelStateRecord()->coinCount : 0;
  // Half as many again as the level's coins, rounded down: 5 coins make a pool of 7. The spare
  // ones leave room for coins that do not come from houses.
  const int target = static_cast<int>(coins * 1.5f);
  while (goldCoins.IsInitialized() && goldCoins.Capacity() < target) {
    // One new coin a frame, so that filling the pool does not stall a single frame.
    goldCoins.AddInstance();
    co_yield NextFrame{};
  }
  coinBounds.clear();
  if (!level || !level->village) co_return;
  for (const Ref<House>& house : level->village->houses) {
    if (!house || !house->coinSpawnPos) {
      // An empty entry keeps the list in step with `village->houses`, so one index serves both.
      coinBounds.emplace_back();
      continue;
    }
    // The box spans the stack from its first coin to its last, with 0.33 added on each axis. Three
    // coins reach two spacings up, and a single coin gives a cube of 0.33.
    const Vec3 bottom = house->coinSpawnPos->Position() + kUp * (coinPadding + coinTravelDist);
    const Vec3 top = bottom + kUp * (coinSpacing * static_cast<float>(house->coinCount - 1));
    coinBounds.emplace_back((bottom + top) * 0.5f, (top - bottom) + Vec3(0.33f));
  }
}

void CoinDispenser::OnWipe(Ref<Island>) {
  currentIsland = {};
  if (goldCoins.IsInitialized()) goldCoins.ReturnAll();
  if (checkpointTokens.IsInitialized()) checkpointTokens.ReturnAll();
  // Emptied before the count is announced, so that listeners never see coins left over beside a
  // count of zero.
  activeGoldCoins.clear();
  SetAvailableCoins(0);
  totalCoins = 0;
}

// Pays in three stages: houses in village order, then squads with a stone, then the checkpoint
// token. The total is announced only after the last stage. With `debug` the outcome of the level
// is ignored, each house pays on an even chance, and the coins are cleared away after three
// seconds.
Routine<> CoinDispenser::DispenseCoinsRoutine(bool debug) {
  // Held in a local, as `OnWipe` may clear `currentIsland` while this waits.
  const Ref<Island> level = currentIsland;
  co_yield NextFrame{};
  struct Stone {
    int coins = 0;
    Ref<Transform> spawn;
    Ref<Squad> squad;  ///< Keeps the stone's list of the coins it shows.
  };
  // Gathered before the houses pay, so what a squad is owed is settled at the start. Squads that
  // are dead or have begun to evacuate get nothing.
  std::vector<Stone> stones;
  if (level && level->english) {
    for (const Ref<Squad>& squad : level->english->allSquads) {
      const auto* player = squad ? dynamic_cast<const IPlayerSquad*>(squad.Get()) : nullptr;
      // A squad with a stone has somewhere for its coins, even when the stone pays none.
      if (!player || !player->SquadAlive() || !player->StoneCoinSpawn()) continue;
      if (player->HasEvacuation() && player->Evacuation() != EvacuationState::None) continue;
      stones.push_back({player->StoneCoins(), player->StoneCoinSpawn(), squad});
    }
  }
  soundIndex = 0;
  co_await WaitUnscaled(0.1f);

  const Ref<IslandGameplayManager> manager = IslandGameplayManager::Instance();
  const Ref<EndOfLevel> end = manager ? manager->endOfLevel : Ref<EndOfLevel>();
  const bool won = end && end->reason == EndOfLevel::Reason::Won;
  const Ref<Village> village = level ? level->village : Ref<Village>();
  if (village) {
    // A copy, as the village's list may change during the waits inside the loop.
    for (const Ref<House>& house : std::vector<Ref<House>>(village->houses)) {
      if (!house || house->coinCount <= 0) continue;
      const bool allowed = debug || won;
      const bool standing = debug ? Random::Value() < 0.5f : house->Intact();
      if (allowed && standing) {
        SoundWrapper::PostEvent(houseSavedSound);
        FlashGold(house);
        co_await WaitUnscaled(0.3f);
        for (int i = 0; i < house->coinCount; ++i) {
          // The first three coins climb through the three sounds, and later ones repeat the third.
          const int sound = goldCoinSounds[std::clamp(soundIndex, 0, 2)];
          ++soundIndex;
          const Ref<DispensedCoin> coin = goldCoins.GetInstance();
          Place(coin, house->coinSpawnPos, coinSpacing * static_cast<float>(i) + coinPadding);
          SoundWrapper::PostEvent(sound, house->sceneObject);
          Play(goldEffect, coin->transform->Position());
          activeGoldCoins.push_back(coin);
          totalCoins += 1;
          co_await WaitUnscaled(0.3f);
        }
        // Steps back one, so the next house opens on the sound this one closed with. After 3 coins
        // the index goes from 3 to 2; after a single coin it returns from 1 to 0.
        soundIndex -= 1;
      } else {
        // A house that does not pay shows a burnt burst at the height where each coin would have
        // stood. Nothing is counted, and the run of sounds starts over at the next house.
        for (int i = 0; i < house->coinCount; ++i) {
          SoundWrapper::PostEvent(burntCoinSound, house->sceneObject);
          Play(burntEffect, house->coinSpawnPos->Position() +
                                kUp * (coinSpacing * static_cast<float>(i) + coinPadding));
          co_await WaitUnscaled(0.3f);
        }
        soundIndex = 0;
      }
      co_await WaitUnscaled(0.3f);
    }
  }

  for (Stone& stone : stones) {
    co_await WaitUnscaled(0.3f);
    for (int i = 0; i < stone.coins; ++i) {
      const Ref<DispensedCoin> coin = goldCoins.GetInstance();
      Place(coin, stone.spawn, coinSpacing * static_cast<float>(i) + coinPadding);
      SoundWrapper::PostEvent(philosophersStoneCoinAppearSound, coin->sceneObject);
      Play(goldEffect, coin->transform->Position());
      // A stone's coins stay red while they stack up and turn back one by one in the second loop
      // below.
      coin->SetRed(true);
      activeGoldCoins.push_back(coin);
      // The squad may be gone after any of the waits. The coin then still counts, but is on no
      // list to be dropped from.
      if (auto* shown = StoneCoinsShown(stone.squad)) shown->push_back(coin);
      totalCoins += 1;
      co_await WaitUnscaled(0.3f);
    }
    co_await WaitUnscaled(0.3f);
    const auto* shownNow = StoneCoinsShown(stone.squad);
    // A copy again, as the loop waits between coins.
    const std::vector<Ref<DispensedCoin>> dropping =
        shownNow ? *shownNow : std::vector<Ref<DispensedCoin>>();
    for (const Ref<DispensedCoin>& coin : dropping) {
      if (!coin) continue;
      coin->SetRed(false);
      SoundWrapper::PostEvent(philosophersStoneCoinDropSound, coin->sceneObject);
      co_await WaitUnscaled(0.1f);
    }
    if (auto* shown = StoneCoinsShown(stone.squad)) shown->clear();
    co_await WaitUnscaled(0.2f);
  }

  const Ref<CheckpointHouse> church = village ? village->checkpointHouse : Ref<CheckpointHouse>();
  if (church && church->house && church->house->Intact() && checkpointTokens.IsInitialized()) {
    const Ref<House> house = church->house;
    SoundWrapper::PostEvent(houseSavedSound);
    FlashGold(house);
    co_await WaitUnscaled(0.3f);
    // The token joins neither `activeGoldCoins` nor `totalCoins`, so it cannot be spent as a coin.
    const Ref<DispensedCoin> token = checkpointTokens.GetInstance();
    Place(token, house->coinSpawnPos, coinPadding);
    // Weight 0 takes the red layer out of the token's animation.
    if (token->animator) token->animator->SetLayerWeight(token->animator->LayerIndex("Red"), 0);
    SoundWrapper::PostEvent(tokenAppearSound, house->sceneObject);
    Play(tokenEffect, token->transform->Position());
    co_await WaitUnscaled(0.6f);
  }

  co_yield NextFrame{};
  Log::Info("The houses paid {} coins", totalCoins);
  const int shown = static_cast<int>(activeGoldCoins.size());
  // `SetAvailableCoins` is silent when the count stays the same, as when nothing was paid. The
  // call further down covers that case, so listeners hear of the end of a payout exactly once.
  const bool changed = shown != availableCoins;
  SetAvailableCoins(shown);
  if (Profile::userSave) Profile::userSave->stats->coinsCollected += totalCoins;
  if (totalCoins > 0) {
    if (BasePlatformManager* platform = BasePlatformManager::Instance())
      platform->IncrementStatistic("STAT_GOLD_COLLECTED", static_cast<float>(totalCoins));
  }
  if (!changed) onAvaliableCoinsChange(availableCoins);

  // In play the coins stay up to be spent, until `OnWipe` collects them.
  if (!debug) {
    co_yield NextFrame{};
    co_return;
  }
  co_await WaitUnscaled(3);
  goldCoins.ReturnAll();
  checkpointTokens.ReturnAll();
  activeGoldCoins.clear();
  SetAvailableCoins(0);
  totalCoins = 0;
}

// Shows every house's coins for a while without paying: they go into neither the active list nor a
// total, and the available count stays as it is.
Routine<> CoinDispenser::TeaseCoinsRoutine(float teaseTime) {
  const Ref<Village> village = currentIsland ? currentIsland->village : Ref<Village>();
  const std::vector<Ref<House>> houses = village ? village->houses : std::vector<Ref<House>>();
  co_yield NextFrame{};
  for (const Ref<House>& house : houses)
    if (house) FlashGold(house);
  SoundWrapper::PostEvent(houseSavedSound);
  co_await WaitUnscaled(0.5f);
  // Counted from before the stacking, which takes half a second a layer. With a time of 2, three
  // layers leave half a second to look at; five layers already overrun it, and the coins vanish at
  // once.
  const float endTime = Time::UnscaledNow() + teaseTime;
  int height = 0;
  for (const Ref<House>& house : houses)
    if (house) height = std::max(height, house->coinCount);
  // Goes layer by layer, so all stacks grow together, and a house drops out once its own count is
  // reached.
  for (int i = 0; i < height; ++i) {
    for (const Ref<House>& house : houses) {
      if (!house || house->coinCount <= i) continue;
      const Ref<DispensedCoin> coin = goldCoins.GetInstance();
      Place(coin, house->coinSpawnPos, coinSpacing * static_cast<float>(i) + coinPadding);
      SoundWrapper::PostEvent(goldCoinSounds[std::min(i, 2)], house->sceneObject);
    }
    co_await WaitUnscaled(0.5f);
  }
  while (Time::UnscaledNow() < endTime) co_yield NextFrame{};
  // The tease keeps no list of its own, so it asks the pool which coins are out.
  for (const Ref<DispensedCoin>& coin : std::vector<Ref<DispensedCoin>>(goldCoins.InUse()))
    if (coin) coin->Disappear();
  for (const Ref<House>& house : houses)
    if (house) SoundWrapper::PostEvent(coinVanishSound, house->sceneObject);
  // Gives the vanishing animation time to show before the pool switches the coins off.
  co_await WaitUnscaled(0.3f);
  goldCoins.ReturnAll();
  if (checkpointTokens.IsInitialized()) checkpointTokens.ReturnAll();
}

// Spends from the end. With 5 available the count drops to 4, and the coin at index 4 disappears
// but stays listed, so that `ReturnCoin` can bring it back. False when none is left.
bool CoinDispenser::ExtractCoin() {
  if (availableCoins < 1) return false;
  SetAvailableCoins(availableCoins - 1);
  const Ref<DispensedCoin>& coin = activeGoldCoins.at(availableCoins);
  coin->Disappear();
  SoundWrapper::PostEvent(coinAddSound, coin->sceneObject);
  return true;
}

// Undoes the latest `ExtractCoin`: from 4 the count goes to 5, and the coin at index 4 reappears.
// False when no coin has been taken, so the count never passes the number paid.
bool CoinDispenser::ReturnCoin() {
  if (availableCoins >= static_cast<int>(activeGoldCoins.size())) return false;
  SetAvailableCoins(availableCoins + 1);
  const Ref<DispensedCoin>& coin = activeGoldCoins.at(availableCoins - 1);
  coin->Reappear();
  SoundWrapper::PostEvent(coinRemoveSound, coin->sceneObject);
  return true;
}

// Runs a trial payout on the current island, or does nothing when there is no dispenser or island.
void CoinDispenser::DispenseCoins() {
  if (instance && instance->currentIsland)
    instance->StartRoutine(instance->DispenseCoinsRoutine(true));
}

void CoinDispenser::TeaseCoins() {
  if (instance && instance->currentIsland) instance->StartRoutine(instance->TeaseCoinsRoutine(2));
}

}  // namespace skerwind

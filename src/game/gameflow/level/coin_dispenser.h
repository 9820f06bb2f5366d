#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/math/bounds.h"
#include "game/foundation/audio/sound_event_array.h"
#include "game/foundation/audio/sound_event_reference.h"
#include "game/foundation/pools/local_pool.h"
#include "game/gameflow/game_setup_hook.h"
#include "game/gameflow/level_hooks.h"
#include "game/prelude.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace skerwind {

class BatchedSprite;

/// A coin or a checkpoint token shown above a house at the end of a won level.
class DispensedCoin : public Component, public IPoolable {
 public:
  REFLECT(DispensedCoin, Component);

  void OnRemoved() override;
  void OnReturned() override;
  /// Its picture's quad is sized once; the pop and the vanishing scale it, so it is refitted.
  void LateUpdate() override;

  /// Stone coins come out red and turn gold as they drop.
  void SetRed(bool red);
  void Disappear();
  void Reappear();

  Ref<Transform> containerTransform;
  Ref<Animator> animator;

 private:
  Ref<BatchedSprite> face;
  Vec3 faceScale{0};
};

/// The reward of a won level: the standing houses flash and their coins rise in columns with a
/// chime, the coins of burnt houses go up in smoke, philosopher's stones add theirs, and a standing
/// checkpoint church gives a token. It counts what it paid out.
class CoinLight;

class CoinDispenser : public Component,
                      public IGameSetup,
                      public LevelHooks::ISetupIslandCoroutine,
                      public LevelHooks::IWipeIsland {
 public:
  REFLECT(CoinDispenser, Component);

  static Ref<CoinDispenser> Instance() { return instance; }

  void OnGameAwake() override;
  Routine<> OnSetupRoutine(Ref<Island> island) override;
  void OnWipe(Ref<Island> island) override;

  Routine<> DispenseCoinsRoutine(bool debug);
  Routine<> TeaseCoinsRoutine(float teaseTime);
  bool ExtractCoin();
  bool ReturnCoin();
  static void DispenseCoins();
  static void TeaseCoins();

  Ref<Island> island() const { return currentIsland; }
  int TotalCoins() const { return totalCoins; }
  int AvailableCoins() const { return availableCoins; }
  const std::vector<Ref<DispensedCoin>>& ActiveGoldCoins() const { return activeGoldCoins; }
  const LocalPool<DispensedCoin>& GoldCoins() const { return goldCoins; }
  const LocalPool<DispensedCoin>& CheckpointTokens() const { return checkpointTokens; }
  /// The box of each house's column of coins, in village order.
  const std::vector<Bounds>& CoinBounds() const { return coinBounds; }

  Ref<DispensedCoin> goldCoinPrefab;
  Ref<DispensedCoin> checkpointTokenPrefab;
  Ref<ParticleSystem> goldEffect;
  Ref<ParticleSystem> burntEffect;
  Ref<ParticleSystem> tokenEffect;
  SoundEventArray goldCoinSounds{"UI/InGame/Coin{0:00}", 1, 3};
  SoundEventReference burntCoinSound;
  SoundEventReference houseSavedSound{"UI/InGame/HouseSaved"};
  SoundEventReference coinRemoveSound{"UI/InGame/CoinRemove"};
  SoundEventReference coinAddSound{"UI/InGame/CoinAdd"};
  SoundEventReference coinVanishSound{"UI/InGame/CoinVanish"};
  SoundEventReference philosophersStoneCoinAppearSound{"UI/InGame/PhilosopherCoinSpawn"};
  SoundEventReference philosophersStoneCoinDropSound{"UI/InGame/PhilosopherCoinDrop"};
  SoundEventReference tokenAppearSound{"UI/InGame/CheckpointToken"};
  float coinPadding = 0.1f;
  float coinSpacing = 0.2f;
  float coinTravelDist = 0.5f;

  Event<int> onAvaliableCoinsChange;

 private:
  static inline Ref<CoinDispenser> instance;

  void SetAvailableCoins(int value);
  static void Play(const Ref<ParticleSystem>& effect, Vec3 at);
  static Routine<> WaitUnscaled(float seconds);

  Ref<Island> currentIsland;
  Ref<CoinLight> coinLight;  ///< Shows the coin colour on the pad while coins are to be had.
  LocalPool<DispensedCoin> goldCoins;
  LocalPool<DispensedCoin> checkpointTokens;
  std::vector<Ref<DispensedCoin>> activeGoldCoins;
  std::vector<Bounds> coinBounds;
  int totalCoins = 0;
  int availableCoins = 0;
  int soundIndex = 0;
};

}  // namespace skerwind

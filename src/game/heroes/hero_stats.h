#pragma once

#include "engine/core/reflect.h"
#include "game/squads/raiders/kills_by_type.h"

namespace skerwind {

/// What a hero's squad has done in this campaign.
class IHeroStats {
 public:
  enum class Counter {
    VikingsKilled,
    BountiesCollected,
    SoldiersLost,
    IslandsVisited,
    TimesFled,
    IslandsWon,  ///< And not fled from.
    CollectedCoins,
  };

  virtual ~IHeroStats() = default;

  /// False for the stand-in of a hero who has no record.
  virtual bool Valid() const = 0;
  virtual int Get(Counter counter) const = 0;
  virtual void Set(Counter counter, int value) = 0;
  void Add(Counter counter, int amount = 1) { Set(counter, Get(counter) + amount); }

  virtual void KilledViking(VikingType type, int count) = 0;
  virtual int GetVikingsKilled() const = 0;
  virtual int GetVikingsKilled(VikingType type) const = 0;
};

class HeroStats : public IHeroStats {
 public:
  REFLECT(HeroStats);

  bool Valid() const override { return true; }
  int Get(Counter counter) const override { return this->*FieldOf(counter); }
  void Set(Counter counter, int value) override { this->*FieldOf(counter) = value; }

  void KilledViking(VikingType type, int count) override;
  int GetVikingsKilled() const override { return vikingsKilled; }
  int GetVikingsKilled(VikingType type) const override { return KillsOf(vikingTypesKilled, type); }

  void ResizeVikingTypesKilled() { PadKills(vikingTypesKilled); }

  KillsByType vikingTypesKilled = std::vector<int>(kVikingTypeCount);

 private:
  static int HeroStats::* FieldOf(Counter counter);

  int vikingsKilled = 0;
  int bountiesCollected = 0;
  int soldiersLost = 0;
  int islandsVisited = 0;
  int timesFled = 0;
  int islandsWon = 0;
  int collectedCoins = 0;
};

/// Stands in for a missing record: every counter reads -1, and nothing can be written.
class HeroStatsBlank : public IHeroStats {
 public:
  static HeroStatsBlank inst;

  bool Valid() const override { return false; }
  int Get(Counter) const override { return -1; }
  void Set(Counter, int) override {}
  void KilledViking(VikingType, int) override {}
  int GetVikingsKilled() const override { return 0; }
  int GetVikingsKilled(VikingType) const override { return 0; }
};

}  // namespace skerwind

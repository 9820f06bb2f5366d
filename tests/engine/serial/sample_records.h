#pragma once

#include "engine/core/bytes.h"
#include "engine/math/ordered_map.h"
#include "engine/serial/date_time.h"

/// Records that between them use everything that a save can hold.
namespace sample {

enum class Rig : uint8_t { Oars, Sail, Both };
ENUM_STORED_AS(Rig, "Sample.Fleet+Rig");

/// The hooks that have run on this thread, in order.
inline thread_local std::vector<std::string> hookLog;

struct Sailor {
  REFLECT(Sailor);
  virtual ~Sailor() = default;

  void BeforeSave() { hookLog.push_back("before " + name); }
  void AfterRestore() { hookLog.push_back("restored " + name); }

  std::string name = "nameless";
  std::shared_ptr<Sailor> mate;
};

struct Skipper : Sailor {
  REFLECT(Skipper, Sailor);
  int16_t voyages = 0;
};

struct Berth {
  REFLECT(Berth);

  void AfterRestore() { restored = true; }

  float depth = 2;
  std::vector<std::string> marks;
  bool restored = false;
};

struct Fleet {
  REFLECT(Fleet);

  void BeforeSave();
  void AfterSave() { hookLog.push_back("after fleet"); }
  void AfterRestore() { hookLog.push_back("restored fleet"); }

  int saves = 7;
  bool atSea = true;
  double distance = 1;
  Rig rig = Rig::Sail;
  engine::DateTime launched;
  Berth home;
  std::vector<std::shared_ptr<Sailor>> crew;
  std::shared_ptr<Sailor> lookout;
  std::optional<std::vector<int>> soundings;
  std::optional<std::vector<Berth>> berths;
  engine::Bytes chart;
  std::array<bool, 2> lamps{true, true};
  engine::OrderedMap<Rig, Berth> berthByRig;
  int notSaved = 5;
};

/// A fleet with something in every field.
Fleet FullFleet();

}  // namespace sample

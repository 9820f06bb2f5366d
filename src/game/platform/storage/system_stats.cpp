/*
 * Keeps the table of statistics and turns it into bytes: a count, then a key and a whole number
 * for each entry. `ReadStats` has to come first, even with null, because `WriteStats` returns
 * without saving until `ready` is set. `locker` is recursive since `SetStat` and `ReadStats` call
 * other locking methods while they hold it.
 */
#include "game/platform/storage/system_stats.h"

#include <limits>

#include "game/platform/core/base_platform_manager.h"
#include "game/platform/data/statistics.h"
#include "game/platform/net/data_reader.h"
#include "game/platform/net/data_writer.h"

namespace skerwind {
namespace {

constexpr const char* kDefaultFile = "Statistics";

// Drops the fraction and clamps: 2.9 gives 2, -3 and NaN give 0, 5e9 gives 4294967295. The
// comparison is made in double because a float cannot hold that limit exactly.
uint32_t ToStored(float value) {
  return value > 0 ? std::min<double>(value, std::numeric_limits<uint32_t>::max()) : 0;
}

}  // namespace

void SystemStats::ClearStats(bool markDirty) {
  std::scoped_lock lock(locker);
  platform::Debug::LogInfo("[SYSTEMSTATS] ClearStats | Total: {0}", stats.size());
  dirty = dirty || markDirty;
  stats.clear();
}

float SystemStats::GetStat(const std::string& key) const {
  std::scoped_lock lock(locker);
  return stats.contains(key) ? stats.at(key) : 0;
}

void SystemStats::SetStat(const std::string& key, float value) {
  std::scoped_lock lock(locker);
  // An unknown key counts as 0 here, so setting one to 0 adds an entry without marking a change.
  dirty = dirty || GetStat(key) != value;
  stats[key] = value;
}

void SystemStats::AddStat(const std::string& key, float amount) {
  if (amount == 0) return;
  std::scoped_lock lock(locker);
  stats[key] += amount;
  dirty = true;
}

bool SystemStats::IsDirty() const {
  std::scoped_lock lock(locker);
  return dirty;
}

void SystemStats::ReadStats(const SharedBytes& data) {
  std::scoped_lock lock(locker);
  if (data) {
    // `AddStat` marks the table as changed, but loading is no change, so the earlier mark is put
    // back below. With 3 counted before the load and 10 stored, the table holds 13 and stays
    // dirty.
    const bool wasDirty = dirty;
    DataReader reader(std::make_shared<Bytes>(*data), false);
    const int count = reader.ReadByte();
    platform::Debug::ThreadLogInfo("[SYSTEMSTATS] ReadStats | Total: {0}", count);
    for (int i = 0; i < count; ++i) {
      const std::string key = reader.ReadString();
      const float value = reader.ReadUInt32();
      platform::Debug::ThreadLogInfo("[SYSTEMSTATS] ReadStats: New | Key: {0} | Value: {1}", key,
                                     value);
      AddStat(key, value);
    }
    dirty = wasDirty;
    if (lastSize < 0) lastSize = reader.RawBufferPoint();
  }
  ready = true;
}

void SystemStats::WriteStats() {
  std::scoped_lock lock(locker);
  if (!ready) return;
  // With no file read or written before, there is no size to go by, so the estimate is used.
  if (lastSize < 0) lastSize = Statistics::StatisticsSaveEstSize();
  DataWriter writer(lastSize);
  writer.WriteByte(stats.size());
  platform::Debug::ThreadLogInfo("[SYSTEMSTATS] WriteStats | Total: {0}", stats.size());
  for (const auto& [key, value] : stats) {
    platform::Debug::ThreadLogInfo("[SYSTEMSTATS] WriteStats: New | Key: {0} | Value: {1}", key,
                                   value);
    writer.WriteString(key);
    writer.WriteUInt32(ToStored(value));
  }
  BasePlatformManager* manager = BasePlatformManager::Instance();
  if (!manager) Fail("statistics cannot be saved without a platform manager");
  manager->Save(Statistics::StatisticsSaveFile().value_or(kDefaultFile), writer.DataBuffer(),
                writer.RawBufferPoint(), false, false);
  lastSize = writer.RawBufferPoint();
  dirty = false;
}

}  // namespace skerwind

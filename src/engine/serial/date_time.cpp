/*
 * Packs a count of ticks and a kind into 64 bits, and goes through Unix seconds where the C
 * library does the calendar work. The kind takes the top two bits and the ticks the 62 below,
 * which are enough for kLastTick.
 */
#include "engine/serial/date_time.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {
namespace {

constexpr int kKindShift = 62;
constexpr uint64_t kTicksMask = (uint64_t{1} << kKindShift) - 1;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;
constexpr int64_t kLastTick = 3'155'378'975'999'999'999;

using TickDuration = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;

/// Packed, or 0 while the clock runs.
std::atomic<uint64_t> pinnedNow = 0;

std::time_t UnixSeconds(int64_t ticks) { return ticks / kTicksPerSecond - kUnixEpochSeconds; }

}  // namespace

DateTime::DateTime(int64_t ticks, Kind kind)
    : packed(std::clamp<int64_t>(ticks, 0, kLastTick) | static_cast<uint64_t>(kind) << kKindShift) {
}

void DateTime::PinNow(std::optional<DateTime> now) { pinnedNow = now ? now->packed : 0; }

DateTime DateTime::UtcNow() {
  if (const uint64_t pinned = pinnedNow) return FromPacked(pinned);
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks = std::chrono::duration_cast<TickDuration>(sinceEpoch).count();
  return {kUnixEpochSeconds * kTicksPerSecond + ticks, Kind::Utc};
}

DateTime DateTime::FromPacked(uint64_t bits) {
  // The mask lets through more than kLastTick, which the constructor then clamps. A kind of 3,
  // which the enum lacks, becomes Local.
  return {static_cast<int64_t>(bits & kTicksMask),
          std::min(static_cast<Kind>(bits >> kKindShift), Kind::Local)};
}

int64_t DateTime::Ticks() const { return packed & kTicksMask; }

DateTime::Kind DateTime::GetKind() const { return static_cast<Kind>(packed >> kKindShift); }

DateTime DateTime::ToLocal() const {
  if (GetKind() == Kind::Local) return *this;
  const std::time_t seconds = UnixSeconds(Ticks());
  std::tm local{};
  localtime_r(&seconds, &local);
  // The offset is in seconds east of UTC: 3600 adds 36,000,000,000 ticks.
  return {Ticks() + local.tm_gmtoff * kTicksPerSecond, Kind::Local};
}

std::tm DateTime::Calendar() const {
  // The division drops fractions of a second. gmtime_r applies no offset, so a local time shows
  // its own clock.
  const std::time_t seconds = UnixSeconds(Ticks());
  std::tm calendar{};
  gmtime_r(&seconds, &calendar);
  return calendar;
}

}  // namespace engine

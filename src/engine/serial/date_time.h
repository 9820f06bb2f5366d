#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>

#include "engine/core/reflect.h"

namespace engine {

/// A calendar time as save files hold it: ticks of 100 ns since the start of the year 1, and the
/// clock that they were read from. Comparing looks at the ticks alone.
class DateTime {
 public:
  REFLECT_FIELDS(DateTime, packed);

  enum class Kind { Unspecified, Utc, Local };

  DateTime() = default;
  /// Ticks outside the years 1 to 9999 are clamped.
  DateTime(int64_t ticks, Kind kind);

  static DateTime UtcNow();
  /// Has `UtcNow` answer `now` until it is called again without one, so that a stream that holds
  /// the time can be written twice alike. Any thread may call these.
  static void PinNow(std::optional<DateTime> now);
  static DateTime LocalNow() { return UtcNow().ToLocal(); }

  /// From and to the 64 bits of the stream, which may hold anything.
  static DateTime FromPacked(uint64_t bits);
  uint64_t Packed() const { return packed; }

  int64_t Ticks() const;
  Kind GetKind() const;

  /// A time that is not local already counts as UTC.
  DateTime ToLocal() const;
  /// The date and time of day, for formatting.
  std::tm Calendar() const;

  bool operator==(const DateTime& other) const { return Ticks() == other.Ticks(); }
  auto operator<=>(const DateTime& other) const { return Ticks() <=> other.Ticks(); }

 private:
  uint64_t packed = 0;
};

}  // namespace engine

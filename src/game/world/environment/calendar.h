#pragma once

#include <array>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

enum class Month { Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec };
enum class Season { Winter, Spring, Summer, Autumn };
enum class DayPhase { Night, Morning, Day, Evening };

inline constexpr int kMonthsPerYear = 12;
inline constexpr float kHoursPerDay = 24;

/// A moment, in days since the campaign's first midnight.
struct Day {
  REFLECT(Day);

  Day(float value = 0) : value(value) {}
  operator float() const { return value; }

  /// From 0 at midnight to below 1.
  float DayFraction() const;
  /// Never moves backwards: an earlier time of day lands on the next day.
  void SetDayFraction(float fraction);
  float Hour() const { return DayFraction() * kHoursPerDay; }
  void SetHour(float hour) { SetDayFraction(hour / kHoursPerDay); }

  /// Since the first midnight.
  float Hours() const { return value * kHoursPerDay; }
  void SetHours(float hours) { value = hours / kHoursPerDay; }

  DayPhase GetDayPhase() const;

  float value;
};

/// A moment in years; a whole number is the start of January.
struct Year {
  REFLECT(Year);

  Year(float value = 0) : value(value) {}
  operator float() const { return value; }

  float YearFraction() const;
  /// Never moves backwards, as for a `Day`.
  void SetYearFraction(float fraction);
  Month GetMonth() const;
  void SetMonth(Month month) { SetYearFraction(static_cast<float>(month) / kMonthsPerYear); }

  float Months() const { return value * kMonthsPerYear; }
  void SetMonths(float months) { value = months / kMonthsPerYear; }

  /// Winter is centred on the start of January, so this differs from `MonthToSeason`.
  Season GetSeason() const;
  float SeasonRadian() const { return value * 2 * kPi; }
  /// 1 at the start of January and -1 at midsummer.
  float WinterSummerWave() const { return std::cos(SeasonRadian()); }
  /// 1 a quarter into the year and -1 three quarters in.
  float SpringAutumnWave() const { return std::sin(SeasonRadian()); }

  // From 0 to 1.
  float Winterness() const { return WinterSummerWave() * 0.5f + 0.5f; }
  float Summerness() const { return 0.5f - WinterSummerWave() * 0.5f; }
  float Springiness() const { return SpringAutumnWave() * 0.5f + 0.5f; }
  float Autumness() const { return 0.5f - SpringAutumnWave() * 0.5f; }

  float value;
};

/// A number for each month. Content writes twelve, or one for each season from winter on.
struct MonthlyProbability {
  REFLECT(MonthlyProbability);

  using Table = std::array<float, kMonthsPerYear>;

  MonthlyProbability() = default;
  MonthlyProbability(const Table& probabilities) : probabilities(probabilities) {}
  /// Winter, spring, summer, autumn.
  MonthlyProbability(Vec4 seasons);

  /// December to February are winter, 0.
  static int MonthToSeason(int month);

  float& operator[](int month) { return probabilities.at(month); }
  float operator[](int month) const { return probabilities.at(month); }
  float& operator[](Month month) { return (*this)[static_cast<int>(month)]; }
  float operator[](Month month) const { return (*this)[static_cast<int>(month)]; }
  auto begin() const { return probabilities.begin(); }
  auto end() const { return probabilities.end(); }

  Table probabilities{};
};

}  // namespace skerwind

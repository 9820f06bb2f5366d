/*
 * Keeps days and years as running numbers whose whole part counts cycles and whose fraction is the
 * place within one. Setting a fraction goes forward to its next occurrence, while phases and
 * seasons are rounded to the nearest quarter. Monthly tables can be spread from four seasonal
 * values.
 */
#include "game/world/environment/calendar.h"

#include "engine/content/value_reader.h"

namespace skerwind {
namespace {

constexpr int kQuarters = 4;
constexpr float kMonthsPerSeason = 3;

// A tiny negative value less its floor can round to exactly 1; the remainder brings that back to
// 0.
float FractionOf(float value) { return std::fmod(value - std::floor(value) + 1, 1.0f); }

float NextWithFraction(float value, float fraction) {
  // From 3.75, a fraction of 0.9 gives 3.9, but 0.25 gives 4.25.
  return std::floor(value) + fraction + (fraction < FractionOf(value) ? 1 : 0);
}

// 0.9 rounds up to quarter 4, which wraps to 0: night or winter.
int NearestQuarter(float value) { return RoundToInt(FractionOf(value) * kQuarters) % kQuarters; }

}  // namespace

DECLARE(Day) {
  declare.StoredAs("Vavuvo.DarovAzizudu.WorldEnvironment.Day");
  FIELDS(value);
}

float Day::DayFraction() const { return FractionOf(value); }
void Day::SetDayFraction(float fraction) { value = NextWithFraction(value, fraction); }
DayPhase Day::GetDayPhase() const { return static_cast<DayPhase>(NearestQuarter(value)); }

DECLARE(Year) {
  declare.StoredAs("Vavuvo.DarovAzizudu.WorldEnvironment.Year");
  FIELDS(value);
}

float Year::YearFraction() const { return FractionOf(value); }
void Year::SetYearFraction(float fraction) { value = NextWithFraction(value, fraction); }
Season Year::GetSeason() const { return static_cast<Season>(NearestQuarter(value)); }

Month Year::GetMonth() const {
  const float months = std::fmod(Months(), float{kMonthsPerYear});
  // Converting NaN or infinity to an integer would be undefined.
  if (!std::isfinite(months)) return Month::Jan;
  // Before the first January the months still run in order, counted back from December.
  const int month = static_cast<int>(std::floor(months));
  return static_cast<Month>(month < 0 ? month + kMonthsPerYear : month);
}

DECLARE(MonthlyProbability) {
  FIELDS(probabilities);
  declare.ReadWith([](MonthlyProbability& table, const Node& node, ValueReader& reader) {
    if (node.items.size() == kMonthsPerYear) return reader.Read(node, table.probabilities);
    table = reader.Read<Vec4>(node);
  });
}

MonthlyProbability::MonthlyProbability(Vec4 seasons) {
  for (int month = 0; month < kMonthsPerYear; ++month) {
    probabilities[month] = seasons[MonthToSeason(month)];
  }
}

int MonthlyProbability::MonthToSeason(int month) {
  // March, 2, gives 3 / 3 = 1; December, 11, gives 4, which wraps to 0.
  return FloorToInt((month + 1) / kMonthsPerSeason) % kQuarters;
}

}  // namespace skerwind

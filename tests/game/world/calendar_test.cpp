/*
 * Pins down the arithmetic of days and years held as floating-point numbers, where the whole part
 * counts days or years and the fraction is the time within one. The setters move forward to the
 * next matching time, the getters turn the fraction into a phase, month or season, and the monthly
 * table spreads four seasonal chances over twelve months.
 */
#include <gmock/gmock.h>

#include "game/world/environment/calendar.h"

namespace skerwind {
namespace {

TEST(Calendar, SettingTheTimeOfDayNeverGoesBack) {
  struct Case {
    float day;
    float hour;
    float after;
  };
  // Hour 6 is 0.25 of a day, which has already passed at 2.75, so the day moves on to 3.25. Hour
  // 18 is exactly 0.75 and changes nothing.
  for (const Case& c : {Case{2.75f, 6, 3.25f}, Case{2.75f, 18, 2.75f}, Case{3, 0, 3}}) {
    Day day = c.day;
    day.SetHour(c.hour);
    EXPECT_FLOAT_EQ(day, c.after) << c.day << " at " << c.hour;
  }
  Day midnight = 3;
  midnight.SetDayFraction(0.5f);
  EXPECT_FLOAT_EQ(midnight, 3.5f);
  Day hours = 2.75f;
  // Unlike SetHour, SetHours replaces the whole value, so the two days already counted are gone.
  hours.SetHours(12);
  EXPECT_FLOAT_EQ(hours, 0.5f);

  // Just below a whole number, the fraction rounds to 0 but the day stays the one before.
  const Day almost = 0.99999994f;
  EXPECT_EQ(almost.DayFraction(), 0);
}

TEST(Calendar, PhasesAndSeasonsRoundHalfToEven) {
  // The phase is the day's fraction times four, rounded, with 4 wrapping to Night. Ties go to the
  // even number: 0.125 gives 0.5 and so 0, 0.375 gives 1.5 and so 2, 0.625 gives 2.5 and so 2, and
  // 0.875 gives 3.5 and so 4.
  const std::pair<float, DayPhase> phases[] = {{0.125f, DayPhase::Night}, {0.2f, DayPhase::Morning},
                                               {0.375f, DayPhase::Day},   {0.625f, DayPhase::Day},
                                               {0.7f, DayPhase::Evening}, {0.875f, DayPhase::Night},
                                               {5.5f, DayPhase::Day}};
  for (const auto& [value, phase] : phases) {
    EXPECT_EQ(Day(value).GetDayPhase(), phase) << value;
  }

  const Year start = 0.3f;
  EXPECT_EQ(start.GetMonth(), Month::Apr);
  EXPECT_EQ(start.GetSeason(), Season::Spring);
  // The wave matches cos(2 * pi * 0.3), so it is highest at the turn of the year.
  EXPECT_NEAR(start.WinterSummerWave(), -0.309f, 0.001f);
  const Year next = 1;
  EXPECT_EQ(next.GetMonth(), Month::Jan);
  EXPECT_EQ(next.GetSeason(), Season::Winter);
  EXPECT_EQ(next.YearFraction(), 0);

  // 0.9 of a year is already in November, so March is the one of the following year.
  Year late = 0.9f;
  late.SetMonth(Month::Mar);
  EXPECT_FLOAT_EQ(late, 1 + 2.0f / 12);
}

// A month always indexes the monthly tables, whatever a year holds.
TEST(Calendar, MonthsBeforeTheFirstYearOrOfNoTimeAreStillMonths) {
  // A negative year counts back from the end of the one before: -0.1 leaves a fraction of 0.9, and
  // 0.9 * 12 = 10.8 is November. Values without a fraction fall back to January.
  const std::pair<float, Month> months[] = {{-0.01f, Month::Dec},
                                            {-0.1f, Month::Nov},
                                            {-1.5f, Month::Jul},
                                            {std::nanf(""), Month::Jan},
                                            {-std::numeric_limits<float>::infinity(), Month::Jan}};
  for (const auto& [value, month] : months) {
    EXPECT_EQ(Year(value).GetMonth(), month) << value;
  }
}

TEST(Calendar, MonthlyChancesFollowTheSeasonsFromDecember) {
  const MonthlyProbability chances(Vec4(0.7f, 0.2f, 0.1f, 0.7f));
  EXPECT_THAT(
      std::vector(chances.begin(), chances.end()),
      testing::ElementsAre(0.7f, 0.7f, 0.2f, 0.2f, 0.2f, 0.1f, 0.1f, 0.1f, 0.7f, 0.7f, 0.7f, 0.7f));
  // Winter and autumn share the chance 0.7 above, so the list alone cannot show which of them
  // December belongs to. This line does.
  EXPECT_EQ(MonthlyProbability::MonthToSeason(11), 0);
  EXPECT_EQ(chances[Month::Jul], 0.1f);
  EXPECT_THROW(chances[12], std::out_of_range);
}

}  // namespace
}  // namespace skerwind

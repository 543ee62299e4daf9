/*
 * Checks the date and time routines, where a TDateTime is a double counting days from day 0 and
 * its fraction is the time of day. For negative values the whole part is the day and the absolute
 * fraction is the time, so -1.25 is 06:00 on day -1. Encoding, decoding, shifting and measuring
 * must all follow that rule instead of plain double arithmetic. Years are limited to 1 through
 * 9999, decoding rounds to whole milliseconds, and the clock behind Now can be replaced by a
 * function.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

using namespace yx;

TEST(DateUtils, EncodeDateKnownDays) {
  struct Case { int Y, M, D; double Expected; };
  const Case cases[] = {
      {1899, 12, 30, 0},      {1899, 12, 31, 1},      {1900, 1, 1, 2},       {1899, 12, 29, -1},
      {1970, 1, 1, 25569},    {2000, 1, 1, 36526},    {2024, 2, 29, 45351},  {1, 1, 1, -693593},
      {9999, 12, 31, 2958465}, {1600, 3, 1, -109511},
  };
  // The values are whole day numbers counted from day 0, with earlier days negative. Day 25569 is
  // the Unix epoch day, and -693593 is the earliest supported day.
  for (const auto& c : cases) EXPECT_EQ(EncodeDate(c.Y, c.M, c.D), c.Expected) << c.Y << "-" << c.M << "-" << c.D;
}

TEST(DateUtils, EncodeDateRejectsInvalidDates) {
  struct Case { int Y, M, D; };
  const Case bad[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 0, 1}, {2024, 13, 1},
                      {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}, {-5, 1, 1}};
  // Each bad date must leave the Try output at its sentinel and make EncodeDate throw the shared
  // message.
  for (const auto& c : bad) {
    TDateTime d = 123;
    EXPECT_FALSE(TryEncodeDate(c.Y, c.M, c.D, d));
    EXPECT_EQ(d, 123);
    try {
      EncodeDate(c.Y, c.M, c.D);
      ADD_FAILURE() << "no exception for " << c.Y << "-" << c.M << "-" << c.D;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"Invalid argument to date encode");
    }
  }
  TDateTime d;
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, d));
  // Century years are leap years only when divisible by 400, which is why 2400 accepts February 29
  // while 1900 is rejected above.
  EXPECT_TRUE(TryEncodeDate(2400, 2, 29, d));
}

TEST(DateUtils, DateRoundTripsAcrossLeapYearsAndNegativeDates) {
  // Every day of a span covering 1896..1904 (1900 is not a leap year, 1896
  // and 1904 are) and 1999..2001, forward and back.
  for (auto [from, to] : {std::pair{EncodeDate(1896, 1, 1), EncodeDate(1905, 1, 1)},
                          std::pair{EncodeDate(1999, 1, 1), EncodeDate(2001, 12, 31)}}) {
    // prevY is 0 only on the first day of each span, so the neighbour check starts from the second
    // day.
    int prevY = 0, prevM = 0, prevD = 0;
    for (double day = from; day <= to; day += 1) {
      int y, m, d;
      DecodeDate(day, y, m, d);
      ASSERT_EQ(EncodeDate(y, m, d), day) << y << "-" << m << "-" << d;
      if (prevY) {
        // Consecutive days: either the next day or the first of a month.
        bool next = (y == prevY && m == prevM && d == prevD + 1) || (d == 1 && prevD == DaysInAMonth(prevY, prevM));
        ASSERT_TRUE(next) << y << "-" << m << "-" << d;
      }
      prevY = y, prevM = m, prevD = d;
    }
  }
  int y, m, d;
  // 1900 has no February 29, so the day before March 1 decodes as 2-28 there, while in 2000 it
  // decodes as 2-29.
  DecodeDate(EncodeDate(1900, 3, 1) - 1, y, m, d);
  EXPECT_EQ(m * 100 + d, 228);
  DecodeDate(EncodeDate(2000, 3, 1) - 1, y, m, d);
  EXPECT_EQ(m * 100 + d, 229);
}

TEST(DateUtils, FractionIsTheTimeWhateverTheSign) {
  struct Case { double DT; int Y, M, D, H, N; };
  // -0.25 decodes like 0.25 because day 0 has no sign. -1.75 is 18:00 on day -1, not the 06:00
  // that -2 + 0.25 would suggest.
  const Case cases[] = {
      {0.25, 1899, 12, 30, 6, 0},  {-0.25, 1899, 12, 30, 6, 0}, {-1.25, 1899, 12, 29, 6, 0},
      {-1.75, 1899, 12, 29, 18, 0}, {1.5, 1899, 12, 31, 12, 0},  {-2.0, 1899, 12, 28, 0, 0},
  };
  for (const auto& c : cases) {
    int y, m, d, h, n, s, ms;
    DecodeDateTime(c.DT, y, m, d, h, n, s, ms);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.Y * 10000 + c.M * 100 + c.D) << c.DT;
    EXPECT_EQ(h * 100 + n, c.H * 100 + c.N) << c.DT;
  }
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 18, 0, 0, 0), -1.75);
  // The time is added away from zero, so day -3 at noon is -3.5.
  EXPECT_EQ(ComposeDateTime(-3, 0.5), -3.5);
  EXPECT_EQ(ComposeDateTime(3, 0.5), 3.5);
}

TEST(DateUtils, EncodeDecodeTimeExactToTheMillisecond) {
  // Every millisecond of a few seconds at awkward places, and a stride over
  // a whole day, on a positive and a negative day.
  for (double day : {EncodeDate(2024, 2, 29), EncodeDate(1850, 6, 15)}) {
    auto check = [&](int64_t msOfDay) {
      // msOfDay is split into parts and later rebuilt from the decoded parts, so even a single
      // lost millisecond shows.
      int h = int(msOfDay / 3600000), n = int(msOfDay / 60000 % 60), s = int(msOfDay / 1000 % 60),
          ms = int(msOfDay % 1000);
      TDateTime dt = ComposeDateTime(day, EncodeTime(h, n, s, ms));
      int h2, n2, s2, ms2, y, m, d;
      DecodeTime(dt, h2, n2, s2, ms2);
      DecodeDate(dt, y, m, d);
      ASSERT_EQ((((h2 * 60 + n2) * 60 + s2) * 1000 + ms2), msOfDay) << day;
      ASSERT_EQ(DateOf(dt), day);
    };
    // The first and last three seconds lie near the rounding edges at 0 and 1. The stride of
    // 999983 ms then adds 87 samples across the day.
    for (int64_t t = 0; t < 3000; ++t) check(t);
    for (int64_t t = MSecsPerDay - 3000; t < MSecsPerDay; ++t) check(t);
    for (int64_t t = 0; t < MSecsPerDay; t += 999983) check(t);
  }
}

TEST(DateUtils, DecodeRoundsToWholeMilliseconds) {
  int h, n, s, ms;
  // A hair before midnight is the next midnight, and the date follows.
  TDateTime almost = EncodeDate(2020, 12, 31) + 0.9999999999;
  DecodeTime(almost, h, n, s, ms);
  EXPECT_EQ(h + n + s + ms, 0);
  EXPECT_EQ(YearOf(almost), 2021);
  EXPECT_EQ(MonthOf(almost), 1);
  EXPECT_EQ(DayOf(almost), 1);
  // Sums of floating-point fractions still decode to the intended time.
  TDateTime t = EncodeTime(10, 0, 0, 0) + EncodeTime(0, 0, 0, 300) + EncodeTime(0, 0, 0, 700);
  DecodeTime(t, h, n, s, ms);
  EXPECT_EQ(h * 10000 + n * 100 + s, 100001);
  EXPECT_EQ(ms, 0);
}

TEST(DateUtils, EncodeTimeValidation) {
  TDateTime t = 9;
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, t));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, t));
  EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, t));
  EXPECT_EQ(t, 9);
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  try {
    EncodeTime(25, 0, 0, 0);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Invalid argument to time encode");
  }
}

TEST(DateUtils, DaysOfTheWeek) {
  // Sunday1 is DayOfWeek, which counts Sunday as 1; Monday1 is DayOfTheWeek, which counts Monday
  // as 1.
  struct Case { int Y, M, D, Sunday1, Monday1; };
  const Case cases[] = {
      {2000, 1, 1, 7, 6},   // Saturday
      {1899, 12, 30, 7, 6}, // Saturday
      {1899, 12, 24, 1, 7}, // Sunday, before day 0
      {1970, 1, 1, 5, 4},   // Thursday
      {2024, 2, 29, 5, 4},  // Thursday
      {2024, 3, 4, 2, 1},   // Monday
      {1, 1, 1, 2, 1},      // Monday (proleptic Gregorian)
  };
  for (const auto& c : cases) {
    // A positive fraction added to a negative day moves the value toward zero, onto the next day,
    // so the time is added only from 1900 on.
    TDateTime dt = EncodeDate(c.Y, c.M, c.D) + (c.Y < 1900 ? 0 : 0.75);
    EXPECT_EQ(DayOfWeek(dt), c.Sunday1) << c.Y << "-" << c.M << "-" << c.D;
    EXPECT_EQ(DayOfTheWeek(dt), c.Monday1) << c.Y << "-" << c.M << "-" << c.D;
  }
  // A negative date with a time of day is still its own day.
  EXPECT_EQ(DayOfWeek(ComposeDateTime(EncodeDate(1899, 12, 24), 0.9)), 1);
}

TEST(DateUtils, IncMonthClampsTheDay) {
  struct Case { int Y, M, D, N, EY, EM, ED; };
  // When the target month is shorter, the day is clamped to its last day, so January 31 plus one
  // month gives February 29 in 2024 and February 28 in 2023.
  const Case cases[] = {
      {2024, 1, 31, 1, 2024, 2, 29},  {2023, 1, 31, 1, 2023, 2, 28},  {2024, 3, 31, -1, 2024, 2, 29},
      {2024, 1, 15, -1, 2023, 12, 15}, {2024, 1, 15, -13, 2022, 12, 15}, {2024, 12, 31, 1, 2025, 1, 31},
      {2024, 5, 31, 1, 2024, 6, 30},  {2024, 2, 29, 12, 2025, 2, 28},  {2024, 2, 29, 48, 2028, 2, 29},
      {2024, 7, 10, 0, 2024, 7, 10},  {1899, 12, 29, 2, 1900, 2, 28},  {1900, 1, 31, -1, 1899, 12, 31},
  };
  for (const auto& c : cases) {
    TDateTime start = EncodeDateTime(c.Y, c.M, c.D, 13, 14, 15, 16);
    TDateTime r = IncMonth(start, c.N);
    int y, m, d, h, n, s, ms;
    DecodeDateTime(r, y, m, d, h, n, s, ms);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.EY * 10000 + c.EM * 100 + c.ED) << c.Y << "-" << c.M << "-" << c.D << " + " << c.N;
    // 131415016 packs 13:14:15.016, the time every start value carries.
    EXPECT_EQ(((h * 100 + n) * 100 + s) * 1000 + ms, 131415016) << "the time of day is kept";
  }
  // There is no valid date past year 9999, so IncMonth throws.
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
  EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29)), EncodeDate(2025, 2, 28));
}

TEST(DateUtils, IncDayKeepsTheTimeAcrossDayZero) {
  TDateTime noon = EncodeDateTime(1899, 12, 31, 12, 0, 0, 0);  // 1.5
  // Plain arithmetic would give 1.5 - 2 = -0.5, which is noon on day 0. IncDay instead lands on
  // noon of day -1, encoded as -1.5.
  TDateTime back = IncDay(noon, -2);
  EXPECT_EQ(back, EncodeDateTime(1899, 12, 29, 12, 0, 0, 0));
  EXPECT_EQ(back, -1.5);
  EXPECT_EQ(IncDay(back, 2), noon);
  EXPECT_EQ(IncDay(EncodeDate(2024, 2, 28), 1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncHour(EncodeDate(2024, 1, 1), -1), EncodeDateTime(2023, 12, 31, 23, 0, 0, 0));
  EXPECT_EQ(IncMinute(EncodeDate(2024, 1, 1), 90), EncodeDateTime(2024, 1, 1, 1, 30, 0, 0));
  // One second before day 0 is the last second of day -1, so the value is near -2 rather than just
  // below 0.
  EXPECT_EQ(IncSecond(0, -1), EncodeDateTime(1899, 12, 29, 23, 59, 59, 0));
  EXPECT_EQ(IncMilliSecond(0.5, 1), EncodeTime(12, 0, 0, 1));
}

TEST(DateUtils, MonthLengthsAndParts) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(DaysInAMonth(2023, m), days[m - 1]);
    EXPECT_EQ(MonthDays(true, m), m == 2 ? 29 : days[m - 1]);
  }
  EXPECT_EQ(DaysInAMonth(2023, 13), 0);
  TDateTime dt = EncodeDateTime(2021, 7, 4, 5, 6, 7, 890);
  EXPECT_EQ(YearOf(dt), 2021);
  EXPECT_EQ(MonthOf(dt), 7);
  EXPECT_EQ(DayOf(dt), 4);
  EXPECT_EQ(HourOf(dt), 5);
  EXPECT_EQ(MinuteOf(dt), 6);
  EXPECT_EQ(SecondOf(dt), 7);
  EXPECT_EQ(MilliSecondOf(dt), 890);
  EXPECT_EQ(DateOf(dt), EncodeDate(2021, 7, 4));
  EXPECT_EQ(TimeOf(dt), EncodeTime(5, 6, 7, 890));
  int y, m, d;
  DecodeDate(EncodeDate(1, 1, 1) - 1, y, m, d);
  // A day before year 1 decodes to zeros rather than throwing.
  EXPECT_EQ(y + m + d, 0) << "outside years 1..9999";
}

TEST(DateUtils, Between) {
  TDateTime a = EncodeDateTime(2024, 1, 1, 0, 0, 0, 0);
  TDateTime b = EncodeDateTime(2024, 1, 2, 1, 1, 1, 1);
  // One day, hour, minute, second and millisecond is 86400000 + 3600000 + 60000 + 1000 + 1 =
  // 90061001 ms. The larger units are truncated, giving 1501 minutes and 25 hours, and argument
  // order does not matter.
  EXPECT_EQ(MilliSecondsBetween(a, b), 90061001);
  EXPECT_EQ(MilliSecondsBetween(b, a), 90061001);
  EXPECT_EQ(SecondsBetween(a, b), 90061);
  EXPECT_EQ(MinutesBetween(a, b), 1501);
  EXPECT_EQ(HoursBetween(a, b), 25);
  EXPECT_EQ(DaysBetween(a, b), 1);
  // Across day zero the distance is real time, not the difference of doubles.
  EXPECT_EQ(MilliSecondsBetween(-1.25, 0.25), MSecsPerDay);
  EXPECT_EQ(MilliSecondsBetween(EncodeTime(0, 0, 0, 1), EncodeTime(0, 0, 0, 4)), 3);
  EXPECT_EQ(MillisecondsToDateTime(DateTimeToMilliseconds(-1.75)), -1.75);
  EXPECT_EQ(UnixToDateTime(0), 25569);
  // -129600 seconds is a day and a half before epoch day 25569, giving 25567.5.
  EXPECT_EQ(UnixToDateTime(-86400 - 43200), 25567.5);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2001, 9, 9, 1, 46, 40, 0)), 1000000000);
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(-1)), -1);
}

TEST(DateUtils, FormatDateTimeSpecifiers) {
  TDateTime dt = EncodeDateTime(2024, 3, 5, 7, 8, 9, 45);
  struct Case { String Fmt, Expected; };
  // Specifiers ignore case, and m right after an h means minutes. Quoted text is copied as it is,
  // and other characters pass through unchanged.
  const Case cases[] = {
      {u"yyyy-mm-dd hh:nn:ss.zzz", u"2024-03-05 07:08:09.045"},
      {u"yy/m/d h:n:s.z", u"24/3/5 7:8:9.45"},
      {u"hh:mm", u"07:08"},  // m after h is the minute
      {u"h mm", u"7 08"},
      {u"mm/dd", u"03/05"},
      {u"ddd dddd", u"Tue Tuesday"},
      {u"mmm mmmm", u"Mar March"},
      {u"YYYY DD HH NN", u"2024 05 07 08"},
      {u"\"yyyy\" yyyy 'mm' mm", u"yyyy 2024 mm 03"},
      {u"dd.mm.yyyy", u"05.03.2024"},
      {u"[d] q!", u"[5] q!"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.Fmt, dt), c.Expected) << Utf16ToUtf8(c.Fmt);
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", -1.75), u"1899-12-29 18:00");
  // yyyy is padded to four digits, and yy keeps only the last two.
  EXPECT_EQ(FormatDateTime(u"yyyy", EncodeDate(33, 1, 1)), u"0033");
  EXPECT_EQ(FormatDateTime(u"yy", EncodeDate(2005, 1, 1)), u"05");
}

namespace {
// Day 45351 is the one the first test encodes for 2024-02-29, and the .75 fraction makes it 18:00.
TDateTime FixedNow() { return 45351.75; }
}  // namespace

TEST(DateUtils, ClockIsReplaceable) {
  // While a source is set, Now, Date and Time all read it; passing nullptr restores the system
  // clock for later tests.
  SetNowSource(&FixedNow);
  EXPECT_EQ(Now(), 45351.75);
  EXPECT_EQ(Date(), 45351);
  EXPECT_EQ(Time(), 0.75);
  SetNowSource(nullptr);
  // The real clock: today's date is after 2020 and Now is close to the
  // system's idea of the time.
  TDateTime now = Now();
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_LT(MilliSecondsBetween(now, Now()), 5000);
  // Each call reads the clock separately, so a pair of calls straddling midnight would disagree.
  EXPECT_EQ(Date(), std::trunc(Now())) << "unless run exactly at midnight";
}

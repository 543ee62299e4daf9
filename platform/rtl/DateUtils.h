#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction being the time
// of day. For values before that day the integral part counts back and the
// fraction still is the time forward from midnight, whatever the sign:
// -1.25 is 1899-12-29 06:00. Decoding first rounds to whole milliseconds so
// that 0.99999999999 is the next midnight rather than 23:59:59.1000.
#include <cstdint>

#include "platform/rtl/Exceptions.h"

namespace yx {

using TDateTime = double;

constexpr int64_t MSecsPerDay = 86400000;
constexpr int64_t MSecsPerSec = 1000;
constexpr int64_t SecsPerDay = 86400;
// TDateTime of 1970-01-01.
constexpr double UnixDateDelta = 25569;

TDateTime Now();
TDateTime Date();
TDateTime Time();
// A replaceable wall clock for code that follows a virtual clock under test;
// nullptr restores the system clock. Date and Time derive from Now.
using TNowSource = TDateTime (*)();
void SetNowSource(TNowSource Source);

bool IsLeapYear(int Year);
// Days in Month (1..12) of Year; 0 for an invalid month.
int DaysInAMonth(int Year, int Month);
int MonthDays(bool LeapYear, int Month);

// Years 1..9999. EncodeDate / EncodeTime raise EConvertError
// "Invalid argument to date encode" / "Invalid argument to time encode".
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
TDateTime EncodeDate(int Year, int Month, int Day);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec);
// Date plus time with the sign rule above (a negative date subtracts).
TDateTime ComposeDateTime(TDateTime ADate, TDateTime ATime);
// A date outside years 1..9999 decodes as 0/0/0.
void DecodeDate(TDateTime DT, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime DT, int& Hour, int& Min, int& Sec, int& MSec);
void DecodeDateTime(TDateTime DT, int& Year, int& Month, int& Day, int& Hour, int& Min, int& Sec, int& MSec);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime DT);
// 1 = Monday .. 7 = Sunday.
int DayOfTheWeek(TDateTime DT);
int YearOf(TDateTime DT);
int MonthOf(TDateTime DT);
int DayOf(TDateTime DT);
int HourOf(TDateTime DT);
int MinuteOf(TDateTime DT);
int SecondOf(TDateTime DT);
int MilliSecondOf(TDateTime DT);
TDateTime DateOf(TDateTime DT);
TDateTime TimeOf(TDateTime DT);

// Adds months keeping the time; the day is cut to the new month's length
// (Jan 31 + 1 month = Feb 28/29). Negative counts go back.
TDateTime IncMonth(TDateTime DT, int NumberOfMonths = 1);
TDateTime IncYear(TDateTime DT, int NumberOfYears = 1);
// Adds days keeping the time of day, also across 1899-12-30.
TDateTime IncDay(TDateTime DT, int NumberOfDays = 1);
TDateTime IncHour(TDateTime DT, int64_t NumberOfHours = 1);
TDateTime IncMinute(TDateTime DT, int64_t NumberOfMinutes = 1);
TDateTime IncSecond(TDateTime DT, int64_t NumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime DT, int64_t NumberOfMilliSeconds = 1);

// Whole milliseconds since 0001-01-01 00:00 (the inverse of the next one).
int64_t DateTimeToMilliseconds(TDateTime DT);
TDateTime MillisecondsToDateTime(int64_t MSecs);
// Whole units between two moments, never negative.
int64_t MilliSecondsBetween(TDateTime ANow, TDateTime AThen);
int64_t SecondsBetween(TDateTime ANow, TDateTime AThen);
int64_t MinutesBetween(TDateTime ANow, TDateTime AThen);
int64_t HoursBetween(TDateTime ANow, TDateTime AThen);
int64_t DaysBetween(TDateTime ANow, TDateTime AThen);

// Unix seconds (UTC) to and from TDateTime, no time-zone shift.
TDateTime UnixToDateTime(int64_t USec);
int64_t DateTimeToUnix(TDateTime DT);

// Format specifiers (case-insensitive): yyyy, yy, m, mm, mmm, mmmm, d, dd,
// ddd, dddd (English names), h, hh, n, nn, s, ss, z, zzz. m / mm right after
// an hour specifier mean minutes. Text in "..." or '...' is copied as is;
// any other character is copied.
String FormatDateTime(const String& Format, TDateTime DT);

}  // namespace yx

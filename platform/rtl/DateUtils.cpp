/*
 * Converts TDateTime doubles to and from calendar fields, integer milliseconds and Unix seconds,
 * and formats them as text. Every decoding path goes through ToTimeStamp, which rounds to whole
 * milliseconds and splits the value into a day number (0001-01-01 = 1) and a non-negative
 * millisecond of the day. The calendar helpers count days from 1970-01-01, so day numbers are
 * shifted by kUnixDay before and after them. The Inc and Between functions and the Unix
 * conversions work on one linear millisecond count and return through MillisecondsToDateTime and
 * ComposeDateTime, which reapply the sign rule. Now reads an atomically published replaceable
 * clock, or else the local system time.
 */
#include "platform/rtl/DateUtils.h"

#include <atomic>
#include <cmath>
#include <ctime>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

namespace yx {

namespace {

// Day numbers here count from 0001-01-01 = 1, as the platform's time
// stamps do; 1899-12-30 (TDateTime 0) is DateDelta.
constexpr int64_t DateDelta = 693594;

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counts years from March so that the leap day falls at the end of a year: January and February
  // belong to the previous year, and doy is the day since March 1 (March 1 = 0, January 1 = 306).
  // An era of 400 years has 146097 days, and the y - 399 term makes the era division round down
  // for negative years.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil: shifts to day 0 = 0000-03-01, splits the count into 400-year eras and
// a day of the era, and gets the year of the era by removing the leap days counted before it. mp
// is the month counted from March.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

// 1970-01-01 as a day number of the time stamp scale.
const int64_t kUnixDay = DateDelta + 25569;

struct TimeStamp {
  int64_t Date;  // day number, 0001-01-01 = 1
  int64_t Time;  // milliseconds since midnight
};

TimeStamp ToTimeStamp(TDateTime DT) {
  double msd = DT * double(MSecsPerDay);
  int64_t ms;
  // NaN becomes 0, and values beyond ±9e18 ms are clamped so that the conversion to int64_t stays
  // in range. Example: -1.25 gives ms = -108000000. The division truncates to -1 day, and the
  // remainder -21600000 is turned into 21600000, so Date is 1899-12-29 and Time is 06:00.
  if (std::isnan(msd)) ms = 0;
  else if (msd > 9.0e18) ms = int64_t(9.0e18);
  else if (msd < -9.0e18) ms = int64_t(-9.0e18);
  else ms = Round(msd);
  TimeStamp t;
  t.Date = DateDelta + ms / MSecsPerDay;
  int64_t r = ms % MSecsPerDay;
  t.Time = r < 0 ? -r : r;
  return t;
}

TDateTime FromTimeStamp(const TimeStamp& t) {
  return ComposeDateTime(double(t.Date - DateDelta), double(t.Time) / double(MSecsPerDay));
}

// Accepts day numbers from 1 (0001-01-01) through the number of 9999-12-31, the same years that
// TryEncodeDate accepts.
bool ValidDay(int64_t day) { return day >= 1 && day <= DaysFromCivil(9999, 12, 31) - DaysFromCivil(1, 1, 1) + 1; }

void DayToDate(int64_t day, int& y, int& m, int& d) {
  if (!ValidDay(day)) {
    y = m = d = 0;
    return;
  }
  // CivilFromDays counts from 1970-01-01, hence the shift by kUnixDay.
  CivilFromDays(day - kUnixDay, y, m, d);
}

TDateTime SystemNow() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm lt;
  localtime_r(&secs, &lt);
  // Uses the local broken-down time, so Now is local wall-clock time. A leap second 60 is held at
  // 59, and the milliseconds come from the nanoseconds of the same clock reading.
  TDateTime d = double(DaysFromCivil(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday) + kUnixDay - DateDelta);
  int64_t ms = (int64_t(lt.tm_hour) * 3600 + lt.tm_min * 60 + std::min(lt.tm_sec, 59)) * 1000 + ts.tv_nsec / 1000000;
  return ComposeDateTime(d, double(ms) / double(MSecsPerDay));
}

// The release store in SetNowSource pairs with the acquire load in Now.
std::atomic<TNowSource> gNowSource{nullptr};

}  // namespace

TDateTime Now() {
  TNowSource src = gNowSource.load(std::memory_order_acquire);
  return src ? src() : SystemNow();
}
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }
void SetNowSource(TNowSource Source) { gNowSource.store(Source, std::memory_order_release); }

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int MonthDays(bool LeapYear, int Month) {
  static const int kDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
  if (Month < 1 || Month > 12) return 0;
  return kDays[LeapYear ? 1 : 0][Month - 1];
}

int DaysInAMonth(int Year, int Month) { return MonthDays(IsLeapYear(Year), Month); }

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
    return false;
  // Days from 1970-01-01 plus kUnixDay - DateDelta gives days from 1899-12-30, so 1970-01-01
  // yields 0 + 25569.
  Result = double(DaysFromCivil(Year, Month, Day) + kUnixDay - DateDelta);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime r;
  if (!TryEncodeDate(Year, Month, Day, r)) throw EConvertError(u"Invalid argument to date encode");
  return r;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result) {
  if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 || MSec >= 1000)
    return false;
  // Fraction of a day: 12:00:00.000 is 43200000 / 86400000 = 0.5.
  Result = double((int64_t(Hour) * 3600 + Min * 60 + Sec) * 1000 + MSec) / double(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime r;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, r)) throw EConvertError(u"Invalid argument to time encode");
  return r;
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec) {
  return ComposeDateTime(EncodeDate(Year, Month, Day), EncodeTime(Hour, Min, Sec, MSec));
}

TDateTime ComposeDateTime(TDateTime ADate, TDateTime ATime) {
  // Only the integral part of ADate and the absolute fractional part of ATime are used. For a
  // negative date the time is subtracted, so it still runs forward from midnight: (-1, 0.25) gives
  // -1.25, which is 1899-12-29 06:00.
  double d = std::trunc(ADate), t = std::fabs(ATime - std::trunc(ATime));
  return ADate < 0 ? d - t : d + t;
}

void DecodeDate(TDateTime DT, int& Year, int& Month, int& Day) { DayToDate(ToTimeStamp(DT).Date, Year, Month, Day); }

void DecodeTime(TDateTime DT, int& Hour, int& Min, int& Sec, int& MSec) {
  int64_t t = ToTimeStamp(DT).Time;
  // Example: a Time of 45296789 ms decodes as 12:34:56.789.
  Hour = int(t / 3600000);
  Min = int(t / 60000 % 60);
  Sec = int(t / 1000 % 60);
  MSec = int(t % 1000);
}

void DecodeDateTime(TDateTime DT, int& Year, int& Month, int& Day, int& Hour, int& Min, int& Sec, int& MSec) {
  DecodeDate(DT, Year, Month, Day);
  DecodeTime(DT, Hour, Min, Sec, MSec);
}

int DayOfWeek(TDateTime DT) {
  // Day number 1 (0001-01-01) is a Monday, so Date % 7 + 1 maps Monday to 2, and 1899-12-30
  // (693594, remainder 6) maps to 7, Saturday. The m < 0 branch handles the negative day numbers
  // that clamped inputs produce.
  int64_t m = ToTimeStamp(DT).Date % 7;
  if (m < 0) m += 7;
  return int(m) + 1;
}

// Maps 1 = Sunday .. 7 = Saturday onto 1 = Monday .. 7 = Sunday: Sunday 1 gives 6 % 7 + 1 = 7, and
// Monday 2 gives 1.
int DayOfTheWeek(TDateTime DT) { return (DayOfWeek(DT) + 5) % 7 + 1; }

int YearOf(TDateTime DT) { int y, m, d; DecodeDate(DT, y, m, d); return y; }
int MonthOf(TDateTime DT) { int y, m, d; DecodeDate(DT, y, m, d); return m; }
int DayOf(TDateTime DT) { int y, m, d; DecodeDate(DT, y, m, d); return d; }
int HourOf(TDateTime DT) { return int(ToTimeStamp(DT).Time / 3600000); }
int MinuteOf(TDateTime DT) { return int(ToTimeStamp(DT).Time / 60000 % 60); }
int SecondOf(TDateTime DT) { return int(ToTimeStamp(DT).Time / 1000 % 60); }
int MilliSecondOf(TDateTime DT) { return int(ToTimeStamp(DT).Time % 1000); }

// For negative values this drops the forward time: -1.25 gives -1, while TimeOf gives 0.25.
TDateTime DateOf(TDateTime DT) { return double(ToTimeStamp(DT).Date - DateDelta); }
TDateTime TimeOf(TDateTime DT) { return double(ToTimeStamp(DT).Time) / double(MSecsPerDay); }

TDateTime IncMonth(TDateTime DT, int NumberOfMonths) {
  TimeStamp t = ToTimeStamp(DT);
  int y, m, d;
  DayToDate(t.Date, y, m, d);
  // A date outside years 1..9999 decodes as year 0 and is refused before any arithmetic.
  if (y == 0) throw EConvertError(u"Invalid argument to date encode");
  // Months are counted from year 0, and ny uses floored division so that a negative total still
  // gives a month of 1..12. Example: 2024-01-31 plus 1 is 24288 + 0 + 1, which is year 2024, month
  // 2, and the day is then cut to 29.
  int64_t months = int64_t(y) * 12 + (m - 1) + NumberOfMonths;
  int64_t ny = months >= 0 ? months / 12 : -((-months + 11) / 12);
  int nm = int(months - ny * 12) + 1;
  if (ny < 1 || ny > 9999) throw EConvertError(u"Invalid argument to date encode");
  int dim = DaysInAMonth(int(ny), nm);
  if (d > dim) d = dim;
  TDateTime nd = EncodeDate(int(ny), nm, d);
  return ComposeDateTime(nd, double(t.Time) / double(MSecsPerDay));
}

TDateTime IncYear(TDateTime DT, int NumberOfYears) { return IncMonth(DT, NumberOfYears * 12); }

int64_t DateTimeToMilliseconds(TDateTime DT) {
  TimeStamp t = ToTimeStamp(DT);
  // A single linear millisecond count on the day-number scale. 1899-12-30 00:00 is 693594 *
  // 86400000, and -1.25 lies 18 hours before it, so adding to this count never meets the sign
  // rule.
  return t.Date * MSecsPerDay + t.Time;
}

TDateTime MillisecondsToDateTime(int64_t MSecs) {
  TimeStamp t;
  t.Date = MSecs / MSecsPerDay;
  t.Time = MSecs % MSecsPerDay;
  // The division truncates toward zero, so a negative remainder is moved into 0..MSecsPerDay-1 by
  // borrowing a day. This keeps Time counting forward from midnight.
  if (t.Time < 0) {
    t.Time += MSecsPerDay;
    --t.Date;
  }
  return FromTimeStamp(t);
}

TDateTime IncDay(TDateTime DT, int NumberOfDays) {
  // Each increment goes through the linear millisecond count and back, so crossing 1899-12-30
  // keeps the time of day: IncDay(-1.25) gives 0.25.
  return MillisecondsToDateTime(DateTimeToMilliseconds(DT) + int64_t(NumberOfDays) * MSecsPerDay);
}
TDateTime IncHour(TDateTime DT, int64_t N) { return MillisecondsToDateTime(DateTimeToMilliseconds(DT) + N * 3600000); }
TDateTime IncMinute(TDateTime DT, int64_t N) { return MillisecondsToDateTime(DateTimeToMilliseconds(DT) + N * 60000); }
TDateTime IncSecond(TDateTime DT, int64_t N) { return MillisecondsToDateTime(DateTimeToMilliseconds(DT) + N * 1000); }
TDateTime IncMilliSecond(TDateTime DT, int64_t N) { return MillisecondsToDateTime(DateTimeToMilliseconds(DT) + N); }

int64_t MilliSecondsBetween(TDateTime ANow, TDateTime AThen) {
  int64_t d = DateTimeToMilliseconds(ANow) - DateTimeToMilliseconds(AThen);
  return d < 0 ? -d : d;
}
// These truncate the absolute millisecond difference to whole units.
int64_t SecondsBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / 1000; }
int64_t MinutesBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / 60000; }
int64_t HoursBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / 3600000; }
int64_t DaysBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / MSecsPerDay; }

// USec is shifted onto the day-number scale at 1970-01-01.
TDateTime UnixToDateTime(int64_t USec) { return MillisecondsToDateTime(kUnixDay * MSecsPerDay + USec * 1000); }

int64_t DateTimeToUnix(TDateTime DT) {
  int64_t ms = DateTimeToMilliseconds(DT) - kUnixDay * MSecsPerDay;
  // Floors the division so that moments before 1970 round down: -1 ms gives -1 second, not 0.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// ---------------------------------------------------------------- format

String FormatDateTime(const String& Format, TDateTime DT) {
  static const char16_t* const kShortDays[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  static const char16_t* const kLongDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                              u"Thursday", u"Friday", u"Saturday"};
  static const char16_t* const kShortMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                 u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  static const char16_t* const kLongMonths[] = {u"January", u"February", u"March",     u"April",
                                                u"May",     u"June",     u"July",      u"August",
                                                u"September", u"October", u"November", u"December"};
  int y, mo, d, h, mi, s, ms;
  // All fields are decoded once up front; an invalid date yields 0/0/0 here.
  DecodeDateTime(DT, y, mo, d, h, mi, s, ms);
  // Writes v in decimal, left-padded with zeros to at least the given number of digits; longer
  // values are not cut.
  auto num = [](int v, int digits) {
    String t = IntToStr(v);
    if (int(t.size()) < digits) t.insert(0, size_t(digits - int(t.size())), u'0');
    return t;
  };
  String out;
  char16_t lastToken = 0;
  const size_t n = Format.size();
  size_t i = 0;
  while (i < n) {
    char16_t c = Format[i];
    // A quoted span is copied without its quotes; an unclosed quote copies the rest of Format.
    if (c == u'"' || c == u'\'') {
      size_t e = Format.find(c, i + 1);
      if (e == String::npos) e = n;
      out.append(Format, i + 1, e - i - 1);
      i = e < n ? e + 1 : n;
      continue;
    }
    // Letters are folded to upper case for the switch. A non-letter is copied and does not change
    // lastToken, so in "h:mm" the mm still follows the hour.
    char16_t tok = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    if (tok < u'A' || tok > u'Z') {
      out += c;
      ++i;
      continue;
    }
    // A token is a run of the same letter in either case (c ^ 0x20 flips ASCII letter case), so
    // "Mm" counts as 2.
    size_t j = i + 1;
    while (j < n && (Format[j] == c || Format[j] == char16_t(c ^ 0x20))) ++j;
    int count = int(j - i);
    // lastToken is set for every letter run, so in "hh yy mm" the mm follows a year and prints the
    // month.
    if (tok == u'M' && lastToken == u'H') tok = u'N';
    lastToken = tok;
    switch (tok) {
      case u'Y':
        // Two or fewer y give the year modulo 100; more give at least four digits.
        out += count <= 2 ? num(y % 100, 2) : num(y, 4);
        break;
      case u'M':
        // The month 0 of an invalid date prints nothing. A count of 3 picks the English short
        // name, and 4 or more the long name.
        if (mo < 1) break;
        if (count == 1) out += num(mo, 1);
        else if (count == 2) out += num(mo, 2);
        else if (count == 3) out += kShortMonths[mo - 1];
        else out += kLongMonths[mo - 1];
        break;
      case u'D':
        if (count == 1) out += num(d, 1);
        else if (count == 2) out += num(d, 2);
        else if (count == 3) out += kShortDays[DayOfWeek(DT) - 1];
        else out += kLongDays[DayOfWeek(DT) - 1];
        break;
      // h, n and s print at least one digit, and two or more letters pad to two; z pads to three
      // digits only from zzz onward.
      case u'H': out += num(h, count >= 2 ? 2 : 1); break;
      case u'N': out += num(mi, count >= 2 ? 2 : 1); break;
      case u'S': out += num(s, count >= 2 ? 2 : 1); break;
      case u'Z': out += num(ms, count >= 3 ? 3 : 1); break;
      // Any other letter run, such as a or t, is copied unchanged.
      default: out.append(Format, i, size_t(count)); break;
    }
    i = j;
  }
  return out;
}

}  // namespace yx

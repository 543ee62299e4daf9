#pragma once
// The system locale and the number and date conventions that go with it.
//
// The locale comes from the environment the way POSIX programs find their
// message language: LC_ALL, then LC_MESSAGES, then LANG (the first one set
// and not empty). Its name ("zh_CN.UTF-8", "de_DE@euro") is mapped to a
// locale id with the platform's numbers (2052 for Chinese in China, 1033 for
// US English); "C", "POSIX", nothing at all and unknown names give 1033.
// The environment is read once, on first use; ReReadSystemLocale reads it
// again (tests change it per case).
#include <cstdint>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace yx {

// Number, date and time conventions of a locale. Date and time formats use
// FormatDateTime's specifiers (m / mm for months, n / nn for minutes).
struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  char16_t ListSeparator = u',';
  String ShortDateFormat = u"m/d/yyyy";
  String LongDateFormat = u"dddd, mmmm d, yyyy";
  String ShortTimeFormat = u"h:nn";
  String LongTimeFormat = u"h:nn:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"$";

  // The conventions of a locale id (unknown ids: US English).
  static TFormatSettings Create(uint32_t LocaleId);
  // Those of the system locale.
  static TFormatSettings Create();
  // "." and "," whatever the system says, for data exchanged as text.
  static TFormatSettings Invariant();
};

// The locale id of a POSIX locale name ("de_DE.UTF-8" -> 1031); 1033 for
// "C", "POSIX", "" and names it does not know. A language without a known
// territory gets the language's main locale ("de" -> 1031).
uint32_t LocaleIdFromName(const std::string& Name);
// The name the system locale was taken from (after LC_ALL / LC_MESSAGES /
// LANG), "" when none was set.
std::string SystemLocaleName();
uint32_t SystemLocaleId();
// Reads the environment again and resets FormatSettings() to the new
// locale's conventions.
void ReReadSystemLocale();

// The process's conventions, initialised from the system locale on first
// use; code may change them (the class library's global settings record).
TFormatSettings& FormatSettings();

}  // namespace yx

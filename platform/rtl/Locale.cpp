/*
 * Maps POSIX locale names from the environment to numeric locale ids, and each known id to a row
 * of number, date and time conventions in a fixed table. The environment is read lazily into one
 * process-wide TSystemLocale record under its mutex. FormatSettings builds its settings from that
 * id on first use and hands out a reference that callers may change; ReReadSystemLocale refreshes
 * both the id and the settings. The float helpers at the end adapt the "."-based conversions to a
 * settings record's decimal separator by swapping characters.
 */
#include "platform/rtl/Locale.h"

#include <cstdlib>
#include <mutex>

#include "platform/rtl/SysUtils.h"

namespace yx {

namespace {

// The fallback for C, POSIX, empty and unknown names and for unknown ids; its row is in kLocales,
// so Create always finds a row.
constexpr uint32_t kUsEnglish = 1033;

// One row per supported locale; Create copies its fields into a TFormatSettings and derives the
// list separator from the decimal one.
struct TLocaleRow {
  const char* Name;  // language_TERRITORY, lower-case language
  uint32_t Id;
  bool MainForLanguage;  // the locale a bare language name means
  char16_t Decimal, Thousand, DateSep;
  const char16_t* ShortDate;
  const char16_t* LongDate;
  const char16_t* ShortTime;
  const char16_t* LongTime;
  const char16_t* Am;
  const char16_t* Pm;
  const char16_t* Currency;
};

// Formats are in FormatDateTime's notation; 12-hour times are given in
// their 24-hour form because FormatDateTime has no AM/PM specifier.
const TLocaleRow kLocales[] = {
    {"en_US", 1033, true, u'.', u',', u'/', u"m/d/yyyy", u"dddd, mmmm d, yyyy", u"h:nn", u"h:nn:ss", u"AM", u"PM", u"$"},
    {"en_GB", 2057, false, u'.', u',', u'/', u"dd/mm/yyyy", u"dd mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"am", u"pm",
     u"\u00A3"},
    {"en_AU", 3081, false, u'.', u',', u'/', u"d/mm/yyyy", u"dddd, d mmmm yyyy", u"h:nn", u"h:nn:ss", u"AM", u"PM",
     u"$"},
    {"en_CA", 4105, false, u'.', u',', u'-', u"yyyy-mm-dd", u"mmmm d, yyyy", u"h:nn", u"h:nn:ss", u"a.m.", u"p.m.",
     u"$"},
    {"zh_CN", 2052, true, u'.', u',', u'/', u"yyyy/m/d", u"yyyy'\u5E74'm'\u6708'd'\u65E5'", u"h:nn", u"h:nn:ss",
     u"\u4E0A\u5348", u"\u4E0B\u5348", u"\u00A5"},
    {"zh_TW", 1028, false, u'.', u',', u'/', u"yyyy/m/d", u"yyyy'\u5E74'm'\u6708'd'\u65E5'", u"h:nn", u"h:nn:ss",
     u"\u4E0A\u5348", u"\u4E0B\u5348", u"NT$"},
    {"zh_HK", 3076, false, u'.', u',', u'/', u"d/m/yyyy", u"yyyy'\u5E74'm'\u6708'd'\u65E5'", u"h:nn", u"h:nn:ss",
     u"\u4E0A\u5348", u"\u4E0B\u5348", u"HK$"},
    {"zh_SG", 4100, false, u'.', u',', u'/', u"d/m/yyyy", u"yyyy'\u5E74'm'\u6708'd'\u65E5'", u"h:nn", u"h:nn:ss",
     u"\u4E0A\u5348", u"\u4E0B\u5348", u"$"},
    {"ja_JP", 1041, true, u'.', u',', u'/', u"yyyy/mm/dd", u"yyyy'\u5E74'm'\u6708'd'\u65E5'", u"h:nn", u"h:nn:ss",
     u"\u5348\u524D", u"\u5348\u5F8C", u"\u00A5"},
    {"ko_KR", 1042, true, u'.', u',', u'-', u"yyyy-mm-dd", u"yyyy'\uB144' m'\uC6D4' d'\uC77C'", u"h:nn", u"h:nn:ss",
     u"\uC624\uC804", u"\uC624\uD6C4", u"\u20A9"},
    {"de_DE", 1031, true, u',', u'.', u'.', u"dd.mm.yyyy", u"dddd, d. mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"\u20AC"},
    {"de_AT", 3079, false, u',', u'.', u'.', u"dd.mm.yyyy", u"dddd, d. mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"\u20AC"},
    {"de_CH", 2055, false, u'.', u'\'', u'.', u"dd.mm.yyyy", u"dddd, d. mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"CHF"},
    {"fr_FR", 1036, true, u',', u'\u00A0', u'/', u"dd/mm/yyyy", u"dddd d mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"\u20AC"},
    {"fr_CA", 3084, false, u',', u'\u00A0', u'-', u"yyyy-mm-dd", u"d mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"$"},
    {"es_ES", 3082, true, u',', u'.', u'/', u"dd/mm/yyyy", u"dddd, d 'de' mmmm 'de' yyyy", u"h:nn", u"h:nn:ss", u"",
     u"", u"\u20AC"},
    {"it_IT", 1040, true, u',', u'.', u'/', u"dd/mm/yyyy", u"dddd d mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"\u20AC"},
    {"pt_BR", 1046, false, u',', u'.', u'/', u"dd/mm/yyyy", u"dddd, d 'de' mmmm 'de' yyyy", u"hh:nn", u"hh:nn:ss",
     u"", u"", u"R$"},
    {"pt_PT", 2070, true, u',', u'\u00A0', u'/', u"dd/mm/yyyy", u"dddd, d 'de' mmmm 'de' yyyy", u"hh:nn",
     u"hh:nn:ss", u"", u"", u"\u20AC"},
    {"nl_NL", 1043, true, u',', u'.', u'-', u"d-m-yyyy", u"dddd d mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"\u20AC"},
    {"ru_RU", 1049, true, u',', u'\u00A0', u'.', u"dd.mm.yyyy", u"d mmmm yyyy", u"h:nn", u"h:nn:ss", u"", u"",
     u"\u20BD"},
    {"pl_PL", 1045, true, u',', u'\u00A0', u'.', u"dd.mm.yyyy", u"d mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"", u"",
     u"z\u0142"},
    {"sv_SE", 1053, true, u',', u'\u00A0', u'-', u"yyyy-mm-dd", u"'den 'd mmmm yyyy", u"hh:nn", u"hh:nn:ss", u"",
     u"", u"kr"},
    {"tr_TR", 1055, true, u',', u'.', u'.', u"d.mm.yyyy", u"d mmmm yyyy dddd", u"hh:nn", u"hh:nn:ss", u"\u00D6\u00D6",
     u"\u00D6S", u"\u20BA"},
};

// A linear search; the ids in kLocales are distinct, so the first match is the only one.
const TLocaleRow* RowOf(uint32_t Id) {
  for (const TLocaleRow& r : kLocales)
    if (r.Id == Id) return &r;
  return nullptr;
}

// Mx is held while Read, Name and Id are filled in or returned, and Read stays false until the
// environment has been read once. Settings is meaningful only once SettingsMade is true.
struct TSystemLocale {
  std::mutex Mx;
  bool Read = false;
  std::string Name;
  uint32_t Id = kUsEnglish;
  bool SettingsMade = false;
  TFormatSettings Settings;
};

TSystemLocale& Sys() {
  // A function-local static, constructed on the first call.
  static TSystemLocale s;
  return s;
}

// The caller must hold S.Mx. The first variable with a non-empty value wins; when none has one,
// Name stays "" and the id becomes US English.
void ReadLocked(TSystemLocale& S) {
  S.Name.clear();
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      S.Name = v;
      break;
    }
  }
  S.Id = LocaleIdFromName(S.Name);
  S.Read = true;
}

}  // namespace

uint32_t LocaleIdFromName(const std::string& Name) {
  // Strip the code set and modifier: "zh_CN.UTF-8@pinyin" -> "zh_CN".
  std::string base = Name.substr(0, Name.find_first_of(".@"));
  std::string lang, terr;
  // Either "_" or "-" separates language and territory, and case is then folded, so "ZH-cn" reads
  // as language "zh" and territory "CN".
  size_t sep = base.find_first_of("_-");
  lang = base.substr(0, sep);
  if (sep != std::string::npos) terr = base.substr(sep + 1);
  for (char& c : lang) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  for (char& c : terr) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (lang.empty() || lang == "c" || lang == "posix") return kUsEnglish;
  std::string full = lang + "_" + terr;
  // An exact language_TERRITORY match comes first; a name without a territory skips this loop.
  for (const TLocaleRow& r : kLocales)
    if (!terr.empty() && full == r.Name) return r.Id;
  // Otherwise the language's main row is found by its "lang_" prefix: "pt_AO" and "pt" give pt_PT
  // (2070), and "en_NZ" gives en_US.
  for (const TLocaleRow& r : kLocales)
    if (r.MainForLanguage && std::string(r.Name).compare(0, lang.size() + 1, lang + "_") == 0) return r.Id;
  return kUsEnglish;
}

TFormatSettings TFormatSettings::Create(uint32_t LocaleId) {
  const TLocaleRow* r = RowOf(LocaleId);
  if (!r) r = RowOf(kUsEnglish);
  TFormatSettings f;
  f.DecimalSeparator = r->Decimal;
  f.ThousandSeparator = r->Thousand;
  f.DateSeparator = r->DateSep;
  f.TimeSeparator = u':';
  // Locales with a decimal comma use ";" between list items so the two separators never clash.
  f.ListSeparator = r->Decimal == u',' ? u';' : u',';
  f.ShortDateFormat = r->ShortDate;
  f.LongDateFormat = r->LongDate;
  f.ShortTimeFormat = r->ShortTime;
  f.LongTimeFormat = r->LongTime;
  f.TimeAMString = r->Am;
  f.TimePMString = r->Pm;
  f.CurrencyString = r->Currency;
  return f;
}

TFormatSettings TFormatSettings::Create() { return Create(SystemLocaleId()); }

// The separators keep the struct's defaults of "." and ","; only the formats and the currency
// differ from US English.
TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings f;
  f.ShortDateFormat = u"mm/dd/yyyy";
  f.LongDateFormat = u"dddd, dd mmmm yyyy";
  f.ShortTimeFormat = u"hh:nn";
  f.LongTimeFormat = u"hh:nn:ss";
  f.CurrencyString = u"\u00A4";
  return f;
}

std::string SystemLocaleName() {
  TSystemLocale& s = Sys();
  std::lock_guard<std::mutex> lock(s.Mx);
  if (!s.Read) ReadLocked(s);
  return s.Name;
}

uint32_t SystemLocaleId() {
  TSystemLocale& s = Sys();
  std::lock_guard<std::mutex> lock(s.Mx);
  if (!s.Read) ReadLocked(s);
  return s.Id;
}

void ReReadSystemLocale() {
  TSystemLocale& s = Sys();
  uint32_t id;
  {
    std::lock_guard<std::mutex> lock(s.Mx);
    ReadLocked(s);
    id = s.Id;
  }
  // The settings are rebuilt from the new id, which discards any changes callers made through
  // FormatSettings().
  s.Settings = TFormatSettings::Create(id);
  s.SettingsMade = true;
}

TFormatSettings& FormatSettings() {
  TSystemLocale& s = Sys();
  // Built only on the first call; later changes made through the returned reference stay in the
  // shared record.
  if (!s.SettingsMade) {
    s.Settings = TFormatSettings::Create(SystemLocaleId());
    s.SettingsMade = true;
  }
  return s.Settings;
}

// ------------------------------------------------ numbers with settings

bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings) {
  // With "." as the separator, the plain overload applies unchanged.
  if (Settings.DecimalSeparator == u'.') return TryStrToFloat(S, Value);
  // The settings' separator stands where "." would; a "." is not a number
  // character then.
  String t = S;
  for (char16_t& c : t) {
    if (c == u'.') return false;
    // With ",": "1,5" becomes "1.5" and parses, while "1.5" fails.
    if (c == Settings.DecimalSeparator) c = u'.';
  }
  return TryStrToFloat(t, Value);
}

double StrToFloat(const String& S, const TFormatSettings& Settings) {
  double v;
  // Uses the same test as TryStrToFloat, but a failure raises EConvertError quoting the text.
  if (!TryStrToFloat(S, v, Settings)) throw EConvertError(u"'" + S + u"' is not a valid floating point value");
  return v;
}

double StrToFloatDef(const String& S, double Default, const TFormatSettings& Settings) {
  double v;
  return TryStrToFloat(S, v, Settings) ? v : Default;
}

String FloatToStr(double Value, const TFormatSettings& Settings) {
  // Every "." in the default text is replaced, so 1.5 with a "," separator gives "1,5".
  String s = FloatToStr(Value);
  if (Settings.DecimalSeparator != u'.')
    for (char16_t& c : s)
      if (c == u'.') c = Settings.DecimalSeparator;
  return s;
}

}  // namespace yx

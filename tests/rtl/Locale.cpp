// The system locale from the environment, the conventions that go with it
// and numbers read with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/rtl/Locale.h"
#include "platform/rtl/SysUtils.h"

using namespace yx;

namespace {

// UTF-8 copy, used in traces and to compare ShortDateFormat with its expected pattern.
std::string U8(const String& s) { return Utf16ToUtf8(s); }

// Sets the locale variables for one case (nullopt: unset) and puts the
// process's own back afterwards.
class LocaleEnv {
 public:
  // An unset variable stays nullopt here, so the destructor can tell it from an empty one and
  // unset it again.
  LocaleEnv() {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kVars[i]);
      if (v) FSaved[i] = std::string(v);
    }
  }
  // Restores all three variables, then rereads the locale so that later tests do not keep the
  // settings of the last case.
  ~LocaleEnv() {
    for (int i = 0; i < 3; ++i) Put(kVars[i], FSaved[i]);
    ReReadSystemLocale();
  }
  // Every call writes all three variables, so nothing from a previous case leaks into the next.
  // The reread comes after the writes so that it sees the new values.
  void Set(std::optional<std::string> All, std::optional<std::string> Messages, std::optional<std::string> Lang) {
    Put("LC_ALL", All);
    Put("LC_MESSAGES", Messages);
    Put("LANG", Lang);
    ReReadSystemLocale();
  }

 private:
  // setenv with overwrite 1 replaces an existing value; nullopt removes the variable instead of
  // leaving it empty.
  static void Put(const char* Name, const std::optional<std::string>& V) {
    if (V)
      setenv(Name, V->c_str(), 1);
    else
      unsetenv(Name);
  }
  static constexpr const char* kVars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> FSaved[3];
};

using Opt = std::optional<std::string>;

// The first non-empty variable among LC_ALL, LC_MESSAGES and LANG decides both the name and the
// id. A lower one is not consulted even when the chosen value is C or POSIX. Those give the same
// id as no locale at all, 1033, while SystemLocaleName keeps the text. With all three unset the
// name is empty.
TEST(Locale, IdComesFromTheFirstVariableSet) {
  struct Case {
    Opt All, Messages, Lang;
    uint32_t Id;
    const char* Name;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 1033, ""},
      {std::nullopt, std::nullopt, "zh_CN.UTF-8", 2052, "zh_CN.UTF-8"},
      {std::nullopt, "de_DE.UTF-8", "zh_CN.UTF-8", 1031, "de_DE.UTF-8"},
      {"fr_FR.UTF-8", "de_DE.UTF-8", "zh_CN.UTF-8", 1036, "fr_FR.UTF-8"},
      // An empty variable counts as unset.
      {"", "", "zh_TW.Big5", 1028, "zh_TW.Big5"},
      {"", "ja_JP.eucJP", "", 1041, "ja_JP.eucJP"},
      {"C", std::nullopt, "zh_CN.UTF-8", 1033, "C"},
      {"POSIX", std::nullopt, std::nullopt, 1033, "POSIX"},
      {"C.UTF-8", std::nullopt, std::nullopt, 1033, "C.UTF-8"},
  };
  // One LocaleEnv serves the whole table: each Set overwrites all three variables, and the
  // destructor restores them once at the end.
  LocaleEnv env;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    env.Set(k.All, k.Messages, k.Lang);
    EXPECT_EQ(SystemLocaleId(), k.Id);
    EXPECT_EQ(SystemLocaleName(), k.Name);
  }
}

// Only language and territory count: a codeset or modifier after '.' or '@' is dropped, case is
// ignored and '-' works like '_'. A territory with no id of its own falls back to its language, so
// de_LU gives 1031 as de does. An unknown or empty name, or one like .UTF-8 with no language part,
// gives 1033.
TEST(Locale, NamesMapToPlatformIds) {
  struct Case {
    const char* Name;
    uint32_t Id;
  };
  const Case cases[] = {
      {"zh_CN", 2052},       {"zh_CN.UTF-8", 2052},  {"zh_CN.GB18030", 2052}, {"zh_CN.utf8@pinyin", 2052},
      {"zh_TW.UTF-8", 1028}, {"zh_HK", 3076},        {"zh_SG.GBK", 4100},     {"zh", 2052},
      {"en_US.UTF-8", 1033}, {"en_GB", 2057},        {"en_AU", 3081},         {"en_CA", 4105},
      {"en", 1033},          {"de_DE", 1031},        {"de_DE@euro", 1031},    {"de_AT.UTF-8", 3079},
      {"de_CH", 2055},       {"de", 1031},           {"de_LU", 1031},         {"fr_FR", 1036},
      {"fr_CA", 3084},       {"fr_BE", 1036},        {"ja_JP", 1041},         {"ko_KR.UTF-8", 1042},
      {"es_ES", 3082},       {"it_IT", 1040},        {"pt_BR", 1046},         {"pt_PT", 2070},
      {"pt", 2070},          {"nl_NL", 1043},        {"ru_RU.KOI8-R", 1049},  {"pl_PL", 1045},
      {"sv_SE", 1053},       {"tr_TR", 1055},        {"ZH_cn", 2052},         {"zh-CN", 2052},
      {"C", 1033},           {"POSIX", 1033},        {"", 1033},              {"xx_YY", 1033},
      {"klingon", 1033},     {".UTF-8", 1033},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    EXPECT_EQ(LocaleIdFromName(k.Name), k.Id);
  }
}

// Both the shared FormatSettings() and a fresh Create() are checked, so after a reread the two
// must agree. Separators and the short date order follow the territory: en_GB puts the day first
// and en_US does not. French uses a no-break space for thousands, and an unknown locale gets the
// same values as C.
TEST(Locale, SettingsFollowTheLocale) {
  struct Case {
    const char* Lang;
    char16_t Decimal, Thousand, DateSep;
    const char16_t* ShortDate;
  };
  const Case cases[] = {
      {"en_US.UTF-8", u'.', u',', u'/', u"m/d/yyyy"},
      {"C", u'.', u',', u'/', u"m/d/yyyy"},
      {"zh_CN.UTF-8", u'.', u',', u'/', u"yyyy/m/d"},
      {"de_DE.UTF-8", u',', u'.', u'.', u"dd.mm.yyyy"},
      {"fr_FR.UTF-8", u',', u'\u00A0', u'/', u"dd/mm/yyyy"},
      {"en_GB.UTF-8", u'.', u',', u'/', u"dd/mm/yyyy"},
      {"nl_NL", u',', u'.', u'-', u"d-m-yyyy"},
      {"xx_YY", u'.', u',', u'/', u"m/d/yyyy"},
  };
  LocaleEnv env;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Lang);
    env.Set(std::nullopt, std::nullopt, k.Lang);
    for (const TFormatSettings& f : {FormatSettings(), TFormatSettings::Create()}) {
      EXPECT_EQ(f.DecimalSeparator, k.Decimal);
      EXPECT_EQ(f.ThousandSeparator, k.Thousand);
      EXPECT_EQ(f.DateSeparator, k.DateSep);
      EXPECT_EQ(f.TimeSeparator, u':');
      EXPECT_EQ(U8(f.ShortDateFormat), U8(k.ShortDate));
      EXPECT_FALSE(f.LongTimeFormat.empty());
      // Lists are separated by something that is not the decimal separator.
      EXPECT_NE(f.ListSeparator, f.DecimalSeparator);
    }
  }
}

// Create takes an id directly, whatever the environment says, and an unknown id gets the values of
// 1033. Invariant is built under a German locale to show that it ignores the current one.
TEST(Locale, ChineseTimeWordsAndInvariantSettings) {
  TFormatSettings zh = TFormatSettings::Create(2052);
  EXPECT_EQ(zh.TimeAMString, u"\u4E0A\u5348");
  EXPECT_EQ(zh.TimePMString, u"\u4E0B\u5348");
  TFormatSettings unknown = TFormatSettings::Create(0x9999);
  TFormatSettings us = TFormatSettings::Create(1033);
  EXPECT_EQ(unknown.ShortDateFormat, us.ShortDateFormat);
  EXPECT_EQ(unknown.DecimalSeparator, u'.');
  LocaleEnv env;
  env.Set(std::nullopt, std::nullopt, "de_DE.UTF-8");
  TFormatSettings inv = TFormatSettings::Invariant();
  EXPECT_EQ(inv.DecimalSeparator, u'.');
  EXPECT_EQ(inv.ThousandSeparator, u',');
}

// FormatSettings() gives a writable object shared by later calls, so the comma stays visible.
// ReReadSystemLocale discards the change and rebuilds the settings from the environment.
TEST(Locale, ProcessSettingsCanBeChangedAndAreResetByReReading) {
  LocaleEnv env;
  env.Set(std::nullopt, std::nullopt, "en_US.UTF-8");
  FormatSettings().DecimalSeparator = u',';
  EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
  ReReadSystemLocale();
  EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
}

// Only the given decimal separator is accepted. Any other character is rejected rather than taken
// as a thousand separator, so 1.000,5 fails. Digits may be missing on one side of the separator
// but not on both, surrounding spaces are skipped and an exponent still works. On failure
// TryStrToFloat leaves the output alone, which the -7 sentinel checks.
TEST(Locale, FloatsReadWithTheSettingsSeparator) {
  struct Case {
    const char16_t* S;
    char16_t Decimal;
    bool Ok;
    double Value;
  };
  const Case cases[] = {
      {u"1.5", u'.', true, 1.5},    {u"1,5", u'.', false, 0},   {u"1,5", u',', true, 1.5},
      {u"1.5", u',', false, 0},     {u"-2,25e1", u',', true, -22.5}, {u",5", u',', true, 0.5},
      {u"5,", u',', true, 5},       {u"1,5,5", u',', false, 0}, {u"1.000,5", u',', false, 0},
      {u" 3,25 ", u',', true, 3.25}, {u"7", u',', true, 7},     {u",", u',', false, 0},
      {u"", u',', false, 0},        {u"1'5", u'\'', true, 1.5}, {u"1.5", u'\'', false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(U8(k.S) + " with " + U8(String(1, k.Decimal)));
    // Starting from invariant settings makes the decimal separator the only difference between
    // cases and keeps the environment out of it.
    TFormatSettings f = TFormatSettings::Invariant();
    f.DecimalSeparator = k.Decimal;
    double v = -7;
    EXPECT_EQ(TryStrToFloat(k.S, v, f), k.Ok);
    if (k.Ok) {
      EXPECT_EQ(v, k.Value);
      EXPECT_EQ(StrToFloat(k.S, f), k.Value);
    } else {
      EXPECT_EQ(v, -7);
      EXPECT_EQ(StrToFloatDef(k.S, 9.5, f), 9.5);
      EXPECT_THROW(StrToFloat(k.S, f), EConvertError);
    }
  }
}

// The assert makes sure the switch to a comma locale took effect before the dot-only behaviour of
// the plain overloads is checked.
TEST(Locale, PlainFloatFunctionsKeepTheDotWhateverTheLocale) {
  LocaleEnv env;
  env.Set("de_DE.UTF-8", std::nullopt, std::nullopt);
  ASSERT_EQ(FormatSettings().DecimalSeparator, u',');
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(u"1.5", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_FALSE(TryStrToFloat(u"1,5", v));
  EXPECT_EQ(FloatToStr(2.5), u"2.5");
  // With the locale's settings it is the other way round.
  EXPECT_TRUE(TryStrToFloat(u"1,5", v, FormatSettings()));
  EXPECT_FALSE(TryStrToFloat(u"1.5", v, FormatSettings()));
  EXPECT_EQ(FloatToStr(2.5, FormatSettings()), u"2,5");
  EXPECT_EQ(FloatToStr(-0.125, FormatSettings()), u"-0,125");
  EXPECT_EQ(FloatToStr(1e20, FormatSettings()), FloatToStr(1e20));  // no separator to change
}

}  // namespace

/*
 * Each formatter first turns the double into a Decimal record of up to 17 significant digits with
 * std::to_chars. RoundAt then rounds that record at the wanted digit, and the kept digits are laid
 * out in general, fixed or exponent form. Special catches NaN and infinities before any of this.
 * FixedDigits works separately on long double: it prints the exact binary value in full, then
 * rounds the digit string itself and pads it to the requested decimals. All rounding is half away
 * from zero on decimal digits.
 */
#include "platform/rtl/FloatText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace yx::FloatText {

namespace {

// Value = 0.D1D2D3... x 10^Exponent; no trailing zeros; Count == 0 for 0.
struct Decimal {
  bool Negative = false;
  int Exponent = 0;
  int Count = 0;
  char Digits[24] = {};
};

// Precision 16 in scientific form yields 17 significant digits. For 1234.5 the text is
// "1.2345000000000000e+03", which gives digits "12345" after trimming and Exponent 3 + 1 = 4, that
// is 0.12345 x 10^4. signbit keeps the sign of -0.
Decimal ToDecimal(double v) {
  Decimal d;
  d.Negative = std::signbit(v);
  v = std::fabs(v);
  if (v == 0) return d;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16);
  const char* p = buf;
  while (p < r.ptr && *p != 'e') {
    if (*p >= '0' && *p <= '9') d.Digits[d.Count++] = *p;
    ++p;
  }
  int e = 0;
  if (p < r.ptr) {
    ++p;
    bool neg = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::from_chars(p, r.ptr, e);
    if (neg) e = -e;
  }
  d.Exponent = e + 1;
  while (d.Count > 0 && d.Digits[d.Count - 1] == '0') --d.Count;
  return d;
}

// Keeps N significant digits, rounding half away from zero.
void RoundAt(Decimal& d, int n) {
  if (n >= d.Count) return;
  // n < 0 puts the rounding digit left of the first stored digit, where it is an implied 0, so the
  // value rounds down to zero.
  if (n < 0) {
    d.Count = 0;
  } else {
    // n == 0 can still round up: 0.006 to two decimals in Fixed gives n = 0 with Digits[0] = '6',
    // and the carry path below turns it into 0.1E-1, which is 0.01.
    bool up = d.Digits[n] >= '5';
    d.Count = n;
    if (up) {
      int i = n - 1;
      while (i >= 0 && d.Digits[i] == '9') --i;
      // Every kept digit was 9, so the carry adds a place: 0.996E1 rounded to 2 digits becomes
      // 0.1E2, which is 10.
      if (i < 0) {
        d.Digits[0] = '1';
        d.Count = 1;
        ++d.Exponent;
      } else {
        ++d.Digits[i];
        d.Count = i + 1;
      }
    }
  }
  while (d.Count > 0 && d.Digits[d.Count - 1] == '0') --d.Count;
  if (d.Count == 0) d.Exponent = 0;
}

const char* Special(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  return nullptr;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

std::string General(double Value, int Precision) {
  if (const char* s = Special(Value)) return s;
  Precision = Clamp(Precision, 1, 17);
  Decimal d = ToDecimal(Value);
  RoundAt(d, Precision);
  // A result rounded to zero prints as "0" without a sign.
  if (d.Count == 0) return "0";
  std::string r = d.Negative ? "-" : "";
  // Exponent form applies when the scientific exponent (Exponent - 1) is at least Precision or
  // below -4. 1E15 at precision 15 has Exponent 16 and prints as "1E15"; 0.00001 has Exponent -4
  // and gives "1E-5", while 0.0001 (Exponent -3) stays plain.
  if (d.Exponent > Precision || d.Exponent < -3) {
    r += d.Digits[0];
    if (d.Count > 1) {
      r += '.';
      r.append(d.Digits + 1, size_t(d.Count - 1));
    }
    r += 'E';
    r += std::to_string(d.Exponent - 1);
    return r;
  }
  // For values below 1, 0.0015 has digits "15" and Exponent -2, giving "0." + "00" + "15".
  if (d.Exponent <= 0) {
    r += "0.";
    r.append(size_t(-d.Exponent), '0');
    r.append(d.Digits, size_t(d.Count));
    return r;
  }
  // Integer places beyond Count are zeros: digits "15" with Exponent 4 give "1500".
  for (int k = 0; k < d.Exponent; ++k) r += k < d.Count ? d.Digits[k] : '0';
  if (d.Count > d.Exponent) {
    r += '.';
    r.append(d.Digits + d.Exponent, size_t(d.Count - d.Exponent));
  }
  return r;
}

std::string Fixed(double Value, int Decimals) {
  if (const char* s = Special(Value)) return s;
  Decimals = Clamp(Decimals, 0, 18);
  Decimal d = ToDecimal(Value);
  if (d.Exponent > 18) return General(Value, 17);
  // Keeps digits up to the last wanted decimal: 0.125 has digits "125" and Exponent 0, so n = 2,
  // and the '5' rounds up to "0.13".
  RoundAt(d, d.Exponent + Decimals);
  // The minus sign is dropped when rounding leaves nothing, so -0.001 with two decimals gives
  // "0.00".
  std::string r = d.Negative && d.Count > 0 ? "-" : "";
  if (d.Exponent <= 0) r += '0';
  for (int k = 0; k < d.Exponent; ++k) r += k < d.Count ? d.Digits[k] : '0';
  if (Decimals > 0) {
    r += '.';
    for (int j = 0; j < Decimals; ++j) {
      int idx = d.Exponent + j;
      r += idx >= 0 && idx < d.Count ? d.Digits[idx] : '0';
    }
  }
  return r;
}

std::string Exponent(double Value, int Precision) {
  if (const char* s = Special(Value)) return s;
  Precision = Clamp(Precision, 1, 18);
  Decimal d = ToDecimal(Value);
  RoundAt(d, Precision);
  std::string r = d.Negative && d.Count > 0 ? "-" : "";
  for (int k = 0; k < Precision; ++k) {
    r += k < d.Count ? d.Digits[k] : '0';
    if (k == 0 && Precision > 1) r += '.';
  }
  // Zero gets exponent 0, giving "0.00E+000" at precision 3; 1234.5 at precision 3 gives
  // "1.23E+003".
  int e = d.Count > 0 ? d.Exponent - 1 : 0;
  r += 'E';
  r += e < 0 ? '-' : '+';
  std::string ed = std::to_string(std::abs(e));
  if (ed.size() < 3) r.append(3 - ed.size(), '0');
  r += ed;
  return r;
}

std::string FixedDigits(long double Value, int Digits, int Decimals) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  Digits = Clamp(Digits, 1, 64);
  Decimals = Clamp(Decimals, 0, 64);
  std::string r = std::signbit(Value) ? "-" : "";
  long double a = std::fabs(Value);
  int x = 0;
  long double f = std::frexp(a, &x);  // a = f * 2^x, f in [0.5, 1)
  // Below a quarter of the last decimal's unit the value rounds to zero;
  // this also keeps tiny values from asking for thousands of digits.
  bool zero = a == 0 || x < -4 * Decimals - 2;
  std::string digits;  // the exact value's digits, without the point
  int point = 1;       // how many of them are before the point
  if (zero) {
    digits.push_back('0');
  } else {
    // A binary fraction ends after as many decimals as it has bits after
    // the point, so fixed notation with that many decimals is exact.
    // Trailing zero bits of the mantissa take no decimals.
    constexpr int kMant = std::numeric_limits<long double>::digits;
    // frac counts the bits after the binary point, since a = m x 2^(x - kMant). With a 64-bit
    // mantissa, 0.5 has x = 0 and m = 2^63, so frac falls from 64 to 1 and the exact text is
    // "0.5".
    int frac = kMant - x;
    if (frac > 0) {
      if constexpr (kMant <= 64) {
        auto m = static_cast<uint64_t>(std::ldexp(f, kMant));  // the mantissa as an integer, not 0
        frac -= std::min(frac, std::countr_zero(m));
      } else {
        long double m = std::ldexp(f, kMant);
        while (frac > 0 && std::fmod(m, 2.0L) == 0) {
          m /= 2;
          --frac;
        }
      }
    }
    if (frac < 0) frac = 0;
    // x * 31 / 100 estimates the integer digits at about 0.3 decimal digits per bit; one place is
    // added per decimal, plus spare room.
    std::string buf(size_t(x > 0 ? x : 0) * 31 / 100 + size_t(frac) + 8, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, frac);
    buf.resize(size_t(res.ptr - buf.data()));
    size_t dot = buf.find('.');
    // point is the number of integer digits; digits holds them followed by the decimals, without
    // the point.
    point = int(dot == std::string::npos ? buf.size() : dot);
    digits = buf.substr(0, size_t(point));
    if (dot != std::string::npos) digits += buf.substr(dot + 1);
  }
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) first = digits.size();
  // Keep Digits significant digits, but none beyond Decimals decimals.
  size_t cut = std::min(first + size_t(Digits), size_t(point + Decimals));
  // For 123456.7 with Digits 3 and Decimals 2, cut = min(0 + 3, 6 + 2) = 3. The digit '4' rounds
  // down, the padding below fills in zeros, and the text is "123000.00".
  if (cut < digits.size()) {
    bool up = digits[cut] >= '5';
    digits.resize(cut);
    if (up) {
      size_t i = cut;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // A carry through every digit adds a new leading 1 and moves the point one place to the
      // right.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++point;
      } else {
        ++digits[i - 1];
      }
    }
  }
  digits.resize(size_t(point + Decimals), '0');
  // Leading zeros of the integer part are skipped, but at least one integer digit always stays.
  size_t lead = 0;
  while (lead + 1 < size_t(point) && digits[lead] == '0') ++lead;
  r.append(digits, lead, size_t(point) - lead);
  if (Decimals > 0) {
    r += '.';
    r.append(digits, size_t(point), size_t(Decimals));
  }
  return r;
}

}  // namespace yx::FloatText

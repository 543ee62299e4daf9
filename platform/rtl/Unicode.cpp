/*
 * Converts text between the UTF-16 strings used throughout and UTF-8. Each direction is a single
 * pass over its input, and either one can be applied to any string, valid or not.
 */
#include "platform/rtl/Exceptions.h"

namespace yx {

// Ill-formed input (lone surrogates, bad UTF-8 sequences) becomes U+FFFD so
// that conversion never fails and never drops the rest of the text.
std::string Utf16ToUtf8(const String& s) {
  std::string out;
  // The reserve is the ASCII-only size; longer output simply grows the string.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    // A high surrogate followed by a low one forms one supplementary code point: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as four bytes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

String Utf8ToUtf16(const std::string& s) {
  String out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size(), i = 0;
  while (i < n) {
    uint32_t c = p[i];
    size_t len = 1;
    uint32_t min = 0;
    // The lead byte fixes the sequence length and its payload bits; min is the smallest value that
    // length may encode, so overlong forms such as C0 80 are rejected.
    if (c < 0x80) {
    } else if ((c & 0xE0) == 0xC0) { len = 2; c &= 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; c &= 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; c &= 0x07; min = 0x10000; }
    else { out += char16_t(0xFFFD); ++i; continue; }
    // Only the lead byte is consumed on failure, and the bytes after it are read again as leads: a
    // truncated E2 82 at the end becomes two U+FFFD.
    if (i + len > n) { out += char16_t(0xFFFD); ++i; continue; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Values above U+10FFFF and encoded surrogates are rejected like malformed bytes.
    if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += char16_t(0xFFFD);
      ++i;
      continue;
    }
    i += len;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

}  // namespace yx

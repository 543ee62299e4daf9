// Faces, face matching and fallback, sized fonts, resolved font
// descriptions with their metrics, and the glyph cache.
//
// Glyphs are loaded with light hinting (vertical only) for anti-aliased
// text: at user-interface sizes it keeps stems crisp without distorting the
// horizontal shapes, so glyph images agree with the unhinted advances the
// shaper positions them by. Non-anti-aliased text uses the 1-bit hinting
// target, which is what makes aliased text legible.
#include "platform/text/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <list>
#include <map>
#include <set>
#include <tuple>

#include "platform/rtl/Exceptions.h"

namespace yx {

// The FreeType face reads the blob's memory, so the blob is destroyed last.
TFontFace::~TFontFace() {
  if (FtFace) FT_Done_Face(FtFace);
  if (HbFace) hb_face_destroy(HbFace);
  if (Blob) hb_blob_destroy(Blob);
}

// Glyph 0 is the missing glyph, which is also what FreeType returns for an unmapped code point.
uint32_t TFontFace::GlyphIndex(uint32_t CodePoint) const {
  return FtFace ? FT_Get_Char_Index(FtFace, CodePoint) : 0;
}

TSizedFont::~TSizedFont() {
  if (HbFont) hb_font_destroy(HbFont);
  if (FtSize) FT_Done_Size(FtSize);
}

namespace {

// The clamp range for pixel sizes; the default em is used when a font's Height is 0.
constexpr int MinPixelSize = 1, MaxPixelSize = 2048, DefaultPixelSize = 11;

// Only A–Z are folded, so non-Latin family names must match exactly.
std::u16string AsciiLower(std::u16string_view S) {
  std::u16string r(S);
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return r;
}

// Strips only spaces and tabs, unlike the run-time library's Trim.
std::u16string Trim(const std::u16string& S) {
  size_t b = 0, e = S.size();
  while (b < e && (S[b] == u' ' || S[b] == u'\t')) ++b;
  while (e > b && (S[e - 1] == u' ' || S[e - 1] == u'\t')) --e;
  return S.substr(b, e - b);
}

// Checked on every match, so a registration whose file has gone or become unreadable is skipped
// rather than loaded.
bool FileReadable(const std::string& Path) { return !Path.empty() && access(Path.c_str(), R_OK) == 0; }

// The family names applications ask for, mapped to installed families with
// close metrics (keys lower case).
const std::map<std::u16string, std::u16string>& AliasTable() {
  // Built once, on first use.
  static const std::map<std::u16string, std::u16string> table = {
      {u"tahoma", u"DejaVu Sans"},
      {u"ms sans serif", u"DejaVu Sans"},
      {u"segoe ui", u"DejaVu Sans"},
      {u"microsoft sans serif", u"DejaVu Sans"},
      {u"verdana", u"DejaVu Sans"},
      {u"arial", u"Liberation Sans"},
      {u"helvetica", u"Liberation Sans"},
      {u"times new roman", u"Liberation Serif"},
      {u"courier new", u"Liberation Mono"},
      {u"courier", u"Liberation Mono"},
      {u"consolas", u"Liberation Mono"},
      {u"microsoft yahei", u"WenQuanYi Micro Hei"},
      {u"\u5FAE\u8F6F\u96C5\u9ED1", u"WenQuanYi Micro Hei"},  // 微软雅黑
      {u"\u5B8B\u4F53", u"WenQuanYi Micro Hei"},              // 宋体
      {u"simsun", u"WenQuanYi Micro Hei"},
      {u"simhei", u"WenQuanYi Micro Hei"},
      {u"\u9ED1\u4F53", u"WenQuanYi Micro Hei"},  // 黑体
      {u"nsimsun", u"WenQuanYi Micro Hei"},
  };
  return table;
}

// Tried first for any code point IsCjk accepts, before fontconfig's coverage search.
constexpr const char16_t* CjkFamily = u"WenQuanYi Micro Hei";

// Ranges from CJK radicals through the unified ideographs, Hangul syllables, compatibility
// ideographs and forms, half- and full-width forms, and the supplementary ideographic planes.
bool IsCjk(uint32_t Cp) {
  return (Cp >= 0x2E80 && Cp <= 0x9FFF) || (Cp >= 0xAC00 && Cp <= 0xD7AF) || (Cp >= 0xF900 && Cp <= 0xFAFF) ||
         (Cp >= 0xFE30 && Cp <= 0xFE4F) || (Cp >= 0xFF00 && Cp <= 0xFFEF) || (Cp >= 0x20000 && Cp <= 0x3FFFF);
}

// One RegisterFontFile call: Family is trimmed and lower-cased, and Style keeps only the bold and
// italic bits.
struct TRegistration {
  std::u16string Family;  // lower case
  TFontStyles Style = 0;
  std::string Path;
  int Index = 0;
};

// A face whose cmap covers a code point; a null Face is cached to remember that no face covers it.
struct TFallback {
  TFontFace* Face = nullptr;
  bool SynthBold = false, SynthItalic = false;
};

// The key is kept in the entry so that evicting from the list can also erase its index entry.
struct TGlyphEntry {
  uint64_t Key = 0;
  TGlyphImage Image;
};

class TEngine {
 public:
  // Retired instances also point at sized fonts, so they go before Sized as well.
  ~TEngine() {
    // Instances point at sized fonts, which point at faces: free in that order.
    Instances.clear();
    Retired.clear();
    Sized.clear();
    Faces.clear();
    if (Lib) FT_Done_FreeType(Lib);
    if (Buffer) hb_buffer_destroy(Buffer);
    // fontconfig keeps matching state that only FcFini releases; no pattern
    // of ours outlives a call, so it is safe to shut it down at exit.
    if (FcReady) FcFini();
  }

  // A failed initialisation leaves Lib null and is tried again on the next call.
  FT_Library Library() {
    if (!Lib && FT_Init_FreeType(&Lib) != 0) Lib = nullptr;
    return Lib;
  }

  // Unlike FreeType, fontconfig is initialised at most once; a failure is remembered and
  // fontconfig is then never used.
  bool Fontconfig() {
    if (!FcTried) {
      FcTried = true;
      FcReady = FcInit() == FcTrue;
    }
    return FcReady;
  }

  TFontFace* LoadFace(const std::string& Path, int Index);
  TSizedFont* GetSized(TFontFace* Face, int Px, bool SynthBold, bool SynthItalic);
  TFaceMatch Match(const std::u16string& Family, TFontStyles Style, TFontPitch Pitch);
  const TFallback* FallbackFor(uint32_t Cp, TFontStyles Style);
  TFontInstance& Resolve(const TFontData& Font);
  void RegistrationChanged();
  const TGlyphImage* Glyph(TSizedFont& Font, uint32_t Gid, bool AntiAlias, int Orientation);
  void ClearGlyphs();

  std::vector<TRegistration> Registered;
  TGlyphCacheStats Stats;
  // The shaping buffer handed out by ShapingBuffer, shared by every caller.
  hb_buffer_t* Buffer = nullptr;

 private:
  TFaceMatch FindRegistered(const std::u16string& LowerFamily, TFontStyles Style) const;
  TFaceMatch FcMatchFamily(const std::u16string& Family, TFontStyles Style);
  TFaceMatch FromPattern(FcPattern* P, TFontStyles Style);
  void FillMetrics(TFontInstance& Inst, const TFontFace& Face, int64_t Height, bool SynthBold);

  FT_Library Lib = nullptr;
  bool FcTried = false, FcReady = false;
  // Keyed by path and face index; failed loads are stored as null so a bad file is not opened
  // again.
  std::map<std::pair<std::string, int>, std::unique_ptr<TFontFace>> Faces;  // null: failed to load
  // Keyed by face pointer, pixel size and the two synthetic styles; the faces must outlive these
  // entries.
  std::map<std::tuple<TFontFace*, int, bool, bool>, std::unique_ptr<TSizedFont>> Sized;
  // Starts at 1; the id forms the high bits of every glyph cache key.
  uint32_t NextSizedId = 1;
  // The key is the lower-case family, 0x1, the style and the pitch; results that found nothing are
  // cached too.
  std::unordered_map<std::u16string, TFaceMatch> MatchCache;
  // The code point shifted left 8 bits, with the bold and italic bits below it.
  std::unordered_map<uint64_t, TFallback> FallbackCache;
  std::unordered_map<std::u16string, std::unique_ptr<TFontInstance>> Instances;
  // Instances are handed out by reference (GetTextMetrics); when matching
  // changes they are retired rather than freed so those references stay valid.
  std::vector<std::unique_ptr<TFontInstance>> Retired;
  // A one-entry cache in front of Instances for the font asked for last.
  TFontInstance* Last = nullptr;
  TFontData LastKey;

  std::list<TGlyphEntry> Lru;  // most recently used first
  // The iterators stay valid while other entries are spliced or evicted.
  std::unordered_map<uint64_t, std::list<TGlyphEntry>::iterator> GlyphIndex;
};

// The single engine, created on first use and destroyed at exit.
TEngine& Engine() {
  static TEngine engine;
  return engine;
}

// Returns the cached face, or null when this path and index failed before.
TFontFace* TEngine::LoadFace(const std::string& Path, int Index) {
  auto key = std::make_pair(Path, Index);
  auto it = Faces.find(key);
  if (it != Faces.end()) return it->second.get();
  std::unique_ptr<TFontFace> face;
  FT_Library lib = Library();
  hb_blob_t* blob = lib ? hb_blob_create_from_file_or_fail(Path.c_str()) : nullptr;
  if (blob) {
    unsigned len = 0;
    const char* data = hb_blob_get_data(blob, &len);
    FT_Face ft = nullptr;
    if (len > 0 && FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(data), FT_Long(len), Index, &ft) == 0) {
      // Bitmap-only faces and faces with no units per em are rejected: every metric below is
      // scaled by units per em.
      if (FT_IS_SCALABLE(ft) && ft->units_per_EM > 0) {
        face = std::make_unique<TFontFace>();
        face->Path = Path;
        face->Index = Index;
        face->Blob = blob;
        face->FtFace = ft;
        // Nulling blob and ft hands them to the face, so the cleanup below frees them only when
        // the face was rejected.
        face->HbFace = hb_face_create(blob, unsigned(Index) & 0xFFFFu);
        blob = nullptr;
        ft = nullptr;
      }
      if (ft) FT_Done_Face(ft);
    }
    if (blob) hb_blob_destroy(blob);
  }
  if (face) {
    FT_Face ft = face->FtFace;
    face->UnitsPerEm = ft->units_per_EM;
    face->HheaAscender = ft->ascender;
    face->HheaDescender = ft->descender;
    // Used when there is no hhea table: FreeType's line height minus ascent and descent, e.g. 1200
    // − (900 − (−250)) = 50.
    face->HheaLineGap = std::max(0, int(ft->height) - (ft->ascender - ft->descender));
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA))) {
      face->HheaAscender = hhea->Ascender;
      face->HheaDescender = hhea->Descender;
      face->HheaLineGap = hhea->Line_Gap;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // A table whose version is 0xFFFF is treated as absent.
    if (os2 && os2->version != 0xFFFF) {
      face->XAvgCharWidth = os2->xAvgCharWidth;
      face->StrikeoutPosition = os2->yStrikeoutPosition;
      face->StrikeoutSize = os2->yStrikeoutSize;
      face->WeightClass = os2->usWeightClass ? os2->usWeightClass : 400;
      // Windows extents are used only when they add up to more than zero; HasOS2 marks that case
      // for FillMetrics.
      if (int(os2->usWinAscent) + int(os2->usWinDescent) > 0) {
        face->HasOS2 = true;
        face->WinAscent = os2->usWinAscent;
        face->WinDescent = os2->usWinDescent;
      }
    } else {
      // Without OS/2, the weight comes from FreeType's bold style flag.
      face->WeightClass = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    }
    face->BBoxWidth = int(ft->bbox.xMax - ft->bbox.xMin);
    face->UnderlinePosition = ft->underline_position;
    face->UnderlineThickness = ft->underline_thickness;
  }
  TFontFace* result = face.get();
  // Null is stored as well, so a failure is cached.
  Faces.emplace(std::move(key), std::move(face));
  return result;
}

TSizedFont* TEngine::GetSized(TFontFace* Face, int Px, bool SynthBold, bool SynthItalic) {
  auto key = std::make_tuple(Face, Px, SynthBold, SynthItalic);
  auto it = Sized.find(key);
  if (it != Sized.end()) return it->second.get();
  auto sf = std::make_unique<TSizedFont>();
  sf->Face = Face;
  sf->PixelSize = Px;
  sf->SynthBold = SynthBold;
  sf->SynthItalic = SynthItalic;
  // As the font engine's own emboldening: a 24th of the em, added to the advance.
  sf->BoldStrength = SynthBold ? std::max(1, Px * 64 / 24) : 0;
  sf->Id = NextSizedId++;
  FT_Size size = nullptr;
  // On any failure FtSize stays null and Render returns empty images, but the HarfBuzz font is
  // still made so shaping and advances keep working.
  if (FT_New_Size(Face->FtFace, &size) == 0) {
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(Face->FtFace, 0, FT_UInt(Px)) != 0) {
      FT_Done_Size(size);
      size = nullptr;
    }
  }
  sf->FtSize = size;
  sf->HbFont = hb_font_create(Face->HbFace);
  // A scale of Px × 64 gives HarfBuzz positions in 1/64 pixel.
  hb_font_set_scale(sf->HbFont, Px * 64, Px * 64);
  hb_font_set_ppem(sf->HbFont, unsigned(Px), unsigned(Px));
  TSizedFont* result = sf.get();
  Sized.emplace(key, std::move(sf));
  return result;
}

// Among readable registrations of the family, the best one has the most style bits that were all
// requested; otherwise the first match is used. Asking for bold italic with regular and bold
// registered picks bold and synthesises italic.
TFaceMatch TEngine::FindRegistered(const std::u16string& LowerFamily, TFontStyles Style) const {
  const TRegistration *best = nullptr, *regular = nullptr, *any = nullptr;
  for (const auto& r : Registered) {
    if (r.Family != LowerFamily || !FileReadable(r.Path)) continue;
    if (!any) any = &r;
    if (r.Style == 0) regular = &r;
    if ((r.Style & ~Style) == 0 && (!best || std::popcount(unsigned(r.Style)) > std::popcount(unsigned(best->Style))))
      best = &r;
  }
  const TRegistration* chosen = best ? best : any;
  if (!chosen) return {};
  TFontStyles synth = TFontStyles(Style & ~chosen->Style);
  // A bold or italic registration that is the regular file has no real style.
  if (regular && chosen != regular && chosen->Path == regular->Path && chosen->Index == regular->Index) synth = Style;
  return {chosen->Path, chosen->Index, (synth & fsBold) != 0, (synth & fsItalic) != 0};
}

// A pattern without a file gives an empty, not-found match.
TFaceMatch TEngine::FromPattern(FcPattern* P, TFontStyles Style) {
  TFaceMatch r;
  FcChar8* file = nullptr;
  if (!P || FcPatternGetString(P, FC_FILE, 0, &file) != FcResultMatch || !file) return r;
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(P, FC_INDEX, 0, &index);
  FcPatternGetInteger(P, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(P, FC_SLANT, 0, &slant);
  r.Path = reinterpret_cast<const char*>(file);
  r.Index = index;
  // fontconfig's own synthetic-style rules report the requested weight and
  // slant for a face that lacks them, but mark it for emboldening or give it
  // a shear matrix: those faces need the synthetic style too.
  FcBool embolden = FcFalse;
  FcPatternGetBool(P, FC_EMBOLDEN, 0, &embolden);
  FcMatrix* matrix = nullptr;
  bool sheared = FcPatternGetMatrix(P, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
  // A face lighter than demibold is emboldened when bold was asked for.
  r.SynthBold = (Style & fsBold) && (weight < FC_WEIGHT_DEMIBOLD || embolden);
  r.SynthItalic = (Style & fsItalic) && (slant == FC_SLANT_ROMAN || sheared);
  return r;
}

// The caller owns the pattern and must destroy it.
FcPattern* NewStylePattern(TFontStyles Style) {
  FcPattern* pat = FcPatternCreate();
  FcPatternAddInteger(pat, FC_WEIGHT, (Style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, (Style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  return pat;
}

// Returns not found when fontconfig did not initialise.
TFaceMatch TEngine::FcMatchFamily(const std::u16string& Family, TFontStyles Style) {
  if (!Fontconfig()) return {};
  FcPattern* pat = NewStylePattern(Style);
  std::string utf8 = Utf16ToUtf8(Family);
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  TFaceMatch r = FromPattern(m, Style);
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(pat);
  return r;
}

TFaceMatch TEngine::Match(const std::u16string& Family, TFontStyles Style, TFontPitch Pitch) {
  // Only bold and italic select a face, so other style bits do not split the cache.
  Style &= fsBold | fsItalic;
  std::u16string name = Trim(Family);
  std::u16string lower = AsciiLower(name);
  std::u16string key = lower;
  key += char16_t(0x1);
  key += char16_t(Style);
  key += char16_t(Pitch);
  auto it = MatchCache.find(key);
  if (it != MatchCache.end()) return it->second;

  TFaceMatch r;
  // Lookup order: the registered family, then for an alias its registered target and then
  // fontconfig's match for that target, otherwise fontconfig's match for the name itself, and last
  // the generic monospace or sans-serif family. An empty name goes straight to the generic family.
  if (!lower.empty()) r = FindRegistered(lower, Style);
  if (!r.Found()) {
    auto alias = AliasTable().find(lower);
    if (alias != AliasTable().end()) {
      r = FindRegistered(AsciiLower(alias->second), Style);
      if (!r.Found()) r = FcMatchFamily(alias->second, Style);
    } else if (!name.empty()) {
      r = FcMatchFamily(name, Style);
    }
  }
  if (!r.Found()) r = FcMatchFamily(Pitch == fpFixed ? u"monospace" : u"sans-serif", Style);
  MatchCache.emplace(std::move(key), r);
  return r;
}

const TFallback* TEngine::FallbackFor(uint32_t Cp, TFontStyles Style) {
  // Fallbacks are cached per code point and style, not per primary face.
  uint64_t key = (uint64_t(Cp) << 8) | (Style & (fsBold | fsItalic));
  auto it = FallbackCache.find(key);
  if (it != FallbackCache.end()) return it->second.Face ? &it->second : nullptr;
  TFallback fb;
  if (IsCjk(Cp)) {
    TFaceMatch m = Match(CjkFamily, Style, fpDefault);
    TFontFace* f = m.Found() ? LoadFace(m.Path, m.Index) : nullptr;
    // A face is taken only when its cmap really maps the code point.
    if (f && f->GlyphIndex(Cp)) fb = {f, m.SynthBold, m.SynthItalic};
  }
  if (!fb.Face && Fontconfig()) {
    FcPattern* pat = NewStylePattern(Style);
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, Cp);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    // FcFontSort returns candidates ordered by closeness to the style; the first one that both
    // claims the character and maps it in its cmap wins.
    FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &res);
    if (set) {
      for (int i = 0; i < set->nfont && !fb.Face; ++i) {
        FcCharSet* fcs = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &fcs) != FcResultMatch || !FcCharSetHasChar(fcs, Cp))
          continue;
        TFaceMatch m = FromPattern(set->fonts[i], Style);
        TFontFace* f = m.Found() ? LoadFace(m.Path, m.Index) : nullptr;
        if (f && f->GlyphIndex(Cp)) fb = {f, m.SynthBold, m.SynthItalic};
      }
      FcFontSetDestroy(set);
    }
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
  }
  // Stores misses too, so a code point no font covers is searched for only once.
  auto& slot = FallbackCache[key];
  slot = fb;
  return slot.Face ? &slot : nullptr;
}

// a * b / c rounded up (c > 0, a * b >= 0).
int64_t MulDivCeil(int64_t a, int64_t b, int64_t c) { return (a * b + c - 1) / c; }
// a * b / c rounded half away from zero (c > 0).
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  // Halves are rounded away from zero: MulDivRound(−7, 1, 2) = −((7 + 1) / 2) = −4.
  int64_t n = a * b;
  return n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c);
}

// A negative Height is the em in pixels, a positive one the cell height, and zero selects
// DefaultPixelSize.
void TEngine::FillMetrics(TFontInstance& Inst, const TFontFace& Face, int64_t Height, bool SynthBold) {
  const int64_t upem = Face.UnitsPerEm > 0 ? Face.UnitsPerEm : 1000;
  int64_t asc = Face.HasOS2 ? Face.WinAscent : Face.HheaAscender;
  int64_t desc = Face.HasOS2 ? Face.WinDescent : -int64_t(Face.HheaDescender);
  asc = std::max<int64_t>(asc, 0);
  desc = std::max<int64_t>(desc, 0);
  // Without usable extents, the em is split 80/20 between ascent and descent.
  if (asc + desc == 0) {
    asc = upem * 4 / 5;
    desc = upem - asc;
  }
  const int64_t sum = asc + desc;

  int em = DefaultPixelSize;
  bool cell = false;
  if (Height < 0) {
    em = int(std::clamp<int64_t>(-Height, MinPixelSize, MaxPixelSize));
  } else if (Height > 0) {
    // The cell height is ascent + descent: scale the design so they add up to it.
    int64_t e = MulDivRound(Height, upem, sum);
    // A cell whose em was clamped falls back to the em-based metrics, rounded up.
    cell = e >= MinPixelSize && e <= MaxPixelSize;
    em = int(std::clamp<int64_t>(e, MinPixelSize, MaxPixelSize));
  }
  Inst.PixelSize = em;

  TTextMetric& m = Inst.Metrics;
  if (cell) {
    m.tmAscent = int(MulDivRound(asc, Height, sum));
    m.tmDescent = int(Height - m.tmAscent);
  } else {
    m.tmAscent = int(MulDivCeil(asc, em, upem));
    m.tmDescent = int(MulDivCeil(desc, em, upem));
  }
  m.tmHeight = m.tmAscent + m.tmDescent;
  m.tmInternalLeading = m.tmHeight - em;
  // With OS/2, hhea's line gap is reduced by how far the Windows extent exceeds the hhea extent,
  // and a negative result counts as zero: gap 67 with a hhea extent of 2400 and a Windows extent
  // of 2500 gives 0.
  int64_t gap = Face.HasOS2 ? Face.HheaLineGap - ((Face.WinAscent + Face.WinDescent) -
                                                   (Face.HheaAscender - Face.HheaDescender))
                            : Face.HheaLineGap;
  m.tmExternalLeading = int(MulDivRound(std::max<int64_t>(0, gap), em, upem));
  int ave = 0;
  if (Face.XAvgCharWidth > 0) {
    ave = int(MulDivRound(Face.XAvgCharWidth, em, upem));
  } else if (Face.FtFace) {
    uint32_t gid = Face.GlyphIndex('x');
    FT_Fixed adv = 0;
    if (gid && FT_Get_Advance(Face.FtFace, gid, FT_LOAD_NO_SCALE, &adv) == 0) ave = int(MulDivRound(adv, em, upem));
  }
  // Without an average width or an 'x' glyph, half the em is used.
  if (ave <= 0) ave = std::max(1, em / 2);
  m.tmAveCharWidth = ave;
  m.tmMaxCharWidth = std::max(ave, int(MulDivCeil(std::max(0, Face.BBoxWidth), em, upem)));
  m.tmWeight = SynthBold ? 700 : Face.WeightClass;
  m.tmItalic = (Inst.Style & fsItalic) != 0;

  // Decorations: underline from the post table (its position is the stroke's
  // centre), strikeout from OS/2 (the stroke's top); both at least a pixel.
  const double scale = double(em) / double(upem);
  int ut = Face.UnderlineThickness > 0 ? int(std::lround(Face.UnderlineThickness * scale)) : int(std::lround(em / 14.0));
  ut = std::max(1, ut);
  // The post table's position is negative below the baseline, so negating it gives the distance
  // down; when it is missing, 0.1 em is used.
  double centre = Face.UnderlinePosition != 0 ? -Face.UnderlinePosition * scale : em * 0.1;
  int top = int(std::lround(centre - ut / 2.0));
  // The underline is kept inside the descent, but the last clamp wins, so the stroke always starts
  // at least one pixel below the baseline.
  top = std::min(top, m.tmDescent - ut);
  top = std::max(top, 1);
  Inst.UnderlineTop = top;
  Inst.UnderlineThickness = ut;
  int st = Face.StrikeoutSize > 0 ? std::max(1, int(std::lround(Face.StrikeoutSize * scale))) : ut;
  int sp = Face.StrikeoutPosition > 0 ? int(std::lround(Face.StrikeoutPosition * scale)) : int(std::lround(em * 0.3));
  Inst.StrikeoutThickness = st;
  // Negative means above the baseline; the stroke's top is at least its own thickness up, so it
  // never reaches below the baseline.
  Inst.StrikeoutTop = -std::max(sp, st);
}

TFontInstance& TEngine::Resolve(const TFontData& Font) {
  const TFontStyles style = Font.Style & (fsBold | fsItalic);
  // Compares the exact Name, so names differing only in case or blanks share a face but get
  // separate instances.
  if (Last && LastKey.Height == Font.Height && (LastKey.Style & (fsBold | fsItalic)) == style &&
      LastKey.Pitch == Font.Pitch && LastKey.Name == Font.Name)
    return *Last;
  std::u16string key = Font.Name;
  key += char16_t(0x1);
  // The height is split into two 16-bit units so negative heights keep distinct keys.
  key += char16_t(uint32_t(Font.Height) & 0xFFFF);
  key += char16_t(uint32_t(Font.Height) >> 16);
  key += char16_t(style | (unsigned(Font.Pitch) << 4));
  auto it = Instances.find(key);
  TFontInstance* inst;
  if (it != Instances.end()) {
    inst = it->second.get();
  } else {
    auto created = std::make_unique<TFontInstance>();
    inst = created.get();
    inst->Style = style;
    TFaceMatch m = Match(Font.Name, style, Font.Pitch);
    TFontFace* face = m.Found() ? LoadFace(m.Path, m.Index) : nullptr;
    if (!face) {
      // An empty family goes straight to the generic sans-serif match.
      m = Match(u"", style, fpDefault);
      face = m.Found() ? LoadFace(m.Path, m.Index) : nullptr;
    }
    if (face) {
      FillMetrics(*inst, *face, Font.Height, m.SynthBold);
      inst->Primary = GetSized(face, inst->PixelSize, m.SynthBold, m.SynthItalic);
    } else {
      // No font at all: nothing is drawn, but the metrics stay coherent.
      TFontFace none;
      FillMetrics(*inst, none, Font.Height, false);
    }
    Instances.emplace(std::move(key), std::move(created));
  }
  // Last stays valid after RegistrationChanged because retired instances are kept alive.
  Last = inst;
  LastKey = Font;
  return *inst;
}

// Faces and sized fonts stay cached since they depend only on the file, but every match and
// instance is recomputed; Retired keeps growing with each change.
void TEngine::RegistrationChanged() {
  MatchCache.clear();
  FallbackCache.clear();
  for (auto& [k, v] : Instances) Retired.push_back(std::move(v));
  Instances.clear();
  Last = nullptr;
}

uint64_t GlyphKey(const TSizedFont& Font, uint32_t Gid, bool AntiAlias, int Orientation) {
  // Bits 0–31 hold the glyph, 32–43 the orientation, 44 anti-aliasing and 45 up the sized font's
  // id.
  return (uint64_t(Font.Id) << 45) | (uint64_t(AntiAlias) << 44) | (uint64_t(Orientation & 0xFFF) << 32) | Gid;
}

// The coverage plus the entry and a fixed 32 bytes for list and index nodes.
size_t ImageBytes(const TGlyphImage& Img) { return Img.Coverage.size() + sizeof(TGlyphEntry) + 32; }

// Each failure returns an empty image, which is cached like any other.
TGlyphImage Render(TSizedFont& Font, uint32_t Gid, bool AntiAlias, int Orientation) {
  TGlyphImage img;
  FT_Face ft = Font.Face->FtFace;
  // Several sized fonts share one FT_Face, and its active size decides the scale, so it is set on
  // every render.
  if (!Font.FtSize || FT_Activate_Size(Font.FtSize) != 0) return img;
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (AntiAlias ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
  if (Orientation != 0) flags |= FT_LOAD_NO_HINTING;  // hinting is meaningless once rotated
  if (FT_Load_Glyph(ft, Gid, flags) != 0) return img;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (Font.SynthBold) FT_Outline_Embolden(&slot->outline, Font.BoldStrength);
    if (Font.SynthItalic) {
      // 0x3333 / 0x10000 is about 0.2, so each unit of height shifts x by a fifth.
      FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (Orientation != 0) {
      // Orientation is in tenths of a degree: 900 rotates by 90°.
      double a = Orientation * M_PI / 1800.0;
      FT_Fixed c = FT_Fixed(std::lround(std::cos(a) * 65536.0)), s = FT_Fixed(std::lround(std::sin(a) * 65536.0));
      FT_Matrix rot{c, -s, s, c};
      FT_Outline_Transform(&slot->outline, &rot);
    }
  }
  if (FT_Render_Glyph(slot, AntiAlias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return img;
  const FT_Bitmap& bm = slot->bitmap;
  img.Left = slot->bitmap_left;
  img.Top = slot->bitmap_top;
  img.Width = int(bm.width);
  img.Height = int(bm.rows);
  if (img.Width <= 0 || img.Height <= 0 || !bm.buffer) {
    img.Width = img.Height = 0;
    return img;
  }
  img.Coverage.assign(size_t(img.Width) * size_t(img.Height), 0);
  for (int y = 0; y < img.Height; ++y) {
    const uint8_t* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
    uint8_t* dst = img.Coverage.data() + size_t(y) * size_t(img.Width);
    switch (bm.pixel_mode) {
      case FT_PIXEL_MODE_MONO:
        // Mono rows are unpacked from the most significant bit down, to 0 or 255.
        for (int x = 0; x < img.Width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        break;
      case FT_PIXEL_MODE_GRAY: {
        // Grays are stretched to 0..255: with num_grays 4, levels is 3 and a value of 2 becomes
        // 170.
        const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        if (levels == 255) {
          std::copy(src, src + img.Width, dst);
        } else {
          for (int x = 0; x < img.Width; ++x) dst[x] = uint8_t(std::min(255, src[x] * 255 / levels));
        }
        break;
      }
      case FT_PIXEL_MODE_BGRA:
        // For colour bitmaps only the alpha byte is used as coverage.
        for (int x = 0; x < img.Width; ++x) dst[x] = src[x * 4 + 3];
        break;
      // Other pixel modes leave the coverage zero.
      default:
        break;
    }
  }
  return img;
}

const TGlyphImage* TEngine::Glyph(TSizedFont& Font, uint32_t Gid, bool AntiAlias, int Orientation) {
  const uint64_t key = GlyphKey(Font, Gid, AntiAlias, Orientation);
  auto it = GlyphIndex.find(key);
  if (it != GlyphIndex.end()) {
    ++Stats.Hits;
    // A hit is moved to the front so it is evicted last.
    if (it->second != Lru.begin()) Lru.splice(Lru.begin(), Lru, it->second);
    // The pointer stays valid until this entry is evicted by a later miss or ClearGlyphs runs.
    return &it->second->Image;
  }
  ++Stats.Misses;
  Lru.push_front(TGlyphEntry{key, Render(Font, Gid, AntiAlias, Orientation)});
  GlyphIndex.emplace(key, Lru.begin());
  Stats.Bytes += ImageBytes(Lru.front().Image);
  // Evict from the cold end, never the glyph just rendered.
  while (Lru.size() > 1 && (Lru.size() > GlyphCacheMaxGlyphs || Stats.Bytes > GlyphCacheMaxBytes)) {
    Stats.Bytes -= ImageBytes(Lru.back().Image);
    GlyphIndex.erase(Lru.back().Key);
    Lru.pop_back();
  }
  Stats.Glyphs = Lru.size();
  return &Lru.front().Image;
}

void TEngine::ClearGlyphs() {
  Lru.clear();
  GlyphIndex.clear();
  Stats.Bytes = 0;
  Stats.Glyphs = 0;
  // The shape caches of live and retired instances are cleared as well.
  for (auto& [k, v] : Instances) v->ShapeCache.clear();
  for (auto& v : Retired) v->ShapeCache.clear();
}

}  // namespace

// ---- engine entry points used by the rest of the text layer ----

TFaceMatch MatchFace(const std::u16string& Family, TFontStyles Style, TFontPitch Pitch) {
  return Engine().Match(Family, Style, Pitch);
}

TFontInstance& ResolveFont(const TFontData& Font) { return Engine().Resolve(Font); }

// Resolves the font, and caches it, just to read its pixel size.
int FontPixelSize(const TFontData& Font) { return ResolveFont(Font).PixelSize; }

const TGlyphImage* GetGlyphImage(TSizedFont& Font, uint32_t Gid, bool AntiAlias, int Orientation) {
  return Engine().Glyph(Font, Gid, AntiAlias, Orientation);
}

// Used by the shaper.
TSizedFont* FallbackFont(const TFontInstance& Inst, uint32_t Cp) {
  TEngine& e = Engine();
  const TFallback* fb = e.FallbackFor(Cp, Inst.Style);
  // No fallback is returned when the primary face itself covers the character or there is no
  // primary font.
  if (!fb || !Inst.Primary || fb->Face == Inst.Primary->Face) return nullptr;
  return e.GetSized(fb->Face, Inst.PixelSize, fb->SynthBold, fb->SynthItalic);
}

hb_buffer_t* ShapingBuffer() {
  TEngine& e = Engine();
  // Created on first use and freed with the engine.
  if (!e.Buffer) e.Buffer = hb_buffer_create();
  return e.Buffer;
}

// ---- public API ----

void RegisterFontFile(const std::u16string& Family, TFontStyles Style, const std::string& Path, int FaceIndex) {
  TEngine& e = Engine();
  // Registering the same family and style again replaces the earlier path; the file is not checked
  // until matching.
  TRegistration reg{AsciiLower(Trim(Family)), TFontStyles(Style & (fsBold | fsItalic)), Path, FaceIndex};
  auto it = std::find_if(e.Registered.begin(), e.Registered.end(),
                         [&](const TRegistration& r) { return r.Family == reg.Family && r.Style == reg.Style; });
  if (it != e.Registered.end())
    *it = std::move(reg);
  else
    e.Registered.push_back(std::move(reg));
  // Matches and instances made before this call are stale, so they are dropped.
  e.RegistrationChanged();
}

void ClearRegisteredFonts() {
  TEngine& e = Engine();
  e.Registered.clear();
  e.RegistrationChanged();
}

// Lists fontconfig's families plus the aliased names whose targets are installed; families known
// only through RegisterFontFile are not added.
std::vector<std::u16string> ListFontFamilies() {
  TEngine& e = Engine();
  std::vector<std::u16string> out;
  std::set<std::u16string> lowerInstalled;
  if (e.Fontconfig()) {
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    for (int i = 0; fs && i < fs->nfont; ++i) {
      FcChar8* fam = nullptr;
      // A font may carry several family names (localised): take them all.
      for (int k = 0; FcPatternGetString(fs->fonts[i], FC_FAMILY, k, &fam) == FcResultMatch; ++k) {
        std::u16string f = Utf8ToUtf16(reinterpret_cast<const char*>(fam));
        // Duplicates are removed regardless of ASCII case, keeping the first spelling seen.
        if (!f.empty() && lowerInstalled.insert(AsciiLower(f)).second) out.push_back(f);
      }
    }
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
  }
  // The usual names, where what they map to is installed.
  static const char16_t* const kUsual[] = {u"Arial", u"Consolas", u"Courier", u"Courier New", u"Helvetica",
                                           u"Microsoft Sans Serif", u"Microsoft YaHei", u"MS Sans Serif",
                                           u"NSimSun", u"Segoe UI", u"SimHei", u"SimSun", u"Tahoma",
                                           u"Times New Roman", u"Verdana", u"\u5FAE\u8F6F\u96C5\u9ED1",
                                           u"\u5B8B\u4F53", u"\u9ED1\u4F53"};
  for (const char16_t* name : kUsual) {
    std::u16string lower = AsciiLower(name);
    auto alias = AliasTable().find(lower);
    if (alias == AliasTable().end() || !lowerInstalled.count(AsciiLower(alias->second))) continue;
    if (lowerInstalled.insert(lower).second) out.push_back(name);
  }
  // Sorted without regard to ASCII case, with exact order breaking ties.
  std::sort(out.begin(), out.end(), [](const std::u16string& a, const std::u16string& b) {
    std::u16string la = AsciiLower(a), lb = AsciiLower(b);
    return la != lb ? la < lb : a < b;
  });
  return out;
}

std::string MatchFontFile(const std::u16string& Family, TFontStyles Style, int* FaceIndex) {
  TFaceMatch m = MatchFace(Family, Style);
  // FaceIndex is optional; an empty path means no face matched.
  if (FaceIndex) *FaceIndex = m.Index;
  return m.Path;
}

void ClearGlyphCache() { Engine().ClearGlyphs(); }

// A copy of the counters at the moment of the call.
TGlyphCacheStats GetGlyphCacheStats() { return Engine().Stats; }

}  // namespace yx

/*
 * Turns a logical font description into glyph bitmaps and text metrics, using fontconfig to pick a
 * font file and FreeType to load and render it. A request goes to the cache first; on a miss the
 * family is matched to a file, a face is opened and scaled, and the metrics are worked out once.
 * Glyphs are rendered later, on first use, and kept inside the font they belong to. The library
 * handles and the font cache are shared by the whole process and set up on first use. UTF-16 text
 * is decoded here too, into the code points by which glyphs are looked up.
 */
#include "platform/gdi/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "platform/rtl/strings.h"

#if defined(__SANITIZE_ADDRESS__)
#define KYT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature where GCC defines a macro. The test is nested
// because a compiler without __has_feature could not parse the call on the #elif line.
#define KYT_LEAK_CHECKED 1
#endif
#endif

#ifdef KYT_LEAK_CHECKED
// fontconfig's global state lives until the process ends (it is the
// process's, so the pack never shuts it down): the leak check is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace kyt {

namespace {

constexpr const char* kWineFontDir = "/usr/share/wine/fonts";
constexpr const char* kLastResortFamily = "DejaVu Sans";

// When fontconfig fails to start, FcReady stays false: family listing then comes back empty and
// every match fails, so no font can be realised.
struct TFontSystem {
  FT_Library Library = nullptr;
  bool FcReady = false;
  TFontSystem() {
    FT_Init_FreeType(&Library);
    FcReady = FcInit();
    // fontconfig's global state is the process's, shared with every other
    // user of the library in it (text layout libraries, toolkits): it is
    // never shut down here, since they may still hold its caches at exit.
    if (FcReady) {
      FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(kWineFontDir));
      if (const char* extra = std::getenv("KYT_FONT_DIR"))
        FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(extra));
    }
  }
};

TFontSystem& System() {
  // Never deleted, so the FreeType library is still there for any face released during process
  // exit.
  static TFontSystem* sys = new TFontSystem;  // lives until the process ends
  return *sys;
}

std::string Lower(std::string s) {
  // Works byte by byte on UTF-8. The cast matters: std::tolower is undefined for the negative
  // values a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The comparison ignores case, but a name that is no alias is returned in its original spelling.
std::string AliasFor(const std::string& family) {
  static const char* const kTahomaAliases[] = {"ms sans serif", "ms shell dlg", "ms shell dlg 2",
                                               "microsoft sans serif", "segoe ui"};
  std::string l = Lower(family);
  for (const char* a : kTahomaAliases)
    if (l == a) return "Tahoma";
  if (l.empty() || l == "default" || l == "system") return "Tahoma";
  return family;
}

}  // namespace

std::vector<TFontFamilyInfo> InstalledFontFamilies() {
  std::vector<TFontFamilyInfo> out;
  TFontSystem& sys = System();
  if (!sys.FcReady) return out;
  FcPattern* pat = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(nullptr, pat, os);
  // Keyed by the lowercased name, so the faces of a family merge into one entry and the result
  // comes out sorted without regard to case.
  std::map<std::string, TFontFamilyInfo> byKey;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    // The first family name of a face is its own; the others are aliases.
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
    std::string name = reinterpret_cast<const char*>(family);
    // Kept when a face states no spacing, which therefore counts as proportional.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
    // A family is fixed pitch only if all its faces are: the first face sets the flag and a later
    // proportional one clears it, whatever the order.
    auto [it, added] = byKey.try_emplace(Lower(name), TFontFamilyInfo{Utf8ToKyt(name), spacing >= FC_MONO});
    if (!added && spacing < FC_MONO) it->second.FixedPitch = false;
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  out.reserve(byKey.size());
  for (auto& [key, info] : byKey) out.push_back(std::move(info));
  return out;
}

namespace {

// An empty File means that nothing was matched.
struct TMatch {
  std::string File;
  int Index = 0;
  std::string Family;
  int Weight = FC_WEIGHT_REGULAR;
  int Slant = FC_SLANT_ROMAN;
};

bool Match(const std::string& family, bool bold, bool italic, TMatch& out) {
  TFontSystem& sys = System();
  if (!sys.FcReady) return false;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Both substitutions must come before FcFontMatch, which expects a pattern completed by the
  // configuration rules and the defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!m) return false;
  FcChar8* file = nullptr;
  FcChar8* fam = nullptr;
  bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    // Copied at once, because the strings belong to the pattern m, destroyed below.
    out.File = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(m, FC_INDEX, 0, &out.Index);
    if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch) out.Family = reinterpret_cast<const char*>(fam);
    FcPatternGetInteger(m, FC_WEIGHT, 0, &out.Weight);
    FcPatternGetInteger(m, FC_SLANT, 0, &out.Slant);
  }
  FcPatternDestroy(m);
  return ok;
}

// Finds the file for a family: the family itself, else fontconfig's best
// match, else the last resort.
TMatch Resolve(const std::string& requested, bool bold, bool italic) {
  TMatch m;
  std::string family = AliasFor(requested);
  if (Match(family, bold, italic, m)) return m;
  if (Match(kLastResortFamily, bold, italic, m)) return m;
  return m;
}

// The caller owns the face and must release it with FT_Done_Face. The result is null for an empty
// match, a file that cannot be opened and a face without outlines.
FT_Face OpenFace(const TMatch& m) {
  FT_Face face = nullptr;
  if (m.File.empty()) return nullptr;
  if (FT_New_Face(System().Library, m.File.c_str(), m.Index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

// Owns its main face and an optional second face for characters the main one lacks. Glyph may be
// called only after Init has returned true, since it uses the main face unchecked.
class TFtFont : public TRealizedFont {
 public:
  ~TFtFont() override {
    if (FFace) FT_Done_Face(FFace);
    if (FFallback) FT_Done_Face(FFallback);
  }

  bool Init(const LOGFONTW& lf) {
    std::string family = KytToUtf8(LogFontFaceName(lf));
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    TMatch m = Resolve(family, bold, italic);
    FFace = OpenFace(m);
    // A match can still name a file that does not open or has no outlines, so the last resort gets
    // its own try here.
    if (!FFace) {
      m = Resolve(kLastResortFamily, bold, italic);
      FFace = OpenFace(m);
    }
    if (!FFace) return false;
    FaceName = Utf8ToKyt(m.Family);
    FileName = m.File;
    // Style is synthesised only where the face found lacks it; a real bold or italic face is used
    // as it is.
    SynthBold = bold && !(FFace->style_flags & FT_STYLE_FLAG_BOLD);
    SynthItalic = italic && !(FFace->style_flags & FT_STYLE_FLAG_ITALIC);
    TMatch fb;
    if (Lower(m.Family) != Lower(kLastResortFamily) && Match(kLastResortFamily, bold, false, fb)) FFallback = OpenFace(fb);

    // Scale: units per em and the cell (ascent + descent) of the face.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA));
    double upem = FFace->units_per_EM;
    // The Windows ascent and descent are taken as a pair, or neither is. FreeType's descender is
    // negative below the baseline, hence the sign change.
    double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : FFace->ascender;
    double winDescent = os2 && os2->usWinAscent ? os2->usWinDescent : -FFace->descender;
    Integer h = lf.lfHeight == 0 ? -11 : lf.lfHeight;
    // A negative height is the em size, a positive one the whole cell. With 2048 units per em and
    // a cell of 2400 units, -16 gives 16 pixels per em, while 20 gives 20 * 2048 / 2400 = 17.07,
    // rounded to 17.
    double ppem = h < 0 ? -h : h * upem / (winAscent + winDescent);
    ppem = std::max(1.0, std::round(ppem));
    FPpem = static_cast<Integer>(ppem);
    double scale = ppem / upem;
    Integer xppem = FPpem;
    if (lf.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0) {
      // lfWidth asks for an average character width, so only the horizontal size is stretched. At
      // 16 pixels per em with a natural average of 8, a width of 10 gives 16 * 10 / 8 = 20.
      double natural = os2->xAvgCharWidth * scale;
      xppem = std::max(1, static_cast<Integer>(std::lround(ppem * lf.lfWidth / natural)));
    }
    FT_Set_Pixel_Sizes(FFace, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(FPpem));
    if (FFallback) FT_Set_Pixel_Sizes(FFallback, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(FPpem));

    TEXTMETRICW& tm = Metrics;
    tm.tmAscent = static_cast<Integer>(std::lround(winAscent * scale));
    tm.tmDescent = static_cast<Integer>(std::lround(winDescent * scale));
    // Summed from the rounded parts, so that ascent plus descent equals the height exactly.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - FPpem);
    double lineGap = 0;
    // The line gap is reduced by whatever the Windows cell already adds over the hhea height. With
    // a gap of 67, an hhea height of 2400 and a cell of 2350 units, 117 units remain; a negative
    // result becomes 0.
    if (hhea) lineGap = hhea->Line_Gap + (hhea->Ascender - hhea->Descender) - (winAscent + winDescent);
    tm.tmExternalLeading = std::max(0, static_cast<Integer>(std::lround(lineGap * scale)));
    double xscale = xppem / upem;
    tm.tmAveCharWidth = os2 && os2->xAvgCharWidth > 0 ? static_cast<Integer>(std::lround(os2->xAvgCharWidth * xscale))
                                                       : Advance(U'x');
    tm.tmMaxCharWidth = static_cast<Integer>(std::lround((FFace->bbox.xMax - FFace->bbox.xMin) * xscale));
    tm.tmWeight = bold ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    // The Windows flag is named backwards: TMPF_FIXED_PITCH set means variable pitch.
    tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (FT_IS_FIXED_WIDTH(FFace) ? 0 : TMPF_FIXED_PITCH);
    tm.tmCharSet = lf.lfCharSet;
    // Matches the extra pixel that Render adds to each emboldened advance.
    if (SynthBold) tm.tmAveCharWidth += 1, tm.tmMaxCharWidth += 1;
    // A synthesised italic leans right by a fifth of the ascent.
    if (SynthItalic) tm.tmOverhang = static_cast<Integer>(std::ceil(tm.tmAscent * kShear));

    const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_POST));
    if (post) {
      UnderlineThickness = std::max(1, static_cast<Integer>(std::lround(post->underlineThickness * scale)));
      // The font gives the position as negative below the baseline; the offset here counts
      // downwards and is at least 1.
      UnderlineOffset = std::max(1, static_cast<Integer>(std::lround(-post->underlinePosition * scale)));
    } else {
      UnderlineThickness = std::max(1, FPpem / 14);
      UnderlineOffset = std::max(1, tm.tmDescent / 2);
    }
    // Pulls the underline up into the descent where there is room. With a descent of 3, a
    // thickness of 1 and an offset of 3, the offset becomes 2.
    if (UnderlineOffset + UnderlineThickness > tm.tmDescent) UnderlineOffset = std::max(1, tm.tmDescent - UnderlineThickness);
    if (os2 && os2->yStrikeoutSize > 0) {
      StrikeOutThickness = std::max(1, static_cast<Integer>(std::lround(os2->yStrikeoutSize * scale)));
      StrikeOutOffset = static_cast<Integer>(std::lround(os2->yStrikeoutPosition * scale));
    } else {
      StrikeOutThickness = UnderlineThickness;
      StrikeOutOffset = tm.tmAscent / 3;
    }
    return true;
  }

  const TGlyph& Glyph(char32_t cp) override {
    auto it = FGlyphs.find(cp);
    if (it != FGlyphs.end()) return it->second;
    // The rendered glyphs are held to a budget: text with many different
    // characters in a large font starts the cache over. A glyph handed out
    // is only used until the next call.
    if (FGlyphBytes > kMaxGlyphBytes) {
      FGlyphs.clear();
      FGlyphBytes = 0;
    }
    TGlyph g;
    FT_Face face = FFace;
    FT_UInt gi = FT_Get_Char_Index(FFace, cp);
    // Index 0 is the missing glyph. If the second face lacks the character too, the main face's
    // missing glyph is drawn.
    if (gi == 0 && FFallback) {
      FT_UInt fgi = FT_Get_Char_Index(FFallback, cp);
      if (fgi) {
        face = FFallback;
        gi = fgi;
      }
    }
    Render(face, gi, g);
    // Counted with the ink the text drawing makes of the coverage.
    FGlyphBytes += 2 * g.Coverage.size() + 8 + sizeof(TGlyph);
    // A glyph that failed to render is stored as well, so it is not tried again on each use.
    return FGlyphs.emplace(cp, std::move(g)).first->second;
  }

 private:
  static constexpr double kShear = 0.2;

  void Render(FT_Face face, FT_UInt gi, TGlyph& g) {
    // Light hinting: vertical only, which keeps glyph shapes and gives
    // whole-pixel advances.
    if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // Advances are in 64ths of a pixel and adding 32 rounds to the nearest: 480 (7.5 pixels) gives
    // 512 >> 6 = 8.
    g.Advance = static_cast<Integer>((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (SynthBold) {
        // 64 is one pixel, added in width only, so the height still fits the metrics; the advance
        // grows by the same pixel.
        FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        g.Advance += 1;
      }
      if (SynthItalic) {
        // In 16.16 fixed point, x grows by 0.2 of y, so points above the baseline move right and
        // those below it left. The advance stays as it was.
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kShear * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
      }
    }
    // On failure the glyph keeps its advance but has no coverage, so it takes up space and draws
    // nothing.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    g.Width = static_cast<Integer>(bm.width);
    g.Height = static_cast<Integer>(bm.rows);
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Coverage.resize(static_cast<size_t>(g.Width) * g.Height);
    for (Integer y = 0; y < g.Height; ++y) {
      // Source rows are pitch bytes apart, which can be more than the width; Coverage is packed
      // without padding.
      const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      for (Integer x = 0; x < g.Width; ++x) {
        Byte v;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
          v = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        else
          v = src[x];
        g.Coverage[static_cast<size_t>(y) * g.Width + x] = v;
      }
    }
  }

  FT_Face FFace = nullptr;
  FT_Face FFallback = nullptr;
  Integer FPpem = 11;
  // 4 MiB for each font. The check runs before a glyph is added, so the total can pass the limit
  // by one glyph.
  static constexpr size_t kMaxGlyphBytes = 4u << 20;
  std::unordered_map<char32_t, TGlyph> FGlyphs;
  size_t FGlyphBytes = 0;
};

// Everything a realised font depends on must be a member here, or two different requests would
// share one font.
struct TFontKey {
  TKytString Face;
  Integer Height, Width, Weight;
  Byte Italic, Underline, StrikeOut, CharSet;
  auto operator<=>(const TFontKey&) const = default;
};

}  // namespace

// Affects later matches only; a font already in the cache keeps the file it was realised from.
bool AddFontFolder(const std::string& path) {
  TFontSystem& sys = System();
  return sys.FcReady && FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
}

namespace {

struct TCachedFont {
  std::shared_ptr<TRealizedFont> Font;
  UInt64 LastUse = 0;
};

// The realised fonts, most recently used kept: text from data can name any
// number of faces and sizes. A font in use stays alive through its shared
// pointer when the cache lets it go.
constexpr size_t kMaxRealizedFonts = 64;

std::map<TFontKey, TCachedFont>& FontCache() {
  static auto* cache = new std::map<TFontKey, TCachedFont>;  // lives until the process ends
  return *cache;
}

}  // namespace

std::shared_ptr<TRealizedFont> RealizeFont(const LOGFONTW& lf) {
  // A running count used as a clock: the entry with the lowest LastUse is the one unused for
  // longest.
  static UInt64 uses = 0;
  auto& cache = FontCache();
  // Weight is reduced to the two values Init tells apart, so 600 and 700 share one entry, as do
  // 400 and 500.
  TFontKey key{LogFontFaceName(lf), lf.lfHeight, lf.lfWidth, lf.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL,
               static_cast<Byte>(lf.lfItalic != 0), static_cast<Byte>(lf.lfUnderline != 0),
               static_cast<Byte>(lf.lfStrikeOut != 0), lf.lfCharSet};
  auto it = cache.find(key);
  if (it != cache.end()) {
    it->second.LastUse = ++uses;
    return it->second.Font;
  }
  auto f = std::make_shared<TFtFont>();
  // A failure is not cached, so the next request for the same font tries again.
  if (!f->Init(lf)) return nullptr;
  // Room is made before inserting, which keeps the cache at 64 entries or fewer.
  if (cache.size() >= kMaxRealizedFonts) {
    auto oldest = std::min_element(cache.begin(), cache.end(),
                                   [](const auto& a, const auto& b) { return a.second.LastUse < b.second.LastUse; });
    cache.erase(oldest);
  }
  cache.emplace(std::move(key), TCachedFont{f, ++uses});
  return f;
}

Integer RealizedFontCount() { return static_cast<Integer>(FontCache().size()); }

// Replaces the contents of both vectors, which stay parallel: starts holds the index of the first
// unit of each code point. For A, D83D, DE00, B the starts are 0, 1 and 3. A zero inside count is
// decoded like any other unit.
void DecodeUtf16(const WideChar* s, Integer count, std::vector<char32_t>& cps, std::vector<Integer>* starts) {
  cps.clear();
  if (starts) starts->clear();
  for (Integer i = 0; i < count; ++i) {
    char32_t c = s[i];
    Integer start = i;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner, including a high one at the very end, becomes one
      // replacement character, so no surrogate reaches the glyph lookup.
      c = 0xFFFD;
    }
    cps.push_back(c);
    if (starts) starts->push_back(start);
  }
}

}  // namespace kyt

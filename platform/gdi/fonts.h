// Font realisation: turns a logical font into a sized face through
// fontconfig (face names to installed files) and FreeType (metrics and
// anti-aliased glyphs).
//
// Face names map to installed fonts. "Tahoma" is the Tahoma-compatible face
// of the Wine font package, whose folder is added to fontconfig on first use
// (KYT_FONT_DIR, when set, names another folder to add). The dialog aliases
// "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif"
// and "Segoe UI" also map to Tahoma; a face that is not installed falls back
// to fontconfig's best match, and DejaVu Sans is the last resort. Characters
// missing from a face are taken from DejaVu Sans.
//
// Heights follow the platform: a negative lfHeight is the character (em)
// height in pixels, a positive one the cell height (ascent + descent), 0 the
// default of 11 pixels. Bold and italic use the face's own variants when
// installed and are synthesised otherwise. lfEscapement is not supported.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"

namespace kyt {

// Adds a folder of font files to the font search (UTF-8 path).
bool AddFontFolder(const std::string& path);

// An installed font family: its name and whether all its faces are of
// fixed pitch.
struct TFontFamilyInfo {
  TKytString Name;
  bool FixedPitch = false;
};
// The installed families (fontconfig's list, the Tahoma folder included),
// each once, sorted by name without case.
std::vector<TFontFamilyInfo> InstalledFontFamilies();

struct TGlyph {
  std::vector<Byte> Coverage;  // Width x Height, 0..255
  // Coverage through the text's gamma, made by the text drawing at the
  // glyph's first use, with 8 bytes of zeros after the last row.
  mutable std::vector<Byte> Ink;
  Integer Width = 0;
  Integer Height = 0;
  Integer Left = 0;   // from the pen position to the first column
  Integer Top = 0;    // from the base line up to the first row
  Integer Advance = 0;
};

class TRealizedFont {
 public:
  virtual ~TRealizedFont() = default;
  TEXTMETRICW Metrics;
  Integer UnderlineOffset = 1;     // rows below the base line
  Integer UnderlineThickness = 1;
  Integer StrikeOutOffset = 3;     // rows above the base line
  Integer StrikeOutThickness = 1;
  TKytString FaceName;             // the family actually used
  std::string FileName;            // its file
  bool SynthBold = false;
  bool SynthItalic = false;
  // Glyph of a code point (the fallback face's, or the missing-glyph box).
  virtual const TGlyph& Glyph(char32_t cp) = 0;
  Integer Advance(char32_t cp) { return Glyph(cp).Advance; }
};

// The realised font for a logical font; the most recently used realised
// fonts are cached.
std::shared_ptr<TRealizedFont> RealizeFont(const LOGFONTW& lf);
// How many realised fonts the cache holds.
Integer RealizedFontCount();

// UTF-16 to code points (unpaired surrogates become U+FFFD); also gives the
// index of the first code unit of each code point.
void DecodeUtf16(const WideChar* s, Integer count, std::vector<char32_t>& cps, std::vector<Integer>* starts = nullptr);

}  // namespace kyt

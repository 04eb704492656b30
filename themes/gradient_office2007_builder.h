// The builder of the built-in theme "Office2007": creates every filler of
// every descriptor of a renderer for one color scheme. The renderer has
// already reset its descriptors to fill render mode 4 and the default frame.
//
// A color is either the same in every scheme or keyed by scheme, with a value
// for Blue, one for Metallic and one for Black. Schemes without a value of
// their own (Homestead, VistaBasic, any unknown name) skip keyed filler colors,
// so those stops keep a new filler's white; keyed plain colors (arrow and tab
// text colors) take Blue's value there, so that they never depend on the
// scheme that was active before.
#pragma once

#include <initializer_list>
#include <utility>

#include "fill/fillers.h"
#include "themes/gradient_renderer.h"

namespace kyt {

// The default frame every descriptor starts from.
TKytGradientThemeFrameDescriptor KytDefaultGradientFrame();

struct TKytSchemeColor {
  TColor Blue;
  TColor Metallic;
  TColor Black;
  bool Keyed;
  // The same in every scheme.
  constexpr TKytSchemeColor(TColor c) : Blue(c), Metallic(c), Black(c), Keyed(false) {}  // NOLINT: implicit
  constexpr TKytSchemeColor(TColor aBlue, TColor aMetallic, TColor aBlack)
      : Blue(aBlue), Metallic(aMetallic), Black(aBlack), Keyed(true) {}
};

// The silver and the black tone of a Blue color, for the element families
// whose Metallic and Black colors follow from their Blue ones: the Blue
// color's luminance (for Black seven eighths of it) as a slightly cool grey.
// Neutral greys and white stay as they are.
constexpr TColor KytSilverTone(TColor aBlue, Integer aNum = 1, Integer aDen = 1) {
  const Integer r = aBlue & 0xFF, g = (aBlue >> 8) & 0xFF, b = (aBlue >> 16) & 0xFF;
  if (r == g && g == b) return aBlue;
  const Integer l = (299 * r + 587 * g + 114 * b + 500) / 1000 * aNum / aDen;
  auto clamp = [](Integer v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return clamp(l - 6) | (clamp(l - 2) << 8) | (clamp(l + 8) << 16);
}
constexpr TColor KytBlackTone(TColor aBlue) { return KytSilverTone(aBlue, 7, 8); }
// A Blue color with its derived Metallic and Black tones.
constexpr TKytSchemeColor KytToned(TColor aBlue) {
  return TKytSchemeColor(aBlue, KytSilverTone(aBlue), KytBlackTone(aBlue));
}

class TKytOffice2007Builder {
 public:
  TKytOffice2007Builder(TKytBaseGradientThemeRenderer& aRenderer, TKytColorScheme aScheme)
      : R(aRenderer), FScheme(aScheme) {}

  void Build();

 private:
  using C = TKytSchemeColor;
  using Fill = TKytGradientThemeFillDescriptor;
  using Frame = TKytGradientThemeFrameDescriptor;

  // The color of the active scheme; false when the scheme has none.
  bool Pick(const C& c, TColor& aColor) const;
  // Keyed plain colors fall back to Blue's value.
  TColor PickPlain(const C& c) const;

  // [SECTION] Fillers (all colors of a gradient: start, end)
  void Colors(TKytFiller* f, const C& a, const C& b) const;
  TKytFiller* Solid(const C& c, Byte aAlpha = 255) const;
  TKytFiller* Vert(const C& a, const C& b, bool aRel = false) const;
  TKytFiller* Horz(const C& a, const C& b, bool aRel = false) const;
  TKytFiller* Line(const C& a, const C& b, TPoint aBase, TPoint aN, TPoint aT) const;
  TKytFiller* Round(const C& a, const C& b, TPoint aCentre, Integer aRadius) const;
  TKytFiller* Ellipse(const C& a, const C& b, TPoint aCentre, Integer aAxis1, Integer aAxis2, TPoint aDir) const;
  TKytFiller* Rect(const C& a, const C& b, TPoint aCentre, TPoint aN, TPoint aT) const;
  TKytFiller* Composite(std::initializer_list<std::pair<TRect, TKytFiller*>> aItems) const;
  TKytFiller* Mixed(Byte aWeight0, TKytFiller* f0, Byte aWeight1, TKytFiller* f1) const;
  static TKytFiller* Alpha(TKytFiller* f, Byte aStart, Byte aEnd);

  // [SECTION] Frames
  static void Sides(Frame& f, Byte aOuter, Byte aInner);
  // All six cut-type bytes.
  static void CutTypes(Frame& f, Byte aCut);
  // The outer-border and inner-border cut-type bytes.
  static void BorderCutTypes(Frame& f, Byte aCut);
  static void SpaceWidths(Frame& f, Byte aTop, Byte aRight, Byte aBottom, Byte aLeft);
  static void Borders(Frame& f, TKytFiller* aOuter, TKytFiller* aInner, TKytFiller* aSpace = nullptr);
  // Sets fixed color 0 (and every other stop) of a cloned filler.
  void Recolor(TKytFiller* f, const C& c) const;

  // [SECTION] Families, in building order
  void Glyphs();
  void PushButtons();
  void CheckBoxesAndRadioButtons();
  void GroupBoxes();
  void Toolbar();
  void Tabs();
  void Edits();
  void ComboBoxes();
  void Spins();
  void ScrollBars();
  void Progress();
  void Headers();
  void TreeView();
  void TrackBar();
  void StatusBar();

  TKytBaseGradientThemeRenderer& R;
  TKytColorScheme FScheme;
};

}  // namespace kyt

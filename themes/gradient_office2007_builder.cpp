/*
 * Fills the renderer's descriptor tables with the fillers, frame parameters and text colors of one
 * color scheme. Small factory methods allocate a filler, choose its colors through Pick and hand
 * back a raw pointer, which the control sections store in descriptor slots or nest in composite
 * and mixed fillers. The sections share state through the renderer's tables: toolbar, combo box
 * and spin entries are cloned from the button and edit entries, so those must be built earlier.
 * The tables are expected to hold default frames and empty filler slots on entry, because
 * parameters that a section does not set keep their defaults and slots are overwritten without a
 * release.
 */
#include "themes/gradient_office2007_builder.h"

namespace kyt {

namespace {

using TRenderer = TKytBaseGradientThemeRenderer;

// Percent rectangles of composite items.
constexpr TRect kTopHalf{0, 0, 100, 50};
constexpr TRect kBottomHalf{0, 50, 100, 100};

}  // namespace

// The order matters. PushButtons must run before Toolbar, ComboBoxes and Spins, and Edits before
// ComboBoxes, because those sections clone finished descriptors; run too early, they would clone
// entries that are still empty.
void TKytOffice2007Builder::Build() {
  Glyphs();
  PushButtons();
  CheckBoxesAndRadioButtons();
  GroupBoxes();
  Toolbar();
  Tabs();
  Edits();
  ComboBoxes();
  Spins();
  ScrollBars();
  Progress();
  Headers();
  TreeView();
  TrackBar();
  StatusBar();
}

// [SECTION] Colors and fillers

bool TKytOffice2007Builder::Pick(const C& c, TColor& aColor) const {
  // A color that is not keyed has a single value, held in Blue, and applies to every scheme,
  // including an unknown one.
  if (!c.Keyed) {
    aColor = c.Blue;
    return true;
  }
  // Keyed colors exist for three schemes only. For csHomestead, csVistaBasic or csUnknown the
  // result is false and aColor stays untouched, so a caller must check the result or preset the
  // variable.
  switch (FScheme) {
    case csBlue: aColor = c.Blue; return true;
    case csMetallic: aColor = c.Metallic; return true;
    case csBlack: aColor = c.Black; return true;
    default: return false;
  }
}

// For plain color fields, which have no filler default to fall back on. The Blue value is preset
// and survives a failed Pick: C(0xB17D56, 0x7C7C7C, 0x7C7C7C) gives 0x7C7C7C under csBlack but
// 0xB17D56 under csHomestead.
TColor TKytOffice2007Builder::PickPlain(const C& c) const {
  TColor color = c.Blue;
  Pick(c, color);
  return color;
}

// Color 0 is the start and color 1 the end. Each is set only if the scheme supplies it; otherwise
// the filler keeps the color it was constructed with. The shared local is read only after a
// successful Pick, so the first color cannot leak into the second.
void TKytOffice2007Builder::Colors(TKytFiller* f, const C& a, const C& b) const {
  TColor color = 0;
  if (Pick(a, color)) f->SetFixedColors(0, color);
  if (Pick(b, color)) f->SetFixedColors(1, color);
}

// Both color slots and both alpha slots get the same value, so the filler has no gradient
// whichever slot is read.
TKytFiller* TKytOffice2007Builder::Solid(const C& c, Byte aAlpha) const {
  auto* f = new TKytSolidFiller;
  Colors(f, c, c);
  return Alpha(f, aAlpha, aAlpha);
}

// With aRel the gradient is measured in percent and spans 100 of it, so it stretches with the area
// or composite item it paints. Without aRel the filler keeps its own units and height.
TKytFiller* TKytOffice2007Builder::Vert(const C& a, const C& b, bool aRel) const {
  auto* f = new TKytVerticalGradient;
  Colors(f, a, b);
  if (aRel) {
    f->SetUseRelativeUnits(true);
    f->SetHeight(100);
  }
  return f;
}

TKytFiller* TKytOffice2007Builder::Horz(const C& a, const C& b, bool aRel) const {
  auto* f = new TKytHorizontalGradient;
  Colors(f, a, b);
  // The extent goes through SetHeight here too, just as in Vert, although the gradient runs from
  // left to right.
  if (aRel) {
    f->SetUseRelativeUnits(true);
    f->SetHeight(100);
  }
  return f;
}

// Unlike Vert and Horz, this is relative in every case, so the points and vectors are percentages.
// The two vectors are meant to be perpendicular: {100, 100} and {100, -100} give 100*100 - 100*100
// = 0, which makes a diagonal gradient.
TKytFiller* TKytOffice2007Builder::Line(const C& a, const C& b, TPoint aBase, TPoint aN, TPoint aT) const {
  auto* f = new TKytLineFiller;
  Colors(f, a, b);
  f->SetUseRelativeUnits(true);
  f->SetBasePoint(aBase);
  f->SetVectorN(aN);
  f->SetVectorT(aT);
  return f;
}

// Centre and radius are percentages: {30, 30} with radius 90 puts the centre up and to the left of
// the middle, which shifts the highlight off centre.
TKytFiller* TKytOffice2007Builder::Round(const C& a, const C& b, TPoint aCentre, Integer aRadius) const {
  auto* f = new TKytRoundFiller;
  Colors(f, a, b);
  f->SetUseRelativeUnits(true);
  f->SetBasePoint(aCentre);
  f->SetRadius(aRadius);
  return f;
}

// aDir orients the first axis and aAxis1 and aAxis2 give the extents in relative units. The
// callers pass {1, 0} or {100, 0}, both of which point along X.
TKytFiller* TKytOffice2007Builder::Ellipse(const C& a, const C& b, TPoint aCentre, Integer aAxis1, Integer aAxis2,
                                           TPoint aDir) const {
  auto* f = new TKytEllipseFiller;
  Colors(f, a, b);
  f->SetUseRelativeUnits(true);
  f->SetBasePoint(aCentre);
  f->SetFirstAxisDirection(aDir);
  f->SetAxis1(aAxis1);
  f->SetAxis2(aAxis2);
  return f;
}

TKytFiller* TKytOffice2007Builder::Rect(const C& a, const C& b, TPoint aCentre, TPoint aN, TPoint aT) const {
  auto* f = new TKytRectangleFiller;
  Colors(f, a, b);
  f->SetUseRelativeUnits(true);
  f->SetBasePoint(aCentre);
  f->SetVectorN(aN);
  f->SetVectorT(aT);
  return f;
}

// Takes over the given fillers, so an item must not be stored anywhere else as well. The list
// order gives the indexes: the filler starts empty, so the first item added is 0, the next is 1,
// and each rectangle can be set only after its item has been added. Rectangles are percentages of
// the whole area.
TKytFiller* TKytOffice2007Builder::Composite(std::initializer_list<std::pair<TRect, TKytFiller*>> aItems) const {
  auto* f = new TKytCompositeFiller;
  f->SetUseRelativeUnits(true);
  Integer i = 0;
  for (const auto& [rect, item] : aItems) {
    f->Add(item);
    f->SetFillerRect(i++, rect);
  }
  return f;
}

// Both fillers are added before the weights are set, because the weights address them by index.
// Equal weights such as 255 and 255 give neither filler precedence, while 200 against 255 favors
// the second.
TKytFiller* TKytOffice2007Builder::Mixed(Byte aWeight0, TKytFiller* f0, Byte aWeight1, TKytFiller* f1) const {
  auto* f = new TKytMixedFiller;
  f->SetUseRelativeUnits(true);
  f->Add(f0);
  f->Add(f1);
  f->SetWeight(0, aWeight0);
  f->SetWeight(1, aWeight1);
  return f;
}

// Changes the filler in place and returns the same pointer, so a call can wrap a factory call
// inside an initializer list. No new filler is created.
TKytFiller* TKytOffice2007Builder::Alpha(TKytFiller* f, Byte aStart, Byte aEnd) {
  f->SetFixedAlpha(0, aStart);
  f->SetFixedAlpha(1, aEnd);
  return f;
}

// Repaints an existing filler, normally one that came from a clone, without replacing it. Every
// color slot gets the same value, so a gradient turns flat. An empty slot, or a keyed color that
// the scheme does not supply, leaves things as they were.
void TKytOffice2007Builder::Recolor(TKytFiller* f, const C& c) const {
  TColor color = 0;
  if (!f || !Pick(c, color)) return;
  for (Integer i = 0; i < f->ColorCount(); ++i) f->SetFixedColors(i, color);
}

// [SECTION] Frames

void TKytOffice2007Builder::Sides(Frame& f, Byte aOuter, Byte aInner) {
  // Each argument is a bit mask of sides, where 15 means all four; a cleared bit leaves that side
  // without a border.
  f.Params[gfrpOuterBorderSides] = aOuter;
  f.Params[gfrpInnerBorderSides] = aInner;
}

void TKytOffice2007Builder::CutTypes(Frame& f, Byte aCut) {
  for (TKytGradientThemeFrameParam p : {gfrpOuterBorderInnerCutType, gfrpOuterBorderOuterCutType,
                                        gfrpInnerSpaceInnerCutType, gfrpInnerSpaceOuterCutType,
                                        gfrpInnerBorderOuterCutType, gfrpInnerBorderInnerCutType})
    f.Params[p] = aCut;
}

// Differs from CutTypes in leaving the two inner space cuts alone. After BorderCutTypes(f, 0) on a
// default frame, the four border cuts are 0 while the inner space cuts are still 170.
void TKytOffice2007Builder::BorderCutTypes(Frame& f, Byte aCut) {
  for (TKytGradientThemeFrameParam p : {gfrpOuterBorderInnerCutType, gfrpOuterBorderOuterCutType,
                                        gfrpInnerBorderOuterCutType, gfrpInnerBorderInnerCutType})
    f.Params[p] = aCut;
}

// The arguments run clockwise from the top, so 1, 1, 0, 1 means space on every side but the
// bottom.
void TKytOffice2007Builder::SpaceWidths(Frame& f, Byte aTop, Byte aRight, Byte aBottom, Byte aLeft) {
  f.Params[gfrpTopSpaceWidth] = aTop;
  f.Params[gfrpRightSpaceWidth] = aRight;
  f.Params[gfrpBottomSpaceWidth] = aBottom;
  f.Params[gfrpLeftSpaceWidth] = aLeft;
}

// Overwrites the three pointers without releasing what they held, so it belongs on frames whose
// slots are still empty. Cloned frames already have fillers and are changed with Recolor instead.
// Passing null leaves a part without a filler.
void TKytOffice2007Builder::Borders(Frame& f, TKytFiller* aOuter, TKytFiller* aInner, TKytFiller* aSpace) {
  f.Fillers[sfpOuterBorder] = aOuter;
  f.Fillers[sfpInnerBorder] = aInner;
  f.Fillers[sfpInnerSpace] = aSpace;
}

// [SECTION] Glyphs

void TKytOffice2007Builder::Glyphs() {
  // These arrays are indexed by the enabled flag. They hold plain colors rather than fillers,
  // hence PickPlain, which yields a value under every scheme.
  R.FSimpleArrowColors[true] = PickPlain(C(0xB17D56, 0x7C7C7C, 0x7C7C7C));
  R.FSimpleArrowColors[false] = 0xE7E3E7;
  R.FSimpleArrowShadowColors[true] = 0xCBF8FF;
  R.FSimpleArrowShadowColors[false] = 0xEEE7DD;

  // In Blue and Metallic the left gradient is the right one reversed: 0x634B42 to 0xA67E6E against
  // 0xA67E6E to 0x634B42. Down reuses the right pair and up the left pair, so shading follows the
  // way the arrow points. Only the Normal and Disabled states receive fillers here.
  const C rightStart(0x634B42, 0x634B42, 0xCACACA), rightEnd(0xA67E6E, 0xA67E6E, 0x8D8D8D);
  const C leftStart(0xA67E6E, 0xA67E6E, 0xCACACA), leftEnd(0x634B42, 0x634B42, 0x797979);
  auto& arrows = R.FGradientArrowFiller;
  arrows[tdRight][btnsNormal] = Horz(rightStart, rightEnd);
  arrows[tdLeft][btnsNormal] = Horz(leftStart, leftEnd);
  arrows[tdDown][btnsNormal] = Vert(rightStart, rightEnd);
  arrows[tdUp][btnsNormal] = Vert(leftStart, leftEnd);
  arrows[tdRight][btnsDisabled] = Horz(0xE5DAD0, 0xB7B7B7);
  arrows[tdLeft][btnsDisabled] = Horz(0xE5DAD0, 0xB7B7B7);
  arrows[tdDown][btnsDisabled] = Vert(0xE5DAD0, 0xB7B7B7);
  arrows[tdUp][btnsDisabled] = Vert(0xE5DAD0, 0xB7B7B7);

  const C markEnabled(0x956A49, 0x8B8A89, 0x535353);
  // New fillers are created on each pass, because the check mark and the mixed mark are released
  // separately and must not share one. The first parameter is 0 here, not the
  // cStandardFillRenderMode that the table reset uses.
  for (auto* marks : {&R.FCheckMarkFill, &R.FMixedMarkFill}) {
    (*marks)[true] = Fill{{0}, {Solid(markEnabled, 0)}};
    (*marks)[false] = Fill{{0}, {Solid(0xD1BFB0, 0)}};
  }
  R.FRadioBtnCheckMarkFill[true] = Fill{{0}, {Round(0xFFFFFF, 0x008000, {30, 30}, 90)}};
  R.FRadioBtnCheckMarkFill[false] = Fill{{0}, {Round(0xFFFFFF, 0xB5B2AD, {30, 30}, 90)}};
}

// [SECTION] Buttons

void TKytOffice2007Builder::PushButtons() {
  // These entries also serve as the source for toolbar, combo box and spin buttons, so a change
  // here shows up there. Only the Normal fill is keyed by scheme; the borders and the other states
  // use single colors and look alike in all schemes.
  auto& fill = R.FButtonFill;
  auto& frame = R.FButtonFrame;

  fill[tbPushButtonNormal].Fillers[gfpMain] =
      Composite({{kTopHalf, Vert(C(0xF8E0CE, 0xF3F3F1, 0xDFDED6), C(0xF8E0CE, 0xF2F2F0, 0xE4E2DC), true)},
                 {kBottomHalf, Alpha(Vert(C(0xF5D3B9, 0xEEEAE7, 0xD7D5CE), C(0xF7E4D5, 0xF8F7F6, 0xE7E5E0), true),
                                     0, 0)}});
  Borders(frame[tbPushButtonNormal], Solid(0xAA9787), Solid(0xF9F5F1));

  // The lower half is an ellipse centred at {50, 100}, the middle of the bottom edge, so the glow
  // rises from below. Pressed uses the same construction with darker colors.
  fill[tbPushButtonHot].Fillers[gfpMain] =
      Composite({{kTopHalf, Vert(0xE4FEFF, 0xA2E7FF, true)},
                 {kBottomHalf, Ellipse(0xAEEBFF, 0x67D7FF, {50, 100}, 120, 100, {1, 0})}});
  Borders(frame[tbPushButtonHot], Solid(0x00DBFF), Solid(0xEBF5FF));

  fill[tbPushButtonPressed].Fillers[gfpMain] =
      Composite({{kTopHalf, Vert(0xADD7FF, 0x63B2FF, true)},
                 {kBottomHalf, Ellipse(0xB5F3FF, 0x319EFF, {50, 100}, 100, 100, {100, 0})}});
  Borders(frame[tbPushButtonPressed], Solid(0x7BAAC6), Vert(0x9CCFDE, 0xB5F3FF, true));

  fill[tbPushButtonDisabled].Fillers[gfpMain] = Solid(0xF4F4F4);
  Borders(frame[tbPushButtonDisabled], Solid(0xB2B5AD), Solid(0xFCFCFC));

  fill[tbPushButtonDefaulted].Fillers[gfpMain] =
      Composite({{kTopHalf, Vert(0xDCFCFF, 0x7CC2EC, true)}, {kBottomHalf, Vert(0x5BACDC, 0xBEF7FF, true)}});
  Borders(frame[tbPushButtonDefaulted], Solid(0xB17F3C), Solid(0xFFD42E));
}

// Builds the unchecked states from a table, then derives the checked and mixed ones by cloning.
// The rows are added as offsets to the first enumerator, so their order must follow the
// enumeration: row 2 lands on tbCheckBoxUncheckedNormal + 2, the Pressed state.
void TKytOffice2007Builder::CheckBoxesAndRadioButtons() {
  struct TState {
    C FillStart, FillEnd, Outer, InnerStart, InnerEnd, Space;
  };
  // Normal, Hot, Pressed, Disabled.
  const TState states[4] = {
      {0xD5CFCA, 0xF6F6F6, C(0xDEC1AB, 0xA09D9B, 0x848484), 0xB9ACA2, 0xEAE6E4, 0xF4F4F4},
      {0xADE7FF, 0xE7FBFF, 0xA57552, 0x7BD7FF, 0xCEF3FF, 0xFFEBDE},
      {0x67D0FF, 0xD5F4FF, KytToned(0xA37755), 0x2689F2, 0xAFD5FA, 0xF5D8C1},
      {0xF7F3EF, 0xFFFBFF, 0xB5B2AD, 0xE7E3E7, 0xF7F3F7, 0xFFFFFF},
  };
  auto& fill = R.FButtonFill;
  auto& frame = R.FButtonFrame;
  // The inner border is shaded diagonally from the top left corner, which gives the box a sunken
  // look.
  auto innerBorder = [this](const C& a, const C& b) { return Line(a, b, {0, 0}, {100, 100}, {100, -100}); };
  for (Integer i = 0; i < 4; ++i) {
    const TState& s = states[i];
    Frame& check = frame[tbCheckBoxUncheckedNormal + i];
    fill[tbCheckBoxUncheckedNormal + i].Fillers[gfpMain] = Line(s.FillStart, s.FillEnd, {0, 0}, {60, 60}, {60, -60});
    SpaceWidths(check, 1, 1, 1, 1);
    // The check box drops the cuts of its borders to get square corners; the radio button below
    // has no such call and keeps the default cuts.
    BorderCutTypes(check, 0);
    Borders(check, Solid(s.Outer), innerBorder(s.InnerStart, s.InnerEnd), Solid(s.Space));

    Frame& radio = frame[tbRadioButtonUncheckedNormal + i];
    fill[tbRadioButtonUncheckedNormal + i].Fillers[gfpMain] = Round(s.FillStart, s.FillEnd, {20, 20}, 100);
    SpaceWidths(radio, 1, 1, 1, 1);
    Borders(radio, Solid(s.Outer), innerBorder(s.InnerStart, s.InnerEnd), Solid(s.Space));
  }
  // Runs only after all four unchecked states are complete, since they are the source. Each pass
  // copies one state to both the checked and the mixed group, with the destination as the first
  // argument.
  for (Integer i = 0; i < 4; ++i) {
    for (Integer first : {tbCheckBoxCheckedNormal, tbCheckBoxMixedNormal}) {
      TRenderer::CloneDescriptor(fill[first + i], fill[tbCheckBoxUncheckedNormal + i]);
      TRenderer::CloneDescriptor(frame[first + i], frame[tbCheckBoxUncheckedNormal + i]);
    }
  }
  // Starts at 1 because the Normal state is built by hand below.
  for (Integer i = 1; i < 4; ++i) {
    TRenderer::CloneDescriptor(fill[tbRadioButtonCheckedNormal + i], fill[tbRadioButtonUncheckedNormal + i]);
    TRenderer::CloneDescriptor(frame[tbRadioButtonCheckedNormal + i], frame[tbRadioButtonUncheckedNormal + i]);
  }
  // The checked Normal radio button has no fill of its own: the radio mark
  // is drawn on its frame.
  Frame& checkedNormal = frame[tbRadioButtonCheckedNormal];
  SpaceWidths(checkedNormal, 1, 1, 1, 1);
  // Both ends of the inner border have the same color, so it is flat here, while the unchecked
  // Normal button shades from 0xB9ACA2 to 0xEAE6E4.
  Borders(checkedNormal, Solid(states[0].Outer), innerBorder(0xB9ACA2, 0xB9ACA2), Solid(states[0].Space));
}

void TKytOffice2007Builder::GroupBoxes() {
  auto& frame = R.FButtonFrame;
  // Group boxes get borders only; no fill is assigned to them.
  Borders(frame[tbGroupBoxNormal], Solid(C(0xDEC1D0, 0xBEBEBE, 0x8B8A89)), Vert(0xF7F0EA, 0xEFD8C0, true));
  Borders(frame[tbGroupBoxDisabled], Solid(0xE7E3E7), Vert(0xF7F3EF, 0xFFFBFF, true));
}

// [SECTION] Toolbar and tabs

void TKytOffice2007Builder::Toolbar() {
  auto& fill = R.FToolbarFill;
  auto& frame = R.FToolbarFrame;
  fill[ttbToolBarDontCare].Fillers[gfpMain] = Solid(C(0xF6E8DE, 0xDDD4D0, 0x535353));
  // Three stacked bands of 20, 50 and 30 percent. In Blue the second band ends in 0xF5E7D7 and the
  // third starts with it, so that seam is invisible; keep the two values equal when changing
  // either.
  fill[ttbToolBarRoot].Fillers[gfpMain] = Composite(
      {{TRect{0, 0, 100, 20}, Vert(C(0xF4E6DB, 0xF9F5F3, 0xE0DBD7), C(0xEFDDCF, 0xEEE6E1, 0xCFC6C1), true)},
       {TRect{0, 20, 100, 70}, Vert(C(0xEDD9C9, 0xE7DBD5, 0xC5BBB4), C(0xF5E7D7, 0xF7F7F0, 0xEAEAE3), true)},
       {TRect{0, 70, 100, 100}, Vert(C(0xF5E7D7, 0xF7F8F0, 0xEFEFE7), C(0xFFF2E7, 0xF9F9F9, 0xEBEBEB), true)}});
  Borders(frame[ttbToolBarRoot], Solid(0xE3B28D), Solid(0xF9F5F1));

  // Hot, Pressed and Disabled buttons of every kind look like push buttons;
  // a plain Normal toolbar button is transparent.
  for (Integer normal : {ttbButtonNormal, ttbDropDownButtonNormal, ttbSplitButtonNormal, ttbSplitButtonDropDownNormal}) {
    // Offsets 1 to 3 are Hot, Pressed and Disabled in both enumerations. Offset 0 is skipped so
    // that the Normal states stay unfilled.
    for (Integer k = 1; k <= 3; ++k) {
      TRenderer::CloneDescriptor(fill[normal + k], R.FButtonFill[tbPushButtonNormal + k]);
      TRenderer::CloneDescriptor(frame[normal + k], R.FButtonFrame[tbPushButtonNormal + k]);
    }
  }
  // Of the four kinds, only the drop-down button also takes over the Normal look of a push button.
  TRenderer::CloneDescriptor(fill[ttbDropDownButtonNormal], R.FButtonFill[tbPushButtonNormal]);
  TRenderer::CloneDescriptor(frame[ttbDropDownButtonNormal], R.FButtonFrame[tbPushButtonNormal]);
  // Must follow the cloning, which would otherwise replace these values. 130 and 40 have no bit in
  // common and add up to 170, the default cut type, so the button part and the drop-down part
  // divide the cuts of one whole button between them.
  for (Integer d = ttbSplitButtonNormal; d <= ttbSplitButtonCheckedHot; ++d) CutTypes(frame[d], 130);
  for (Integer d = ttbSplitButtonDropDownNormal; d <= ttbSplitButtonDropDownCheckedHot; ++d) CutTypes(frame[d], 40);

  // A separator is a frame reduced to a single side. The outer and inner borders lie next to each
  // other on that side, which gives a two-tone line, and the cuts are switched off because there
  // are no corners to round.
  for (auto [detail, sides] : {std::pair{ttbSeparatorNormal, Byte{1}}, std::pair{ttbSeparatorVertNormal, Byte{2}}}) {
    Frame& f = frame[detail];
    Sides(f, sides, sides);
    CutTypes(f, 0);
    Borders(f, Solid(0xAA9787), Solid(0xF9F5F1));
  }
}

void TKytOffice2007Builder::Tabs() {
  auto& fill = R.FTabFill;
  auto& frame = R.FTabFrame;
  const C background(0xFFDBBF, 0xDDD4D0, 0x535353);
  fill[ttTabDontCare].Fillers[gfpMain] = Solid(background);
  fill[ttTabRoot].Fillers[gfpMain] = Solid(background);

  // Black needs its own construction and not just other colors: the glow is centred on the bottom
  // edge instead of the top, and the base is weighted 200 against 255. The branch below therefore
  // never reads its third color values.
  if (FScheme == csBlack) {
    fill[ttTopTabItemHot].Fillers[gfpMain] =
        Mixed(200,
              Composite({{TRect{0, 0, 100, 45}, Vert(0x959696, 0x677277, true)},
                         {TRect{0, 45, 100, 100}, Vert(0x5E6E74, 0x959696, true)}}),
              255, Ellipse(0x17CFFF, 0x5E6E74, {50, 100}, 80, 60, {1, 0}));
  } else {
    const C start(0xFEDDC4, 0xDFD7D3, 0xFEDDC4);
    fill[ttTopTabItemHot].Fillers[gfpMain] =
        Mixed(255,
              Composite({{TRect{0, 0, 100, 45}, Vert(start, C(0xFFFFFF, 0xECE8E5, 0xFFFFFF), true)},
                         {TRect{0, 45, 100, 100}, Vert(start, C(0xFFFFFF, 0xFFFFFF, 0xFFFFFF), true)}}),
              255, Ellipse(start, C(0x98D1E3, 0x9ED7F8, 0x98D1E3), {50, 0}, 80, 100, {1, 0}));
  }
  Frame& hot = frame[ttTopTabItemHot];
  // 7 is 15 without the bit 8, so one side stays open. The same mask is used for the selected tab.
  Sides(hot, 7, 7);
  CutTypes(hot, 160);
  hot.Params[gfrpOuterBorderInnerCutX] = hot.Params[gfrpOuterBorderOuterCutX] = 3;
  hot.Params[gfrpInnerSpaceInnerCutX] = hot.Params[gfrpInnerSpaceOuterCutX] = 4;
  hot.Params[gfrpInnerBorderInnerCutX] = hot.Params[gfrpInnerBorderOuterCutX] = 2;
  Borders(hot, Solid(C(0xEBBE9C, 0xC1BEBD, 0x535353)),
          Vert(C(0xFDEDE0, 0xFDEDE0, 0xDAD3CF), C(0xFFF6EF, 0xFFF6EF, 0x898989), true));

  fill[ttTopTabItemSelected].Fillers[gfpMain] =
      Vert(C(0xFEF5ED, 0xFAF7F2, 0xF1F0EF), C(0xF5E8DE, 0xF1E9E5, 0xDAD3CF), true);
  Frame& selected = frame[ttTopTabItemSelected];
  Sides(selected, 7, 7);
  // The bottom gets no space, unlike the other three sides.
  SpaceWidths(selected, 1, 1, 0, 1);
  CutTypes(selected, 160);
  // Has to come after CutTypes, which sets all six cut types, this one included, to 160.
  selected.Params[gfrpOuterBorderOuterCutType] = 165;
  selected.Params[gfrpOuterBorderInnerCutX] = selected.Params[gfrpOuterBorderOuterCutX] = 3;
  selected.Params[gfrpInnerSpaceInnerCutX] = selected.Params[gfrpInnerSpaceOuterCutX] = 4;
  Borders(selected, Solid(C(0xE3B28D, 0xBEBEBE, 0x8B8A89)), Solid(C(0xFFFAF7, 0xF7F3F0, 0xF2F2F1)),
          Vert(C(0xFFF9F4, 0xFCFAEC, 0xFFF9F4), C(0xFFFBCD, 0xFFFABF, 0xFFFBCD), true));

  fill[ttPane].Fillers[gfpMain] = Solid(C(0xF6E8DE, 0xF1E9E5, 0xDAD3CF));
  frame[ttPane].Params[gfrpOuterBorderOuterCutType] = 0;
  Borders(frame[ttPane], Solid(C(0xE3B28D, 0xBEBEBE, 0x8B8A89)), Solid(C(0xFFFAF7, 0xFAFAFA, 0xFEFEFE)));
  fill[ttBody].Fillers[gfpMain] = Solid(background);

  // Text colors are plain values, so PickPlain supplies the Blue ones for schemes without their
  // own. In Black the selected tab has dark text because its fill is light (0xF1F0EF), while
  // Normal and Hot use white.
  auto& text = R.FTabText;
  text[ttTopTabItemNormal].Color = PickPlain(C(0x8B4215, 0x5C534C, 0xFFFFFF));
  text[ttTopTabItemHot].Color = PickPlain(C(0x8B4215, 0x5C534C, 0xFFFFFF));
  text[ttTopTabItemSelected].Color = PickPlain(C(0x8B4215, 0x5C534C, 0x000000));
  text[ttTopTabItemDisabled].Color = 0x8D8D8D;
}

// [SECTION] Edits, combo boxes and spin buttons

void TKytOffice2007Builder::Edits() {
  const C light = KytToned(0xFBF2EA);
  const C border = KytToned(0xDEC1AB), activeBorder = KytToned(0xFDEFE4);
  // Covers the whole range of edit details. The hot, selected, focused and caret entries get a
  // white fill and the lighter border; the rest get the light tone. Every entry receives fillers
  // of its own, since each descriptor is cleared separately.
  for (Integer d = teEditDontCare; d <= teEditCaret; ++d) {
    const bool active = d == teEditTextHot || d == teEditTextSelected || d == teEditTextFocused || d == teEditCaret;
    R.FEditFill[d].Fillers[gfpMain] = active ? Solid(0xFFFFFF) : Solid(light);
    Borders(R.FEditFrame[d], Solid(active ? activeBorder : border), Solid(0xFFFFFF));
  }
}

void TKytOffice2007Builder::ComboBoxes() {
  auto& fill = R.FComboboxFill;
  auto& frame = R.FComboboxFrame;
  for (Integer d : {tcComboBoxDontCare, tcComboBoxRoot}) {
    // The same index addresses both tables, so this relies on the first combo box details having
    // the same ordinals as the matching edit details. The drop-down buttons below depend on the
    // button table in the same way.
    TRenderer::CloneDescriptor(fill[d], R.FEditFill[d]);
    TRenderer::CloneDescriptor(frame[d], R.FEditFrame[d]);
    frame[d].Params[gfrpOuterBorderInnerCutType] = frame[d].Params[gfrpOuterBorderOuterCutType] = 0;
  }
  Recolor(fill[tcComboBoxRoot].Fillers[gfpMain], 0xFFFFFF);

  for (Integer d = tcDropDownButtonNormal; d <= tcDropDownButtonDisabled; ++d) {
    TRenderer::CloneDescriptor(frame[d], R.FButtonFrame[d]);
    // The Normal drop-down button takes over only the frame and stays without a fill; Hot, Pressed
    // and Disabled get the push button fill as well.
    if (d != tcDropDownButtonNormal) TRenderer::CloneDescriptor(fill[d], R.FButtonFill[d]);
    // Applied after the clone so that the cloned cut types do not win.
    BorderCutTypes(frame[d], 0);
  }
  const C border = KytToned(0xDEC1AB);
  // 14 is 15 without the bit 1, so the Normal button leaves one side open, while the other states
  // keep all four.
  Sides(frame[tcDropDownButtonNormal], 14, 14);
  // The cloned border fillers are repainted in place; calling Borders would drop the pointers
  // without releasing them. Pressed is not touched and keeps the push button border colors.
  Recolor(frame[tcDropDownButtonNormal].Fillers[sfpOuterBorder], border);
  Recolor(frame[tcDropDownButtonNormal].Fillers[sfpInnerBorder], 0xFFFFFF);
  Recolor(frame[tcDropDownButtonHot].Fillers[sfpOuterBorder], border);
  Recolor(frame[tcDropDownButtonHot].Fillers[sfpInnerBorder], 0xEBF5FF);
  Recolor(frame[tcDropDownButtonDisabled].Fillers[sfpOuterBorder], 0xE7E3E7);
  Recolor(frame[tcDropDownButtonDisabled].Fillers[sfpInnerBorder], 0xFFFFFF);
}

void TKytOffice2007Builder::Spins() {
  // Four directions with four states each, sixteen clones in all. Offsets 0 to 3 must mean Normal,
  // Hot, Pressed and Disabled in both enumerations.
  for (Integer first : {tsUpNormal, tsDownNormal, tsUpHorzNormal, tsDownHorzNormal})
    for (Integer k = 0; k < 4; ++k) TRenderer::CloneDescriptor(R.FSpinBtnFill[first + k], R.FButtonFill[tbPushButtonNormal + k]);
  for (Frame& f : R.FSpinBtnFrame) {
    f.Params[gfrpOuterBorderInnerCutType] = 0;
    f.Params[gfrpOuterBorderOuterCutType] = 0;
    f.Params[gfrpInnerBorderInnerCutType] = 0;
  }
}

// [SECTION] Scroll bars, progress bars, headers, tree views, track bars,
// status bars. Their Metallic and Black colors are the tones of the Blue ones.

void TKytOffice2007Builder::ScrollBars() {
  auto& fill = R.FScrollBarFill;
  auto& frame = R.FScrollBarFrame;
  const C outer = KytToned(0x8F6856);

  // Three bands across the button: horizontal bands for buttons and tracks
  // of a vertical bar (stacked from top to bottom), vertical ones otherwise.
  auto bands = [this](bool aHorizontalBands, const C& a, const C& mid, const C& d) {
    // The bands take 20, 60 and 20 percent. The outer two fade into and out of the middle color,
    // so no seam shows at 20 or 80.
    if (aHorizontalBands)
      return Composite({{TRect{0, 0, 100, 20}, Vert(a, mid, true)},
                        {TRect{0, 20, 100, 80}, Solid(mid)},
                        {TRect{0, 80, 100, 100}, Vert(mid, d, true)}});
    return Composite({{TRect{0, 0, 20, 100}, Horz(a, mid, true)},
                      {TRect{20, 0, 80, 100}, Solid(mid)},
                      {TRect{80, 0, 100, 100}, Horz(mid, d, true)}});
  };
  auto gradient = [this](bool aVertical, const C& a, const C& b) { return aVertical ? Vert(a, b, true) : Horz(a, b, true); };

  struct TArrow {
    Integer First;
    Byte OpenSides;
  };
  // 7, 13, 11 and 14 each lack exactly one bit of 15, so each direction leaves a different side of
  // the button open.
  for (const TArrow& arrow : {TArrow{tsArrowBtnUpNormal, 7}, TArrow{tsArrowBtnDownNormal, 13},
                              TArrow{tsArrowBtnLeftNormal, 11}, TArrow{tsArrowBtnRightNormal, 14}}) {
    // Relies on the up and down details coming before the left ones in the enumeration.
    const bool upDown = arrow.First < tsArrowBtnLeftNormal;
    for (Integer d : {arrow.First, arrow.First + 3}) {  // Normal, Disabled
      fill[d].Fillers[gfpMain] = bands(upDown, KytToned(0xBA9273), KytToned(0xC29878), KytToned(0xC8A284));
      Sides(frame[d], arrow.OpenSides, arrow.OpenSides);
      // A width of 0 goes with the null inner filler passed to Borders below.
      frame[d].Params[gfrpInnerBorderWidth] = 0;
      CutTypes(frame[d], 0);
      Borders(frame[d], Solid(outer), nullptr);
    }
    // Offsets 1 and 2 are the Hot and Pressed states. Their frames keep the default sides and
    // cuts, so a lit button has a closed border, unlike the Normal one.
    struct TLit {
      Integer Offset;
      C Band, GradientStart, GradientEnd, Line, InnerStart, InnerEnd;
    };
    for (const TLit& lit : {TLit{1, KytToned(0xE7CDB8), KytToned(0xDDBC9F), KytToned(0xEBD7C6), KytToned(0xFF7F2A),
                                 KytToned(0xEBE9E9), KytToned(0xFFFDFC)},
                            TLit{2, KytToned(0xC9A385), KytToned(0xB8906F), KytToned(0xCBA78A), KytToned(0xD35C00),
                                 KytToned(0xD9B89D), KytToned(0xEEC2A0)}}) {
      const Integer d = arrow.First + lit.Offset;
      TKytFiller* body = upDown ? Composite({{TRect{0, 0, 100, 45}, Solid(lit.Band)},
                                             {TRect{0, 45, 100, 100}, Vert(lit.GradientStart, lit.GradientEnd, true)}})
                                : Composite({{TRect{0, 0, 45, 100}, Solid(lit.Band)},
                                             {TRect{45, 0, 100, 100}, Horz(lit.GradientStart, lit.GradientEnd, true)}});
      // The two-band body is blended at equal weight with a diagonal gradient that ends in white,
      // which tints the button from its top left corner.
      fill[d].Fillers[gfpMain] = Mixed(255, body, 255, Line(lit.Line, 0xFFFFFF, {0, 0}, {100, 100}, {100, -100}));
      Borders(frame[d], Solid(outer), gradient(upDown, lit.InnerStart, lit.InnerEnd));
    }
  }

  struct TThumb {
    Integer Offset;
    Integer Split;  // percent of the first band
    C Band1Start, Band1End, Band2Start, Band2End, Outer, InnerStart, InnerEnd, SpaceStart, SpaceEnd;
  };
  // Offsets 0 to 2 have rows here; the fourth state gets space widths below but no fillers. Split
  // is where the second band starts: 45 gives bands of 0 to 45 and 45 to 100 percent.
  const TThumb thumbs[] = {
      {0, 45, KytToned(0xF7EDE5), KytToned(0xEEDCCE), KytToned(0xE3CBB8), KytToned(0xEDDCCF), KytToned(0x8F6855),
       KytToned(0xF2EFEC), KytToned(0xC3AE9C), KytToned(0xF8F4F3), KytToned(0xCABCB0)},
      {1, 40, KytToned(0xFFF7F0), KytToned(0xFCE8D8), KytToned(0xF8D7BD), KytToned(0xFBE6D6), KytToned(0xB06E3C),
       KytToned(0xFFFCFA), KytToned(0xE9CDB5), KytToned(0xFEFAF7), KytToned(0xE2C4AC)},
      {2, 40, KytToned(0xF3DBC7), KytToned(0xEBC9AE), KytToned(0xDDB08D), KytToned(0xE8C5A8), KytToned(0x8A4917),
       KytToned(0xF7E6D8), KytToned(0xCCA07E), KytToned(0xF0DECF), KytToned(0xC89C7A)},
  };
  for (Integer first : {tsThumbBtnHorzNormal, tsThumbBtnVertNormal}) {
    const bool horizontal = first == tsThumbBtnHorzNormal;  // split top and bottom
    for (Integer k = 0; k < 4; ++k) SpaceWidths(frame[first + k], 1, 1, 1, 1);
    for (const TThumb& t : thumbs) {
      const Integer d = first + t.Offset;
      fill[d].Fillers[gfpMain] =
          horizontal ? Composite({{TRect{0, 0, 100, t.Split}, Vert(t.Band1Start, t.Band1End, true)},
                                  {TRect{0, t.Split, 100, 100}, Vert(t.Band2Start, t.Band2End, true)}})
                     : Composite({{TRect{0, 0, t.Split, 100}, Horz(t.Band1Start, t.Band1End, true)},
                                  {TRect{t.Split, 0, 100, 100}, Horz(t.Band2Start, t.Band2End, true)}});
      Borders(frame[d], Solid(t.Outer), gradient(horizontal, t.InnerStart, t.InnerEnd),
              gradient(horizontal, t.SpaceStart, t.SpaceEnd));
    }
  }

  // Tracks: Normal, Hot and Disabled alike, Pressed darker.
  for (Integer first : {tsLowerTrackHorzNormal, tsUpperTrackHorzNormal, tsLowerTrackVertNormal, tsUpperTrackVertNormal}) {
    // True for the two horizontal track groups, which works only while their enumerators precede
    // the vertical ones. A horizontal track gets bands stacked from top to bottom, a vertical one
    // bands side by side.
    const bool horizontal = first < tsLowerTrackVertNormal;
    for (Integer k = 0; k < 4; ++k) {
      const Integer d = first + k;
      fill[d].Fillers[gfpMain] =
          k == 2 ? bands(horizontal, KytToned(0xDCC6B3), KytToned(0xE6D6C8), KytToned(0xEDE2D8))
                 : bands(horizontal, KytToned(0xEEE1D6), KytToned(0xF5EDE6), KytToned(0xF8F3EE));
      // 10 and 5 are complementary halves of 15: each track draws one opposite pair of sides and
      // leaves the other pair open.
      const Byte sides = horizontal ? 10 : 5;
      Sides(frame[d], sides, sides);
      frame[d].Params[gfrpInnerBorderWidth] = 0;
      Borders(frame[d], Solid(KytToned(0xE0CDBD)), nullptr);
    }
  }

  // Runs last and over the whole table, replacing the default outer border cut of 2 with 1 for
  // every scroll bar part.
  for (Frame& f : frame) f.Params[gfrpOuterBorderInnerCutX] = f.Params[gfrpOuterBorderOuterCutX] = 1;
}

void TKytOffice2007Builder::Progress() {
  auto& fill = R.FProgressFill;
  auto& frame = R.FProgressFrame;
  fill[tpBar].Fillers[gfpMain] = Vert(KytToned(0xD5CBC6), KytToned(0xEDE4E0), true);
  fill[tpBarVert].Fillers[gfpMain] = Horz(KytToned(0xD5CBC6), KytToned(0xEDE4E0), true);
  for (Integer d : {tpBar, tpBarVert}) {
    frame[d].Params[gfrpOuterBorderOuterCutX] = 1;
    frame[d].Params[gfrpOuterBorderOuterCutY] = 1;
    Borders(frame[d], Solid(KytToned(0xFFFBF8)), Solid(KytToned(0xCC976E)));
  }

  // The glossy two-part body is blended at equal weight with a gradient across the other axis, so
  // the color also changes along the bar. The vertical chunk swaps both axes.
  fill[tpChunk].Fillers[gfpMain] =
      Mixed(255,
            Composite({{kTopHalf, Vert(0x81C7AC, 0x4AAE87, true)}, {kBottomHalf, Solid(0x228E63, 0)}}),
            255, Horz(0x008000, 0xAAFFFF, true));
  fill[tpChunkVert].Fillers[gfpMain] =
      Mixed(255,
            Composite({{TRect{0, 0, 50, 100}, Horz(0x81C7AC, 0x4AAE87, true)},
                       {TRect{50, 0, 100, 100}, Solid(0x228E63, 0)}}),
            255, Vert(0x008000, 0xAAFFFF, true));
  for (Integer d : {tpChunk, tpChunkVert}) {
    // Chunks have no borders, only a one-pixel inner space on each side, which is why null is
    // passed for both border fillers below.
    frame[d].Params[gfrpOuterBorderWidth] = 0;
    frame[d].Params[gfrpInnerBorderWidth] = 0;
    SpaceWidths(frame[d], 1, 1, 1, 1);
  }
  Borders(frame[tpChunk], nullptr, nullptr, Horz(0xC4E4D7, 0xFFFFFF, true));
  Borders(frame[tpChunkVert], nullptr, nullptr, Vert(0xC4E4D7, 0xFFFFFF, true));
}

void TKytOffice2007Builder::Headers() {
  struct TState {
    C Start, End, Outer;
  };
  // The rows are Normal, Hot and Pressed and are applied to three item groups, nine entries in
  // all. The last outer color is not toned, so it is white in every scheme.
  const TState states[3] = {{KytToned(0xFDFCF9), KytToned(0xE9DBD3), KytToned(0xCEB69E)},
                            {KytToned(0xFDFCF9), KytToned(0xD2C5BC), KytToned(0xB79F87)},
                            {KytToned(0xE4E2DF), KytToned(0xD2C6BD), 0xFFFFFF}};
  for (Integer first : {thHeaderItemNormal, thHeaderItemLeftNormal, thHeaderItemRightNormal}) {
    for (Integer k = 0; k < 3; ++k) {
      const TState& s = states[k];
      Frame& f = R.FHeaderFrame[first + k];
      R.FHeaderFill[first + k].Fillers[gfpMain] = Vert(s.Start, s.End);
      Sides(f, 12, 12);
      f.Params[gfrpInnerBorderWidth] = 0;
      CutTypes(f, 0);
      Borders(f, Solid(s.Outer), nullptr);
    }
  }
}

void TKytOffice2007Builder::TreeView() {
  Frame& f = R.FTreeViewFrame[ttTreeviewDontCare];
  f.Params[gfrpInnerBorderWidth] = 0;
  f.Params[gfrpOuterBorderInnerCutType] = f.Params[gfrpOuterBorderOuterCutType] = 0;
  Borders(f, Solid(KytToned(0xDEC1AB)), Solid(0xFFFFFF));
}

void TKytOffice2007Builder::TrackBar() {
  auto& fill = R.FTrackBarFill;
  auto& frame = R.FTrackBarFrame;
  for (Integer d : {ttbTrack, ttbTrackVert}) {
    CutTypes(frame[d], 0);
    Borders(frame[d], Solid(KytToned(0xAA9787)), Solid(KytToned(0xF9F5F1)));
  }

  struct TThumb {
    Integer First;
    Byte PointedCorners;  // line cuts on the side the thumb points to
  };
  // The cut masks of opposite thumbs have no bit in common: 5 and 80 add up to 85, and so do 65
  // and 20. Each thumb thus cuts the corners that its opposite leaves whole.
  for (const TThumb& t : {TThumb{ttbThumbBottomNormal, 5}, TThumb{ttbThumbTopNormal, 80},
                          TThumb{ttbThumbLeftNormal, 65}, TThumb{ttbThumbRightNormal, 20}}) {
    // Only the first two states of each direction are filled here.
    for (Integer k = 0; k < 2; ++k) {  // Normal, Hot
      const Integer d = t.First + k;
      Fill& fl = fill[d];
      fl.Params[gflpRenderMode] = 0;
      fl.Fillers[gfpMain] = k == 0 ? Rect(KytToned(0xECC1A0), KytToned(0xE6FDF0), {50, 50}, {70, 0}, {0, 70})
                                   : Rect(0x35C2F4, 0xBCEBFC, {50, 50}, {70, 0}, {0, 70});
      fl.Fillers[gfpDeco1] = Solid(KytToned(0xA2836C));
      fl.Fillers[gfpDeco2] = Solid(KytToned(0xF6E8E3));

      Frame& f = frame[d];
      auto& p = f.Params;
      p[gfrpRenderMode] = 0;
      p[gfrpCutValueUsage] = cvuMin;
      // These numbers are percentages, not pixels, but only because the loop below sets the value
      // type of all eight cuts to vtPercent. A cut added here needs its value type there as well.
      p[gfrpOuterBorderInnerCutX] = p[gfrpOuterBorderInnerCutY] = 50;
      p[gfrpOuterBorderOuterCutX] = p[gfrpOuterBorderOuterCutY] = 40;
      p[gfrpInnerBorderOuterCutX] = p[gfrpInnerBorderOuterCutY] = 50;
      p[gfrpInnerBorderInnerCutX] = p[gfrpInnerBorderInnerCutY] = 60;
      for (TKytGradientThemeFrameParam vt :
           {gfrpOuterBorderInnerCutXValueType, gfrpOuterBorderInnerCutYValueType, gfrpOuterBorderOuterCutXValueType,
            gfrpOuterBorderOuterCutYValueType, gfrpInnerBorderOuterCutXValueType, gfrpInnerBorderOuterCutYValueType,
            gfrpInnerBorderInnerCutXValueType, gfrpInnerBorderInnerCutYValueType})
        p[vt] = vtPercent;
      BorderCutTypes(f, t.PointedCorners);
      // Hot uses one gradient for every direction. In the Normal state the top thumb runs the
      // other way, from 0xFBF2EA to 0xF8E2D1 in its Blue tones, while the other three start with
      // the darker color.
      TKytFiller* outer = nullptr;
      if (k == 1) outer = Vert(0x8BDCF9, 0xE8FAFE, true);
      else if (t.First == ttbThumbTopNormal) outer = Vert(KytToned(0xFBF2EA), KytToned(0xF8E2D1), true);
      else outer = Vert(KytToned(0xF8E2D1), KytToned(0xFBF2EA), true);
      Borders(f, outer, Solid(KytToned(0xA26E46)));
    }
  }
}

void TKytOffice2007Builder::StatusBar() {
  R.FStatusBarFill[tsPane].Fillers[gfpMain] = Composite(
      {{TRect{0, 0, 100, 30}, Vert(KytToned(0xF8DCC5), KytToned(0xF7CAA9), true)},
       {TRect{0, 30, 100, 100}, Alpha(Vert(KytToned(0xEAB690), KytToned(0xC29574), true), 0, 0)}});
  Frame& pane = R.FStatusBarFrame[tsPane];
  // The outer border is drawn on two sides (bits 1 and 2), the inner one only on the side of bit
  // 1.
  Sides(pane, 3, 1);
  CutTypes(pane, 0);
  Borders(pane, Solid(KytToned(0xB07D56)), Solid(KytToned(0xF3DCCA)));

  // The gripper uses two fillers, a dark main one and a light one in the first decoration slot;
  // its parameters stay at the defaults.
  Fill& gripper = R.FStatusBarFill[tsGripper];
  gripper.Fillers[gfpMain] = Solid(KytToned(0x805D45));
  gripper.Fillers[gfpDeco1] = Solid(KytToned(0xE8C9B1));
}

}  // namespace kyt

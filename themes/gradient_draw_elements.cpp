// The DrawElement family of the gradient renderer: each element type adjusts
// the caller's rectangle to its work rectangle, paints the detail's fill and
// frame descriptors through DrawGradientFramedFigure and adds its glyphs.
// Every element but the tree view raises OnDrawElement first; explorer bars,
// tool tips and list views are not supported and raise an exception.
#include "platform/gdi/draw.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "themes/gradient_draw_support.h"
#include "themes/gradient_renderer.h"
#include "themes/theme_services.h"

namespace kyt {

namespace {

using R_ = TKytBaseGradientThemeRenderer;

// Both bounds count as inside. Callers name the first and last detail of a run, so the tests hold
// only while the enumerators between them stay in order.
bool InRange(Integer v, Integer aLo, Integer aHi) { return v >= aLo && v <= aHi; }

// Right and bottom edges moved in by one: the frames paint their right and
// bottom edges inclusively.
TRect InclusiveEdges(const TRect& R) { return {R.Left, R.Top, R.Right - 1, R.Bottom - 1}; }

// The default stands in only for a missing filler; a filler that exists supplies its first color.
TColor FixedColor0(TKytFiller* aFiller, TColor aDefault) {
  return aFiller ? static_cast<TColor>(aFiller->FixedColors(0)) : aDefault;
}

// Takes the renderer so that the message carries the name the actual class answers. It never
// returns, so callers need nothing after it.
[[noreturn]] void Unsupported(const TKytThemeRenderer& aRenderer, const char* aDetailType) {
  throw Exception(Format(u"The element %s is not supported by current renderer (%s)",
                         {Utf8ToKyt(aDetailType), aRenderer.GetThemeRendererName()}));
}

// Raises OnDrawElement; true when the handler took the drawing over.
template <typename TDetail>
bool RaiseDrawElement(TKytBaseGradientThemeRenderer& aRenderer, HDC DC, TThemedElement aElement, TDetail aDetail,
                      const TRect& R, const TRect* ClipRect) {
  const TKytThemesOnDrawElement& handler = aRenderer.OnDrawElement();
  if (!handler) return false;
  // Starts false, so when a handler leaves the flag alone its drawing is followed by the normal
  // painting.
  bool exitPainter = false;
  // The type infos travel with the two values, so one event signature serves every detail type and
  // a handler can tell them apart. R and ClipRect are the caller's own, before any adjustment.
  handler(&aRenderer, DC, &TypeInfo<TThemedElement>(), &TypeInfo<TDetail>(), aElement, aDetail, R, ClipRect,
          exitPainter);
  return exitPainter;
}

}  // namespace

// [SECTION] Overloads without clip rectangle

void R_::DrawElement(HDC DC, TThemedButton Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
// These overloads do no work of their own: the one with the clip rectangle raises the event and
// paints.
void R_::DrawElement(HDC DC, TThemedComboBox Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedEdit Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedExplorerBar Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedProgress Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedScrollBar Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedSpin Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedStatus Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedTab Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedToolBar Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedToolTip Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedTrackBar Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedWindow Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedListview Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedHeader Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }
void R_::DrawElement(HDC DC, TThemedTreeview Detail, const TRect& R) { DrawElement(DC, Detail, R, nullptr); }

// [SECTION] Any element by its details record

void R_::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect*) {
  // The ordinal counts within the element's own detail enumeration, so it means something only
  // together with Details.Element, which picks the cast.
  const Integer d = TKytThemeServices::GetDetailOrd(Details);
  switch (Details.Element) {
    case teButton: DrawElement(DC, static_cast<TThemedButton>(d), R); break;
    case teComboBox: DrawElement(DC, static_cast<TThemedComboBox>(d), R); break;
    case teEdit: DrawElement(DC, static_cast<TThemedEdit>(d), R); break;
    case teHeader: DrawElement(DC, static_cast<TThemedHeader>(d), R); break;
    case teProgress: DrawElement(DC, static_cast<TThemedProgress>(d), R); break;
    case teScrollBar: DrawElement(DC, static_cast<TThemedScrollBar>(d), R); break;
    case teSpin: DrawElement(DC, static_cast<TThemedSpin>(d), R); break;
    case teStatus: DrawElement(DC, static_cast<TThemedStatus>(d), R); break;
    case teTab: DrawElement(DC, static_cast<TThemedTab>(d), R); break;
    case teToolBar: DrawElement(DC, static_cast<TThemedToolBar>(d), R); break;
    case teTrackBar: DrawElement(DC, static_cast<TThemedTrackBar>(d), R); break;
    case teTreeview: DrawElement(DC, static_cast<TThemedTreeview>(d), R); break;
    case teWindow:
      // Of the window parts only the small close button goes on; for the others no event is raised
      // on this path.
      if (Details.Part == kWindowSmallCloseButtonPart) DrawElement(DC, static_cast<TThemedWindow>(d), R);
      break;
    // Elements without a case are passed over silently. Explorer bars, list views and tool tips
    // therefore draw nothing on this path, while their typed overloads raise the exception.
    default: break;
  }
}

// [SECTION] Unsupported and empty elements

void R_::DrawElement(HDC, TThemedExplorerBar, const TRect&, const TRect*) { Unsupported(*this, "TThemedExplorerBar"); }
void R_::DrawElement(HDC, TThemedToolTip, const TRect&, const TRect*) { Unsupported(*this, "TThemedToolTip"); }
void R_::DrawElement(HDC, TThemedListview, const TRect&, const TRect*) { Unsupported(*this, "TThemedListview"); }

void R_::DrawElement(HDC DC, TThemedWindow Detail, const TRect& R, const TRect* ClipRect) {
  // The handler's answer is dropped because no painting follows that it could suppress.
  RaiseDrawElement(*this, DC, teWindow, Detail, R, ClipRect);
}

// [SECTION] Buttons, check boxes, radio buttons and group boxes

void R_::DrawElement(HDC DC, TThemedButton Detail, const TRect& R, const TRect* ClipRect) {
  // An empty or inverted rectangle ends the call before the event, so a handler is never asked to
  // draw a button without area.
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  if (RaiseDrawElement(*this, DC, teButton, Detail, R, ClipRect)) return;
  // Declared after the event, so a handler runs before this object exists and gets ClipRect only
  // as an argument.
  TDCClipSaver clip(DC, ClipRect);
  TRect w = R;
  // Details before the first radio button lose a pixel on every side. A 20 x 20 rectangle at the
  // origin becomes (1, 1, 19, 19), then (1, 1, 18, 18) with inclusive edges; a radio button of
  // that size works on (0, 0, 19, 19).
  if (Detail < tbRadioButtonUncheckedNormal) InflateRect(w, -1, -1);
  w = InclusiveEdges(w);
  TRect contents = w;
  if (InRange(Detail, tbRadioButtonUncheckedNormal, tbRadioButtonCheckedDisabled)) {
    DrawGradientFramedFigure(DC, nullptr, w, contents, ClipRect, FButtonFrame[Detail], FButtonFill[Detail],
                             FCFrame.get(), FCircle.get(), FPixelFormat);
  } else if (InRange(Detail, tbPushButtonNormal, tbPushButtonDefaulted) ||
             InRange(Detail, tbCheckBoxUncheckedNormal, tbCheckBoxMixedDisabled)) {
    DrawGradientFramedFigure(DC, nullptr, w, contents, ClipRect, FButtonFrame[Detail], FButtonFill[Detail],
                             FRFrame.get(), FCCRectangle.get(), FPixelFormat);
  } else if (InRange(Detail, tbGroupBoxNormal, tbGroupBoxDisabled)) {
    // A group box gets a frame but no fill, so what is already inside it stays.
    DrawSimpleFrame(DC, nullptr, FButtonFrame[Detail], ClipRect, contents, w);
  }
  // The mark comes last so that the fill does not cover it. The check box range runs from checked
  // through mixed, so mixed boxes get a mark too.
  if (InRange(Detail, tbRadioButtonCheckedNormal, tbRadioButtonCheckedDisabled) ||
      InRange(Detail, tbCheckBoxCheckedNormal, tbCheckBoxMixedDisabled))
    DrawCheckMark(DC, contents, Detail);
}

// [SECTION] Toolbars

void R_::DrawElement(HDC DC, TThemedToolBar Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teToolBar, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect w = InclusiveEdges(R);
  // Gives back the column removed just above: with R.Right 24 the edge goes to 23 and returns to
  // 24, so the inclusive frame reaches one column past R.
  if (InRange(Detail, ttbSplitButtonNormal, ttbSplitButtonCheckedHot)) w.Right += 1;
  Integer d = Detail;
  // All states of a separator share the descriptors of its first state. Only the table index d
  // changes; Detail keeps the real state for the arrow tests below.
  if (InRange(d, ttbSeparatorNormal, ttbSeparatorCheckedHot)) d = ttbSeparatorNormal;
  if (InRange(d, ttbSeparatorVertNormal, ttbSeparatorVertCheckedHot)) d = ttbSeparatorVertNormal;
  TRect contents;
  DrawGradientFramedFigure(DC, nullptr, w, contents, ClipRect, FToolbarFrame[d], FToolbarFill[d], FRFrame.get(),
                           FCCRectangle.get(), FPixelFormat);
  if (InRange(Detail, ttbDropDownButtonNormal, ttbDropDownButtonPressed) ||
      InRange(Detail, ttbSplitButtonDropDownNormal, ttbSplitButtonDropDownPressed))
    DrawArrow(DC, w, tdDown, true, true);
  else if (Detail == ttbDropDownButtonDisabled || Detail == ttbSplitButtonDropDownDisabled)
    DrawArrow(DC, w, tdDown, true, false);
}

// [SECTION] Combo boxes, edits and headers

void R_::DrawElement(HDC DC, TThemedComboBox Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teComboBox, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect w = InclusiveEdges(R);
  const bool button = InRange(Detail, tcDropDownButtonNormal, tcDropDownButtonDisabled);
  // Puts the button's frame just outside R on all four sides: (0, 0, 17, 21) becomes (0, 0, 16,
  // 20) and then (-1, -1, 17, 21), whose right and bottom edges are painted inclusively.
  if (button) InflateRect(w, 1, 1);
  TRect contents;
  DrawGradientFramedFigure(DC, nullptr, w, contents, ClipRect, FComboboxFrame[Detail], FComboboxFill[Detail],
                           FRFrame.get(), FCCRectangle.get(), FPixelFormat);
  if (button) DrawArrow(DC, w, tdDown, Detail != tcDropDownButtonNormal, Detail != tcDropDownButtonDisabled);
}

void R_::DrawElement(HDC DC, TThemedEdit Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teEdit, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect contents;
  // The call needs a contents rectangle to write to, but an edit has no glyph to place in it.
  DrawGradientFramedFigure(DC, nullptr, InclusiveEdges(R), contents, ClipRect, FEditFrame[Detail], FEditFill[Detail],
                           FRFrame.get(), FCCRectangle.get(), FPixelFormat);
}

void R_::DrawElement(HDC DC, TThemedHeader Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teHeader, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect contents;
  DrawGradientFramedFigure(DC, nullptr, InclusiveEdges(R), contents, ClipRect, FHeaderFrame[Detail],
                           FHeaderFill[Detail], FRFrame.get(), FCCRectangle.get(), FPixelFormat);
}

// [SECTION] Spin buttons and scroll bars

void R_::DrawElement(HDC DC, TThemedSpin Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teSpin, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect w = R;
  // For R = (0, 0, 16, 10) this gives (-1, -1, 16, 11), and (-1, -1, 16, 10) for a down button, so
  // the frame lies around R rather than inside it.
  InflateRect(w, 1, 1);
  w.Right -= 1;
  if (InRange(Detail, tsDownNormal, tsDownDisabled)) w.Bottom -= 1;
  TRect contents;
  DrawGradientFramedFigure(DC, nullptr, w, contents, ClipRect, FSpinBtnFrame[Detail], FSpinBtnFill[Detail],
                           FRFrame.get(), FCCRectangle.get(), FPixelFormat);
  if (Detail < tsUpNormal) return;
  // Four details per button: Normal, Hot, Pressed, Disabled.
  static constexpr TKytDirection kDirections[4] = {tdUp, tdDown, tdRight, tdLeft};
  // With k = 5 the direction is 5 / 4 = 1, down, and the state 5 % 4 = 1, hot. State 3 is the
  // disabled one and turns the last argument false. The arrow is placed in the caller's R, not in
  // the enlarged w.
  const Integer k = Detail - tsUpNormal;
  DrawArrow(DC, R, kDirections[k / 4], false, k % 4 != 3);
}

void R_::DrawElement(HDC DC, TThemedScrollBar Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teScrollBar, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect contents;
  DrawGradientFramedFigure(DC, nullptr, InclusiveEdges(R), contents, ClipRect, FScrollBarFrame[Detail],
                           FScrollBarFill[Detail], FRFrame.get(), FCCRectangle.get(), FPixelFormat);
  const bool arrow = InRange(Detail, tsArrowBtnUpNormal, tsArrowBtnRightDisabled);
  // Meaningful only when arrow is true; for other details it may be negative, so each use is
  // guarded by that flag.
  const Integer k = Detail - tsArrowBtnUpNormal;  // four details per arrow button
  TRect g = contents;
  // The extra pixel can make the resting arrow smaller than the hot or pressed one. Contents of
  // (0, 0, 17, 17) leave 11 x 11 pixels and l = 2 when normal, but 13 x 13 and l = 3 when hot.
  if (arrow && (k % 4 == 0 || k % 4 == 3)) InflateRect(g, -1, -1);  // Normal and Disabled
  InflateRect(g, -2, -2);
  if (arrow) {
    // The shorter side sets the size, so the arrow keeps its proportions in a stretched button.
    // With l = 2 around (8, 8), an up or down arrow gets (4, 6, 12, 10), twice as wide as high;
    // left and right arrows get the reverse.
    const Integer m = std::min(g.Right - g.Left, g.Bottom - g.Top);
    const Integer l = m / 4;
    const TPoint p{(g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2};
    const bool vertical = Detail <= tsArrowBtnDownDisabled;
    g = vertical ? TRect{p.X - 2 * l, p.Y - l, p.X + 2 * l, p.Y + l} : TRect{p.X - l, p.Y - 2 * l, p.X + l, p.Y + 2 * l};
    static constexpr TKytDirection kDirections[4] = {tdUp, tdDown, tdLeft, tdRight};
    // Only the disabled state is told apart here; hot and pressed arrows are drawn as btnsNormal.
    DrawGradientArrow(DC, g, kDirections[k / 4], k % 4 == 3 ? btnsDisabled : btnsNormal);
  }
  // Runs for every detail. For one that is no arrow button, g is the contents less two pixels on
  // each side.
  DrawScrollThumbGripper(DC, g, Detail);
}

// [SECTION] Status bars and progress bars

void R_::DrawElement(HDC DC, TThemedStatus Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teStatus, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect contents;
  if (Detail == tsPane || Detail == tsGripperPane) {
    TRect w = R;
    // Both panes end on the same bottom row: for R = (0, 0, 100, 20) a plain pane works on (0, 0,
    // 99, 19) and a gripper pane on (0, 1, 100, 19).
    if (Detail == tsPane)
      w = InclusiveEdges(R);
    else
      InflateRect(w, 0, -1);
    DrawGradientFramedFigure(DC, nullptr, w, contents, ClipRect, FStatusBarFrame[Detail], FStatusBarFill[Detail],
                             FRFrame.get(), FCCRectangle.get(), FPixelFormat);
  } else if (Detail == tsGripper) {
    // Six dots forming a triangle in the bottom-right corner, each a light
    // dot with a dark one a pixel up and to the left.
    TRect w = R;
    // Together these steps set the corner dot's origin to (R.Right - 4, R.Bottom - 3).
    w.Right -= 2;
    w.Bottom -= 2;
    InflateRect(w, -1, -1);
    OffsetRect(w, -1, 0);
    const auto& fill = FStatusBarFill[tsGripper];
    HBRUSH dark = CreateSolidBrush(FixedColor0(fill.Fillers[gfpMain], static_cast<TColor>(0x805D45)));
    HBRUSH light = CreateSolidBrush(FixedColor0(fill.Fillers[gfpDeco1], static_cast<TColor>(0xE8C9B1)));
    for (Integer i = 0; i <= 2; ++i) {
      for (Integer j = i; j <= 2; ++j) {
        // Column i, counted from the right, holds 3 - i dots, which makes 3 + 2 + 1 = 6. With the
        // corner at (96, 17), x takes 96, 92 and 88, and y takes 9, 13 and 17; the leftmost column
        // has only the bottom dot.
        const Integer x = w.Right - 4 * i, y = w.Bottom + 4 * j - 8;
        const TRect l{x + 1, y + 1, x + 3, y + 3}, d{x, y, x + 2, y + 2};
        // Light goes first because the two squares share the pixel (x + 1, y + 1), which must end
        // up dark.
        FillRect(DC, &l, light);
        FillRect(DC, &d, dark);
      }
    }
    DeleteObject(dark);
    DeleteObject(light);
  }
}

void R_::DrawElement(HDC DC, TThemedProgress Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teProgress, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect w = InclusiveEdges(R);
  if (Detail == tpChunk) {
    // A chunk gets a gap around it: (0, 0, 10, 16) ends as (2, 2, 7, 13). The vertical chunk does
    // the same with the axes exchanged.
    w.Right -= 1;
    InflateRect(w, -1, -2);
    w.Left += 1;
    // Chunks up to five pixels wide have nothing left after the insets: width 5 gives Left 2 and
    // Right 2, while width 6 gives 2 and 3.
    if (w.Left >= w.Right) return;
  } else if (Detail == tpChunkVert) {
    w.Bottom -= 1;
    InflateRect(w, -2, -1);
    w.Top += 1;
    if (w.Top >= w.Bottom) return;
  }
  // Details ordered before tpBar paint nothing, though their event has been raised by now.
  if (Detail < tpBar) return;
  TRect contents;
  DrawGradientFramedFigure(DC, nullptr, w, contents, ClipRect, FProgressFrame[Detail], FProgressFill[Detail],
                           FRFrame.get(), FCCRectangle.get(), FPixelFormat);
}

// [SECTION] Track bars

void R_::DrawElement(HDC DC, TThemedTrackBar Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teTrackBar, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  TRect w = R;
  InflateRect(w, -1, -1);
  const bool sideThumb = InRange(Detail, ttbThumbLeftNormal, ttbThumbRightDisabled);
  const bool endThumb = InRange(Detail, ttbThumbBottomNormal, ttbThumbTopDisabled);
  if (sideThumb) {
    InflateRect(w, -1, 0);
    // An even difference between the edges gives the grip line an exact middle row.
    if ((w.Bottom - w.Top) % 2 != 0) w.Bottom -= 1;
  } else if (endThumb) {
    InflateRect(w, 0, -1);
    if ((w.Right - w.Left) % 2 != 0) {
      // Net effect: the left edge moves out by one and the right edge stays. Edges 1 and 10 become
      // 0 and 10, with the middle at 5.
      w.Right += 1;
      OffsetRect(w, -1, 0);
    }
  }
  TRect c;
  DrawGradientFramedFigure(DC, nullptr, w, c, ClipRect, FTrackBarFrame[Detail], FTrackBarFill[Detail], FRFrame.get(),
                           FCCRectangle.get(), FPixelFormat);
  if (!sideThumb && !endThumb) return;
  // A grip line pair across the thumb: the first line in the first
  // decoration color, the second one pixel further in the second one.
  TPoint a, b, step;
  if (endThumb) {
    // The line covers the middle half of the thumb's height. Contents (2, 2, 10, 18) give x = 6
    // and d = 4, so it runs from y = 6 to 14; a top thumb shifts it by 2, to 8 and 16. The end
    // point itself is not painted.
    const Integer x = (c.Left + c.Right) / 2, d = (c.Bottom - c.Top) / 4;
    const Integer shift = Detail >= ttbThumbTopNormal ? d / 2 : 0;
    a = {x, c.Top + d + shift};
    b = {x, c.Bottom - d + shift};
    step = {1, 0};
  } else {
    const Integer y = (c.Top + c.Bottom) / 2, d = (c.Right - c.Left) / 4;
    // Only side thumbs get here, so the single comparison is enough to pick the left ones.
    const Integer shift = Detail <= ttbThumbLeftDisabled ? d / 2 : 0;
    a = {c.Left + d + shift, y};
    b = {c.Right - d + shift, y};
    step = {0, 1};
  }
  const auto& fill = FTrackBarFill[Detail];
  for (Integer i = 0; i < 2; ++i) {
    TKytFiller* f = fill.Fillers[i == 0 ? gfpDeco1 : gfpDeco2];
    // A missing decoration filler drops only its own line; the other is still drawn.
    if (!f) continue;
    gradient_draw::TGlyphPen pen(DC, static_cast<TColor>(f->FixedColors(0)));
    pen.Line(a.X + i * step.X, a.Y + i * step.Y, b.X + i * step.X, b.Y + i * step.Y);
  }
}

// [SECTION] Tabs

void R_::DrawElement(HDC DC, TThemedTab Detail, const TRect& R, const TRect* ClipRect) {
  if (RaiseDrawElement(*this, DC, teTab, Detail, R, ClipRect)) return;
  TDCClipSaver clip(DC, ClipRect);
  if (Detail == ttTopTabItemNormal) {
    TKytFiller* root = FTabFill[ttTabRoot].Fillers[gfpMain];
    // The root color is used only when the pane has a main filler as well; otherwise the fixed
    // color applies. A normal tab is this flat fill alone, with no frame and no cache entry.
    const bool themed = FTabFill[ttPane].Fillers[gfpMain] && root;
    HBRUSH brush = CreateSolidBrush(themed ? static_cast<TColor>(root->FixedColors(0)) : static_cast<TColor>(0xF6E8DE));
    FillRect(DC, &R, brush);
    DeleteObject(brush);
    return;
  }
  TRect w = R;
  // Only the right edge is made inclusive. The bottom stays at R.Bottom, so the figure also paints
  // that row, which is why the copies below are height + 1 rows high.
  w.Right -= 1;
  const Integer width = R.Right - R.Left, height = R.Bottom - R.Top;
  // Panes are drawn directly each time, and an empty rectangle never reaches the bitmap code.
  const bool cached = Detail != ttPane && FUseCache && width > 0 && height > 0;
  TBitmap* bmp = nullptr;
  HDC target = DC;
  if (cached) {
    const TKytString key = Signature(ThemeServices()->GetElementDetails(Detail), R);
    if (TBitmap* hit = FindCachedBitmap(key)) {
      gradient_draw::CopyBitmapTo(DC, hit, R.Left, R.Top, width, height + 1);
      return;
    }
    // The drawing goes into a bitmap that first receives the pixels under
    // it, then is kept for the next drawing of this size and state. The
    // figure on the work rectangle covers R's columns and its rows down to
    // R.Bottom included (the row the same tab paints without the cache), so
    // that block is captured and copied back; the bitmap's extra column
    // holds nothing captured.
    auto fresh = std::make_unique<TBitmap>();
    fresh->SetPixelFormat(FPixelFormat);
    fresh->SetAlphaFormat(afDefined);
    fresh->SetSize(width + 1, height + 1);
    BitBlt(fresh->Canvas()->Handle(), 0, 0, width, height + 1, DC, R.Left, R.Top, SRCCOPY);
    // The cache takes ownership; bmp is a plain pointer, used only until the end of this call.
    bmp = AddCachedBitmap(key, std::move(fresh));
    // Moves the work rectangle to the bitmap's origin. For R = (50, 10, 110, 30), w goes from (50,
    // 10, 109, 30) to (0, 0, 59, 20), inside a bitmap of 61 x 21.
    OffsetRect(w, -R.Left, -R.Top);
    target = nullptr;
  }
  TRect contents;
  if (Detail == ttPane) {
    // The frame has to come first: it supplies the contents rectangle that the brush then fills.
    DrawSimpleFrame(DC, nullptr, FTabFrame[ttPane], ClipRect, contents, w);
    HBRUSH brush = CreateSolidBrush(FixedColor0(FTabFill[ttPane].Fillers[gfpMain], static_cast<TColor>(0xF0CAA6)));
    FillRect(DC, &contents, brush);
    DeleteObject(brush);
  } else if (InRange(Detail, ttTopTabItemHot, ttTopTabItemFocused)) {
    // Into the device context, or once into the cache bitmap.
    DrawGradientFramedFigure(target, bmp, w, contents, target ? ClipRect : nullptr, FTabFrame[Detail],
                             FTabFill[Detail], FRFrame.get(), FCCRectangle.get(), FPixelFormat);
  }
  // Reached with a bitmap only after a cache miss; this puts the new drawing on the screen block
  // it was captured from.
  if (bmp) gradient_draw::CopyBitmapTo(DC, bmp, R.Left, R.Top, width, height + 1);
}

// [SECTION] Tree views

void R_::DrawElement(HDC DC, TThemedTreeview Detail, const TRect& R, const TRect* ClipRect) {
  TDCClipSaver clip(DC, ClipRect);
  if (Detail == ttTreeviewDontCare) {
    TRect contents;
    DrawSimpleFrame(DC, nullptr, FTreeViewFrame[ttTreeviewDontCare], ClipRect, contents, R);
  } else if (Detail == ttGlyphClosed || Detail == ttGlyphOpened) {
    // The expand glyphs use these fixed colors and read nothing from the theme's descriptor
    // tables.
    const TColor frame = 0xF0E2D5, fill1 = 0x766555, fill2 = 0x745D4B, shadow = 0xC9BEB6;
    if (Detail == ttGlyphClosed)
      DrawPlus(DC, R, frame, fill1, fill2, shadow, true);
    else
      DrawMinus(DC, R, frame, fill1, fill2, shadow, true);
  }
}

}  // namespace kyt

// Painting, hit testing, link rectangles and message routing of the render.
#include <algorithm>
#include <climits>

#include "graphics/color_utils.h"
#include "graphics/drawing.h"
#include "controls/bevel.h"
#include "html/html_render.h"
#include "platform/gdi/edges.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/messages.h"
#include "themes/theme_services.h"

namespace kyt {

namespace {

constexpr Integer kBulletMargin = 5;
// Drawing positions are kept well inside 32 bits.
constexpr Int64 kMaxCoord = 1 << 28;

Integer Coord(Int64 V) { return static_cast<Integer>(std::clamp<Int64>(V, -kMaxCoord, kMaxCoord)); }

TKytHTMLItem* ItemOf(TKytBiDynNode* Node) { return static_cast<TKytHTMLItem*>(Node->item); }

// The x where a line starts: the indent when left-aligned; centered and
// right-aligned lines ignore it. Width is the room the line has.
Int64 LineStart(const TKytHTMLBreakItem& Line, Int64 Width) {
  Int64 w = std::max<Int64>(Width, Line.FWidth);
  switch (Line.Alignment()) {
    case 1:
      return (w - 1 - Line.FWidth) / 2;
    case 2:
      return w - Line.FWidth - 1;
    default:
      return Line.FIndent;
  }
}

TKytString ListNumber(const TKytHTMLBreakItem& Item) { return IntToStr(Item.FListItemN) + u"."; }

// Sets a canvas font to an item's face, height and style.
void SetCanvasFont(TCanvas& Canvas, const TKytString& Face, Integer Height, TFontStyles Style) {
  TFont& f = *Canvas.Font();
  if (f.Name() != Face) f.SetName(Face);
  Height = std::clamp(Height, -512, 512);
  if (f.Height() != Height) f.SetHeight(Height);
  if (f.Style() != Style) f.SetStyle(Style);
}

}  // namespace

TColor AdjustColor(TColor Color, TColor BkColor) {
  // The lightness of the hue-lightness-saturation form, rounded as that
  // conversion rounds it.
  const Integer lightness = (KytRGBtoHLS(ColorToRGB(BkColor)) >> 8) & 0xFF;
  return lightness > 160 ? KytColorDarker(Color, 50) : KytColorLighter(Color, 50);
}

// [SECTION] Painting

namespace {

// The colors a paint was asked for: with UseOverColors the four given colors
// replace the document's for items outside a color-setting font tag;
// AdjustFrom (clNone: none) is the background text colors are adjusted to.
struct TPaintColors {
  bool UseOverColors;
  TColor Color, BkColor, SelColor, SelBkColor, AdjustFrom;
};

// A hosted control and where the walk found its item, in the coordinates
// of its new parent.
struct TControlPlacement {
  TControl* Control;
  Integer Left, Top;
};

// One paint of a laid-out document: walks its lines from the top and hands
// every item to the painter of its kind. Painters draw on the surface from
// the layout, the document's state and the colors; they change nothing
// else. The controls the walk meets are collected for placement.
class THTMLPainter {
 public:
  THTMLPainter(TKytHTMLRender& Render, TKytHTMLData& Data, TCanvas& Surface, TPoint Origin, TPoint SrcPoint,
               TPoint Corner, Integer Width, Integer Height, const TPaintColors& Colors)
      : FRender(Render), FData(Data), FSurface(Surface), FOrigin(Origin), FSrc(SrcPoint), FCorner(Corner),
        FWidth(Width), FHeight(Height), FColors(Colors), FSavedBrush(Surface.Brush()->Color()) {}

  void Run(std::vector<TControlPlacement>& Placements);

 private:
  // Surface coordinates of a document position.
  Integer Sx(Int64 X) const { return Coord(FOrigin.X + X - FSrc.X); }
  Integer Sy(Int64 Y) const { return Coord(FOrigin.Y + Y - FSrc.Y); }
  TColor Adjust(TColor C) const { return FColors.AdjustFrom == clNone ? C : AdjustColor(C, FColors.AdjustFrom); }
  bool OverColors(const TKytHTMLItem& Item) const { return FColors.UseOverColors && Item.FFntCnt == 0; }
  // The line's base line, raised for superscript and lowered for subscript.
  Int64 TextY(TKytHTMLItem& Item) const;
  Int64 LineBottomWithGap() const { return FY + FLineHeight + static_cast<Int64>(FData.FLineGap); }

  // False when the line starts below the rectangle: painting stops.
  bool StartLine(TKytHTMLBreakItem& Line);
  void PaintListMark(TKytHTMLBreakItem& Line);
  void PaintText(TKytHTMLItem& Item);
  void PaintImage(TKytHTMLItem& Item);
  void PaintRule(TKytHTMLItem& Item);
  void PaintInput(TKytHTMLItem& Item);
  void FindControlPlace(TKytHTMLItem& Item, std::vector<TControlPlacement>& Placements);

  TKytHTMLRender& FRender;
  TKytHTMLData& FData;
  TCanvas& FSurface;
  const TPoint FOrigin;  // where the document's (0, 0) lands on the surface
  const TPoint FSrc;     // the document point shown at the rectangle's corner
  const TPoint FCorner;  // the rectangle's corner on the target canvas
  const Integer FWidth, FHeight;
  const TPaintColors FColors;
  const TColor FSavedBrush;

  Int64 FX = 0, FY = 0, FLineWidth = 0;
  Integer FLineHeight = 0, FBaseLine = 0;
  bool FFirstLine = true;
};

Int64 THTMLPainter::TextY(TKytHTMLItem& Item) const {
  Int64 ty = FY + FLineHeight - FBaseLine;
  Integer bl = 0;
  if (Item.IsSuper()) ty -= Item.GetHeight(bl) / 2;
  else if (Item.IsSub()) ty += Item.GetHeight(bl) / 4;
  return ty;
}

void THTMLPainter::Run(std::vector<TControlPlacement>& Placements) {
  TKytList& list = *FData.FArray;
  TKytBufferNode cursor;
  for (list.FirstNode(cursor); !list.EOFBuffer(cursor); list.NextNode(cursor)) {
    auto* item = static_cast<TKytHTMLItem*>(list.GetItem(cursor));
    if (item->IsBreak()) {
      auto* line = static_cast<TKytHTMLBreakItem*>(item);
      if (!StartLine(*line)) break;
      if (line->FItemType == hitLI) PaintListMark(*line);
      continue;
    }
    switch (item->FItemType) {
      case hitChar:
      case hitVar:
        PaintText(*item);
        break;
      case hitIndent:
        if (item->FBoolState & flAbsInd) FX = item->FWidth;
        else FX += item->FWidth;
        break;
      case hitBitmap:
        PaintImage(*item);
        break;
      case hitHR:
        PaintRule(*item);
        break;
      case hitInput:
        PaintInput(*item);
        break;
      case hitControl:
        FindControlPlace(*item, Placements);
        break;
      default:
        break;
    }
  }
}

bool THTMLPainter::StartLine(TKytHTMLBreakItem& Line) {
  if (!FFirstLine) FY += FLineHeight;
  FFirstLine = false;
  if (FY > static_cast<Int64>(FHeight) + 1 + FSrc.Y) return false;
  FLineHeight = Line.FHeight;
  FBaseLine = Line.BaseLine();
  FLineWidth = std::max<Int64>(static_cast<Int64>(FWidth) + 1, Line.FWidth);
  FX = LineStart(Line, static_cast<Int64>(FWidth) + 1);
  return true;
}

void THTMLPainter::PaintListMark(TKytHTMLBreakItem& Line) {
  if (Line.FListItemN < 1) {
    // A bullet in the indentation.
    Integer s = Line.GetWidth();
    Int64 top = ((FLineHeight - FBaseLine) - s) / 2 + FY + FBaseLine;
    TRect box{Sx(FX - s - 1 - kBulletMargin), Sy(top), Sx(FX - 1 - kBulletMargin), Sy(top + s)};
    FSurface.Brush()->SetColor(OverColors(Line) ? FColors.Color : Line.FontColor);
    FSurface.Ellipse(box);
    return;
  }
  // A number at the start of the line, pushing its text right.
  TKytString number = ListNumber(Line);
  SetCanvasFont(FSurface, Line.FFontRef, Line.EffectiveFontHeight(), Line.FontStyle);
  FSurface.Font()->SetColor(Line.FontColor);
  FSurface.Brush()->SetColor(FSavedBrush);
  FSurface.TextOut(Sx(FX), Sy(TextY(Line)), number);
  FX += FSurface.TextWidth(number);
}

void THTMLPainter::PaintText(TKytHTMLItem& Item) {
  const bool selected = &Item == FData.FSelectedItem;
  const bool over = OverColors(Item);
  TColor bk = selected ? (FColors.UseOverColors ? FColors.SelBkColor : FData.FHighlightBgColor)
                       : (over ? FColors.BkColor : Item.FontBgColor);
  if (bk == clNone) FSurface.Brush()->SetStyle(bsClear);
  else FSurface.Brush()->SetColor(bk);
  TColor color;
  TFontStyles style = Item.FontStyle;
  if (selected) {
    color = FColors.UseOverColors ? FColors.SelColor : FData.FHighlightColor;
  } else {
    color = over ? FColors.Color : Item.FontColor;
    if (Item.IsLink()) {
      style = FData.FLinkStyle;
      color = FData.FLinkColor;
    }
  }
  SetCanvasFont(FSurface, Item.FFontRef, Item.EffectiveFontHeight(), style);
  FSurface.Font()->SetColor(Adjust(color));
  FSurface.TextOut(Sx(FX), Sy(TextY(Item)), Item.FText);
  FX += Item.FWidth;
}

void THTMLPainter::PaintImage(TKytHTMLItem& Item) {
  // The picture is asked for on every paint.
  TPicture picture;
  FRender.TriggerImageNeededEvent(Item.FText, &picture);
  if (TGraphic* graphic = picture.Graphic()) {
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    if (bitmap && Item.FTransparent && bitmap->Height() > 0) {
      TColor transparent = bitmap->Canvas()->Pixel(0, bitmap->Height() - 1);
      KytDrawTransparentBitmapEx(FSurface.Handle(), bitmap->Handle(), Sx(FX), Sy(FY + FData.FLineGap),
                                 TRect{0, 0, Item.FWidth, Coord(static_cast<Int64>(Item.FHeight) - FData.FLineGap)},
                                 transparent);
    } else {
      Int64 bottom = LineBottomWithGap();
      FSurface.StretchDraw(TRect{Sx(FX), Sy(bottom - Item.FHeight), Sx(FX + Item.FWidth), Sy(bottom)}, graphic);
    }
  }
  FX += static_cast<Int64>(Item.FWidth) + 1;
}

void THTMLPainter::PaintRule(TKytHTMLItem& Item) {
  // Without a width the rule runs to the line's room; x stays.
  Int64 right = Item.FWidth == 0 ? FLineWidth : FX + Item.FWidth;
  Int64 top = FY + FLineHeight / 2;
  TRect r{Sx(FX), Sy(top), Sx(right), Sy(top + 2)};
  KytDrawFrame3D(&FSurface, r, bvRaised, clBtnShadow, clBtnFace, 1);
}

void THTMLPainter::PaintInput(TKytHTMLItem& Item) {
  Int64 bottom = LineBottomWithGap();
  TRect r{Sx(FX), Sy(bottom - Item.FHeight), Sx(FX + Item.FWidth), Sy(bottom)};
  if (auto* painter = static_cast<TKytHTMLInputItem&>(Item).ControlPainter()) painter->PaintTo(&FSurface, r);
  FX += Item.FWidth;
}

void THTMLPainter::FindControlPlace(TKytHTMLItem& Item, std::vector<TControlPlacement>& Placements) {
  TControl* control = static_cast<TKytHTMLControlItem&>(Item).FControl;
  if (control && !control->Visible()) {
    // Where the item is painted on the target canvas: the rectangle's
    // corner plus the document position.
    Int64 top = LineBottomWithGap() - Item.FHeight;
    Placements.push_back({control, Coord(FCorner.X + FX - FSrc.X), Coord(FCorner.Y + top - FSrc.Y)});
  }
  FX += Item.FWidth;
}

// Parents and shows the controls a paint found not yet visible: a control
// owned by a windowed control goes into its owner at its place on the
// painted canvas; otherwise into the host's parent, moved by the host's
// position. A control once visible stays where it is.
void PlaceControls(const std::vector<TControlPlacement>& Placements, TControl* Host) {
  for (const TControlPlacement& p : Placements) {
    TControl* control = p.Control;
    if (auto* owner = dynamic_cast<TWinControl*>(control->Owner())) {
      control->SetParent(owner);
      control->SetBounds(p.Left, p.Top, control->Width(), control->Height());
    } else if (Host && Host->Parent()) {
      control->SetParent(Host->Parent());
      control->SetBounds(Host->Left() + p.Left, Host->Top() + p.Top, control->Width(), control->Height());
    }
    control->SetVisible(true);
  }
}

}  // namespace

void TKytHTMLRender::DrawText(TCanvas* Canvas, TPoint SrcPoint, const TRect& R, TColor AdjustFromColor) {
  DrawTextEx(Canvas, SrcPoint, R, false, 0, 0, 0, 0, AdjustFromColor);
}

void TKytHTMLRender::DrawTextEx(TCanvas* ACanvas, TPoint ASrcPoint, const TRect& AR, bool UseOverColors, TColor AColor,
                                TColor ABkColor, TColor ASelColor, TColor ASelBkColor, TColor AAdjustFromColor) {
  if (!FData || !ACanvas) return;
  TKytHTMLData& data = *FData;
  const Integer arWidth = std::max(0, AR.Right - AR.Left), arHeight = std::max(0, AR.Bottom - AR.Top);
  // With double buffering the buffer receives the pixels under AR and the
  // drawing origin is its corner; without, the drawing origin is AR's.
  TCanvas* surface = ACanvas;
  TPoint origin{AR.Left, AR.Top};
  if (FDoubleBuffered) {
    FBitmap->SetSize(arWidth + 1, arHeight + 1);
    surface = FBitmap->Canvas();
    BitBlt(surface->Handle(), 0, 0, arWidth + 1, arHeight + 1, ACanvas->Handle(), AR.Left, AR.Top, SRCCOPY);
    surface->Brush()->SetColor(ACanvas->Brush()->Color());
    origin = TPoint{0, 0};
  }
  std::vector<TControlPlacement> placements;
  {
    THTMLPainter painter(*this, data, *surface, origin, ASrcPoint, TPoint{AR.Left, AR.Top}, arWidth, arHeight,
                         TPaintColors{UseOverColors, AColor, ABkColor, ASelColor, ASelBkColor, AAdjustFromColor});
    // The surface's state (text alignment, selections, colors) is the
    // caller's again when the walk ends.
    TDCStateSaver saved(surface->Handle());
    SetTextAlign(surface->Handle(), TA_LEFT | TA_BASELINE);
    surface->Font()->SetCharset(data.FCharset);
    data.FRect = AR;
    painter.Run(placements);
  }
  if (FDoubleBuffered)
    BitBlt(ACanvas->Handle(), AR.Left, AR.Top, arWidth + 1, arHeight + 1, surface->Handle(), 0, 0, SRCCOPY);
  PlaceControls(placements, Control());
}

// [SECTION] Check boxes and radio buttons

void TKytHTMLCheckBoxPainter::PaintTo(TCanvas* Canvas, const TRect& ARect) {
  static constexpr TThemedButton kStates[8] = {
      tbCheckBoxUncheckedNormal,    tbCheckBoxUncheckedHot,    tbCheckBoxCheckedNormal,
      tbCheckBoxCheckedHot,         tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot,
      tbRadioButtonCheckedNormal,   tbRadioButtonCheckedHot};
  if (!Canvas || !FInputItem) return;
  TKytHTMLInputItem& item = *FInputItem;
  TKytHTMLData* data = item.FOwner;
  const bool radio = item.FInputType == itRadioButton;
  TKytThemeServices* services = KytThemeServices();
  if (services && services->ThemesEnabled(ttmPlatform)) {
    Integer index = (data && data->FActiveItem == &item ? 1 : 0) + (item.FChecked ? 2 : 0) + (radio ? 4 : 0);
    services->DrawElement(ttmPlatform, Canvas->Handle(), kStates[index], ARect, nullptr);
  } else if (ARect.Right > ARect.Left && ARect.Bottom > ARect.Top) {
    TBitmap bitmap(ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
    TRect r{0, 0, bitmap.Width(), bitmap.Height()};
    UINT state = (radio ? UINT(DFCS_BUTTONRADIO) : UINT(DFCS_BUTTONCHECK)) | (item.FChecked ? UINT(DFCS_CHECKED) : 0u);
    DrawFrameControl(bitmap.Canvas()->Handle(), &r, DFC_BUTTON, state);
    BitBlt(Canvas->Handle(), ARect.Left, ARect.Top, r.Right, r.Bottom, bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  if (data && data->FSelectedItem == &item) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->DrawFocusRect(ARect);
  }
}

// [SECTION] Hit testing

namespace {

// One laid-out item of a line as the hit test places it.
struct TPlacedItem {
  TKytHTMLItem* Item;
  Int64 Left, Top, Right, Bottom;  // both edges inside
};

// Walks the lines the way painting places them (numbers, the pixel after an
// image and absolute indents move x as they do when painted) and calls
// Visit for every item after a line's break item, from the line that
// reaches below FromY on (only that line with OneLine); Visit answers true
// to stop.
template <typename F>
void WalkPlacedItems(TKytHTMLRender& Render, TKytHTMLData& Data, Int64 Width, Int64 FromY, bool OneLine, F Visit) {
  TKytList& list = *Data.FArray;
  Int64 y = 0;
  TKytBufferNode cursor;
  list.FirstNode(cursor);
  auto* n = static_cast<TKytBiDynNode*>(cursor);
  while (n) {
    TKytHTMLItem* head = ItemOf(n);
    if (!head->IsBreak()) {  // only a malformed list starts without a break
      n = n->next;
      continue;
    }
    auto* line = static_cast<TKytHTMLBreakItem*>(head);
    const Integer lineHeight = line->FHeight;
    if (y + lineHeight <= FromY) {
      y += lineHeight;
      for (n = n->next; n && !ItemOf(n)->IsBreak(); n = n->next) {
      }
      continue;
    }
    Int64 x = LineStart(*line, Width);
    if (line->FItemType == hitLI && line->FListItemN >= 1) {
      Render.MeasureFont(line->FFontRef, line->EffectiveFontHeight(), line->FontStyle, Data.FCharset);
      x += Render.MeasureText(ListNumber(*line)) - 1;
    }
    for (n = n->next; n && !ItemOf(n)->IsBreak(); n = n->next) {
      TKytHTMLItem* item = ItemOf(n);
      Integer bl = 0;
      Int64 h = (item->IsSub() || item->IsSuper()) ? item->GetHeight(bl) : item->FHeight;
      Int64 f = item->IsSuper() ? h / 2 : 0;
      TPlacedItem placed{item, x, y + lineHeight - h - f, x + item->FWidth, y + lineHeight - f};
      if (Visit(placed)) return;
      if (item->FItemType == hitIndent && (item->FBoolState & flAbsInd)) x = item->FWidth;
      else x += item->FWidth + (item->FItemType == hitBitmap ? 1 : 0);
    }
    if (OneLine) return;
    y += lineHeight;
  }
}

}  // namespace

TKytHTMLItem* TKytHTMLRender::FindItemAt(TPoint Point, TPoint SrcPoint, TRect R) {
  if (!FData) return nullptr;
  if (R.Left == R.Right) R = FData->FRect;
  const Int64 px = static_cast<Int64>(Point.X) + SrcPoint.X, py = static_cast<Int64>(Point.Y) + SrcPoint.Y;
  // Both edges of an item count, so a point on the right edge of one item
  // is also on the left edge of the next: that column is painted by the
  // next item, which therefore wins (an empty run never hides the link
  // after it).
  TKytHTMLItem* found = nullptr;
  Int64 foundRight = 0;
  WalkPlacedItems(*this, *FData, static_cast<Int64>(R.Right) - R.Left, py, true, [&](const TPlacedItem& p) {
    if (found && p.Left != foundRight) return true;
    if (!(p.Left <= px && px <= p.Right && p.Top <= py && py <= p.Bottom)) return found != nullptr;
    found = p.Item;
    foundRight = p.Right;
    return px < p.Right;
  });
  return found;
}

bool TKytHTMLRender::IsCursorOverLink(TPoint Point, TPoint SrcPoint, TRect R, TKytString& href) {
  href.clear();
  TKytHTMLItem* item = FindItemAt(Point, SrcPoint, R);
  if (!item || item->FItemType != hitChar || !item->IsLink()) return false;
  href = item->FLinkRef;
  return true;
}

std::vector<TKytHTMLLinkRect> TKytHTMLRender::LinkRects(TRect R) {
  std::vector<TKytHTMLLinkRect> result;
  if (!FData) return result;
  if (R.Left == R.Right) R = FData->FRect;
  WalkPlacedItems(*this, *FData, static_cast<Int64>(R.Right) - R.Left, INT64_MIN, false, [&](const TPlacedItem& p) {
    if (p.Item->FItemType == hitChar && p.Item->IsLink())
      result.push_back({p.Item, p.Item->FLinkRef, p.Item->FText,
                        TRect{Coord(p.Left), Coord(p.Top), Coord(p.Right), Coord(p.Bottom + 1)}});
    return false;
  });
  return result;
}

bool TKytHTMLRender::FindLinkRect(const TKytString& HRef, TKytHTMLLinkRect& Link, TRect R) {
  for (TKytHTMLLinkRect& l : LinkRects(R))
    if (l.HRef == HRef) {
      Link = std::move(l);
      return true;
    }
  return false;
}

bool TKytHTMLRender::FindLinkRectByText(const TKytString& Text, TKytHTMLLinkRect& Link, TRect R) {
  for (TKytHTMLLinkRect& l : LinkRects(R))
    if (l.Text == Text || TrimRight(l.Text) == Text) {
      Link = std::move(l);
      return true;
    }
  return false;
}

// [SECTION] Messages

void TKytHTMLRender::BeforeHook(TObject*, TMessage& Message, bool& Handled) {
  Handled = false;
  if (!FData) return;
  switch (Message.Msg) {
    case WM_KEYDOWN: {
      Word key = static_cast<Word>(Message.WParam);
      KeyDownTransfer(key, KeyboardShiftState());
      Message.WParam = key;
      break;
    }
    case WM_MOUSEMOVE:
      MouseMoveTransfer(KeysToShiftState(Message.WParam), static_cast<SmallInt>(Message.LParam & 0xFFFF),
                        static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF), FData->FRect);
      break;
    case WM_LBUTTONUP:
      ClickTransfer(static_cast<SmallInt>(Message.LParam & 0xFFFF),
                    static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF), FData->FRect);
      break;
    default:
      break;
  }
}

void TKytHTMLRender::MouseMoveTransfer(TShiftState, Integer X, Integer Y, TRect R) {
  if (!FData) return;
  TKytHTMLItem* item = FindItemAt(TPoint{X, Y}, TPoint{0, 0}, R);
  FData->SetActiveItem(item && item->FItemType == hitInput ? static_cast<TKytHTMLInputItem*>(item) : nullptr);
}

void TKytHTMLRender::ClickTransfer(Integer X, Integer Y, TRect R) {
  if (!FData) return;
  TKytHTMLItem* item = FindItemAt(TPoint{X, Y}, TPoint{0, 0}, R);
  FData->SetSelectedItem(nullptr);
  if (!item) return;
  if (item->FItemType == hitInput) {
    FData->SetSelectedItem(item);
    static_cast<TKytHTMLInputItem*>(item)->Click();
  } else if (item->IsLink() && FLinkSelect) {
    FData->SetSelectedItem(item);
  }
  Change();
}

void TKytHTMLRender::KeyDownTransfer(Word& Key, TShiftState Shift) {
  if (!FData) return;
  if (Key == VK_TAB && (Shift.Empty() || Shift == TShiftState{ssShift})) {
    if (Shift.Empty()) SelectNextSuitableItem();
    else SelectPrevSuitableItem();
    Change();
    return;
  }
  TKytHTMLItem* selected = FData->FSelectedItem;
  if (selected && selected->FItemType == hitInput) static_cast<TKytHTMLInputItem*>(selected)->KeyDownTransfer(Key, Shift);
}

void TKytHTMLRender::SelectNextSuitableItem() {
  if (!FData) return;
  TKytList& controls = *FData->FControlsArray;
  if (controls.IsEmpty()) return;
  TKytHTMLItem* selected = FData->FSelectedItem;
  TKytHTMLItem* next = nullptr;
  if (selected && controls.IndexOf(selected) >= 0 && controls.Current()->next)
    next = static_cast<TKytHTMLItem*>(controls.Current()->next->item);
  else
    next = static_cast<TKytHTMLItem*>(controls.GetItemByNr(1));
  FData->SetSelectedItem(next);
}

void TKytHTMLRender::SelectPrevSuitableItem() {
  if (!FData) return;
  TKytList& controls = *FData->FControlsArray;
  if (controls.IsEmpty()) return;
  TKytHTMLItem* selected = FData->FSelectedItem;
  TKytHTMLItem* prev = nullptr;
  if (selected && controls.IndexOf(selected) >= 0 && controls.Current()->prev)
    prev = static_cast<TKytHTMLItem*>(controls.Current()->prev->item);
  else
    prev = static_cast<TKytHTMLItem*>(controls.LastItem()->item);
  FData->SetSelectedItem(prev);
}

}  // namespace kyt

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

void TKytHTMLRender::DrawText(TCanvas* Canvas, TPoint SrcPoint, const TRect& R, TColor AdjustFromColor) {
  DrawTextEx(Canvas, SrcPoint, R, false, 0, 0, 0, 0, AdjustFromColor);
}

void TKytHTMLRender::DrawTextEx(TCanvas* ACanvas, TPoint ASrcPoint, const TRect& AR, bool UseOverColors, TColor AColor,
                                TColor ABkColor, TColor ASelColor, TColor ASelBkColor, TColor AAdjustFromColor) {
  if (!FData || !ACanvas) return;
  TKytHTMLData& data = *FData;
  const Integer arWidth = std::max(0, AR.Right - AR.Left), arHeight = std::max(0, AR.Bottom - AR.Top);
  TCanvas* surface = ACanvas;
  TPoint origin{AR.Left, AR.Top};
  if (FDoubleBuffered) {
    FBitmap->SetSize(arWidth + 1, arHeight + 1);
    surface = FBitmap->Canvas();
    BitBlt(surface->Handle(), 0, 0, arWidth + 1, arHeight + 1, ACanvas->Handle(), AR.Left, AR.Top, SRCCOPY);
    surface->Brush()->SetColor(ACanvas->Brush()->Color());
    origin = TPoint{0, 0};
  }
  const TColor savedBrush = surface->Brush()->Color();
  HDC dc = surface->Handle();
  const UINT savedAlign = GetTextAlign(dc);
  struct TAlignGuard {
    HDC DC;
    UINT Align;
    ~TAlignGuard() { SetTextAlign(DC, Align); }
  } alignGuard{dc, savedAlign};
  SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  surface->Font()->SetCharset(data.FCharset);
  data.FRect = AR;

  auto sx = [&](Int64 x) { return Coord(origin.X + x - ASrcPoint.X); };
  auto sy = [&](Int64 y) { return Coord(origin.Y + y - ASrcPoint.Y); };
  auto adjust = [&](TColor c) { return AAdjustFromColor == clNone ? c : AdjustColor(c, AAdjustFromColor); };

  Int64 x = 0, y = 0, lineWidth = 0;
  Integer lineHeight = 0, baseLine = 0;
  bool firstLine = true;
  TKytList& list = *data.FArray;
  TKytBufferNode cursor;
  for (list.FirstNode(cursor); !list.EOFBuffer(cursor); list.NextNode(cursor)) {
    TKytHTMLItem* item = static_cast<TKytHTMLItem*>(list.GetItem(cursor));
    const bool overColors = UseOverColors && item->FFntCnt == 0;
    if (item->IsBreak()) {
      auto* line = static_cast<TKytHTMLBreakItem*>(item);
      if (!firstLine) y += lineHeight;
      firstLine = false;
      if (y > static_cast<Int64>(arHeight) + 1 + ASrcPoint.Y) break;
      lineHeight = line->FHeight;
      baseLine = line->BaseLine();
      lineWidth = std::max<Int64>(static_cast<Int64>(arWidth) + 1, line->FWidth);
      x = LineStart(*line, static_cast<Int64>(arWidth) + 1);
      if (line->FItemType != hitLI) continue;
      TColor markColor = overColors ? AColor : line->FontColor;
      if (line->FListItemN < 1) {
        Integer s = line->GetWidth();
        Int64 top = ((lineHeight - baseLine) - s) / 2 + y + baseLine;
        TRect box{sx(x - s - 1 - kBulletMargin), sy(top), sx(x - 1 - kBulletMargin), sy(top + s)};
        surface->Brush()->SetColor(markColor);
        surface->Ellipse(box);
      } else {
        TKytString number = ListNumber(*line);
        SetCanvasFont(*surface, line->FFontRef, line->EffectiveFontHeight(), line->FontStyle);
        surface->Font()->SetColor(line->FontColor);
        surface->Brush()->SetColor(savedBrush);
        Int64 ty = y + lineHeight - baseLine;
        Integer bl = 0;
        if (line->IsSuper()) ty -= line->GetHeight(bl) / 2;
        else if (line->IsSub()) ty += line->GetHeight(bl) / 4;
        surface->TextOut(sx(x), sy(ty), number);
        x += surface->TextWidth(number);
      }
      continue;
    }
    switch (item->FItemType) {
      case hitChar:
      case hitVar: {
        const bool selected = item == data.FSelectedItem;
        TColor bk = selected ? (UseOverColors ? ASelBkColor : data.FHighlightBgColor)
                             : (overColors ? ABkColor : item->FontBgColor);
        if (bk == clNone) surface->Brush()->SetStyle(bsClear);
        else surface->Brush()->SetColor(bk);
        TColor color;
        TFontStyles style = item->FontStyle;
        if (selected) {
          color = UseOverColors ? ASelColor : data.FHighlightColor;
        } else {
          color = overColors ? AColor : item->FontColor;
          if (item->IsLink()) {
            style = data.FLinkStyle;
            color = data.FLinkColor;
          }
        }
        SetCanvasFont(*surface, item->FFontRef, item->EffectiveFontHeight(), style);
        surface->Font()->SetColor(adjust(color));
        Int64 ty = y + lineHeight - baseLine;
        Integer bl = 0;
        if (item->IsSuper()) ty -= item->GetHeight(bl) / 2;
        else if (item->IsSub()) ty += item->GetHeight(bl) / 4;
        surface->TextOut(sx(x), sy(ty), item->FText);
        x += item->FWidth;
        break;
      }
      case hitIndent:
        if (item->FBoolState & flAbsInd) x = item->FWidth;
        else x += item->FWidth;
        break;
      case hitBitmap: {
        TPicture picture;
        TriggerImageNeededEvent(item->FText, &picture);
        if (TGraphic* graphic = picture.Graphic()) {
          auto* bitmap = dynamic_cast<TBitmap*>(graphic);
          if (bitmap && item->FTransparent && bitmap->Height() > 0) {
            TColor transparent = bitmap->Canvas()->Pixel(0, bitmap->Height() - 1);
            KytDrawTransparentBitmapEx(dc, bitmap->Handle(), sx(x), sy(y + data.FLineGap),
                                       TRect{0, 0, item->FWidth, Coord(static_cast<Int64>(item->FHeight) - data.FLineGap)}, transparent);
          } else {
            Int64 bottom = y + lineHeight + static_cast<Int64>(data.FLineGap);
            surface->StretchDraw(TRect{sx(x), sy(bottom - item->FHeight), sx(x + item->FWidth), sy(bottom)}, graphic);
          }
        }
        x += static_cast<Int64>(item->FWidth) + 1;
        break;
      }
      case hitHR: {
        Int64 right = item->FWidth == 0 ? lineWidth : x + item->FWidth;
        Int64 top = y + lineHeight / 2;
        TRect r{sx(x), sy(top), sx(right), sy(top + 2)};
        KytDrawFrame3D(surface, r, bvRaised, clBtnShadow, clBtnFace, 1);
        break;
      }
      case hitInput: {
        Int64 bottom = y + lineHeight + static_cast<Int64>(data.FLineGap);
        TRect r{sx(x), sy(bottom - item->FHeight), sx(x + item->FWidth), sy(bottom)};
        if (auto* painter = static_cast<TKytHTMLInputItem*>(item)->ControlPainter()) painter->PaintTo(surface, r);
        x += item->FWidth;
        break;
      }
      case hitControl: {
        TControl* control = static_cast<TKytHTMLControlItem*>(item)->FControl;
        if (control && !control->Visible()) {
          Int64 bottom = y + lineHeight + static_cast<Int64>(data.FLineGap);
          // Where the item is painted on ACanvas: the text rectangle's
          // corner plus the document position.
          Integer left = Coord(AR.Left + x - ASrcPoint.X), top = Coord(AR.Top + bottom - item->FHeight - ASrcPoint.Y);
          TControl* host = Control();
          if (auto* owner = dynamic_cast<TWinControl*>(control->Owner())) {
            control->SetParent(owner);
            control->SetBounds(left, top, control->Width(), control->Height());
          } else if (host && host->Parent()) {
            control->SetParent(host->Parent());
            control->SetBounds(host->Left() + left, host->Top() + top, control->Width(), control->Height());
          }
          control->SetVisible(true);
        }
        x += item->FWidth;
        break;
      }
      default:
        break;
    }
  }
  if (FDoubleBuffered)
    BitBlt(ACanvas->Handle(), AR.Left, AR.Top, arWidth + 1, arHeight + 1, surface->Handle(), 0, 0, SRCCOPY);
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

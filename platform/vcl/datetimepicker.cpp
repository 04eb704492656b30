// [SECTION] Dates
// [SECTION] TDateTimePicker
// [SECTION] TMonthCalendarPopup
// [SECTION] Registration
#include "platform/vcl/datetimepicker.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/gdi/canvas.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/text.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] Dates

namespace {
// Floor rather than a plain cast, so negative serials round down too: -0.25 gives -1, where a cast
// would give 0 and merge two days.
Integer DayNumber(TDateTime d) { return static_cast<Integer>(std::floor(d)); }

// Works on the whole day only, so the four time parts that DecodeDateTime also fills in are thrown
// away.
void YearMonthDay(TDateTime d, Integer& y, Integer& m, Integer& day) {
  int yy, mm, dd, h, n, s, ms;
  DecodeDateTime(DayNumber(d), yy, mm, dd, h, n, s, ms);
  y = yy;
  m = mm;
  day = dd;
}

const char16_t* const kMonthNames[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
// Sunday comes first because column 0 of the calendar grid is a Sunday; see FirstShown.
const char16_t* const kDayNames[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
}  // namespace

// Returns 1 for Sunday to 7 for Saturday. The inner +7 keeps the remainder non-negative for
// serials below zero. Day 1 gives (1 + 6) % 7 + 1 = 1, day 0 gives 7, and day -1 gives (6 + 6) % 7
// + 1 = 6.
Integer DayOfWeek(TDateTime Date) { return ((DayNumber(Date) % 7 + 7) % 7 + 6) % 7 + 1; }

Integer DaysInMonth(Integer Year, Integer Month) {
  static constexpr Integer kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year because it divides by 400, 1900 is not.
  bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
  // A month outside 1 to 12 is clamped to the nearest valid one, so the table is never read out of
  // bounds.
  return Month == 2 && leap ? 29 : kDays[std::clamp(Month, 1, 12) - 1];
}

// Moves by whole months and keeps the day where the target month has it. January 31, 2026 plus 1
// becomes February 28, 2026. The time of day is lost, except when the date comes back unchanged.
TDateTime IncMonth(TDateTime Date, Integer Months) {
  Integer y, m, d;
  YearMonthDay(Date, y, m, d);
  // Months are counted from zero in one running number, so year borders need no special case.
  // January 2026 minus 1 is 24312 - 1 = 24311, which splits into year 2025 and remainder 11,
  // December.
  Integer total = y * 12 + (m - 1) + Months;
  y = total / 12;
  m = total % 12 + 1;
  // A result outside years 1 to 9999 leaves the date as it was, so callers may step at either end
  // without checking.
  if (y < 1 || y > 9999) return Date;
  return EncodeDate(y, m, std::min(d, DaysInMonth(y, m)));
}

// Month, day, year without leading zeros. PaintWindow relies on exactly this order and on the two
// slashes to find the part to highlight.
TKytString DateToText(TDateTime Date) {
  Integer y, m, d;
  YearMonthDay(Date, y, m, d);
  return IntToStr(m) + u"/" + IntToStr(d) + u"/" + IntToStr(y);
}

TDateTime SystemDate() {
  std::time_t t = std::time(nullptr);
  // The date is that of the local time zone. The tm fields count years from 1900 and months from
  // 0, hence the offsets below.
  std::tm local{};
  localtime_r(&t, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// [SECTION] TDateTimePicker


TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TDropDownControl(AOwner) {
  SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
  SetBounds(0, 0, 186, 21);
  SetColor(clWindow);
  SetTabStop(true);
  FToday = SystemDate();
  // Assigned directly rather than through SetDate, so construction raises no change.
  FDate = FToday;
}

// All changes of the date after construction come through here. The time is cut off first, so
// another time on the same day counts as no change and calls nothing. While the component is
// loading, the value is stored and repainted but Changed is not called.
void TDateTimePicker::SetDate(TDateTime v) {
  v = DayNumber(v);
  if (v == FDate) return;
  FDate = v;
  Invalidate();
  if (!HasState(csLoading)) Changed();
}

void TDateTimePicker::Choose(TDateTime Date) { SetDate(Date); }

// The cast holds because DropDown creates the popup as a TMonthCalendarPopup.
TMonthCalendarPopup* TDateTimePicker::Calendar() const { return static_cast<TMonthCalendarPopup*>(Popup()); }

// Does nothing when the calendar is already open or the control is not on a form.
void TDateTimePicker::DropDown() {
  if (DroppedDown()) return;
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  TMonthCalendarPopup* calendar =
      EnsurePopup<TMonthCalendarPopup>([this] { return TComponent::Create<TMonthCalendarPopup>(this, this); });
  DroppingDown();
  // Done at each opening, so the calendar starts at the current date and month even if the user
  // had paged elsewhere before. FDate is read after DroppingDown, so a date set during that call
  // is the one selected.
  calendar->SetSelected(FDate);
  const TSize sz = TMonthCalendarPopup::CalendarSize();
  // Right edges lined up (left edges when there is no room at the left).
  const TPoint at = DropDownOrigin(form, sz, true);
  calendar->Popup(form, Bounds(at.X, at.Y, sz.cx, sz.cy));
  // The field highlight is not painted while the calendar is open, so it has to be redrawn.
  Invalidate();
}

// Losing the focus or a change of the enabled state closes the calendar and forgets half-typed
// digits before the base class handles the message.
void TDateTimePicker::WndProc(TMessage& Message) {
  if (Message.Msg == WM_KILLFOCUS || Message.Msg == CM_ENABLEDCHANGED) {
    CloseUp();
    FTyped.clear();
  }
  TDropDownControl::WndProc(Message);
}

void TDateTimePicker::PaintWindow(HDC DC) {
  const TRect r = PaintField(DC);
  const bool enabled = IsEnabledInTree();
  TKytString text = DateToText(FDate);
  HGDIOBJ old = SelectObject(DC, ControlFontHandle(this));
  SetBkMode(DC, TRANSPARENT);
  // Measures the first n characters, which gives the pixel offset of any position in the text.
  auto width = [&](size_t n) {
    TSize sz;
    GetTextExtentPoint32W(DC, text.data(), static_cast<Integer>(n), &sz);
    return sz;
  };
  TSize sz = width(text.size());
  Integer x = r.Left + 2, y = r.Top + (r.Height() - sz.cy) / 2;
  SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(enabled ? clWindowText : clGrayText)));
  TextOutW(DC, x, y, text.data(), static_cast<Integer>(text.size()));
  if (Focused() && !DroppedDown()) {
    // The part the keys edit, highlighted.
    size_t s1 = text.find(u'/'), s2 = text.find(u'/', s1 + 1);
    // For "12/21/2026" the slashes are at 2 and 5, so the month is characters 0 to 2, the day 3 to
    // 5 and the year 6 to 10, the end being exclusive. The part is then drawn a second time over
    // its highlight.
    size_t from = FField == 0 ? 0 : FField == 1 ? s1 + 1 : s2 + 1;
    size_t to = FField == 0 ? s1 : FField == 1 ? s2 : text.size();
    Integer a = x + (from ? width(from).cx : 0), b = x + width(to).cx;
    FillSolid(DC, Rect(a, y, b, y + sz.cy), clHighlight);
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(clHighlightText)));
    TextOutW(DC, a, y, text.data() + from, static_cast<Integer>(to - from));
  }
  // The caller's font goes back into the DC, so the control's font does not stay selected in it.
  SelectObject(DC, old);
}

// The base class goes first and may use up the key by setting it to 0. Keys not handled here
// return early with FTyped intact; this matters because a digit's key-down arrives before its
// KeyPress, and clearing there would make two-digit entry impossible.
void TDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  TDropDownControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  // Alt+Down must be tested before plain Down, which would otherwise step the field. PageUp adds a
  // month, in line with Up adding to a field.
  if (Key == VK_F4 || (Key == VK_DOWN && Shift.Contains(ssAlt))) DropDown();
  else if (Key == VK_UP) StepField(1);
  else if (Key == VK_DOWN) StepField(-1);
  else if (Key == VK_LEFT) SetField(FField - 1);
  else if (Key == VK_RIGHT) SetField(FField + 1);
  else if (Key == VK_PRIOR) SetDate(IncMonth(FDate, 1));
  else if (Key == VK_NEXT) SetDate(IncMonth(FDate, -1));
  else return;
  FTyped.clear();
  Key = 0;
}

// Fields are 0 month, 1 day, 2 year, and moving past either end stays there. Typed digits are
// dropped even when the field does not change, so they never carry over into another part.
void TDateTimePicker::SetField(Integer v) {
  v = std::clamp(v, 0, 2);
  FTyped.clear();
  if (v == FField) return;
  FField = v;
  Invalidate();
}

namespace {
// Returns the parts in field order, so Parts0 belongs to FField 0 and so on.
void DateParts(TDateTime Date, Integer& Parts0, Integer& Parts1, Integer& Parts2) {
  // month, day, year
  YearMonthDay(Date, Parts2, Parts0, Parts1);
}
}  // namespace

// Month and day wrap within themselves without touching the other parts: December plus 1 is (11 +
// 1 + 12) % 12 + 1 = 1 in the same year. The added modulus keeps the sum non-negative for a Delta
// of -1. The year stops at 1 and 9999.
void TDateTimePicker::StepField(Integer Delta) {
  Integer m, d, y;
  DateParts(FDate, m, d, y);
  if (FField == 0) m = (m - 1 + Delta + 12) % 12 + 1;
  else if (FField == 1) d = (d - 1 + Delta + DaysInMonth(y, m)) % DaysInMonth(y, m) + 1;
  else y = std::clamp(y + Delta, 1, 9999);
  // A new month or year may be too short for the old day, so January 31 stepped up becomes the
  // last day of February.
  SetDate(EncodeDate(y, m, std::min(d, DaysInMonth(y, m))));
}

// Out-of-range input is pulled to the nearest valid value rather than refused: a typed 0 gives
// month 1, and day 31 in April gives 30.
void TDateTimePicker::SetFieldValue(Integer Value) {
  Integer m, d, y;
  DateParts(FDate, m, d, y);
  if (FField == 0) m = std::clamp(Value, 1, 12);
  else if (FField == 1) d = std::clamp(Value, 1, DaysInMonth(y, m));
  else y = std::clamp(Value, 1, 9999);
  SetDate(EncodeDate(y, m, std::min(d, DaysInMonth(y, m))));
}

// Digits gather in FTyped and the whole number so far is applied again at each one. In the month,
// "1" sets January and waits, then "12" sets December and moves to the day. A "3" cannot start a
// longer month, so it moves on at once. Other characters pass through untouched.
void TDateTimePicker::KeyPress(char16_t& Key) {
  TDropDownControl::KeyPress(Key);
  if (Key < u'0' || Key > u'9') return;
  // A part is complete with all its digits, or when another digit could
  // not continue it (a month of 2 to 9, a day of 4 to 9).
  FTyped += Key;
  Integer v = StrToIntDef(FTyped, 0);
  // A year takes effect with its fourth digit.
  if (FField != 2 || FTyped.size() >= 4) SetFieldValue(v);
  size_t full = FField == 2 ? 4 : 2;
  bool complete = FTyped.size() >= full || (FField == 0 && v > 1) || (FField == 1 && v > 3);
  // SetField also empties FTyped for the next part. The year has no next part, so its digits are
  // cleared here and a fifth digit starts a new year.
  if (complete && FField < 2) SetField(FField + 1);
  else if (complete) FTyped.clear();
  Key = 0;
}

// Any left click ends digit entry, but only one on the button opens the calendar. The focus is
// taken before that.
void TDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    FTyped.clear();
    if (CanFocus() && !Focused()) SetFocus();
    if (PtInRect(ButtonRect(), Point(X, Y))) DropDown();
  }
  TDropDownControl::MouseDown(Button, Shift, X, Y);
}

// [SECTION] TMonthCalendarPopup

namespace {
// Layout in pixels, shared by painting and hit testing. The width is 2 * 6 + 7 * 24 = 180, the
// footer starts at 46 + 6 * 16 + 4 = 146, and the height is 146 + 16 + 4 = 166.
constexpr Integer kMargin = 6, kCellW = 24, kCellH = 16, kTitleH = 24, kDaysTop = 27, kGridTop = 46;
constexpr Integer kCalWidth = 2 * kMargin + 7 * kCellW, kFooterTop = kGridTop + 6 * kCellH + 4;
constexpr Integer kCalHeight = kFooterTop + kCellH + 4;
}  // namespace

TMonthCalendarPopup::TMonthCalendarPopup(TComponent* AOwner, TDateTimePicker* Picker)
    : TPopupWindow(AOwner), FPicker(Picker) {
  SetColor(clWindow);
}

TSize TMonthCalendarPopup::CalendarSize() { return {kCalWidth, kCalHeight}; }

// Moves the selection and turns the view to its month. The picker's date is not touched until the
// user confirms.
void TMonthCalendarPopup::SetSelected(TDateTime v) {
  FSelected = DayNumber(v);
  Integer y, m, d;
  YearMonthDay(FSelected, y, m, d);
  FYear = y;
  FMonth = m;
  Invalidate();
}

// Turns the view only, leaving the selection where it is. A year out of range is ignored together
// with its month. Month is not checked, so callers must pass 1 to 12.
void TMonthCalendarPopup::ShowMonth(Integer Year, Integer Month) {
  if (Year < 1 || Year > 9999) return;
  FYear = Year;
  FMonth = Month;
  Invalidate();
}

// Gives the date in the top left of the 42 cells. For a month starting on a Wednesday, DayOfWeek
// is 4 and the grid begins 3 days earlier. At most 7 leading days plus 31 make 38, so six rows
// hold every month.
TDateTime TMonthCalendarPopup::FirstShown() const {
  TDateTime first = EncodeDate(FYear, FMonth, 1);
  // The week of the first day, from its Sunday; a month starting on a Sunday
  // shows the week before as well.
  Integer back = DayOfWeek(first) - 1;
  if (back == 0) back = 7;
  return first - back;
}

// The result depends on the month in view. Cell 10 is column 3, row 1, at x = 6 + 3 * 24 = 78 and
// y = 46 + 16 = 62. A date outside the grid gives an empty rectangle.
TRect TMonthCalendarPopup::DayRect(TDateTime Date) const {
  Integer i = DayNumber(Date) - DayNumber(FirstShown());
  if (i < 0 || i >= 42) return TRect();
  return Bounds(kMargin + (i % 7) * kCellW, kGridTop + (i / 7) * kCellH, kCellW, kCellH);
}

TRect TMonthCalendarPopup::PrevRect() const { return Bounds(kMargin, 4, 22, 16); }
TRect TMonthCalendarPopup::NextRect() const { return Bounds(kCalWidth - kMargin - 22, 4, 22, 16); }
TRect TMonthCalendarPopup::TodayRect() const { return Rect(kMargin, kFooterTop, kCalWidth - kMargin, kFooterTop + kCellH); }

void TMonthCalendarPopup::Paint() {
  TCanvas* cv = Canvas();
  HDC dc = CanvasHandle(cv);
  if (!dc) return;
  TRect all = ClientRect();
  // Filling everything with the frame color and then the inside one pixel smaller leaves a
  // one-pixel border.
  FillSolid(dc, all, clWindowFrame);
  InflateRect(all, -1, -1);
  FillSolid(dc, all, clWindow);
  // Title: month and year between the two arrows.
  FillSolid(dc, Rect(1, 1, kCalWidth - 1, kTitleH), clActiveCaption);
  for (TRect b : {PrevRect(), NextRect()}) {
    DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawTriangleGlyph(dc, b, b.Left == PrevRect().Left ? -1 : 1, clBtnText);
  }
  cv->Brush()->SetStyle(bsClear);
  cv->Font()->SetStyle({fsBold});
  cv->Font()->SetColor(clCaptionText);
  TKytString title = TKytString(kMonthNames[FMonth - 1]) + u" " + IntToStr(FYear);
  TSize ts = cv->TextExtent(title);
  cv->TextOut((kCalWidth - ts.cx) / 2, (kTitleH - ts.cy) / 2 + 1, title);
  // Weekday names and the line under them.
  cv->Font()->SetStyle({});
  cv->Font()->SetColor(clActiveCaption);
  for (Integer i = 0; i < 7; ++i) {
    TSize s = cv->TextExtent(kDayNames[i]);
    cv->TextOut(kMargin + i * kCellW + (kCellW - s.cx) / 2, kDaysTop, kDayNames[i]);
  }
  FillSolid(dc, Rect(kMargin, kGridTop - 3, kCalWidth - kMargin, kGridTop - 2), clBtnShadow);
  // The days: other months gray, the selected day highlighted, today framed.
  TDateTime first = FirstShown();
  // The same source serves the red frame, the footer text and a click on the footer, so they
  // agree.
  TDateTime today = FPicker ? FPicker->Today() : SystemDate();
  for (Integer i = 0; i < 42; ++i) {
    TDateTime d = first + i;
    Integer y, m, day;
    YearMonthDay(d, y, m, day);
    TRect r = DayRect(d);
    bool selected = DayNumber(d) == DayNumber(FSelected);
    if (selected) FillSolid(dc, Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom), clHighlight);
    // Selection wins over the gray of a neighboring month. Comparing the month alone is enough,
    // since 42 days cannot reach the same month of another year.
    cv->Font()->SetColor(selected ? clHighlightText : m == FMonth ? clWindowText : clGrayText);
    TKytString t = IntToStr(day);
    TSize s = cv->TextExtent(t);
    cv->TextOut(r.Right - 5 - s.cx, r.Top + (kCellH - s.cy) / 2, t);
    if (DayNumber(d) == DayNumber(today)) {
      // The frame needs a solid red brush; it is set back to clear before the next day's text is
      // drawn.
      cv->Brush()->SetStyle(bsSolid);
      cv->Brush()->SetColor(clRed);
      cv->FrameRect(Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom));
      cv->Brush()->SetStyle(bsClear);
    }
  }
  // "Today: 12/21/2026" with a small red frame before it.
  TRect tr = TodayRect();
  cv->Brush()->SetStyle(bsSolid);
  cv->Brush()->SetColor(clRed);
  cv->FrameRect(Rect(tr.Left + 4, tr.Top + 3, tr.Left + 20, tr.Bottom - 3));
  cv->Brush()->SetStyle(bsClear);
  cv->Font()->SetStyle({fsBold});
  cv->Font()->SetColor(clWindowText);
  TKytString todayText = u"Today: " + DateToText(today);
  cv->TextOut(tr.Left + 26, tr.Top + (kCellH - cv->TextHeight(todayText)) / 2, todayText);
}

void TMonthCalendarPopup::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPopupWindow::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TPoint p = Point(X, Y);
  // The year changes with the month at either end: back from January 2026 is December 2025.
  if (PtInRect(PrevRect(), p)) ShowMonth(FMonth == 1 ? FYear - 1 : FYear, FMonth == 1 ? 12 : FMonth - 1);
  else if (PtInRect(NextRect(), p)) ShowMonth(FMonth == 12 ? FYear + 1 : FYear, FMonth == 12 ? 1 : FMonth + 1);
  else if (PtInRect(TodayRect(), p) && FPicker) {
    // The picker is copied to a local so that no member of the popup is read after ClosePopup. The
    // day and Enter branches do the same.
    TDateTimePicker* picker = FPicker;
    ClosePopup();
    picker->Choose(picker->Today());
  } else {
    for (Integer i = 0; i < 42; ++i) {
      TDateTime d = FirstShown() + i;
      // Gray days of neighboring months can be picked too. A click that hits no cell leaves the
      // calendar open.
      if (!PtInRect(DayRect(d), p)) continue;
      TDateTimePicker* picker = FPicker;
      ClosePopup();
      if (picker) picker->Choose(d);
      return;
    }
  }
}

// The arrows and page keys move only the popup's selection, and the view follows it. Enter passes
// the day to the picker, while F4 closes without choosing. Tab is claimed but does nothing.
bool TMonthCalendarPopup::PopupKey(Word Key, TShiftState Shift) {
  switch (Key) {
    case VK_LEFT: SetSelected(FSelected - 1); return true;
    case VK_RIGHT: SetSelected(FSelected + 1); return true;
    case VK_UP: SetSelected(FSelected - 7); return true;
    case VK_DOWN: SetSelected(FSelected + 7); return true;
    case VK_PRIOR: SetSelected(IncMonth(FSelected, -1)); return true;
    case VK_NEXT: SetSelected(IncMonth(FSelected, 1)); return true;
    case VK_RETURN: {
      TDateTimePicker* picker = FPicker;
      TDateTime d = FSelected;
      ClosePopup();
      if (picker) picker->Choose(d);
      return true;
    }
    case VK_F4: ClosePopup(); return true;
    case VK_TAB: return true;
    default: return TPopupWindow::PopupKey(Key, Shift);
  }
}

// Claims Enter, Escape, Tab and everything from the space upward; other control characters, such
// as backspace, give false.
bool TMonthCalendarPopup::PopupChar(char16_t Ch) { return Ch == 13 || Ch == 27 || Ch == 9 || Ch >= u' '; }

void TMonthCalendarPopup::PopupClosed() {
  if (!FPicker) return;
  // Brings back the field highlight that PaintWindow leaves out while the calendar is open.
  FPicker->Invalidate();
  if (FPicker->OnCloseUp()) FPicker->OnCloseUp()(FPicker);
}

// [SECTION] Registration

KYT_DEFINE_CLASS(TDateTimePicker)
void TDateTimePicker::DefinePublished(TClassBuilder<TDateTimePicker>& B) {
  using C = TDateTimePicker;
  // Date is written through SetDate, so values set this way also lose their time and stay silent
  // during loading.
  B.Prop(u"Date", &C::Date, &C::SetDate)
      .Prop(u"OnChange", &C::OnChange, &C::SetOnChange)
      .Prop(u"OnDropDown", &C::OnDropDown, &C::SetOnDropDown)
      .Prop(u"OnCloseUp", &C::OnCloseUp, &C::SetOnCloseUp);
}
KYT_DEFINE_CLASS(TMonthCalendarPopup)
void TMonthCalendarPopup::DefinePublished(TClassBuilder<TMonthCalendarPopup>&) {}

}  // namespace kyt

// TDateTimePicker: a date field ("M/d/yyyy") with a drop-down button that
// opens a month calendar in the popup layer. Closed, the field edits one part
// of the date at a time (month, day, year; the focused part is highlighted):
// Left/Right choose the part, Up/Down step it (the day and month wrap within
// their range), typed digits set it and move on once it is complete, PgUp/PgDn
// step the month; F4 or Alt+Down open the calendar. In the
// calendar, arrows move by a day or a week, PgUp/PgDn by a month, Enter (or a
// click on a day, or on "Today") chooses and closes, Esc closes; the arrows of
// the title change the month.
#pragma once

#include "platform/rtl/variants.h"
#include "platform/vcl/dropdown.h"
#include "platform/vcl/popups.h"

namespace kyt {

class TMonthCalendarPopup;

// Days of a date, weekdays counted from Sunday = 1 to Saturday = 7.
Integer DayOfWeek(TDateTime Date);
Integer DaysInMonth(Integer Year, Integer Month);
// The same day Months months later (the last day of a shorter month).
TDateTime IncMonth(TDateTime Date, Integer Months);
// "12/21/2026".
TKytString DateToText(TDateTime Date);
// The date of the system clock (whole days).
TDateTime SystemDate();

class TDateTimePicker : public TDropDownControl {
  KYT_PUBLISHED(TDateTimePicker, TDropDownControl)

 public:
  explicit TDateTimePicker(TComponent* AOwner);

  // The date (whole days; a time part is dropped).
  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime v);
  // The day the calendar marks as today (the system date unless set).
  TDateTime Today() const { return FToday; }
  void SetToday(TDateTime v) { FToday = static_cast<Integer>(v); }

  void DropDown() override;
  // The part of the date the keys edit: 0 the month, 1 the day, 2 the year.
  Integer Field() const { return FField; }
  void SetField(Integer v);
  // The calendar window (nullptr before the first drop-down).
  TMonthCalendarPopup* Calendar() const;

  void WndProc(TMessage& Message) override;

 protected:
  void PaintWindow(HDC DC) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  friend class TMonthCalendarPopup;
  void Choose(TDateTime Date);
  void StepField(Integer Delta);
  void SetFieldValue(Integer Value);
  TDateTime FDate;
  Integer FField = 0;
  TKytString FTyped;  // digits typed into the field so far
  TDateTime FToday;
};

// The drop-down month calendar of a date picker.
class TMonthCalendarPopup : public TPopupWindow {
  KYT_PUBLISHED(TMonthCalendarPopup, TPopupWindow)

 public:
  TMonthCalendarPopup(TComponent* AOwner, TDateTimePicker* Picker);
  // The date under the keyboard cursor (shown selected) and the month shown.
  TDateTime Selected() const { return FSelected; }
  void SetSelected(TDateTime v);
  Integer Year() const { return FYear; }
  Integer Month() const { return FMonth; }
  void ShowMonth(Integer Year, Integer Month);
  // Layout (client coordinates): the cell of a date shown in the grid (empty
  // when it is not shown), the title's arrows, the "Today" line.
  TRect DayRect(TDateTime Date) const;
  TRect PrevRect() const;
  TRect NextRect() const;
  TRect TodayRect() const;
  static TSize CalendarSize();

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool PopupKey(Word Key, TShiftState Shift) override;
  bool PopupChar(char16_t Ch) override;
  void PopupClosed() override;

 private:
  TDateTime FirstShown() const;
  TDateTimePicker* FPicker;  // not owned
  TDateTime FSelected = 0;
  Integer FYear = 2000, FMonth = 1;
};

}  // namespace kyt

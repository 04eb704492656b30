// Small rectangle and point computations of the graphics code, including the
// percent geometry that turns a rectangle or point given in percent of a
// bounds rectangle into pixels.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

void KytAdjustRect(TRect& aRect, Integer dx, Integer dy);  // Right += dx, Bottom += dy
TRect KytRelativeRect(const TRect& aBoundsRect, const TRect& aPercentsRect);
TPoint KytRelativePoint(const TRect& aBoundsRect, const TPoint& aPercentsPoint);
TPoint KytMiddlePoint(const TPoint& APoint1, const TPoint& APoint2);
// All four edges inclusive.
bool KytPointInRect(const TPoint& APoint, const TRect& ARect);
// Centres a WS x HS source in a WT x HT target.
TRect KytCenterRects(Integer WS, Integer WT, Integer HS, Integer HT);
Integer KytSign(Integer a);
Integer KytSwapInt32(Integer i);

}  // namespace kyt

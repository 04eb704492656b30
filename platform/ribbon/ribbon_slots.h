// Painting slot images of a skin into 32-bit buffers: the stretch rules of
// the slot map (copy, stretch, three strips, nine-grid), composed by the
// skin's premultiplied alpha over opaque buffer pixels.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/ribbon/ribbon_skin.h"

namespace kyt {

// Paints slot Id of Skin into Dest of Target (a pf32bit bitmap), clipped to
// Clip and to the target.
void PaintRibbonSlot(TBitmap& Target, const TBitmap& Skin, TRibbonSlotId Id, const TRect& Dest, const TRect& Clip);
// Scales Src of Skin to Dest of Target by nearest pixels and composes it.
void BlendScaled(TBitmap& Target, const TBitmap& Skin, const TRect& Src, const TRect& Dest, const TRect& Clip);
// True when PaintRibbonSlot of slot Id at Dest sets every pixel of Area
// whatever lay there: the slot is stretched over Dest (not copied), Area
// lies within Dest, and every pixel of the slot in Skin is opaque.
bool RibbonSlotHides(const TBitmap& Skin, TRibbonSlotId Id, const TRect& Dest, const TRect& Area);
// Fills R of Target with an opaque color.
void FillOpaque(TBitmap& Target, const TRect& R, TColor Color);

}  // namespace kyt

/*
 * Builds the interpolated color list of a gradient and, if PaletteRealize is set, a logical
 * palette made from that list. Each setter stores its value only when it differs and then calls
 * Change, which rebuilds through InitPalette before the inherited notification, so listeners find
 * a current list. InitPalette takes FColor and FEndColor in two-color mode and FColors otherwise.
 * FColorList and FPalette are derived data and are not streamed here; FColors is the source that
 * DefineProperties reads and writes.
 */
#include "fill/gradient.h"

#include "graphics/color_utils.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/published.h"

namespace kyt {

void KytCopyList(const TKytColorList* source, TKytColorList* target) {
  if (!source || !target) return;
  // Assigning a vector from its own iterators is undefined, so a self-copy has to stop here.
  if (source == target) return;
  target->assign(source->begin(), source->end());
}

void KytGradientCreateColorList(TColor Color, TColor EndColor, TKytColorCount ColorCount, bool Clear,
                                TKytColorList* ColorList) {
  if (!ColorList || ColorCount == 0) return;
  if (Clear) ColorList->clear();
  const TColor c1 = ColorToRGB(Color), c2 = ColorToRGB(EndColor);
  const Integer r = KytGetRedValue(c1), g = KytGetGreenValue(c1), b = KytGetBlueValue(c1);
  // The differences are signed, so a channel may fall as well as rise along the gradient.
  const Integer dr = KytGetRedValue(c2) - r, dg = KytGetGreenValue(c2) - g, db = KytGetBlueValue(c2) - b;
  const Integer last = static_cast<Integer>(ColorCount) - 1;
  // Step 0 is the start color, which a preceding segment has already appended as its end. With
  // Clear and four colors, red from 0 to 255 gives 0, 85, 170, 255; without Clear it gives 85,
  // 170, 255.
  for (Integer i = Clear ? 0 : 1; i <= last; ++i) {
    const Byte nr = static_cast<Byte>(r + MulDiv(i, dr, last));
    const Byte ng = static_cast<Byte>(g + MulDiv(i, dg, last));
    const Byte nb = static_cast<Byte>(b + MulDiv(i, db, last));
    ColorList->push_back(nr | (ng << 8) | (nb << 16));
  }
}

HPALETTE KytGradientCreatePalette(const TKytColorList* ColorList) {
  if (!ColorList || ColorList->empty()) return nullptr;
  LOGPALETTE lp;
  // 0x300 is the version number Windows expects in a logical palette.
  lp.palVersion = 0x300;
  lp.palPalEntry.reserve(ColorList->size());
  for (Integer c : *ColorList)
    lp.palPalEntry.push_back({KytGetRedValue(c), KytGetGreenValue(c), KytGetBlueValue(c), PC_NOCOLLAPSE});
  return CreatePalette(&lp);
}

// ---------------------------------------------------------------------------
// TKytGradient

KYT_DEFINE_CLASS(TKytGradient)

void TKytGradient::DefinePublished(TClassBuilder<TKytGradient>& B) {
  B.ColorProp(u"Color", &TKytGradient::Color, &TKytGradient::SetColor)
      .Prop(u"ColorCount", &TKytGradient::ColorCount, &TKytGradient::SetColorCount)
      .Prop(u"Style", &TKytGradient::Style, &TKytGradient::SetStyle)
      .ColorProp(u"EndColor", &TKytGradient::EndColor, &TKytGradient::SetEndColor)
      .Prop(u"PaletteRealize", &TKytGradient::PaletteRealize, &TKytGradient::SetPaletteRealize)
      .Prop(u"TwoColors", &TKytGradient::TwoColors, &TKytGradient::SetTwoColors);
}

TKytGradient::TKytGradient(TPersistent* Owner) : TKytObject(Owner) { InitPalette(); }

TKytGradient::~TKytGradient() {
  FColors.clear();
  DestroyPalette();
}

void TKytGradient::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  InitPalette();
  Change();
}

void TKytGradient::SetColorCount(TKytColorCount Value) {
  // The value is raised before the comparison, so setting 1 on a gradient that already has 2
  // counts as no change.
  if (Value < 2) Value = 2;
  if (FColorCount == Value) return;
  FColorCount = Value;
  Change();
}

void TKytGradient::SetStyle(TKytGradientStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Change();
}

void TKytGradient::SetEndColor(TColor Value) {
  if (FEndColor == Value) return;
  FEndColor = Value;
  Change();
}

void TKytGradient::SetPaletteRealize(bool Value) {
  if (FPaletteRealize == Value) return;
  FPaletteRealize = Value;
  Change();
}

void TKytGradient::SetTwoColors(bool Value) {
  if (FTwoColors == Value) return;
  FTwoColors = Value;
  Change();
}

void TKytGradient::Change() {
  InitPalette();
  TKytObject::Change();
}

void TKytGradient::DestroyPalette() {
  // The handle is dropped only once DeleteObject has succeeded; the color list is emptied either
  // way. InitPalette depends on that, since multi-color mode with fewer than two colors adds
  // nothing and must leave an empty list.
  if (FPalette && DeleteObject(FPalette)) FPalette = nullptr;
  FColorList.clear();
}

void TKytGradient::InitPalette() {
  DestroyPalette();
  if (FTwoColors) {
    KytGradientCreateColorList(FColor, FEndColor, FColorCount, true, &FColorList);
  } else if (FColors.size() > 1) {
    // Here count includes the clNone entries and sets the length of the first segment, while areas
    // below leaves them out and sets the length of the later ones. Colors A, B, C with FColorCount
    // 16 give 16 / 3 = 5 colors from A to B, then 5 less the shared B, so 9 in all.
    const Integer count = static_cast<Integer>(FColors.size());
    if (FColors[1] == clNone)
      KytGradientCreateColorList(FColors[0], FColors[1], 2, true, &FColorList);
    else
      KytGradientCreateColorList(FColors[0], FColors[1], static_cast<TKytColorCount>(FColorCount / count), true,
                                 &FColorList);
    Integer areas = 0;
    for (Integer c : FColors)
      if (c != clNone) ++areas;
    Integer i = 1;
    while (i <= count - 2) {
      if (FColors[static_cast<size_t>(i + 1)] == clNone) {
        // Steps onto the clNone entry and jumps to the color behind it. A two-color segment
        // without its first color appends just its end, so the clNone start never reaches the
        // list: A, B, clNone, C adds C alone after B. A clNone in last place has no color behind
        // it and adds nothing.
        ++i;
        if (i + 1 < count)
          KytGradientCreateColorList(FColors[static_cast<size_t>(i)], FColors[static_cast<size_t>(i + 1)], 2, false,
                                     &FColorList);
      } else {
        // Colors[i + 1] is a color here, so areas is at least 1.
        KytGradientCreateColorList(FColors[static_cast<size_t>(i)], FColors[static_cast<size_t>(i + 1)],
                                   static_cast<TKytColorCount>(FColorCount / areas), false, &FColorList);
      }
      ++i;
    }
  }
  if (FPaletteRealize) FPalette = KytGradientCreatePalette(&FColorList);
}

void TKytGradient::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (auto* src = dynamic_cast<TKytGradient*>(Source)) {
    BeginUpdate();
    SetColorCount(src->FColorCount);
    SetColor(src->FColor);
    SetStyle(src->FStyle);
    SetEndColor(src->FEndColor);
    SetPaletteRealize(src->FPaletteRealize);
    SetTwoColors(src->FTwoColors);
    // The setters above have rebuilt the list from the old FColors, and this copy triggers no
    // Change itself, so it must come before EndUpdate.
    KytCopyList(&src->FColors, &FColors);
    EndUpdate(true);
    return;
  }
  TKytObject::Assign(Source);
}

void TKytGradient::DefineProperties(TFiler* Filer) {
  TKytObject::DefineProperties(Filer);
  Filer->DefineProperty(
      u"ColorList",
      [this](TReader& Reader) {
        // Loaded colors replace the present ones instead of adding to them.
        FColors.clear();
        BeginUpdate();
        Reader.ReadListBegin();
        while (!Reader.EndOfList()) FColors.push_back(Reader.ReadInteger());
        Reader.ReadListEnd();
        EndUpdate(true);
      },
      [this](TWriter& Writer) {
        Writer.WriteListBegin();
        for (Integer c : FColors) Writer.WriteInteger(c);
        Writer.WriteListEnd();
      },
      !FColors.empty());
}

TKytString TKytGradient::GetSetStr() {
  TKytString name = GetEnumName(FStyle);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  if (name.rfind(u"gst", 0) == 0) name.erase(0, 3);
  return name + u", Col: " + IntToStr(FColorCount) + (FTwoColors ? u", 2 col mode" : u", mult. col mode");
}

}  // namespace kyt

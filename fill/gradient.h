// TKytGradient: the classic two-color or multi-color gradient setting of the
// pack's fill objects. It holds the colors, a style and a color count, keeps
// a ready list of interpolated colors (and, when asked, a logical palette of
// them), and streams its multi-color list as the form property "ColorList".
// Every effective change rebuilds the list and notifies the owner.
#pragma once

#include <vector>

#include "core/kyt_object.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/palette.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/types.h"

namespace kyt {

enum TKytGradientStyle : Byte {
  gstHorizontal = 0,
  gstVertical = 1,
  gstSquare = 2,
  gstElliptic = 3,
  gstTopLeft = 4,
  gstTopRight = 5,
  gstBottomLeft = 6,
  gstBottomRight = 7,
  gstTopLeftDiagonal = 8,
  gstTopRightDiagonal = 9,
};

// 2..65535.
using TKytColorCount = Word;
// Colors with red in bits 0-7, green 8-15, blue 16-23.
using TKytColorList = std::vector<Integer>;

// Empties target and appends every item of source; nothing for a nil source.
void KytCopyList(const TKytColorList* source, TKytColorList* target);
// Appends ColorCount colors from Color to EndColor, both included, after
// emptying the list (Clear), or the same without the first color (not
// Clear) so that segments can follow each other. Each channel is
// start + MulDiv(i, end - start, ColorCount - 1), kept to its low 8 bits.
void KytGradientCreateColorList(TColor Color, TColor EndColor, TKytColorCount ColorCount, bool Clear,
                                TKytColorList* ColorList);
// A logical palette of the colors (owned by the caller); 0 for a nil or
// empty list or when the palette cannot be created.
HPALETTE KytGradientCreatePalette(const TKytColorList* ColorList);

class TKytGradient : public TKytObject {
  KYT_PUBLISHED(TKytGradient, TKytObject)

 public:
  explicit TKytGradient(TPersistent* Owner);
  ~TKytGradient() override;

  // From another gradient: all settings and the color list, with one change
  // notification; anything else is refused as by the persistent base.
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;
  // Rebuilds the color list, then notifies.
  void Change() override;
  // "Vertical, Col: 16, 2 col mode" and the like.
  TKytString GetSetStr() override;

  void InitPalette();
  void DestroyPalette();

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TKytColorCount ColorCount() const { return FColorCount; }
  // Counts below 2 are raised to 2.
  void SetColorCount(TKytColorCount Value);
  TKytGradientStyle Style() const { return FStyle; }
  void SetStyle(TKytGradientStyle Value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor Value);
  bool PaletteRealize() const { return FPaletteRealize; }
  void SetPaletteRealize(bool Value);
  bool TwoColors() const { return FTwoColors; }
  void SetTwoColors(bool Value);
  HPALETTE Palette() const { return FPalette; }
  const TKytColorList& ColorList() const { return FColorList; }
  // The colors of multi-color mode; an entry clNone marks a step without a
  // gradual transition. Call Change after editing it directly.
  TKytColorList& Colors() { return FColors; }

 private:
  TKytColorCount FColorCount = 16;
  TColor FColor = clBlue;
  TKytColorList FColorList;
  TColor FEndColor = clBlack;
  bool FPaletteRealize = false;
  HPALETTE FPalette = nullptr;  // owned
  TKytGradientStyle FStyle = gstVertical;
  TKytColorList FColors;
  bool FTwoColors = true;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytGradientStyle, "gstHorizontal", "gstVertical", "gstSquare", "gstElliptic", "gstTopLeft",
                  "gstTopRight", "gstBottomLeft", "gstBottomRight", "gstTopLeftDiagonal", "gstTopRightDiagonal")

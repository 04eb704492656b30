// The appearance objects of the pack's graphic controls: a shape fill
// (brush, bitmap, image-list bitmap, gradient or PNG, tiled in one of several
// ways), the fill object that adds alignment, offsets, a brush and options,
// the alpha object that blends a fill over a control, and the bitmap-effect
// object (flips, gray scale, inversion, brightness, alpha, an optional
// buffer). They are stored, copied and propagate their changes to the
// control that owns them; the HTML label paints none of them.
#pragma once

#include <memory>

#include "core/kyt_object.h"
#include "fill/gradient.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/vcl/imglist.h"
#include "platform/gdi/png.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/typinfo.h"

namespace kyt {

enum TKytFillStyle : Byte { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient, sfPng };
enum TKytTileMode : Byte { tmNone, tmCenter, tmStretch, tmTile, tmVerticalTile, tmHorizontalTile };
enum TKytAlignment : Byte {
  agTopLeft,
  agTopCenter,
  agTopRight,
  agCenterLeft,
  agCenter,
  agCenterRight,
  agBottomLeft,
  agBottomCenter,
  agBottomRight
};
enum TKytFillOption : Byte { foFillInner, foQuickDraw, foGrUseBitmap };
using TKytFillOptions = TSet<TKytFillOption>;

// [SECTION] TKytShapeFill
class TKytShapeFill : public TKytObject {
  KYT_PUBLISHED(TKytShapeFill, TKytObject)

 public:
  explicit TKytShapeFill(TPersistent* Owner);
  ~TKytShapeFill() override;
  // The pictures in a stored form: Bitmap.Data, ListBitmap.Data and
  // Png.Data hold the bytes of a BMP or PNG file in hexadecimal (written
  // only when the picture is not empty).
  void DefineProperties(TFiler* Filer) override;

  // From another shape fill: bitmap, list bitmap, gradient, fill style and
  // tile mode, with one change at the end.
  void Assign(TPersistent* Source) override;
  // "{" + the fill style without its prefix + "}".
  TKytString GetSetStr() override;

  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(const TBitmap* Value);
  TBitmap* ListBitmap() const { return FListBitmap.get(); }
  void SetListBitmap(const TBitmap* Value);
  TPngImage* Png() const { return FPng.get(); }
  void SetPng(const TPngImage* Value);
  TKytGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(TKytGradient* Value);
  TKytFillStyle Style() const { return FFillStyle; }
  void SetFillStyle(TKytFillStyle Value);
  TKytTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TKytTileMode Value);

  // Nothing to fill with: no style, or the picture of a picture style is
  // empty.
  bool Empty() const;
  // The gradient's palette for a gradient fill, 0 otherwise.
  HPALETTE Palette() const;
  // Whether the fill's look depends on the size of the area it fills.
  bool SizeDependent() const;
  // The bitmap a bitmap style draws, or nullptr.
  TBitmap* CurrentBitmap() const;

 protected:
  void CopyShapeFrom(const TKytShapeFill& Source);

 private:
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TPngImage> FPng;
  std::unique_ptr<TKytGradient> FGradient;

 protected:
  TKytFillStyle FFillStyle = sfBrush;
  TKytTileMode FTileMode = tmTile;

 private:
  std::unique_ptr<TBitmap> FListBitmap;
};

// [SECTION] TKytFillObject
class TKytFillObject : public TKytShapeFill {
  KYT_PUBLISHED(TKytFillObject, TKytShapeFill)

 public:
  explicit TKytFillObject(TPersistent* Owner);
  ~TKytFillObject() override;

  // From another fill object: brush, options, bitmaps, gradient, fill style
  // and tile mode, with one change at the end (alignment, offsets and alpha
  // level stay). From a plain shape fill: its part.
  void Assign(TPersistent* Source) override;

  // The transparency of the fill's bitmap.
  bool Transparent() const { return Bitmap()->Transparent(); }
  void SetTransparent(bool Value) { Bitmap()->SetTransparent(Value); }
  Byte AlphaLevel() const { return FAlphaLevel; }
  // Stored without notification.
  void SetAlphaLevel(Byte Value) { FAlphaLevel = Value; }
  TKytAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TKytAlignment Value);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TBrush* Value);
  Integer OffsetX() const { return FOffsetX; }
  void SetOffsetX(Integer Value) { SetInteger(0, Value); }
  Integer OffsetY() const { return FOffsetY; }
  void SetOffsetY(Integer Value) { SetInteger(1, Value); }
  TKytFillOptions Options() const { return FOptions; }
  void SetOptions(TKytFillOptions Value);

 private:
  // Index 0: offset X, 1: offset Y.
  void SetInteger(Integer Index, Integer Value);
  // Alignment and offsets only matter to a single, untiled bitmap.
  bool PlacesBitmap() const;

  TKytAlignment FAlignment = agTopLeft;
  Integer FOffsetX = 0;
  Integer FOffsetY = 0;
  std::unique_ptr<TBrush> FBrush;
  TKytFillOptions FOptions{foFillInner, foGrUseBitmap};
  Byte FAlphaLevel = 255;
};

// [SECTION] TKytAlphaObject
class TKytAlphaObject : public TKytObject {
  KYT_PUBLISHED(TKytAlphaObject, TKytObject)

 public:
  explicit TKytAlphaObject(TPersistent* Owner);
  ~TKytAlphaObject() override;

  // From another alpha object: fill object, transparency, strength, indexes
  // and image list.
  void Assign(TPersistent* Source) override;
  // "{Disabled}", or "{Enabled (brush), strength: 0.600}" and the like.
  TKytString GetSetStr() override;
  // False when the strength rounds to 0.600000.
  bool HasNonDefaultStrength() const;

  TKytFillObject* FillObject() const { return FFillObject.get(); }
  void SetFillObject(TKytFillObject* Value) { FFillObject->Assign(Value); }
  // The image list is held through the change link, so a list that goes
  // away leaves no reference behind; its changes refresh the list bitmap.
  TCustomImageList* ImageList() const { return FChangeLink->Sender(); }
  void SetImageList(TCustomImageList* Value);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { SetInteger(0, Value); }
  Integer ListIndex() const { return FListIndex; }
  void SetListIndex(Integer Value) { SetInteger(1, Value); }
  float Strength() const { return FStrength; }
  void SetStrength(float Value) { SetSingle(0, Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Puts the selected picture of the image list into the fill object's list
  // bitmap (or clears it) and notifies.
  void GetIMLChange(TObject* Sender);

 private:
  void SetInteger(Integer Index, Integer Value);
  void SetSingle(Integer Index, float Value);

  float FStrength = 0.6f;
  Integer FImageIndex = 0;
  Integer FListIndex = 0;
  bool FTransparent = false;
  std::unique_ptr<TKytFillObject> FFillObject;
  std::unique_ptr<TChangeLink> FChangeLink;  // registered with the image list
};

// [SECTION] TKytBitmapEffectObject
class TKytBitmapEffectObject : public TKytObject {
  KYT_PUBLISHED(TKytBitmapEffectObject, TKytObject)

 public:
  explicit TKytBitmapEffectObject(TPersistent* Owner);
  ~TKytBitmapEffectObject() override;

  // From another effect object: the flags, brightness, buffering and the
  // alpha object.
  void Assign(TPersistent* Source) override;
  // Every notification makes the buffer stale.
  void Change() override;
  // "{alpha,FV,FH,GS,INV,B}" for the active effects, "{Disabled}" for none.
  TKytString GetSetStr() override;
  // Marks the buffer stale; the bitmap stays.
  void DestroyBuffer() { FBufferValid = false; }

  TBitmap* BufferBitmap() const { return FBitmap.get(); }
  bool BufferValid() const { return FBufferValid; }
  void SetBufferValid(bool Value) { FBufferValid = Value; }
  TKytAlphaObject* AlphaBlend() const { return FAlphaObject.get(); }
  void SetAlphaBlend(TKytAlphaObject* Value) { FAlphaObject->Assign(Value); }
  bool FlipVertical() const { return FFlipVert; }
  void SetFlipVertical(bool Value) { SetBoolean(0, Value); }
  bool FlipHorizontal() const { return FFlipHoriz; }
  void SetFlipHorizontal(bool Value) { SetBoolean(1, Value); }
  bool GrayScale() const { return FGrayScale; }
  void SetGrayScale(bool Value) { SetBoolean(2, Value); }
  bool Invert() const { return FInvert; }
  void SetInvert(bool Value) { SetBoolean(3, Value); }
  bool Buffered() const { return FBuffered; }
  void SetBuffered(bool Value) { SetBoolean(4, Value); }
  bool Monochrome() const { return FMonochrome; }
  void SetMonochrome(bool Value) { SetBoolean(5, Value); }
  SmallInt Brightness() const { return FBrightness; }
  void SetBrightness(SmallInt Value);

 private:
  // 0 flip vertical, 1 flip horizontal, 2 gray scale, 3 invert, 4 buffered,
  // 5 monochrome.
  void SetBoolean(Integer Index, bool Value);

  std::unique_ptr<TKytAlphaObject> FAlphaObject;
  bool FBufferValid = false;
  bool FInvert = false;
  bool FBuffered = false;
  bool FGrayScale = false;
  bool FFlipVert = false;
  bool FMonochrome = false;
  bool FFlipHoriz = false;
  std::unique_ptr<TBitmap> FBitmap;  // the buffer, present only while buffered
  SmallInt FBrightness = 0;
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytFillStyle, "sfNone", "sfBrushBitmap", "sfBrush", "sfBitmap", "sfBitmapList", "sfGradient",
                  "sfPng")
KYT_ENUM_TYPEINFO(kyt::TKytTileMode, "tmNone", "tmCenter", "tmStretch", "tmTile", "tmVerticalTile",
                  "tmHorizontalTile")
KYT_ENUM_TYPEINFO(kyt::TKytAlignment, "agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter",
                  "agCenterRight", "agBottomLeft", "agBottomCenter", "agBottomRight")
KYT_ENUM_TYPEINFO(kyt::TKytFillOption, "foFillInner", "foQuickDraw", "foGrUseBitmap")

/*
 * Holds fill settings in nested objects and passes their changes outward. TKytFillObject extends
 * TKytShapeFill with a brush, placement and options; TKytAlphaObject owns a fill object and feeds
 * its list bitmap from an image list; TKytBitmapEffectObject owns an alpha object and adds effect
 * flags and an optional buffer. Owners put their ChangeEvent on the parts they hold, so a change
 * deep inside surfaces at the outermost object, where it makes the buffer stale. Assign methods
 * group or order their steps around these notifications.
 */
#include "controls/fill_objects.h"

#include <cmath>
#include <cstdio>

#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/filer.h"

#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] TKytShapeFill

KYT_DEFINE_CLASS(TKytShapeFill)

void TKytShapeFill::DefinePublished(TClassBuilder<TKytShapeFill>& B) {
  using C = TKytShapeFill;
  B.Prop(u"Gradient", &C::Gradient, nullptr)
      .Prop(u"Style", &C::Style, &C::SetFillStyle)
      .Prop(u"TileMode", &C::TileMode, &C::SetTileMode);
}

TKytShapeFill::TKytShapeFill(TPersistent* Owner)
    : TKytObject(Owner),
      FBitmap(std::make_unique<TBitmap>()),
      FPng(std::make_unique<TPngImage>()),
      FGradient(std::make_unique<TKytGradient>(this)),
      FListBitmap(std::make_unique<TBitmap>()) {
  // Only the bitmap and the gradient report their own changes. FPng and FListBitmap get no
  // handler, so SetPng and SetListBitmap call Change themselves, while SetBitmap and SetGradient
  // rely on the handlers.
  FBitmap->OnChange = ChangeEvent();
  FGradient->SetOnChange(ChangeEvent());
}

TKytShapeFill::~TKytShapeFill() {
  // The members are destroyed after this body; without the reset a late notification would reach
  // an object already half gone.
  FBitmap->OnChange = nullptr;
  FGradient->SetOnChange(nullptr);
}

namespace {

// Reads {hexadecimal} bytes of a picture file into aPicture.
void ReadPicture(TReader& aReader, TGraphic& aPicture) {
  const std::vector<Byte> bytes = aReader.ReadBinary();
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<Int64>(bytes.size()));
  // Writing leaves the position at the end, so the stream is rewound before the picture reads it.
  stream.SetPosition(0);
  aPicture.LoadFromStream(stream);
}

// Writes the bytes of aPicture's file (BMP or PNG) as {hexadecimal}.
void WritePicture(TWriter& aWriter, const TGraphic& aPicture) {
  TMemoryStream stream;
  aPicture.SaveToStream(stream);
  const auto* p = static_cast<const Byte*>(stream.Memory());
  aWriter.WriteBinary(std::vector<Byte>(p, p + stream.Size()));
}

}  // namespace

void TKytShapeFill::DefineProperties(TFiler* Filer) {
  TKytObject::DefineProperties(Filer);
  // The last argument of each call says whether there is anything to write, so an empty picture
  // leaves no entry in the stored form. Reading decodes into a local picture first: when the data
  // is bad and loading throws, the picture held so far is kept.
  Filer->DefineProperty(
      u"Bitmap.Data",
      [this](TReader& aReader) {
        TBitmap picture;
        ReadPicture(aReader, picture);
        SetBitmap(&picture);
      },
      [this](TWriter& aWriter) { WritePicture(aWriter, *FBitmap); }, !FBitmap->Empty());
  Filer->DefineProperty(
      u"ListBitmap.Data",
      [this](TReader& aReader) {
        TBitmap picture;
        ReadPicture(aReader, picture);
        SetListBitmap(&picture);
      },
      [this](TWriter& aWriter) { WritePicture(aWriter, *FListBitmap); }, !FListBitmap->Empty());
  Filer->DefineProperty(
      u"Png.Data",
      [this](TReader& aReader) {
        TPngImage picture;
        ReadPicture(aReader, picture);
        SetPng(&picture);
      },
      [this](TWriter& aWriter) { WritePicture(aWriter, *FPng); }, !FPng->Empty());
}

void TKytShapeFill::SetBitmap(const TBitmap* Value) { FBitmap->Assign(Value); }

void TKytShapeFill::SetListBitmap(const TBitmap* Value) {
  FListBitmap->Assign(Value);
  Change();
}

void TKytShapeFill::SetPng(const TPngImage* Value) {
  FPng->Assign(Value);
  Change();
}

void TKytShapeFill::SetGradient(TKytGradient* Value) { FGradient->Assign(Value); }

void TKytShapeFill::SetFillStyle(TKytFillStyle Value) {
  if (FFillStyle == Value) return;
  FFillStyle = Value;
  Change();
}

void TKytShapeFill::SetTileMode(TKytTileMode Value) {
  if (FTileMode == Value) return;
  FTileMode = Value;
  Change();
}

// Does not call Change for the style and tile mode, yet the bitmap and gradient can notify while
// being assigned. Callers therefore wrap it in BeginUpdate and EndUpdate.
void TKytShapeFill::CopyShapeFrom(const TKytShapeFill& Source) {
  FBitmap->Assign(Source.FBitmap.get());
  FListBitmap->Assign(Source.FListBitmap.get());
  FGradient->Assign(Source.FGradient.get());
  FFillStyle = Source.FFillStyle;
  FTileMode = Source.FTileMode;
}

void TKytShapeFill::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TKytShapeFill*>(Source);
  if (!src) {
    TKytObject::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    CopyShapeFrom(*src);
  } catch (...) {
    EndUpdate(false);
    throw;
  }
  EndUpdate(true);
}

TKytString TKytShapeFill::GetSetStr() { return u"{" + GetEnumName(FFillStyle).substr(2) + u"}"; }

// Looks only at the picture the current style uses: with sfPng and no PNG the result is true even
// if FBitmap is loaded. sfBrushBitmap and sfBitmap share FBitmap, and a brush or gradient is never
// empty.
bool TKytShapeFill::Empty() const {
  switch (FFillStyle) {
    case sfNone: return true;
    case sfBrushBitmap:
    case sfBitmap: return FBitmap->Empty();
    case sfBitmapList: return FListBitmap->Empty();
    case sfPng: return FPng->Empty();
    case sfBrush:
    case sfGradient: return false;
  }
  return true;
}

HPALETTE TKytShapeFill::Palette() const { return FFillStyle == sfGradient ? FGradient->Palette() : nullptr; }

// A gradient depends on the area it fills, and so does a picture unless it is tiled: sfBitmap
// gives false with tmTile and true with tmNone. sfBrush, sfBrushBitmap and sfNone give false in
// any tile mode.
bool TKytShapeFill::SizeDependent() const {
  if (FFillStyle == sfGradient) return true;
  const bool picture = FFillStyle == sfBitmap || FFillStyle == sfBitmapList || FFillStyle == sfPng;
  return picture && FTileMode != tmTile;
}

// The pointer stays owned by this object. sfPng gives null too, although Empty may be false then,
// so callers must check for null rather than ask Empty.
TBitmap* TKytShapeFill::CurrentBitmap() const {
  switch (FFillStyle) {
    case sfBrushBitmap:
    case sfBitmap: return FBitmap.get();
    case sfBitmapList: return FListBitmap.get();
    default: return nullptr;
  }
}

// [SECTION] TKytFillObject

namespace {

const TEnumTypeInfo& BrushStyleInfo() {
  // Listed in TBrushStyle order, since the info maps the ordinals from bsSolid to bsDiagCross onto
  // these names.
  static const char* const names[] = {"bsSolid",    "bsClear",     "bsHorizontal", "bsVertical",
                                      "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
  static const TEnumTypeInfo info{"TBrushStyle", bsSolid, bsDiagCross, names};
  return info;
}

void DefineBrush(TClassBuilder<TBrush>& B) { B.ColorProp(u"Color", &TBrush::Color, &TBrush::SetColor); }

// The fill object's brush as a stored form holds it (Brush.Color,
// Brush.Style). The style is the graphics layer's own enumeration, published
// through ordinal accessors.
void EnsureBrushClassInfo() {
  const TClassInfo& ci = ExternalClassInfo<TBrush>(u"TBrush", &DefineBrush);
  // A static initializer runs once, so repeated calls do not add Style a second time. The cast is
  // needed because the class info comes back const.
  static const bool extra = [&] {
    TPropInfo style;
    style.Name = u"Style";
    style.Kind = TTypeKind::tkEnumeration;
    style.TypeName = u"TBrushStyle";
    style.EnumType = &BrushStyleInfo();
    style.GetOrd = [](TObject* o) -> Int64 { return static_cast<TBrush*>(o)->Style(); };
    style.SetOrd = [](TObject* o, Int64 v) {
      if (v >= bsSolid && v <= bsDiagCross) static_cast<TBrush*>(o)->SetStyle(static_cast<TBrushStyle>(v));
    };
    const_cast<TClassInfo&>(ci).AddProp(std::move(style));
    return true;
  }();
  (void)extra;
}

}  // namespace

KYT_DEFINE_CLASS(TKytFillObject)

void TKytFillObject::DefinePublished(TClassBuilder<TKytFillObject>& B) {
  using C = TKytFillObject;
  EnsureBrushClassInfo();  // before the property that refers to it
  B.Prop(u"Brush", &C::Brush, nullptr)
      .Prop(u"Transparent", &C::Transparent, &C::SetTransparent)
      .Prop(u"AlphaLevel", &C::AlphaLevel, &C::SetAlphaLevel)
      .Prop(u"Alignment", &C::Alignment, &C::SetAlignment)
      .Prop(u"OffsetX", &C::OffsetX, &C::SetOffsetX)
      .Prop(u"OffsetY", &C::OffsetY, &C::SetOffsetY)
      .Prop(u"Options", &C::Options, &C::SetOptions);
}

TKytFillObject::TKytFillObject(TPersistent* Owner) : TKytShapeFill(Owner), FBrush(std::make_unique<TBrush>()) {
  FFillStyle = sfNone;
  FBrush->OnChange = ChangeEvent();
}

TKytFillObject::~TKytFillObject() { FBrush->OnChange = nullptr; }

// Tells whether alignment and offsets matter, which is so only for an untiled bitmap or list
// bitmap. The setters below stay quiet otherwise; the value is still stored, and switching to such
// a style later raises its own change.
bool TKytFillObject::PlacesBitmap() const {
  return (FFillStyle == sfBitmap || FFillStyle == sfBitmapList) && FTileMode == tmNone;
}

void TKytFillObject::SetAlignment(TKytAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  if (PlacesBitmap()) Change();
}

void TKytFillObject::SetInteger(Integer Index, Integer Value) {
  Integer& target = Index == 0 ? FOffsetX : FOffsetY;
  if (target == Value) return;
  target = Value;
  if (PlacesBitmap()) Change();
}

void TKytFillObject::SetOptions(TKytFillOptions Value) {
  if (FOptions == Value) return;
  FOptions = Value;
  Change();
}

void TKytFillObject::SetBrush(const TBrush* Value) {
  // A null brush is ignored. The brush's OnChange, set in the constructor, carries the
  // notification, so there is no Change call.
  if (Value) FBrush->Assign(*Value);
}

void TKytFillObject::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TKytFillObject*>(Source);
  if (!src) {
    TKytShapeFill::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    // Calling CopyShapeFrom below instead of the inherited Assign keeps brush, options and shape
    // inside one update and so one notification.
    FBrush->Assign(*src->FBrush);
    FOptions = src->FOptions;
    CopyShapeFrom(*src);
  } catch (...) {
    EndUpdate(false);
    throw;
  }
  EndUpdate(true);
}

// [SECTION] TKytAlphaObject

KYT_DEFINE_CLASS(TKytAlphaObject)

void TKytAlphaObject::DefinePublished(TClassBuilder<TKytAlphaObject>& B) {
  using C = TKytAlphaObject;
  B.Prop(u"FillObject", &C::FillObject, nullptr)
      .Prop(u"ImageList", &C::ImageList, &C::SetImageList)
      .Prop(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex)
      .Prop(u"ListIndex", &C::ListIndex, &C::SetListIndex)
      .Prop(u"Strength", &C::Strength, &C::SetStrength)
      .Prop(u"Transparent", &C::Transparent, &C::SetTransparent);
}

TKytAlphaObject::TKytAlphaObject(TPersistent* Owner)
    : TKytObject(Owner),
      FFillObject(std::make_unique<TKytFillObject>(this)),
      FChangeLink(std::make_unique<TChangeLink>()) {
  FFillObject->SetOnChange(ChangeEvent());
  FChangeLink->OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
}

TKytAlphaObject::~TKytAlphaObject() {
  FChangeLink->OnChange = nullptr;
  // The list refers to the link while it is registered, so the link must be taken out before it is
  // freed.
  if (TCustomImageList* list = FChangeLink->Sender()) list->UnRegisterChanges(FChangeLink.get());
  FFillObject->SetOnChange(nullptr);
}

void TKytAlphaObject::SetInteger(Integer Index, Integer Value) {
  Integer& target = Index == 0 ? FImageIndex : FListIndex;
  if (target == Value) return;
  target = Value;
  GetIMLChange(this);
}

void TKytAlphaObject::SetSingle(Integer, float Value) {
  if (FStrength == Value) return;
  FStrength = Value;
  Change();
}

void TKytAlphaObject::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Change();
}

void TKytAlphaObject::SetImageList(TCustomImageList* Value) {
  TCustomImageList* old = FChangeLink->Sender();
  if (old == Value) return;
  // The link's Sender is the record of the current list. The old list lets go before the new one
  // registers, and both steps precede the refresh. A null Value only detaches, and GetIMLChange
  // then stores an empty bitmap.
  if (old) old->UnRegisterChanges(FChangeLink.get());
  if (Value) Value->RegisterChanges(FChangeLink.get());
  GetIMLChange(this);
}

void TKytAlphaObject::GetIMLChange(TObject*) {
  TBitmap picture;
  TCustomImageList* list = ImageList();
  // With 3 images the indexes 0 to 2 fetch a picture; -1, 3 or a missing list leave it empty,
  // which clears the picture of an earlier index instead of keeping it.
  if (list && FImageIndex >= 0 && FImageIndex < list->Count()) list->GetBitmap(FImageIndex, &picture);
  // The fill object's own notification is held back: this one change stands
  // for both.
  FFillObject->BeginUpdate();
  FFillObject->SetListBitmap(&picture);
  FFillObject->EndUpdate(false);
  Change();
}

void TKytAlphaObject::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TKytAlphaObject*>(Source);
  if (!src) {
    TKytObject::Assign(Source);
    return;
  }
  FFillObject->Assign(src->FFillObject.get());
  FTransparent = src->FTransparent;
  FStrength = src->FStrength;
  // The index is set before SetImageList because the refresh there reads it. When both objects
  // already share a list, SetImageList returns at once; the list bitmap has then come with the
  // fill object, and the last Change reports the rest.
  FImageIndex = src->FImageIndex;
  FListIndex = src->FListIndex;
  SetImageList(src->ImageList());  // refreshes the list bitmap
  Change();
}

// The default is 0.6. As a float it is about 0.60000002, which a plain comparison with 0.6 would
// call different; scaled by a million it rounds to 600000 and counts as default. 0.600001 gives
// 600001 and does not.
bool TKytAlphaObject::HasNonDefaultStrength() const {
  // Compared at the six decimals a stored form keeps.
  return std::lround(static_cast<double>(FStrength) * 1e6) != 600000;
}

// A gradient at strength 0.5 reads {Enabled (grad), strength: 0.500}. Styles without a branch
// here, such as sfPng, leave the parentheses empty.
TKytString TKytAlphaObject::GetSetStr() {
  const TKytFillStyle style = FFillObject->Style();
  if (style == sfNone) return u"{Disabled}";
  TKytString kind;
  if (style == sfBrush)
    kind = u"brush";
  else if (style == sfBitmap || style == sfBitmapList)
    kind = u"bmp";
  else if (style == sfGradient)
    kind = u"grad";
  char strength[32];
  std::snprintf(strength, sizeof strength, "%.3f", static_cast<double>(FStrength));
  return u"{Enabled (" + kind + u"), strength: " + Utf8ToKyt(strength) + u"}";
}

// [SECTION] TKytBitmapEffectObject

KYT_DEFINE_CLASS(TKytBitmapEffectObject)

void TKytBitmapEffectObject::DefinePublished(TClassBuilder<TKytBitmapEffectObject>& B) {
  using C = TKytBitmapEffectObject;
  B.Prop(u"AlphaBlend", &C::AlphaBlend, nullptr)
      .Prop(u"FlipVertical", &C::FlipVertical, &C::SetFlipVertical)
      .Prop(u"FlipHorizontal", &C::FlipHorizontal, &C::SetFlipHorizontal)
      .Prop(u"GrayScale", &C::GrayScale, &C::SetGrayScale)
      .Prop(u"Invert", &C::Invert, &C::SetInvert)
      .Prop(u"Buffered", &C::Buffered, &C::SetBuffered)
      .Prop(u"Monochrome", &C::Monochrome, &C::SetMonochrome)
      .Prop(u"Brightness", &C::Brightness, &C::SetBrightness);
}

TKytBitmapEffectObject::TKytBitmapEffectObject(TPersistent* Owner)
    : TKytObject(Owner), FAlphaObject(std::make_unique<TKytAlphaObject>(this)) {
  FAlphaObject->SetOnChange(ChangeEvent());
}

TKytBitmapEffectObject::~TKytBitmapEffectObject() { FAlphaObject->SetOnChange(nullptr); }

void TKytBitmapEffectObject::Change() {
  // The buffer goes before listeners are told, so one that repaints at once does not pick up the
  // old result.
  DestroyBuffer();
  TKytObject::Change();
}

void TKytBitmapEffectObject::SetBoolean(Integer Index, bool Value) {
  // The array order gives Index its meaning: 0 is the vertical flip and 4 the buffered flag. An
  // index outside 0 to 5 is ignored.
  bool* flags[] = {&FFlipVert, &FFlipHoriz, &FGrayScale, &FInvert, &FBuffered, &FMonochrome};
  if (Index < 0 || Index > 5 || *flags[Index] == Value) return;
  *flags[Index] = Value;
  // FBitmap is created and freed along with the flag. DestroyBuffer runs first, while the old
  // bitmap is still in place.
  if (Index == 4) {
    DestroyBuffer();
    if (Value)
      FBitmap = std::make_unique<TBitmap>();
    else
      FBitmap.reset();
  }
  Change();
}

void TKytBitmapEffectObject::SetBrightness(SmallInt Value) {
  if (FBrightness == Value) return;
  FBrightness = Value;
  Change();
}

void TKytBitmapEffectObject::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TKytBitmapEffectObject*>(Source);
  if (!src) {
    TKytObject::Assign(Source);
    return;
  }
  // No setter is used, so nothing is reported yet. The alpha object's Assign ends in an
  // unconditional Change, which serves as the notification for all these fields and therefore has
  // to come last.
  FFlipVert = src->FFlipVert;
  FFlipHoriz = src->FFlipHoriz;
  FGrayScale = src->FGrayScale;
  FInvert = src->FInvert;
  FMonochrome = src->FMonochrome;
  FBrightness = src->FBrightness;
  if (FBuffered != src->FBuffered) {
    FBuffered = src->FBuffered;
    if (FBuffered)
      FBitmap = std::make_unique<TBitmap>();
    else
      FBitmap.reset();
  }
  // The alpha object's change arrives here and makes the buffer stale.
  FAlphaObject->Assign(src->FAlphaObject.get());
}

// Gray scale with a brightness of 10 reads {GS,B}; with none of the settings tested here it is
// {Disabled}.
TKytString TKytBitmapEffectObject::GetSetStr() {
  TKytString items;
  auto add = [&items](const char16_t* s) {
    if (!items.empty()) items += u",";
    items += s;
  };
  if (FAlphaObject->FillObject()->Style() != sfNone) add(u"alpha");
  if (FFlipVert) add(u"FV");
  if (FFlipHoriz) add(u"FH");
  if (FGrayScale) add(u"GS");
  if (FInvert) add(u"INV");
  if (FBrightness != 0) add(u"B");
  if (items.empty()) items = u"Disabled";
  return u"{" + items + u"}";
}

}  // namespace kyt

// Fillers: the color and opacity of every point of the plane, made of four
// channels (red, green, blue, alpha) owned by the filler (the built-in classes
// hold theirs inside the filler object). The filler's class
// picks the channel class, i.e. the kind of gradient; container fillers
// (composite, mixed) combine item fillers they own.
//
// Colors read and written through FixedColors are 0x00BBGGRR values taken as
// raw bits; StartColor and EndColor read as packed ARGB (alpha in the high
// byte). A filler with UseRelativeUnits keeps its geometry in percent of a
// bounds rectangle; the theme renderer converts it before drawing, the fill
// engine only stores and copies the flag.
//
// Ownership: Clone answers a new filler the caller owns; a container filler
// owns its items (Add takes ownership; SetItem and Delete do not free).
#pragma once

#include <memory>

#include "fill/channels.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/colors.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace kyt {

// The most color stops a theme file may give a filler: stop indexes run to
// 255, as the color index of ChangeColorBrightness does.
inline constexpr Integer KytMaxColorCount = 256;

class TKytFiller : public TObject {
 public:
  TKytFiller();
  ~TKytFiller() override;

  // Fillers are made and freed by the hundred whenever a theme is rebuilt;
  // their blocks are kept for reuse on free lists of the thread, by size.
  static void* operator new(size_t aSize);
  static void operator delete(void* aBlock, size_t aSize) noexcept;

  virtual TPoint GetBasePoint();
  virtual Integer GetStartColor();
  virtual Integer GetEndColor();
  virtual TPoint GetVectorN();
  virtual TPoint GetVectorT();
  virtual void SetBasePoint(const TPoint& Value);
  virtual void SetStartColor(Integer Value);
  virtual void SetEndColor(Integer Value);
  virtual Byte GetStartAlpha();
  virtual Byte GetEndAlpha();
  virtual void SetStartAlpha(Byte Value);
  virtual void SetEndAlpha(Byte Value);
  virtual void SetVectorN(const TPoint& Value);
  virtual void SetVectorT(const TPoint& Value);
  // The virtual constructor: a fresh filler of the receiver's class, owned by
  // the caller.
  virtual TKytFiller* NewInstance() const;
  // Copies colors and alphas (when asked), the relative-units flag and the
  // geometry to aDestFiller, which may be of any filler class.
  virtual void AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha);
  virtual void BoundRect(const TRect& ARect);
  // Does nothing: fillers are painted by figures.
  virtual void Draw(TBitmap* ABitmap24);
  virtual void SetPosition(TObject* AObject);

  Integer GetColorCount();
  void SetColorCount(Integer Value);
  // 0 at or past ColorCount (0xFFFFFF for a negative index, whose channel
  // values read 255).
  Integer GetFixedColors(Integer Index);
  void SetFixedColors(Integer Index, Integer Value);
  Byte GetFixedAlpha(Integer Index);
  void SetFixedAlpha(Integer Index, Byte Value);
  void CopyColorsAndAlphaFrom(TKytFiller* aFiller, bool aReverse);
  TKytFiller* Clone(bool aCopyColorsAndAlpha);
  // SetBasePoint(aBase), SetVectorN(aN), SetVectorT(aT) in this order; a
  // filler of a built-in plain class whose channels keep the plain geometry
  // setters gets the values stored without the virtual calls.
  void SetGeometry(const TPoint& aBase, const TPoint& aN, const TPoint& aT);
  // Lightens (aPercent > 0) or darkens every stop (aIndex = -1) or one;
  // container fillers pass the call to their items. Alphas stay.
  void ChangeColorBrightness(Integer aPercent, Integer aIndex);

  TPoint BasePoint() { return GetBasePoint(); }
  Integer StartColor() { return GetStartColor(); }
  Integer EndColor() { return GetEndColor(); }
  Byte StartAlpha() { return GetStartAlpha(); }
  Byte EndAlpha() { return GetEndAlpha(); }
  TPoint VectorN() { return GetVectorN(); }
  TPoint VectorT() { return GetVectorT(); }
  Integer ColorCount() { return GetColorCount(); }
  Integer FixedColors(Integer Index) { return GetFixedColors(Index); }
  Byte FixedAlpha(Integer Index) { return GetFixedAlpha(Index); }
  TKytColorChannel* RedChannel() const { return FRedChannel; }
  TKytColorChannel* GreenChannel() const { return FGreenChannel; }
  TKytColorChannel* BlueChannel() const { return FBlueChannel; }
  TKytColorChannel* AlphaChannel() const { return FAlphaChannel; }
  bool UseRelativeUnits() const { return FUseRelativeUnits; }
  void SetUseRelativeUnits(bool v) { FUseRelativeUnits = v; }

 protected:
  // Installs the four channels (red, green, blue, alpha), taking ownership.
  void SetChannels(TKytColorChannel* r, TKytColorChannel* g, TKytColorChannel* b, TKytColorChannel* a);
  // The four channels of a filler class, held in the filler object itself so
  // that a filler is one allocation; installed by UseChannels.
  template <typename C>
  struct TChannelSet {
    C Red, Green, Blue, Alpha;
  };
  template <typename C>
  void UseChannels(TChannelSet<C>& aSet) {
    FRedChannel = &aSet.Red;
    FGreenChannel = &aSet.Green;
    FBlueChannel = &aSet.Blue;
    FAlphaChannel = &aSet.Alpha;
  }

  // True when SetGeometry may store the values directly.
  bool HasPlainGeometry() const;

  bool FUseRelativeUnits = false;
  TKytColorChannel* FRedChannel = nullptr;
  TKytColorChannel* FGreenChannel = nullptr;
  TKytColorChannel* FBlueChannel = nullptr;
  TKytColorChannel* FAlphaChannel = nullptr;

 private:
  std::unique_ptr<TKytColorChannel> FOwnedChannels[4];  // those SetChannels was given
};

class TKytSolidFiller : public TKytFiller {
 public:
  TKytSolidFiller();
  TKytFiller* NewInstance() const override { return new TKytSolidFiller; }
  Integer Color() { return GetFixedColors(0); }
  void SetColor(Integer Value) { SetStartColor(Value); }

 private:
  TChannelSet<TKytSolidColorChannel> FChannels;
};

class TKytVerticalGradient : public TKytFiller {
 public:
  TKytVerticalGradient();
  TKytFiller* NewInstance() const override { return new TKytVerticalGradient; }
  // N := (Value, 0), T := (0, Value).
  void SetHeight(Integer Value);

 private:
  TChannelSet<TKytVerticalColorChannel> FChannels;
};

class TKytHorizontalGradient : public TKytFiller {
 public:
  TKytHorizontalGradient();
  TKytFiller* NewInstance() const override { return new TKytHorizontalGradient; }
  void SetHeight(Integer Value);

 private:
  TChannelSet<TKytHorizontalColorChannel> FChannels;
};

class TKytLineFiller : public TKytFiller {
 public:
  TKytLineFiller();
  TKytFiller* NewInstance() const override { return new TKytLineFiller; }

 private:
  TChannelSet<TKytLineColorChannel> FChannels;
};

class TKytRectangleFiller : public TKytFiller {
 public:
  TKytRectangleFiller();
  TKytFiller* NewInstance() const override { return new TKytRectangleFiller; }

 private:
  TChannelSet<TKytRectangleColorChannel> FChannels;
};

class TKytEllipseFiller : public TKytFiller {
 public:
  TKytEllipseFiller();
  TKytFiller* NewInstance() const override { return new TKytEllipseFiller; }
  void AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) override;

  Integer Axis1() const { return FAxis1; }
  void SetAxis1(Integer Value);
  Integer Axis2() const { return FAxis2; }
  void SetAxis2(Integer Value);
  TPoint FirstAxisDirection() const { return FFirstAxisDirection; }
  void SetFirstAxisDirection(const TPoint& Value);

 protected:
  Integer FAxis1 = 0;
  Integer FAxis2 = 0;
  TPoint FFirstAxisDirection;

 private:
  TChannelSet<TKytEllipseColorChannel> FChannels;
};

class TKytRoundFiller : public TKytEllipseFiller {
 public:
  TKytFiller* NewInstance() const override { return new TKytRoundFiller; }
  void AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) override;
  Integer Radius() { return GetVectorN().Y; }
  void SetRadius(Integer Value);
};

// Owns the fillers of its list; its four container channels refer to the
// items' channels in item order. An item slot may hold nil (SetItem with nil,
// a clone of such a filler); nil items are skipped by every walk.
class TKytContainerFiller : public TKytFiller {
 public:
  TKytContainerFiller();
  ~TKytContainerFiller() override;
  TKytFiller* NewInstance() const override { return new TKytContainerFiller; }
  // Replaces the destination container's items by clones of its own.
  void AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) override;

  // Appends AFiller (taking ownership) and its channels.
  virtual void Add(TKytFiller* AFiller);
  // Removes the item without freeing it; a filler not in the list is ignored.
  virtual void Delete(TKytFiller* AFiller);
  virtual void Delete(Integer aFillerIndex);

  Integer GetCount() const { return FFillerList.Count(); }
  Integer Count() const { return GetCount(); }
  // Raises EListError for an index outside the list.
  TKytFiller* GetItem(Integer Index) const;
  TKytFiller* Item(Integer Index) const { return GetItem(Index); }
  // Stores Value without freeing the previous item.
  void SetItem(Integer Index, TKytFiller* Value);
  void Clear(bool aFreeItems);

 protected:
  TKytContainerColorChannel* ContainerChannel(int i) const;
  // Frees every item at once (the destructors' Clear(true)).
  void FreeItems();
  TList FFillerList;  // owned fillers
};

class TKytCompositeFiller : public TKytContainerFiller {
 public:
  TKytCompositeFiller();
  // Frees the items while the channels that refer to them still exist.
  ~TKytCompositeFiller() override;
  TKytFiller* NewInstance() const override { return new TKytCompositeFiller; }
  void SetBasePoint(const TPoint& Value) override;
  void AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) override;
  TRect FillerRect(Integer Index) const;
  void SetFillerRect(Integer Index, const TRect& Value);

 private:
  TChannelSet<TKytCompositeColorChannel> FChannels;
};

class TKytMixedFiller : public TKytContainerFiller {
 public:
  TKytMixedFiller();
  ~TKytMixedFiller() override;
  TKytFiller* NewInstance() const override { return new TKytMixedFiller; }
  void AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) override;
  Byte Weight(Integer Index) const;
  void SetWeight(Integer Index, Byte Value);

 private:
  TChannelSet<TKytMixedColorChannel> FChannels;
};

}  // namespace kyt

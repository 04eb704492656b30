// Color channels: one byte value (0-255) for every integer point of the
// plane. A filler is made of four of them (red, green, blue, alpha); the class
// of the channel is the kind of gradient.
//
// A channel's geometry is a base point and two axis vectors, N and T, with
// their rounded lengths kept up to date by the vector setters so that Value
// never takes a square root of an axis. Its value list holds the gradient's
// stops: the first entry is the start value, the last the end value, the
// entries between are spaced evenly (GetValueByPosAndDist).
//
// Container channels (mixed, composite) hold references to the channels of
// other fillers and combine their values; they keep no value list and no
// geometry of their own.
//
// Degenerate axes: where a value depends on the projection onto an axis of
// length 0 (rectangle and elliptic channels), that projection counts as 0.
// A rectangle channel whose N axis is zero therefore runs along T; one whose
// T axis is zero answers its start value everywhere (the T side decides
// where the two sides tie, and its distance 0 reads as the start). An
// elliptic channel with a zero axis answers its start value everywhere;
// nothing divides by zero.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "fill/small_list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace kyt {

class TKytColorChannel : public TObject {
 public:
  TKytColorChannel();
  ~TKytColorChannel() override;

  virtual TPoint GetBasePoint();
  virtual Byte GetStartValue();
  // Interpolates along the value list: stops at 0, seg, 2*seg ... with
  // seg = ADist div (ValueCount - 1), MulDiv rounding between them, 255 past
  // the last stop.
  virtual Byte GetValueByPosAndDist(Integer ADist, Integer APos);
  virtual Byte GetEndValue();
  virtual TPoint GetVectorN();
  virtual TPoint GetVectorT();
  virtual void SetBasePoint(const TPoint& Value);
  virtual void SetLengthN(Integer Value);
  virtual void SetLengthT(Integer Value);
  virtual void SetStartValue(Byte Value);
  virtual void SetEndValue(Byte Value);
  virtual void SetVectorN(const TPoint& Value);
  virtual void SetVectorT(const TPoint& Value);
  // Base point := top-left, N := (width, 0), T := (0, height).
  virtual void BoundRect(const TRect& ARect);
  // Positions the channel on a figure (AObject); other objects are ignored.
  virtual void SetPosition(TObject* AObject);
  // The channel's byte at APoint; 0 for the base class.
  virtual Byte Value(const TPoint& APoint);

  // True for a channel of a class that is placed on a figure by its bounding
  // rectangle alone and keeps the plain geometry setters (the solid,
  // vertical, horizontal and rectangle channels, and this class itself), or
  // for a container channel whose items all are.
  static bool PlacedByBounds(const TKytColorChannel* aChannel);
  // What BoundRect(aRect) does for such a channel, without the virtual
  // calls: the fillers position all four channels on one include rectangle.
  void PlaceOnBounds(const TRect& aRect);
  // What SetBasePoint(aBase), SetVectorN(aN) and SetVectorT(aT) do on each of
  // aChannels, all of which must be of classes that keep the plain geometry
  // setters (the plain channels of PlacedByBounds, the line channels).
  static void SetPlainGeometry(std::span<TKytColorChannel* const> aChannels, const TPoint& aBase, const TPoint& aN,
                               const TPoint& aT);

  // 255 outside the list.
  Byte GetFixedValues(Integer Index) const {
    return Index < 0 || Index >= FValueCount ? Byte(255) : FValues[static_cast<size_t>(Index)];
  }
  // Ignored outside the list.
  void SetFixedValues(Integer Index, Byte Value) {
    if (Index >= 0 && Index < FValueCount) FValues[static_cast<size_t>(Index)] = Value;
  }
  Integer GetValueCount() const { return FValueCount; }
  // Ignores counts below 2 and the current count. Growing keeps the first
  // (old - 1) entries and sets the rest, the former last one included, to 255.
  void SetValueCount(Integer NewCount);

  TPoint BasePoint() { return GetBasePoint(); }
  TPoint VectorN() { return GetVectorN(); }
  TPoint VectorT() { return GetVectorT(); }
  Integer LengthN() const { return FLengthN; }
  Integer LengthT() const { return FLengthT; }
  Byte StartValue() { return GetStartValue(); }
  Byte EndValue() { return GetEndValue(); }
  Integer ValueCount() const { return GetValueCount(); }
  std::span<const Byte> Values() const { return {FValues, static_cast<size_t>(FValueCount)}; }

 protected:
  // Container channels start without a value list.
  struct NoValues {};
  explicit TKytColorChannel(NoValues);

  TPoint FBasePoint;
  Integer FLengthN = 0;
  Integer FLengthT = 0;
  // The stops: in FInlineValues while they fit (every theme gradient has
  // two or three), otherwise in FHeapValues; FValues points at the one in use.
  static constexpr Integer kInlineValues = 8;
  Byte* FValues = FInlineValues;
  Integer FValueCount = 0;
  Integer FValueCapacity = kInlineValues;
  Byte FInlineValues[kInlineValues] = {};
  std::unique_ptr<Byte[]> FHeapValues;
  TPoint FVectorN;
  TPoint FVectorT;
};

// A list of references to other channels (the channels of a container
// filler's items). Reads answer item 0's values; writes go to every item.
// An item may be nil (a container filler's item slot that holds no filler);
// such items are skipped everywhere.
class TKytContainerColorChannel : public TKytColorChannel {
 public:
  TKytContainerColorChannel();
  // Frees the channels it still holds (a container filler empties its
  // channels first, so each item channel is freed once, by its own filler).
  ~TKytContainerColorChannel() override;

  TPoint GetBasePoint() override;
  Byte GetStartValue() override;
  Byte GetEndValue() override;
  TPoint GetVectorN() override;
  TPoint GetVectorT() override;
  void SetBasePoint(const TPoint& Value) override;
  void SetLengthN(Integer Value) override;
  void SetLengthT(Integer Value) override;
  void SetStartValue(Byte Value) override;
  void SetEndValue(Byte Value) override;
  void SetVectorN(const TPoint& Value) override;
  void SetVectorT(const TPoint& Value) override;

  // nil when Index is outside the list.
  virtual TKytColorChannel* GetItem(Integer Index);
  // Replaces the reference; ignored outside the list.
  virtual void SetItem(Integer Index, TKytColorChannel* Value);
  virtual void Add(TKytColorChannel* AComponentFiller);
  virtual Integer Count();
  // Removes the first occurrence of the reference without freeing it.
  virtual void Delete(TKytColorChannel* AComponentFiller);
  // Removes item Index (with its weight or rectangle) without freeing it;
  // ignored outside the list. Container fillers delete by index so that nil
  // or repeated items cannot put the four channels out of step.
  virtual void DeleteAt(Integer Index);
  // Empties the list (with the weights or rectangles) without freeing the
  // channels: a container filler that frees its items lets go of them first.
  virtual void ReleaseItems();

  TKytColorChannel* Item(Integer Index) { return GetItem(Index); }
  std::span<TKytColorChannel* const> Items() const { return FComponentFillerList.Span(); }

 protected:
  // Containers hold two to four items: lists of that size stay inline.
  static constexpr size_t kContainerCapacity = 4;
  TKytSmallList<TKytColorChannel*, kContainerCapacity> FComponentFillerList;  // not owned while in a container filler
};

// Weighted mean of the items' values; items of weight 0 take no part.
class TKytMixedColorChannel : public TKytContainerColorChannel {
 public:
  ~TKytMixedColorChannel() override;
  Byte Value(const TPoint& APoint) override;
  void Add(TKytColorChannel* AComponentFiller) override;  // weight 0
  void Delete(TKytColorChannel* AComponentFiller) override;
  void DeleteAt(Integer Index) override;
  void ReleaseItems() override;

  // Reads 0 and ignores writes outside the item list.
  Byte Weight(Integer Index) const;
  void SetWeight(Integer Index, Byte Value);

 private:
  TKytSmallList<Byte, kContainerCapacity> FWeight;
};

// The value of the first item whose rectangle holds the point (all four
// edges inclusive); 0 where no rectangle does.
class TKytCompositeColorChannel : public TKytContainerColorChannel {
 public:
  ~TKytCompositeColorChannel() override;
  void SetBasePoint(const TPoint& Value) override;
  Byte Value(const TPoint& APoint) override;
  void Add(TKytColorChannel* AComponentFiller) override;  // rectangle (0, 0, 0, 0)
  void Delete(TKytColorChannel* AComponentFiller) override;
  void DeleteAt(Integer Index) override;
  void ReleaseItems() override;

  // Reads (0, 0, 0, 0) and ignores writes outside the item list.
  TRect FillerRect(Integer Index) const;
  void SetFillerRect(Integer Index, const TRect& Value);
  std::span<const TRect> FillerRects() const { return FFillerRects.Span(); }

 private:
  TKytSmallList<TRect, kContainerCapacity> FFillerRects;
};

class TKytSolidColorChannel : public TKytColorChannel {
 public:
  Byte Value(const TPoint& APoint) override;  // the first value, anywhere
};

// Mirrored about the base row: GetValueByPosAndDist(abs(T.Y), abs(dy)).
class TKytVerticalColorChannel : public TKytColorChannel {
 public:
  Byte Value(const TPoint& APoint) override;
};

// Mirrored about the base column: GetValueByPosAndDist(abs(N.X), abs(dx)).
class TKytHorizontalColorChannel : public TKytColorChannel {
 public:
  Byte Value(const TPoint& APoint) override;
};

// Concentric ellipses with semi-axes N and T around the base point.
class TKytEllipseColorChannel : public TKytColorChannel {
 public:
  void SetLengthN(Integer Value) override;
  void SetLengthT(Integer Value) override;
  void SetPosition(TObject* AObject) override;
  Byte Value(const TPoint& APoint) override;

  // Each stores the value and runs SetParam.
  void SetAxis1(Integer Value);
  void SetAxis2(Integer Value);
  void SetFirstAxisDirection(const TPoint& Value);
  // N := along the first-axis direction with length Axis1, T perpendicular
  // to it with length Axis2; nothing while an axis or the direction is 0.
  void SetParam();

  Integer Axis1() const { return FAxis1; }
  Integer Axis2() const { return FAxis2; }
  TPoint FirstAxisDirection() const { return FFirstAxisDirection; }
  Integer LengthNt() const { return FLengthNt; }

 private:
  Integer FAxis1 = 0;
  Integer FAxis2 = 0;
  TPoint FFirstAxisDirection;
  Integer FLengthNt = 0;  // always FLengthN * FLengthT
};

// A channel whose geometry is a direction; positioned on a rectangle it runs
// from the left edge at half height.
class TKytDirectedColorChannel : public TKytColorChannel {
 public:
  void BoundRect(const TRect& ARect) override;
  void SetDirection(const TPoint& Value) { SetVectorN(Value); }
  TPoint Direction() { return GetVectorN(); }
};

// Along N, mirrored about the line through the base point perpendicular to N;
// the end value is reached one vector length from the base point.
class TKytLineColorChannel : public TKytDirectedColorChannel {
 public:
  void SetPosition(TObject* AObject) override;
  Byte Value(const TPoint& APoint) override;
};

// Concentric rectangles around the base point, the end value on the
// rectangle spanned by +-N and +-T.
class TKytRectangleColorChannel : public TKytColorChannel {
 public:
  Byte Value(const TPoint& APoint) override;
};

}  // namespace kyt

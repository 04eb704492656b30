/*
 * Gives drawing code a colour and opacity source made of red, green, blue and alpha channels, and
 * recycles the memory of such objects on per-thread free lists. A filler call mostly fans out to
 * the four channels, and a read of shared geometry or stop count asks the red one, so the four
 * must be kept alike. Cloning makes a fresh object of the same class through NewInstance and then
 * runs the source's AssignTo on it. Containers keep a list of owned items and, in step with it,
 * lists of the items' channels inside their own channels. Those channel lists must let go of an
 * item before it is freed.
 */
#include "fill/fillers.h"

#include <algorithm>
#include <iterator>

#include "fill/figures.h"

#include "fill/type_match.h"
#include "graphics/color_utils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {

// ---------------------------------------------------------------------------
// Filler blocks

namespace {

// Under the address sanitizer every block goes back to the heap, so that a
// use after free is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFillers = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested rather than joined to defined() with &&, because a compiler that
// lacks __has_feature could not parse the call.
constexpr bool kPoolFillers = false;
#else
constexpr bool kPoolFillers = true;
#endif
#else
constexpr bool kPoolFillers = true;
#endif

// Each pooled block is at least one granule long, which leaves room for the TFreeBlock link
// written into it once it is free.
constexpr size_t kBlockGranule = 16;
// The limit itself is still pooled: 2048 bytes fall in class 128, while 2049 bytes go straight to
// the heap in both operators.
constexpr size_t kLargestPooledBlock = 2048;
// Enough for several themes' fillers per size; blocks beyond go back.
constexpr size_t kMaxFreeBlocksPerSize = 2048;

// The link is stored in the freed block's own first bytes, so the lists need no memory of their
// own, and the old object's contents are overwritten on release.
struct TFreeBlock {
  TFreeBlock* Next;
};

// Trivially destructible, so that fillers freed during the thread's exit
// (by objects destroyed after thread-local ones) still find it; the blocks
// on its lists are released with the thread's memory.
struct TFillerBlockPool {
  // Indexed by SizeClass. 2048 / 16 is 128, and the extra entry makes index 128 valid; index 0
  // stays empty because no object has size 0.
  TFreeBlock* Free[kLargestPooledBlock / kBlockGranule + 1];
  // The length of each list, changed together with Free so that the cap can be tested without
  // walking the list.
  size_t Count[kLargestPooledBlock / kBlockGranule + 1];
};
// Each thread has its own lists, so no lock is needed. A block freed on another thread than the
// one that allocated it simply joins the freeing thread's list.
thread_local TFillerBlockPool tFillerBlocks{};

// Rounds up to whole granules: 16 bytes give class 1, 17 give class 2, and 100 give (100 + 15) /
// 16 = 7, a block of 112 bytes.
size_t SizeClass(size_t aSize) { return (aSize + kBlockGranule - 1) / kBlockGranule; }

}  // namespace

// Takes the most recently freed block of the size class, or asks the heap when that list is empty.
// The memory is not cleared, so constructors must initialise every field they rely on.
void* TKytFiller::operator new(size_t aSize) {
  if (!kPoolFillers || aSize > kLargestPooledBlock) return ::operator new(aSize);
  const size_t k = SizeClass(aSize);
  if (TFreeBlock* b = tFillerBlocks.Free[k]) {
    tFillerBlocks.Free[k] = b->Next;
    --tFillerBlocks.Count[k];
    return b;
  }
  // Allocates the full class size, not aSize: a block first made for 100 bytes may later be handed
  // to an object of 112 bytes, which is in the same class.
  return ::operator new(k * kBlockGranule);
}

// aSize has to match the size given to operator new, or the block lands on the wrong list. The
// virtual destructor ensures this, since deleting through a base pointer passes the size of the
// real class.
void TKytFiller::operator delete(void* aBlock, size_t aSize) noexcept {
  if (!aBlock) return;
  // The same test as in operator new, so a block above the limit never enters a list.
  if (!kPoolFillers || aSize > kLargestPooledBlock) {
    ::operator delete(aBlock);
    return;
  }
  const size_t k = SizeClass(aSize);
  // A full list sends the block back to the heap, which bounds what a thread can hoard after a
  // large number of fillers is freed.
  if (tFillerBlocks.Count[k] >= kMaxFreeBlocksPerSize) {
    ::operator delete(aBlock);
    return;
  }
  auto* b = static_cast<TFreeBlock*>(aBlock);
  b->Next = tFillerBlocks.Free[k];
  tFillerBlocks.Free[k] = b;
  ++tFillerBlocks.Count[k];
}

// ---------------------------------------------------------------------------
// TKytFiller

TKytFiller::TKytFiller() = default;

// Frees only channels that were given to SetChannels. Those installed by UseChannels are members
// of the derived object and are already destroyed here, so this destructor must not touch
// FRedChannel and its fellows.
TKytFiller::~TKytFiller() = default;

// FOwnedChannels only controls lifetime; the other methods read the plain pointers, so both sets
// have to change together. A later call with new channels frees the ones owned before.
void TKytFiller::SetChannels(TKytColorChannel* r, TKytColorChannel* g, TKytColorChannel* b, TKytColorChannel* a) {
  FOwnedChannels[0].reset(r);
  FOwnedChannels[1].reset(g);
  FOwnedChannels[2].reset(b);
  FOwnedChannels[3].reset(a);
  FRedChannel = r;
  FGreenChannel = g;
  FBlueChannel = b;
  FAlphaChannel = a;
}

TPoint TKytFiller::GetBasePoint() { return FRedChannel ? FRedChannel->GetBasePoint() : TPoint{}; }
TPoint TKytFiller::GetVectorN() { return FRedChannel ? FRedChannel->GetVectorN() : TPoint{}; }
TPoint TKytFiller::GetVectorT() { return FRedChannel ? FRedChannel->GetVectorT() : TPoint{}; }

// Only red is tested before all four are read, so a filler must have either the full set of
// channels or none.
Integer TKytFiller::GetStartColor() {
  if (!FRedChannel) return 0;
  return KytGetARGBColor(FAlphaChannel->GetStartValue(), FRedChannel->GetStartValue(), FGreenChannel->GetStartValue(),
                         FBlueChannel->GetStartValue());
}

Integer TKytFiller::GetEndColor() {
  if (!FRedChannel) return 0;
  return KytGetARGBColor(FAlphaChannel->GetEndValue(), FRedChannel->GetEndValue(), FGreenChannel->GetEndValue(),
                         FBlueChannel->GetEndValue());
}

void TKytFiller::SetBasePoint(const TPoint& Value) {
  if (!FRedChannel) return;
  FRedChannel->SetBasePoint(Value);
  FGreenChannel->SetBasePoint(Value);
  FBlueChannel->SetBasePoint(Value);
  FAlphaChannel->SetBasePoint(Value);
}

// Takes a 0x00BBGGRR value and leaves alpha alone, while GetStartColor answers ARGB. Opaque red is
// therefore set as 0x000000FF but read as 0xFFFF0000, and a value read cannot simply be passed
// back.
void TKytFiller::SetStartColor(Integer Value) { SetFixedColors(0, Value); }
// With three stops this writes stop 2; with a single stop it writes the same stop 0 as
// SetStartColor.
void TKytFiller::SetEndColor(Integer Value) { SetFixedColors(GetColorCount() - 1, Value); }

Byte TKytFiller::GetStartAlpha() { return FAlphaChannel ? FAlphaChannel->GetStartValue() : 0; }
Byte TKytFiller::GetEndAlpha() { return FAlphaChannel ? FAlphaChannel->GetEndValue() : 0; }
void TKytFiller::SetStartAlpha(Byte Value) {
  if (FAlphaChannel) FAlphaChannel->SetStartValue(Value);
}
void TKytFiller::SetEndAlpha(Byte Value) {
  if (FAlphaChannel) FAlphaChannel->SetEndValue(Value);
}

void TKytFiller::SetVectorN(const TPoint& Value) {
  if (!FRedChannel) return;
  FRedChannel->SetVectorN(Value);
  FGreenChannel->SetVectorN(Value);
  FBlueChannel->SetVectorN(Value);
  FAlphaChannel->SetVectorN(Value);
}

void TKytFiller::SetVectorT(const TPoint& Value) {
  if (!FRedChannel) return;
  FRedChannel->SetVectorT(Value);
  FGreenChannel->SetVectorT(Value);
  FBlueChannel->SetVectorT(Value);
  FAlphaChannel->SetVectorT(Value);
}

// Clone relies on this. A derived class that does not override it would be cloned as its parent
// class, with the parent's channels.
TKytFiller* TKytFiller::NewInstance() const { return new TKytFiller; }

// Runs on the source and writes through the destination's setters, so the two may differ in class.
// The caller keeps ownership of both.
void TKytFiller::AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) {
  if (!aDestFiller || aDestFiller == this) return;
  if (aCopyColorsAndAlpha) {
    aDestFiller->SetColorCount(GetColorCount());
    aDestFiller->CopyColorsAndAlphaFrom(this, false);
  }
  aDestFiller->SetUseRelativeUnits(FUseRelativeUnits);
  // Both sides must qualify: the source because its red channel is read directly, the destination
  // because its overridable setters are bypassed.
  if (HasPlainGeometry() && aDestFiller->HasPlainGeometry()) {
    TKytColorChannel* const channels[4] = {aDestFiller->FRedChannel, aDestFiller->FGreenChannel,
                                           aDestFiller->FBlueChannel, aDestFiller->FAlphaChannel};
    TKytColorChannel::SetPlainGeometry(channels, FRedChannel->GetBasePoint(), FRedChannel->GetVectorN(),
                                       FRedChannel->GetVectorT());
    return;
  }
  aDestFiller->SetBasePoint(GetBasePoint());
  aDestFiller->SetVectorN(GetVectorN());
  aDestFiller->SetVectorT(GetVectorT());
}

// A filler of exactly one of these classes holds the channels its own
// constructor installed (only a derived class can install others), and
// those keep the plain geometry setters.
bool TKytFiller::HasPlainGeometry() const {
  // typeid compares the exact run-time class, so a class derived from one of these fails the test
  // and takes the virtual path. Adding a class that overrides SetBasePoint, SetVectorN or
  // SetVectorT would cause its override to be skipped.
  return KytIsOneOfByAddress<TKytSolidFiller, TKytVerticalGradient, TKytHorizontalGradient, TKytLineFiller,
                             TKytRectangleFiller>(typeid(*this));
}

void TKytFiller::SetGeometry(const TPoint& aBase, const TPoint& aN, const TPoint& aT) {
  if (HasPlainGeometry()) {
    TKytColorChannel* const channels[4] = {FRedChannel, FGreenChannel, FBlueChannel, FAlphaChannel};
    TKytColorChannel::SetPlainGeometry(channels, aBase, aN, aT);
    return;
  }
  SetBasePoint(aBase);
  SetVectorN(aN);
  SetVectorT(aT);
}

void TKytFiller::BoundRect(const TRect& ARect) {
  if (FRedChannel) FRedChannel->BoundRect(ARect);
  if (FGreenChannel) FGreenChannel->BoundRect(ARect);
  if (FBlueChannel) FBlueChannel->BoundRect(ARect);
  if (FAlphaChannel) FAlphaChannel->BoundRect(ARect);
}

void TKytFiller::Draw(TBitmap*) {}

void TKytFiller::SetPosition(TObject* AObject) {
  // Channels placed by the figure's include rectangle alone share one
  // computation of it; the others position themselves.
  TKytColorChannel* const channels[4] = {FRedChannel, FGreenChannel, FBlueChannel, FAlphaChannel};
  // The plain classes but the line filler hold channels placed that way.
  const bool plain = HasPlainGeometry() && !KytIsOneOfByAddress<TKytLineFiller>(typeid(*this));
  // The class test comes first and spares the scan of the channels. Once this branch is taken, an
  // AObject that is not a TKytFigure leaves the geometry as it was, because the return is reached
  // either way.
  if (plain || std::all_of(std::begin(channels), std::end(channels), TKytColorChannel::PlacedByBounds)) {
    if (auto* figure = KytFastCast<TKytFigure>(AObject)) {
      const TRect r = figure->IncludeRect();
      for (TKytColorChannel* c : channels) c->PlaceOnBounds(r);
    }
    return;
  }
  if (FRedChannel) FRedChannel->SetPosition(AObject);
  if (FGreenChannel) FGreenChannel->SetPosition(AObject);
  if (FBlueChannel) FBlueChannel->SetPosition(AObject);
  if (FAlphaChannel) FAlphaChannel->SetPosition(AObject);
}

Integer TKytFiller::GetColorCount() { return FRedChannel ? FRedChannel->GetValueCount() : 0; }

void TKytFiller::SetColorCount(Integer Value) {
  if (!FRedChannel) return;
  FRedChannel->SetValueCount(Value);
  FGreenChannel->SetValueCount(Value);
  FBlueChannel->SetValueCount(Value);
  FAlphaChannel->SetValueCount(Value);
}

Integer TKytFiller::GetFixedColors(Integer Index) {
  // Only the upper end is checked: with three stops, index 3 answers 0. That is also the value of
  // black, so callers that must tell them apart compare with GetColorCount first.
  if (!FRedChannel || Index >= GetColorCount()) return 0;
  return KytGetColor(FRedChannel->GetFixedValues(Index), FGreenChannel->GetFixedValues(Index),
                     FBlueChannel->GetFixedValues(Index));
}

// Never adds a stop. The count has to be raised with SetColorCount before a new stop can be
// written, and opacity is written separately through SetFixedAlpha.
void TKytFiller::SetFixedColors(Integer Index, Integer Value) {
  if (!FRedChannel || Index >= GetColorCount()) return;
  FRedChannel->SetFixedValues(Index, KytGetRedValue(Value));
  FGreenChannel->SetFixedValues(Index, KytGetGreenValue(Value));
  FBlueChannel->SetFixedValues(Index, KytGetBlueValue(Value));
}

Byte TKytFiller::GetFixedAlpha(Integer Index) {
  if (!FAlphaChannel || Index >= GetColorCount()) return 0;
  return FAlphaChannel->GetFixedValues(Index);
}

void TKytFiller::SetFixedAlpha(Integer Index, Byte Value) {
  if (!FAlphaChannel || Index >= GetColorCount()) return;
  FAlphaChannel->SetFixedValues(Index, Value);
}

// The receiver's stop count is set first and then read back, because the loop must follow what its
// own channels hold. Reversed with three stops, stop 0 reads source stop 2, stop 1 reads 1 and
// stop 2 reads 0.
void TKytFiller::CopyColorsAndAlphaFrom(TKytFiller* aFiller, bool aReverse) {
  if (!aFiller) return;
  SetColorCount(aFiller->GetColorCount());
  if (!FRedChannel) return;
  // Stop by stop straight on the channels' value lists: a source index past
  // the source's stops (or a source without channels) reads as color 0 and
  // alpha 0, as GetFixedColors and GetFixedAlpha answer it.
  const Integer n = GetColorCount();
  // May differ from n. With n = 3, two source stops and aReverse set, stop 0 asks for source stop
  // 2 and becomes 0, while stops 1 and 2 read source stops 1 and 0.
  const Integer srcCount = aFiller->GetColorCount();
  TKytColorChannel* const srcR = aFiller->FRedChannel;
  TKytColorChannel* const srcG = aFiller->FGreenChannel;
  TKytColorChannel* const srcB = aFiller->FBlueChannel;
  TKytColorChannel* const srcA = aFiller->FAlphaChannel;
  for (Integer i = 0; i < n; ++i) {
    const Integer src = aReverse ? n - 1 - i : i;
    const bool color = srcR && src < srcCount;
    const Byte r = color ? srcR->GetFixedValues(src) : 0;
    const Byte g = color ? srcG->GetFixedValues(src) : 0;
    const Byte b = color ? srcB->GetFixedValues(src) : 0;
    FRedChannel->SetFixedValues(i, r);
    FGreenChannel->SetFixedValues(i, g);
    FBlueChannel->SetFixedValues(i, b);
    if (FAlphaChannel) FAlphaChannel->SetFixedValues(i, srcA && src < srcCount ? srcA->GetFixedValues(src) : 0);
  }
}

// Both calls are virtual, so the class and its extra state carry over. Without colours the clone
// still receives the geometry and keeps the stops its constructor gave it.
TKytFiller* TKytFiller::Clone(bool aCopyColorsAndAlpha) {
  TKytFiller* fresh = NewInstance();
  AssignTo(fresh, aCopyColorsAndAlpha);
  return fresh;
}

void TKytFiller::ChangeColorBrightness(Integer aPercent, Integer aIndex) {
  if (aIndex < -1 || aIndex > 255) return;
  // A container's own stops are not touched; nested containers are reached by the recursion, and
  // each item applies aIndex to its own stops.
  if (auto* container = KytFastCast<TKytContainerFiller>(this)) {
    for (Integer i = 0; i < container->GetCount(); ++i)
      if (TKytFiller* item = container->GetItem(i)) item->ChangeColorBrightness(aPercent, aIndex);
    return;
  }
  const Integer first = aIndex == -1 ? 0 : aIndex;
  const Integer last = aIndex == -1 ? GetColorCount() - 1 : aIndex;
  // For aIndex = -1 and three stops this runs from 0 to 2, and with no stops last is -1 and
  // nothing runs. A single index past the stops is read as 0 and its write is ignored. As for the
  // percentage, 300 acts as 300 - 256 = 44 and -30 darkens by 30; the negation is done in Int64 so
  // that the lowest Integer does not overflow.
  for (Integer index = first; index <= last; ++index) {
    const TColor c = GetFixedColors(index);
    // The routines take the percentage as a byte: its low 8 bits.
    if (aPercent > 0)
      SetFixedColors(index, KytColorLighter(c, static_cast<Byte>(aPercent)));
    else
      SetFixedColors(index, KytColorDarker(c, static_cast<Byte>(-static_cast<Int64>(aPercent))));
  }
}

// ---------------------------------------------------------------------------
// Plain fillers

TKytSolidFiller::TKytSolidFiller() { UseChannels(FChannels); }
// Members are constructed before the constructor body, so the base class receives pointers to
// finished channels. They point into this object and live exactly as long as it does.
TKytVerticalGradient::TKytVerticalGradient() { UseChannels(FChannels); }
TKytHorizontalGradient::TKytHorizontalGradient() { UseChannels(FChannels); }
TKytLineFiller::TKytLineFiller() { UseChannels(FChannels); }
TKytRectangleFiller::TKytRectangleFiller() { UseChannels(FChannels); }
TKytEllipseFiller::TKytEllipseFiller() { UseChannels(FChannels); }

void TKytVerticalGradient::SetHeight(Integer Value) {
  SetVectorN({Value, 0});
  SetVectorT({0, Value});
}

// Sets the same two vectors as the vertical gradient; the two fillers differ in their channel
// class, not in this geometry.
void TKytHorizontalGradient::SetHeight(Integer Value) {
  SetVectorN({Value, 0});
  SetVectorT({0, Value});
}

// ---------------------------------------------------------------------------
// Elliptic and round fillers

template <typename F>
static void ForEachEllipseChannel(TKytFiller* f, F op) {
  // Channels of another class are passed over, so the setters below also work on a derived filler
  // that installs different ones.
  for (TKytColorChannel* c : {f->RedChannel(), f->GreenChannel(), f->BlueChannel(), f->AlphaChannel()})
    if (auto* e = KytFastCast<TKytEllipseColorChannel>(c)) op(e);
}

// The value is kept twice: the filler's copy serves Axis1 and AssignTo, the channels' copies serve
// the gradient. Writing FAxis1 alone would leave the channels behind.
void TKytEllipseFiller::SetAxis1(Integer Value) {
  FAxis1 = Value;
  ForEachEllipseChannel(this, [Value](TKytEllipseColorChannel* e) { e->SetAxis1(Value); });
}

void TKytEllipseFiller::SetAxis2(Integer Value) {
  FAxis2 = Value;
  ForEachEllipseChannel(this, [Value](TKytEllipseColorChannel* e) { e->SetAxis2(Value); });
}

void TKytEllipseFiller::SetFirstAxisDirection(const TPoint& Value) {
  FFirstAxisDirection = Value;
  ForEachEllipseChannel(this, [Value](TKytEllipseColorChannel* e) { e->SetFirstAxisDirection(Value); });
}

// A destination that is not an ellipse filler still gets the common part from the base call, just
// without axes and direction. The self test is repeated because the base returns early without
// reporting it.
void TKytEllipseFiller::AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) {
  TKytFiller::AssignTo(aDestFiller, aCopyColorsAndAlpha);
  if (auto* dest = KytFastCast<TKytEllipseFiller>(aDestFiller); dest && dest != this) {
    dest->SetAxis1(FAxis1);
    dest->SetAxis2(FAxis2);
    dest->SetFirstAxisDirection(FFirstAxisDirection);
  }
}

// The vectors are swapped compared with SetHeight: 50 gives N = (0, 50) and T = (50, 0). Radius
// reads N's Y, so N must keep this layout.
void TKytRoundFiller::SetRadius(Integer Value) {
  SetVectorN({0, Value});
  SetVectorT({Value, 0});
  SetFirstAxisDirection({Value, 0});
}

// Setting the radius last rebuilds the copied vectors from N's Y. A source with N = (3, 40) gives
// a round destination N = (0, 40), T = (40, 0) and direction (40, 0); an ellipse destination keeps
// the copied vectors.
void TKytRoundFiller::AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) {
  TKytEllipseFiller::AssignTo(aDestFiller, aCopyColorsAndAlpha);
  if (auto* dest = KytFastCast<TKytRoundFiller>(aDestFiller); dest && dest != this) dest->SetRadius(Radius());
}

// ---------------------------------------------------------------------------
// TKytContainerFiller

TKytContainerFiller::TKytContainerFiller() = default;

// When a composite or mixed filler reaches this point its channels are gone, but its own
// destructor has already emptied the list and FreeItems returns at once. A derived class that
// holds its channels as members must do the same.
TKytContainerFiller::~TKytContainerFiller() { FreeItems(); }

// Indexes 0, 1 and 2 mean red, green and blue, and any other means alpha. The plain container has
// no channels and gets null, which is why the shared methods test the result.
TKytContainerColorChannel* TKytContainerFiller::ContainerChannel(int i) const {
  TKytColorChannel* c = i == 0 ? FRedChannel : i == 1 ? FGreenChannel : i == 2 ? FBlueChannel : FAlphaChannel;
  // Container fillers install only container channels (or none), so the
  // cast needs no run-time check; it runs several times for every item added,
  // replaced or removed.
  return static_cast<TKytContainerColorChannel*>(c);
}

TKytFiller* TKytContainerFiller::GetItem(Integer Index) const {
  return static_cast<TKytFiller*>(FFillerList.Get(Index));  // EListError outside the list
}

// The item's channel pointers are taken now, so an item needs its final channels before it is
// added.
void TKytContainerFiller::Add(TKytFiller* AFiller) {
  if (FFillerList.Capacity() == 0) FFillerList.SetCapacity(4);
  FFillerList.Add(AFiller);
  TKytColorChannel* channels[4] = {nullptr, nullptr, nullptr, nullptr};
  // A nil filler still appends a null entry to each channel list; otherwise later items would have
  // different indexes in FFillerList and in the channels.
  if (AFiller) {
    channels[0] = AFiller->RedChannel();
    channels[1] = AFiller->GreenChannel();
    channels[2] = AFiller->BlueChannel();
    channels[3] = AFiller->AlphaChannel();
  }
  for (int i = 0; i < 4; ++i)
    if (TKytContainerColorChannel* cc = ContainerChannel(i)) cc->Add(channels[i]);
}

// An index outside the list is ignored here, whereas GetItem and SetItem raise. Ownership of the
// removed item passes back to the caller, who needs the pointer beforehand.
void TKytContainerFiller::Delete(Integer aFillerIndex) {
  if (aFillerIndex < 0 || aFillerIndex >= GetCount()) return;
  FFillerList.Delete(aFillerIndex);
  for (int i = 0; i < 4; ++i)
    if (TKytContainerColorChannel* cc = ContainerChannel(i)) cc->DeleteAt(aFillerIndex);
}

void TKytContainerFiller::Delete(TKytFiller* AFiller) {
  const Integer index = FFillerList.IndexOf(AFiller);
  if (index >= 0) Delete(index);
}

void TKytContainerFiller::SetItem(Integer Index, TKytFiller* Value) {
  // Goes first so that a bad index raises before any channel list has changed. The previous item
  // must be fetched beforehand if it is to be freed.
  FFillerList.Put(Index, Value);  // EListError outside the list
  // A nil item also clears the channel slots, so that the container never
  // reads channels of a filler it no longer holds.
  TKytColorChannel* channels[4] = {nullptr, nullptr, nullptr, nullptr};
  if (Value) {
    channels[0] = Value->RedChannel();
    channels[1] = Value->GreenChannel();
    channels[2] = Value->BlueChannel();
    channels[3] = Value->AlphaChannel();
  }
  for (int i = 0; i < 4; ++i)
    if (TKytContainerColorChannel* cc = ContainerChannel(i)) cc->SetItem(Index, channels[i]);
}

void TKytContainerFiller::Clear(bool aFreeItems) {
  // Walks from the end so that each removal leaves the remaining indexes unchanged.
  for (Integer index = GetCount() - 1; index >= 0; --index) {
    TKytFiller* item = GetItem(index);
    if (aFreeItems) SetItem(index, nullptr);
    Delete(index);
    // The item is freed only after its slot and channel entries are gone, so nothing in the
    // container still refers to it. With aFreeItems false the items live on and belong to the
    // caller.
    if (aFreeItems) delete item;
  }
}

// Detaches all channels in one step instead of item by item as Clear does. Nil slots need no test,
// since deleting null does nothing.
void TKytContainerFiller::FreeItems() {
  if (GetCount() == 0) return;
  // The channels let go of the item channels before the items free them.
  for (int i = 0; i < 4; ++i)
    if (TKytContainerColorChannel* cc = ContainerChannel(i)) cc->ReleaseItems();
  for (Integer index = GetCount() - 1; index >= 0; --index) delete GetItem(index);
  // Drops the pointers just freed, and makes a second call, such as the one from the base
  // destructor, return early.
  FFillerList.Clear();
}

// Does not call the base version: a destination that is no container is left entirely unchanged,
// and of the container's own state only the units flag is copied.
void TKytContainerFiller::AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) {
  auto* dest = KytFastCast<TKytContainerFiller>(aDestFiller);
  // The self test has to precede Clear(true), which would otherwise free the very items about to
  // be cloned.
  if (!dest || dest == this) return;
  dest->SetUseRelativeUnits(FUseRelativeUnits);
  dest->Clear(true);
  for (Integer i = 0; i < GetCount(); ++i) {
    TKytFiller* item = GetItem(i);
    // Nil slots are copied as nil, so item i of the destination matches item i here; the composite
    // and mixed versions count on that. Clone handles nested containers by recursion.
    dest->Add(item ? item->Clone(aCopyColorsAndAlpha) : nullptr);
  }
}

// ---------------------------------------------------------------------------
// Composite and mixed fillers

TKytCompositeFiller::TKytCompositeFiller() { UseChannels(FChannels); }

TKytCompositeFiller::~TKytCompositeFiller() { FreeItems(); }

void TKytCompositeFiller::SetBasePoint(const TPoint& Value) { TKytContainerFiller::SetBasePoint(Value); }

TRect TKytCompositeFiller::FillerRect(Integer Index) const {
  // Red answers for all four channels, which holds because SetFillerRect writes the same rectangle
  // to each.
  return static_cast<TKytCompositeColorChannel*>(FRedChannel)->FillerRect(Index);
}

void TKytCompositeFiller::SetFillerRect(Integer Index, const TRect& Value) {
  // No null test is needed as in Add, because the constructor installs the full channel set. The
  // cast requires channels of the composite class.
  for (int i = 0; i < 4; ++i) static_cast<TKytCompositeColorChannel*>(ContainerChannel(i))->SetFillerRect(Index, Value);
}

// Rectangles belong to item slots, so they can be set only after the base call has created the
// clones. A destination container of another class gets the items without rectangles.
void TKytCompositeFiller::AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) {
  TKytContainerFiller::AssignTo(aDestFiller, aCopyColorsAndAlpha);
  if (auto* dest = KytFastCast<TKytCompositeFiller>(aDestFiller))
    for (Integer i = 0; i < GetCount(); ++i) dest->SetFillerRect(i, FillerRect(i));
}

TKytMixedFiller::TKytMixedFiller() { UseChannels(FChannels); }

// Must empty the list here, while FChannels still exists, since members are destroyed before the
// base destructor runs.
TKytMixedFiller::~TKytMixedFiller() { FreeItems(); }

Byte TKytMixedFiller::Weight(Integer Index) const {
  return static_cast<TKytMixedColorChannel*>(FRedChannel)->Weight(Index);
}

// Each channel holds its own copy of the weight; giving them different values would mix red,
// green, blue and alpha in different proportions.
void TKytMixedFiller::SetWeight(Integer Index, Byte Value) {
  for (int i = 0; i < 4; ++i) static_cast<TKytMixedColorChannel*>(ContainerChannel(i))->SetWeight(Index, Value);
}

// Items first, weights second: with three items the base call creates slots 0 to 2, and the loop
// then fills in their weights.
void TKytMixedFiller::AssignTo(TKytFiller* aDestFiller, bool aCopyColorsAndAlpha) {
  TKytContainerFiller::AssignTo(aDestFiller, aCopyColorsAndAlpha);
  if (auto* dest = KytFastCast<TKytMixedFiller>(aDestFiller))
    for (Integer i = 0; i < GetCount(); ++i) dest->SetWeight(i, Weight(i));
}

}  // namespace kyt

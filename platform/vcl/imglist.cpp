/*
 * Holds a list of equally sized 32-bit images cut from bitmap strips, and tells its dependants
 * when it changes. Additions go through AddImpl, which has Slice cut one image per column. Edits
 * that alter the list end in Change, which renews the stamp and notifies the links and OnChange,
 * or waits for the outermost EndUpdate. List and links point at each other, so whichever goes
 * first must unhook itself from the other.
 */
#include "platform/vcl/imglist.h"

#include <algorithm>

#include "platform/gdi/png.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] TChangeLink

TChangeLink::~TChangeLink() {
  // Without this the list would keep a pointer to a freed link and call it at the next change.
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(FSender);
}

// [SECTION] TCustomImageList

KYT_DEFINE_CLASS(TCustomImageList)
void TCustomImageList::DefinePublished(TClassBuilder<TCustomImageList>& B) {
  using C = TCustomImageList;
  B.Prop(u"Width", &C::Width, &C::SetWidth)
      .Prop(u"Height", &C::Height, &C::SetHeight)
      .Prop(u"ColorDepth", &C::ColorDepth, &C::SetColorDepth)
      .Prop(u"Masked", &C::Masked, &C::SetMasked)
      .ColorProp(u"BkColor", &C::BkColor, &C::SetBkColor)
      .ColorProp(u"MaskColor", &C::MaskColor, &C::SetMaskColor)
      .Prop(u"ResourceName", &C::ResourceName, &C::SetResourceName)
      .Prop(u"OnChange", &C::OnChange, &C::OnChange);
}

KYT_DEFINE_CLASS(TImageList)
void TImageList::DefinePublished(TClassBuilder<TImageList>&) {}

namespace {
// One counter serves all lists, so two lists do not share a stamp, and a list does not get an old
// one back.
UInt64 NextStamp() {
  static UInt64 last = 0;
  return ++last;
}
}  // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner), FStamp(NextStamp()) {}

// Links registered after BeforeDestruction emptied FLinks are released here, so their destructors
// do not call into a freed list.
TCustomImageList::~TCustomImageList() {
  for (TChangeLink* l : FLinks) l->FSender = nullptr;
}

void TCustomImageList::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // The links' owners keep their link but no longer reach the list.
  for (TChangeLink* l : FLinks) l->FSender = nullptr;
  FLinks.clear();
}

// A link belongs to one list at a time: registering it here takes it off its former list, and
// registering it twice adds no duplicate.
void TCustomImageList::RegisterChanges(TChangeLink* aValue) {
  if (!aValue || aValue->FSender == this) return;
  if (aValue->FSender) aValue->FSender->UnRegisterChanges(aValue);
  aValue->FSender = this;
  FLinks.push_back(aValue);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* aValue) {
  if (!aValue || aValue->FSender != this) return;
  std::erase(FLinks, aValue);
  aValue->FSender = nullptr;
}

// Updates nest: two BeginUpdate calls, three edits and two EndUpdate calls give one notification,
// at the last call. A surplus EndUpdate does nothing. The flag is reset before Change so that a
// handler can open an update of its own.
void TCustomImageList::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    Change();
  }
}

void TCustomImageList::Change() {
  // The stamp is renewed even inside an update; only the notification waits.
  FStamp = NextStamp();
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  // A link may leave (or its owner go) while the others are told.
  for (TChangeLink* l : std::vector<TChangeLink*>(FLinks))
    if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->Change();
  if (OnChange) OnChange(this);
}

void TCustomImageList::SetResourceName(const TKytString& aValue) {
  FResourceName = aValue;
  // While a description is being read, the size and mask color may still be to come, and the strip
  // is cut with both. Loaded does the work then. Outside loading, an empty name empties the list.
  if (!HasState(csLoading)) LoadResource();
}

void TCustomImageList::Loaded() {
  TComponent::Loaded();
  if (!FResourceName.empty()) LoadResource();
}

void TCustomImageList::LoadResource() {
  // The update joins the notifications of Clear and Add into one. The catch block must close it as
  // well, or the count would stay above zero and later changes would not be announced. After a
  // failure the old images are gone.
  BeginUpdate();
  try {
    Clear();
    if (!FResourceName.empty()) {
      Integer type = FindResource(FResourceName, RT_RCDATA) ? RT_RCDATA : RT_BITMAP;
      TResourceStream s(FResourceName, type);
      TBitmap strip;
      // The first bytes choose the decoder, then the stream is rewound so the decoder sees it
      // whole. The zeroed buffer makes a resource shorter than four bytes count as not PNG.
      Byte sig[4] = {};
      s.Read(sig, 4);
      s.SetPosition(0);
      if (sig[0] == 0x89 && sig[1] == 'P' && sig[2] == 'N' && sig[3] == 'G') LoadPngFromStream(s, strip);
      else strip.LoadFromStream(s);
      // A strip with its own alpha channel ignores the mask color.
      bool hasAlpha = strip.PixelFormat() == pf32bit && strip.AlphaFormat() != afIgnored;
      if (!hasAlpha && FMaskColor != clNone) AddMasked(&strip, FMaskColor);
      else Add(&strip);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}
void TCustomImageList::SetSize(Integer aWidth, Integer aHeight) {
  // At least 1, because AddImpl divides by the width.
  aWidth = std::max(aWidth, 1);
  aHeight = std::max(aHeight, 1);
  if (aWidth == FWidth && aHeight == FHeight) return;
  FWidth = aWidth;
  FHeight = aHeight;
  // The images were cut to the old size, so they are dropped rather than scaled; callers must add
  // them again.
  FImages.clear();
  Change();
}

// Copies one cell of the strip into a new bitmap with straight alpha. In column 2 of a strip with
// 16-pixel cells, x = 3 reads source pixel 35. Cells reaching past the source are padded with
// transparent pixels.
std::unique_ptr<TBitmap> TCustomImageList::Slice(const TBitmap* aImage, const TBitmap* aMask, Integer aColumn, bool aUseKey,
                                           COLORREF aKey) const {
  auto b = std::make_unique<TBitmap>(FWidth, FHeight, pf32bit);
  b->SetAlphaFormat(afDefined);
  const TSurfaceData& s = aImage->Surface();
  bool hasAlpha = aImage->PixelFormat() == pf32bit && aImage->AlphaFormat() != afIgnored;
  bool premult = aImage->AlphaFormat() == afPremultiplied;
  TSurfaceData& d = b->Surface();
  for (Integer y = 0; y < FHeight; ++y)
    for (Integer x = 0; x < FWidth; ++x) {
      Integer sx = aColumn * FWidth + x;
      if (sx >= s.Width || y >= s.Height) continue;  // stays transparent
      COLORREF c = s.GetColor(sx, y);
      Byte a = hasAlpha ? s.GetAlpha(sx, y) : 255;
      // Undoes premultiplication, rounding to nearest: a channel of 64 at alpha 128 becomes (16320
      // + 64) / 128 = 128. The cap handles channels larger than their alpha; alpha 0 is skipped
      // because it would divide by zero.
      if (premult && a != 0 && a != 255) {
        auto un = [a](Byte v) { return static_cast<Byte>(std::min(255, (v * 255 + a / 2) / a)); };
        c = RGB(un(GetRValue(c)), un(GetGValue(c)), un(GetBValue(c)));
      }
      // The key is compared after premultiplication is undone, so it must be given as the straight
      // color.
      if (aUseKey && c == aKey) a = 0;
      // White in the mask means transparent; other mask colors, and pixels outside the mask, leave
      // the alpha alone.
      if (aMask && sx < aMask->Width() && y < aMask->Height() && aMask->Surface().GetColor(sx, y) == 0xFFFFFF) a = 0;
      d.SetColor(x, y, c, a);
    }
  return b;
}

Integer TCustomImageList::AddImpl(const TBitmap* aImage, const TBitmap* aMask, bool aUseKey, COLORREF aKey) {
  if (!aImage || aImage->Empty()) return -1;
  Integer first = Count();
  // A strip 50 pixels wide with 16-pixel cells gives 3 images and the last 2 pixels are ignored;
  // one narrower than a cell still gives 1. Only the top row of cells is read.
  Integer columns = std::max(1, aImage->Width() / FWidth);
  for (Integer c = 0; c < columns; ++c) FImages.push_back({Slice(aImage, aMask, c, aUseKey, aKey), nullptr});
  Change();
  return first;
}

Integer TCustomImageList::Add(const TBitmap* aImage, const TBitmap* aMask) { return AddImpl(aImage, aMask, false, 0); }

Integer TCustomImageList::AddMasked(const TBitmap* aImage, TColor aMaskColor) {
  return AddImpl(aImage, nullptr, true, static_cast<COLORREF>(ColorToRGB(aMaskColor)));
}

void TCustomImageList::Replace(Integer aIndex, const TBitmap* aImage, const TBitmap* aMask) {
  if (aIndex < 0 || aIndex >= Count() || !aImage) return;
  // Only the first cell of aImage is used. Resetting the second member drops the cached
  // premultiplied copy, which would otherwise still draw the old picture.
  FImages[static_cast<size_t>(aIndex)] = {Slice(aImage, aMask, 0, false, 0), nullptr};
  Change();
}

void TCustomImageList::Delete(Integer aIndex) {
  if (aIndex < 0 || aIndex >= Count()) return;
  // The images behind this one move down by one index.
  FImages.erase(FImages.begin() + aIndex);
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

bool TCustomImageList::GetBitmap(Integer aIndex, TBitmap* aImage) const {
  if (!aImage || aIndex < 0 || aIndex >= Count()) return false;
  // The caller gets the straight-alpha version; on failure its bitmap is left untouched.
  aImage->Assign(*FImages[static_cast<size_t>(aIndex)].Straight);
  return true;
}

void TCustomImageList::Draw(TCanvas* aCanvas, Integer aX, Integer aY, Integer aIndex, bool aEnabled) const {
  if (!aCanvas || aIndex < 0 || aIndex >= Count()) return;
  const TListImage& image = FImages[static_cast<size_t>(aIndex)];
  TBitmap* img = image.Straight.get();
  if (aEnabled) {
    // The premultiplied pixels a straight-alpha bitmap is composed from at
    // every drawing, made once.
    if (!image.Premultiplied) {
      auto pre = std::make_unique<TBitmap>();
      pre->Assign(*img);
      pre->SetAlphaFormat(afPremultiplied);
      image.Premultiplied = std::move(pre);
    }
    aCanvas->Draw(aX, aY, image.Premultiplied.get());
    return;
  }
  // Disabled: the image's gray value, lightened toward the button face, at
  // half its alpha.
  TBitmap gray;
  // Works on a copy, so the stored image keeps its colors.
  gray.Assign(*img);
  TSurfaceData& s = gray.Surface();
  for (Integer y = 0; y < s.Height; ++y)
    for (Integer x = 0; x < s.Width; ++x) {
      COLORREF c = s.GetColor(x, y);
      // The weights add up to 256, so the shift by 8 keeps white at 255.
      Integer l = (GetRValue(c) * 77 + GetGValue(c) * 151 + GetBValue(c) * 28) >> 8;
      // Maps 0..255 to 170..255: black becomes 510 / 3 = 170 and white stays 255.
      Byte v = static_cast<Byte>((l + 2 * 255) / 3);
      s.SetColor(x, y, RGB(v, v, v), static_cast<Byte>(s.GetAlpha(x, y) / 2));
    }
  aCanvas->Draw(aX, aY, &gray);
}

// Points a holder's slot at another list, or at none when aList is null. The old list is unhooked
// before the slot is overwritten, since the slot is the way to reach it. The free notification
// tells the holder when the list goes away. False means the slot already held that list.
bool AttachImageList(TComponent* aHolder, TCustomImageList*& aSlot, TCustomImageList* aList, TChangeLink* aLink) {
  if (aList == aSlot) return false;
  if (aSlot) {
    aSlot->UnRegisterChanges(aLink);
    aSlot->RemoveFreeNotification(aHolder);
  }
  aSlot = aList;
  if (aSlot) {
    aSlot->RegisterChanges(aLink);
    aSlot->FreeNotification(aHolder);
  }
  return true;
}

}  // namespace kyt

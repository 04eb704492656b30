#include "platform/vcl/imglist.h"

#include <algorithm>

#include "platform/gdi/png.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] TChangeLink

TChangeLink::~TChangeLink() {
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

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  for (TChangeLink* l : FLinks) l->FSender = nullptr;
}

void TCustomImageList::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // The links' owners keep their link but no longer reach the list.
  for (TChangeLink* l : FLinks) l->FSender = nullptr;
  FLinks.clear();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (!Value || Value->FSender == this) return;
  if (Value->FSender) Value->FSender->UnRegisterChanges(Value);
  Value->FSender = this;
  FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  if (!Value || Value->FSender != this) return;
  std::erase(FLinks, Value);
  Value->FSender = nullptr;
}

void TCustomImageList::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    Change();
  }
}

void TCustomImageList::Change() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  // A link may leave (or its owner go) while the others are told.
  for (TChangeLink* l : std::vector<TChangeLink*>(FLinks))
    if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->Change();
  if (OnChange) OnChange(this);
}

void TCustomImageList::SetResourceName(const TKytString& Value) {
  FResourceName = Value;
  if (!HasState(csLoading)) LoadResource();
}

void TCustomImageList::Loaded() {
  TComponent::Loaded();
  if (!FResourceName.empty()) LoadResource();
}

void TCustomImageList::LoadResource() {
  BeginUpdate();
  try {
    Clear();
    if (!FResourceName.empty()) {
      Integer type = FindResource(FResourceName, RT_RCDATA) ? RT_RCDATA : RT_BITMAP;
      TResourceStream s(FResourceName, type);
      TBitmap strip;
      Byte sig[4] = {};
      s.Read(sig, 4);
      s.SetPosition(0);
      if (sig[0] == 0x89 && sig[1] == 'P' && sig[2] == 'N' && sig[3] == 'G') LoadPngFromStream(s, strip);
      else strip.LoadFromStream(s);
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
void TCustomImageList::SetSize(Integer width, Integer height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  FImages.clear();
  Change();
}

std::unique_ptr<TBitmap> TCustomImageList::Slice(const TBitmap* Image, const TBitmap* Mask, Integer Column, bool UseKey,
                                           COLORREF Key) const {
  auto b = std::make_unique<TBitmap>(FWidth, FHeight, pf32bit);
  b->SetAlphaFormat(afDefined);
  const TSurfaceData& s = Image->Surface();
  bool hasAlpha = Image->PixelFormat() == pf32bit && Image->AlphaFormat() != afIgnored;
  bool premult = Image->AlphaFormat() == afPremultiplied;
  TSurfaceData& d = b->Surface();
  for (Integer y = 0; y < FHeight; ++y)
    for (Integer x = 0; x < FWidth; ++x) {
      Integer sx = Column * FWidth + x;
      if (sx >= s.Width || y >= s.Height) continue;  // stays transparent
      COLORREF c = s.GetColor(sx, y);
      Byte a = hasAlpha ? s.GetAlpha(sx, y) : 255;
      if (premult && a != 0 && a != 255) {
        auto un = [a](Byte v) { return static_cast<Byte>(std::min(255, (v * 255 + a / 2) / a)); };
        c = RGB(un(GetRValue(c)), un(GetGValue(c)), un(GetBValue(c)));
      }
      if (UseKey && c == Key) a = 0;
      if (Mask && sx < Mask->Width() && y < Mask->Height() && Mask->Surface().GetColor(sx, y) == 0xFFFFFF) a = 0;
      d.SetColor(x, y, c, a);
    }
  return b;
}

Integer TCustomImageList::AddImpl(const TBitmap* Image, const TBitmap* Mask, bool UseKey, COLORREF Key) {
  if (!Image || Image->Empty()) return -1;
  Integer first = Count();
  Integer columns = std::max(1, Image->Width() / FWidth);
  for (Integer c = 0; c < columns; ++c) FImages.push_back(Slice(Image, Mask, c, UseKey, Key));
  Change();
  return first;
}

Integer TCustomImageList::Add(const TBitmap* Image, const TBitmap* Mask) { return AddImpl(Image, Mask, false, 0); }

Integer TCustomImageList::AddMasked(const TBitmap* Image, TColor MaskColor) {
  return AddImpl(Image, nullptr, true, static_cast<COLORREF>(ColorToRGB(MaskColor)));
}

void TCustomImageList::Replace(Integer Index, const TBitmap* Image, const TBitmap* Mask) {
  if (Index < 0 || Index >= Count() || !Image) return;
  FImages[static_cast<size_t>(Index)] = Slice(Image, Mask, 0, false, 0);
  Change();
}

void TCustomImageList::Delete(Integer Index) {
  if (Index < 0 || Index >= Count()) return;
  FImages.erase(FImages.begin() + Index);
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

bool TCustomImageList::GetBitmap(Integer Index, TBitmap* Image) const {
  if (!Image || Index < 0 || Index >= Count()) return false;
  Image->Assign(*FImages[static_cast<size_t>(Index)]);
  return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) const {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  TBitmap* img = FImages[static_cast<size_t>(Index)].get();
  if (Enabled) {
    Canvas->Draw(X, Y, img);
    return;
  }
  // Disabled: the image's gray value, lightened toward the button face, at
  // half its alpha.
  TBitmap gray;
  gray.Assign(*img);
  TSurfaceData& s = gray.Surface();
  for (Integer y = 0; y < s.Height; ++y)
    for (Integer x = 0; x < s.Width; ++x) {
      COLORREF c = s.GetColor(x, y);
      Integer l = (GetRValue(c) * 77 + GetGValue(c) * 151 + GetBValue(c) * 28) >> 8;
      Byte v = static_cast<Byte>((l + 2 * 255) / 3);
      s.SetColor(x, y, RGB(v, v, v), static_cast<Byte>(s.GetAlpha(x, y) / 2));
    }
  Canvas->Draw(X, Y, &gray);
}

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

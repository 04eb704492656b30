// Image lists: equally sized 32-bit images with straight alpha, drawn
// composed over a canvas, enabled or disabled (gray and half transparent).
//
// TCustomImageList is a component: controls, actions and menus hold a
// reference and register a TChangeLink to hear of every change (images
// added, replaced, deleted, the size changed). A stored form fills a list
// from a named resource of the program (platform/rtl/resources.h): a PNG
// or BMP strip whose width is a multiple of the list's Width, cut into
// images from left to right:
//
//   object ilGFX16: TImageList
//     ColorDepth = cd32Bit
//     ResourceName = 'ILGFX16'          embedded with kyt_add_resources
//   end
//
// A strip without alpha takes MaskColor (when not clNone) as transparent.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/typinfo.h"
#include "platform/vcl/classes.h"

namespace kyt {

class TCustomImageList;

enum TColorDepth { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };

// Tells its owner of every change of the list it is registered with. The
// link leaves the list when it is destroyed; the list clears Sender when it
// goes first.
class TChangeLink : public TObject {
 public:
  TChangeLink() = default;
  ~TChangeLink() override;
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;
  TCustomImageList* Sender() const { return FSender; }
  virtual void Change();
  TNotifyEvent OnChange;

 private:
  friend class TCustomImageList;
  TCustomImageList* FSender = nullptr;  // not owned
};

class TCustomImageList : public TComponent {
  KYT_PUBLISHED(TCustomImageList, TComponent)

 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;
  void BeforeDestruction() override;

  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  // Changing the size empties the list.
  void SetWidth(Integer aValue) { SetSize(aValue, FHeight); }
  void SetHeight(Integer aValue) { SetSize(FWidth, aValue); }
  void SetSize(Integer aWidth, Integer aHeight);
  Integer Count() const { return static_cast<Integer>(FImages.size()); }

  // Adds an image (converted to 32 bits; an image without alpha becomes
  // opaque, and the mask, when given, makes its white pixels transparent).
  // An image wider than the list adds one image per Width columns. Answers
  // the index of the first image added.
  Integer Add(const TBitmap* aImage, const TBitmap* aMask = nullptr);
  // Pixels of aMaskColor become transparent.
  Integer AddMasked(const TBitmap* aImage, TColor aMaskColor);
  void Replace(Integer aIndex, const TBitmap* aImage, const TBitmap* aMask = nullptr);
  void Delete(Integer aIndex);
  void Clear();
  // Copies image aIndex into aImage (pf32bit, afDefined); false for a bad index.
  bool GetBitmap(Integer aIndex, TBitmap* aImage) const;
  void Draw(TCanvas* aCanvas, Integer aX, Integer aY, Integer aIndex, bool aEnabled = true) const;

  // Changes are told once at EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void RegisterChanges(TChangeLink* aValue);
  void UnRegisterChanges(TChangeLink* aValue);
  TNotifyEvent OnChange;
  // A value no other list and no other state of this list's images has
  // had: renewed at every change, told or not yet told (within an update),
  // so that a copy made from the images can be checked against it.
  UInt64 Stamp() const { return FStamp; }

  // Replaces the images by those of the named resource (RT_RCDATA, or
  // RT_BITMAP when there is none of that name); empty clears. Read from a
  // form, the images are loaded once the form is loaded. EResNotFound
  // "Resource %s not found", EInvalidGraphic for data that is no image.
  const TKytString& ResourceName() const { return FResourceName; }
  void SetResourceName(const TKytString& aValue);
  TColor MaskColor() const { return FMaskColor; }
  void SetMaskColor(TColor aValue) { FMaskColor = aValue; }
  // Stored with a form and kept: images are always held in 32 bits.
  TColorDepth ColorDepth() const { return FColorDepth; }
  void SetColorDepth(TColorDepth aValue) { FColorDepth = aValue; }
  bool Masked() const { return FMasked; }
  void SetMasked(bool aValue) { FMasked = aValue; }
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor aValue) { FBkColor = aValue; }

 protected:
  virtual void Change();
  void Loaded() override;

 private:
  std::unique_ptr<TBitmap> Slice(const TBitmap* aImage, const TBitmap* aMask, Integer aColumn, bool aUseKey,
                                 COLORREF aKey) const;
  Integer AddImpl(const TBitmap* aImage, const TBitmap* aMask, bool aUseKey, COLORREF aKey);
  void LoadResource();

  Integer FWidth = 16;
  Integer FHeight = 16;
  // Each image with straight alpha, and the premultiplied copy that drawing
  // it composes from, made at its first drawing.
  struct TListImage {
    std::unique_ptr<TBitmap> Straight;
    mutable std::unique_ptr<TBitmap> Premultiplied;
  };
  std::vector<TListImage> FImages;
  std::vector<TChangeLink*> FLinks;  // not owned
  Integer FUpdateCount = 0;
  bool FChangedInUpdate = false;
  UInt64 FStamp;
  TKytString FResourceName;
  TColor FMaskColor = clNone;
  TColorDepth FColorDepth = cdDeviceDependent;
  bool FMasked = true;
  TColor FBkColor = clNone;
};

// Points aSlot, a holder's image list reference, at aList: the old list
// loses aLink and its free notification to aHolder, the new one gains both,
// so that aLink hears of every change and aHolder's Notification of the
// list's removal. Answers false, doing nothing, when aSlot already holds
// aList. aLink must exist whenever a list is attached.
bool AttachImageList(TComponent* aHolder, TCustomImageList*& aSlot, TCustomImageList* aList, TChangeLink* aLink);

class TImageList : public TCustomImageList {
  KYT_PUBLISHED(TImageList, TCustomImageList)

 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TColorDepth, "cdDeviceDependent", "cd4Bit", "cd8Bit", "cd16Bit", "cd24Bit", "cd32Bit")

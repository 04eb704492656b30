// TImageList: equally sized 32-bit images with straight alpha, drawn
// composed over a canvas, enabled or disabled (gray and half transparent).
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace kyt {

class TImageList : public TObject {
 public:
  TImageList(Integer width = 16, Integer height = 16);
  ~TImageList() override;
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  // Changing the size empties the list.
  void SetSize(Integer width, Integer height);
  Integer Count() const { return static_cast<Integer>(FImages.size()); }

  // Adds an image (converted to 32 bits; an image without alpha becomes
  // opaque, and the mask, when given, makes its white pixels transparent).
  // An image wider than the list adds one image per Width columns. Answers
  // the index of the first image added.
  Integer Add(const TBitmap* Image, const TBitmap* Mask = nullptr);
  // Pixels of MaskColor become transparent.
  Integer AddMasked(const TBitmap* Image, TColor MaskColor);
  void Replace(Integer Index, const TBitmap* Image, const TBitmap* Mask = nullptr);
  void Delete(Integer Index);
  void Clear();
  // Copies image Index into Image (pf32bit, afDefined); false for a bad index.
  bool GetBitmap(Integer Index, TBitmap* Image) const;
  void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true) const;

  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TBitmap> Slice(const TBitmap* Image, const TBitmap* Mask, Integer Column, bool UseKey, COLORREF Key) const;
  Integer AddImpl(const TBitmap* Image, const TBitmap* Mask, bool UseKey, COLORREF Key);
  void Changed();
  Integer FWidth;
  Integer FHeight;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};

}  // namespace kyt

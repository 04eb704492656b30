// TPicture: holds one graphic (a bitmap or a PNG image) and loads it from a
// file by its extension.
#pragma once

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/png.h"

namespace kyt {

class TPicture : public TObject {
 public:
  TPicture() = default;
  ~TPicture() override;
  // The graphic held, or nil.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Holds a copy of the graphic (nil empties the picture).
  void SetGraphic(const TGraphic* g);
  // The graphic as a bitmap; a picture holding another kind (or nothing)
  // first replaces it with a bitmap copy.
  TBitmap* Bitmap();
  Integer Width() const { return FGraphic ? FGraphic->Width() : 0; }
  Integer Height() const { return FGraphic ? FGraphic->Height() : 0; }
  void Assign(const TPicture* Source);
  // ".bmp" loads a bitmap, ".png" a PNG image; raises EInvalidGraphic for
  // other extensions or malformed files.
  void LoadFromFile(const TKytString& FileName);
  void SaveToFile(const TKytString& FileName) const;

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace kyt

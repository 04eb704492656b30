// TGraphic: the common base of bitmaps and the other image kinds a picture
// can hold.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace kyt {

class TCanvas;
class TStream;

KYT_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
KYT_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

class TGraphic : public TObject {
 public:
  virtual Integer Width() const = 0;
  virtual Integer Height() const = 0;
  virtual void SetWidth(Integer w) = 0;
  virtual void SetHeight(Integer h) = 0;
  virtual void SetSize(Integer w, Integer h) {
    SetWidth(w);
    SetHeight(h);
  }
  virtual bool Empty() const = 0;
  // Copies another graphic; raises EInvalidGraphicOperation for a source of
  // a kind this graphic cannot take.
  virtual void Assign(const TGraphic* Source) = 0;
  // Paints the graphic stretched into Dest.
  virtual void Draw(TCanvas* ACanvas, const TRect& Dest) = 0;
  virtual void LoadFromStream(TStream& Stream) = 0;
  virtual void SaveToStream(TStream& Stream) const = 0;
  void LoadFromFile(const TKytString& FileName);
  void SaveToFile(const TKytString& FileName) const;

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool Modified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }

  TNotifyEvent OnChange;

 protected:
  // Marks the graphic modified and raises OnChange.
  virtual void Changed();

 private:
  bool FTransparent = false;
  bool FModified = false;
};

}  // namespace kyt

/*
 * Owns one graphic at a time and replaces it by copying, converting or loading another. The
 * replacement is completed before the old graphic is released, so an exception on the way leaves
 * the picture as it was and OnChange unraised.
 */
#include "platform/gdi/picture.h"

#include "platform/rtl/strings.h"

namespace kyt {

namespace {
std::unique_ptr<TGraphic> CopyOf(const TGraphic* g) {
  if (!g) return nullptr;
  std::unique_ptr<TGraphic> c;
  if (dynamic_cast<const TPngImage*>(g))
    c = std::make_unique<TPngImage>();
  else if (dynamic_cast<const TBitmap*>(g))
    c = std::make_unique<TBitmap>();
  else
    throw EInvalidGraphicOperation("Cannot assign this graphic to a picture");
  c->Assign(g);
  return c;
}

TKytString Extension(const TKytString& name) {
  size_t dot = name.find_last_of(u'.');
  size_t sep = name.find_last_of(u"/\\");
  // A dot before the last separator belongs to a folder: "dir.v2/photo" has no extension, while
  // "a/Photo.PNG" gives ".png".
  if (dot == TKytString::npos || (sep != TKytString::npos && dot < sep)) return {};
  return LowerCase(name.substr(dot));
}
}  // namespace

TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* g) {
  // The copy exists before the old graphic is freed, so passing the picture's own graphic works.
  FGraphic = CopyOf(g);
  Changed();
}

TBitmap* TPicture::Bitmap() {
  if (auto* b = dynamic_cast<TBitmap*>(FGraphic.get())) return b;
  auto b = std::make_unique<TBitmap>();
  // The conversion reads the held graphic, so it must run before the move below frees it.
  if (FGraphic) b->Assign(FGraphic.get());
  FGraphic = std::move(b);
  Changed();
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::Assign(const TPicture* Source) {
  if (Source == this) return;
  FGraphic = Source ? CopyOf(Source->FGraphic.get()) : nullptr;
  Changed();
}

void TPicture::LoadFromFile(const TKytString& FileName) {
  TKytString ext = Extension(FileName);
  std::unique_ptr<TGraphic> g;
  if (ext == u".bmp")
    g = std::make_unique<TBitmap>();
  else if (ext == u".png")
    g = std::make_unique<TPngImage>();
  else
    throw EInvalidGraphic(u"Unknown picture file extension (" + ext + u")");
  g->LoadFromFile(FileName);
  FGraphic = std::move(g);
  Changed();
}

void TPicture::SaveToFile(const TKytString& FileName) const {
  // An empty picture writes no file.
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

}  // namespace kyt

/*
 * Carries the file and change handling shared by graphics: file names become streams for the
 * virtual stream methods, and a change sets the modified flag before OnChange runs.
 */
#include "platform/gdi/graphic.h"

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/streams.h"

namespace kyt {

void TGraphic::LoadFromFile(const TKytString& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const TKytString& FileName) const {
  KytSaveFileAtomically(FileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TGraphic::SetTransparent(bool v) {
  if (v == FTransparent) return;
  FTransparent = v;
  Changed();
}

void TGraphic::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}

}  // namespace kyt

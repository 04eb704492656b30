// File names as the open and save dialogs show and filter them: any bytes
// are shown (bad UTF-8 escaped as \xNN), a valid name comes back unchanged,
// and matching a name against masks always ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtl/strings.h"
#include "platform/vcl/dialogs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace kyt;
  const std::string raw(reinterpret_cast<const char*>(Data), Size);
  const TKytString shown = DisplayFileName(raw);
  // Without escapes the text is the name itself.
  if (raw.find('\\') == std::string::npos && shown.find(u'\\') == TKytString::npos && KytToUtf8(shown) != raw)
    std::abort();
  // "name|masks": the name against the masks, either way round.
  const size_t bar = shown.find(u'|');
  const TKytString name = shown.substr(0, bar), masks = bar == TKytString::npos ? u"*" : shown.substr(bar + 1);
  (void)MatchesFileMask(name, masks);
  (void)MatchesFileMask(masks, name);
  return 0;
}

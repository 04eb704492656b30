#include "platform/rtl/debug.h"

#include <cstdio>
#include <cstdlib>

#include "platform/rtl/strings.h"

namespace kyt {

namespace {
std::vector<TKytString>& Lines() {
  static std::vector<TKytString> lines;
  return lines;
}
// Tests read the sink; a long-running program must not grow it without end.
constexpr size_t kMaxLines = 10000;
}  // namespace

void OutputDebugStringW(const TKytString& text) {
  auto& lines = Lines();
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  lines.push_back(text);
  if (std::getenv("KYT_DEBUG")) std::fprintf(stderr, "%s\n", KytToUtf8(text).c_str());
}

const std::vector<TKytString>& DebugOutputLines() { return Lines(); }

void ClearDebugOutput() { Lines().clear(); }

}  // namespace kyt

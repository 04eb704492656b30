// The debug-output sink. OutputDebugStringW collects lines that tests can
// read back; they also go to stderr when the environment variable KYT_DEBUG
// is set.
#pragma once

#include <vector>

#include "platform/rtl/types.h"

namespace kyt {

void OutputDebugStringW(const TKytString& text);
const std::vector<TKytString>& DebugOutputLines();
void ClearDebugOutput();

}  // namespace kyt

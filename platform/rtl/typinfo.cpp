/*
 * Translates between enumeration values and names by offsetting into the name table with MinValue;
 * name lookup scans upwards, so the first match wins.
 */
#include "platform/rtl/typinfo.h"

#include "platform/rtl/strings.h"

namespace kyt {

TKytString GetEnumName(const TEnumTypeInfo& info, int value) {
  if (value < info.MinValue || value > info.MaxValue) return {};
  return Utf8ToKyt(info.Names[value - info.MinValue]);
}

int GetEnumValue(const TEnumTypeInfo& info, const TKytString& name) {
  for (int v = info.MinValue; v <= info.MaxValue; ++v)
    if (SameText(Utf8ToKyt(info.Names[v - info.MinValue]), name)) return v;
  return -1;
}

}  // namespace kyt

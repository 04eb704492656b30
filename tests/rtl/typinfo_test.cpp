/*
 * Checks the type information of an enumeration, its name, bounds and lookup in both directions,
 * and the captured debug output lines.
 */
#include <gtest/gtest.h>

#include "platform/rtl/debug.h"
#include "platform/rtl/typinfo.h"

namespace kyt {
enum class TSampleKind : unsigned char { skNone, skFirst, skSecond };
}
KYT_ENUM_TYPEINFO(kyt::TSampleKind, "skNone", "skFirst", "skSecond")

namespace kyt {
namespace {

TEST(TypeInfo, NamesBoundsAndLookup) {
  const TEnumTypeInfo& info = TypeInfo<TSampleKind>();
  EXPECT_STREQ(info.Name, "TSampleKind");
  EXPECT_EQ(info.MinValue, 0);
  EXPECT_EQ(info.MaxValue, 2);
  EXPECT_EQ(GetEnumName(TSampleKind::skSecond), u"skSecond");
  EXPECT_EQ(GetEnumName(info, 3), u"");
  // Lookup ignores case; -1 marks a miss because 0 is a valid value.
  EXPECT_EQ(GetEnumValue(info, u"SKFIRST"), 1);
  EXPECT_EQ(GetEnumValue(info, u"skThird"), -1);
}

TEST(DebugOutput, CollectsLines) {
  // Lines left by earlier code would upset the count of two.
  ClearDebugOutput();
  OutputDebugStringW(u"one");
  OutputDebugStringW(u"two");
  ASSERT_EQ(DebugOutputLines().size(), 2u);
  EXPECT_EQ(DebugOutputLines()[1], u"two");
}

}  // namespace
}  // namespace kyt

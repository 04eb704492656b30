// The geometry of the ribbon band (ribbon client coordinates), shared by
// layout, painting and menus.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

constexpr Integer kRibbonHeight = 145;
constexpr Integer kMinimizedHeight = 52;  // a minimized ribbon: caption bar, tabs and an edge
constexpr Integer kCaptionHeight = 26;  // caption bar: 0 .. 26
constexpr Integer kTabTop = 26;         // tab row: 26 .. 49
constexpr Integer kTabHeight = 23;
constexpr Integer kTabLeft = 50;
constexpr Integer kTabPadding = 12;  // text to tab edge
constexpr Integer kPageTop = 48;     // the page's top edge lies under the selected tab's last row
constexpr Integer kAppButtonSize = 40;
constexpr Integer kGroupLeft = 4;
constexpr Integer kGroupTop = 51;
constexpr Integer kGroupBottomGap = 3;
constexpr Integer kGroupGap = 2;
constexpr Integer kGroupPadding = 3;
constexpr Integer kGroupContentTop = 4;  // items start this far below the group's top
constexpr Integer kGroupCaptionHeight = 16;
constexpr Integer kLauncherSize = 14;
constexpr Integer kLargeHeight = 66;    // large buttons: 66 high (slot 50 x 66)
constexpr Integer kLargeSplitTop = 38;  // the drop part of a large split button starts here
constexpr Integer kLargeWrapWidth = 52;  // wider large-button captions break into two lines
constexpr Integer kSmallHeight = 22;    // small buttons: 22 high (slot 100 x 22)
constexpr Integer kSplitWidth = 12;     // the drop part of a small split button
constexpr Integer kSeparatorWidth = 4;
constexpr Integer kItemGap = 1;
constexpr Integer kKeyTipHeight = 16;
constexpr Integer kQuickAccessRowHeight = 26;  // the toolbar's row below the ribbon
constexpr Integer kQuickAccessMoreWidth = 13;  // its customize arrow
constexpr Integer kInRibbonCell = 40;          // a picture's cell in an in-ribbon gallery
constexpr Integer kInRibbonArrows = 16;        // its column of scroll and drop-down arrows

// The top of row Row (0-based) of a group with Rows rows of small items,
// relative to the top of the group's items.
Integer RibbonRowTop(Integer Rows, Integer Row);

}  // namespace kyt

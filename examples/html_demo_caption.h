// The caption of the demo's explanatory label, as the demo form stores it
// (lines end with a carriage return and a line feed), and the label's
// settings on the form. Shared by the label example, its tests and the
// HTML benchmark.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

inline const TKytString& KytDemoCaption() {
  static const TKytString caption =
      u"<p><b>TKytThemesRibbonAdapter</b> allows to customize several elements of the ribbon control along to the "
      u"active gradient theme.\r\n"
      u"<p>Customizable elements are\r\n"
      u"<ul>\r\n"
      u"<li>reTab element - main parts;\r\n"
      u"<li>reGroup element - main parts;\r\n"
      u"<li>reButton element - main parts;\r\n"
      u"<li>reRibbon element - srPage part.\r\n"
      u"</ul> \r\n"
      u"<p>General scheme of customizing ribbon style is:\r\n"
      u"<ol>\r\n"
      u"<li>Place ribbon control on the form;\r\n"
      u"<li>Place TKytThemesRibbonAdapter on the form;\r\n"
      u"<li>Set <i>Style</i> property of the ribbon to 'Ribbon - Kyt';\r\n"
      u"<li>Activate KytGradientThemeRenderer (either in code or by placing <b>TKytThemesGradientThemeController</b> "
      u"on the form);\r\n"
      u"<li>Customize ribbon elements by changing decriptors in OnBeforeLoadSkin event (see code of this demo).\r\n"
      u"</ol> \r\n"
      u"<p>TKytThemesRibbonAdapter can be used with TKytGradientThemeRenderer only.<br>\r\n"
      u"<p>Click links below to see some modifiers:\r\n"
      u"<p><ul>\r\n"
      u"<li><a href=\"1\">Modify button color</a>;\r\n"
      u"<li><a href=\"2\">Modify group colors</a>;\r\n"
      u"<li><a href=\"3\">Modify ribbon page colors</a>;\r\n"
      u"<li><a href=\"4\">Reset all modifiers.</a>\r\n"
      u"</ul> ";
  return caption;
}

// The label on the demo form: 774 x 386, font Tahoma -13 navy, inner bevel
// width 5 in custom mode.
constexpr Integer kKytDemoLabelWidth = 774;
constexpr Integer kKytDemoLabelHeight = 386;
constexpr Integer kKytDemoFontHeight = -13;

}  // namespace kyt

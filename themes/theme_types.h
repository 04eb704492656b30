// Types shared by theme services, renderers, controllers and the controls
// that ask for themed drawing: the theme mode of a request, the form theme
// provider options and the pack's theme-changed control message.
#pragma once

#include "platform/rtl/sets.h"
#include "platform/rtl/typinfo.h"
#include "platform/vcl/messages.h"

namespace kyt {

// How a drawing request is served: unthemed, through the operating system's
// visual styles, or through the current pack renderer.
enum TKytThemeMode : Byte { ttmNone = 0, ttmPlatform = 1, ttmNative = 2 };

// Carried by renderers and controllers; nothing acts on them.
enum TKytFormThemeProviderOption : Byte { ftpShowSysButton = 0, ftpThemedNCArea = 1 };
using TKytFormThemeProviderOptions = TSet<TKytFormThemeProviderOption>;

// Sent to every form, and broadcast to the controls of visible forms, when
// the theme changed. Both parameters are 0.
constexpr UINT CM_KYTTHEMECHANGED = 0xB0D6;

}  // namespace kyt

KYT_ENUM_TYPEINFO(kyt::TKytThemeMode, "ttmNone", "ttmPlatform", "ttmNative")
KYT_ENUM_TYPEINFO(kyt::TKytFormThemeProviderOption, "ftpShowSysButton", "ftpThemedNCArea")

/*
 * Keeps the registry of theme renderers and routes drawing and metric requests to the current one,
 * to the platform's visual styles, or nowhere. A request names the mode it wants, UseTheme turns
 * that into the mode in effect, and the method then switches on the result. The services are a
 * single object made at first use, and a hidden window of theirs listens for system theme changes.
 * Such a change, like the selection of another renderer, ends in the application's broadcast to
 * the forms. Renderers leave the registry through RendererDestroyed when they are destroyed.
 */
#include "themes/theme_services.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "platform/rtl/units.h"
#include "themes/kyt_application.h"
#include "themes/theme_renderer.h"

namespace kyt {

// [SECTION] The instance

namespace {
TKytThemeServices* gThemeServices = nullptr;

// Used both to register the unit and to ask whether it was initialized, so the two must agree on
// it.
constexpr const char16_t* kThemeServicesUnit = u"KytThemeServices";

// Programs that start the units free the services as a unit, after the
// forms and the renderer units that use them; others free them at exit.
void FreeAtExit() {
  // When the unit was initialized, its finalization frees the services, and this exit handler
  // leaves them alone.
  if (!UnitInitialized(kThemeServicesUnit)) FreeKytThemeServices();
}

// Created at first use; the unit only frees them.
const TUnitRegistration kUnit(kThemeServicesUnit, {}, nullptr, &FreeKytThemeServices);
}  // namespace

TKytThemeServices* KytThemeServices() {
  if (!gThemeServices) {
    // Static, so services that are freed and then created again don't register the exit handler a
    // second time.
    static bool atExitRegistered = false;
    gThemeServices = new TKytThemeServices();
    // Registered after the window layer's tables came to life (the utility
    // window was just made), so the services go before those tables do.
    if (!atExitRegistered) {
      atExitRegistered = true;
      std::atexit(&FreeAtExit);
    }
  }
  return gThemeServices;
}

TKytThemeServices* KytThemeServicesIfExists() { return gThemeServices; }

void FreeKytThemeServices() {
  // The global is cleared before the delete, so a renderer destroyed in the meantime finds no
  // services in RendererDestroyed and returns at once. A second call deletes null, which does
  // nothing.
  TKytThemeServices* s = std::exchange(gThemeServices, nullptr);
  delete s;
}

TKytThemeServices::TKytThemeServices() {
  // A snapshot taken at construction. ThemesEnabled reports it for ttmPlatform, whereas UseTheme
  // asks the application anew at each call.
  FUseThemes = ThemeServices()->ThemesEnabled();
  FHWND = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
  FSubstToolBarToButton = true;
}

TKytThemeServices::~TKytThemeServices() {
  // The window goes first, so that no message can reach WndProc while the members are being torn
  // down.
  if (FHWND) DeallocateHWnd(FHWND);
  FAvailableRenderers.Clear();
}

// [SECTION] Registry

void TKytThemeServices::RegisterThemeRenderer(TKytThemeRenderer* aThemeRenderer) {
  // A missing renderer has no name to register under.
  if (!aThemeRenderer) return;
  TKytString name = aThemeRenderer->GetThemeRendererName();
  FAvailableRenderers.AddObject(name, aThemeRenderer);
  // The first renderer becomes current by itself. So does the next one registered after the
  // current renderer was destroyed; those already in the list are not promoted then.
  if (!FCurrentRenderer) SelectThemeRenderer(name);
}

// An unknown name, or an entry without a renderer, leaves the current choice as it is and sends no
// broadcast. Selecting the current renderer again activates its default theme again and repeats
// the broadcast.
void TKytThemeServices::SelectThemeRenderer(const TKytString& aRendererName) {
  Integer index = FAvailableRenderers.IndexOf(aRendererName);
  if (index < 0) return;
  auto* renderer = static_cast<TKytThemeRenderer*>(FAvailableRenderers.GetObject(index));
  if (!renderer) return;
  // Set before activation, so code that runs during ActivateDefaultTheme already sees the new
  // renderer. The broadcast comes last, when the theme is in place for the forms to repaint with.
  FCurrentRenderer = renderer;
  renderer->ActivateDefaultTheme(u"", true);
  ApplyThemeChange();
}

void TKytThemeServices::RendererDestroyed(TKytThemeRenderer* aRenderer) {
  // Reads the global directly, because KytThemeServices() would create the services just to remove
  // a renderer from them.
  TKytThemeServices* s = gThemeServices;
  if (!s) return;
  // Runs backward, so a deletion doesn't shift entries that are still to be visited. A renderer
  // registered more than once loses all its entries.
  for (Integer i = s->FAvailableRenderers.Count() - 1; i >= 0; --i)
    if (s->FAvailableRenderers.GetObject(i) == aRenderer) s->FAvailableRenderers.Delete(i);
  // No other renderer takes over and nothing is broadcast. Until one is selected, UseTheme answers
  // native requests with the platform or with none.
  if (s->FCurrentRenderer == aRenderer) s->FCurrentRenderer = nullptr;
}

// [SECTION] Theme mode

bool TKytThemeServices::ThemesEnabled(TKytThemeMode Value) const {
  // Tells whether a mode is available by itself, without the fallback that UseTheme applies.
  // Drawing without a theme is possible at any time, hence true for ttmNone.
  switch (Value) {
    case ttmNone:
      return true;
    case ttmPlatform:
      return FUseThemes;
    case ttmNative:
      return FCurrentRenderer && FCurrentRenderer->GetEnabled();
  }
  return false;
}

// Resolves the wanted mode to the one in effect. A native request without an enabled renderer
// falls back to the platform, and to ttmNone if the application doesn't use visual styles.
// ttmNative is returned only when FCurrentRenderer is set, and the routed methods below rely on
// that when they use the pointer unchecked.
TKytThemeMode TKytThemeServices::UseTheme(TKytThemeMode Value) const {
  if (Value == ttmNative && FCurrentRenderer && FCurrentRenderer->GetEnabled()) return ttmNative;
  if (Value == ttmNone) return ttmNone;
  return KytApplication->UseXPThemes() ? ttmPlatform : ttmNone;
}

// [SECTION] Theme changes

void TKytThemeServices::ApplyThemeChange() { DoOnThemeChange(); }

// Broadcasts without refreshing the platform's theme services, which WndProc does for a change
// that comes from the system.
void TKytThemeServices::DoOnThemeChange() { KytApplication->DoThemeChange(); }

void TKytThemeServices::WndProc(TMessage& Message) {
  if (Message.Msg != WM_THEMECHANGED) {
    Message.Result = DefWindowProcW(FHWND, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  // With visual styles not in effect a system change is dropped, also when a native renderer is
  // current.
  if (!KytApplication->UseXPThemes()) return;
  // Resets the flag in its destructor, so it is cleared even if a receiver of the broadcast
  // throws.
  struct TChanging {
    bool& Flag;
    explicit TChanging(bool& aF) : Flag(aF) { Flag = true; }
    ~TChanging() { Flag = false; }
  } changing(FSystemThemeIsChanging);
  // The platform's services take in the change before the broadcast, since the forms may draw
  // through them as soon as they are told.
  ThemeServices()->ApplyThemeChange();
  KytApplication->DoThemeChange();
}

// [SECTION] Detail ordinals

namespace {
// Ordinal of the first state of each part, for parts 1, 2, ...
Integer PartBase(std::initializer_list<Integer> aBases, Integer aPart) {
  // Parts count from 1: with {2, 7, 15}, part 2 gives 7. A part outside the list gives 0.
  if (aPart < 1 || aPart > static_cast<Integer>(aBases.size())) return 0;
  return aBases.begin()[aPart - 1];
}
}  // namespace

// Turns an element's part and state back into the ordinal of its detail enumeration, as the part's
// first ordinal plus state minus 1. Push button part 2 in state 3 gives 7 + 3 - 1 = 9. The tables
// must follow the order of the enumerations, so a value inserted there shifts the later bases
// here.
Integer TKytThemeServices::GetDetailOrd(const TThemedElementDetails& Details) {
  const Integer part = Details.Part;
  const Integer state = Details.State;
  Integer base = 0;
  switch (Details.Element) {
    case teButton:
      base = PartBase({2, 7, 15}, part);
      break;
    case teComboBox:
      // The general formula would give 0 + 4 - 1 = 3 here, so this pair is answered directly.
      if (part == 0 && state == 4) return 5;
      base = PartBase({2}, part);
      break;
    case teEdit:
      base = PartBase({2, 9}, part);
      break;
    case teHeader:
      if (part == 0 && state == 0) return 2;
      base = PartBase({2, 5, 8, 11}, part);
      break;
    case teProgress:
      base = PartBase({2, 3, 4, 5}, part);
      break;
    case teScrollBar:
      // The first part spans sixteen ordinals, 2 to 17, and the following ones start four apart:
      // part 3 in state 2 gives 22 + 2 - 1 = 23.
      base = PartBase({2, 18, 22, 26, 30, 34, 38, 42, 46, 50}, part);
      break;
    case teSpin:
      base = PartBase({2, 6, 10, 14}, part);
      break;
    case teStatus:
      base = PartBase({2, 3, 4}, part);
      break;
    case teTab:
      base = PartBase({2, 7, 12, 17, 22, 27, 32, 37, 42, 43}, part);
      break;
    case teToolBar:
      base = PartBase({2, 8, 14, 20, 26, 32}, part);
      break;
    case teTrackBar:
      base = PartBase({2, 3, 4, 9, 14, 19, 24, 29, 34, 35}, part);
      break;
    case teTreeview:
      // With base 1 for part 0, the state itself is the ordinal: 1 + 0 - 1 = 0 for state 0.
      base = part == 0 ? 1 : PartBase({2, 7, 9}, part);
      break;
    case teWindow:
      // One window part is mapped, by a fixed offset: state 1 gives 56. The other window parts
      // give 0.
      return part == kWindowSmallCloseButtonPart ? state + 55 : 0;
    default:
      return 0;
  }
  Integer result = base + state - 1;
  // Part 0 with state 0 usually comes to 0 + 0 - 1 = -1, which is raised to 0.
  return result < 0 ? 0 : result;
}

// [SECTION] Routed requests

namespace {
// One typed detail through the effective mode: the pack's renderer, the
// platform's visual styles (with the detail turned into a detail record), or
// nothing.
template <typename TDetail>
void RouteDrawElement(TKytThemeMode aMode, TKytThemeRenderer* aRenderer, HDC aDC, TDetail aDetail,
                      const TRect& aRect, const TRect* aClipRect) {
  // The type of the detail selects the matching overload on both sides, so one template serves the
  // different enumerations. The mode must come from UseTheme, which vouches for the renderer in
  // the native case.
  switch (aMode) {
    case ttmNative:
      aRenderer->DrawElement(aDC, aDetail, aRect, aClipRect);
      break;
    case ttmPlatform:
      ThemeServices()->DrawElement(aDC, ThemeServices()->GetElementDetails(aDetail), aRect, aClipRect);
      break;
    case ttmNone:
      break;
  }
}
}  // namespace

void TKytThemeServices::DrawElement(TKytThemeMode Theme, HDC DC, TThemedButton Detail, const TRect& R,
                                    const TRect* ClipRect) {
  RouteDrawElement(UseTheme(Theme), FCurrentRenderer, DC, Detail, R, ClipRect);
}

void TKytThemeServices::DrawElement(TKytThemeMode Theme, HDC DC, TThemedWindow Detail, const TRect& R,
                                    const TRect* ClipRect) {
  RouteDrawElement(UseTheme(Theme), FCurrentRenderer, DC, Detail, R, ClipRect);
}

void TKytThemeServices::DrawElement(TKytThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                    const TRect& R, const TRect* ClipRect) {
  switch (UseTheme(Theme)) {
    case ttmNative:
      FCurrentRenderer->DrawElement(DC, Details, R, ClipRect);
      break;
    case ttmPlatform:
      ThemeServices()->DrawElement(DC, Details, R, ClipRect);
      break;
    case ttmNone:
      break;
  }
}

void TKytThemeServices::DrawThemeText(TKytThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                      const TKytString& Text, Integer CharCount, Cardinal Flags, Cardinal Flags2,
                                      const TRect& R) {
  // A copy, because the caller's record is const and the element may be replaced. Part 1 and state
  // 4 are kept, so toolbar ordinal 5 becomes button ordinal 5, for the native and the platform
  // path alike.
  TThemedElementDetails d = Details;
  // Disabled toolbar captions take the push button's disabled text.
  if (d.Element == teToolBar && d.Part == 1 && d.State == 4 && FSubstToolBarToButton) d.Element = teButton;
  switch (UseTheme(Theme)) {
    case ttmNative:
      FCurrentRenderer->DrawThemeText(DC, d.Element, d.Part, d.State, Text, CharCount, Flags, Flags2, R);
      break;
    case ttmPlatform:
      ::kyt::DrawThemeText(ThemeServices()->Theme(d.Element), DC, d.Part, d.State, Text, CharCount, Flags, Flags2,
                           &R);
      break;
    case ttmNone:
      break;
  }
}

bool TKytThemeServices::DrawThemeEdge(TKytThemeMode Theme, HDC DC, TThemedElement Detail, Integer iPartId,
                                      Integer iStateId, const TRect* pDestRect, UINT uEdge, UINT uFlags,
                                      TRect* pContentRect) {
  switch (UseTheme(Theme)) {
    case ttmNative:
      return FCurrentRenderer->DrawThemeEdge(DC, Detail, iPartId, iStateId, pDestRect, uEdge, uFlags, pContentRect);
    case ttmPlatform:
      // The qualified name reaches the platform's function; unqualified, it would find this
      // class's own method. An HRESULT becomes true for any success code.
      return SUCCEEDED(::kyt::DrawThemeEdge(ThemeServices()->Theme(Detail), DC, iPartId, iStateId, pDestRect, uEdge,
                                            uFlags, pContentRect));
    case ttmNone:
      break;
  }
  return false;
}

// Without a theme the answer is clNone, which callers must tell apart from a real color.
TColor TKytThemeServices::GetThemeSysColor(TKytThemeMode Theme, TThemedElement Detail, Integer ColorID) {
  switch (UseTheme(Theme)) {
    case ttmNative:
      return FCurrentRenderer->GetThemeSysColor(Detail, ColorID);
    case ttmPlatform:
      return static_cast<TColor>(::kyt::GetThemeSysColor(ThemeServices()->Theme(Detail), ColorID));
    case ttmNone:
      break;
  }
  return clNone;
}

TColor TKytThemeServices::GetThemeColor(TKytThemeMode Theme, TThemedElement Detail, Integer iPartId, Integer iStateId,
                                        Integer iPropId) {
  switch (UseTheme(Theme)) {
    case ttmNative:
      return FCurrentRenderer->GetThemeColor(Detail, iPartId, iStateId, iPropId);
    case ttmPlatform: {
      COLORREF color = 0;
      // The color is taken over only on S_OK. With any other result the method falls through to
      // clNone, so the initial 0 isn't mistaken for black.
      if (::kyt::GetThemeColor(ThemeServices()->Theme(Detail), iPartId, iStateId, iPropId, &color) == S_OK)
        return static_cast<TColor>(color);
      break;
    }
    case ttmNone:
      break;
  }
  return clNone;
}

// Only a native renderer answers. In platform mode, as without a theme, the result is -1, so
// callers need a size of their own to fall back on.
Integer TKytThemeServices::GetThemeSysSize(TKytThemeMode Theme, TThemedElement Detail, Integer iSizeId) {
  if (UseTheme(Theme) == ttmNative) return FCurrentRenderer->GetThemeSysSize(Detail, iSizeId);
  return -1;
}

bool TKytThemeServices::GetThemeTextExtent(TKytThemeMode Theme, HDC DC, TThemedElement Detail, Integer iPartId,
                                           Integer iStateId, const TKytString& Text, Integer CharCount,
                                           Cardinal dwTextFlags, const TRect* BoundingRect, TRect* ExtentRect) {
  switch (UseTheme(Theme)) {
    case ttmNative:
      return FCurrentRenderer->GetThemeTextExtent(DC, Detail, iPartId, iStateId, Text, CharCount, dwTextFlags,
                                                  BoundingRect, ExtentRect);
    case ttmPlatform:
      return SUCCEEDED(::kyt::GetThemeTextExtent(ThemeServices()->Theme(Detail), DC, iPartId, iStateId, Text,
                                                 CharCount, dwTextFlags, BoundingRect, ExtentRect));
    // Without a theme ExtentRect is left unwritten, so it must not be read after a false result.
    case ttmNone:
      break;
  }
  return false;
}

bool TKytThemeServices::GetThemePartSize(TKytThemeMode Theme, HDC DC, TThemedElement Detail, Integer iPartId,
                                         Integer iStateId, TSize& size) {
  switch (UseTheme(Theme)) {
    case ttmNative:
      return FCurrentRenderer->GetThemePartSize(DC, Detail, iPartId, iStateId, size);
    case ttmPlatform:
      // No rectangle is passed, and TS_TRUE asks for the part's own size without stretching.
      return SUCCEEDED(
          ::kyt::GetThemePartSize(ThemeServices()->Theme(Detail), DC, iPartId, iStateId, nullptr, TS_TRUE, &size));
    case ttmNone:
      break;
  }
  return false;
}

bool TKytThemeServices::GetThemePartSize(TKytThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                         TSize& size) {
  // Unpacks the record and leaves the choice of mode to the overload above, so both forms give the
  // same answer.
  return GetThemePartSize(Theme, DC, Details.Element, Details.Part, Details.State, size);
}

}  // namespace kyt

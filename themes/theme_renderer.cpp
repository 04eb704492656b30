/*
 * Supplies the base answers for a theme renderer, so that a descendant overrides what it supports
 * and the rest still has a defined result. Operations that need a real theme raise EAbstractError
 * through one shared helper, while the form theme provider operations and the renderer name have
 * harmless defaults. Drawing is split into a pair of overloads per element enumeration, generated
 * by a macro, plus one that takes a details record. Destruction reports back to theme services,
 * which drop their pointers to the renderer.
 */
#include "themes/theme_renderer.h"

#include "platform/rtl/exceptions.h"
#include "themes/theme_services.h"

namespace kyt {

namespace {
// Being noreturn, it lets the functions below that have a result type end without a return
// statement.
[[noreturn]] void AbstractError() { throw EAbstractError(u"Abstract Error"); }
}  // namespace

// The descendant's part is already destroyed here, so theme services may use the pointer for
// comparison but must not call the renderer's overrides through it.
TKytThemeRenderer::~TKytThemeRenderer() { TKytThemeServices::RendererDestroyed(this); }

bool TKytThemeRenderer::GetEnabled() { AbstractError(); }
void TKytThemeRenderer::SetEnabled(bool) { AbstractError(); }
TKytString TKytThemeRenderer::GetActiveThemeName() { AbstractError(); }
TKytString TKytThemeRenderer::GetActiveColorSchemeName() { AbstractError(); }
// The form theme provider getters give fixed answers and the setters discard their value, so a
// value that is set can't be read back unless a descendant overrides both sides.
TKytFormThemeProviderOptions TKytThemeRenderer::GetFormThemeProviderOptions() { return {}; }
bool TKytThemeRenderer::GetFormThemeProvidersEnabled() { return false; }
void TKytThemeRenderer::SetFormThemeProviderOptions(TKytFormThemeProviderOptions) {}
void TKytThemeRenderer::SetFormThemeProvidersEnabled(bool) {}

// This and Init raise a plain Exception, so a handler for EAbstractError alone doesn't catch them.
TKytThemesControllerBase* TKytThemeRenderer::Controller() const {
  throw Exception(u"TKytThemesRenderer.Controller method is not implemented!");
}
void TKytThemeRenderer::Init() const { throw Exception(u"TKytThemesRenderer.Init method is not implemented!"); }
TKytString TKytThemeRenderer::GetThemeRendererName() const { return {}; }

bool TKytThemeRenderer::ActivateColorScheme(const TKytString&, bool) { AbstractError(); }
bool TKytThemeRenderer::ActivateTheme(const TKytString&, const TKytString&) { AbstractError(); }
bool TKytThemeRenderer::ActivateDefaultTheme(const TKytString&, bool) { AbstractError(); }
void TKytThemeRenderer::DeactivateTheme() { AbstractError(); }

std::unique_ptr<TKytThemeRenderer> TKytThemeRenderer::NewInstance() const { AbstractError(); }

TRect TKytThemeRenderer::ContentRect(HDC, const TThemedElementDetails&, const TRect&) { AbstractError(); }
bool TKytThemeRenderer::GetThemeBackgroundExtent(HDC, TThemedElement, Integer, Integer, const TRect&, TRect*) {
  AbstractError();
}
TColor TKytThemeRenderer::GetThemeColor(TThemedElement, Integer, Integer, Integer) { AbstractError(); }
bool TKytThemeRenderer::GetThemeFont(HDC, TThemedElement, Integer, Integer, Integer, LOGFONTW*) { AbstractError(); }
bool TKytThemeRenderer::GetThemePartSize(HDC, TThemedElement, Integer, Integer, TSize&) { AbstractError(); }
TColor TKytThemeRenderer::GetThemeSysColor(TThemedElement, Integer) { AbstractError(); }
Integer TKytThemeRenderer::GetThemeSysSize(TThemedElement, Integer) { AbstractError(); }
bool TKytThemeRenderer::GetThemeTextExtent(HDC, TThemedElement, Integer, Integer, const TKytString&, Integer,
                                           Cardinal, const TRect*, TRect*) {
  AbstractError();
}

// Goes through the virtual GetEnabled, so a descendant that overrides GetEnabled gets a matching
// handle without more work, and one that doesn't gets EAbstractError here too.
HTHEME TKytThemeRenderer::GetCurrentThemeHandle() { return GetEnabled() ? 1 : 0; }
void TKytThemeRenderer::RegisterFormThemeProvider(TObject*) {}
void TKytThemeRenderer::UnregisterFormThemeProvider(TObject*) {}

// Defines both overloads for one enumeration. Neither forwards to the other, so a descendant that
// overrides just the form without a clip rectangle still raises an error when it is called with
// one. A new enumeration needs a line below as well as its two declarations in the header.
#define KYT_ABSTRACT_DRAW_ELEMENT(TDetail)                                                         \
  void TKytThemeRenderer::DrawElement(HDC, TDetail, const TRect&) { AbstractError(); }             \
  void TKytThemeRenderer::DrawElement(HDC, TDetail, const TRect&, const TRect*) { AbstractError(); }
KYT_ABSTRACT_DRAW_ELEMENT(TThemedButton)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedComboBox)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedEdit)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedExplorerBar)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedProgress)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedScrollBar)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedSpin)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedStatus)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedTab)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedToolBar)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedToolTip)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedTrackBar)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedWindow)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedListview)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedHeader)
KYT_ABSTRACT_DRAW_ELEMENT(TThemedTreeview)
#undef KYT_ABSTRACT_DRAW_ELEMENT

void TKytThemeRenderer::DrawElement(HDC, const TThemedElementDetails&, const TRect&, const TRect*) {
  AbstractError();
}

void TKytThemeRenderer::DrawThemeParentBackground(HWND, HDC, const TRect*) { AbstractError(); }
bool TKytThemeRenderer::DrawThemeEdge(HDC, TThemedElement, Integer, Integer, const TRect*, UINT, UINT, TRect*) {
  AbstractError();
}
bool TKytThemeRenderer::DrawThemeText(HDC, TThemedElement, Integer, Integer, const TKytString&, Integer, Cardinal,
                                      Cardinal, const TRect&) {
  AbstractError();
}

}  // namespace kyt

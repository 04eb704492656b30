// A window with an HTML label that shows every tag of the caption dialect;
// the label fills the window, so resizing it shows the word wrap. Without a
// display (or with --png) it writes PNG files instead: the gallery at two
// widths and the demo's explanatory label at the demo's size.
//
//   build/examples/html_label [--png DIR]
#include <cstdio>
#include <cstring>

#include "examples/html_demo_caption.h"
#include "html/html_label.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace {

using namespace kyt;

// Adjacent literals join into one string. The image, the variable and the links in it rely on the
// handlers set in TGalleryForm; the image tag's 32 by 16 matches the swatch drawn there.
const char16_t* const kGallery =
    u"<html><p align=center><font size=+4 color=#1F497D><b>The caption dialect</b></font>"
    u"<hr>"
    u"<p><b>bold</b>, <strong>strong</strong>, <i>italic</i>, <em>emphasis</em>, <u>underline</u>, "
    u"<s>strike-out</s>, <strikeout>strikeout</strikeout>, <var>var</var> and <cite>cite</cite> "
    u"(bold italic); H<sub>2</sub>O and E = mc<sup>2</sup>."
    u"<p><font face=\"Courier New\">a monospaced face</font>, <font size=5>size 5</font>, "
    u"<font size=+2>size +2</font>, <font size=\"14px\">14px</font>, <font color=red>red</font>, "
    u"<font color=\"#008000\">#008000</font>, <font color=clPurple bgcolor=clYellow>purple on yellow</font>, "
    u"<font background=#DDEEFF>a light background</font>."
    u"<p>A link: <a href=\"first\">the first link</a>, and <a href='second'>a second one</a>."
    u"<br>After a line break: character references &amp; &lt;tag&gt; &quot;quoted&quot; &copy; &reg; "
    u"&trade; &euro; &Eacute;&eacute; &frac12; &#169; &#x41;&nbsp;&nbsp;two spaces.<!-- a comment shows nothing -->"
    u"<p>Indents:<ind width=20>a 20-pixel gap,<ind width=260 pos=abs>and text from x = 260."
    u"<p indent=30>A paragraph indented by 30 pixels, long enough to wrap when the window is narrow so that "
    u"the second line keeps the indent."
    u"<p align=right>A right-aligned paragraph."
    u"<ul><li>a bullet<li>another bullet<ul><li>a nested bullet</ul></ul>"
    u"<ol><li>first<li>second<li>third</ol>"
    u"<p>Inputs: <input type=checkbox name=c1 checked=true> checked, <input type=checkbox name=c2> unchecked, "
    u"<input type=radio name=r value=a checked=1> radio a, <input type=radio name=r value=b> radio b."
    u"<p>An image <img src=\"swatch\" width=32 height=16> and a variable: <~~user>."
    u"<p>A control: <control vclclass=TButton caption=\"Press\" width=60 height=22>";

class TGalleryForm : public TForm {
 public:
  explicit TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"HTML label");
    SetBounds(40, 40, 640, 560);
    SetColor(clBtnFace);
    Label = TComponent::Create<TKytHTMLLabel>(this);
    Label->SetParent(this);
    Label->Font()->SetName(u"Tahoma");
    Label->Font()->SetHeight(-13);
    Label->Font()->SetColor(clNavy);
    Label->Bevel()->SetMode(bmStandard);
    Label->Bevel()->SetStandardStyle(lsLowered);
    Label->Bevel()->SetBorderInnerWidth(4);
    // Draws the same picture for any image tag, since the source name is ignored: 32 columns one
    // pixel wide, from RGB 0, 128, 255 on the left to 248, 128, 7 on the right.
    Label->SetOnImageNeeded([](TObject*, const TKytString&, TPicture* Image) {
      TBitmap swatch(32, 16, pf24bit);
      for (Integer x = 0; x < 32; ++x) {
        swatch.Canvas()->Brush()->SetColor(TColor(RGB(x * 8, 128, 255 - x * 8)));
        swatch.Canvas()->FillRect({x, 0, x + 1, 16});
      }
      Image->SetGraphic(&swatch);
    });
    Label->SetOnVariableNeeded([](TObject*, const TKytString& Name, TKytString& Value) {
      // Other names leave Value as the label passed it in.
      if (Name == u"user") Value = u"Ada";
    });
    Label->SetOnLinkClick([](TObject*, const TKytString& HRef) {
      std::printf("link clicked: %s\n", KytToUtf8(HRef).c_str());
    });
    Label->SetAlign(alClient);
    Label->SetCaption(kGallery);
  }
  // Owned by the form through Create, so it must not be deleted by hand.
  TKytHTMLLabel* Label = nullptr;
};

class TDemoLabelForm : public TForm {
 public:
  explicit TDemoLabelForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(u"Demo label");
    SetBounds(0, 0, kKytDemoLabelWidth, kKytDemoLabelHeight);
    // SetBounds sizes the whole window; this call then makes the client area itself 774 by 386, so
    // a window frame takes nothing from the label.
    SetClientSize(kKytDemoLabelWidth, kKytDemoLabelHeight);
    SetColor(clBtnFace);
    auto* label = TComponent::Create<TKytHTMLLabel>(this);
    label->SetParent(this);
    label->Font()->SetName(u"Tahoma");
    label->Font()->SetHeight(kKytDemoFontHeight);
    label->Font()->SetColor(clNavy);
    label->Bevel()->SetWidthInner(5);
    label->Bevel()->SetMode(bmCustom);
    label->SetAlign(alClient);
    label->SetCaption(KytDemoCaption());
  }
};

// Writes one screenshot and reports the path on stdout, or the failure on stderr. The result lets
// main go on with the other pictures and still end with an error code.
bool Save(TCustomForm* Form, const TKytString& Path) {
  if (!SaveScreenshot(Form, Path)) {
    std::fprintf(stderr, "Cannot write %s\n", KytToUtf8(Path).c_str());
    return false;
  }
  std::printf("wrote %s\n", KytToUtf8(Path).c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TKytString dir;
  bool png = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--png") == 0) {
      png = true;
      // Takes the next argument as the folder whatever it looks like, and skips it in the loop. A
      // final --png without one leaves dir empty, which means the current folder.
      if (i + 1 < argc) dir = Utf8ToKyt(argv[++i]);
    }
  try {
    // The backend has to be in place before Initialize. The comma expression installs the headless
    // one and then yields its name; without --png InstallBackend chooses and returns the name,
    // which the test below uses.
    const TKytString backend = png ? (InstallBackend(u"headless"), TKytString(u"headless")) : InstallBackend();
    Application->Initialize();
    TGalleryForm* gallery = nullptr;
    Application->CreateForm(gallery);
    if (backend != u"headless") {
      Application->Run();
      return 0;
    }
    // An empty folder gets no slash, since that would turn the file names into paths at the root.
    if (!dir.empty() && dir.back() != u'/') dir += u'/';
    gallery->Show();
    bool ok = Save(gallery, dir + u"html_label_wide.png");
    // The same form again, narrowed from 640 to 380 and raised from 560 to 900 to give the extra
    // wrapped lines room.
    gallery->SetBounds(40, 40, 380, 900);
    // Save stands before ok, so a failed earlier picture does not keep this one from being
    // written.
    ok = Save(gallery, dir + u"html_label_narrow.png") && ok;
    TDemoLabelForm* demo = nullptr;
    Application->CreateForm(demo);
    demo->Show();
    ok = Save(demo, dir + u"html_label_demo.png") && ok;
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

// Shared pieces of the gradient renderer tests: a text description of a
// filler and of every descriptor a renderer holds (to compare two renderers
// field by field), a filler that reports its destruction, and a fixture with
// a hidden form that counts theme-change broadcasts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fill/fillers.h"
#include "platform/rtl/strings.h"
#include "theme_test_support.h"
#include "themes/gradient_renderer.h"

namespace kyt::test {

inline std::string Hex(Integer v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(v));
  return buf;
}

inline std::string Pt(const TPoint& p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; }

inline std::string Rc(const TRect& r) {
  return "[" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom) + "]";
}

// Class, colors with alphas, relative flag, geometry and container items.
inline std::string Describe(TKytFiller* f) {
  if (!f) return "-";
  std::string s = KytToUtf8(f->ClassName());
  if (f->UseRelativeUnits()) s += " rel";
  if (auto* c = dynamic_cast<TKytContainerFiller*>(f)) {
    s += " {";
    for (Integer i = 0; i < c->Count(); ++i) {
      if (i) s += "; ";
      if (auto* comp = dynamic_cast<TKytCompositeFiller*>(f)) s += Rc(comp->FillerRect(i)) + " ";
      if (auto* mixed = dynamic_cast<TKytMixedFiller*>(f)) s += "w" + std::to_string(mixed->Weight(i)) + " ";
      s += Describe(c->Item(i));
    }
    return s + "}";
  }
  for (Integer i = 0; i < f->ColorCount(); ++i)
    s += " " + Hex(f->FixedColors(i)) + "/" + std::to_string(f->FixedAlpha(i));
  s += " B" + Pt(f->BasePoint()) + " N" + Pt(f->VectorN()) + " T" + Pt(f->VectorT());
  if (auto* e = dynamic_cast<TKytEllipseFiller*>(f))
    s += " A" + std::to_string(e->Axis1()) + "/" + std::to_string(e->Axis2()) + " D" + Pt(e->FirstAxisDirection());
  return s;
}

inline std::string Describe(const TKytGradientThemeFillDescriptor& d) {
  std::string s = "mode " + std::to_string(d.Params[gflpRenderMode]);
  for (TKytFiller* f : d.Fillers) s += " | " + Describe(f);
  return s;
}

inline std::string Describe(const TKytGradientThemeFrameDescriptor& d) {
  std::string s;
  for (Byte b : d.Params) s += std::to_string(b) + ",";
  for (TKytFiller* f : d.Fillers) s += " | " + Describe(f);
  return s;
}

// Every descriptor, glyph filler and color the built-in theme sets, one line
// each.
inline std::string DescribeRenderer(TKytBaseGradientThemeRenderer& r) {
  std::string s;
  for (Integer e = 0; e < TThemedElementCount; ++e) {
    const TKytThemeDetailMetaData md = r.GetMetaData(static_cast<TThemedElement>(e));
    for (Integer d = 0; d < md.DetailCount(); ++d) {
      const std::string name = KytToUtf8(GetEnumName(*md.DetailTypeInfo, d));
      if (md.FillData) s += name + " fill " + Describe(md.FillData[d]) + "\n";
      if (md.FrameData) s += name + " frame " + Describe(md.FrameData[d]) + "\n";
      if (md.TextData) s += name + " text " + Hex(md.TextData[d].Color) + "\n";
    }
  }
  for (bool enabled : {false, true}) {
    s += "arrow " + Hex(r.SimpleArrowColor(enabled)) + " shadow " + Hex(r.SimpleArrowShadowColor(enabled)) + "\n";
    s += "check " + Describe(r.CheckMarkFill(enabled)) + "\n";
    s += "radio " + Describe(r.RadioBtnCheckMarkFill(enabled)) + "\n";
    s += "mixed " + Describe(r.MixedMarkFill(enabled)) + "\n";
  }
  for (Integer dir = 0; dir < 4; ++dir)
    for (Integer st = 0; st < 4; ++st)
      s += "gradient arrow " + Describe(r.GradientArrowFiller(static_cast<TKytDirection>(dir),
                                                               static_cast<TKytThemedButtonState>(st))) +
           "\n";
  return s;
}

// Every filler the renderer's tables reference.
template <typename F>
void ForEachRendererFiller(TKytBaseGradientThemeRenderer& r, F&& visit) {
  for (Integer e = 0; e < TThemedElementCount; ++e) {
    const TKytThemeDetailMetaData md = r.GetMetaData(static_cast<TThemedElement>(e));
    for (Integer d = 0; d < md.DetailCount(); ++d) {
      if (md.FillData)
        for (TKytFiller* f : md.FillData[d].Fillers) visit(f);
      if (md.FrameData)
        for (TKytFiller* f : md.FrameData[d].Fillers) visit(f);
    }
  }
  for (bool enabled : {false, true}) {
    for (TKytFiller* f : r.CheckMarkFill(enabled).Fillers) visit(f);
    for (TKytFiller* f : r.RadioBtnCheckMarkFill(enabled).Fillers) visit(f);
    for (TKytFiller* f : r.MixedMarkFill(enabled).Fillers) visit(f);
  }
  for (Integer dir = 0; dir < 4; ++dir)
    for (Integer st = 0; st < 4; ++st)
      visit(r.GradientArrowFiller(static_cast<TKytDirection>(dir), static_cast<TKytThemedButtonState>(st)));
}

// A solid filler that counts its destructions.
class TTrackedFiller : public TKytSolidFiller {
 public:
  explicit TTrackedFiller(Integer* Destroyed) : FDestroyed(Destroyed) {}
  ~TTrackedFiller() override { ++*FDestroyed; }

 private:
  Integer* FDestroyed;
};

// A hidden form counts the theme-change broadcasts (every form hears the
// first message of each).
class GradientTest : public ThemeTest {
 protected:
  void SetUp() override {
    ThemeTest::SetUp();
    TForm* f = TComponent::Create<TForm>(nullptr);
    RecordMessages(f, "form", Log);
  }
  Integer Broadcasts() {
    Integer n = 0;
    for (const std::string& m : Log) n += m == "form:kyt";
    return n;
  }
  std::vector<std::string> Log;
};

}  // namespace kyt::test

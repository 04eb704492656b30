// Color-scheme documents and theme files: lossless round trips of every
// built-in scheme, the value encodings, the lookups and fallbacks of
// reading, and each failure of loading a file, a stream or a scheme.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../cab/gcab_fixture.h"
#include "draw_test_support.h"
#include "fill/fillers.h"
#include "platform/gdi/colors.h"
#include "platform/rtl/debug.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "themes/gradient_renderer.h"
#include "themes/theme_gallery.h"
#include "xml/xmldom.h"

namespace kyt {
namespace {

// The renderer with its theme-file parts reachable.
class TFileRenderer : public TKytBaseGradientThemeRenderer {
 public:
  using TKytBaseGradientThemeRenderer::ReadFillerFromXML;
  using TKytBaseGradientThemeRenderer::ReadFrameDescriptorFromXML;
  using TKytBaseGradientThemeRenderer::ReadTextDescriptorFromXML;
  using TKytBaseGradientThemeRenderer::WriteFillerToXML;
  using TKytBaseGradientThemeRenderer::WriteFrameDescriptorToXML;
};

// The scheme names the round-trip tests run over. A name added here is checked for saving, loading
// and drawing alike.
const TKytString kSchemes[] = {u"Blue", u"Metallic", u"Homestead", u"Black", u"VistaBasic"};

IKytXmlDocumentPtr NewThemeDoc() { return KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false); }

// Loading the text replaces the content of the fresh document, so the root element comes from the
// text; one caller below passes a TextDescriptor root.
IKytXmlDocumentPtr ParseDoc(const TKytString& text) {
  IKytXmlDocumentPtr doc = NewThemeDoc();
  doc->LoadXML(text);
  return doc;
}

// [SECTION] Deep comparison

::testing::AssertionResult SameFiller(TKytFiller* a, TKytFiller* b, const std::string& where) {
  // Two missing fillers count as equal, one missing filler is a difference. Past this block both
  // pointers can be dereferenced.
  if (!a || !b) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << ": one filler is nil";
  }
  // Equal class names are what make the static casts of b further down valid, since only a is
  // tested with dynamic casts. Keep this check ahead of them.
  if (a->ClassName() != b->ClassName())
    return ::testing::AssertionFailure() << where << ": class " << KytToUtf8(a->ClassName()) << " vs "
                                         << KytToUtf8(b->ClassName());
  if (a->UseRelativeUnits() != b->UseRelativeUnits()) return ::testing::AssertionFailure() << where << ": units";
  // Containers are compared item by item through recursion and return early, so the color and
  // geometry checks below apply to simple fillers only.
  if (auto* ca = dynamic_cast<TKytContainerFiller*>(a)) {
    auto* cb = static_cast<TKytContainerFiller*>(b);
    if (ca->Count() != cb->Count()) return ::testing::AssertionFailure() << where << ": item count";
    for (Integer i = 0; i < ca->Count(); ++i) {
      if (auto* ma = dynamic_cast<TKytMixedFiller*>(a); ma && ma->Weight(i) != static_cast<TKytMixedFiller*>(b)->Weight(i))
        return ::testing::AssertionFailure() << where << ": weight " << i;
      if (auto* pa = dynamic_cast<TKytCompositeFiller*>(a);
          pa && pa->FillerRect(i) != static_cast<TKytCompositeFiller*>(b)->FillerRect(i))
        return ::testing::AssertionFailure() << where << ": rect " << i;
      // The path grows with each level, so a failure text ending in "/0/2" points at item 2 of the
      // container that is item 0.
      auto r = SameFiller(ca->Item(i), cb->Item(i), where + "/" + std::to_string(i));
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a->ColorCount() != b->ColorCount()) return ::testing::AssertionFailure() << where << ": color count";
  for (Integer i = 0; i < a->ColorCount(); ++i)
    if (a->FixedColors(i) != b->FixedColors(i) || a->FixedAlpha(i) != b->FixedAlpha(i))
      return ::testing::AssertionFailure() << where << ": color " << i;
  // Which geometry counts depends on the class. Comparing every field would report differences in
  // values that the documents do not carry for that filler.
  const bool axisGradient = dynamic_cast<TKytVerticalGradient*>(a) || dynamic_cast<TKytHorizontalGradient*>(a);
  const bool solid = dynamic_cast<TKytSolidFiller*>(a) != nullptr;
  if (!solid && a->BasePoint() != b->BasePoint()) return ::testing::AssertionFailure() << where << ": base point";
  // In absolute units these vectors are left out: the geometry test below shows that such a
  // gradient reads back with zero vectors, whatever it held before.
  if (axisGradient && a->UseRelativeUnits() && (a->VectorN() != b->VectorN() || a->VectorT() != b->VectorT()))
    return ::testing::AssertionFailure() << where << ": axis gradient vectors";
  // An ellipse is described by its axes, the direction of the first one and the normal vector. The
  // tangent vector is not compared.
  if (auto* ea = dynamic_cast<TKytEllipseFiller*>(a)) {
    auto* eb = static_cast<TKytEllipseFiller*>(b);
    if (ea->Axis1() != eb->Axis1() || ea->Axis2() != eb->Axis2() ||
        ea->FirstAxisDirection() != eb->FirstAxisDirection() || a->VectorN() != b->VectorN())
      return ::testing::AssertionFailure() << where << ": ellipse geometry";
  }
  // For line and rectangle fillers both vectors are compared whether the units are relative or
  // absolute.
  if (dynamic_cast<TKytLineFiller*>(a) || dynamic_cast<TKytRectangleFiller*>(a))
    if (a->VectorN() != b->VectorN() || a->VectorT() != b->VectorT())
      return ::testing::AssertionFailure() << where << ": vectors";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameFill(const TKytGradientThemeFillDescriptor& a, const TKytGradientThemeFillDescriptor& b,
                                    const std::string& where) {
  // Parameters are compared first, then each part through SameFiller; the first difference ends
  // the comparison and its text names the part.
  if (a.Params != b.Params) return ::testing::AssertionFailure() << where << ": fill params";
  for (int p = 0; p < cGradientFillPartCount; ++p) {
    auto r = SameFiller(a.Fillers[p], b.Fillers[p], where + " part " + std::to_string(p));
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

// Every descriptor, glyph filler and color the documents carry.
void ExpectSameScheme(TKytBaseGradientThemeRenderer& a, TKytBaseGradientThemeRenderer& b) {
  // The metadata of a drives the walk and b is read at the same positions, which relies on both
  // renderers having the same element tables.
  const TKytThemeElementMetaData& md = a.ElementMetaData();
  for (size_t el = 0; el < md.DetailData.size(); ++el) {
    const TKytThemeDetailMetaData& da = md.DetailData[el];
    const TKytThemeDetailMetaData& db = b.ElementMetaData().DetailData[el];
    for (Integer i = 0; i < da.DetailCount(); ++i) {
      const std::string where = std::string(da.DetailTypeInfo->Names[i]);
      // An element family need not have fill, frame and text data; a null array in a means that
      // kind is skipped for the family.
      if (da.FillData) {
        EXPECT_TRUE(SameFill(da.FillData[i], db.FillData[i], where));
      }
      if (da.FrameData) {
        EXPECT_EQ(da.FrameData[i].Params, db.FrameData[i].Params) << where;
        for (int p = 0; p < cGradientFramePartCount; ++p)
          EXPECT_TRUE(SameFiller(da.FrameData[i].Fillers[p], db.FrameData[i].Fillers[p], where + " frame"));
      }
      // Only the color of a text descriptor is compared here. Differences in other saved text data
      // would have to show up in the comparison of the saved documents.
      if (da.TextData) {
        EXPECT_EQ(da.TextData[i].Color, db.TextData[i].Color) << where;
      }
    }
  }
  for (bool enabled : {false, true}) {
    EXPECT_EQ(a.SimpleArrowColor(enabled), b.SimpleArrowColor(enabled));
    EXPECT_EQ(a.SimpleArrowShadowColor(enabled), b.SimpleArrowShadowColor(enabled));
    EXPECT_TRUE(SameFill(a.CheckMarkFill(enabled), b.CheckMarkFill(enabled), "check mark"));
    EXPECT_TRUE(SameFill(a.MixedMarkFill(enabled), b.MixedMarkFill(enabled), "mixed mark"));
    EXPECT_TRUE(SameFill(a.RadioBtnCheckMarkFill(enabled), b.RadioBtnCheckMarkFill(enabled), "radio mark"));
  }
  // Four directions with four button states give 16 arrow fillers, and each pair may also be null
  // on both sides.
  for (int d = 0; d < 4; ++d)
    for (int s = 0; s < 4; ++s)
      EXPECT_TRUE(SameFiller(a.GradientArrowFiller(TKytDirection(d), TKytThemedButtonState(s)),
                             b.GradientArrowFiller(TKytDirection(d), TKytThemedButtonState(s)), "gradient arrow"));
  EXPECT_EQ(a.EnabledTextColor(), b.EnabledTextColor());
  EXPECT_EQ(a.DisabledTextColor(), b.DisabledTextColor());
}

// [SECTION] Round trips

// The built-in scheme aName, activated on aSource and saved into a new
// document.
IKytXmlDocumentPtr SavedBuiltInScheme(TKytBaseGradientThemeRenderer& aSource, const TKytString& aName) {
  // Expectations are used instead of fatal assertions because those can only return from functions
  // without a result.
  IKytXmlDocumentPtr doc = NewThemeDoc();
  EXPECT_TRUE(aSource.ActivateColorScheme(aName, false));
  EXPECT_TRUE(aSource.SaveColorSchemeToXML(doc, aName));
  return doc;
}

// Calls aVisit(element, detail) for every detail of the theme gallery.
template <typename F>
void ForEachGalleryDetail(F&& aVisit) {
  // The detail values are the enumeration's own ordinals, from MinValue up to and including
  // MaxValue, so they need not start at 0.
  for (const gallery::TFamily& family : gallery::Families())
    for (Integer d = family.Details->MinValue; d <= family.Details->MaxValue; ++d) aVisit(family, d);
}

TEST(ThemeFiles, EveryBuiltInSchemeSurvivesSaveAndLoad) {
  for (const TKytString& name : kSchemes) {
    SCOPED_TRACE(KytToUtf8(name));
    TKytBaseGradientThemeRenderer source;
    IKytXmlDocumentPtr doc = SavedBuiltInScheme(source, name);
    // Activating a built-in scheme and saving it must not mark the renderer as modified.
    EXPECT_FALSE(source.Modified());

    // Through text, as a file would carry it.
    IKytXmlDocumentPtr reread = ParseDoc(doc->XML());
    TKytBaseGradientThemeRenderer loaded;
    // The loading renderer is fresh, so nothing it holds afterwards can come from an earlier
    // activation of the scheme. Loading also has to enable it and take over the scheme name.
    ASSERT_TRUE(loaded.LoadColorSchemeFromXML(reread, name, false));
    EXPECT_TRUE(loaded.GetEnabled());
    EXPECT_EQ(loaded.GetActiveColorSchemeName(), name);
    ExpectSameScheme(source, loaded);

    // Saving the loaded scheme again must give the same text. This also catches saved values that
    // the deep comparison passes over.
    IKytXmlDocumentPtr again = NewThemeDoc();
    ASSERT_TRUE(loaded.SaveColorSchemeToXML(again, name));
    EXPECT_EQ(again->XML(), doc->XML());
  }
}

// What a reloaded scheme draws, not only what it holds: every detail of the
// gallery, in both pixel formats, at its usual size and at an odd one, on a
// renderer that has drawn other elements before (its shared fillers then
// carry the geometry of that earlier drawing).
TEST(ThemeFiles, EveryBuiltInSchemeDrawsTheSameAfterSaveAndLoad) {
  for (const TKytString& name : kSchemes) {
    SCOPED_TRACE(KytToUtf8(name));
    TKytBaseGradientThemeRenderer source;
    IKytXmlDocumentPtr doc = SavedBuiltInScheme(source, name);
    TKytBaseGradientThemeRenderer loaded;
    ASSERT_TRUE(loaded.ActivateColorScheme(name, false));
    // The warm-up draws in a rectangle of 84 by 56 pixels, before the load, so that fillers kept
    // by the renderer already hold foreign geometry when the scheme is read.
    test::TTestSurface warmUp(90, 70);
    ForEachGalleryDetail([&](const gallery::TFamily& family, Integer d) {
      gallery::DrawDetail(loaded, warmUp.DC(), family.Element, d, TRect{3, 5, 87, 61});
    });
    ASSERT_TRUE(loaded.LoadColorSchemeFromXML(ParseDoc(doc->XML()), name, false));
    Integer differing = 0;
    for (TPixelFormat pf : {pf24bit, pf32bit}) {
      // Both renderers switch format together; otherwise a difference could come from the pixel
      // format and not from the reloaded scheme.
      source.SetPixelFormat(pf);
      loaded.SetPixelFormat(pf);
      ForEachGalleryDetail([&](const gallery::TFamily& family, Integer d) {
        const TSize usual = gallery::DetailSize(family.Element, d);
        // The odd size adds 13 and 7 pixels: a detail of 20 by 10 is also drawn at 33 by 17, which
        // exposes geometry that only fits the usual size.
        for (const TSize size : {usual, TSize{usual.cx + 13, usual.cy + 7}}) {
          const TRect r{2, 3, 2 + size.cx, 3 + size.cy};
          // The surfaces leave a margin around the rectangle: 2 pixels left, 3 on top, and 3 each
          // right and below. The whole surface is compared, so drawing outside the rectangle
          // counts as well.
          test::TTestSurface a(size.cx + 5, size.cy + 6, pf), b(size.cx + 5, size.cy + 6, pf);
          gallery::DrawDetail(source, a.DC(), family.Element, d, r);
          gallery::DrawDetail(loaded, b.DC(), family.Element, d, r);
          const TRect all{0, 0, a.Width(), a.Height()};
          if (a.Pixels(all) != b.Pixels(all)) {
            ++differing;
            // The name table starts at index 0 while d starts at MinValue, hence the subtraction.
            ADD_FAILURE() << family.Details->Names[d - family.Details->MinValue] << " at " << size.cx << "x" << size.cy;
          }
        }
      });
    }
    EXPECT_EQ(differing, 0);
  }
}

// Saves A and B from Blue, then A again from Black. The second A must take the place of the first,
// so the document still has two schemes in the order A, B.
TEST(ThemeFiles, SavingReplacesASchemeInPlaceAndKeepsTheOthers) {
  TKytBaseGradientThemeRenderer r;
  ASSERT_TRUE(r.ActivateColorScheme(u"Blue", false));
  IKytXmlDocumentPtr doc = NewThemeDoc();
  ASSERT_TRUE(r.SaveColorSchemeToXML(doc, u"A"));
  ASSERT_TRUE(r.SaveColorSchemeToXML(doc, u"B"));
  ASSERT_TRUE(r.ActivateColorScheme(u"Black", false));
  ASSERT_TRUE(r.SaveColorSchemeToXML(doc, u"A"));
  IKytXmlNodeListPtr schemes = doc->DocumentElement()->ChildNodes();
  ASSERT_EQ(schemes->get_Count(), 2);
  EXPECT_EQ(schemes->Item(0)->AsElement()->GetAttr(u"Name"), u"A");
  EXPECT_EQ(schemes->Item(1)->AsElement()->GetAttr(u"Name"), u"B");

  TKytBaseGradientThemeRenderer black;
  ASSERT_TRUE(black.ActivateColorScheme(u"Black", false));
  TKytBaseGradientThemeRenderer loaded;
  ASSERT_TRUE(loaded.LoadColorSchemeFromXML(doc, u"A", false));
  // Comparing with a separately activated Black shows that A was replaced in content too and kept
  // nothing of Blue.
  ExpectSameScheme(black, loaded);
  // A missing document and an empty scheme name are both reported by a false result, not by an
  // exception.
  EXPECT_FALSE(r.SaveColorSchemeToXML(nullptr, u"A"));
  EXPECT_FALSE(r.SaveColorSchemeToXML(doc, u""));
}

// [SECTION] Value encodings

TEST(ThemeFiles, ColorsAlphasAndZeroParameters) {
  TFileRenderer r;
  IKytXmlDocumentPtr doc = NewThemeDoc();
  IKytXmlElementPtr root = doc->DocumentElement();

  TKytSolidFiller solid;
  // The color has six hexadecimal digits but is written padded to eight, as $00F8E0CE.
  solid.SetFixedColors(0, 0xF8E0CE);
  r.WriteFillerToXML(&solid, root, u"Part", u"gfpMain");
  IKytXmlElementPtr c0 = root->FindElement(u"Filler")->FindElement(u"Color0");
  EXPECT_EQ(c0->GetAttr(u"Value"), u"$00F8E0CE");
  EXPECT_FALSE(c0->AttrExists(u"Alpha"));  // opaque stops carry no alpha
  EXPECT_EQ(root->FindElement(u"Filler")->GetAttr(u"Part"), u"gfpMain");

  TKytVerticalGradient v;
  v.SetColorCount(2);
  v.SetFixedColors(0, clWhite);
  v.SetFixedAlpha(1, 40);
  r.WriteFillerToXML(&v, root, {}, {});
  // The solid filler written earlier is still the first Filler under the root, so the search has
  // to name the class to reach the gradient.
  IKytXmlElementPtr colors = root->FindElement(u"Filler", u"Class", Variant(TKytString(u"TKytVerticalGradient")))
                                 ->FindElement(u"Colors");
  // A color with a known name is written by that name instead of as a number.
  EXPECT_EQ(colors->FindElement(u"Color0")->GetAttr(u"Value"), u"clWhite");
  EXPECT_EQ(colors->FindElement(u"Color1")->GetIntAttr(u"Alpha", -1), 40);

  // Reading: no "Alpha" means opaque, no "Value" means no color (which a
  // filler stop keeps as its RGB part).
  TKytSolidFiller none;
  // What a stop keeps after being given clNone is asked from a filler itself, so the checks below
  // do not depend on a fixed number.
  none.SetFixedColors(0, clNone);
  const Integer noneStop = none.FixedColors(0);
  IKytXmlDocumentPtr in = ParseDoc(
      u"<Theme><Filler Class='tkytsolidfiller'><Color0 Value='clNone'/></Filler>"
      u"<Filler Class='TKytLineFiller'><Colors ColorCount='2'><Color0 Alpha='7'/></Colors></Filler></Theme>");
  std::unique_ptr<TKytFiller> s(r.ReadFillerFromXML(in->DocumentElement()->FindElement(u"Filler")));
  ASSERT_NE(s, nullptr);  // class names compare without case
  EXPECT_EQ(s->FixedColors(0), noneStop);
  EXPECT_EQ(s->FixedAlpha(0), 255);
  std::unique_ptr<TKytFiller> line(r.ReadFillerFromXML(
      in->DocumentElement()->FindElement(u"Filler", u"Class", Variant(TKytString(u"TKytLineFiller")))));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ColorCount(), 2);
  EXPECT_EQ(line->FixedColors(0), noneStop);
  TKytGradientThemeTextDescriptor text{};
  r.ReadTextDescriptorFromXML(text, ParseDoc(u"<TextDescriptor><Font/><Color/></TextDescriptor>")->DocumentElement());
  EXPECT_EQ(text.Color, clNone);
  EXPECT_EQ(line->FixedAlpha(0), 7);

  // Frame parameters: zeros are not written; a missing one reads as 0.
  TKytGradientThemeFrameDescriptor frame{};
  // Two parameters are set and the rest stay 0, so exactly two children are expected under Params.
  frame.Params[gfrpOuterBorderWidth] = 2;
  frame.Params[gfrpCutValueUsage] = 1;
  IKytXmlElementPtr fd = root->AppendElement(u"FrameDescriptor");
  r.WriteFrameDescriptorToXML(frame, fd);
  EXPECT_EQ(fd->FindElement(u"Params")->ChildNodes()->get_Count(), 2);
  TKytGradientThemeFrameDescriptor back{};
  // Filling with 9 first makes the zeros below meaningful: the reader has to reset absent
  // parameters, not leave them as they were.
  back.Params.fill(9);
  IKytXmlDocumentPtr partial =
      ParseDoc(u"<Theme><FrameDescriptor><Params><gfrpOuterBorderWidth Value='3'/></Params></FrameDescriptor></Theme>");
  r.ReadFrameDescriptorFromXML(back, partial->DocumentElement()->FindElement(u"FrameDescriptor"));
  EXPECT_EQ(back.Params[gfrpOuterBorderWidth], 3);
  EXPECT_EQ(back.Params[gfrpCutValueUsage], 0);
  EXPECT_EQ(back.Params[gfrpRenderMode], 0);

  // An unknown class or no class reads as no filler.
  IKytXmlDocumentPtr odd = ParseDoc(u"<Theme><Filler Class='TNoSuchFiller'/><Filler/></Theme>");
  EXPECT_EQ(r.ReadFillerFromXML(odd->DocumentElement()->ChildNodes()->Item(0)->AsElement()), nullptr);
  EXPECT_EQ(r.ReadFillerFromXML(odd->DocumentElement()->ChildNodes()->Item(1)->AsElement()), nullptr);
}

// [SECTION] Scheme lookup and failures

// Axis gradients: a base point at the origin is not written (as files of
// every version have it), another one is written and read back; in relative
// units the gradient spans the whole rectangle however it was stored.
TEST(ThemeFiles, AxisGradientGeometry) {
  // Each case sets a gradient direction, the kind of units and a base point, then writes the
  // filler and reads it back through text.
  struct TCase {
    bool Vertical, Relative;
    TPoint Base;
  };
  const TCase cases[] = {{true, true, {0, 0}}, {true, true, {0, 30}}, {false, true, {25, 0}}, {false, false, {4, 4}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Vertical) + std::to_string(c.Relative) + " " + std::to_string(c.Base.X));
    TFileRenderer r;
    std::unique_ptr<TKytFiller> f(c.Vertical ? static_cast<TKytFiller*>(new TKytVerticalGradient)
                                             : new TKytHorizontalGradient);
    f->SetUseRelativeUnits(c.Relative);
    f->SetBasePoint(c.Base);
    // A normal of 50 is set on purpose, a value that must not survive: relative gradients read
    // back with the full span of 100.
    if (c.Relative) f->SetVectorN({50, 0});
    IKytXmlDocumentPtr doc = NewThemeDoc();
    r.WriteFillerToXML(f.get(), doc->DocumentElement(), {}, {});
    IKytXmlElementPtr e = doc->DocumentElement()->FindElement(u"Filler");
    // The element must be present exactly when the base point differs from the origin, so {0, 30}
    // is written and {0, 0} is not.
    EXPECT_EQ(e->FindElement(u"BasePoint") != nullptr, (c.Base != TPoint{0, 0}));
    std::unique_ptr<TKytFiller> back(r.ReadFillerFromXML(ParseDoc(doc->XML())->DocumentElement()->FindElement(u"Filler")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->BasePoint(), c.Base);
    // Relative units give the vectors {100, 0} and {0, 100}; absolute units give zero for both, as
    // in the last case.
    const Integer span = c.Relative ? 100 : 0;
    EXPECT_EQ(back->VectorN(), (TPoint{span, 0}));
    EXPECT_EQ(back->VectorT(), (TPoint{0, span}));
  }
}

TEST(ThemeFiles, MissingSchemeFallsBackToTheRootsFirstElement) {
  TKytBaseGradientThemeRenderer source;
  ASSERT_TRUE(source.ActivateColorScheme(u"Black", false));
  IKytXmlDocumentPtr doc = NewThemeDoc();
  // The name on the root element is what the renderer later reports as the active theme name,
  // separate from the scheme name.
  doc->DocumentElement()->SetAttr(u"Name", u"Mine");
  ASSERT_TRUE(source.SaveColorSchemeToXML(doc, u"Night"));

  TKytBaseGradientThemeRenderer r;
  // "Day" is not in the document, so the only scheme, "Night", is loaded, and the renderer reports
  // the name it found and not the one asked for.
  ASSERT_TRUE(r.LoadColorSchemeFromXML(doc, u"Day", false));
  EXPECT_EQ(r.GetActiveColorSchemeName(), u"Night");
  EXPECT_EQ(r.GetActiveThemeName(), u"Mine");

  // The first document has a scheme behind a comment, the second has no child at all. Both must
  // fail, so the fallback does not search past a first node that is no element.
  struct {
    const char16_t* text;
  } noScheme[] = {{u"<Theme><!--x--><ColorScheme Name='Night'/></Theme>"}, {u"<Theme/>"}};
  for (auto& c : noScheme) {
    SCOPED_TRACE(KytToUtf8(c.text));
    // Each round starts from an enabled renderer with a loaded scheme; otherwise the disabled
    // state checked below would prove nothing.
    ASSERT_TRUE(r.ActivateColorScheme(u"Blue", false));
    ASSERT_TRUE(r.GetEnabled());
    EXPECT_FALSE(r.LoadColorSchemeFromXML(ParseDoc(c.text), u"Day", false));
    EXPECT_FALSE(r.GetEnabled());
    EXPECT_EQ(r.GetButtonFill(tbPushButtonNormal).Fillers[gfpMain], nullptr);  // deactivated
  }
  EXPECT_FALSE(r.LoadColorSchemeFromXML(nullptr, u"Day", false));
}

TEST(ThemeFiles, BadValueStopsTheLoadAndKeepsWhatWasRead) {
  TFileRenderer r;
  ASSERT_TRUE(r.ActivateColorScheme(u"Blue", false));
  const TColor before = r.EnabledTextColor();
  ClearDebugOutput();
  // The text color comes first and is valid, the arrow color after it is not. State 1 is the
  // enabled text color, so that is the value to look for afterwards.
  IKytXmlDocumentPtr doc = ParseDoc(
      u"<Theme><ColorScheme Name='S'><Globals><Text><Colors><Color State='1' Value='$000000FF'/></Colors></Text>"
      u"<SimpleArrow><FillColors><Color State='0' Value='not a color'/></FillColors></SimpleArrow>"
      u"</Globals></ColorScheme></Theme>");
  EXPECT_FALSE(r.LoadColorSchemeFromXML(doc, u"S", false));
  EXPECT_FALSE(r.GetEnabled());
  // Guards the next check: if Blue already used this color, finding it would not show that the
  // document was read.
  EXPECT_NE(before, 0x0000FFu);
  EXPECT_EQ(r.EnabledTextColor(), 0x0000FFu);  // read before the bad color
  ASSERT_FALSE(DebugOutputLines().empty());
  EXPECT_NE(DebugOutputLines().back().find(u"not a color"), TKytString::npos);
}

// [SECTION] Streams and files

TEST(ThemeFiles, StreamsKeepOtherSchemesAndLeaveNoStaleBytes) {
  TKytBaseGradientThemeRenderer r;
  TMemoryStream none;
  // Saving to a stream needs a theme document held by the renderer, and none has been loaded at
  // this point.
  EXPECT_FALSE(r.SaveColorSchemeToStream(none, u"Blue"));  // no theme document yet

  // A document with two schemes, loaded from a stream.
  ASSERT_TRUE(r.ActivateColorScheme(u"Blue", false));
  IKytXmlDocumentPtr doc = NewThemeDoc();
  ASSERT_TRUE(r.SaveColorSchemeToXML(doc, u"One"));
  ASSERT_TRUE(r.SaveColorSchemeToXML(doc, u"Two"));
  TMemoryStream file;
  doc->Save(file);
  // Loading starts at the current position, so the stream is rewound after the document has been
  // written to it.
  file.SetPosition(0);
  ASSERT_TRUE(r.LoadThemeFromStream(file, u"Two", false));
  EXPECT_EQ(r.GetActiveColorSchemeName(), u"Two");

  // Padding behind the document: rewriting "Two" as a smaller scheme must
  // cut the stream behind the new text.
  const TKytString junk(4000, u' ');
  file.Seek(0, TSeekOrigin::soEnd);
  const AnsiString pad(KytToUtf8(junk));
  file.WriteBuffer(pad.data(), static_cast<Int64>(pad.size()));
  const Int64 longSize = file.Size();
  // The position is at the end of the padding here. The save must still replace the stream from
  // its start, since the reload below begins at 0 and finds a whole document.
  ASSERT_TRUE(r.SaveColorSchemeToStream(file, u"Two"));
  EXPECT_LT(file.Size(), longSize);
  file.SetPosition(0);
  TKytBaseGradientThemeRenderer check;
  ASSERT_TRUE(check.LoadThemeFromStream(file, u"One", false));
  // Two children show that rewriting "Two" kept "One" in the document.
  EXPECT_EQ(check.XmlDoc()->DocumentElement()->ChildNodes()->get_Count(), 2);

  TMemoryStream broken;
  const std::string text = "<Theme><ColorScheme";
  broken.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
  broken.SetPosition(0);
  // Malformed text in a stream raises an exception to the caller, while the same kind of damage in
  // a file makes LoadThemeFromFile return false, as bad.xml shows below.
  EXPECT_ANY_THROW(check.LoadThemeFromStream(broken, u"One", false));
}

TEST(ThemeFiles, FileNamesAndCabinets) {
  InitializeUnits();  // the cabinet interface, as at a program's start
  test::ScratchDir dir;
  TKytBaseGradientThemeRenderer source;
  ASSERT_TRUE(source.ActivateColorScheme(u"Metallic", false));
  IKytXmlDocumentPtr doc = NewThemeDoc();
  ASSERT_TRUE(source.SaveColorSchemeToXML(doc, u"Steel"));
  const std::string xml = KytToUtf8(doc->XML());
  test::WriteFile(dir / "theme.xml", xml);
  // The content equals that of theme.xml, so on a file system that tells case apart only the
  // capital letters of the name can cause the refusal.
  test::WriteFile(dir / "THEME.XML", xml);
  test::WriteFile(dir / "bad.xml", "<Theme><ColorScheme");

  struct {
    std::string file;
    bool loads;
    const char16_t* debug;  // what the debug output says on failure
    bool refused;           // the file itself, as the theme tools tell it
  } cases[] = {
      {"theme.xml", true, nullptr, false},
      {"THEME.XML", false, u"neither an XML file nor a cabinet", true},
      {"missing.xml", false, u"not loaded", true},
      {"bad.xml", false, u"not loaded", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Clearing before each load ensures that the last debug line examined below belongs to this
    // case.
    ClearDebugOutput();
    TKytBaseGradientThemeRenderer r;
    EXPECT_EQ(r.LoadThemeFromFile(Utf8ToKyt(dir / c.file), u"Steel", false), c.loads);
    if (c.loads) {
      EXPECT_TRUE(r.GetEnabled());
    }
    if (c.debug) {
      ASSERT_FALSE(DebugOutputLines().empty());
      EXPECT_NE(DebugOutputLines().back().find(c.debug), TKytString::npos) << KytToUtf8(DebugOutputLines().back());
    }
    EXPECT_EQ(KytThemeFileRefused(), c.refused);
  }
  // A scheme that does not load is no refusal of the file.
  ClearDebugOutput();
  // The debug output is not empty after this failure, yet the file does not count as refused: a
  // logged error alone is not enough for that.
  TKytBaseGradientThemeRenderer noScheme;
  EXPECT_FALSE(noScheme.LoadColorSchemeFromXML(ParseDoc(u"<Theme/>"), u"Steel", false));
  EXPECT_FALSE(DebugOutputLines().empty());
  EXPECT_FALSE(KytThemeFileRefused());

  KYT_REQUIRE_GCAB();
  test::ScratchDir work;
  const std::string cab = dir / "theme.cab";
  // The theme is the second entry and lies in a subfolder, so the loader has to pass over the text
  // file and cope with a path inside the cabinet.
  ASSERT_TRUE(test::MakeCab(work, cab, {{"readme.txt", "not a theme"}, {"sub/steel.xml", xml}}, true));
  // A temporary folder of the test's own, so that nothing else running at
  // the same time adds entries to it.
  test::ScratchDir tmp;
  // The value is copied at once because setenv may invalidate the pointer that getenv returned.
  // The pointer itself serves later only to tell whether the variable was set.
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", tmp.Path().c_str(), 1);
  TKytBaseGradientThemeRenderer r;
  // Results are kept in variables and asserted only after TMPDIR is restored, because a fatal
  // assertion returns at once and would leave the changed folder to later tests.
  const bool loaded = r.LoadThemeFromFile(Utf8ToKyt(cab), u"Steel", false);
  const bool tmpEmpty = std::filesystem::is_empty(tmp.Path());
  if (oldTmp) {
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_TRUE(loaded);
  EXPECT_EQ(r.GetActiveColorSchemeName(), u"Steel");
  ExpectSameScheme(source, r);
  EXPECT_TRUE(tmpEmpty);  // extracted file and its folder are gone

  const std::string textOnly = dir / "text.cab";
  // A cabinet without any theme file is itself valid but must fail, and the error names the
  // cabinet's full path in brackets.
  ASSERT_TRUE(test::MakeCab(work, textOnly, {{"readme.txt", "not a theme"}}, false));
  ClearDebugOutput();
  EXPECT_FALSE(r.LoadThemeFromFile(Utf8ToKyt(textOnly), u"Steel", false));
  ASSERT_FALSE(DebugOutputLines().empty());
  EXPECT_EQ(DebugOutputLines().back(), u"Invalid theme file name [" + Utf8ToKyt(textOnly) + u"]");
}

}  // namespace
}  // namespace kyt

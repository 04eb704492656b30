/*
 * Puts a probe control on a shown form and checks how it loads, repaints, paints and answers
 * messages. The fixture drops the global application and theme objects before and after each test,
 * so their state does not carry over. Repaints are counted in the probe's Invalidate, where
 * changes of its bevel, effects, image lists and theme arrive; painting is judged from the pixels
 * of the form painted into a bitmap. The loading tests read form text and have their controls
 * created by class name, so the classes have to be registered first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/fill_objects.h"
#include "controls/graphic_controls.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/application.h"
#include "platform/gdi/png.h"
#include "platform/rtl/streams.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/published.h"
#include "platform/rtl/strings.h"
#include "themes/theme_services.h"

namespace kyt::test {
namespace {

// Counts repaint requests and passes them on, so the control still behaves as usual. Empty stands
// in for the content a real control would have: while it is true, the paint test sees just the
// bevel or the design frame.
class TProbe : public TKytGraphicControl {
 public:
  using TKytGraphicControl::TKytGraphicControl;
  void Invalidate() override {
    ++Invalidations;
    TKytGraphicControl::Invalidate();
  }
  bool GetEmpty() const override { return Empty; }
  int Invalidations = 0;
  bool Empty = true;
};

// A probe the form reader can create by name.
class TStoredProbe : public TProbe {
  // TProbe publishes nothing itself, so its base is named as the parent, and the inherited
  // properties stay readable by name.
  KYT_PUBLISHED(TStoredProbe, TKytGraphicControl)

 public:
  using TProbe::TProbe;
};
KYT_DEFINE_CLASS(TStoredProbe)
void TStoredProbe::DefinePublished(TClassBuilder<TStoredProbe>&) {}

class GraphicControls : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeApplication();
    FreeKytThemeServices();
    Form = TComponent::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 200, 100);
    Form->Show();
    Probe = TComponent::Create<TProbe>(Form);
    Probe->SetParent(Form);
  }
  void TearDown() override {
    FreeApplication();
    FreeKytThemeServices();
  }
  TForm* Form = nullptr;
  TProbe* Probe = nullptr;
};

TEST_F(GraphicControls, AppearanceAndItsImageListAreStoredWithTheForm) {
  RegisterClasses<TImageList, TStoredProbe>();
  Form->SetName(u"StoredForm");
  // Dotted names walk from the probe through its nested objects, and Images1 is resolved by
  // component name to the list created just above.
  ReadComponentFromText(Form, u"object StoredForm: TForm\n"
                              u"  object Images1: TImageList\n  end\n"
                              u"  object Probe1: TStoredProbe\n"
                              u"    About = 'probe'\n"
                              u"    BackFX.AlphaBlend.ImageList = Images1\n"
                              u"    BackFX.AlphaBlend.ImageIndex = 2\n"
                              u"    BackFX.AlphaBlend.ListIndex = 1\n"
                              u"    BackFX.AlphaBlend.FillObject.Brush.Color = clRed\n"
                              u"    BackFX.AlphaBlend.FillObject.Brush.Style = bsCross\n"
                              u"  end\nend\n",
                        u"stored.kfm");
  auto* probe = dynamic_cast<TStoredProbe*>(Form->FindComponent(u"Probe1"));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->About(), u"probe");
  EXPECT_EQ(probe->BackFX()->AlphaBlend()->ImageList(), Form->FindComponent(u"Images1"));
  // Images1 is empty, yet the index stays as it was read; it is not cut down to the number of
  // images.
  EXPECT_EQ(probe->BackFX()->AlphaBlend()->ImageIndex(), 2);
  EXPECT_EQ(probe->BackFX()->AlphaBlend()->ListIndex(), 1);
  EXPECT_EQ(probe->BackFX()->AlphaBlend()->FillObject()->Brush()->Color(), clRed);
  EXPECT_EQ(probe->BackFX()->AlphaBlend()->FillObject()->Brush()->Style(), bsCross);
}

// The bytes of a stream as a stored form writes binary data.
std::u16string Hex(TMemoryStream& aStream) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out = u"{";
  const auto* p = static_cast<const Byte*>(aStream.Memory());
  for (Int64 i = 0; i < aStream.Size(); ++i) {
    // High digit first: the byte 77 has 77 >> 4 = 4 and 77 & 15 = 13, written as 4D.
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
    if (i % 32 == 31) out += u"\n  ";
  }
  return out + u"}";
}

TEST_F(GraphicControls, PicturesOfTheFillObjectAreStoredWithTheForm) {
  RegisterClasses<TStoredProbe>();
  TBitmap source(3, 2, pf24bit);
  for (Integer y = 0; y < 2; ++y) {
    auto* row = static_cast<Byte*>(source.ScanLine(y));
    for (Integer x = 0; x < 3; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<Byte>(40 * (x + y));
  }
  TMemoryStream bmp, png;
  source.SaveToStream(bmp);
  SavePngToStream(source, png);
  Form->SetName(u"StoredForm");
  ReadComponentFromText(Form, u"object StoredForm: TForm\n  object Probe1: TStoredProbe\n"
                              u"    BackFX.AlphaBlend.FillObject.Bitmap.Data = " + Hex(bmp) + u"\n"
                              u"    BackFX.AlphaBlend.FillObject.Png.Data = " + Hex(png) + u"\n"
                              u"  end\nend\n",
                        u"stored.kfm");
  auto* probe = dynamic_cast<TStoredProbe*>(Form->FindComponent(u"Probe1"));
  ASSERT_NE(probe, nullptr);
  TKytFillObject* fill = probe->BackFX()->AlphaBlend()->FillObject();
  for (const TGraphic* picture : {static_cast<const TGraphic*>(fill->Bitmap()), static_cast<const TGraphic*>(fill->Png())}) {
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 2);
  }
  // Byte 6 is the first byte of the pixel x = 2 in row 1: 40 * (2 + 1) = 120.
  EXPECT_EQ(static_cast<const Byte*>(fill->Bitmap()->ScanLine(1))[6], 120);
  // Written back, the pictures read again as they were; empty ones are left out.
  TMemoryStream written;
  TWriter writer(written);
  writer.WriteDefinedProperties(fill);
  std::string text(reinterpret_cast<const char*>(written.Memory()), static_cast<size_t>(written.Size()));
  // This matters for the search below as well, because Bitmap.Data is also the end of
  // ListBitmap.Data and would be found there.
  EXPECT_EQ(text.find("ListBitmap.Data"), std::string::npos);
  for (const char* name : {"Bitmap.Data", "Png.Data"}) {
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << text;
    // The writer names the properties relative to the fill object; read as part of a probe they
    // need the path from the probe.
    text.insert(at, "    BackFX.AlphaBlend.FillObject.");
  }
  TForm* again = TComponent::Create<TForm>(nullptr);
  again->SetName(u"AgainForm");
  ReadComponentFromText(again, u"object AgainForm: TForm\n  object Probe3: TStoredProbe\n" + Utf8ToKyt(text) +
                                   u"  end\nend\n",
                        u"again.kfm");
  TKytFillObject* copy = dynamic_cast<TStoredProbe*>(again->FindComponent(u"Probe3"))->BackFX()->AlphaBlend()->FillObject();
  // Three pixels of three bytes; anything that pads a row beyond these 9 bytes is not compared.
  for (Integer y = 0; y < 2; ++y)
    EXPECT_EQ(std::memcmp(copy->Bitmap()->ScanLine(y), fill->Bitmap()->ScanLine(y), 9), 0) << y;
  EXPECT_EQ(copy->Png()->Width(), 3);
  again->Free();
  // Broken data is a reading error with the line of the property.
  for (const char16_t* data : {u"{ABC}", u"{12 zz}", u"{1234"}) {
    // The three inputs fail in different ways: an odd number of digits, characters that are no hex
    // digits, and a missing closing brace. A new form for each keeps a half-read one out of the
    // next case.
    TForm* other = TComponent::Create<TForm>(nullptr);
    other->SetName(u"BrokenForm");
    EXPECT_THROW(ReadComponentFromText(other, std::u16string(u"object BrokenForm: TForm\n  object Probe2: TStoredProbe\n"
                                                              u"    BackFX.AlphaBlend.FillObject.Bitmap.Data = ") +
                                                  data + u"\n  end\nend\n",
                                        u"broken.kfm"),
                 EFormReadError)
        << KytToUtf8(data);
    other->Free();
  }
}

TEST_F(GraphicControls, CreatedTransparentThirtyByThirtyWithoutTheme) {
  EXPECT_EQ(Probe->Width(), 30);
  EXPECT_EQ(Probe->Height(), 30);
  EXPECT_TRUE(Probe->Transparent());
  // An opaque control promises to paint its whole area, which a transparent one cannot, so the
  // style bit follows the property both ways.
  EXPECT_EQ(Probe->ControlStyle() & csOpaque, 0u);
  EXPECT_NE(Probe->ControlStyle() & csReplicatable, 0u);
  EXPECT_EQ(Probe->ThemeMode(), ttmNone);
  Probe->SetTransparent(false);
  EXPECT_NE(Probe->ControlStyle() & csOpaque, 0u);
}

TEST_F(GraphicControls, ThemeChangeInvalidatesControlsThatFollowATheme) {
  struct TCase {
    TKytThemeMode Mode;
    bool GlobalMode;
    int Expected;  // invalidations from the mode change plus one broadcast
  };
  const TCase cases[] = {
      {ttmNone, false, 0},
      {ttmPlatform, false, 2},
      {ttmNative, false, 2},
      {ttmNative, true, 1},  // the mode change itself does not repaint
  };
  for (const auto& c : cases) {
    // The mode goes back to none and the counter to zero before the case begins, so that only the
    // change to c.Mode and the broadcast count. For ttmNone nothing changes and the broadcast is
    // ignored; for ttmPlatform the sum is 1 + 1.
    Probe->SetThemeMode(ttmNone);
    Probe->SetThemeGlobalMode(c.GlobalMode);
    Probe->Invalidations = 0;
    Probe->SetThemeMode(c.Mode);
    KytThemeServices()->ApplyThemeChange();
    EXPECT_EQ(Probe->Invalidations, c.Expected) << KytToUtf8(GetEnumName(c.Mode)) << " global " << c.GlobalMode;
  }
  // The platform's theme message does the same and answers 1.
  Probe->SetThemeMode(ttmPlatform);
  Probe->Invalidations = 0;
  EXPECT_EQ(Probe->Perform(WM_THEMECHANGED, 0, 0), 1);
  EXPECT_EQ(Probe->Invalidations, 1);
}

TEST_F(GraphicControls, CtlXPIsABooleanViewOfThePlatformMode) {
  for (TKytThemeMode m : {ttmNone, ttmPlatform, ttmNative}) {
    Probe->SetThemeMode(m);
    EXPECT_EQ(Probe->CtlXP(), m == ttmPlatform) << KytToUtf8(GetEnumName(m));
  }
  // The loop ends in ttmNative, where CtlXP is already false; setting it to false still changes
  // the mode, to ttmNone.
  Probe->SetCtlXP(false);
  EXPECT_EQ(Probe->ThemeMode(), ttmNone);
  Probe->SetCtlXP(true);
  EXPECT_EQ(Probe->ThemeMode(), ttmPlatform);
}

TEST_F(GraphicControls, BoundsChangeReportsSizeAndPosition) {
  std::vector<Integer> states;
  // The state is a set kept as bits, 1 for size and 2 for position, so a change of both gives 3.
  Probe->SetOnBoundsChange([&](TObject*, TKytBoundsChangeState s) { states.push_back(static_cast<Integer>(s.Bits())); });
  Probe->SetBounds(5, 5, 30, 30);    // moved
  Probe->SetBounds(5, 5, 40, 30);    // resized
  Probe->SetBounds(6, 7, 41, 31);    // both
  Probe->SetBounds(6, 7, 41, 31);    // neither
  EXPECT_EQ(states, (std::vector<Integer>{2, 1, 3}));
}

TEST_F(GraphicControls, ChangesOfOwnedObjectsRepaintUnlessUpdating) {
  Probe->Invalidations = 0;
  Probe->Bevel()->SetWidthOuter(3);
  EXPECT_EQ(Probe->Invalidations, 1);
  Probe->BackFX()->SetInvert(true);
  EXPECT_EQ(Probe->Invalidations, 2);
  Probe->BeginUpdate();
  Probe->Bevel()->SetWidthOuter(4);
  Probe->EndUpdate();
  // EndUpdate does not make up for the change held back between the calls, so the count stays at
  // 2.
  EXPECT_EQ(Probe->Invalidations, 2);
  // An opaque control is painted at once instead.
  Probe->SetTransparent(false);
  Probe->Invalidations = 0;
  Probe->Bevel()->SetWidthOuter(2);
  EXPECT_EQ(Probe->Invalidations, 1);  // the repaint's own invalidation
}

TEST_F(GraphicControls, SetBevelCopiesAndPaintDrawsItWhenItTakesRoom) {
  std::vector<UINT> seen;
  TWndMethod previous = Probe->WindowProc();
  Probe->SetWindowProc([&seen, previous](TMessage& m) {
    seen.push_back(m.Msg);
    previous(m);
  });
  TKytBevel b(nullptr);
  b.SetStyleOuter(bvRaised);
  b.SetLightColor(TColor(0x0000FF));
  b.SetShadowColor(TColor(0x00FF00));
  Probe->SetBevel(&b);
  EXPECT_NE(Probe->Bevel(), &b);
  EXPECT_EQ(Probe->Bevel()->BevelExtend(), 1);
  EXPECT_NE(std::find(seen.begin(), seen.end(), CM_KYTBEVELCHANGED), seen.end());

  Probe->SetBounds(10, 10, 20, 10);
  TBitmap shot(200, 100, pf24bit);
  Form->PaintTo(shot.Canvas()->Handle(), 0, 0);
  // The probe covers x 10 to 29 and y 10 to 19, and a raised frame has the light color at the
  // upper left and the shadow color at the lower right.
  EXPECT_EQ(shot.Canvas()->Pixel(10, 10), 0x0000FFu);
  EXPECT_EQ(shot.Canvas()->Pixel(29, 19), 0x00FF00u);
  EXPECT_NE(shot.Canvas()->Pixel(9, 9), 0x0000FFu);

  // Nothing to show and no room taken: nothing painted outside design time.
  TKytBevel none(nullptr);
  Probe->SetBevel(&none);
  EXPECT_EQ(Probe->Bevel()->BevelExtend(), 0);
  TBitmap empty(200, 100, pf24bit);
  Form->PaintTo(empty.Canvas()->Handle(), 0, 0);
  // (50,50) lies outside the probe and shows the form alone, so equal pixels mean that nothing was
  // drawn over it.
  EXPECT_EQ(empty.Canvas()->Pixel(10, 10), empty.Canvas()->Pixel(50, 50));

  // At design time the empty control shows a dashed frame around itself.
  Probe->SetDesigning(true);
  TBitmap designed(200, 100, pf24bit);
  Form->PaintTo(designed.Canvas()->Handle(), 0, 0);
  int black = 0, other = 0;
  for (Integer x = 10; x < 30; ++x) (designed.Canvas()->Pixel(x, 10) == 0 ? black : other)++;
  EXPECT_GT(black, 4);
  EXPECT_GT(other, 0);  // dashed, not solid
  EXPECT_EQ(designed.Canvas()->Pixel(15, 15), empty.Canvas()->Pixel(15, 15));
}

TEST_F(GraphicControls, ImageListsRepaintOnChangeAndLeaveNoReferenceWhenFreed) {
  auto* list = TComponent::Create<TImageList>(Form);
  list->SetSize(4, 4);
  auto* alphaList = TComponent::Create<TImageList>(Form);
  alphaList->SetSize(4, 4);
  TBitmap img(4, 4, pf24bit);
  alphaList->Add(&img);
  Probe->SetImageList(list);
  Probe->BackFX()->AlphaBlend()->SetImageList(alphaList);
  EXPECT_FALSE(Probe->BackFX()->AlphaBlend()->FillObject()->ListBitmap()->Empty());
  Probe->Invalidations = 0;
  // Each list reports to its user: the plain list brings the count to 1, the alpha list to 2 by
  // way of the effect object.
  list->Add(&img);
  EXPECT_EQ(Probe->Invalidations, 1);
  alphaList->Clear();  // the alpha object refreshes its picture and reports
  EXPECT_TRUE(Probe->BackFX()->AlphaBlend()->FillObject()->ListBitmap()->Empty());
  EXPECT_EQ(Probe->Invalidations, 2);
  list->Free();
  alphaList->Free();
  // Freeing a list has to clear the pointers to it, or the probe would go on using freed memory.
  EXPECT_EQ(Probe->ImageList(), nullptr);
  EXPECT_EQ(Probe->BackFX()->AlphaBlend()->ImageList(), nullptr);
}

TEST_F(GraphicControls, MouseEnterAndExitEventsOnlyWhenEnabled) {
  int enters = 0, exits = 0;
  Probe->SetOnMouseEnter([&](TObject*) { ++enters; });
  Probe->SetOnMouseExit([&](TObject*) { ++exits; });
  // The messages are sent straight to the probe, so no real mouse is needed. The second pair
  // arrives while it is disabled and must leave both counts at 1.
  Probe->Perform(CM_MOUSEENTER, 0, 0);
  Probe->Perform(CM_MOUSELEAVE, 0, 0);
  Probe->SetEnabled(false);
  Probe->Perform(CM_MOUSEENTER, 0, 0);
  Probe->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace kyt::test

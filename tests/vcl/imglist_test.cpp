// The image-list component: images cut from strips, drawing, change links,
// and a list read from a form description that names an embedded resource.
#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/graphic.h"
#include "platform/rtl/resources.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdctrls.h"

namespace kyt {
namespace {

// Fills an image list with bitmaps and reads pixels back to see what it holds and draws. Images
// enter through AddMasked, Add, Replace or a named resource, are cut to the size the list has at
// that moment, and leave through Draw or GetBitmap. The size is therefore set before a strip is
// added. Change links and an action list stand for the listeners that must hear of changes and of
// the end of the list.
TEST(ImageList, DrawsEnabledAndDisabled) {
  TComponentPtr<TImageList> owned = MakeComponent<TImageList>();
  TImageList& list = *owned;
  list.SetSize(2, 1);
  TBitmap strip(4, 1, pf24bit);
  strip.Canvas()->SetPixel(0, 0, clRed);
  strip.Canvas()->SetPixel(1, 0, clFuchsia);
  strip.Canvas()->SetPixel(2, 0, clBlue);
  strip.Canvas()->SetPixel(3, 0, clBlue);
  // The strip is 4 pixels wide and an image 2, so one call adds 4 / 2 = 2 images. The result is
  // the index of the first of them, here 0.
  EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
  EXPECT_EQ(list.Count(), 2);
  TBitmap target(2, 1, pf24bit);
  target.Canvas()->Brush()->SetColor(clLime);
  target.Canvas()->FillRect(Rect(0, 0, 2, 1));
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(target.Canvas()->Pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.Canvas()->Pixel(1, 0), RGB(0, 255, 0)) << "the mask color is transparent";
  // Drawn over the red that image 0 left at this pixel. The exact disabled color is left open: it
  // must only differ from the blue source and from that red, which would mean nothing was drawn.
  list.Draw(target.Canvas(), 0, 0, 1, false);
  COLORREF d = target.Canvas()->Pixel(0, 0);
  EXPECT_NE(d, RGB(0, 0, 255));
  EXPECT_NE(d, RGB(255, 0, 0));
  TBitmap out;
  EXPECT_TRUE(list.GetBitmap(1, &out));
  EXPECT_EQ(out.Surface().GetColor(0, 0), RGB(0, 0, 255));
  // Index 2 is one past the last image; the call reports this by returning false.
  EXPECT_FALSE(list.GetBitmap(2, &out));
}

TEST(ImageList, AnImageDrawnAgainAfterReplaceOrDeleteIsTheNewOne) {
  TComponentPtr<TImageList> owned = MakeComponent<TImageList>();
  TImageList& list = *owned;
  list.SetSize(1, 1);
  TBitmap one(1, 1, pf32bit);
  one.SetAlphaFormat(afDefined);
  TBitmap target(1, 1, pf24bit);
  // Blackens the pixel first, so that a color left by an earlier draw cannot pass for a new one
  // and the half transparent image blends with a known background.
  auto drawn = [&](Integer aIndex) {
    target.Canvas()->SetPixel(0, 0, clBlack);
    list.Draw(target.Canvas(), 0, 0, aIndex);
    return target.Canvas()->Pixel(0, 0);
  };
  // The same bitmap is recolored for each Add, so the list has to keep its own copy of the pixels.
  for (COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}) {
    one.Surface().SetColor(0, 0, c, 255);
    list.Add(&one);
  }
  // Half transparent over black: the color at half strength.
  one.Surface().SetColor(0, 0, RGB(255, 255, 255), 128);
  list.Add(&one);
  EXPECT_EQ(drawn(0), RGB(255, 0, 0));
  // White at alpha 128 over black gives 255 * 128 / 255 = 128 in each channel.
  EXPECT_EQ(drawn(3), RGB(128, 128, 128));
  one.Surface().SetColor(0, 0, RGB(255, 255, 0), 255);
  list.Replace(0, &one);
  EXPECT_EQ(drawn(0), RGB(255, 255, 0));
  list.Delete(0);
  // Index 0 was yellow; deleting it moves green down from index 1.
  EXPECT_EQ(drawn(0), RGB(0, 255, 0));
  list.Clear();
  list.Add(&one);
  // The bitmap still holds the yellow set before Replace, and after Clear the numbering starts at
  // 0 again.
  EXPECT_EQ(drawn(0), RGB(255, 255, 0));
}

TEST(ImageList, ChangeLinksHearEveryChangeOnceAndOutliveTheList) {
  TComponentPtr<TImageList> list = MakeComponent<TImageList>();
  list->SetSize(2, 2);
  TChangeLink a, b;
  int na = 0, nb = 0;
  a.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, list.get());
    ++na;
  };
  b.OnChange = [&](TObject*) { ++nb; };
  list->RegisterChanges(&a);
  list->RegisterChanges(&b);
  list->RegisterChanges(&a);  // once is enough
  TBitmap strip(6, 2, pf24bit);
  list->Add(&strip);
  EXPECT_EQ(list->Count(), 3);
  // Three images came from the 6 pixel strip, but one Add counts as one change.
  EXPECT_EQ(na, 1);
  // Between BeginUpdate and EndUpdate the two deletes are collected into a single notification, so
  // the count goes from 1 to 2.
  list->BeginUpdate();
  list->Delete(0);
  list->Delete(0);
  list->EndUpdate();
  EXPECT_EQ(na, 2);
  {
    TChangeLink gone;
    list->RegisterChanges(&gone);
  }  // a link that goes away leaves the list
  // This notification would go through a dangling pointer if the destroyed link were still
  // registered.
  list->SetSize(4, 4);
  EXPECT_EQ(na, 3);
  EXPECT_EQ(nb, 3);
  EXPECT_EQ(a.Sender(), list.get());
  // The links are declared after the list and would normally be destroyed before it, so the reset
  // forces the opposite order.
  list.reset();
  EXPECT_EQ(a.Sender(), nullptr);  // the list went first
}

class TImagesForm : public TForm {
  KYT_PUBLISHED(TImagesForm, TForm)

 public:
  using TForm::TForm;
  // Both fields stay null until the form reader finds an object of the registered name and stores
  // it here.
  TImageList* ilGFX16 = nullptr;
  TActionList* ActionList1 = nullptr;
};

KYT_DEFINE_CLASS(TImagesForm)
void TImagesForm::DefinePublished(TClassBuilder<TImagesForm>& B) {
  // The names must match the object names in the description, since they are what ties a field to
  // its object.
  B.Field(u"ilGFX16", &TImagesForm::ilGFX16).Field(u"ActionList1", &TImagesForm::ActionList1);
}

TEST(ImageList, ReadFromAFormWithItsImagesFromAResource) {
  Application->Initialize();
  // Has to come before CreateForm, which finds the description by the class name.
  RegisterFormDescription(u"TImagesForm",
                          u"object ImagesForm: TImagesForm\n"
                          u"  object ilGFX16: TImageList\n"
                          u"    ColorDepth = cd32Bit\n"
                          u"    Height = 2\n"
                          u"    Width = 2\n"
                          u"    ResourceName = 'TEST_STRIP3'\n"
                          u"  end\n"
                          u"  object ActionList1: TActionList\n"
                          u"    Images = ilGFX16\n"
                          u"  end\n"
                          u"end\n",
                          u"images.kfm");
  TImagesForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form->ilGFX16, nullptr);
  EXPECT_EQ(form->ilGFX16->ColorDepth(), cd32Bit);
  ASSERT_EQ(form->ilGFX16->Count(), 3);
  EXPECT_EQ(form->ActionList1->Images(), form->ilGFX16);
  TBitmap img;
  ASSERT_TRUE(form->ilGFX16->GetBitmap(1, &img));
  EXPECT_EQ(img.Surface().GetColor(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(img.Surface().GetAlpha(1, 0), 0);  // the strip's transparent pixel
  EXPECT_EQ(img.Surface().GetAlpha(1, 1), 255);
  ASSERT_TRUE(form->ilGFX16->GetBitmap(2, &img));
  EXPECT_EQ(img.Surface().GetColor(1, 1), RGB(0, 0, 255));
  // The action list hears of the image list going away.
  form->ilGFX16->Free();
  EXPECT_EQ(form->ActionList1->Images(), nullptr);
  // Registrations outlive the form, so this one is withdrawn before other tests run.
  UnregisterFormDescription(u"TImagesForm");
  FreeApplication();

  TComponentPtr<TImageList> list = MakeComponent<TImageList>();
  EXPECT_THROW(list->SetResourceName(u"NO_SUCH_STRIP"), EResNotFound);
  RegisterResourceBytes(u"NOT_AN_IMAGE", RT_RCDATA, {1, 2, 3, 4, 5});
  EXPECT_THROW(list->SetResourceName(u"NOT_AN_IMAGE"), EInvalidGraphic);
  // Neither failed load, unknown name or unreadable bytes, leaves an image behind.
  EXPECT_EQ(list->Count(), 0);
}

}  // namespace
}  // namespace kyt

/*
 * Keeps the state and helpers that gradient drawing runs on: descriptor tables for the elements,
 * shared frames and figures, a toolbox of reusable fillers and a cache of finished bitmaps. The
 * constructor fills the toolbox and a metadata table that points into the descriptor arrays, and
 * the FillDescriptor family looks records up through that table. PrepareFiller and SetFillerParams
 * turn percent fillers into absolute clones, which FinalizeFrameFillers later frees from the frame
 * parts. Fillers are held by raw pointer, so ownership is a matter of convention in each method.
 * The descriptor and text color setters end in DoUpdateTheme, which batching and suppression hold
 * back.
 */
#include "themes/gradient_renderer.h"

#include <algorithm>
#include <typeinfo>

#include "fill/corner_cuts.h"
#include "fill/type_match.h"
#include "graphics/geometry.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "themes/theme_services.h"

namespace kyt {

// [SECTION] Construction and destruction

namespace {

// Answers the base class pointer, so that the constructor can list fillers of different classes in
// one initializer list.
template <typename T>
TKytFiller* NewToolBoxFiller() {
  return new T;
}

}  // namespace

TKytBaseGradientThemeRenderer::TKytBaseGradientThemeRenderer() {
  FSuppressUpdate = false;
  FUseCache = true;
  FEnabled = true;
  FPixelFormat = pf24bit;
  FIsUpdating = false;
  // FindCachedBitmap and AddCachedBitmap look signatures up with Find, which relies on a sorted
  // list.
  FBmpCache.SetSorted(true);

  FRFrame = std::make_unique<TKytGradientRectFrame>();
  FCFrame = std::make_unique<TKytGradientCircleFrame>();
  FRoundRectangle = std::make_unique<TKytRoundRectangle>();
  FCCRectangle = std::make_unique<TKytCustomCutRectangle>();
  FCircle = std::make_unique<TKytCircle>();
  FRectangle = std::make_unique<TKytRoundRectangle>();
  FLine1 = std::make_unique<TKytLine>();
  FLine2 = std::make_unique<TKytLine>();

  // Entry 0, the solid filler, is the one of solid-mode fills.
  for (TKytFiller* f : {NewToolBoxFiller<TKytSolidFiller>(), NewToolBoxFiller<TKytVerticalGradient>(),
                        NewToolBoxFiller<TKytHorizontalGradient>(), NewToolBoxFiller<TKytEllipseFiller>(),
                        NewToolBoxFiller<TKytCompositeFiller>(), NewToolBoxFiller<TKytMixedFiller>(),
                        NewToolBoxFiller<TKytRoundFiller>(), NewToolBoxFiller<TKytRectangleFiller>(),
                        NewToolBoxFiller<TKytLineFiller>()}) {
    // The toolbox list must stay unsorted and keep this order: PrepareSolidFiller takes entry 0
    // and casts it to the solid filler without a check.
    FFillerToolBox.AddObject(f->ClassName(), f);
    // The same pointers again, keyed by the dynamic type of the object. This list owns nothing;
    // the destructor frees the fillers through FFillerToolBox alone.
    FToolBoxByType.emplace_back(typeid(*f), f);
  }

  FMetaData.ElementTypeInfo = &TypeInfo<TThemedElement>();
  // One record for each element, so that the element's ordinal is the index. Elements without an
  // entry below keep null tables, and the descriptor accessors answer nil for them.
  FMetaData.DetailData.assign(TThemedElementCount, TKytThemeDetailMetaData{});
  auto entry = [this](TThemedElement e, const TEnumTypeInfo& info, TKytGradientThemeFillDescriptor* fill,
                      TKytGradientThemeFrameDescriptor* frame, TKytGradientThemeTextDescriptor* text = nullptr) {
    // The record points straight into this object's arrays, so the table is valid only for this
    // renderer at this address and must not be copied to another one.
    FMetaData.DetailData[e] = TKytThemeDetailMetaData{&info, fill, frame, text, nullptr};
  };
  entry(teButton, TypeInfo<TThemedButton>(), FButtonFill.data(), FButtonFrame.data());
  entry(teComboBox, TypeInfo<TThemedComboBox>(), FComboboxFill.data(), FComboboxFrame.data());
  entry(teEdit, TypeInfo<TThemedEdit>(), FEditFill.data(), FEditFrame.data());
  entry(teHeader, TypeInfo<TThemedHeader>(), FHeaderFill.data(), FHeaderFrame.data());
  entry(teProgress, TypeInfo<TThemedProgress>(), FProgressFill.data(), FProgressFrame.data());
  entry(teScrollBar, TypeInfo<TThemedScrollBar>(), FScrollBarFill.data(), FScrollBarFrame.data());
  entry(teSpin, TypeInfo<TThemedSpin>(), FSpinBtnFill.data(), FSpinBtnFrame.data());
  entry(teTab, TypeInfo<TThemedTab>(), FTabFill.data(), FTabFrame.data(), FTabText.data());
  entry(teToolBar, TypeInfo<TThemedToolBar>(), FToolbarFill.data(), FToolbarFrame.data());
  entry(teTrackBar, TypeInfo<TThemedTrackBar>(), FTrackBarFill.data(), FTrackBarFrame.data());
  entry(teStatus, TypeInfo<TThemedStatus>(), FStatusBarFill.data(), FStatusBarFrame.data());
  // The tree view has frames but no fills, so FillDescriptor answers nil for it while
  // FrameDescriptor works.
  entry(teTreeview, TypeInfo<TThemedTreeview>(), nullptr, FTreeViewFrame.data());
  RegisterMetaData(TypeInfo<TThemedElement>(), &FMetaData);
}

TKytBaseGradientThemeRenderer::~TKytBaseGradientThemeRenderer() {
  // The theme goes first, while the figures and frames that may still refer to its fillers exist.
  // In a destructor the virtual call runs this class's own version, even for a derived renderer.
  DeactivateTheme();
  FRFrame.reset();
  FCFrame.reset();
  FRoundRectangle.reset();
  FCCRectangle.reset();
  FCircle.reset();
  FRectangle.reset();
  FLine1.reset();
  FLine2.reset();
  // The string list holds plain pointers, so the fillers have to be deleted here before either
  // toolbox list is cleared.
  for (Integer i = 0; i < FFillerToolBox.Count(); ++i) delete static_cast<TKytFiller*>(FFillerToolBox.GetObject(i));
  FToolBoxByType.clear();
  FFillerToolBox.Clear();
  FBmpCache.Clear();
  FMetaDataPool.Clear();
  FMetaData.DetailData.clear();
}

// The new renderer starts in the constructor's state: theme, scheme, pixel format and cache of
// this one are not carried over.
std::unique_ptr<TKytThemeRenderer> TKytBaseGradientThemeRenderer::NewInstance() const {
  return std::make_unique<TKytBaseGradientThemeRenderer>();
}

// [SECTION] Enabled state and names

bool TKytBaseGradientThemeRenderer::GetEnabled() { return FEnabled; }

// There is no test for an unchanged value, so passing true to an enabled renderer activates its
// theme again.
void TKytBaseGradientThemeRenderer::SetEnabled(bool Value) {
  if (!Value) {
    DeactivateTheme();
    return;
  }
  // The result of the activation becomes the enabled state, so a theme that cannot be activated
  // leaves the renderer disabled.
  if (!FThemeName.empty()) FEnabled = ActivateTheme(FThemeName, FColorSchemeName);
  else FEnabled = ActivateDefaultTheme(u"", true);
}

TKytString TKytBaseGradientThemeRenderer::GetActiveThemeName() { return FThemeName; }
TKytString TKytBaseGradientThemeRenderer::GetActiveColorSchemeName() { return FColorSchemeName; }

// [SECTION] Update batching

void TKytBaseGradientThemeRenderer::BeginUpdate() {
  // While updates are suppressed no batch starts, and the matching EndUpdate then returns without
  // a broadcast.
  if (!FSuppressUpdate) FIsUpdating = true;
}

void TKytBaseGradientThemeRenderer::EndUpdate(bool aDoApply) {
  if (!FIsUpdating) return;
  // Cleared before the broadcast, so that code reacting to the theme change no longer finds the
  // renderer inside a batch.
  FIsUpdating = false;
  if (aDoApply) KytThemeServices()->ApplyThemeChange();
}

void TKytBaseGradientThemeRenderer::DoUpdateTheme() {
  if (FSuppressUpdate) return;
  // Set before the batch test, so that changes made inside a batch also mark the theme as custom
  // and modified.
  FTheme = gtCustom;
  FModified = true;
  if (FIsUpdating) return;
  // The cache has to be empty before the broadcast, or a repaint it triggers could still find
  // bitmaps drawn from the old descriptors.
  ClearCache();
  KytThemeServices()->ApplyThemeChange();
}

// [SECTION] Bitmap cache and pixel format

void TKytBaseGradientThemeRenderer::ClearCache() {
  // The list does not own its objects; clearing it without this loop would leak the bitmaps.
  for (Integer i = 0; i < FBmpCache.Count(); ++i) delete static_cast<TBitmap*>(FBmpCache.GetObject(i));
  FBmpCache.Clear();
}

// The key uses the size and not the position, so equal details of equal size share one bitmap: a
// rectangle from (10, 5) to (90, 27) gives a key starting with "80.22.". The dots keep pairs such
// as 1, 11 and 11, 1 apart. Scheme, descriptors and pixel format are not in the key, so bitmaps
// made before a change of these would still match until ClearCache runs.
TKytString TKytBaseGradientThemeRenderer::Signature(const TThemedElementDetails& Details, const TRect& aRect) {
  return IntToStr(aRect.Right - aRect.Left) + u"." + IntToStr(aRect.Bottom - aRect.Top) + u"." +
         IntToStr(static_cast<Integer>(Details.Element)) + u"." + IntToStr(Details.Part) + u"." +
         IntToStr(Details.State);
}

TBitmap* TKytBaseGradientThemeRenderer::FindCachedBitmap(const TKytString& aSignature) const {
  Integer index = 0;
  if (!FBmpCache.Find(aSignature, index)) return nullptr;
  return static_cast<TBitmap*>(FBmpCache.GetObject(index));
}

TBitmap* TKytBaseGradientThemeRenderer::AddCachedBitmap(const TKytString& aSignature, std::unique_ptr<TBitmap> aBitmap) {
  Integer index = 0;
  if (FBmpCache.Find(aSignature, index)) {
    // A second bitmap for the same signature replaces the first, so a pointer got earlier from
    // FindCachedBitmap or AddCachedBitmap is dangling after this.
    delete static_cast<TBitmap*>(FBmpCache.GetObject(index));
    FBmpCache.PutObject(index, aBitmap.get());
  } else {
    FBmpCache.AddObject(aSignature, aBitmap.get());
  }
  // Ownership is given up only once the list holds the pointer; if adding the entry throws, the
  // unique_ptr still frees the bitmap.
  return aBitmap.release();
}

void TKytBaseGradientThemeRenderer::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  // Thrown before anything is changed, so a refused format leaves the old one and the cache in
  // place.
  if (Value != pf24bit && Value != pf32bit) throw Exception(u"Pixel format must be pf24bit or pf32bit!");
  FPixelFormat = Value;
  if (FIsUpdating || FSuppressUpdate) return;
  ClearCache();
  KytThemeServices()->ApplyThemeChange();
}

// [SECTION] Filler preparation

TKytFiller* TKytBaseGradientThemeRenderer::PrepareFillerFrom(TKytFiller* aSrcFiller, bool aCreateNew) {
  if (!aSrcFiller) return nullptr;
  if (aCreateNew) return aSrcFiller->Clone(true);
  // The comparison is by exact dynamic type: an instance of a derived class does not match the
  // toolbox entry of its base class.
  const std::type_index type(typeid(*aSrcFiller));
  for (const auto& [t, instance] : FToolBoxByType) {
    if (t != type) continue;
    // Overwrites the shared instance, so an earlier result for the same class changes with it. A
    // caller that needs two fillers of one class at once must ask for clones.
    aSrcFiller->AssignTo(instance, true);
    return instance;
  }
  // A filler class without a toolbox instance has nothing to be drawn with.
  return nullptr;
}

// The caller tells the two outcomes apart by comparing pointers: a result equal to aSrcFiller must
// not be freed, any other non-null one is a clone that must be. FinalizeFrameFillers uses this
// very test.
TKytFiller* TKytBaseGradientThemeRenderer::PrepareFiller(TKytFiller* aSrcFiller, const TRect& aRect) {
  if (!aSrcFiller || !aSrcFiller->UseRelativeUnits()) return aSrcFiller;
  TKytFiller* clone = aSrcFiller->Clone(true);
  SetFillerParams(clone, aSrcFiller, aRect);
  return clone;
}

TKytSolidFiller* TKytBaseGradientThemeRenderer::PrepareSolidFiller(TKytFiller* aMainFiller) {
  auto* solid = static_cast<TKytSolidFiller*>(FFillerToolBox.GetObject(0));
  // The color comes from the main filler, or from the first item of a
  // container that is not a container itself.
  TKytFiller* source = aMainFiller;
  if (auto* container = KytFastCast<TKytContainerFiller>(aMainFiller)) {
    source = nullptr;
    // Nested containers are skipped, not searched. A mixed filler holding a composite and then a
    // vertical gradient yields the gradient's color; one holding only containers leaves no source.
    for (Integer i = 0; i < container->Count() && !source; ++i) {
      TKytFiller* item = container->Item(i);
      if (item && !item->InheritsFrom<TKytContainerFiller>()) source = item;
    }
  }
  // Color and alpha both come from the source, so that nothing of the
  // filler's previous use stays.
  solid->SetUseRelativeUnits(false);
  // Without a source the shared filler still gets definite values, clNone and alpha 255.
  solid->SetFixedColors(0, source ? source->FixedColors(0) : clNone);
  solid->SetFixedAlpha(0, source ? source->FixedAlpha(0) : 255);
  return solid;
}

// Percent values are read from the source and absolute ones written to the destination, so the
// source stays usable for rectangles of other sizes. Containers recurse over their items in
// parallel, which is why both fillers need the same structure; the smaller count limits the loop
// if they differ.
void TKytBaseGradientThemeRenderer::SetFillerParams(TKytFiller* aDestFiller, TKytFiller* aSrcFiller,
                                                    const TRect& aRect) {
  if (!aDestFiller || !aSrcFiller) return;

  if (auto* src = KytFastCast<TKytMixedFiller>(aSrcFiller)) {
    auto* dst = KytFastCast<TKytContainerFiller>(aDestFiller);
    if (!dst) return;
    const Integer n = std::min(src->Count(), dst->Count());
    // Both items of a mixture cover the same area, so each is measured over the whole rectangle.
    for (Integer i = 0; i < n; ++i) SetFillerParams(dst->Item(i), src->Item(i), aRect);
    return;
  }
  if (auto* src = KytFastCast<TKytCompositeFiller>(aSrcFiller)) {
    auto* dst = KytFastCast<TKytCompositeFiller>(aDestFiller);
    if (!dst) return;
    const Integer n = std::min(src->Count(), dst->Count());
    for (Integer i = 0; i < n; ++i) {
      // An item is measured over its own part of the area, not over the whole. In a rectangle of
      // 200 by 50 at the origin, an item covering the upper 40 percent gets 200 by 20, so a
      // vertical gradient in it runs over 20 pixels.
      const TRect r = KytRelativeRect(aRect, src->FillerRect(i));
      dst->SetFillerRect(i, r);
      SetFillerParams(dst->Item(i), src->Item(i), r);
    }
    return;
  }

  const Integer W = aRect.Right - aRect.Left;
  const Integer H = aRect.Bottom - aRect.Top;
  // A position, so it includes the rectangle's origin; the vectors below are distances and must
  // not.
  const TPoint base = KytRelativePoint(aRect, aSrcFiller->BasePoint());

  // The linear fillers get base point and both vectors in one call.
  if (KytFastCast<TKytLineFiller>(aDestFiller)) {
    // The rectangle at the origin scales the vector without shifting it. T is N mirrored in Y and
    // the source's own T is ignored: over 200 by 100, N of (50, 50) percent becomes (100, 50) and
    // T (100, -50).
    const TPoint n = KytRelativePoint(TRect{0, 0, W, H}, aSrcFiller->VectorN());
    aDestFiller->SetGeometry(base, n, TPoint{n.X, -n.Y});
    return;
  }
  if (KytFastCast<TKytVerticalGradient>(aDestFiller)) {
    // Both vectors take the full height and the source's vectors are not used. For 200 by 20 they
    // are (20, 0) and (0, 20); the horizontal gradient below takes the width instead, (200, 0) and
    // (0, 200).
    aDestFiller->SetGeometry(base, TPoint{H, 0}, TPoint{0, H});  // SetHeight(H)
    return;
  }
  if (KytFastCast<TKytHorizontalGradient>(aDestFiller)) {
    aDestFiller->SetGeometry(base, TPoint{W, 0}, TPoint{0, W});  // SetHeight(W)
    return;
  }
  if (KytFastCast<TKytRectangleFiller>(aDestFiller)) {
    const TPoint n = aSrcFiller->VectorN(), t = aSrcFiller->VectorT();
    // Both components of N scale with the width and both of T with the height, so each vector
    // keeps its direction apart from rounding, even when the rectangle is not square.
    aDestFiller->SetGeometry(base, TPoint{MulDiv(W, n.X, 100), MulDiv(W, n.Y, 100)},
                             TPoint{MulDiv(H, t.X, 100), MulDiv(H, t.Y, 100)});
    return;
  }
  aDestFiller->SetBasePoint(base);
  if (auto* dst = KytFastCast<TKytRoundFiller>(aDestFiller)) {
    auto* src = KytFastCast<TKytRoundFiller>(aSrcFiller);
    // The radius is a percentage of the width alone, so the shape stays a circle: 40 percent over
    // 200 by 50 gives 80, whatever the height.
    if (src) dst->SetRadius(MulDiv(W, src->Radius(), 100));
  } else if (auto* dst = KytFastCast<TKytEllipseFiller>(aDestFiller)) {
    auto* src = KytFastCast<TKytEllipseFiller>(aSrcFiller);
    if (src) {
      // A direction has no size to scale, so it is copied as it is. The first axis is a percentage
      // of the width and the second of the height, however the direction turns them.
      dst->SetFirstAxisDirection(src->FirstAxisDirection());
      dst->SetAxis1(MulDiv(W, src->Axis1(), 100));
      dst->SetAxis2(MulDiv(H, src->Axis2(), 100));
    }
  }
  // A solid filler has no geometry beyond its base point.
}

// The frame is shared between elements, so each property is set on every call, zeros included; one
// that is left out would keep the value of the element drawn before. A parameter added to the
// descriptor needs its setter here as well. Fillers are not touched.
void TKytBaseGradientThemeRenderer::SetRectFrameParams(TKytGradientRectFrame* aDstFrame,
                                                       const TKytGradientThemeFrameDescriptor& aParams) {
  const auto& p = aParams.Params;
  auto vt = [](Byte b) { return static_cast<TKytValueType>(b); };
  TKytGradientRectFramePart* ob = aDstFrame->OuterBorder();
  TKytGradientRectFramePart* ib = aDstFrame->InnerBorder();
  TKytGradientRectFramePart* is = aDstFrame->InnerSpace();

  // Sides and cut types are stored as bytes that have to be converted to the frame's own types;
  // widths, gaps and cut sizes pass through unchanged.
  aDstFrame->SetOuterBorderSides(KytByteToFrameSides(p[gfrpOuterBorderSides]));
  aDstFrame->SetInnerBorderSides(KytByteToFrameSides(p[gfrpInnerBorderSides]));
  ob->SetEdgeWidth(p[gfrpOuterBorderEdgeWidth]);
  ib->SetEdgeWidth(p[gfrpInnerBorderEdgeWidth]);
  is->SetEdgeWidth(p[gfrpSpaceEdgeWidth]);
  ob->SetWidth(p[gfrpOuterBorderWidth]);
  ib->SetWidth(p[gfrpInnerBorderWidth]);
  aDstFrame->SetOuterBorderGap(p[gfrpOuterBorderGap]);
  aDstFrame->SetInnerBorderGap(p[gfrpInnerBorderGap]);
  aDstFrame->SetTopSpaceWidth(p[gfrpTopSpaceWidth]);
  aDstFrame->SetRightSpaceWidth(p[gfrpRightSpaceWidth]);
  aDstFrame->SetBottomSpaceWidth(p[gfrpBottomSpaceWidth]);
  aDstFrame->SetLeftSpaceWidth(p[gfrpLeftSpaceWidth]);
  aDstFrame->SetCutValueUsage(static_cast<TKytCutValueUsage>(p[gfrpCutValueUsage]));

  ob->SetInnerCutType(KytByteToCornerCut(p[gfrpOuterBorderInnerCutType]));
  ob->SetOuterCutType(KytByteToCornerCut(p[gfrpOuterBorderOuterCutType]));
  ob->SetInnerCutX(p[gfrpOuterBorderInnerCutX]);
  ob->SetInnerCutY(p[gfrpOuterBorderInnerCutY]);
  ob->SetOuterCutX(p[gfrpOuterBorderOuterCutX]);
  ob->SetOuterCutY(p[gfrpOuterBorderOuterCutY]);
  ob->SetInnerCutXValueType(vt(p[gfrpOuterBorderInnerCutXValueType]));
  ob->SetInnerCutYValueType(vt(p[gfrpOuterBorderInnerCutYValueType]));
  ob->SetOuterCutXValueType(vt(p[gfrpOuterBorderOuterCutXValueType]));
  ob->SetOuterCutYValueType(vt(p[gfrpOuterBorderOuterCutYValueType]));

  is->SetInnerCutType(KytByteToCornerCut(p[gfrpInnerSpaceInnerCutType]));
  is->SetOuterCutType(KytByteToCornerCut(p[gfrpInnerSpaceOuterCutType]));
  is->SetInnerCutX(p[gfrpInnerSpaceInnerCutX]);
  is->SetInnerCutY(p[gfrpInnerSpaceInnerCutY]);
  is->SetOuterCutX(p[gfrpInnerSpaceOuterCutX]);
  is->SetOuterCutY(p[gfrpInnerSpaceOuterCutY]);
  is->SetInnerCutXValueType(vt(p[gfrpInnerSpaceInnerCutXValueType]));
  is->SetInnerCutYValueType(vt(p[gfrpInnerSpaceInnerCutYValueType]));
  is->SetOuterCutXValueType(vt(p[gfrpInnerSpaceOuterCutXValueType]));
  is->SetOuterCutYValueType(vt(p[gfrpInnerSpaceOuterCutYValueType]));

  ib->SetOuterCutType(KytByteToCornerCut(p[gfrpInnerBorderOuterCutType]));
  ib->SetInnerCutType(KytByteToCornerCut(p[gfrpInnerBorderInnerCutType]));
  ib->SetOuterCutX(p[gfrpInnerBorderOuterCutX]);
  ib->SetOuterCutY(p[gfrpInnerBorderOuterCutY]);
  ib->SetInnerCutX(p[gfrpInnerBorderInnerCutX]);
  ib->SetInnerCutY(p[gfrpInnerBorderInnerCutY]);
  ib->SetOuterCutXValueType(vt(p[gfrpInnerBorderOuterCutXValueType]));
  ib->SetOuterCutYValueType(vt(p[gfrpInnerBorderOuterCutYValueType]));
  ib->SetInnerCutXValueType(vt(p[gfrpInnerBorderInnerCutXValueType]));
  ib->SetInnerCutYValueType(vt(p[gfrpInnerBorderInnerCutYValueType]));

  // No parameter is read for this width, so it is reset here and no value from another use of the
  // shared frame stays.
  is->SetWidth(0);
}

// Must be called with the descriptor the parts were prepared from: with another one, fillers that
// belong to a descriptor would look like clones and be deleted. For the same reason a part must
// not hold a toolbox filler here, nor two parts the same clone.
void TKytBaseGradientThemeRenderer::FinalizeFrameFillers(TKytBaseGradientFrame* aFrame,
                                                         const TKytGradientThemeFrameDescriptor& aFrameDescriptor) {
  const std::pair<TKytGradientFramePartBase*, TKytGradientSimpleFramePartKind> parts[] = {
      {aFrame->OuterBorder(), sfpOuterBorder},
      {aFrame->InnerBorder(), sfpInnerBorder},
      {aFrame->InnerSpace(), sfpInnerSpace}};
  for (const auto& [part, kind] : parts) {
    TKytFiller* f = part->Filler();
    // A descriptor's own filler stays referenced by the part after drawing;
    // ReleaseSharedFillerReferences drops such references.
    if (!f || f == aFrameDescriptor.Fillers[kind]) continue;
    delete f;
    part->SetFiller(nullptr);
  }
}

// Deletes nothing, it only makes the shared objects forget their fillers. It has to run before
// those fillers are freed, as the pointers would dangle otherwise.
void TKytBaseGradientThemeRenderer::ReleaseSharedFillerReferences() {
  for (TKytBaseGradientFrame* frame : {static_cast<TKytBaseGradientFrame*>(FRFrame.get()),
                                       static_cast<TKytBaseGradientFrame*>(FCFrame.get())}) {
    if (!frame) continue;
    frame->OuterBorder()->SetFiller(nullptr);
    frame->InnerBorder()->SetFiller(nullptr);
    frame->InnerSpace()->SetFiller(nullptr);
  }
  for (TKytFigure* figure : {static_cast<TKytFigure*>(FRoundRectangle.get()), static_cast<TKytFigure*>(FCCRectangle.get()),
                             static_cast<TKytFigure*>(FCircle.get()), static_cast<TKytFigure*>(FRectangle.get()),
                             static_cast<TKytFigure*>(FLine1.get()), static_cast<TKytFigure*>(FLine2.get())}) {
    if (figure) figure->SetFiller(nullptr);
  }
}

// [SECTION] Descriptors

void TKytBaseGradientThemeRenderer::CloneDescriptor(TKytGradientThemeFillDescriptor& aFldDest,
                                                    const TKytGradientThemeFillDescriptor& aFldSrc) {
  // Cloning a descriptor onto itself would free the fillers it copies.
  if (&aFldDest == &aFldSrc) return;
  // The destination's old pointers are deleted, so each must be null or a filler that this
  // descriptor alone owns. Afterwards source and destination share no filler and can be freed
  // independently.
  for (Integer i = 0; i < cGradientFillPartCount; ++i) {
    delete aFldDest.Fillers[i];
    aFldDest.Fillers[i] = aFldSrc.Fillers[i] ? aFldSrc.Fillers[i]->Clone(true) : nullptr;
  }
  aFldDest.Params = aFldSrc.Params;
}

void TKytBaseGradientThemeRenderer::CloneDescriptor(TKytGradientThemeFrameDescriptor& aFrdDest,
                                                    const TKytGradientThemeFrameDescriptor& aFrdSrc) {
  if (&aFrdDest == &aFrdSrc) return;
  for (Integer i = 0; i < cGradientFramePartCount; ++i) {
    delete aFrdDest.Fillers[i];
    aFrdDest.Fillers[i] = aFrdSrc.Fillers[i] ? aFrdSrc.Fillers[i]->Clone(true) : nullptr;
  }
  aFrdDest.Params = aFrdSrc.Params;
}

void TKytBaseGradientThemeRenderer::ClearDescriptorFillers(TKytGradientThemeFillDescriptor& aFld) {
  for (TKytFiller*& f : aFld.Fillers) {
    delete f;
    // The loop variable is a reference into the descriptor, so the slot itself becomes null and
    // clearing twice does no harm.
    f = nullptr;
  }
}

void TKytBaseGradientThemeRenderer::ClearDescriptorFillers(TKytGradientThemeFrameDescriptor& aFrd) {
  for (TKytFiller*& f : aFrd.Fillers) {
    delete f;
    f = nullptr;
  }
}

void TKytBaseGradientThemeRenderer::SetButtonFill(TThemedButton Detail, const TKytGradientThemeFillDescriptor& Value) {
  // Only pointers are copied. A caller that has to free the old fillers must read the record with
  // GetButtonFill first, as they cannot be reached here afterwards. Unlike FillDescriptor, the
  // index is not checked. The other descriptor setters work the same way.
  FButtonFill[Detail] = Value;
  DoUpdateTheme();
}

void TKytBaseGradientThemeRenderer::SetButtonFrame(TThemedButton Detail,
                                                   const TKytGradientThemeFrameDescriptor& Value) {
  FButtonFrame[Detail] = Value;
  DoUpdateTheme();
}

void TKytBaseGradientThemeRenderer::SetToolbarFill(TThemedToolBar Detail,
                                                   const TKytGradientThemeFillDescriptor& Value) {
  FToolbarFill[Detail] = Value;
  DoUpdateTheme();
}

void TKytBaseGradientThemeRenderer::SetToolbarFrame(TThemedToolBar Detail,
                                                    const TKytGradientThemeFrameDescriptor& Value) {
  FToolbarFrame[Detail] = Value;
  DoUpdateTheme();
}

void TKytBaseGradientThemeRenderer::SetTabFill(TThemedTab Detail, const TKytGradientThemeFillDescriptor& Value) {
  FTabFill[Detail] = Value;
  DoUpdateTheme();
}

void TKytBaseGradientThemeRenderer::SetTabFrame(TThemedTab Detail, const TKytGradientThemeFrameDescriptor& Value) {
  FTabFrame[Detail] = Value;
  DoUpdateTheme();
}

// The answer points into the renderer's own table, so writing through it changes the theme at once
// but does not call DoUpdateTheme. The ordinal is checked against the element's own enumeration,
// because the tables differ in length.
TKytGradientThemeFillDescriptor* TKytBaseGradientThemeRenderer::FillDescriptor(TThemedElement Element,
                                                                               Integer Detail) {
  if (Element >= FMetaData.DetailData.size()) return nullptr;
  const TKytThemeDetailMetaData& d = FMetaData.DetailData[Element];
  if (!d.FillData || Detail < 0 || Detail >= d.DetailCount()) return nullptr;
  return &d.FillData[Detail];
}

TKytGradientThemeFrameDescriptor* TKytBaseGradientThemeRenderer::FrameDescriptor(TThemedElement Element,
                                                                                 Integer Detail) {
  if (Element >= FMetaData.DetailData.size()) return nullptr;
  const TKytThemeDetailMetaData& d = FMetaData.DetailData[Element];
  if (!d.FrameData || Detail < 0 || Detail >= d.DetailCount()) return nullptr;
  return &d.FrameData[Detail];
}

TKytGradientThemeTextDescriptor* TKytBaseGradientThemeRenderer::TextDescriptor(TThemedElement Element,
                                                                               Integer Detail) {
  if (Element >= FMetaData.DetailData.size()) return nullptr;
  const TKytThemeDetailMetaData& d = FMetaData.DetailData[Element];
  // Only the tab entry is given a text table by the constructor; for other elements the answer is
  // nil.
  if (!d.TextData || Detail < 0 || Detail >= d.DetailCount()) return nullptr;
  return &d.TextData[Detail];
}

void TKytBaseGradientThemeRenderer::SetEnabledTextColor(TColor Value) {
  // An unchanged color returns early, so it neither marks the theme as custom nor causes a
  // broadcast.
  if (Value == FEnabledTextColor) return;
  FEnabledTextColor = Value;
  DoUpdateTheme();
}

void TKytBaseGradientThemeRenderer::SetDisabledTextColor(TColor Value) {
  if (Value == FDisabledTextColor) return;
  FDisabledTextColor = Value;
  DoUpdateTheme();
}

// [SECTION] Metadata

void TKytBaseGradientThemeRenderer::RegisterMetaData(const TEnumTypeInfo& aElementTypeInfo,
                                                     TKytThemeElementMetaData* aMetaData) {
  // The pool keeps the bare pointer, so the metadata must live as long as the entry. The
  // constructor registers the member FMetaData, which is why the destructor clears the pool
  // without deleting anything.
  FMetaDataPool.AddObject(Utf8ToKyt(aElementTypeInfo.Name), aMetaData);
}

}  // namespace kyt

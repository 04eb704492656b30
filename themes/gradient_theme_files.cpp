// Theme files and color-scheme XML of the gradient renderer.
//
// A theme document holds one "ColorScheme" element per scheme under a root
// that names the theme. A scheme gives the glyph colors and fillers
// ("Globals") and, per themed element that the renderer supports, one
// "Detail" per detail ordinal with its fill, frame and text descriptors.
// Fillers are written with their class name and only what that class uses;
// reading starts from a toolbox instance of the class, so unknown classes
// read as no filler and missing values keep the class's defaults.
//
// Loading deactivates the theme first and leaves the renderer disabled when
// it fails; what was read before a failure stays in the descriptors.
#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "archive/cabinet.h"
#include "platform/gdi/colors.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/debug.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variants.h"
#include "themes/gradient_renderer.h"
#include "xml/xmldom.h"
#include "xml/xmlvalues.h"

namespace kyt {

namespace {

// [SECTION] Names

constexpr const char16_t* kFillParamNames[cGradientThemeFillParamCount] = {u"gflpRenderMode"};
// The position of a text is also the index into the two-entry color arrays and mark descriptors,
// and saving and loading share the table. Changing a text or the order would make existing files
// read into the wrong entry or not at all.
constexpr const char16_t* kStateNames[2] = {u"0", u"1"};  // disabled, enabled entry

TKytString EnumName(const TEnumTypeInfo& info, int value) { return GetEnumName(info, value); }

// FindElement is handed attribute values as Variants; this keeps the many lookups by name, state
// and part short.
Variant Str(const TKytString& s) { return Variant(s); }

// [SECTION] Values

TColor ReadColor(const IKytXmlElementPtr& e, const TKytString& aAttr = u"Value") {
  // An element without the attribute reads as the text "clNone", so a missing color is not an
  // error.
  return StringToColor(e->GetAttr(aAttr, u"clNone"));
}

void WriteColor(const IKytXmlElementPtr& e, TColor aColor, const TKytString& aAttr = u"Value") {
  e->SetAttr(aAttr, ColorToString(aColor));
}

void WritePoint(const IKytXmlElementPtr& aParent, const TKytString& aName, const TPoint& p) {
  IKytXmlElementPtr e = aParent->AppendElement(aName);
  e->SetIntAttr(u"X", p.X);
  e->SetIntAttr(u"Y", p.Y);
}

// A missing coordinate counts as 0, so an element with only X="5" gives the point (5, 0).
TPoint ReadPoint(const IKytXmlElementPtr& e) { return {e->GetIntAttr(u"X", 0), e->GetIntAttr(u"Y", 0)}; }

// A filler color stop: "Value" and, when not opaque, "Alpha".
void WriteStop(const IKytXmlElementPtr& aParent, const TKytString& aName, TColor aColor, Byte aAlpha) {
  IKytXmlElementPtr e = aParent->AppendElement(aName);
  WriteColor(e, aColor);
  // Leaving out 255 works because ReadFillerFromXML takes 255 for a stop without "Alpha". Both
  // sides have to agree on that default: a stop with alpha 128 carries Alpha="128", an opaque one
  // carries only its color.
  if (aAlpha != 255) e->SetIntAttr(u"Alpha", aAlpha);
}

// A count a file gives for aElement's children: more than the element holds
// (or than aLimit) cannot be right, and would cost time and memory for
// nothing; up to aFree is always accepted (what a new filler has anyway).
// Raises EConvertError naming the value.
Integer CheckedCount(const IKytXmlElementPtr& aElement, const TKytString& anAttr, Integer aLimit, Integer aFree) {
  // A missing count is 0. With a limit of 100 and aFree 2, a count of 5 over 3 children raises,
  // since 5 exceeds both 3 and 2, while a count of 2 over no children passes. The child count
  // takes in nodes of every kind, so it is an upper bound for the entries and not their exact
  // number.
  const Integer n = aElement->GetIntAttr(anAttr, 0);
  const Integer children = aElement->ChildNodes()->Count();
  if ((n > children && n > aFree) || n > aLimit)
    throw EConvertError(Format(u"'%d' is not a valid %s value: \"%s\" holds %d children",
                               {Int64{n}, anAttr, aElement->NodeName(), Int64{children}}));
  return n;
}

// The number i of a text written as IntToStr(i) with 0 <= i < aCount, or -1.
Integer CanonicalIndex(std::u16string_view aText, Integer aCount) {
  // Only the spelling IntToStr would produce is accepted: "0" and "12" pass, while "", "07", "+1"
  // and " 1" give -1. Ten digits reach at most 9999999999, which fits Int64, so the loop below
  // cannot overflow.
  if (aText.empty() || aText.size() > 10 || (aText.size() > 1 && aText[0] == u'0')) return -1;
  Int64 v = 0;
  for (char16_t c : aText) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  // The comparison is made in 64 bits before narrowing, so a ten-digit number beyond the range of
  // Integer is rejected and not cut down to a valid-looking index.
  return v < aCount ? static_cast<Integer>(v) : -1;
}

// Entry i: the first child element of aParent named aPrefix + IntToStr(i),
// for i below aCount (names compared as the document compares them). One
// walk over the children instead of a search from the start per index.
std::vector<IKytXmlElementPtr> NumberedChildren(const IKytXmlElementPtr& aParent, const TKytString& aPrefix,
                                                Integer aCount) {
  // The result has one slot per index, null where no entry was found, so callers must test each
  // slot. A negative count is clamped to an empty result, because the conversion to size_t would
  // otherwise ask for a huge vector.
  std::vector<IKytXmlElementPtr> found(static_cast<size_t>(std::max<Integer>(aCount, 0)));
  IKytXmlNodeListPtr children = aParent->ChildNodes();
  IKytXmlNameTablePtr names = aParent->NameTable();
  for (Integer c = 0; c < children->Count(); ++c) {
    IKytXmlElementPtr e = children->Item(c)->AsElement();
    // Child nodes that are not elements, such as text or comments, give null here and are passed
    // over.
    if (!e) continue;
    const TKytString name = e->NodeName();
    // The name is split before its trailing digits: "Color12" with the prefix "Color" leaves
    // digits at 5, the prefix length, and the rest "12" becomes index 12. A prefix that itself
    // ends in a digit would never match, as its own digits would be stripped too.
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9') --digits;
    if (digits != aPrefix.size()) continue;
    const Integer i = CanonicalIndex(std::u16string_view(name).substr(digits), aCount);
    // A filled slot is left alone, which keeps the first of several children with the same number.
    if (i < 0 || found[static_cast<size_t>(i)]) continue;
    // So far only the length of the prefix was compared, so "Shade3" would pass for "Color3".
    // Comparing name IDs settles the letters by the document's own rule for equal names.
    if (e->NodeNameID() == names->GetID(aPrefix + IntToStr(i))) found[static_cast<size_t>(i)] = e;
  }
  return found;
}

// Entry i: the first child element of aParent named aName whose attribute
// anAttr equals the text IntToStr(i) (as FindElement compares values), for
// i below aCount, found in one walk over the children.
std::vector<IKytXmlElementPtr> IndexedChildren(const IKytXmlElementPtr& aParent, const TKytString& aName,
                                               const TKytString& anAttr, Integer aCount) {
  // As in NumberedChildren, slots without an entry stay null and a negative count gives an empty
  // vector.
  std::vector<IKytXmlElementPtr> found(static_cast<size_t>(std::max<Integer>(aCount, 0)));
  IKytXmlNodeListPtr children = aParent->ChildNodes();
  const Integer nameID = aParent->NameTable()->GetID(aName);
  for (Integer c = 0; c < children->Count(); ++c) {
    IKytXmlElementPtr e = children->Item(c)->AsElement();
    if (!e || e->NodeNameID() != nameID) continue;
    const Variant v = e->GetVarAttr(anAttr);
    if (v.IsEmpty() || v.IsNull()) continue;
    TKytString text;
    // A value that cannot be turned into text cannot be an index; the child is skipped and the
    // rest of the walk goes on.
    try {
      text = KytVarToXSTR(v);
    } catch (const Exception&) {
      continue;
    }
    const Integer i = CanonicalIndex(text, aCount);
    if (i < 0 || found[static_cast<size_t>(i)]) continue;
    bool equal = false;
    // The text has already narrowed the choice to one index; VarEquals then confirms it with the
    // comparison of values that a search per index would use. A comparison that throws counts as
    // unequal.
    try {
      equal = VarEquals(v, Variant(IntToStr(i)));
    } catch (const Exception&) {
    }
    if (equal) found[static_cast<size_t>(i)] = e;
  }
  return found;
}

bool IsGradientAlongAxis(TKytFiller* f) {
  // A null filler gives false, since dynamic_cast of a null pointer is null.
  return dynamic_cast<TKytVerticalGradient*>(f) || dynamic_cast<TKytHorizontalGradient*>(f);
}

}  // namespace

// [SECTION] Fillers

void TKytBaseGradientThemeRenderer::WriteFillerToXML(TKytFiller* aFiller, const IKytXmlElementPtr& aNode,
                                                     const TKytString& AttrName, const TKytString& AttrValue) {
  // A null filler leaves no element behind, and ReadFillerFromXML turns the missing element back
  // into null, so empty parts survive a round trip. Containers recurse through this method for
  // their items; AttrName and AttrValue label only the outermost filler, for example with its
  // part.
  if (!aFiller || !aNode) return;
  IKytXmlElementPtr e = aNode->AppendElement(u"Filler");
  e->SetAttr(u"Class", aFiller->ClassName());
  if (!AttrName.empty()) e->SetAttr(AttrName, AttrValue);
  auto* container = dynamic_cast<TKytContainerFiller*>(aFiller);
  // The reader refuses a count above the number of child nodes. That holds here because each item
  // adds one "Item" element below, even when its filler is null.
  if (container) e->SetIntAttr(u"ItemCount", container->Count());
  // Only true is written; the reader sets the flag to false when the element is missing.
  if (aFiller->UseRelativeUnits()) e->AppendElement(u"UseRelativeUnits")->SetIntAttr(u"Value", 1);

  if (container) {
    auto* mixed = dynamic_cast<TKytMixedFiller*>(aFiller);
    auto* composite = dynamic_cast<TKytCompositeFiller*>(aFiller);
    for (Integer i = 0; i < container->Count(); ++i) {
      IKytXmlElementPtr item = e->AppendElement(u"Item");
      // The index is stored explicitly because the reader orders items by it and not by their
      // place in the document.
      item->SetIntAttr(u"Index", i);
      if (mixed) item->SetIntAttr(u"Weight", mixed->Weight(i));
      if (composite) {
        const TRect r = composite->FillerRect(i);
        IKytXmlElementPtr fr = item->AppendElement(u"FillerRect");
        fr->SetIntAttr(u"Left", r.Left);
        fr->SetIntAttr(u"Top", r.Top);
        fr->SetIntAttr(u"Right", r.Right);
        fr->SetIntAttr(u"Bottom", r.Bottom);
      }
      WriteFillerToXML(container->Item(i), item, {}, {});
    }
    return;
  }
  // A solid filler is complete with its one stop; returning here keeps the geometry and the
  // "Colors" list out of its element.
  if (dynamic_cast<TKytSolidFiller*>(aFiller)) {
    WriteStop(e, u"Color0", aFiller->FixedColors(0), aFiller->FixedAlpha(0));
    return;
  }
  // An axis gradient's base point is written only when it is not the
  // origin, which is all a reader without it assumes.
  if (!IsGradientAlongAxis(aFiller) || aFiller->BasePoint() != TPoint{0, 0})
    WritePoint(e, u"BasePoint", aFiller->BasePoint());
  // Each shape stores only the geometry it uses. ReadFillerFromXML repeats the same chain of class
  // tests, so a new shape with its own geometry needs a branch in both methods.
  if (auto* round = dynamic_cast<TKytRoundFiller*>(aFiller)) {
    e->AppendElement(u"Radius")->SetIntAttr(u"Value", round->Radius());
  } else if (auto* ellipse = dynamic_cast<TKytEllipseFiller*>(aFiller)) {
    e->AppendElement(u"Axis1")->SetIntAttr(u"Value", ellipse->Axis1());
    e->AppendElement(u"Axis2")->SetIntAttr(u"Value", ellipse->Axis2());
    WritePoint(e, u"FirstAxisDirection", ellipse->FirstAxisDirection());
  } else if (dynamic_cast<TKytLineFiller*>(aFiller) || dynamic_cast<TKytRectangleFiller*>(aFiller)) {
    WritePoint(e, u"VectorN", aFiller->VectorN());
    WritePoint(e, u"VectorT", aFiller->VectorT());
  }
  IKytXmlElementPtr colors = e->AppendElement(u"Colors");
  const Integer n = aFiller->ColorCount();
  // The count equals the number of stop elements appended below, which is what CheckedCount
  // demands on reading. The stops are named "Color0" to "Color" plus n - 1, the form
  // NumberedChildren looks for.
  colors->SetIntAttr(u"ColorCount", n);
  for (Integer i = 0; i < n; ++i)
    WriteStop(colors, u"Color" + IntToStr(i), aFiller->FixedColors(i), aFiller->FixedAlpha(i));
}

// Returns a new filler that the caller takes over, or null when the node, its class name or a
// matching toolbox entry is missing. Counts that cannot be right raise an exception, which during
// a scheme load ends the whole load and not just this filler.
TKytFiller* TKytBaseGradientThemeRenderer::ReadFillerFromXML(const IKytXmlElementPtr& aNode) {
  if (!aNode) return nullptr;
  const TKytString cls = aNode->GetAttr(u"Class");
  if (cls.empty()) return nullptr;
  // The toolbox is keyed by class name; its lookups ignore case.
  const Integer k = FFillerToolBox.IndexOf(cls);
  if (k < 0) return nullptr;
  // A new filler of the class, not a copy of the toolbox instance: drawing
  // leaves the geometry of its last figure on that instance, and a filler
  // read from a document must not depend on what was drawn before.
  auto* proto = static_cast<TKytFiller*>(FFillerToolBox.GetObject(k));
  // The smart pointer frees the half-built filler if a bad count or a nested read throws; each
  // successful path hands it over with release().
  std::unique_ptr<TKytFiller> f(proto->NewInstance());
  auto* container = dynamic_cast<TKytContainerFiller*>(f.get());

  IKytXmlElementPtr ru = aNode->FindElement(u"UseRelativeUnits");
  // The flag is assigned even when the element is missing, so the class default does not count
  // here. It has to be set before the axis gradient step below, which asks for it.
  f->SetUseRelativeUnits(ru ? ru->GetIntAttr(u"Value", 0) != 0 : false);

  if (container) {
    auto* mixed = dynamic_cast<TKytMixedFiller*>(container);
    auto* composite = dynamic_cast<TKytCompositeFiller*>(container);
    // No fixed limit applies to items, only the number of child nodes: ItemCount="3" over two
    // children raises. Nothing is accepted for free, as the third number is 0.
    const Integer n = CheckedCount(aNode, u"ItemCount", std::numeric_limits<Integer>::max(), 0);
    const std::vector<IKytXmlElementPtr> items = IndexedChildren(aNode, u"Item", u"Index", n);
    for (const IKytXmlElementPtr& item : items) {
      // Gaps are closed: with items at index 0 and 2 only, the second one lands at position 1. An
      // item whose filler cannot be read is dropped in the same way.
      if (!item) continue;
      TKytFiller* sub = ReadFillerFromXML(item->FindElement(u"Filler"));
      if (!sub) continue;
      container->Add(sub);
      // Weight and rectangle go to the position the filler really got, because the index in the
      // file may be higher after a gap. They can be set only after Add has created that position.
      const Integer last = container->Count() - 1;
      if (mixed) mixed->SetWeight(last, static_cast<Byte>(item->GetIntAttr(u"Weight", 255)));
      if (composite) {
        if (IKytXmlElementPtr fr = item->FindElement(u"FillerRect"))
          composite->SetFillerRect(last, {fr->GetIntAttr(u"Left", 0), fr->GetIntAttr(u"Top", 0),
                                          fr->GetIntAttr(u"Right", 0), fr->GetIntAttr(u"Bottom", 0)});
      }
    }
    return f.release();
  }
  if (dynamic_cast<TKytSolidFiller*>(f.get())) {
    // A solid filler has one color; its further stops mirror it (end color
    // and end alpha answer the same as the start ones).
    if (IKytXmlElementPtr c0 = aNode->FindElement(u"Color0")) {
      const TColor color = ReadColor(c0);
      const Byte alpha = static_cast<Byte>(c0->GetIntAttr(u"Alpha", 255));
      // Max makes the loop run at least once, so the color is stored even if the filler reports no
      // stops. Without a "Color0" element the new filler keeps its own color.
      for (Integer i = 0; i < Max<Integer>(f->ColorCount(), 1); ++i) {
        f->SetFixedColors(i, color);
        f->SetFixedAlpha(i, alpha);
      }
    }
    return f.release();
  }
  if (IKytXmlElementPtr bp = aNode->FindElement(u"BasePoint")) f->SetBasePoint(ReadPoint(bp));
  // In relative units an axis gradient spans the whole rectangle it is
  // drawn in (100 %), as the built-in theme builds it.
  if (f->UseRelativeUnits()) {
    if (auto* v = dynamic_cast<TKytVerticalGradient*>(f.get())) v->SetHeight(100);
    if (auto* h = dynamic_cast<TKytHorizontalGradient*>(f.get())) h->SetHeight(100);
  }
  // An absent element leaves the value the new filler came with, whereas an element that is
  // present but lacks its "Value" sets 0.
  if (auto* round = dynamic_cast<TKytRoundFiller*>(f.get())) {
    if (IKytXmlElementPtr r = aNode->FindElement(u"Radius")) round->SetRadius(r->GetIntAttr(u"Value", 0));
  } else if (auto* ellipse = dynamic_cast<TKytEllipseFiller*>(f.get())) {
    if (IKytXmlElementPtr a1 = aNode->FindElement(u"Axis1")) ellipse->SetAxis1(a1->GetIntAttr(u"Value", 0));
    if (IKytXmlElementPtr a2 = aNode->FindElement(u"Axis2")) ellipse->SetAxis2(a2->GetIntAttr(u"Value", 0));
    if (IKytXmlElementPtr d = aNode->FindElement(u"FirstAxisDirection")) ellipse->SetFirstAxisDirection(ReadPoint(d));
  } else if (dynamic_cast<TKytLineFiller*>(f.get()) || dynamic_cast<TKytRectangleFiller*>(f.get())) {
    if (IKytXmlElementPtr vn = aNode->FindElement(u"VectorN")) f->SetVectorN(ReadPoint(vn));
    if (IKytXmlElementPtr vt = aNode->FindElement(u"VectorT")) f->SetVectorT(ReadPoint(vt));
  }
  if (IKytXmlElementPtr colors = aNode->FindElement(u"Colors")) {
    // The count comes first so that the stops exist before they are filled. Up to two stops are
    // accepted without matching children; a larger count needs at least that many child nodes and
    // may not exceed KytMaxColorCount.
    f->SetColorCount(CheckedCount(colors, u"ColorCount", KytMaxColorCount, 2));
    // The count is read back from the filler, so the loop follows what the filler holds and not
    // what the file asked for.
    const Integer n = f->ColorCount();
    const std::vector<IKytXmlElementPtr> stops = NumberedChildren(colors, u"Color", n);
    for (Integer i = 0; i < n; ++i) {
      const IKytXmlElementPtr& c = stops[static_cast<size_t>(i)];
      // A stop the file leaves out keeps the color and alpha the filler already has there.
      if (!c) continue;
      f->SetFixedColors(i, ReadColor(c));
      f->SetFixedAlpha(i, static_cast<Byte>(c->GetIntAttr(u"Alpha", 255)));
    }
  }
  return f.release();
}

// [SECTION] Descriptors

void TKytBaseGradientThemeRenderer::WriteFillDescriptorToXML(const TKytGradientThemeFillDescriptor& aFillD,
                                                             const IKytXmlElementPtr& aNode) {
  // The "Params" element is written even when all values are 0 and it stays empty. Its presence
  // tells the reader to reset the parameters that are not listed; without it the reader would keep
  // the old ones.
  IKytXmlElementPtr params = aNode->AppendElement(u"Params");
  for (int i = 0; i < cGradientThemeFillParamCount; ++i)
    if (aFillD.Params[i] != 0) params->AppendElement(kFillParamNames[i])->SetIntAttr(u"Value", aFillD.Params[i]);
  IKytXmlElementPtr fillers = aNode->AppendElement(u"Fillers");
  const TEnumTypeInfo& parts = TypeInfo<TKytGradientFillPart>();
  // The enumerator name of the part labels its filler, so renaming an enumerator changes the file
  // format. The index i serves as both array position and ordinal, which requires an enumeration
  // starting at 0.
  for (int i = 0; i < cGradientFillPartCount; ++i)
    WriteFillerToXML(aFillD.Fillers[i], fillers, u"Part", EnumName(parts, i));
}

// The two groups are independent: a missing "Params" or "Fillers" element leaves that half of the
// descriptor untouched, while a present one replaces all of it.
void TKytBaseGradientThemeRenderer::ReadFillDescriptorFromXML(TKytGradientThemeFillDescriptor& aFillD,
                                                              const IKytXmlElementPtr& aNode) {
  if (IKytXmlElementPtr params = aNode->FindElement(u"Params")) {
    for (int i = 0; i < cGradientThemeFillParamCount; ++i) {
      IKytXmlElementPtr p = params->FindElement(kFillParamNames[i]);
      // A parameter not listed becomes 0, the counterpart of the writer leaving zeros out.
      aFillD.Params[i] = static_cast<Byte>(p ? p->GetIntAttr(u"Value", 0) : 0);
    }
  }
  if (IKytXmlElementPtr fillers = aNode->FindElement(u"Fillers")) {
    const TEnumTypeInfo& parts = TypeInfo<TKytGradientFillPart>();
    // Every part is assigned, so a part without a "Filler" element becomes null and does not keep
    // an earlier filler.
    for (int i = 0; i < cGradientFillPartCount; ++i)
      aFillD.Fillers[i] = ReadFillerFromXML(fillers->FindElement(u"Filler", u"Part", Str(EnumName(parts, i))));
  }
}

void TKytBaseGradientThemeRenderer::WriteFrameDescriptorToXML(const TKytGradientThemeFrameDescriptor& aFrameD,
                                                              const IKytXmlElementPtr& aNode) {
  // Same layout as a fill descriptor, except that the parameter elements take their names from the
  // enumeration and not from a table.
  IKytXmlElementPtr params = aNode->AppendElement(u"Params");
  const TEnumTypeInfo& names = TypeInfo<TKytGradientThemeFrameParam>();
  for (int i = 0; i < cGradientThemeFrameParamCount; ++i)
    if (aFrameD.Params[i] != 0) params->AppendElement(EnumName(names, i))->SetIntAttr(u"Value", aFrameD.Params[i]);
  IKytXmlElementPtr fillers = aNode->AppendElement(u"Fillers");
  const TEnumTypeInfo& parts = TypeInfo<TKytGradientSimpleFramePartKind>();
  for (int i = 0; i < cGradientFramePartCount; ++i)
    WriteFillerToXML(aFrameD.Fillers[i], fillers, u"Part", EnumName(parts, i));
}

void TKytBaseGradientThemeRenderer::ReadFrameDescriptorFromXML(TKytGradientThemeFrameDescriptor& aFrameD,
                                                               const IKytXmlElementPtr& aNode) {
  // As for fills, a present group is replaced as a whole, with 0 for unlisted parameters and null
  // for unlisted parts, and a missing group changes nothing.
  if (IKytXmlElementPtr params = aNode->FindElement(u"Params")) {
    const TEnumTypeInfo& names = TypeInfo<TKytGradientThemeFrameParam>();
    for (int i = 0; i < cGradientThemeFrameParamCount; ++i) {
      IKytXmlElementPtr p = params->FindElement(EnumName(names, i));
      aFrameD.Params[i] = static_cast<Byte>(p ? p->GetIntAttr(u"Value", 0) : 0);
    }
  }
  if (IKytXmlElementPtr fillers = aNode->FindElement(u"Fillers")) {
    const TEnumTypeInfo& parts = TypeInfo<TKytGradientSimpleFramePartKind>();
    for (int i = 0; i < cGradientFramePartCount; ++i)
      aFrameD.Fillers[i] = ReadFillerFromXML(fillers->FindElement(u"Filler", u"Part", Str(EnumName(parts, i))));
  }
}

void TKytBaseGradientThemeRenderer::WriteTextDescriptorToXML(const TKytGradientThemeTextDescriptor& aTextD,
                                                             const IKytXmlElementPtr& aNode) {
  aNode->AppendElement(u"Font");  // the logical font is not carried by theme files
  WriteColor(aNode->AppendElement(u"Color"), aTextD.Color);
}

void TKytBaseGradientThemeRenderer::ReadTextDescriptorFromXML(TKytGradientThemeTextDescriptor& aTextD,
                                                              const IKytXmlElementPtr& aNode) {
  // Only the color is read back; the "Font" element is ignored, and without a "Color" element the
  // present color stays.
  if (IKytXmlElementPtr c = aNode->FindElement(u"Color")) aTextD.Color = ReadColor(c);
}

// [SECTION] Color schemes

bool TKytBaseGradientThemeRenderer::SaveColorSchemeToXML(const IKytXmlDocumentPtr& aXmlDoc,
                                                         const TKytString& aColorScheme) {
  // Fails without touching anything when there is no document, scheme name or root element; the
  // root is not created here.
  if (!aXmlDoc || aColorScheme.empty()) return false;
  IKytXmlElementPtr root = aXmlDoc->DocumentElement();
  if (!root) return false;
  IKytXmlElementPtr scheme = root->FindElement(u"ColorScheme", u"Name", Str(aColorScheme));
  if (scheme) {
    // The existing element is emptied and reused, so the scheme keeps its place among the others.
    // That matters because loading falls back to the root's first child. Clearing the attributes
    // also removes the name, which is why it is set again for both branches.
    scheme->RemoveAllChilds();
    scheme->RemoveAllAttrs();
  } else {
    scheme = root->AppendElement(u"ColorScheme");
  }
  scheme->SetAttr(u"Name", aColorScheme);

  IKytXmlElementPtr globals = scheme->AppendElement(u"Globals");
  // Two "Color" entries per list: "0" the disabled one, "1" the enabled one.
  auto writePair = [](const IKytXmlElementPtr& aList, TColor aDisabled, TColor aEnabled) {
    IKytXmlElementPtr d = aList->AppendElement(u"Color");
    d->SetAttr(u"State", kStateNames[0]);
    WriteColor(d, aDisabled);
    IKytXmlElementPtr e = aList->AppendElement(u"Color");
    e->SetAttr(u"State", kStateNames[1]);
    WriteColor(e, aEnabled);
  };
  writePair(globals->AppendElement(u"Text")->AppendElement(u"Colors"), FDisabledTextColor, FEnabledTextColor);
  IKytXmlElementPtr arrow = globals->AppendElement(u"SimpleArrow");
  writePair(arrow->AppendElement(u"FillColors"), FSimpleArrowColors[0], FSimpleArrowColors[1]);
  writePair(arrow->AppendElement(u"ShadowColors"), FSimpleArrowShadowColors[0], FSimpleArrowShadowColors[1]);

  const TEnumTypeInfo& states = TypeInfo<TKytThemedButtonState>();
  const TEnumTypeInfo& dirs = TypeInfo<TKytDirection>();
  // Every state gets its "GradientArrows" element, even with no filler in it; directions without a
  // filler are left out. The enumeration bounds are inclusive, and the ordinals index the filler
  // table directly.
  for (int s = states.MinValue; s <= states.MaxValue; ++s) {
    IKytXmlElementPtr ga = globals->AppendElement(u"GradientArrows");
    ga->SetAttr(u"State", EnumName(states, s));
    for (int d = dirs.MinValue; d <= dirs.MaxValue; ++d) {
      TKytFiller* f = FGradientArrowFiller[d][s];
      if (!f) continue;
      IKytXmlElementPtr a = ga->AppendElement(u"GradientArrow");
      a->SetAttr(u"Direction", EnumName(dirs, d));
      WriteFillerToXML(f, a, {}, {});
    }
  }
  // The two states of a mark are siblings with the same element name, told apart only by "State".
  auto writeMarks = [&](const char16_t* aKind, const std::array<TKytGradientThemeFillDescriptor, 2>& aFills) {
    for (int s = 0; s < 2; ++s) {
      IKytXmlElementPtr m = globals->AppendElement(aKind);
      m->SetAttr(u"State", kStateNames[s]);
      WriteFillDescriptorToXML(aFills[s], m->AppendElement(u"FillDescriptor"));
    }
  };
  writeMarks(u"CheckMarkFill", FCheckMarkFill);
  writeMarks(u"MixedMarkFill", FMixedMarkFill);
  writeMarks(u"RadioBtnCheckMarkFill", FRadioBtnCheckMarkFill);

  const TEnumTypeInfo& elements = TypeInfo<TThemedElement>();
  for (int el = elements.MinValue; el <= elements.MaxValue; ++el) {
    const TKytThemeDetailMetaData& md = FMetaData.DetailData[el];
    // Elements without detail type information have no descriptors to store and get no
    // "ThemedElement".
    if (!md.DetailTypeInfo) continue;
    IKytXmlElementPtr te = scheme->AppendElement(u"ThemedElement");
    te->SetAttr(u"Name", EnumName(elements, el));
    for (Integer i = 0; i < md.DetailCount(); ++i) {
      IKytXmlElementPtr detail = te->AppendElement(u"Detail");
      // The descriptor tables count from 0 while the enumeration may start elsewhere: with a
      // MinValue of 1, table entry 0 is written under the name of ordinal 1. Loading uses the same
      // shift.
      detail->SetAttr(u"Name", EnumName(*md.DetailTypeInfo, md.DetailTypeInfo->MinValue + i));
      // A null table means the element keeps no descriptors of that kind, so the details of one
      // element may have a fill but no frame or text.
      if (md.FillData) WriteFillDescriptorToXML(md.FillData[i], detail->AppendElement(u"FillDescriptor"));
      if (md.FrameData) WriteFrameDescriptorToXML(md.FrameData[i], detail->AppendElement(u"FrameDescriptor"));
      if (md.TextData) WriteTextDescriptorToXML(md.TextData[i], detail->AppendElement(u"TextDescriptor"));
    }
  }
  FModified = false;
  return true;
}

// Merges the scheme into the document in the stream and writes the whole document back. With an
// empty stream the scheme joins whatever FXmlDoc already holds, so other schemes loaded earlier
// are written along with it.
bool TKytBaseGradientThemeRenderer::SaveColorSchemeToStream(TStream& aStream, const TKytString& aColorScheme) {
  if (!FXmlDoc) return false;
  if (aStream.Size() > 0) {
    // Keep the file's other schemes: read what is there (a damaged document
    // keeps what was read before the error).
    aStream.SetPosition(0);
    try {
      FXmlDoc->Load(aStream);
    } catch (const Exception&) {
    }
  }
  // If the read above left no root element, this fails before the stream is rewritten, and its
  // previous content stays.
  if (!SaveColorSchemeToXML(FXmlDoc, aColorScheme)) return false;
  // Reading moved the position, so the stream is rewound to overwrite from the start and not
  // append.
  aStream.SetPosition(0);
  FXmlDoc->Save(aStream);
  // A shorter document must not leave the tail of the previous one behind.
  aStream.SetSize(aStream.Position());
  return true;
}

// Succeeds when a scheme element is found and nothing throws; missing pieces inside the scheme are
// not errors and leave the matching fields as they are. Exceptions raised while reading are logged
// and turned into false, so callers need only the result.
bool TKytBaseGradientThemeRenderer::LoadColorSchemeFromXML(const IKytXmlDocumentPtr& aXmlDoc,
                                                           const TKytString& aColorScheme, bool aDoApply) {
  DeactivateTheme();
  if (!aXmlDoc) return false;
  bool result = false;
  try {
    IKytXmlElementPtr root = aXmlDoc->DocumentElement();
    if (!root) throw Exception(u"Theme document without root element");
    // The theme name is taken before the scheme is looked up, so it changes even if no scheme is
    // found.
    FThemeName = root->GetAttr(u"Name");
    IKytXmlElementPtr scheme = root->FindElement(u"ColorScheme", u"Name", Str(aColorScheme));
    // A file without the scheme asked for gives its first scheme: the root's
    // first child, when that is an element.
    if (!scheme) scheme = root->ChildNodes()->Item(0)->AsElement();
    if (scheme) {
      // This is the name of the scheme really read, which may differ from aColorScheme: asking for
      // "Blue" in a file that holds only "Silver" loads "Silver", stores that name and returns
      // true.
      FColorSchemeName = scheme->GetAttr(u"Name", u"Unknown");
      // The many changes below belong to one update, which EndUpdate finishes with the caller's
      // choice in aDoApply.
      BeginUpdate();
      if (IKytXmlElementPtr globals = scheme->FindElement(u"Globals")) {
        if (IKytXmlElementPtr text = globals->FindElement(u"Text"))
          if (IKytXmlElementPtr colors = text->FindElement(u"Colors")) {
            if (IKytXmlElementPtr c = colors->FindElement(u"Color", u"State", Str(kStateNames[0])))
              SetDisabledTextColor(ReadColor(c));
            if (IKytXmlElementPtr c = colors->FindElement(u"Color", u"State", Str(kStateNames[1])))
              SetEnabledTextColor(ReadColor(c));
          }
        if (IKytXmlElementPtr arrow = globals->FindElement(u"SimpleArrow")) {
          // A missing list or entry leaves the color as it is, so a file may give only one of the
          // two states.
          auto readPair = [](const IKytXmlElementPtr& aList, std::array<TColor, 2>& aColors) {
            if (!aList) return;
            for (int s = 0; s < 2; ++s)
              if (IKytXmlElementPtr c = aList->FindElement(u"Color", u"State", Str(kStateNames[s])))
                aColors[s] = ReadColor(c);
          };
          readPair(arrow->FindElement(u"FillColors"), FSimpleArrowColors);
          readPair(arrow->FindElement(u"ShadowColors"), FSimpleArrowShadowColors);
        }
        const TEnumTypeInfo& states = TypeInfo<TKytThemedButtonState>();
        const TEnumTypeInfo& dirs = TypeInfo<TKytDirection>();
        for (int s = states.MinValue; s <= states.MaxValue; ++s) {
          IKytXmlElementPtr ga = globals->FindElement(u"GradientArrows", u"State", Str(EnumName(states, s)));
          if (!ga) continue;
          // A direction that is not listed keeps its filler, but a "GradientArrow" element without
          // a readable filler sets it to null.
          for (int d = dirs.MinValue; d <= dirs.MaxValue; ++d)
            if (IKytXmlElementPtr a = ga->FindElement(u"GradientArrow", u"Direction", Str(EnumName(dirs, d))))
              FGradientArrowFiller[d][s] = ReadFillerFromXML(a->FindElement(u"Filler"));
        }
        auto readMarks = [&](const char16_t* aKind, std::array<TKytGradientThemeFillDescriptor, 2>& aFills) {
          for (int s = 0; s < 2; ++s)
            if (IKytXmlElementPtr m = globals->FindElement(aKind, u"State", Str(kStateNames[s])))
              if (IKytXmlElementPtr fd = m->FindElement(u"FillDescriptor")) ReadFillDescriptorFromXML(aFills[s], fd);
        };
        readMarks(u"CheckMarkFill", FCheckMarkFill);
        readMarks(u"MixedMarkFill", FMixedMarkFill);
        readMarks(u"RadioBtnCheckMarkFill", FRadioBtnCheckMarkFill);
      }
      const TEnumTypeInfo& elements = TypeInfo<TThemedElement>();
      // The loop follows the renderer's own elements and not those of the file, so names the
      // renderer does not know are ignored and the order in the file is free.
      for (int el = elements.MinValue; el <= elements.MaxValue; ++el) {
        const TKytThemeDetailMetaData& md = FMetaData.DetailData[el];
        if (!md.DetailTypeInfo) continue;
        IKytXmlElementPtr te = scheme->FindElement(u"ThemedElement", u"Name", Str(EnumName(elements, el)));
        if (!te) continue;
        for (Integer i = 0; i < md.DetailCount(); ++i) {
          // Details are matched by name, so a file stays readable when the enumeration is
          // reordered, but not when an enumerator is renamed.
          IKytXmlElementPtr detail =
              te->FindElement(u"Detail", u"Name", Str(EnumName(*md.DetailTypeInfo, md.DetailTypeInfo->MinValue + i)));
          if (!detail) continue;
          // Both sides must have the descriptor: the renderer a table for it and the file an
          // element.
          if (md.FillData)
            if (IKytXmlElementPtr n = detail->FindElement(u"FillDescriptor")) ReadFillDescriptorFromXML(md.FillData[i], n);
          if (md.FrameData)
            if (IKytXmlElementPtr n = detail->FindElement(u"FrameDescriptor"))
              ReadFrameDescriptorFromXML(md.FrameData[i], n);
          if (md.TextData)
            if (IKytXmlElementPtr n = detail->FindElement(u"TextDescriptor")) ReadTextDescriptorFromXML(md.TextData[i], n);
        }
      }
      result = true;
    } else {
      OutputDebugStringW(Format(u"Color scheme [%s] not found: the theme's first child is no element", {aColorScheme}));
    }
  } catch (const std::exception& e) {
    OutputDebugStringW(Format(u"Color scheme [%s] not loaded: %s", {aColorScheme, Utf8ToKyt(e.what())}));
    result = false;
  }
  // The flag is set before EndUpdate, so the end of the update already sees whether the load
  // succeeded.
  FEnabled = result;
  EndUpdate(aDoApply);
  return result;
}

// [SECTION] Theme files

bool TKytBaseGradientThemeRenderer::LoadThemeFromStream(TStream& aStream, const TKytString& aColorScheme,
                                                        bool aDoApply) {
  // The old document is emptied before its reference is dropped, so its content goes even if
  // something else still holds it.
  if (FXmlDoc) {
    FXmlDoc->RemoveAllChilds();
    FXmlDoc->RemoveAllAttrs();
    FXmlDoc.reset();
  }
  FXmlDoc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  // Errors of the parser are not caught here but pass to the caller; LoadThemeFromFile turns them
  // into a logged message and false. FXmlDoc already refers to the new document by then, not to
  // the previous one.
  FXmlDoc->Load(aStream);
  return LoadColorSchemeFromXML(FXmlDoc, aColorScheme, aDoApply);
}

// First finds a plain XML file to read, extracting it from a cabinet if needed, then loads it
// through a memory stream. An empty fileToRead means the first step failed, and the second is
// skipped with the result false.
bool TKytBaseGradientThemeRenderer::LoadThemeFromFile(const TKytString& aFile, const TKytString& aColorScheme,
                                                      bool aDoApply) {
  TKytString fileToRead;
  // The private folder (trailing '/') of an extracted entry goes on every
  // way out, exceptions of the cabinet layer included.
  struct TExtractFolder {
    TKytString Path;
    // The object lives until the function returns, not just to the end of the cabinet branch,
    // because the extracted file is still read further down. An empty path means no folder was
    // created and nothing is removed.
    ~TExtractFolder() {
      if (!Path.empty()) KytCabRemoveExtractFolder(Path);
    }
  } extractFolder;
  if (aFile.find(u".xml") != TKytString::npos) {
    fileToRead = aFile;
  } else if (aFile.find(u".cab") != TKytString::npos) {
    const AnsiString cab = KytToAnsi(aFile);
    TStringList files;
    TKytString entry;
    if (KytCabGetFileList(cab, &files))
      for (Integer i = 0; i < files.Count(); ++i)
        if (files[i].find(u".xml") != TKytString::npos) {
          entry = files[i];
          break;
        }
    // A fresh folder of our own, so nothing another user placed in the
    // shared temporary folder can redirect the extraction.
    if (!entry.empty()) extractFolder.Path = KytCabCreateExtractFolder();
    // The path is still empty when the cabinet has no XML entry or no folder could be made, so one
    // test covers these cases and extraction is not tried.
    if (!extractFolder.Path.empty() &&
        KytCABExtractFile(cab, KytToAnsi(extractFolder.Path), KytToAnsi(entry), FMaxThemeFileSize)) {
      // Cabinet folders are separated by backslashes; the extractor maps them
      // to the platform's separator.
      TKytString rel = entry;
      for (char16_t& ch : rel)
        if (ch == u'\\') ch = u'/';
      // The folder path ends in a separator, so plain joining is enough: the entry "sub\a.xml"
      // becomes the folder path followed by "sub/a.xml".
      fileToRead = extractFolder.Path + rel;
    } else {
      OutputDebugStringW(Format(u"Invalid theme file name [%s]", {aFile}));
    }
  } else {
    OutputDebugStringW(Format(u"Theme file [%s] is neither an XML file nor a cabinet", {aFile}));
  }
  bool result = false;
  if (!fileToRead.empty()) {
    try {
      // The size is checked before the file is loaded into memory. With a limit of 1000, a file of
      // 1000 bytes passes and one of 1001 raises; a limit of 0 or less turns the check off.
      const Int64 size = FileSizeOf(fileToRead);
      if (FMaxThemeFileSize > 0 && size > FMaxThemeFileSize)
        throw EReadError(Format(u"File of %d bytes is larger than %d bytes", {size, FMaxThemeFileSize}));
      TMemoryStream stream;
      stream.LoadFromFile(fileToRead);
      result = LoadThemeFromStream(stream, aColorScheme, aDoApply);
    } catch (const std::exception& e) {
      // KytThemeFileRefused recognizes failures by the start of this text, so the wording of the
      // messages here and in the steps above must change together with it.
      OutputDebugStringW(Format(u"Theme file [%s] not loaded: %s", {aFile, Utf8ToKyt(e.what())}));
      result = false;
    }
  }
  return result;
}

// Looks for a line that starts with one of the messages LoadThemeFromFile logs; rfind with
// position 0 matches only at the start. A message from an earlier load counts for as long as the
// debug output holds it. Lines beginning "Color scheme [" do not count, so a document that was
// read but gave no usable scheme is not reported as refused.
bool KytThemeFileRefused() {
  for (const TKytString& line : DebugOutputLines())
    if (line.rfind(u"Theme file [", 0) == 0 || line.rfind(u"Invalid theme file name", 0) == 0) return true;
  return false;
}

}  // namespace kyt

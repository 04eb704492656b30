// TKytBaseGradientThemeRenderer: the theme renderer that paints themed
// elements from gradient descriptors. For every supported element and every
// detail (part and state) of it the renderer holds a fill descriptor, a frame
// descriptor and, for tabs, a text descriptor; drawing a detail fills a figure
// with the fill descriptor's fillers and draws a gradient frame around it
// from the frame descriptor.
//
// Where the code lives (one class, several files):
//   gradient_renderer.cpp        construction, update batching, the tab bitmap
//                                cache, filler preparation, descriptor cloning
//                                and accessors, metadata, pixel format
//   gradient_office2007*.cpp     the built-in theme "Office2007" and its
//                                schemes; ActivateTheme, ActivateColorScheme,
//                                ActivateDefaultTheme, DeactivateTheme
//   gradient_theme_files.cpp     theme files and color-scheme XML
//   gradient_controller.*        the registered renderer, its globals and the
//                                controller component
//   gradient_framed_figure.cpp,  element drawing (DrawElement family,
//   gradient_draw_*.cpp          DrawGradientFramedFigure, DrawSimpleFrame),
//                                text, metrics and colors
//   gradient_glyphs.cpp          DrawArrow ... DrawScrollThumbGripper
//
// Rules the drawing code keeps:
// - The figures, frames and toolbox fillers are shared: every use sets the
//   state it depends on (filler, geometry, border width, anti-aliasing), so a
//   drawing depends only on its element, state, rectangle and scheme. The
//   solid render mode takes its filler from PrepareSolidFiller, which sets
//   color and alpha.
// - Tab cache: a cached tab is drawn once, into the cache bitmap only, and
//   copied to the device context from there, so a hit gives the pixels of a
//   miss; only the pixels captured from the device context (the tab's
//   rectangle) are copied back.
// - Drawing a figure onto a device context with a non-zero viewport origin:
//   offsets are relative to the existing origin and the copy back is clipped
//   to the temporary bitmap.
#pragma once

#include <array>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "fill/frames.h"
#include "platform/gdi/bitmap.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "themes/gradient_types.h"
#include "themes/theme_renderer.h"
#include "xml/xmlintf.h"

namespace kyt {

class TKytThemesControllerBase;
namespace gradient_draw {
class TScratchPool;
}

class TKytBaseGradientThemeRenderer : public TKytThemeRenderer, public TKytGradientThemeDrawEventHolder {
 public:
  // Enabled, 24-bit, cache on, no theme: every descriptor filler is nil until
  // a theme is activated.
  TKytBaseGradientThemeRenderer();
  ~TKytBaseGradientThemeRenderer() override;

  // [SECTION] Slots of TKytThemeRenderer

  bool GetEnabled() override;
  // False deactivates the theme; true activates the active theme again (or
  // the default one when none was active).
  void SetEnabled(bool Value) override;
  TKytString GetActiveThemeName() override;
  TKytString GetActiveColorSchemeName() override;

  bool ActivateColorScheme(const TKytString& AColorScheme, bool ADoApply) override;
  bool ActivateTheme(const TKytString& AFileName, const TKytString& AColorScheme) override;
  // Builds the built-in theme for the named scheme; always true.
  bool ActivateDefaultTheme(const TKytString& AColorScheme, bool aDoApply) override;
  // Frees every descriptor, glyph and arrow filler, empties the cache and
  // disables the renderer.
  void DeactivateTheme() override;

  std::unique_ptr<TKytThemeRenderer> NewInstance() const override;

  // Text, metrics and colors (gradient_draw_*.cpp).
  TRect ContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect) override;
  bool GetThemeBackgroundExtent(HDC DC, TThemedElement Detail, Integer iPartID, Integer iStateID,
                                const TRect& ContentRect, TRect* ExtentRect) override;
  TColor GetThemeColor(TThemedElement AElement, Integer iPartId, Integer iStateId, Integer iPropId) override;
  bool GetThemeFont(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId, Integer iPropId,
                    LOGFONTW* font) override;
  bool GetThemePartSize(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId, TSize& size) override;
  TColor GetThemeSysColor(TThemedElement Detail, Integer ColorID) override;
  Integer GetThemeSysSize(TThemedElement Detail, Integer iSizeId) override;
  bool GetThemeTextExtent(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId, const TKytString& Text,
                          Integer CharCount, Cardinal dwTextFlags, const TRect* BoundingRect,
                          TRect* ExtentRect) override;

  // Element drawing (gradient_draw_*.cpp).
  void DrawElement(HDC DC, TThemedButton Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedButton Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedComboBox Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedComboBox Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedEdit Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedEdit Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedExplorerBar Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedExplorerBar Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedProgress Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedProgress Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedScrollBar Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedScrollBar Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedSpin Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedSpin Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedStatus Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedStatus Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedTab Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedTab Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedToolBar Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedToolBar Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedToolTip Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedToolTip Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedTrackBar Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedTrackBar Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedWindow Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedWindow Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedListview Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedListview Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedHeader Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedHeader Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, TThemedTreeview Detail, const TRect& R) override;
  void DrawElement(HDC DC, TThemedTreeview Detail, const TRect& R, const TRect* ClipRect) override;
  void DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect) override;

  void DrawThemeParentBackground(HWND Wnd, HDC DC, const TRect* ARect) override;
  bool DrawThemeEdge(HDC DC, TThemedElement aElement, Integer iPartId, Integer iStateId, const TRect* pDestRect,
                     UINT uEdge, UINT uFlags, TRect* pContentRect) override;
  bool DrawThemeText(HDC DC, TThemedElement Detail, Integer iPartId, Integer iStateId, const TKytString& Text,
                     Integer CharCount, Cardinal dwTextFlags, Cardinal dwTextFlags2, const TRect& ARect) override;

  // [SECTION] Slots of this class, in order

  // Paints one element from a frame and a fill descriptor into DC (may be
  // null) and/or Bmp (may be nil); aContentsRect receives the area inside
  // the frame.
  virtual void DrawGradientFramedFigure(HDC DC, TBitmap* Bmp, const TRect& aBoundsRect, TRect& aContentsRect,
                                        const TRect* ClipRect, const TKytGradientThemeFrameDescriptor& aFrameD,
                                        const TKytGradientThemeFillDescriptor& aFillD, TKytBaseGradientFrame* aFrame,
                                        TKytFigure* aFigure, TPixelFormat aPixelFormat);
  // Two concentric one-pixel outlines.
  virtual void DrawSimpleFrame(HDC DC, TBitmap* Bmp, const TKytGradientThemeFrameDescriptor& aFrameD,
                               const TRect* ClipRect, TRect& aContentsRect, const TRect& aBoundsRect);
  // Glyphs (gradient_glyphs.cpp); each raises its event first.
  virtual void DrawArrow(HDC DC, const TRect& ARect, TKytDirection ADir, bool aDrawShadow, bool aEnabled);
  virtual void DrawGradientArrow(HDC DC, const TRect& ARect, TKytDirection ADir, TKytThemedButtonState aState);
  virtual void DrawCross(HDC DC, const TRect& ARect, bool aDrawShadow);
  virtual void DrawMinus(HDC DC, const TRect& ARect, TColor aFrameColor, TColor AFillColor1, TColor aFillColor2,
                         TColor aShadowColor, bool aDrawShadow);
  virtual void DrawPlus(HDC DC, const TRect& ARect, TColor aFrameColor, TColor AFillColor1, TColor aFillColor2,
                        TColor aShadowColor, bool aDrawShadow);
  virtual void DrawCheckMark(HDC DC, const TRect& ARect, TThemedButton acb);
  virtual void DrawScrollThumbGripper(HDC DC, const TRect& aRect, TThemedScrollBar Detail);
  // A descriptor changed: unless updates are suppressed the theme becomes
  // custom and modified and, outside an update batch, the cache is emptied
  // and a theme change broadcast.
  virtual void DoUpdateTheme();
  // Turns the source filler's percent geometry, taken over aRect, into
  // absolute geometry on the destination (of the same shape: a clone of the
  // source, or a toolbox instance assigned from it). Nil fillers: nothing.
  virtual void SetFillerParams(TKytFiller* aDestFiller, TKytFiller* aSrcFiller, const TRect& aRect);
  // Theme files (gradient_theme_files.cpp).
  virtual bool SaveColorSchemeToXML(const IKytXmlDocumentPtr& aXmlDoc, const TKytString& aColorScheme);
  virtual bool SaveColorSchemeToStream(TStream& aStream, const TKytString& aColorScheme);
  virtual bool LoadColorSchemeFromXML(const IKytXmlDocumentPtr& aXmlDoc, const TKytString& aColorScheme,
                                      bool aDoApply);
  virtual bool LoadThemeFromStream(TStream& aStream, const TKytString& aColorScheme, bool aDoApply);

  bool LoadThemeFromFile(const TKytString& aFile, const TKytString& aColorScheme, bool aDoApply);
  // The largest theme file LoadThemeFromFile reads, in bytes: a plain file,
  // or the entry of a cabinet, refused from the size the cabinet declares
  // before it is extracted and again while it is written.
  Int64 MaxThemeFileSize() const { return FMaxThemeFileSize; }
  void SetMaxThemeFileSize(Int64 Value) { FMaxThemeFileSize = Value; }
  static constexpr Int64 DefaultMaxThemeFileSize = Int64{64} << 20;

  // [SECTION] Update batching

  // Enters the batch unless updates are suppressed.
  void BeginUpdate();
  // Ends the batch (batches do not nest) and, with aDoApply, broadcasts a
  // theme change; nothing outside a batch.
  void EndUpdate(bool aDoApply);
  bool IsUpdating() const { return FIsUpdating; }
  bool SuppressUpdate() const { return FSuppressUpdate; }
  void SetSuppressUpdate(bool Value) { FSuppressUpdate = Value; }

  // [SECTION] Bitmap cache and pixel format

  bool UseCache() const { return FUseCache; }
  void SetUseCache(bool Value) { FUseCache = Value; }
  void ClearCache();
  // "width.height.element.part.state", the key of a cached drawing.
  static TKytString Signature(const TThemedElementDetails& Details, const TRect& aRect);
  // The cached bitmap of a signature, or nil.
  TBitmap* FindCachedBitmap(const TKytString& aSignature) const;
  // Stores the bitmap under the signature (the cache owns it) and answers it.
  TBitmap* AddCachedBitmap(const TKytString& aSignature, std::unique_ptr<TBitmap> aBitmap);
  Integer CachedBitmapCount() const { return FBmpCache.Count(); }

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Only pf24bit and pf32bit; a change empties the cache and broadcasts a
  // theme change unless updating or suppressed.
  void SetPixelFormat(TPixelFormat Value);

  // [SECTION] Filler preparation

  // Nil for nil. With aCreateNew a clone the caller owns; otherwise the
  // toolbox instance of the same class with the source's properties (owned
  // by the toolbox, overwritten by the next such call).
  TKytFiller* PrepareFillerFrom(TKytFiller* aSrcFiller, bool aCreateNew);
  // For a filler in relative units a new absolute clone over aRect (caller
  // owns); any other filler is answered itself.
  TKytFiller* PrepareFiller(TKytFiller* aSrcFiller, const TRect& aRect);
  // The toolbox solid filler in fixed color 0 and fixed alpha 0 of
  // aMainFiller (of its first item that is not a container, for a container;
  // no color when there is none): the filler of the solid render mode.
  TKytSolidFiller* PrepareSolidFiller(TKytFiller* aMainFiller);
  // Copies a frame descriptor's geometry (all but the render mode) into a
  // rectangular gradient frame; the inner space's own width becomes 0.
  void SetRectFrameParams(TKytGradientRectFrame* aDstFrame, const TKytGradientThemeFrameDescriptor& aParams);
  // Frees the frame's part fillers that are not the descriptor's own (the
  // clones PrepareFiller made) and clears them.
  void FinalizeFrameFillers(TKytBaseGradientFrame* aFrame, const TKytGradientThemeFrameDescriptor& aFrameDescriptor);

  // [SECTION] Descriptors

  // Frees the destination's fillers, then clones the source's into it and
  // copies the parameters. Source and destination must differ.
  static void CloneDescriptor(TKytGradientThemeFillDescriptor& aFldDest, const TKytGradientThemeFillDescriptor& aFldSrc);
  static void CloneDescriptor(TKytGradientThemeFrameDescriptor& aFrdDest,
                              const TKytGradientThemeFrameDescriptor& aFrdSrc);
  // Frees and clears every filler; the parameters stay.
  static void ClearDescriptorFillers(TKytGradientThemeFillDescriptor& aFld);
  static void ClearDescriptorFillers(TKytGradientThemeFrameDescriptor& aFrd);

  // Copies of the records (fillers shared with the renderer). The setters
  // overwrite the record without freeing what it held (the caller stays
  // responsible for those fillers; the renderer takes over the new ones) and
  // call DoUpdateTheme.
  TKytGradientThemeFillDescriptor GetButtonFill(TThemedButton Detail) const { return FButtonFill[Detail]; }
  TKytGradientThemeFrameDescriptor GetButtonFrame(TThemedButton Detail) const { return FButtonFrame[Detail]; }
  TKytGradientThemeFillDescriptor GetToolbarFill(TThemedToolBar Detail) const { return FToolbarFill[Detail]; }
  TKytGradientThemeFrameDescriptor GetToolbarFrame(TThemedToolBar Detail) const { return FToolbarFrame[Detail]; }
  TKytGradientThemeFillDescriptor GetTabFill(TThemedTab Detail) const { return FTabFill[Detail]; }
  TKytGradientThemeFrameDescriptor GetTabFrame(TThemedTab Detail) const { return FTabFrame[Detail]; }
  TKytGradientThemeTextDescriptor GetTabText(TThemedTab Detail) const { return FTabText[Detail]; }
  void SetButtonFill(TThemedButton Detail, const TKytGradientThemeFillDescriptor& Value);
  void SetButtonFrame(TThemedButton Detail, const TKytGradientThemeFrameDescriptor& Value);
  void SetToolbarFill(TThemedToolBar Detail, const TKytGradientThemeFillDescriptor& Value);
  void SetToolbarFrame(TThemedToolBar Detail, const TKytGradientThemeFrameDescriptor& Value);
  void SetTabFill(TThemedTab Detail, const TKytGradientThemeFillDescriptor& Value);
  void SetTabFrame(TThemedTab Detail, const TKytGradientThemeFrameDescriptor& Value);

  // The descriptors of any registered element by detail ordinal; nil when the
  // element has no such table or the ordinal is outside its enumeration.
  TKytGradientThemeFillDescriptor* FillDescriptor(TThemedElement Element, Integer Detail);
  TKytGradientThemeFrameDescriptor* FrameDescriptor(TThemedElement Element, Integer Detail);
  TKytGradientThemeTextDescriptor* TextDescriptor(TThemedElement Element, Integer Detail);

  // Glyph data.
  TColor SimpleArrowColor(bool aEnabled) const { return FSimpleArrowColors[aEnabled]; }
  TColor SimpleArrowShadowColor(bool aEnabled) const { return FSimpleArrowShadowColors[aEnabled]; }
  TKytFiller* GradientArrowFiller(TKytDirection ADir, TKytThemedButtonState aState) const {
    return FGradientArrowFiller[ADir][aState];
  }
  const TKytGradientThemeFillDescriptor& CheckMarkFill(bool aEnabled) const { return FCheckMarkFill[aEnabled]; }
  const TKytGradientThemeFillDescriptor& RadioBtnCheckMarkFill(bool aEnabled) const {
    return FRadioBtnCheckMarkFill[aEnabled];
  }
  const TKytGradientThemeFillDescriptor& MixedMarkFill(bool aEnabled) const { return FMixedMarkFill[aEnabled]; }

  TColor EnabledTextColor() const { return FEnabledTextColor; }
  void SetEnabledTextColor(TColor Value);
  TColor DisabledTextColor() const { return FDisabledTextColor; }
  void SetDisabledTextColor(TColor Value);

  TKytGradientTheme Theme() const { return FTheme; }
  TKytColorScheme ColorScheme() const { return FColorScheme; }
  bool Modified() const { return FModified; }
  const IKytXmlDocumentPtr& XmlDoc() const { return FXmlDoc; }

  // [SECTION] Metadata

  void RegisterMetaData(const TEnumTypeInfo& aElementTypeInfo, TKytThemeElementMetaData* aMetaData);
  TKytThemeDetailMetaData GetMetaData(TThemedElement Element) const { return FMetaData.DetailData[Element]; }
  TKytThemeDetailMetaData MetaData(TThemedElement Element) const { return GetMetaData(Element); }
  const TKytThemeElementMetaData& ElementMetaData() const { return FMetaData; }
  const TStringList& MetaDataPool() const { return FMetaDataPool; }


  // The shared drawing objects, for drawing code and tests.
  TKytGradientRectFrame* RFrame() const { return FRFrame.get(); }
  TKytGradientCircleFrame* CFrame() const { return FCFrame.get(); }
  TKytRoundRectangle* RoundRectangle() const { return FRoundRectangle.get(); }
  TKytCustomCutRectangle* CCRectangle() const { return FCCRectangle.get(); }
  TKytCircle* Circle() const { return FCircle.get(); }
  TKytRoundRectangle* Rectangle() const { return FRectangle.get(); }
  TKytLine* Line1() const { return FLine1.get(); }
  TKytLine* Line2() const { return FLine2.get(); }
  const TStringList& FillerToolBox() const { return FFillerToolBox; }
  // The temporary bitmaps element drawing reuses (gradient_draw_support.cpp).
  gradient_draw::TScratchPool& DrawScratch();

 protected:
  friend class TKytOffice2007Builder;

  // Every fill and frame table of a registered element, by detail.
  template <typename F>
  void ForEachDescriptorTable(F&& aVisit);
  // Clears the references that the shared figures and frame parts keep to
  // fillers about to be freed.
  void ReleaseSharedFillerReferences();

  // Theme-file parts (gradient_theme_files.cpp). Writing appends a "Filler"
  // (with the extra attribute AttrName = AttrValue when a name is given) and
  // nothing for a nil filler; reading answers a new filler the caller owns,
  // or nil for a missing node or a class the toolbox does not hold.
  void WriteFillerToXML(TKytFiller* aFiller, const IKytXmlElementPtr& aNode, const TKytString& AttrName,
                        const TKytString& AttrValue);
  TKytFiller* ReadFillerFromXML(const IKytXmlElementPtr& aNode);
  void WriteFillDescriptorToXML(const TKytGradientThemeFillDescriptor& aFillD, const IKytXmlElementPtr& aNode);
  void ReadFillDescriptorFromXML(TKytGradientThemeFillDescriptor& aFillD, const IKytXmlElementPtr& aNode);
  void WriteFrameDescriptorToXML(const TKytGradientThemeFrameDescriptor& aFrameD, const IKytXmlElementPtr& aNode);
  void ReadFrameDescriptorFromXML(TKytGradientThemeFrameDescriptor& aFrameD, const IKytXmlElementPtr& aNode);
  void WriteTextDescriptorToXML(const TKytGradientThemeTextDescriptor& aTextD, const IKytXmlElementPtr& aNode);
  void ReadTextDescriptorFromXML(TKytGradientThemeTextDescriptor& aTextD, const IKytXmlElementPtr& aNode);

  // Fields in the renderer's declaration order.
  bool FEnabled = true;
  TKytGradientTheme FTheme = gtOffice2007;
  TKytString FThemeName;
  TKytColorScheme FColorScheme = csBlue;
  TKytString FColorSchemeName;
  bool FIsUpdating = false;
  std::array<std::array<TKytFiller*, 4>, 4> FGradientArrowFiller{};  // [TKytDirection][TKytThemedButtonState]
  std::array<TColor, 2> FSimpleArrowColors{};                        // [disabled, enabled]
  std::array<TColor, 2> FSimpleArrowShadowColors{};
  std::array<TKytGradientThemeFillDescriptor, 2> FCheckMarkFill{};
  std::array<TKytGradientThemeFillDescriptor, 2> FRadioBtnCheckMarkFill{};
  std::array<TKytGradientThemeFillDescriptor, 2> FMixedMarkFill{};
  std::array<TKytGradientThemeFillDescriptor, TThemedButtonCount> FButtonFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedButtonCount> FButtonFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedToolBarCount> FToolbarFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedToolBarCount> FToolbarFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedComboBoxCount> FComboboxFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedComboBoxCount> FComboboxFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedEditCount> FEditFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedEditCount> FEditFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedSpinCount> FSpinBtnFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedSpinCount> FSpinBtnFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedScrollBarCount> FScrollBarFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedScrollBarCount> FScrollBarFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedTabCount> FTabFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedTabCount> FTabFrame{};
  std::array<TKytGradientThemeTextDescriptor, TThemedTabCount> FTabText{};
  std::array<TKytGradientThemeFillDescriptor, TThemedProgressCount> FProgressFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedProgressCount> FProgressFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedHeaderCount> FHeaderFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedHeaderCount> FHeaderFrame{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedTreeviewCount> FTreeViewFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedTrackBarCount> FTrackBarFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedTrackBarCount> FTrackBarFrame{};
  std::array<TKytGradientThemeFillDescriptor, TThemedStatusCount> FStatusBarFill{};
  std::array<TKytGradientThemeFrameDescriptor, TThemedStatusCount> FStatusBarFrame{};
  TColor FEnabledTextColor = 0;
  TColor FDisabledTextColor = 0;
  TKytThemeElementMetaData FMetaData;
  TStringList FMetaDataPool;   // element type name -> TKytThemeElementMetaData* (not owned)
  TStringList FFillerToolBox;  // filler class name -> TKytFiller* (owned)
  std::unique_ptr<TKytGradientRectFrame> FRFrame;
  std::unique_ptr<TKytGradientCircleFrame> FCFrame;
  std::unique_ptr<TKytRoundRectangle> FRoundRectangle;
  std::unique_ptr<TKytCustomCutRectangle> FCCRectangle;
  std::unique_ptr<TKytCircle> FCircle;
  std::unique_ptr<TKytRoundRectangle> FRectangle;
  std::unique_ptr<TKytLine> FLine1;
  std::unique_ptr<TKytLine> FLine2;
  TStringList FBmpCache;  // signature -> TBitmap* (owned), sorted
  TPixelFormat FPixelFormat = pf24bit;
  IKytXmlDocumentPtr FXmlDoc;
  Int64 FMaxThemeFileSize = DefaultMaxThemeFileSize;
  bool FModified = false;
  bool FUseCache = true;
  bool FSuppressUpdate = false;
  TKytThemesControllerBase* FController = nullptr;  // declared only; not used

 private:
  // The toolbox by dynamic type, for PrepareFillerFrom without the class name.
  std::vector<std::pair<std::type_index, TKytFiller*>> FToolBoxByType;
  std::shared_ptr<gradient_draw::TScratchPool> FDrawScratch;  // made on first use
};

// True when the debug output since it was last cleared holds a refusal of a
// theme file itself by LoadThemeFromFile (a name it does not read, a cabinet
// without an XML entry, a file it cannot read), not of one of its schemes.
bool KytThemeFileRefused();

template <typename F>
void TKytBaseGradientThemeRenderer::ForEachDescriptorTable(F&& aVisit) {
  for (const TKytThemeDetailMetaData& d : FMetaData.DetailData) {
    const Integer n = d.DetailCount();
    for (Integer i = 0; i < n; ++i) aVisit(d.FillData ? &d.FillData[i] : nullptr, d.FrameData ? &d.FrameData[i] : nullptr);
  }
}

}  // namespace kyt

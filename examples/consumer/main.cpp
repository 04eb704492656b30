// Reads a button description from an XML string, draws the button as a
// rounded rectangle filled with a vertical gradient and writes a PNG:
//   kyt_consumer out.png
#include <cstdio>
#include <exception>
#include <memory>

#include "fill/figures.h"
#include "fill/fillers.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/png.h"
#include "platform/rtl/strings.h"
#include "xml/xmldom.h"

using namespace kyt;

// Exit code 2 means a wrong argument count, 1 an exception from parsing, drawing or saving, whose
// text goes to stderr, and 0 a written picture.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kyt_consumer OUT.png\n");
    return 2;
  }
  try {
    // Colors are 0x00BBGGRR, written as in the pack's theme files.
    IKytXmlDocumentPtr doc = KytCreateXmlDocument();
    // In this byte order $00FBE9D7 has blue 251, green 233 and red 215, a light blue for the top;
    // the $ marks the number as hexadecimal for StrToInt.
    doc->LoadXML(u"<button width='120' height='40' radius='10' top='$00FBE9D7' bottom='$00D29452'/>");
    IKytXmlElementPtr button = doc->DocumentElement();
    const Integer w = StrToInt(button->GetAttr(u"width"));
    const Integer h = StrToInt(button->GetAttr(u"height"));
    const Integer radius = StrToInt(button->GetAttr(u"radius"));

    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    // Eight extra pixels leave a margin of 4 on each side of the shape: a 120 by 40 button gives a
    // 128 by 48 bitmap.
    bmp.SetSize(w + 8, h + 8);
    bmp.Canvas()->Brush()->SetColor(0xFFFFFF);
    bmp.Canvas()->FillRect({0, 0, bmp.Width(), bmp.Height()});

    TKytVerticalGradient filler;
    filler.SetColorCount(2);
    filler.SetFixedColors(0, static_cast<TColor>(StrToInt(button->GetAttr(u"top"))));
    filler.SetFixedColors(1, static_cast<TColor>(StrToInt(button->GetAttr(u"bottom"))));
    // The shape paints through a pointer to the filler, so it is declared after it and destroyed
    // before it.
    TKytCustomCutRectangle shape(&filler);
    shape.Rectangle(4, 4, 4 + w, 4 + h);
    shape.SetCutX(radius);
    shape.SetCutY(radius);
    // The cut sizes above only give the corner's extent; the type chosen here makes it round.
    for (auto corner : {rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRight}) shape.SetCornerCut(corner, ctRound);
    shape.SetBorderWidth(1);
    shape.SetBorderColor(0x8B5A2B);
    shape.Draw(&bmp, pf24bit, false);

    SavePngToFile(bmp, Utf8ToKyt(argv[1]));
    std::printf("kyt_consumer: wrote %s (%d x %d)\n", argv[1], static_cast<int>(bmp.Width()),
                static_cast<int>(bmp.Height()));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kyt_consumer: %s\n", e.what());
    return 1;
  }
}

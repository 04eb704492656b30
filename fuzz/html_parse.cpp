// Fuzzes the HTML caption parser: the markup is parsed and laid out at
// several wrap widths, with and without word wrap, painted into a small
// bitmap, hit-tested and walked with Tab. Every entry of the controls list
// must be an item of the document, and every line must start with a break.
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "html/html_render.h"
#include "platform/gdi/bitmap.h"
#include "platform/rtl/strings.h"
#include "platform/vcl/messages.h"

using namespace kyt;

static void Check(TKytHTMLData& data) {
  std::unordered_set<void*> items;
  TKytBufferNode n;
  TKytList& list = *data.FArray;
  for (list.FirstNode(n); !list.EOFBuffer(n); list.NextNode(n)) items.insert(list.GetItem(n));
  TKytList& controls = *data.FControlsArray;
  for (controls.FirstNode(n); !controls.EOFBuffer(n); controls.NextNode(n))
    if (!items.count(controls.GetItem(n))) abort();
  if (data.Count() > 0 && !data.Item(0)->IsBreak()) abort();
  for (Integer i = 0; i < data.Count(); ++i)
    if (data.Item(i)->FFntCnt < 0) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Large enough for the long hostile captions that must parse in linear
  // time (see html_parse.options for the length the fuzzer makes).
  if (size > 256 * 1024) return 0;
  static TKytHTMLRender* render = new TKytHTMLRender();
  static TBitmap* target = new TBitmap(48, 32);
  const TKytString text = Utf8ToKyt(std::string_view(reinterpret_cast<const char*>(data), size));
  static const Integer kWidths[] = {-5, 0, 1, 37, 300, 100000};
  for (Integer width : kWidths) {
    for (bool wrap : {true, false}) {
      if (!wrap && width != 300) continue;
      render->PrepareText(text, width, wrap);
      Check(*render->Data());
    }
  }
  render->DrawText(target->Canvas(), TPoint{0, 0}, TRect{0, 0, 48, 32}, clNone);
  TKytString href;
  for (Integer y = 0; y < 32; y += 7)
    for (Integer x = 0; x < 48; x += 5) render->IsCursorOverLink(TPoint{x, y}, TPoint{0, 0}, TRect{}, href);
  for (int i = 0; i < 3; ++i) {
    Word key = VK_TAB;
    render->KeyDownTransfer(key, TShiftState());
    key = VK_SPACE;
    render->KeyDownTransfer(key, TShiftState());
  }
  render->LinkRects();
  return 0;
}

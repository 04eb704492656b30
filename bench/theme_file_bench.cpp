// Reading theme files: a mixed filler of N items, the document parsed
// beforehand. Items per second stay the same from 20,000 to 200,000 items
// when the reader walks the children once (a search per index from the
// start made the time grow with the square of N).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/rtl/strings.h"
#include "themes/gradient_renderer.h"
#include "xml/xmldom.h"

namespace {

using namespace kyt;

class TReader : public TKytBaseGradientThemeRenderer {
 public:
  using TKytBaseGradientThemeRenderer::ReadFillerFromXML;
};

void BM_ReadMixedFiller(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = "<Theme><Filler Class='TKytMixedFiller' ItemCount='" + std::to_string(n) + "'>";
  for (int i = 0; i < n; ++i)
    text += "<Item Index='" + std::to_string(i) + "' Weight='9'><Filler Class='TKytSolidFiller'><Color0 Value='" +
            std::to_string(i) + "'/></Filler></Item>";
  text += "</Filler></Theme>";
  IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  doc->LoadXML(Utf8ToKyt(text));
  IKytXmlElementPtr filler = doc->DocumentElement()->FindElement(u"Filler");
  TReader r;
  for (auto _ : state) {
    std::unique_ptr<TKytFiller> f(r.ReadFillerFromXML(filler));
    benchmark::DoNotOptimize(f.get());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadMixedFiller)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

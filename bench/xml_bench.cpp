// Parsing and saving XML: the pack's library against pugixml and libxml2
// (xmlReadMemory) on two generated documents of about 20 MB each:
//   theme - a theme file: many small elements with a few attributes each
//           (color schemes, descriptors, fillers, colors), no text;
//   text  - text-heavy: paragraphs of prose with entities and inline markup.
// Both are written without white space between the elements, so that every
// parser builds the same nodes. Throughput counts input bytes (parse) or
// output bytes (save; the pack's save runs in each of its encodings). "B/node"
// is the peak of heap bytes held while a document is parsed, divided by the
// number of element and text nodes; "RSS_MB" is the peak resident memory
// that parsing the document adds, measured in a child process whose peak is
// reset before it parses. BM_LoadBinary_Kyt reads the same documents saved as
// binary XML; its throughput counts the bytes of the text form, so that it
// compares with BM_Parse_Kyt directly.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <thread>

#include "platform/rtl/streams.h"
#include "xml/xmldom.h"

// [SECTION] Heap accounting

namespace {
bool gCounting = false;
size_t gLive = 0;
size_t gPeak = 0;

void Account(void* p, bool add) {
  if (!gCounting || !p) return;
  const size_t n = malloc_usable_size(p);
  if (add) {
    gLive += n;
    gPeak = std::max(gPeak, gLive);
  } else {
    gLive -= std::min(gLive, n);
  }
}

// Kept out of line: inlined into the replaced operator delete, the free()
// below would look to the compiler like a mismatched deallocation.
[[gnu::noinline]] void* CountingMalloc(size_t n) {
  void* p = std::malloc(n);
  Account(p, true);
  return p;
}
[[gnu::noinline]] void CountingFree(void* p) {
  Account(p, false);
  std::free(p);
}
void* CountingRealloc(void* p, size_t n) {
  Account(p, false);
  void* q = std::realloc(p, n);
  Account(q, true);
  return q;
}
char* CountingStrdup(const char* s) {
  const size_t n = std::strlen(s) + 1;
  char* p = static_cast<char*>(CountingMalloc(n));
  std::memcpy(p, s, n);
  return p;
}
}  // namespace

void* operator new(size_t n) {
  void* p = CountingMalloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { CountingFree(p); }
void operator delete(void* p, size_t) noexcept { CountingFree(p); }
void* operator new(size_t n, std::align_val_t a) {
  void* p = nullptr;
  if (posix_memalign(&p, static_cast<size_t>(a), n ? n : 1) != 0) throw std::bad_alloc();
  Account(p, true);
  return p;
}
void operator delete(void* p, std::align_val_t) noexcept { CountingFree(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { CountingFree(p); }

namespace {

// [SECTION] Documents

std::string ThemeDocument(size_t target) {
  std::mt19937 rng(7);
  const char* classes[] = {"TKytSolidFiller", "TKytVerticalGradient", "TKytHorizontalGradient", "TKytRoundFiller"};
  const char* params[] = {"gflpRenderMode", "gfrpOuterBorderWidth", "gfrpInnerBorderWidth", "gfrpRoundCorner"};
  std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Theme Name=\"Generated\">";
  char buf[256];
  int scheme = 0;
  while (s.size() < target) {
    s += "<ColorScheme Name=\"Scheme" + std::to_string(scheme++) + "\">";
    for (int e = 0; e < 24 && s.size() < target; ++e) {
      s += "<ThemedElement Name=\"te" + std::to_string(e) + "\">";
      for (int d = 0; d < 12; ++d) {
        s += "<Detail Name=\"tbDetail" + std::to_string(d) + "\"><FillDescriptor><Params>";
        for (const char* p : params) {
          std::snprintf(buf, sizeof buf, "<%s Value=\"%u\"/>", p, unsigned(rng() % 8));
          s += buf;
        }
        s += "</Params><Fillers>";
        for (int f = 0; f < 2; ++f) {
          std::snprintf(buf, sizeof buf, "<Filler Class=\"%s\" Part=\"gfpDeco%d\"><BasePoint X=\"%u\" Y=\"%u\"/>",
                        classes[rng() % 4], f, unsigned(rng() % 100), unsigned(rng() % 100));
          s += buf;
          s += "<Colors ColorCount=\"2\">";
          for (int c = 0; c < 2; ++c) {
            std::snprintf(buf, sizeof buf, "<Color%d Value=\"$00%06X\" Alpha=\"%u\"/>", c, unsigned(rng() & 0xFFFFFF),
                          unsigned(rng() % 256));
            s += buf;
          }
          s += "</Colors></Filler>";
        }
        s += "</Fillers></FillDescriptor></Detail>";
      }
      s += "</ThemedElement>";
    }
    s += "</ColorScheme>";
  }
  return s + "</Theme>";
}

std::string TextDocument(size_t target) {
  std::mt19937 rng(11);
  const char* words[] = {"the",  "theme", "color",  "scheme",   "of",     "a",    "ribbon", "gradient",
                         "fill", "each",  "button", "with",     "frame",  "and",  "text",   "when",
                         "from", "file",  "stores", "&amp;",    "&lt;b&gt;", "cabinet", "light", "dark"};
  std::string s = "<?xml version=\"1.0\"?><book title=\"Generated\">";
  int p = 0;
  while (s.size() < target) {
    s += "<p id=\"" + std::to_string(p++) + "\">";
    const int sentences = 3 + static_cast<int>(rng() % 6);
    for (int k = 0; k < sentences; ++k) {
      const int n = 8 + static_cast<int>(rng() % 14);
      for (int i = 0; i < n; ++i) {
        s += words[rng() % 24];
        s += i + 1 < n ? " " : ". ";
      }
      if (rng() % 4 == 0) s += "<em>emphasis</em> ";
    }
    s += "</p>";
  }
  return s + "</book>";
}

constexpr size_t kSize = 20 << 20;

const std::string& Doc(int which) {
  static const std::string theme = ThemeDocument(kSize);
  static const std::string text = TextDocument(kSize);
  return which == 0 ? theme : text;
}

const char* DocName(int which) { return which == 0 ? "theme" : "text"; }

// Element and text nodes of a document, counted once on the pack's tree.
size_t CountNodes(kyt::TKytXmlNode* n) {
  size_t count = 0;
  std::vector<kyt::TKytXmlNode*> work{n};
  while (!work.empty()) {
    kyt::TKytXmlNode* x = work.back();
    work.pop_back();
    if (x->FNodeType == kyt::KYT_ELEMENT_NODE || x->FNodeType == kyt::KYT_TEXT_NODE) ++count;
    if (x->FChilds)
      for (auto* c : x->FChilds->FItems) work.push_back(c);
  }
  return count;
}

size_t NodeCount(int which) {
  static size_t counts[2] = {0, 0};
  if (!counts[which]) {
    kyt::TMemoryStream m;
    m.WriteBuffer(Doc(which).data(), static_cast<kyt::Int64>(Doc(which).size()));
    m.SetPosition(0);
    kyt::IKytXmlDocumentPtr d = kyt::KytCreateXmlDocument();
    d->Load(m);
    counts[which] = CountNodes(kyt::KytXmlNodeOf(kyt::IKytXmlNodePtr(d)));
  }
  return counts[which];
}

// Peak heap bytes held while f parses and then frees a document. It runs
// on a thread of its own, whose small-block pools start empty, with the
// arena chunks kept from earlier runs given back, so that blocks kept from
// earlier runs do not hide the pack's memory.
template <class F>
double PeakBytesPerNode(int which, F f) {
  NodeCount(which);
  std::thread([&] {
    kyt::KytSmallArenaTrim();  // arena chunks kept from earlier runs would hide memory
    gLive = gPeak = 0;
    gCounting = true;
    f();
    gCounting = false;
  }).join();
  return static_cast<double>(gPeak) / static_cast<double>(NodeCount(which));
}

// Kilobytes of a "Name:" line of /proc/self/status.
long StatusKB(const char* aName) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const size_t n = std::strlen(aName);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, aName, n) == 0) kb = std::strtol(line + n, nullptr, 10);
  std::fclose(f);
  return kb;
}

// Megabytes of resident memory that parsing one document adds at its peak,
// measured in a fresh run of this program ("--rss-probe=PEER:DOC"), whose
// peak is reset once the document is in memory.
double PeakRssMB(const char* aPeer, int which) {
  char command[512];
  std::snprintf(command, sizeof command, "/proc/%d/exe --rss-probe=%s:%d", static_cast<int>(getpid()), aPeer, which);
  FILE* p = popen(command, "r");
  if (!p) return -1;
  double mb = -1;
  if (std::fscanf(p, "%lf", &mb) != 1) mb = -1;
  pclose(p);
  return mb;
}

void Report(benchmark::State& state, int which, size_t bytes, double perNode) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["B/node"] = perNode;
  state.counters["nodes"] = static_cast<double>(NodeCount(which));
  state.SetLabel(DocName(which));
}

// [SECTION] Parsing

kyt::TMemoryStream& Stream(int which) {
  static kyt::TMemoryStream streams[2];
  if (streams[which].Size() == 0)
    streams[which].WriteBuffer(Doc(which).data(), static_cast<kyt::Int64>(Doc(which).size()));
  return streams[which];
}

// Loads a document from the whole of m (text or binary XML) and frees it.
void KytLoad(kyt::TMemoryStream& m, const kyt::IKytXmlNameTablePtr& aNames = nullptr) {
  m.SetPosition(0);
  kyt::IKytXmlDocumentPtr d = kyt::KytCreateXmlDocument({}, u"1.0", {}, aNames);
  d->Load(m);
  benchmark::DoNotOptimize(d.get());
}

void KytParse(int which) { KytLoad(Stream(which)); }

void BM_Parse_Kyt(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  Stream(which);
  NodeCount(which);
  for (auto _ : state) KytParse(which);
  Report(state, which, Doc(which).size(), PeakBytesPerNode(which, [&] { KytParse(which); }));
  state.counters["RSS_MB"] = PeakRssMB("kyt", which);
}

kyt::TMemoryStream& BinaryStream(int which) {
  static kyt::TMemoryStream streams[2];
  if (streams[which].Size() == 0) {
    kyt::TMemoryStream& in = Stream(which);
    in.SetPosition(0);
    kyt::IKytXmlDocumentPtr d = kyt::KytCreateXmlDocument();
    d->Load(in);
    d->SaveBinary(streams[which], 0);
  }
  return streams[which];
}

void KytLoadBinary(int which) { KytLoad(BinaryStream(which)); }

void BM_LoadBinary_Kyt(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  BinaryStream(which);
  NodeCount(which);
  for (auto _ : state) KytLoadBinary(which);
  Report(state, which, Doc(which).size(), PeakBytesPerNode(which, [&] { KytLoadBinary(which); }));
  state.counters["bin_MB"] = static_cast<double>(BinaryStream(which).Size()) / (1 << 20);
}

void PugiParse(int which) {
  pugi::xml_document d;
  pugi::xml_parse_result r = d.load_buffer(Doc(which).data(), Doc(which).size());
  if (!r) std::abort();
  benchmark::DoNotOptimize(&d);
}

void BM_Parse_Pugixml(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  NodeCount(which);
  for (auto _ : state) PugiParse(which);
  Report(state, which, Doc(which).size(), PeakBytesPerNode(which, [&] { PugiParse(which); }));
  state.counters["RSS_MB"] = PeakRssMB("pugixml", which);
}

void Libxml2Parse(int which) {
  xmlDocPtr d = xmlReadMemory(Doc(which).data(), static_cast<int>(Doc(which).size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_HUGE);
  if (!d) std::abort();
  xmlFreeDoc(d);
}

void BM_Parse_Libxml2(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  NodeCount(which);
  for (auto _ : state) Libxml2Parse(which);
  Report(state, which, Doc(which).size(), PeakBytesPerNode(which, [&] { Libxml2Parse(which); }));
}

// [SECTION] Hostile documents
//
// Small documents that once cost memory far beyond their size: 1 M
// attributes of one element in 12 MB, 1 M distinct element names in 10 MB,
// one attribute value of 256 MB. "x_input" is the peak of heap bytes held
// while the document is parsed and freed, divided by its size.

std::string HostileDocument(int which) {
  std::string s;
  char buf[32];
  switch (which) {
    case 0:
      s = "<a";
      for (int i = 0; i < 1000000; ++i) {
        std::snprintf(buf, sizeof buf, " a%d=\"1\"", i);
        s += buf;
      }
      return s + "/>";
    case 1:
      s = "<r>";
      for (int i = 0; i < 1000000; ++i) {
        std::snprintf(buf, sizeof buf, "<e%06d/>", i);
        s += buf;
      }
      return s + "</r>";
    default:
      s = "<a v=\"";
      s.append(size_t(256) << 20, 'x');
      return s + "\"/>";
  }
}

const char* HostileName(int which) {
  return which == 0 ? "1 M attributes" : which == 1 ? "1 M element names" : "256 MB attribute";
}

void BM_HostileMemory_Kyt(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  kyt::TMemoryStream m;
  {
    const std::string doc = HostileDocument(which);
    m.WriteBuffer(doc.data(), static_cast<kyt::Int64>(doc.size()));
  }
  // A table of its own each time, so that the names of one run do not stay for the next.
  auto parse = [&] { KytLoad(m, kyt::KytCreateXmlNameTable()); };
  for (auto _ : state) parse();
  size_t peak = 0;
  std::thread([&] {
    kyt::KytSmallArenaTrim();
    gLive = gPeak = 0;
    gCounting = true;
    parse();
    gCounting = false;
    peak = gPeak;
  }).join();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * m.Size());
  state.counters["x_input"] = static_cast<double>(peak) / static_cast<double>(m.Size());
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  state.SetLabel(HostileName(which));
}

// [SECTION] Saving

void BM_Save_Kyt(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  kyt::TMemoryStream& in = Stream(which);
  in.SetPosition(0);
  kyt::IKytXmlDocumentPtr d = kyt::KytCreateXmlDocument();
  d->Load(in);
  d->set_PreserveWhiteSpace(true);  // compact, as the peers write
  // Second argument: the mark kind, which selects the encoding of the bytes.
  const auto bom = static_cast<kyt::TKytBOM>(state.range(1));
  static_cast<kyt::TKytXmlDocument*>(kyt::KytXmlNodeOf(kyt::IKytXmlNodePtr(d)))->FBOM = bom;
  size_t bytes = 0;
  for (auto _ : state) {
    kyt::TMemoryStream out;
    d->Save(out);
    bytes = static_cast<size_t>(out.Size());
    benchmark::DoNotOptimize(out.Memory());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.SetLabel(std::string(DocName(which)) +
                 (bom == kyt::bomUTF8 ? " utf-8" : bom == kyt::bomUTF16LE ? " utf-16 (output bytes)" : " ansi"));
}

struct TStringWriter : pugi::xml_writer {
  std::string Data;
  void write(const void* data, size_t size) override { Data.append(static_cast<const char*>(data), size); }
};

void BM_Save_Pugixml(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  pugi::xml_document d;
  d.load_buffer(Doc(which).data(), Doc(which).size());
  size_t bytes = 0;
  for (auto _ : state) {
    TStringWriter w;
    d.save(w, "", pugi::format_raw);
    bytes = w.Data.size();
    benchmark::DoNotOptimize(w.Data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.SetLabel(DocName(which));
}

void BM_Save_Libxml2(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  xmlDocPtr d = xmlReadMemory(Doc(which).data(), static_cast<int>(Doc(which).size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_HUGE);
  size_t bytes = 0;
  for (auto _ : state) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemory(d, &out, &size);
    bytes = static_cast<size_t>(size);
    xmlFree(out);
  }
  xmlFreeDoc(d);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.SetLabel(DocName(which));
}

struct TPeerSetup {
  TPeerSetup() {
    xmlMemSetup(CountingFree, CountingMalloc, CountingRealloc, CountingStrdup);
    xmlInitParser();
    pugi::set_memory_management_functions(CountingMalloc, CountingFree);
  }
} gPeerSetup;

}  // namespace

BENCHMARK(BM_Parse_Kyt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Libxml2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary_Kyt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileMemory_Kyt)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Kyt)
    ->ArgsProduct({{0, 1}, {kyt::bomNone, kyt::bomUTF8, kyt::bomUTF16LE}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Libxml2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

namespace {
// The probe of PeakRssMB: prints the megabytes that one parse adds.
int RssProbe(const char* anArg) {
  const std::string arg(anArg);
  const size_t colon = arg.find(':');
  if (colon == std::string::npos) return 2;
  const std::string peer = arg.substr(0, colon);
  const int which = std::atoi(arg.c_str() + colon + 1) != 0 ? 1 : 0;
  Doc(which);
  if (peer == "kyt") Stream(which);
  malloc_trim(0);
  FILE* c = std::fopen("/proc/self/clear_refs", "w");
  if (!c) return 1;
  std::fputs("5", c);
  std::fclose(c);
  const long before = StatusKB("VmHWM:");
  if (peer == "kyt")
    KytParse(which);
  else
    PugiParse(which);
  std::printf("%.3f\n", static_cast<double>(StatusKB("VmHWM:") - before) / 1024.0);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--rss-probe=", 12) == 0) return RssProbe(argv[1] + 12);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

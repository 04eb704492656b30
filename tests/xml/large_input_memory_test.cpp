// Documents that are small for what they once cost: the heap a loaded
// document holds stays a small multiple of its text. (xml_bench's
// BM_HostileMemory_Kyt rows give the peak while parsing as well.)
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <string>

#include "platform/rtl/variants.h"
#include "xmltest_util.h"

#if defined(__SANITIZE_ADDRESS__)
#define KYT_TEST_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KYT_TEST_PLAIN_HEAP 1
#endif
#endif

namespace kyt {
namespace {

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

struct TLargeCase {
  const char* Name;
  std::string (*Make)();
  double MaxTimesInput;  // heap the loaded document holds, per byte of its text
};

// aHead, then aFormat filled with 0, 1, ... 999999, then aTail.
std::string Million(const char* aHead, const char* aFormat, const char* aTail) {
  std::string s = aHead;
  char buf[32];
  for (int i = 0; i < 1000000; ++i) {
    std::snprintf(buf, sizeof buf, aFormat, i);
    s += buf;
  }
  return s + aTail;
}

std::string ManyAttributes() { return Million("<a", " a%d=\"1\"", "/>"); }
std::string ManyElementNames() { return Million("<r>", "<e%06d/>", "</r>"); }
std::string HugeValue() { return "<a v=\"" + std::string(size_t(64) << 20, 'x') + "\"/>"; }

TEST(XmlMemory, LoadedDocumentsHoldASmallMultipleOfTheirText) {
#ifdef KYT_TEST_PLAIN_HEAP
  GTEST_SKIP() << "the sanitizer's heap counts differently";
#endif
  // Values are wide text, two bytes a character: 2 is the floor for the last.
  const TLargeCase cases[] = {
      {"1 M attributes of one element", &ManyAttributes, 10},
      {"1 M distinct element names", &ManyElementNames, 20},
      {"one attribute of 64 MB", &HugeValue, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream m;
    {
      const std::string text = c.Make();
      m.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
    }
    m.SetPosition(0);
    KytSmallArenaTrim();
    const size_t before = HeapInUse();
    IKytXmlDocumentPtr d = KytCreateXmlDocument({}, u"1.0", {}, KytCreateXmlNameTable());
    d->Load(m);
    const double held = static_cast<double>(HeapInUse() - before) / static_cast<double>(m.Size());
    EXPECT_LE(held, c.MaxTimesInput);
    EXPECT_EQ(d->DocumentElement()->NodeName(), c.Make == &ManyElementNames ? u"r" : u"a");
  }
}

}  // namespace
}  // namespace kyt

// Named resources embedded by the build, lookup, streams and the
// executable's path.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/rtl/files.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/strings.h"

namespace kyt {
namespace {

// Copies by length, so zero bytes in binary data survive.
std::string AsText(const std::vector<Byte>& b) { return std::string(b.begin(), b.end()); }

TEST(Resources, EmbeddedFilesAreFoundByNameAndTypeAndDecodedOnce) {
  const TResource* r = FindResource(u"generated_sample");  // any case, RT_RCDATA
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Name(), u"GENERATED_SAMPLE");
  EXPECT_EQ(r->Type(), RT_RCDATA);
  const std::vector<Byte>& data = r->Data();
  EXPECT_EQ(r->Size(), data.size());
  std::string text = AsText(data);
  // The first line is 31 characters with its break, so 33 also takes in the start of the second.
  EXPECT_EQ(text.substr(0, 33), "line 1 of the generated sample\nli");
  EXPECT_NE(text.find("line 200 of the generated sample\n"), std::string::npos);
  EXPECT_EQ(&r->Data(), &data);  // cached, not decoded again
  EXPECT_EQ(FindResource(u"GENERATED_SAMPLE", RT_BITMAP), nullptr);  // the type is part of the key
  EXPECT_EQ(FindResource(u"MISSING"), nullptr);

  // A binary file of the sources, byte for byte.
  const TResource* cab = FindResource(u"cab.truncated", RT_HTML);
  ASSERT_NE(cab, nullptr);
  // An unset or empty variable falls back to a path relative to the working directory.
  const char* root = std::getenv("KYT_TEST_DATA");
  std::ifstream in(std::string(root && *root ? root : "../data") + "/archive/truncated_header.cab", std::ios::binary);
  std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as an empty string; checking the size first stops the test
  // here with a clear cause.
  ASSERT_EQ(original.size(), 40u);
  EXPECT_EQ(AsText(cab->Data()), original);
  const std::vector<TKytString> html = ResourceNames(RT_HTML);
  ASSERT_EQ(html.size(), 1u);
  // The listing keeps the name's registered spelling, although the lookup above matched it in
  // lower case.
  EXPECT_EQ(html[0], u"Cab.Truncated");
}

TEST(Resources, StreamReadsTheDataAndRefusesWriting) {
  TResourceStream s(u"GENERATED_SAMPLE");
  EXPECT_EQ(s.Size(), static_cast<Int64>(FindResource(u"GENERATED_SAMPLE")->Size()));
  char head[6] = {};
  s.ReadBuffer(head, 5);
  EXPECT_STREQ(head, "line ");
  // Seven bytes are left from here, so the request for 100 comes back short and the eighth byte of
  // tail stays zero as the terminator.
  s.SetPosition(s.Size() - 7);
  char tail[8] = {};
  EXPECT_EQ(s.Read(tail, 100), 7);
  EXPECT_STREQ(tail, "sample\n");
  EXPECT_THROW(s.Write("x", 1), EWriteError);
  try {
    TResourceStream missing(u"NOPE", RT_BITMAP);
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), u"Resource NOPE not found");
  }
}

TEST(Resources, RunTimeRegistrationReplacesAndDamagedDataIsReported) {
  RegisterResourceBytes(u"RUNTIME", RT_RCDATA, {1, 2, 3});
  const TResource* first = FindResource(u"RUNTIME");
  ASSERT_NE(first, nullptr);
  // Differs from the first name only in case, so it replaces that entry instead of adding one.
  RegisterResourceBytes(u"runtime", RT_RCDATA, {4, 5});
  const TResource* second = FindResource(u"RUNTIME");
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Data(), (std::vector<Byte>{4, 5}));
  EXPECT_EQ(first->Data(), (std::vector<Byte>{1, 2, 3}));  // still valid for whoever holds it

  // Compressed data whose recorded size does not match, and data that is
  // not zlib at all.
  static const Byte kText[] = "hello hello hello hello";
  // The registrations below pass plain pointers; static storage keeps the bytes valid after the
  // test returns.
  static Byte packed[64];
  // Goes into compress2 as the room available and comes out as the packed length, which the
  // registrations below use.
  uLongf n = sizeof packed;
  // sizeof counts the terminating zero, so the true size is 24, and the table below claims 25 for
  // SHORT and 23 for LONG.
  ASSERT_EQ(compress2(packed, &n, kText, sizeof kText, 9), Z_OK);
  static const Byte kGarbage[] = {0x12, 0x34, 0x56};
  const struct {
    const char16_t* name;
    const Byte* data;
    size_t size, raw;
  } damaged[] = {{u"SHORT", packed, n, sizeof kText + 1}, {u"LONG", packed, n, sizeof kText - 1},
                 {u"GARBAGE", kGarbage, sizeof kGarbage, 3}};
  for (const auto& d : damaged) {
    // Stands outside the try block: a damaged entry has to register without complaint and raise
    // only when it is looked up and read.
    RegisterResource(d.name, RT_RCDATA, d.data, d.size, d.raw);
    try {
      FindResource(d.name)->Data();
      ADD_FAILURE() << KytToUtf8(d.name);
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), Format(u"Resource %s is damaged", {TKytString(d.name)}));
    }
  }
  // The same packed bytes with the right size decode, so the failures above come from the recorded
  // size alone.
  RegisterResource(u"GOOD", RT_RCDATA, packed, n, sizeof kText);
  EXPECT_EQ(FindResource(u"GOOD")->Data().size(), sizeof kText);
}

TEST(Files, ExecutablePathNamesThisProgram) {
  TKytString exe = ExecutableFileName();
  EXPECT_EQ(ExtractFileName(exe), u"rtl_tests");
  // The directory must end with its delimiter for this joining to give the full path.
  EXPECT_EQ(ExecutableDirectory() + u"rtl_tests", exe);
  EXPECT_TRUE(FileExists(exe));
}

}  // namespace
}  // namespace kyt

/*
 * Checks memory and file streams at their edges, where Read may come back short but ReadBuffer
 * raises, and then how paths are taken apart.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace kyt {
namespace {

TEST(TMemoryStream, ShortReadRaisesStreamReadError) {
  TMemoryStream m;
  m.WriteValue<Integer>(0x01020304);
  EXPECT_EQ(m.Size(), 4);
  m.SetPosition(0);
  EXPECT_EQ(m.ReadValue<Integer>(), 0x01020304);
  Byte b;
  EXPECT_EQ(m.Read(&b, 1), 0);  // at the end
  try {
    m.ReadBuffer(&b, 1);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), u"Stream read error");
  }
  // Moving past the end leaves the size at 4; the write then puts its byte at 10, making the size
  // 11 and bytes 4 to 9 zero.
  m.Seek(10, TSeekOrigin::soBeginning);
  m.WriteValue<Byte>(9);  // writing past the end grows with zeros
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Bytes()[5], 0);
}

TEST(TFileStream, CreatesReadsAndReportsMissingFiles) {
  TKytString name = GetTempPath() + u"kyt_rtl_stream_test.bin";
  {
    // The block closes the file before it is opened again for reading.
    TFileStream f(name, fmCreate);
    f.WriteBuffer("abcdef", 6);
  }
  {
    TFileStream f(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(f.Size(), 6);
    char buf[4] = {};
    f.Seek(2, TSeekOrigin::soBeginning);
    f.ReadBuffer(buf, 3);
    EXPECT_STREQ(buf, "cde");
    // The position is 5 of 6, so one byte is left and two cannot be read.
    EXPECT_THROW(f.ReadBuffer(buf, 2), EReadError);
  }
  EXPECT_TRUE(DeleteFile(name));
  EXPECT_FALSE(FileExists(name));
  EXPECT_THROW(TFileStream(name, fmOpenRead), EFOpenError);
}

TEST(Files, PathPieces) {
  EXPECT_EQ(ExtractFilePath(u"/a/b/c.xml"), u"/a/b/");
  EXPECT_EQ(ExtractFileName(u"/a/b/c.xml"), u"c.xml");
  // The dot belongs to the folder, so the file has no extension.
  EXPECT_EQ(ExtractFileExt(u"/a.b/c"), u"");
  EXPECT_EQ(ChangeFileExt(u"c.xml", u".cab"), u"c.cab");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/x"), u"/x/");
  EXPECT_EQ(GetTempPath().back(), u'/');
}

}  // namespace
}  // namespace kyt

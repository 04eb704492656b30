/*
 * Checks that an atomic save either replaces the target completely or leaves it as it was. The
 * tests hand KytSaveFileAtomically a callback that fills a stream, then compare the target's text
 * and the folder's listing, where a leftover temporary file would show up as an extra name. The
 * last test reaches the same guarantee through TMemoryStream::SaveToFile on a tiny disk with no
 * space left.
 */
#include "platform/rtl/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/rtl/small_tmpfs.h"

namespace kyt {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and closed
// before the caller goes on.
void WriteAll(const std::string& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }

std::set<std::string> Names(const std::string& aDir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(aDir)) names.insert(e.path().filename().string());
  return names;
}

struct TempDir {
  std::string Path;
  TempDir() {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/kyt-atomic-XXXXXX";
    Path = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(Path); }
};

void WriteText(TStream& aStream, const std::string& aText) {
  aStream.WriteBuffer(aText.data(), static_cast<Int64>(aText.size()));
}

TEST(AtomicFile, ReplacesTheFileOnlyWhenItIsComplete) {
  TempDir dir;
  const std::string file = dir.Path + "/theme.xml";
  WriteAll(file, "old contents");
  ::chmod(file.c_str(), 0640);

  // A writer that fails half way leaves the old file and nothing else.
  EXPECT_THROW(KytSaveFileAtomically(Utf8ToKyt(file),
                                     [](TStream& s) {
                                       // Some bytes are already written when the exception comes,
                                       // so writing straight into the target would have lost the
                                       // old text.
                                       WriteText(s, "new, but");
                                       throw EWriteError("Stream write error");
                                     }),
               EWriteError);
  EXPECT_EQ(ReadAll(file), "old contents");
  EXPECT_EQ(Names(dir.Path), std::set<std::string>{"theme.xml"});

  KytSaveFileAtomically(Utf8ToKyt(file), [](TStream& s) { WriteText(s, "new"); });
  EXPECT_EQ(ReadAll(file), "new");
  EXPECT_EQ(Names(dir.Path), std::set<std::string>{"theme.xml"});
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions
}

TEST(AtomicFile, WritesThroughALinkAndFailsWhereOpeningWould) {
  TempDir dir;
  WriteAll(dir.Path + "/real.xml", "old");
  fs::create_symlink(dir.Path + "/real.xml", dir.Path + "/link.xml");
  KytSaveFileAtomically(Utf8ToKyt(dir.Path + "/link.xml"), [](TStream& s) { WriteText(s, "new"); });
  // A rename onto the link's own path would turn it into a plain file and leave "old" in real.xml.
  EXPECT_TRUE(fs::is_symlink(dir.Path + "/link.xml"));
  EXPECT_EQ(ReadAll(dir.Path + "/real.xml"), "new");
  EXPECT_EQ(Names(dir.Path), (std::set<std::string>{"link.xml", "real.xml"}));

  fs::create_directory(dir.Path + "/folder");
  struct Case {
    std::string Name;
    const char* Reason;
  } cases[] = {
      {dir.Path + "/missing/x.xml", "No such file or directory"},
      {dir.Path + "/folder", "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Shows that an impossible target is reported before the callback is ever run.
    bool wrote = false;
    try {
      KytSaveFileAtomically(Utf8ToKyt(c.Name), [&](TStream&) { wrote = true; });
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(KytToUtf8(e.Message()), "Cannot create file \"" + c.Name + "\". " + c.Reason);
    }
    EXPECT_FALSE(wrote);
  }
}

TEST(AtomicFile, AFullDiskKeepsTheOldFile) {
  test::TSmallTmpfs disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const std::string file = disk.Path("data.bin");
  WriteAll(file, "the old file");
  disk.Fill();
  TMemoryStream big;
  const std::string block(4096, 'x');
  // 64 blocks of 4096 bytes make 262144, four times the whole 65536-byte disk, so the save could
  // not fit even without the filler.
  for (int i = 0; i < 64; ++i) WriteText(big, block);
  EXPECT_THROW(big.SaveToFile(Utf8ToKyt(file)), EWriteError);
  EXPECT_EQ(ReadAll(file), "the old file");
  // Fill made .filler itself; a third name would be an abandoned partial file.
  EXPECT_EQ(Names(disk.Dir()), (std::set<std::string>{".filler", "data.bin"}));
}

}  // namespace
}  // namespace kyt

// Cabinets: the input is written to a temporary file, listed and extracted
// into a scratch folder. Listing and extraction answer or raise the cabinet
// error, never crash, and never write outside the scratch folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "archive/cabinet.h"
#include "platform/rtl/strings.h"

using namespace kyt;
namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path root;
  Scratch() {
    root = fs::temp_directory_path() / ("kyt-fuzz-cab-" + std::to_string(::getpid()));
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static Scratch scratch;
  const fs::path cab = scratch.root / "input.cab";
  const fs::path out = scratch.root / "out" / "inner";
  if (std::FILE* f = std::fopen(cab.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const AnsiString name = KytToAnsi(Utf8ToKyt(cab.string()));
  try {
    TStringList list;
    KytCabGetFileList(name, &list);
    TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
    c->SetFileName(Utf8ToKyt(cab.string()));
    c->SetDestinationPath(KytToAnsi(Utf8ToKyt(out.string())));
    c->DoDeCompress(TKytCabDeCompress::kCabExtractAll);
  } catch (const EKytCabError&) {
  }
  // Nothing may appear beside the input and the destination.
  for (const auto& e : fs::directory_iterator(scratch.root))
    if (e.path() != cab && e.path() != scratch.root / "out") __builtin_trap();
  if (fs::exists(scratch.root / "out"))
    for (const auto& e : fs::directory_iterator(scratch.root / "out"))
      if (e.path() != out) __builtin_trap();
  std::error_code ec;
  fs::remove_all(scratch.root / "out", ec);
  return 0;
}

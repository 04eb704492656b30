// Test helper: cabinets built byte by byte, for what the gcab tool cannot
// make (names with control characters, '\' or '/' as given, names marked
// UTF-8 or not, repeated names, sizes of 2 GiB and more). One folder of
// uncompressed data blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyt::test {

struct RawCabFile {
  std::string Name;  // stored as given
  std::string Data;
  bool Utf8 = false;          // the name is marked UTF-8
  std::uint32_t Size = 0;     // stored size when Data is not all (listing only)
  bool SizeOnly = false;      // store Size instead of the data's length
};

inline std::string BuildCab(const std::vector<RawCabFile>& files) {
  auto u16 = [](std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  auto u32 = [&](std::string& s, std::uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  std::string entries, data;
  std::uint32_t offset = 0;
  for (const RawCabFile& f : files) {
    u32(entries, f.SizeOnly ? f.Size : static_cast<std::uint32_t>(f.Data.size()));
    u32(entries, offset);
    u16(entries, 0);       // folder 0
    u16(entries, 0x5021);  // 2020-01-01
    u16(entries, 0);       // 00:00:00
    u16(entries, 0x20 | (f.Utf8 ? 0x80 : 0));
    entries += f.Name;
    entries.push_back('\0');
    data += f.Data;
    offset += static_cast<std::uint32_t>(f.Data.size());
  }
  std::string blocks;
  unsigned count = 0;
  for (size_t at = 0; at < data.size() || (count == 0 && data.empty()); at += 32768) {
    const std::string chunk = data.substr(at, 32768);
    u32(blocks, 0);  // no checksum
    u16(blocks, static_cast<unsigned>(chunk.size()));
    u16(blocks, static_cast<unsigned>(chunk.size()));
    blocks += chunk;
    ++count;
    if (data.empty()) break;
  }
  const std::uint32_t header = 36, folder = 8;
  const std::uint32_t total = header + folder + static_cast<std::uint32_t>(entries.size() + blocks.size());
  std::string cab = "MSCF";
  u32(cab, 0);
  u32(cab, total);
  u32(cab, 0);
  u32(cab, header + folder);  // first file entry
  u32(cab, 0);
  cab.push_back(3);  // version 1.3
  cab.push_back(1);
  u16(cab, 1);  // folders
  u16(cab, static_cast<unsigned>(files.size()));
  u16(cab, 0);  // flags
  u16(cab, 0);  // set id
  u16(cab, 0);  // number in the set
  u32(cab, header + folder + static_cast<std::uint32_t>(entries.size()));  // first data block
  u16(cab, count);
  u16(cab, 0);  // no compression
  return cab + entries + blocks;
}

}  // namespace kyt::test

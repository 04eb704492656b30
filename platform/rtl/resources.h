// Named resources: binary data compiled into the program (stock bitmaps,
// icons, images of image lists), found by name and type.
//
// The build embeds files with the CMake function kyt_add_resources
// (cmake/KytResources.cmake), which stores each file zlib-compressed in a
// generated source file of the program that registers it here before main
// runs:
//
//   kyt_add_resources(my_program RIBBON_LUNA ${CMAKE_CURRENT_BINARY_DIR}/luna.raw)
//   kyt_add_resources(my_tests TYPE 2 TESTBMP images/test.bmp)
//
// Lookup decompresses a resource the first time its data is asked for and
// keeps the bytes for later calls. Names compare without case; types are the
// platform's numeric resource types (RT_RCDATA unless said otherwise).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace kyt {

KYT_DECLARE_EXCEPTION(EResNotFound, Exception);

enum : Integer {
  RT_CURSOR = 1,
  RT_BITMAP = 2,
  RT_ICON = 3,
  RT_MENU = 4,
  RT_DIALOG = 5,
  RT_STRING = 6,
  RT_FONTDIR = 7,
  RT_FONT = 8,
  RT_ACCELERATOR = 9,
  RT_RCDATA = 10,
  RT_MESSAGETABLE = 11,
  RT_GROUP_CURSOR = 12,
  RT_GROUP_ICON = 14,
  RT_VERSION = 16,
  RT_HTML = 23,
  RT_MANIFEST = 24,
};

class TResource {
 public:
  TResource(TKytString Name, Integer Type, const Byte* Compressed, size_t CompressedSize, size_t Size);
  TResource(TKytString Name, Integer Type, std::vector<Byte> Data);
  const TKytString& Name() const { return FName; }
  Integer Type() const { return FType; }
  // The size of the data (decompressed).
  size_t Size() const { return FSize; }
  // The data, decompressed at the first call. EReadError
  // "Resource %s is damaged" when the stored data does not decompress to
  // its recorded size.
  const std::vector<Byte>& Data() const;

 private:
  TKytString FName;
  Integer FType;
  const Byte* FCompressed;  // static data of the program
  size_t FCompressedSize;
  size_t FSize;
  mutable std::vector<Byte> FData;
  mutable bool FDecoded = false;
};

// Registers static zlib-compressed data (not copied; it must live as long
// as the program), or bytes made at run time (copied). A later registration
// of the same name and type replaces the earlier one for lookups; pointers
// to the replaced resource stay valid.
void RegisterResource(const TKytString& Name, Integer Type, const Byte* Compressed, size_t CompressedSize,
                      size_t Size);
void RegisterResourceBytes(const TKytString& Name, Integer Type, std::vector<Byte> Data);
// nullptr when no resource of that name and type is registered.
const TResource* FindResource(const TKytString& Name, Integer Type = RT_RCDATA);
// Names of the registered resources of a type, in registration order.
std::vector<TKytString> ResourceNames(Integer Type);

// Registers a resource when constructed: the generated sources hold one per
// embedded file.
class TResourceRegistration {
 public:
  TResourceRegistration(const char16_t* Name, Integer Type, const unsigned char* Compressed, size_t CompressedSize,
                        size_t Size);
};

// A read-only stream over a resource's data. EResNotFound
// "Resource %s not found" when there is no such resource; writing raises
// EWriteError "Stream write error".
class TResourceStream : public TStream {
 public:
  TResourceStream(const TKytString& ResName, Integer ResType = RT_RCDATA);
  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return static_cast<Int64>(FData->size()); }
  void SetSize(Int64 newSize) override;
  const Byte* Memory() const { return FData->data(); }

 private:
  const std::vector<Byte>* FData;
  Int64 FPosition = 0;
};

}  // namespace kyt

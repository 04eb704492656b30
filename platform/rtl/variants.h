// Variant: a tagged value whose tag is one of the platform's variant type
// codes, with the platform's conversions between the kinds. Text, 8-bit text
// and byte arrays share one immutable, reference-counted block, so copying a
// variant never copies its characters. Also here: the date-time value of
// varDate and the locale's decimal separator that the conversions honour.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

namespace kyt {

using TVarType = Word;

// The platform's variant type codes.
enum : TVarType {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varUnknown = 0x000D,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varUInt64 = 0x0015,
  varString = 0x0100,
  varUString = 0x0102,
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
  varByRef = 0x4000,
};

// Conversion between variant kinds that cannot be done.
KYT_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

// The part of the locale that the conversions read. This platform's locale
// uses '.'; tests switch it to check locale-independent code.
struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
};
extern TFormatSettings FormatSettings;

// [SECTION] Small blocks
//
// Variants, and the XML library's nodes, keep many small heap blocks whose
// malloc and free dominate the time of building and freeing a tree. Blocks
// up to 2 KB come from per-thread free lists carved out of 256 KB
// chunks that are kept for the life of the program; larger ones go to the
// ordinary heap. Builds with AddressSanitizer use the ordinary heap for all
// of them, so that every block stays checked.
//
// Builds with AddressSanitizer are told by KYT_PLAIN_HEAP.
#if defined(__SANITIZE_ADDRESS__)
#define KYT_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KYT_PLAIN_HEAP 1
#endif
#endif
struct TKytSmallArena;
namespace small_block_detail {
inline constexpr size_t kSmallMax = 2048;
inline constexpr size_t kGranuleShift = 4;       // blocks of a thread's pool: multiples of 16 bytes
inline constexpr size_t kArenaGranuleShift = 3;  // an arena's: multiples of 8 bytes
inline constexpr size_t kClasses = (kSmallMax >> kArenaGranuleShift) + 1;
struct TPool {
  void* Free[kClasses] = {};  // free blocks by size class
  char* Cur = nullptr;        // bump range of the newest chunk
  char* End = nullptr;
  size_t Shift = kGranuleShift;
};
// What taking a block from an arena touches, so that it can be done inline.
struct TArenaFront {
  TPool Pool;
  size_t Live = 0;  // blocks allocated and not yet freed
};
// The arena of the scope open on this thread, if any.
extern constinit thread_local TArenaFront* gArenaFront;
void* SmallAllocSlow(size_t aSize);
// Chunks are aligned to their largest size, so that the head of the chunk
// a small block lies in is found from the block's address.
inline constexpr size_t kChunkAlign = 256 * 1024;
bool InSmallArenaChecked(const void* aBlock, size_t aSize, const TKytSmallArena* anArena) noexcept;
}  // namespace small_block_detail

inline void* KytSmallAlloc(size_t size) {
#if !defined(KYT_PLAIN_HEAP)
  // The common case of a load: a block from the open arena's free list or
  // from the rest of its newest chunk.
  using namespace small_block_detail;
  if (TArenaFront* a = gArenaFront; a && size <= kSmallMax) {
    const size_t c = size ? (size + (size_t(1) << kArenaGranuleShift) - 1) >> kArenaGranuleShift : 1;
    TPool& p = a->Pool;
    if (void* r = p.Free[c]) {
      p.Free[c] = *static_cast<void**>(r);
      ++a->Live;
      return r;
    }
    const size_t bytes = c << kArenaGranuleShift;
    if (static_cast<size_t>(p.End - p.Cur) >= bytes) {
      char* r = p.Cur;
      p.Cur += bytes;
      ++a->Live;
      return r;
    }
  }
#endif
  return small_block_detail::SmallAllocSlow(size);
}
// size must be the size the block was asked for.
void KytSmallFree(void* block, size_t size) noexcept;

// An arena: a pool of small blocks of its own for one owner (an XML
// document) whose many blocks are given up together. While a scope is open
// on a thread, that thread's small blocks come from the arena; a block is
// freed into the pool it came from, whichever scope is open. The owner
// releases the arena when it goes: it is freed at once when none of its
// blocks is live any more, else when the last of them is freed, so that
// blocks still in use elsewhere keep working. An owner that has found every
// live block itself may drop the arena instead, which frees all its blocks
// without visiting them. Blocks larger than the small-block limit never
// come from an arena.
TKytSmallArena* KytNewSmallArena();
void KytReleaseSmallArena(TKytSmallArena* anArena) noexcept;
void KytDropSmallArena(TKytSmallArena* anArena) noexcept;
// Blocks of the arena that are allocated and not yet freed.
size_t KytSmallArenaLiveBlocks(const TKytSmallArena* anArena) noexcept;
// True when the block (of the size it was asked for) came from anArena.
inline bool KytInSmallArena(const void* aBlock, size_t aSize, const TKytSmallArena* anArena) noexcept {
#if !defined(KYT_PLAIN_HEAP)
  // A small block's chunk starts with the arena it belongs to.
  using namespace small_block_detail;
  if (!aBlock || !anArena || aSize > kSmallMax) return false;
  const uintptr_t chunk = reinterpret_cast<uintptr_t>(aBlock) & ~(kChunkAlign - 1);
  return *reinterpret_cast<TKytSmallArena* const*>(chunk) == anArena;
#else
  return small_block_detail::InSmallArenaChecked(aBlock, aSize, anArena);
#endif
}
// True once the payload block of a variant that came from the arena was
// shared with a copy of the variant (it may have been let go since): until
// then each such block has one holder, and a walk over the owner's values
// need not read their blocks to learn it.
bool KytSmallArenaBlocksShared(const TKytSmallArena* anArena) noexcept;
// Arenas that exist (created and not yet freed), for tests.
size_t KytSmallArenaCount() noexcept;
// Chunks that freed arenas leave are kept for later arenas (up to 64 MB);
// this gives them back to the heap.
void KytSmallArenaTrim() noexcept;

class TKytSmallArenaScope {
 public:
  explicit TKytSmallArenaScope(TKytSmallArena* anArena) noexcept;
  ~TKytSmallArenaScope();
  TKytSmallArenaScope(const TKytSmallArenaScope&) = delete;
  TKytSmallArenaScope& operator=(const TKytSmallArenaScope&) = delete;

 private:
  TKytSmallArena* FPrevious;
};

template <class T>
struct TKytSmallAllocator {
  using value_type = T;
  TKytSmallAllocator() noexcept = default;
  template <class U>
  TKytSmallAllocator(const TKytSmallAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(KytSmallAlloc(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { KytSmallFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TKytSmallAllocator<U>&) const noexcept {
    return true;
  }
};

class Variant {
 public:
  Variant() noexcept : FType(varEmpty), FInline(0), FText{} {}
  Variant(const Variant& other) noexcept;
  Variant(Variant&& other) noexcept : FType(other.FType), FInline(other.FInline) {
    std::memcpy(FText, other.FText, sizeof FText);
    other.FType = varEmpty;
    other.FInline = 0;
  }
  Variant& operator=(const Variant& other) noexcept;
  Variant& operator=(Variant&& other) noexcept;
  ~Variant() {
    if (HasBlock()) Release();
  }

  // Natural kinds of the C++ values.
  Variant(bool v) noexcept;               // varBoolean
  Variant(Integer v) noexcept;            // varInteger
  Variant(Int64 v) noexcept;              // varInt64
  Variant(double v) noexcept;             // varDouble
  Variant(std::u16string_view text);      // varUString
  Variant(const TKytString& text) : Variant(std::u16string_view(text)) {}
  Variant(const char16_t* text) : Variant(std::u16string_view(text)) {}

  static Variant Null() noexcept;
  static Variant FromSmallint(SmallInt v) noexcept;
  static Variant FromShortInt(ShortInt v) noexcept;
  static Variant FromByte(Byte v) noexcept;
  static Variant FromWord(Word v) noexcept;
  static Variant FromLongWord(LongWord v) noexcept;
  static Variant FromSingle(float v) noexcept;
  static Variant FromCurrencyRaw(Int64 scaled) noexcept;  // value x 10000
  static Variant FromDate(TDateTime v) noexcept;
  static Variant FromBooleanRaw(Word v) noexcept;         // 0 false, else true
  static Variant FromOleStr(std::u16string_view text);    // varOleStr
  static Variant FromUString(std::u16string_view text);   // varUString
  // varUString from aUnits UTF-16 code units stored little-endian at
  // aBytes (any alignment), as binary formats hold them.
  static Variant FromUStringLE(const Byte* aBytes, size_t aUnits);
  // The same, inline, for a text of at most kShortTextUnits units, which
  // the variant holds in itself; kShortTextBytes bytes are read from aBytes
  // whatever the length, so that many must be readable there.
  static constexpr size_t kShortTextUnits = 10;
  static constexpr size_t kShortTextBytes = 2 * kShortTextUnits;
  static Variant FromShortUStringLE(const Byte* aBytes, size_t aUnits) noexcept {
    Variant r;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(r.FText, aBytes, kShortTextBytes);
    } else {
      for (size_t i = 0; i < aUnits; ++i) r.FText[i] = static_cast<char16_t>(aBytes[2 * i] | (aBytes[2 * i + 1] << 8));
    }
    r.FInline = static_cast<Word>(aUnits + 1);
    r.FType = varUString;
    return r;
  }
  // varUString of aCount characters, the i-th aMap[aUnits[i]] (a parser's
  // code page table), built at its final size.
  static Variant FromUStringMapped(const Byte* aUnits, size_t aCount, const char16_t* aMap) {
    if (aCount > kInlineChars) return FromUStringMappedBlock(aUnits, aCount, aMap);
    Variant r;
    for (size_t i = 0; i < aCount && i < kInlineChars; ++i) r.FText[i] = aMap[aUnits[i]];
    r.FInline = static_cast<Word>(aCount + 1);
    r.FType = varUString;
    return r;
  }
  static Variant FromAnsiString(std::string_view bytes);  // varString
  static Variant FromBytes(const Byte* data, size_t size);  // varArray | varByte

  TVarType VType() const noexcept { return FType; }
  bool IsEmpty() const noexcept { return FType == varEmpty; }
  bool IsNull() const noexcept { return FType == varNull; }
  bool IsText() const noexcept { return FType == varOleStr || FType == varUString || FType == varString; }
  bool IsWideText() const noexcept { return FType == varOleStr || FType == varUString; }
  bool IsNumeric() const noexcept;  // integers, floats, currency, date, Boolean
  bool IsByteArray() const noexcept { return FType == (varArray | varByte); }

  // Raw payloads; each is valid only for the kinds named.
  Int64 RawInt() const noexcept;          // the integer kinds and varBoolean
  double RawDouble() const noexcept { return Load<double>(); }  // varDouble, varDate
  float RawSingle() const noexcept { return Load<float>(); }    // varSingle
  Int64 RawCurrency() const noexcept { return Load<Int64>(); }  // varCurrency
  std::u16string_view WideText() const noexcept;           // varOleStr, varUString
  std::string_view AnsiText() const noexcept;              // varString
  std::span<const Byte> ByteArray() const noexcept;        // varArray | varByte
  // The block that holds a text or byte array kept out of the variant, or
  // nothing: lets a reader of many values ask for their memory ahead of use.
  const void* PayloadBlock() const noexcept { return HasBlock() ? Load<const void*>() : nullptr; }
  // The size that block was asked for (0 without one), read from the
  // variant, not from the block; and whether another variant shares it.
  size_t PayloadBlockSize() const noexcept {
    if (!HasBlock() || !Load<const void*>()) return 0;
    Cardinal size;
    std::memcpy(&size, &FText[0], sizeof size);
    return size != kBigBlock ? size : BigPayloadBlockSize();
  }
  bool PayloadShared() const noexcept;
  // Forgets the payload block without freeing it: its pool is about to be
  // freed as a whole.
  void AbandonPayload() noexcept {
    FType = varEmpty;
    FInline = 0;
  }

  // Same kind and same payload (texts and arrays compared by content).
  bool Identical(const Variant& other) const noexcept;

 private:
  struct Block;  // reference count, length, then the payload bytes
  // Wide texts of up to this many characters are held in the variant itself.
  static constexpr size_t kInlineChars = kShortTextUnits;

  bool HasBlock() const noexcept {
    return FInline == 0 &&
           (FType == varOleStr || FType == varUString || FType == varString || FType == (varArray | varByte));
  }
  void Release() noexcept;
  // The payload pointer sits in bytes 8 to 15; a variant with a block keeps
  // the block's size in bytes 4 to 7 (kBigBlock when it does not fit), so
  // that a walk over many values learns it without reading the block.
  static constexpr Cardinal kBigBlock = 0xFFFFFFFFu;
  void SetBlock(Block* aBlock, size_t aUnitSize) noexcept;
  size_t BigPayloadBlockSize() const noexcept;
  static Block* NewBlock(const void* data, size_t bytes, size_t units);
  // A block of room for bytes, its payload not filled.
  static Block* AllocBlock(size_t bytes, size_t units);
  // FromUStringMapped of more characters than the variant holds.
  static Variant FromUStringMappedBlock(const Byte* aUnits, size_t aCount, const char16_t* aMap);
  void SetWideText(std::u16string_view text);
  // The payload of the other kinds lives in bytes 8 to 15 of the variant,
  // inside the room of the inline text; it is copied in and out.
  template <class T>
  T Load() const noexcept {
    T v;
    std::memcpy(&v, &FText[2], sizeof(T));
    return v;
  }
  template <class T>
  void Store(T v) noexcept {
    std::memcpy(&FText[2], &v, sizeof(T));
  }

  TVarType FType;
  Word FInline;    // wide text held inline: its length + 1; otherwise 0
  char16_t FText[kInlineChars];
};
static_assert(sizeof(Variant) == 24);

// The platform's conversions. Failures raise EVariantTypeCastError
// "Could not convert variant of type (%s) into type (%s)".
TKytString VarToStr(const Variant& v);  // empty text for varEmpty and varNull
bool VarAsBoolean(const Variant& v);
Integer VarAsInteger(const Variant& v);
Int64 VarAsInt64(const Variant& v);
double VarAsDouble(const Variant& v);
TDateTime VarAsDate(const Variant& v);
// The platform's variant equality: texts code unit by code unit, numbers by
// value, a text against a number as a number. Raises EVariantTypeCastError
// when the two cannot be compared (for example a byte array).
bool VarEquals(const Variant& a, const Variant& b);
// Name of a type code as conversion messages spell it ("Integer").
TKytString VarTypeName(TVarType type);

// Floats with the locale's decimal separator.
TKytString FloatToStrLocale(double value);  // up to 15 significant digits
bool TryStrToFloatLocale(std::u16string_view text, double& value);

// Date and time. Encoding raises EConvertError "Invalid argument to date
// encode" / "Invalid argument to time encode" for impossible values.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& value);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec);
// "yyyy-mm-dd" with " hh:nn:ss" when the time is not midnight.
TKytString DateTimeToStr(TDateTime value);

}  // namespace kyt

/*
 * Implements the value type Variant with the allocator for its payloads, and the conversions
 * between its kinds and text, numbers and dates. A payload request goes to the heap when it is
 * large, otherwise to the arena current on the thread, otherwise to the thread's own pool; freeing
 * finds the owner again from the block's address. Long text and byte data sit in a counted block
 * that copies share, while other values lie inside the variant itself. The conversions switch on
 * the type code, read the raw payload and end in CastError when nothing fits. Text conversions of
 * floats also depend on the global FormatSettings.
 */
#include "platform/rtl/variants.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <vector>

#include "platform/rtl/strings.h"

namespace kyt {

// Read anew by each float conversion below, so a changed DecimalSeparator applies from the next
// call on, both for writing and for reading.
TFormatSettings FormatSettings;

// [SECTION] Small blocks

#if defined(KYT_PLAIN_HEAP)
#include <sanitizer/asan_interface.h>
#endif

namespace {
using small_block_detail::kArenaGranuleShift;
using small_block_detail::kClasses;
using small_block_detail::kGranuleShift;
using small_block_detail::kSmallMax;
using TSmallPool = small_block_detail::TPool;
using small_block_detail::kChunkAlign;
// Builds with KYT_PLAIN_HEAP carve no pool chunks and so do not use this constant, hence the
// attribute.
[[maybe_unused]] constexpr size_t kPoolChunk = 256 * 1024;
// An arena's chunks grow from the first size to the largest, so that a
// small document costs little.
constexpr size_t kFirstArenaChunk = 16 * 1024;

// The first bytes of every chunk: the arena it belongs to (nothing for a
// thread's pool).
struct alignas(16) TChunkHead {
  // ArenaOf reads this field from the start of the chunk, so it has to be set before the first
  // block is handed out. The alignment of the struct also rounds its size up to a multiple of 16,
  // which keeps the first block behind it aligned to 16.
  TKytSmallArena* Arena;
};

// Rounds a size up to whole granules; the result is also the index of the free list. With a shift
// of 4, 17 bytes give (17 + 15) >> 4 = 2, a block of 32 bytes. Size 0 counts as one granule,
// because a free block must have room for the link to the next one.
inline size_t ClassOf(size_t aSize, size_t aShift) {
  return aSize ? (aSize + (size_t(1) << aShift) - 1) >> aShift : 1;
}

// Chunks of the largest size that arenas gave back, kept for the next ones
// up to a bound: a document loaded after another reuses its memory instead
// of mapping fresh pages (and taking a page fault for each of them). The
// bound is 64 MB, or the largest arena given back so far when that was
// larger, up to 1 GB: loading a big document again costs no more memory
// than loading it the first time.
// Sanitized builds keep none, so that a chunk freed stays poisoned.
#if defined(KYT_PLAIN_HEAP)
constexpr size_t kCachedChunks = 0;
constexpr size_t kMaxCachedChunks = 0;
#else
constexpr size_t kCachedChunks = 256;      // 64 MB
constexpr size_t kMaxCachedChunks = 4096;  // 1 GB
#endif
size_t gCachedChunkLimit = kCachedChunks;  // under gCacheLock
std::mutex gCacheLock;
// The vector is created on first use and not destroyed, so that chunks can still be given back
// while static objects are torn down. Callers hold gCacheLock.
std::vector<void*>& CachedChunks() {
  static auto* chunks = [] {
    auto* v = new std::vector<void*>();
    v->reserve(kCachedChunks);
    return v;
  }();
  return *chunks;
}

// Each chunk is aligned to kChunkAlign whatever its size, since ArenaOf finds the head by clearing
// the low bits of a block's address. Only chunks of exactly kChunkAlign bytes can come from the
// cache. A reused chunk still names its former arena, so the head is written in both cases.
void* NewChunk(size_t aSize, TKytSmallArena* anArena) {
  void* chunk = nullptr;
  if (aSize == kChunkAlign) {
    std::lock_guard<std::mutex> lock(gCacheLock);
    if (!CachedChunks().empty()) {
      chunk = CachedChunks().back();
      CachedChunks().pop_back();
    }
  }
  if (!chunk) chunk = ::operator new(aSize, std::align_val_t(kChunkAlign));
  auto* head = static_cast<TChunkHead*>(chunk);
  head->Arena = anArena;
  return head;
}

void FreeChunk(void* aChunk, size_t aSize) noexcept {
  if (aSize == kChunkAlign) {
    std::lock_guard<std::mutex> lock(gCacheLock);
    // The capacity test keeps push_back from allocating, and so from throwing, inside this
    // noexcept function. A chunk that finds no room goes back to the heap.
    if (CachedChunks().size() < gCachedChunkLimit && CachedChunks().capacity() > CachedChunks().size()) {
      CachedChunks().push_back(aChunk);
      return;
    }
  }
  ::operator delete(aChunk, std::align_val_t(kChunkAlign));
}
}  // namespace

void KytSmallArenaTrim() noexcept {
  std::vector<void*> chunks;
  {
    std::lock_guard<std::mutex> lock(gCacheLock);
    chunks.swap(CachedChunks());
    // The swap took the reserved capacity away with the old vector. Without a new reserve the
    // capacity test in FreeChunk would fail and the cache would keep nothing more.
    CachedChunks().reserve(kCachedChunks);
    gCachedChunkLimit = kCachedChunks;
  }
  // The chunks are freed after the lock is dropped, so other threads do not wait for the heap.
  for (void* c : chunks) ::operator delete(c, std::align_val_t(kChunkAlign));
}

// The part declared here is what the slow path needs; the free lists and the count of live blocks
// come from the base. NextChunk is the size of the chunk to be fetched next, not of the current
// one. Released means that the owner has let go and the last block freed deletes the arena.
struct TKytSmallArena : small_block_detail::TArenaFront {
  // An arena rounds sizes with its own granule, so its class numbers must not be mixed with those
  // of a thread's pool.
  TKytSmallArena() noexcept { Pool.Shift = kArenaGranuleShift; }
  std::vector<void*> Chunks;
  size_t NextChunk = kFirstArenaChunk;
  bool Released = false;
  // Set by whichever thread copies a variant whose block lies here.
  std::atomic<bool> Shared{false};
};

namespace {
std::atomic<size_t> gArenaCount{0};
// The cast down is valid because TKytSmallArenaScope, which sets the pointer here, stores only a
// TKytSmallArena or nullptr.
TKytSmallArena* CurrentArena() noexcept {
  return static_cast<TKytSmallArena*>(small_block_detail::gArenaFront);
}

void ForgetChunks(TKytSmallArena* anArena) noexcept;

// Lets the cache keep the chunks of an arena of aChunks chunks.
void WidenChunkCache(size_t aChunks) noexcept {
  std::lock_guard<std::mutex> lock(gCacheLock);
  // The bound only grows here: with 256 in force, an arena of 1000 chunks raises it to 1000, one
  // of 10000 chunks to 4096, and one of 100 chunks changes nothing.
  const size_t limit = std::min(std::max(gCachedChunkLimit, aChunks), kMaxCachedChunks);
  if (limit <= gCachedChunkLimit) return;
  try {
    // Reserving comes before the new bound is stored, so a failed reserve leaves bound and
    // capacity in step.
    CachedChunks().reserve(limit);
    gCachedChunkLimit = limit;
  } catch (...) {  // no room to remember more: keep the old bound
  }
}

// The cache is widened first, so that the chunks freed just below already find room in it.
// ForgetChunks has to run while the chunks still exist, because it lifts the poison from their
// memory.
void DeleteArena(TKytSmallArena* anArena) noexcept {
  WidenChunkCache(anArena->Chunks.size());
  ForgetChunks(anArena);
  // Chunk sizes are not stored but replayed in the order CarveFromArena used: 16 KB, 32 KB, 64 KB
  // and so on up to kChunkAlign. Changing the growth there means changing it here and in
  // ForgetChunks too.
  size_t size = kFirstArenaChunk;
  for (void* c : anArena->Chunks) {
    FreeChunk(c, size);
    size = std::min(size * 2, kChunkAlign);
  }
  delete anArena;
  --gArenaCount;
}

// Takes the next bytes from the current chunk and fetches a new chunk when too few are left. The
// unused tail of the old chunk is given up until the arena is deleted. aBytes must already be
// rounded to whole granules, or the blocks after it lose their alignment.
char* CarveFromArena(TKytSmallArena& a, size_t aBytes) {
  TSmallPool& p = a.Pool;
  if (static_cast<size_t>(p.End - p.Cur) < aBytes) {
    const size_t size = a.NextChunk;
    // Making room in the list first means the push_back below cannot throw and lose the chunk just
    // obtained.
    a.Chunks.reserve(a.Chunks.size() + 1);
    char* chunk = static_cast<char*>(NewChunk(size, &a));
    a.Chunks.push_back(chunk);
    a.NextChunk = std::min(size * 2, kChunkAlign);
    p.Cur = chunk + sizeof(TChunkHead);
    p.End = chunk + size;
  }
  char* r = p.Cur;
  p.Cur += aBytes;
  return r;
}

#if defined(KYT_PLAIN_HEAP)
// Blocks of a thread's pool come from the ordinary heap, so that every one
// stays checked; an arena's blocks are poisoned while they are free, and the
// chunks are found through a set instead of their heads.
std::mutex gChunkSetLock;
std::set<uintptr_t>& ArenaChunks() {
  static auto* chunks = new std::set<uintptr_t>();
  return *chunks;
}

void ForgetChunks(TKytSmallArena* anArena) noexcept {
  std::lock_guard<std::mutex> lock(gChunkSetLock);
  size_t size = kFirstArenaChunk;
  for (void* c : anArena->Chunks) {
    ArenaChunks().erase(reinterpret_cast<uintptr_t>(c));
    ASAN_UNPOISON_MEMORY_REGION(c, size);
    size = std::min(size * 2, kChunkAlign);
  }
}

// A block from the ordinary heap has no chunk head, and the address it masks down to may not even
// be readable. The set is therefore asked before the head is touched.
TKytSmallArena* ArenaOf(const void* aBlock) noexcept {
  const uintptr_t base = reinterpret_cast<uintptr_t>(aBlock) & ~(kChunkAlign - 1);
  std::lock_guard<std::mutex> lock(gChunkSetLock);
  if (!ArenaChunks().count(base)) return nullptr;
  return reinterpret_cast<const TChunkHead*>(base)->Arena;
}
#else
void ForgetChunks(TKytSmallArena*) noexcept {}

// Valid only for blocks of at most kSmallMax bytes from this allocator. A larger block comes
// straight from the heap, and masking its address would lead to memory that holds no head, so
// callers test the size first.
TKytSmallArena* ArenaOf(const void* aBlock) noexcept {
  return reinterpret_cast<const TChunkHead*>(reinterpret_cast<uintptr_t>(aBlock) & ~(kChunkAlign - 1))->Arena;
}

// Chunks are listed in a global so that they stay reachable: they are never
// given back, and leak checkers must not take them for leaks.
std::mutex gChunkLock;
std::vector<void*>& Chunks() {
  static auto* chunks = new std::vector<void*>();
  return *chunks;
}

// A block may be freed on another thread than the one that allocated it; it then joins the free
// list of the freeing thread. This works because a pool chunk names no arena and is not given
// back.
thread_local TSmallPool gPool;
#endif

// Takes the block freed last in the class, and carves a new one only when the list is empty. The
// first bytes of a free block hold the pointer to the next free one, so reading that link makes it
// the new head of the list.
void* ArenaAlloc(TKytSmallArena& a, size_t aSize) {
  TSmallPool& p = a.Pool;
  const size_t c = ClassOf(aSize, p.Shift);
  void* r = p.Free[c];
  if (r) {
#if defined(KYT_PLAIN_HEAP)
    ASAN_UNPOISON_MEMORY_REGION(r, c << p.Shift);
#endif
    p.Free[c] = *static_cast<void**>(r);
  } else {
    const size_t before = a.Chunks.size();
    r = CarveFromArena(a, c << p.Shift);
#if defined(KYT_PLAIN_HEAP)
    if (a.Chunks.size() != before) {
      char* chunk = static_cast<char*>(a.Chunks.back());
      {
        std::lock_guard<std::mutex> lock(gChunkSetLock);
        ArenaChunks().insert(reinterpret_cast<uintptr_t>(chunk));
      }
      // A fresh chunk is poisoned as a whole apart from its head, which ArenaOf must be able to
      // read. Each block is opened up only when it is handed out.
      ASAN_POISON_MEMORY_REGION(chunk + sizeof(TChunkHead), static_cast<size_t>(a.Pool.End - chunk) - sizeof(TChunkHead));
    }
    ASAN_UNPOISON_MEMORY_REGION(r, c << p.Shift);
#else
    (void)before;
#endif
  }
  ++a.Live;
  return r;
}

void ArenaFree(TKytSmallArena* a, void* aBlock, size_t aSize) noexcept {
  TSmallPool& p = a->Pool;
  const size_t c = ClassOf(aSize, p.Shift);
  *static_cast<void**>(aBlock) = p.Free[c];
  p.Free[c] = aBlock;
#if defined(KYT_PLAIN_HEAP)
  // The link has to be written before this, as the block may not be touched once it is poisoned.
  ASAN_POISON_MEMORY_REGION(aBlock, c << p.Shift);
#endif
  // When this was the last live block of a released arena, the arena is gone after this line, and
  // neither it nor its chunks may be used again.
  if (--a->Live == 0 && a->Released) DeleteArena(a);
}
}  // namespace

// Constant initialisation lets the pointer be read without a check for a dynamic initialiser on
// each access.
constinit thread_local small_block_detail::TArenaFront* small_block_detail::gArenaFront = nullptr;

// The size test comes first so that it mirrors KytSmallFree: both sides must agree from the size
// alone that a block came from the heap. Sizes up to and including kSmallMax count as small.
void* small_block_detail::SmallAllocSlow(size_t size) {
  if (size > kSmallMax) return ::operator new(size);
  if (TKytSmallArena* a = CurrentArena()) return ArenaAlloc(*a, size);
#if defined(KYT_PLAIN_HEAP)
  return ::operator new(size ? size : 1);
#else
  TSmallPool& p = gPool;
  const size_t c = ClassOf(size, kGranuleShift);
  if (void* f = p.Free[c]) {
    // The link is read out before the block is returned, as the caller will overwrite it.
    void* next = *static_cast<void**>(f);
    p.Free[c] = next;
    __builtin_prefetch(next, 1);  // the next block of this size is wanted soon
    return f;
  }
  const size_t bytes = c << kGranuleShift;
  if (static_cast<size_t>(p.End - p.Cur) < bytes) {
    char* chunk = static_cast<char*>(NewChunk(kPoolChunk, nullptr));
    {
      std::lock_guard<std::mutex> lock(gChunkLock);
      Chunks().push_back(chunk);
    }
    p.Cur = chunk + sizeof(TChunkHead);
    p.End = chunk + kPoolChunk;
  }
  void* r = p.Cur;
  p.Cur += bytes;
  return r;
#endif
}

// The size must fall in the same class as the one asked for at allocation: it decides between heap
// and chunk, and picks the free list. The current arena plays no part here; a block returns to the
// arena it came from even when a different one is in force. A null block is ignored.
void KytSmallFree(void* block, size_t size) noexcept {
  if (!block) return;
  if (size > kSmallMax) {
    ::operator delete(block);
    return;
  }
  if (TKytSmallArena* a = ArenaOf(block)) return ArenaFree(a, block, size);
#if defined(KYT_PLAIN_HEAP)
  ::operator delete(block);
#else
  TSmallPool& p = gPool;
  const size_t c = ClassOf(size, kGranuleShift);
  *static_cast<void**>(block) = p.Free[c];
  p.Free[c] = block;
#endif
}

TKytSmallArena* KytNewSmallArena() {
  auto* a = new TKytSmallArena();
  ++gArenaCount;
  return a;
}

// Blocks may outlive this call. With live blocks left the arena is only marked, and ArenaFree
// deletes it together with the last of them; without any it goes at once.
void KytReleaseSmallArena(TKytSmallArena* anArena) noexcept {
  if (!anArena) return;
  if (anArena->Live == 0)
    DeleteArena(anArena);
  else
    anArena->Released = true;
}

// Deletes the arena without regard to its live blocks, whose memory goes with it. The caller must
// make sure that nothing reads or frees such a block afterwards.
void KytDropSmallArena(TKytSmallArena* anArena) noexcept {
  if (!anArena) return;
  DeleteArena(anArena);
}

size_t KytSmallArenaLiveBlocks(const TKytSmallArena* anArena) noexcept { return anArena ? anArena->Live : 0; }

bool small_block_detail::InSmallArenaChecked(const void* aBlock, size_t aSize,
                                             const TKytSmallArena* anArena) noexcept {
  // The size test has to stay in front of ArenaOf, which may not be asked about blocks from the
  // heap.
  return aBlock && anArena && aSize <= kSmallMax && ArenaOf(aBlock) == anArena;
}

// The flag is set on the first share and is not cleared when the copies go away, so true means
// that some block was shared at some time. The relaxed read tells nothing about the order of other
// memory accesses.
bool KytSmallArenaBlocksShared(const TKytSmallArena* anArena) noexcept {
  return anArena && anArena->Shared.load(std::memory_order_relaxed);
}

size_t KytSmallArenaCount() noexcept { return gArenaCount.load(); }

// Scopes nest: each one remembers the arena it replaced and puts it back, so they must end in
// reverse order on the thread that opened them. With nullptr, small blocks come from the thread's
// pool while the scope lasts.
TKytSmallArenaScope::TKytSmallArenaScope(TKytSmallArena* anArena) noexcept : FPrevious(CurrentArena()) {
  small_block_detail::gArenaFront = anArena;
}

TKytSmallArenaScope::~TKytSmallArenaScope() { small_block_detail::gArenaFront = FPrevious; }

// [SECTION] Storage

struct Variant::Block {
  // A plain integer without atomic updates: variants that share a block must not be copied or
  // released on two threads at once.
  Integer Refs;
  Integer Units;  // characters for wide text, bytes otherwise
  // payload follows
  Byte* Data() { return reinterpret_cast<Byte*>(this + 1); }
};

Variant::Block* Variant::AllocBlock(size_t bytes, size_t units) {
  // Units is kept as an Integer, so a longer payload is refused before its length could wrap
  // around.
  if (units > static_cast<size_t>(std::numeric_limits<Integer>::max())) throw EOutOfMemory("Out of memory");
  void* mem = KytSmallAlloc(sizeof(Block) + bytes);
  Block* b = static_cast<Block*>(mem);
  b->Refs = 1;
  b->Units = static_cast<Integer>(units);
  return b;
}

Variant::Block* Variant::NewBlock(const void* data, size_t bytes, size_t units) {
  Block* b = AllocBlock(bytes, units);
  if (bytes) std::memcpy(b->Data(), data, bytes);
  return b;
}

// The unit size is passed in because FType is often not set yet at this point. The block's size is
// noted in the first four bytes of FText, the pointer being stored separately; a size of kBigBlock
// or more is noted as kBigBlock, and BigPayloadBlockSize then works it out from the block.
void Variant::SetBlock(Block* aBlock, size_t aUnitSize) noexcept {
  Store<Block*>(aBlock);
  const size_t size = sizeof(Block) + static_cast<size_t>(aBlock->Units) * aUnitSize;
  const Cardinal kept = size < kBigBlock ? static_cast<Cardinal>(size) : kBigBlock;
  std::memcpy(&FText[0], &kept, sizeof kept);
}

size_t Variant::BigPayloadBlockSize() const noexcept {
  const Block* b = Load<Block*>();
  return sizeof(Block) + static_cast<size_t>(b->Units) * (IsWideText() ? sizeof(char16_t) : 1);
}

bool Variant::PayloadShared() const noexcept {
  const Block* b = HasBlock() ? Load<Block*>() : nullptr;
  return b && b->Refs != 1;
}

// Gives up one reference but leaves the fields as they are, so the caller must overwrite the
// variant or be destroying it. The size is rebuilt from Units and must equal what AllocBlock asked
// for: ten wide characters give sizeof(Block) + 20.
void Variant::Release() noexcept {
  if (!HasBlock()) return;
  Block* b = Load<Block*>();
  if (b && --b->Refs == 0) {
    const size_t unit = IsWideText() ? sizeof(char16_t) : 1;
    KytSmallFree(b, sizeof(Block) + static_cast<size_t>(b->Units) * unit);
  }
}

Variant::Variant(const Variant& other) noexcept {
  std::memcpy(static_cast<void*>(this), &other, sizeof(Variant));
  if (!HasBlock()) return;
  Block* b = Load<Block*>();
  // Only the step from one holder to two needs to mark the arena; at three or more the flag has
  // been set already.
  if (++b->Refs != 2) return;
  // The first share of a block: its arena, if any, learns that its blocks
  // no longer have one holder each.
  const size_t size = PayloadBlockSize();
  if (size <= kSmallMax)
    if (TKytSmallArena* a = ArenaOf(b)) a->Shared.store(true, std::memory_order_relaxed);
}

Variant& Variant::operator=(const Variant& other) noexcept {
  if (this != &other) {
    // The copy raises the count before the old payload is released. When both sides share one
    // block, it therefore cannot be freed in between.
    Variant tmp(other);
    *this = std::move(tmp);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(static_cast<void*>(this), &other, sizeof(Variant));
    // The reference has moved over with the bytes. The source must become empty, or its destructor
    // would give up the same reference a second time.
    other.FType = varEmpty;
    other.FInline = 0;
  }
  return *this;
}

Variant::Variant(bool v) noexcept : Variant() {
  FType = varBoolean;
  // True is stored as -1, not 1, and RawInt returns it that way. Integer kinds are all widened to
  // Int64, so RawInt need not know the width.
  Store<Int64>(v ? -1 : 0);
}
Variant::Variant(Integer v) noexcept : Variant() {
  FType = varInteger;
  Store<Int64>(v);
}
Variant::Variant(Int64 v) noexcept : Variant() {
  FType = varInt64;
  Store<Int64>(v);
}
Variant::Variant(double v) noexcept : Variant() {
  FType = varDouble;
  Store<double>(v);
}

void Variant::SetWideText(std::u16string_view text) {
  if (text.size() <= kInlineChars) {
    if (!text.empty()) std::memcpy(FText, text.data(), text.size() * sizeof(char16_t));
    // Inline text stores its length plus one, which leaves 0 free to mean that the text is in a
    // block. Empty text therefore has 1, and three characters have 4.
    FInline = static_cast<Word>(text.size() + 1);
  } else {
    SetBlock(NewBlock(text.data(), text.size() * sizeof(char16_t), text.size()), sizeof(char16_t));
    FInline = 0;
  }
}

Variant::Variant(std::u16string_view text) : Variant() {
  SetWideText(text);
  // Set last: if the allocation throws, the destructor that runs after the delegated constructor
  // still sees an empty variant and frees nothing.
  FType = varUString;
}

Variant Variant::Null() noexcept {
  Variant v;
  v.FType = varNull;
  return v;
}

#define KYT_INT_MAKER(Name, Code, CType)    \
  Variant Variant::Name(CType v) noexcept { \
    Variant r;                              \
    r.FType = Code;                         \
    r.Store<Int64>(static_cast<Int64>(v));  \
    return r;                               \
  }
KYT_INT_MAKER(FromSmallint, varSmallint, SmallInt)
KYT_INT_MAKER(FromShortInt, varShortInt, ShortInt)
KYT_INT_MAKER(FromByte, varByte, Byte)
KYT_INT_MAKER(FromWord, varWord, Word)
KYT_INT_MAKER(FromLongWord, varLongWord, LongWord)
KYT_INT_MAKER(FromCurrencyRaw, varCurrency, Int64)
#undef KYT_INT_MAKER

Variant Variant::FromBooleanRaw(Word v) noexcept {
  Variant r;
  r.FType = varBoolean;
  // Any value other than zero becomes -1, so that two true values from different sources compare
  // equal by RawInt.
  r.Store<Int64>(v ? -1 : 0);
  return r;
}

Variant Variant::FromSingle(float v) noexcept {
  Variant r;
  r.FType = varSingle;
  r.Store<float>(v);
  return r;
}

Variant Variant::FromDate(TDateTime v) noexcept {
  Variant r;
  r.FType = varDate;
  r.Store<double>(v);
  return r;
}

Variant Variant::FromOleStr(std::u16string_view text) {
  Variant r(text);
  // The storage is the same as for varUString. Only the code differs, which makes Identical tell
  // the two apart while VarEquals compares their text.
  r.FType = varOleStr;
  return r;
}

Variant Variant::FromUString(std::u16string_view text) { return Variant(text); }

Variant Variant::FromUStringLE(const Byte* aBytes, size_t aUnits) {
  Variant r;
  const size_t bytes = aUnits * sizeof(char16_t);
  if constexpr (std::endian::native == std::endian::little) {
    if (aUnits <= kInlineChars) {
      // The input is copied as bytes and not read through a char16_t pointer, because aBytes need
      // not be aligned for one.
      if (bytes) std::memcpy(r.FText, aBytes, bytes);
      r.FInline = static_cast<Word>(aUnits + 1);
    } else {
      r.SetBlock(NewBlock(aBytes, bytes, aUnits), sizeof(char16_t));
    }
  } else {
    std::u16string text(aUnits, u'\0');
    // Puts each unit together from its low byte first: the bytes 0x41 0x04 become 0x0441.
    for (size_t i = 0; i < aUnits; ++i) text[i] = static_cast<char16_t>(aBytes[2 * i] | (aBytes[2 * i + 1] << 8));
    r.SetWideText(text);
  }
  r.FType = varUString;
  return r;
}

// Each input byte is an index into aMap, so the map needs an entry for every byte value that
// occurs. Even short text gets a block here, unlike in SetWideText; readers must go by FInline and
// not by the length.
Variant Variant::FromUStringMappedBlock(const Byte* aUnits, size_t aCount, const char16_t* aMap) {
  Variant r;
  Block* b = AllocBlock(aCount * sizeof(char16_t), aCount);
  char16_t* out = reinterpret_cast<char16_t*>(b->Data());
  r.SetBlock(b, sizeof(char16_t));
  for (size_t i = 0; i < aCount; ++i) out[i] = aMap[aUnits[i]];
  r.FType = varUString;
  return r;
}

Variant Variant::FromAnsiString(std::string_view bytes) {
  Variant r;
  // Byte strings get a block even when empty, which is why AnsiText can follow the pointer without
  // a test. The same holds for FromBytes and ByteArray.
  r.SetBlock(NewBlock(bytes.data(), bytes.size(), bytes.size()), 1);
  r.FType = varString;
  return r;
}

Variant Variant::FromBytes(const Byte* data, size_t size) {
  Variant r;
  r.SetBlock(NewBlock(data, size, size), 1);
  r.FType = varArray | varByte;
  return r;
}

// Dates and booleans count as numbers here, while Empty does not, although VarAsDouble turns it
// into 0.
bool Variant::IsNumeric() const noexcept {
  switch (FType) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDate:
    case varBoolean: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

// Meaningful for the integer kinds, booleans and currency. Currency comes back scaled by 10000, so
// 12345 stands for 1.2345.
Int64 Variant::RawInt() const noexcept { return Load<Int64>(); }

// The view points into the variant itself for inline text and into the block otherwise, so it must
// not outlive a change, move or destruction of the variant. Other kinds give an empty view.
std::u16string_view Variant::WideText() const noexcept {
  if (!IsWideText()) return {};
  if (FInline) return {FText, static_cast<size_t>(FInline - 1)};
  const Block* b = Load<Block*>();
  return {reinterpret_cast<const char16_t*>(const_cast<Block*>(b)->Data()), static_cast<size_t>(b->Units)};
}

std::string_view Variant::AnsiText() const noexcept {
  if (FType != varString) return {};
  Block* b = Load<Block*>();
  return {reinterpret_cast<const char*>(b->Data()), static_cast<size_t>(b->Units)};
}

std::span<const Byte> Variant::ByteArray() const noexcept {
  if (!IsByteArray()) return {};
  Block* b = Load<Block*>();
  return {b->Data(), static_cast<size_t>(b->Units)};
}

// Stricter than VarEquals: the type codes must match and nothing is converted or raised. Floats
// are compared by their bits, so 0.0 and -0.0 differ, while a NaN is identical to a copy of
// itself.
bool Variant::Identical(const Variant& o) const noexcept {
  if (FType != o.FType) return false;
  switch (FType) {
    case varEmpty: case varNull: return true;
    case varSingle: return std::memcmp(&FText[2], &o.FText[2], sizeof(float)) == 0;
    case varDouble: case varDate: return std::memcmp(&FText[2], &o.FText[2], sizeof(double)) == 0;
    case varOleStr: case varUString: return WideText() == o.WideText();
    case varString: return AnsiText() == o.AnsiText();
    default:
      if (IsByteArray()) {
        auto a = ByteArray(), b = o.ByteArray();
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
      }
      return RawInt() == o.RawInt();
  }
}

// [SECTION] Floats and dates

TKytString FloatToStrLocale(double value) {
  char buf[64];
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  // Fifteen digits hide the binary remainder, so 0.1 prints as "0.1". In turn, two doubles that
  // differ only beyond that print alike, and the text need not read back to the same bits.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  // The platform writes exponents as "E" followed by the value without
  // leading zeros or a plus sign ("1E20", "1.5E-7").
  std::string s(buf);
  size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    // Reading the exponent as a number drops the plus sign and the zeros: "+20" becomes 20 and
    // "-07" becomes -7.
    int exp = std::atoi(s.c_str() + e + 1);
    s = mant + "E" + std::to_string(exp);
  }
  TKytString r(s.begin(), s.end());
  if (FormatSettings.DecimalSeparator != u'.')
    for (auto& c : r)
      if (c == u'.') c = FormatSettings.DecimalSeparator;
  return r;
}

bool TryStrToFloatLocale(std::u16string_view text, double& value) {
  const char16_t sep = FormatSettings.DecimalSeparator;
  if (sep == u'.') return TryStrToFloat(text, value);
  TKytString t(text);
  for (auto& c : t) {
    // With another separator in force a point is refused and not taken for a decimal sign. With a
    // comma, "1,5" gives 1.5 and "1.5" fails.
    if (c == u'.') return false;
    if (c == sep) c = u'.';
  }
  return TryStrToFloat(t, value);
}

static bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
static int DaysInMonth(int y, int m) {
  static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}

static bool TryEncodeDate(int y, int m, int d, double& out) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  Int64 days = 0;
  int yy = y - 1;
  // Counts the days of all full years before y, with the leap days of the Gregorian rule. For
  // 1900-01-01 that is 693135 + 474 - 18 + 4 = 693595; the day itself makes 693596, and less
  // 693594 the result is 2.
  days = Int64(yy) * 365 + yy / 4 - yy / 100 + yy / 400;
  for (int k = 1; k < m; ++k) days += DaysInMonth(y, k);
  days += d;
  out = static_cast<double>(days - 693594);  // day count of 1899-12-30
  return true;
}

static bool TryEncodeTime(int h, int n, int s, int ms, double& out) {
  if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
  // The time is a fraction of a day, so 06:00 gives 21600000 / 86400000 = 0.25. The range test
  // above keeps it below 1.
  out = (((h * 60.0 + n) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  double d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  double t;
  if (!TryEncodeTime(hour, minute, second, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& value) {
  double d, t;
  if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, msec, t)) return false;
  // Before day 0 the whole part counts down, but the time still counts forward from midnight, so
  // it is subtracted: 1899-12-29 06:00 is -1.25, not -0.75. DecodeDateTime undoes this by taking
  // the fraction without its sign.
  value = d >= 0 ? d + t : d - t;
  return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  TDateTime v;
  if (!TryEncodeDateTime(year, month, day, hour, minute, second, msec, v))
    throw EConvertError("Invalid argument to date encode");
  return v;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec) {
  year = month = day = hour = minute = second = msec = 0;
  // Stops NaN, infinities and values too large for the arithmetic below; all the fields then stay
  // 0. The last day of year 9999 is 2958465 and lies within the bound.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return;
  double whole = std::trunc(value);
  Int64 ms = static_cast<Int64>(std::llround(std::fabs(value - whole) * 86400000.0));
  Int64 days = static_cast<Int64>(whole) + 693594;
  // Rounding can fill up the day: 1.9999999999 rounds to 86400000 ms and becomes midnight of day
  // 2, not hour 24 of day 1.
  if (ms >= 86400000) {
    ms -= 86400000;
    days += value >= 0 ? 1 : -1;
  }
  if (days <= 0) return;
  // Days since 0001-01-01 (day 1) back to year, month and day.
  Int64 n = days - 1;
  // Peels off cycles of 400, 100, 4 and 1 years, of 146097, 36524, 1461 and 365 days. The longer
  // cycles hold an extra leap day, so on their last day the division gives 4 and must be held at
  // 3. For 2000-12-31 both limits apply and the sum is 1600 + 300 + 96 + 3 + 1 = 2000; without
  // them the date would slip into the next year.
  Int64 y400 = n / 146097;
  n %= 146097;
  Int64 y100 = n / 36524;
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  Int64 y4 = n / 1461;
  n %= 1461;
  Int64 y1 = n / 365;
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  month = 1;
  while (n >= DaysInMonth(year, month)) {
    n -= DaysInMonth(year, month);
    ++month;
  }
  day = static_cast<int>(n + 1);
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

TKytString DateTimeToStr(TDateTime value) {
  int y, m, d, h, n, s, ms;
  DecodeDateTime(value, y, m, d, h, n, s, ms);
  char buf[64];
  // Milliseconds are dropped, so a time below one second prints as the date alone. A value that
  // DecodeDateTime cannot decode prints as "0000-00-00".
  if (h == 0 && n == 0 && s == 0)
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2d", y, m, d);
  else
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", y, m, d, h, n, s);
  std::string r(buf);
  return TKytString(r.begin(), r.end());
}

// Reads "yyyy-mm-dd", optionally followed by a blank or "T" and
// "hh:nn[:ss]" (":" or "-" between the time parts).
static bool TryStrToDateTime(std::u16string_view t, TDateTime& value) {
  size_t i = 0;
  // Reads up to maxDigits digits and fails when there is none. The limit keeps the number small;
  // further digits stay in the text and make the next separator test fail.
  auto num = [&](int& out, int maxDigits) {
    size_t start = i;
    out = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && int(i - start) < maxDigits) out = out * 10 + (t[i++] - u'0');
    return i > start;
  };
  while (i < t.size() && t[i] == u' ') ++i;
  int y, m, d, h = 0, n = 0, s = 0;
  // Fewer digits than the limit are accepted and the year is taken literally, so "24-1-5" is a day
  // in the year 24.
  if (!num(y, 4) || i >= t.size() || t[i++] != u'-' || !num(m, 2) || i >= t.size() || t[i++] != u'-' || !num(d, 2))
    return false;
  if (i < t.size() && (t[i] == u' ' || t[i] == u'T')) {
    ++i;
    if (!num(h, 2) || i >= t.size() || (t[i] != u':' && t[i] != u'-')) return false;
    ++i;
    if (!num(n, 2)) return false;
    if (i < t.size() && (t[i] == u':' || t[i] == u'-')) {
      ++i;
      if (!num(s, 2)) return false;
    }
  }
  while (i < t.size() && t[i] == u' ') ++i;
  // Anything but blanks after the last part makes the text invalid. Ranges are checked only here:
  // "2024-02-30" is read without trouble and then refused by the encoding.
  return i == t.size() && TryEncodeDateTime(y, m, d, h, n, s, 0, value);
}

// [SECTION] Conversions

TKytString VarTypeName(TVarType type) {
  switch (type) {
    case varEmpty: return u"Empty";
    case varNull: return u"Null";
    case varSmallint: return u"SmallInt";
    case varInteger: return u"Integer";
    case varSingle: return u"Single";
    case varDouble: return u"Double";
    case varCurrency: return u"Currency";
    case varDate: return u"Date";
    case varOleStr: return u"OleStr";
    case varBoolean: return u"Boolean";
    case varShortInt: return u"ShortInt";
    case varByte: return u"Byte";
    case varWord: return u"Word";
    case varLongWord: return u"LongWord";
    case varInt64: return u"Int64";
    case varString: return u"String";
    case varUString: return u"UnicodeString";
    default:
      // Strips the array flag and names the element type, so the value made by FromBytes is called
      // "Array Byte".
      if (type & varArray) return u"Array " + VarTypeName(type & varTypeMask);
      return u"Unknown";
  }
}

[[noreturn]] static void CastError(TVarType from, TVarType to) {
  throw EVariantTypeCastError(
      Format(u"Could not convert variant of type (%s) into type (%s)", {VarTypeName(from), VarTypeName(to)}));
}

// Kinds whose RawInt is the value itself. Currency is left out although it is stored as an Int64
// too, because its number is scaled.
static bool IsIntegerKind(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varBoolean:
      return true;
    default:
      return false;
  }
}

// Meant for the text kinds; for others WideText is empty, and so is the result.
static TKytString TextOf(const Variant& v) {
  return v.VType() == varString ? AnsiToKyt(v.AnsiText()) : TKytString(v.WideText());
}

TKytString VarToStr(const Variant& v) {
  switch (v.VType()) {
    // Empty and Null both turn into empty text. The number conversions below treat them
    // differently: there Empty counts as 0 and Null raises.
    case varEmpty: case varNull: return {};
    case varBoolean: return v.RawInt() ? u"True" : u"False";
    case varSingle: return FloatToStrLocale(v.RawSingle());
    case varDouble: return FloatToStrLocale(v.RawDouble());
    case varCurrency: return FloatToStrLocale(static_cast<double>(v.RawCurrency()) / 10000.0);
    case varDate: return DateTimeToStr(v.RawDouble());
    case varOleStr: case varUString: return TKytString(v.WideText());
    case varString: return AnsiToKyt(v.AnsiText());
    default:
      if (IsIntegerKind(v.VType())) return IntToStr(v.RawInt());
      CastError(v.VType(), varUString);
  }
}

double VarAsDouble(const Variant& v) {
  switch (v.VType()) {
    case varEmpty: return 0;
    case varSingle: return v.RawSingle();
    case varDouble: case varDate: return v.RawDouble();
    case varCurrency: return static_cast<double>(v.RawCurrency()) / 10000.0;
    case varOleStr: case varUString: case varString: {
      double d;
      if (TryStrToFloatLocale(TextOf(v), d)) return d;
      CastError(v.VType(), varDouble);
    }
    default:
      if (IsIntegerKind(v.VType())) return static_cast<double>(v.RawInt());
      CastError(v.VType(), varDouble);
  }
}

Int64 VarAsInt64(const Variant& v) {
  if (IsIntegerKind(v.VType())) return v.RawInt();
  switch (v.VType()) {
    case varEmpty: return 0;
    case varOleStr: case varUString: case varString: {
      Int64 r;
      // Text goes through the integer parser and is not rounded by way of a double, so large
      // values keep all their digits.
      if (TryStrToInt64(TextOf(v), r)) return r;
      CastError(v.VType(), varInt64);
    }
    case varSingle: case varDouble: case varCurrency: case varDate: {
      // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
      double d = std::nearbyint(VarAsDouble(v));
      // The upper limit is 2 to the power 63, one more than the largest Int64, hence the strict
      // comparison. Written as a negation the test also catches NaN, for which every comparison is
      // false.
      if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) CastError(v.VType(), varInt64);
      return static_cast<Int64>(d);
    }
    default:
      CastError(v.VType(), varInt64);
  }
}

Integer VarAsInteger(const Variant& v) {
  Int64 r;
  if (v.IsText()) {
    Integer i;
    if (TryStrToInt(TextOf(v), i)) return i;
    CastError(v.VType(), varInteger);
  }
  try {
    r = VarAsInt64(v);
  } catch (const EVariantTypeCastError&) {
    // Raised again so that the message names Integer, the type the caller asked for, and not
    // Int64.
    CastError(v.VType(), varInteger);
  }
  if (r < std::numeric_limits<Integer>::min() || r > std::numeric_limits<Integer>::max())
    CastError(v.VType(), varInteger);
  return static_cast<Integer>(r);
}

bool VarAsBoolean(const Variant& v) {
  switch (v.VType()) {
    case varEmpty: return false;
    case varOleStr: case varUString: case varString: {
      TKytString t = Trim(TextOf(v));
      if (SameText(t, u"True")) return true;
      if (SameText(t, u"False")) return false;
      double d;
      // Other text counts as a number in the current format: "0" is False and "2" is True. Text
      // that is neither raises.
      if (TryStrToFloatLocale(t, d)) return d != 0;
      CastError(v.VType(), varBoolean);
    }
    default:
      if (IsIntegerKind(v.VType())) return v.RawInt() != 0;
      if (v.IsNumeric()) return VarAsDouble(v) != 0;
      CastError(v.VType(), varBoolean);
  }
}

TDateTime VarAsDate(const Variant& v) {
  switch (v.VType()) {
    case varDate: return v.RawDouble();
    case varOleStr: case varUString: case varString: {
      TKytString t = TextOf(v);
      TDateTime d;
      // Text that is no date is tried as a day number: in "45000" four digits are taken for the
      // year, the missing "-" ends the attempt, and the result is 45000.0.
      if (TryStrToDateTime(t, d)) return d;
      double f;
      if (TryStrToFloatLocale(t, f)) return f;
      CastError(v.VType(), varDate);
    }
    default:
      if (v.IsNumeric() || v.IsEmpty()) return VarAsDouble(v);
      CastError(v.VType(), varDate);
  }
}

bool VarEquals(const Variant& a, const Variant& b) {
  // Empty equals only Empty, and Null only Null. Neither is converted, so Empty differs from 0 and
  // from empty text.
  if (a.IsEmpty() || b.IsEmpty() || a.IsNull() || b.IsNull()) return a.VType() == b.VType();
  if (a.IsText() && b.IsText()) {
    if (a.VType() != varString && b.VType() != varString) return a.WideText() == b.WideText();
    return TextOf(a) == TextOf(b);
  }
  // Comparing as Int64 keeps large values exact, where a double would merge neighbours above 2 to
  // the power 53. True is -1 here, so it equals the integer -1 and not 1.
  if (IsIntegerKind(a.VType()) && IsIntegerKind(b.VType())) return a.RawInt() == b.RawInt();
  // Mixed kinds are compared as doubles, and text that is not a number raises instead of giving
  // false. This includes a date compared with date text, as the text is read as a float.
  if ((a.IsNumeric() || a.IsText()) && (b.IsNumeric() || b.IsText())) return VarAsDouble(a) == VarAsDouble(b);
  CastError(a.VType(), b.VType());
}

}  // namespace kyt

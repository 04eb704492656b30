// Span fetchers: the channels' values for a run of pixels of one row, for
// the span drawing path of figures. A fetcher is built once per drawing from
// a channel (and, for container channels, from their items), snapshots the
// channel's state and then answers exactly what the channel's Value would
// answer at each pixel, without virtual calls or allocation per pixel.
// Line channels walk their ramp along a row with carried remainders (one
// column table when N.Y = 0); elliptic channels of one geometry share each
// pixel's distance and read their ramp through a table.
//
// Only the engine's own channel classes have fetchers; for any other class
// (a subclass with its own Value) KytMakeChannelSpan answers nil and the
// figure draws pixel by pixel. Internal to the fill engine.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "fill/channels.h"
#include "fill/draw_area_internal.h"
#include "platform/rtl/types.h"

namespace kyt::fill_detail {

class TChannelSpan {
 public:
  virtual ~TChannelSpan() = default;
  // out[i] := Value((x0 + i, y)) for 0 <= i < n. The run lies within the
  // columns the fetcher was built for.
  virtual void Fetch(Integer y, Integer x0, Integer n, Byte* out) = 0;
  // True, with the value, when every pixel of the run has the same value
  // (solid and vertical channels, and containers of them); false when that
  // is not known.
  virtual bool Constant(Integer, Integer, Integer, Byte&) { return false; }
  // True, with the value, when every pixel of the drawing has the same
  // value (solid channels).
  virtual bool Uniform(Byte&) { return false; }
};

class TEllipseGeometry;

// Deletes a fetcher that lives on the heap and only destroys one that lives
// in a drawing's arena (TSpanShared).
struct TSpanDelete {
  bool InArena = false;
  void operator()(TChannelSpan* p) const {
    if (InArena)
      p->~TChannelSpan();
    else
      delete p;
  }
};
using TSpanPtr = std::unique_ptr<TChannelSpan, TSpanDelete>;

// What the fetchers of one drawing share: elliptic channels with the same
// geometry (as the channels of one filler have) compute the distance of each
// pixel once for all of them; and a block the drawing's small fetchers are
// made in, so that a small figure drawn often does not allocate them.
struct TSpanShared {
  TSpanShared() = default;
  TSpanShared(const TSpanShared&) = delete;
  TSpanShared& operator=(const TSpanShared&) = delete;

  // A T made from args in the block, or on the heap when the block is full.
  template <typename T, typename... A>
  TSpanPtr Make(A&&... args) {
    static_assert(alignof(T) <= kAlign);
    const size_t size = (sizeof(T) + kAlign - 1) / kAlign * kAlign;
    if (FUsed + size <= sizeof(FBlock)) {
      void* at = FBlock + FUsed;
      FUsed += size;
      return TSpanPtr(new (at) T(std::forward<A>(args)...), TSpanDelete{true});
    }
    return TSpanPtr(new T(std::forward<A>(args)...), TSpanDelete{false});
  }

  std::vector<std::shared_ptr<TEllipseGeometry>> Ellipses;

 private:
  static constexpr size_t kAlign = 16;
  alignas(kAlign) unsigned char FBlock[1536];
  size_t FUsed = 0;
};

// A fetcher for the pixels of area, or nil when the channel (or an item of a
// container channel) is of a class without one. Fetchers made with shared
// live in its block and must go before it.
TSpanPtr KytMakeChannelSpan(TKytColorChannel* c, const TDrawArea& area, TSpanShared* shared = nullptr);

}  // namespace kyt::fill_detail

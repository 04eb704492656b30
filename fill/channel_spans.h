// Span fetchers: the channels' values for a run of pixels of one row, for
// the span drawing path of figures. A fetcher is built once per drawing from
// a channel (and, for container channels, from their items), snapshots the
// channel's state and then answers exactly what the channel's Value would
// answer at each pixel, without virtual calls or allocation per pixel.
//
// Only the engine's own channel classes have fetchers; for any other class
// (a subclass with its own Value) KytMakeChannelSpan answers nil and the
// figure draws pixel by pixel. Internal to the fill engine.
#pragma once

#include <memory>

#include "fill/channels.h"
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
};

// A fetcher for the columns xmin..xmax, or nil when the channel (or an item
// of a container channel) is of a class without one.
std::unique_ptr<TChannelSpan> KytMakeChannelSpan(TKytColorChannel* c, Integer xmin, Integer xmax);

}  // namespace kyt::fill_detail

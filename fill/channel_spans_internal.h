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

#include <memory>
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
};

class TEllipseGeometry;

// What the fetchers of one drawing share: elliptic channels with the same
// geometry (as the channels of one filler have) compute the distance of each
// pixel once for all of them.
struct TSpanShared {
  std::vector<std::shared_ptr<TEllipseGeometry>> Ellipses;
};

// A fetcher for the pixels of area, or nil when the channel (or an item of a
// container channel) is of a class without one. shared, when given, must
// outlive the fetcher.
std::unique_ptr<TChannelSpan> KytMakeChannelSpan(TKytColorChannel* c, const TDrawArea& area,
                                                 TSpanShared* shared = nullptr);

}  // namespace kyt::fill_detail

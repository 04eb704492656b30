/*
 * Checks the linked containers for untyped pointers: a list with a cursor and positional access, a
 * stack with a capacity, and the streaming they share. Fixed cases pin down single operations, and
 * a long pseudo-random run compares the list with a plain vector. Much of the rest is about
 * ownership: which removals call the destroy callback, and what happens to items when none is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/kyt_list.h"
#include "platform/rtl/streams.h"

namespace kyt {
namespace {

// Items are the addresses of these slots; the containers never look inside.
int slot[8];
// Static addresses, so a container must not release them as heap blocks.
void* P(int i) { return &slot[i]; }

// Walks first to last with a node of its own and leaves a list's cursor alone; the test of Get and
// Delete relies on this when it calls Items and then Next.
std::vector<void*> Items(TKytBuffer& b) {
  std::vector<void*> out;
  TKytBufferNode n;
  for (b.FirstNode(n); !b.EOFBuffer(n); b.NextNode(n)) out.push_back(b.GetItem(n));
  return out;
}

TEST(TKytList, PositionalAccessIsOneBasedAndLeavesTheCursorOutsideTheRange) {
  TKytList l;
  for (int i = 0; i < 5; ++i) l.Put(P(i));
  EXPECT_EQ(l.Item(), P(0));  // the cursor went to the first Put only
  l.Seek(3);
  EXPECT_EQ(l.Item(), P(2));
  EXPECT_EQ(l.GetItemByNr(0), nullptr);
  EXPECT_EQ(l.Item(), P(2));
  EXPECT_EQ(l.GetItemByNr(6), nullptr);
  EXPECT_EQ(l.Item(), P(2));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(l.GetItemByNr(i), P(i - 1)) << i;  // walks from either end
  // IndexOf counts from zero although positions count from one: P(3) has index 3 and position 4. A
  // hit moves the cursor to the item, and a miss returns -1.
  EXPECT_EQ(l.IndexOf(P(3)), 3);
  EXPECT_EQ(l.Item(), P(3));
  EXPECT_EQ(l.IndexOf(P(7)), -1);
}

// Positional access steps from the position it found last: after every
// kind of change, every position must still give the item a plain vector
// of the same operations holds.
TEST(TKytList, PositionsStayRightAfterEveryChangeBetweenSeeks) {
  static int many[64];
  TKytList l;
  std::vector<void*> model;
  // The fixed seed repeats the same run each time, so the step number in a failure message leads
  // back to the same state. The upper bits are used because the low bits of such a generator
  // repeat quickly.
  unsigned state = 12345;
  auto next = [&state](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int step = 0; step < 2000; ++step) {
    void* item = &many[next(64)];
    // The position found last lies anywhere, and the cursor moves off it.
    Integer cursor = -1;
    // Mirrors the list's cursor as a zero-based index, with -1 for an empty list; Seek takes
    // positions from one, hence the + 1. Seeking anew in each step means that where an operation
    // leaves the cursor need not be modelled.
    if (!model.empty()) {
      cursor = static_cast<Integer>(next(static_cast<unsigned>(model.size())));
      l.Seek(cursor + 1);
      for (unsigned k = next(4); k > 0; --k)
        if (next(2)) {
          // Next on the last node and Prev on the first stay put, so the mirrored index is clamped
          // at both ends.
          l.Next();
          if (static_cast<size_t>(cursor) + 1 < model.size()) ++cursor;
        } else {
          l.Prev();
          if (cursor > 0) --cursor;
        }
    }
    switch (next(7)) {
      case 0:
        l.Put(item);
        model.push_back(item);
        break;
      case 1:
        l.Prepend(item);
        model.insert(model.begin(), item);
        break;
      case 2: {
        // The + 1 makes the end reachable. The value is the number of nodes in front of the new
        // one: 0 inserts at the front, size() appends.
        const Integer at = static_cast<Integer>(next(static_cast<unsigned>(model.size()) + 1));
        l.InsertAt(item, at);
        model.insert(model.begin() + std::min<size_t>(static_cast<size_t>(at), model.size()), item);
        break;
      }
      case 3:
        // Get removes the node under the cursor, so the model erases at the same index; an empty
        // list has no cursor and the step does nothing.
        if (cursor >= 0) {
          l.Get();
          model.erase(model.begin() + cursor);
        }
        break;
      case 4:
        if (!model.empty()) {
          l.Last();
          l.Get();
          model.pop_back();
        }
        break;
      case 5:
        if (cursor >= 0) {
          l.Insert(item);
          // Insert places the item behind the cursor: with the cursor at index 2, the new item
          // gets index 3.
          model.insert(model.begin() + cursor + 1, item);
        }
        break;
      default:
        // Draws from 0 to size() + 1, so both positions just outside the range occur; the contents
        // must not change.
        l.Seek(static_cast<Integer>(next(static_cast<unsigned>(model.size()) + 2)));
        break;
    }
    ASSERT_EQ(l.Count(), static_cast<Integer>(model.size())) << step;
    // First one position anywhere (reached from the position found last,
    // when that is nearest), then every position, near and far.
    if (!model.empty()) {
      const size_t i = next(static_cast<unsigned>(model.size()));
      ASSERT_EQ(l.GetItemByNr(static_cast<Integer>(i) + 1), model[i]) << "step " << step << " position " << i;
    }
    for (size_t i = 0; i < model.size(); ++i)
      ASSERT_EQ(l.GetItemByNr(static_cast<Integer>(i) + 1), model[i]) << "step " << step << " position " << i;
  }
}

TEST(TKytList, AddInsertAtAndPrepend) {
  TKytList l;
  l.Add(P(1));
  EXPECT_EQ(l.Item(), P(1));
  EXPECT_EQ(l.LastItem()->item, P(1));
  EXPECT_EQ(l.IndexOf(P(1)), 0);
  l.Add(P(2));
  EXPECT_EQ(l.Item(), P(1));  // stays on the old last node
  // From 1, 2 the list becomes 0, 1, 2, then 0, 1, 2, 3 by inserting at Count(), then 0, 1, 5, 2,
  // 3.
  l.InsertAt(P(0), 0);
  l.InsertAt(P(3), l.Count());
  l.InsertAt(P(5), 2);  // after the 2nd node
  EXPECT_EQ(Items(l), (std::vector<void*>{P(0), P(1), P(5), P(2), P(3)}));
  l.Prepend(P(6));
  EXPECT_EQ(Items(l).front(), P(6));
  EXPECT_EQ(l.Count(), 6);
}

TEST(TKytList, GetDeleteAndClearKeepLinksConsistent) {
  TKytList l;
  std::vector<void*> destroyed;
  l.SetOnDestroyItem([&](TObject*, void* item) { destroyed.push_back(item); });
  for (int i = 0; i < 4; ++i) l.Put(P(i));
  l.Last();
  // Get hands the item back without the destroy callback, whereas Delete calls it; that is why
  // only P(0) shows up in destroyed. Removing the last node leaves no current item, while removing
  // the first moves the cursor to its successor.
  EXPECT_EQ(l.Get(), P(3));  // removing the last node
  EXPECT_EQ(l.Item(), nullptr);
  EXPECT_EQ(l.LastItem()->item, P(2));
  l.First();
  l.Delete();  // first node, with the callback
  EXPECT_EQ(destroyed, (std::vector<void*>{P(0)}));
  EXPECT_EQ(l.Item(), P(1));
  EXPECT_EQ(Items(l), (std::vector<void*>{P(1), P(2)}));
  l.Next();
  EXPECT_TRUE(l.IsLast());
  l.Prev();
  EXPECT_EQ(l.Item(), P(1));
  l.Clear();  // the callback is not called
  EXPECT_EQ(destroyed.size(), 1u);
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(l.Get(), nullptr);
  EXPECT_EQ(l.LastItem(), nullptr);
}

TEST(TKytList, FullListIgnoresEveryInsertion) {
  TKytList l;
  // Two Puts reach the limit; after that, each way of inserting must leave contents and order as
  // they are.
  l.SetMaxEntries(2);
  l.Put(P(0));
  l.Put(P(1));
  l.Put(P(2));
  l.Insert(P(2));
  l.Add(P(2));
  l.Prepend(P(2));
  l.InsertAt(P(2), 1);
  EXPECT_EQ(Items(l), (std::vector<void*>{P(0), P(1)}));
}

TEST(TKytDynLIFOBuffer, CircleModeKeepsTheNewestOtherwiseTheOldest) {
  // Declared before the stack, so it outlives the stack and can still take entries if the callback
  // runs during destruction.
  std::vector<void*> destroyed;
  TKytStack circle;
  circle.SetOnDestroyItem([&](TObject*, void* item) { destroyed.push_back(item); });
  circle.SetMaxEntries(3);
  // With room for three, pushing P(3) disposes of P(0) and pushing P(4) disposes of P(1).
  for (int i = 0; i < 5; ++i) circle.Push(P(i));
  EXPECT_EQ(Items(circle), (std::vector<void*>{P(2), P(3), P(4)}));  // oldest to newest
  EXPECT_EQ(destroyed, (std::vector<void*>{P(0), P(1)}));

  TKytStack plain;
  plain.SetOnDestroyItem([&](TObject*, void*) { FAIL() << "nothing is dropped"; });
  plain.SetCircleMode(false);
  plain.SetMaxEntries(3);
  for (int i = 0; i < 5; ++i) plain.Push(P(i));
  EXPECT_EQ(Items(plain), (std::vector<void*>{P(0), P(1), P(2)}));
  plain.SetOnDestroyItem([](TObject*, void*) {});
}

TEST(TKytDynLIFOBuffer, CapacityOneInCircleModeClearsFirst) {
  int disposed = 0;
  TKytStack s;
  s.SetOnDestroyItem([&](TObject*, void*) { ++disposed; });
  s.SetMaxEntries(1);
  // The second push finds the stack full with its only item, which is disposed of before P(1)
  // takes its place.
  s.Push(P(0));
  s.Push(P(1));
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Top(), P(1));
}

TEST(TKytStack, TopPeeksAndExtractTopPops) {
  TKytStack s;
  // An empty callback keeps the stack from treating the static slots as heap blocks, which is how
  // it releases items when no callback is set.
  s.SetOnDestroyItem([](TObject*, void*) {});
  EXPECT_EQ(s.Top(), nullptr);
  EXPECT_EQ(s.ExtractTop(), nullptr);
  s.Push(P(0));
  s.Push(P(1));
  EXPECT_EQ(s.Top(), P(1));
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.ExtractTop(), P(1));
  EXPECT_EQ(s.Count(), 1);
}

TEST(TKytDynLIFOBuffer, ClearReleasesPlainBlocksWithoutCallback) {
  // Leak-checked under the sanitized build.
  TKytStack s;
  // Without a callback the stack owns what is pushed, so only plain heap blocks without a
  // destructor to run, or null, may go in.
  s.Push(new int(1));
  s.Push(::operator new(16));
  s.Push(static_cast<void*>(nullptr));
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(TKytBuffer, StreamsItemsWithTheirSizes) {
  TKytList src;
  Integer a = 7, b = -9;
  src.Put(&a);
  src.Put(&b);
  // The list holds bare pointers, so the size of each item to be saved has to come from this
  // callback.
  src.SetOnGetItemSize([](TObject*, void*, Integer& size) { size = sizeof(Integer); });
  TMemoryStream m;
  src.SaveToStream(m);
  m.SetPosition(0);
  TKytList dst;
  std::vector<Integer> values;
  // Loaded items are new heap blocks, not the addresses of a and b, and this callback releases
  // them.
  dst.SetOnDestroyItem([](TObject*, void* item) { ::operator delete(item); });
  dst.LoadFromStream(m);
  for (void* item : Items(dst)) values.push_back(*static_cast<Integer*>(item));
  EXPECT_EQ(values, (std::vector<Integer>{7, -9}));
  // Emptied through Delete because Clear does not call the callback on a list. Delete acts on the
  // cursor, so First comes before each call.
  while (!dst.IsEmpty()) {
    dst.First();
    dst.Delete();
  }
  TMemoryStream junk;
  // A stream with nothing but these four bytes must make loading throw.
  junk.WriteValue<Cardinal>(1);
  junk.SetPosition(0);
  EXPECT_THROW(dst.LoadFromStream(junk), EReadError);
}

}  // namespace
}  // namespace kyt

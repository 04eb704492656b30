/*
 * Exercises the pointer list and the string list: index checks and moves in TList, then sorting,
 * duplicates, name=value lines and line splitting in TStringList. Each test builds on one list, so
 * an expected index depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/stringlist.h"

namespace kyt {
namespace {

TEST(TList, IndexErrorsRaise) {
  TList l;
  int a = 1, b = 2;
  l.Add(&a);
  l.Insert(0, &b);
  EXPECT_EQ(l[0], &b);
  EXPECT_EQ(l.IndexOf(&a), 1);
  EXPECT_THROW(l.Get(2), EListError);
  EXPECT_THROW(l.Insert(3, &a), EListError);
  try {
    l.Delete(-1);
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"List index out of bounds (-1)");
  }
  l.Move(0, 1);
  EXPECT_EQ(l[1], &b);
  // Remove answers the index the item had, which is 1 after the move.
  EXPECT_EQ(l.Remove(&b), 1);
  EXPECT_EQ(l.Count(), 1);
}

TEST(TStringList, SortedFindIsCaseInsensitiveAndHonoursDuplicates) {
  TStringList s;
  s.SetSorted(true);
  EXPECT_EQ(s.Add(u"beta"), 0);
  // "Alpha" sorts before "beta" whatever its case and pushes it to 1, so "gamma" lands at 2.
  EXPECT_EQ(s.Add(u"Alpha"), 0);
  EXPECT_EQ(s.Add(u"gamma"), 2);
  EXPECT_EQ(s.Add(u"BETA"), -1);  // ignored duplicate
  Integer i = -1;
  EXPECT_TRUE(s.Find(u"GAMMA", i));
  EXPECT_EQ(i, 2);
  EXPECT_FALSE(s.Find(u"b", i));
  EXPECT_EQ(i, 1);  // where "b" would go
  EXPECT_EQ(s.IndexOf(u"ALPHA"), 0);
  s.SetDuplicates(TDuplicates::dupError);
  EXPECT_THROW(s.Add(u"alpha"), EStringListError);
  s.SetDuplicates(TDuplicates::dupAccept);
  s.Add(u"alpha");
  EXPECT_EQ(s.Count(), 4);
  // A caller's choice of position could break the order, so a sorted list refuses Insert.
  EXPECT_THROW(s.Insert(0, u"x"), EStringListError);
}

TEST(TStringList, ObjectsNameValuesAndText) {
  TStringList s;
  int tag = 5;
  s.AddObject(u"Color=clRed", &tag);
  s.Add(u"Width=10");
  EXPECT_EQ(s.GetObject(0), &tag);
  EXPECT_EQ(s.Values(u"width"), u"10");
  EXPECT_EQ(s.Names(0), u"Color");
  s.SetValues(u"Height", u"3");
  s.SetValues(u"Width", u"");  // deletes
  EXPECT_EQ(s.Text(), u"Color=clRed\r\nHeight=3\r\n");
  // All three kinds of line break count, and "\r\n" counts once, which gives four lines.
  s.SetText(u"a\r\nb\nc\rd");
  ASSERT_EQ(s.Count(), 4);
  EXPECT_EQ(s[3], u"d");
  s.SetText(u"x\r\n");
  EXPECT_EQ(s.Count(), 1);
}

}  // namespace
}  // namespace kyt

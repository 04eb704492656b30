/*
 * Records the notifications components receive when they are inserted, freed or destroyed together
 * with their owner, and compares the exact order. A probe component writes each event to one
 * global log, which tests clear after their setup so that only the step under test remains. The
 * other tests cover name clashes, the loading and designing states, and Assign between classes
 * that do not support it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/strings.h"
#include "platform/vcl/classes.h"

namespace kyt {
namespace {

// Global, since probes still write to it from their destructors; each test that reads it has to
// clear it first.
std::vector<std::string> gLog;

// Logs every notification it receives as "<self>:<ins|rem>:<other>".
class TProbe : public TComponent {
 public:
  // The name is set in the constructor, ahead of the insertion into the owner, so even the probe's
  // own insertion is logged as "a:ins:a" and not with an empty name.
  TProbe(TComponent* AOwner, const char* name) : TComponent(AOwner) { SetName(Utf8ToKyt(name)); }
  ~TProbe() override { gLog.push_back(KytToUtf8(Name()) + ":destroyed"); }
  void Loaded() override {
    TComponent::Loaded();
    gLog.push_back(KytToUtf8(Name()) + ":loaded");
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    gLog.push_back(KytToUtf8(Name()) + (Operation == TOperation::opInsert ? ":ins:" : ":rem:") +
                   KytToUtf8(AComponent->Name()));
  }
};

TEST(TComponent, InsertionNotifiesEveryOwnedComponentIncludingTheNewOne) {
  gLog.clear();
  auto form = MakeComponent<TComponent>();
  TProbe* a = TComponent::Create<TProbe>(form.get(), "a");
  EXPECT_EQ(gLog, (std::vector<std::string>{"a:ins:a"}));
  gLog.clear();
  TProbe* b = TComponent::Create<TProbe>(form.get(), "b");
  // The owner forwards to its components in reverse order.
  EXPECT_EQ(gLog, (std::vector<std::string>{"b:ins:b", "a:ins:b"}));
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(form->Components(0), a);
  EXPECT_EQ(b->ComponentIndex(), 1);
  // The lookup ignores case: u"B" finds the component named "b".
  EXPECT_EQ(form->FindComponent(u"B"), b);
}

TEST(TComponent, OwnerFreesInReverseCreationOrderWithRemovalNotifications) {
  gLog.clear();
  auto form = MakeComponent<TComponent>();
  TComponent::Create<TProbe>(form.get(), "a");
  TComponent::Create<TProbe>(form.get(), "b");
  gLog.clear();
  form.reset();
  // Each component hears of its own removal before its destructor runs, so its override still
  // takes part. "b" is completely gone before the removal of "a" begins, hence no b:rem:a.
  EXPECT_EQ(gLog, (std::vector<std::string>{"b:rem:b", "a:rem:b", "b:destroyed", "a:rem:a", "a:destroyed"}));
}

TEST(TComponent, FreeOfOneComponentNotifiesItWhileWhole) {
  gLog.clear();
  auto form = MakeComponent<TComponent>();
  TProbe* a = TComponent::Create<TProbe>(form.get(), "a");
  TComponent::Create<TProbe>(form.get(), "b");
  gLog.clear();
  a->Free();
  EXPECT_EQ(gLog, (std::vector<std::string>{"b:rem:a", "a:rem:a", "a:destroyed"}));
  EXPECT_EQ(form->ComponentCount(), 1);
}

TEST(TComponent, FreeNotificationReachesComponentsOfOtherOwners) {
  gLog.clear();
  auto f1 = MakeComponent<TComponent>();
  auto f2 = MakeComponent<TComponent>();
  TProbe* a = TComponent::Create<TProbe>(f1.get(), "a");
  TProbe* x = TComponent::Create<TProbe>(f2.get(), "x");
  // Registers x to hear when a is freed. Without it only components under a's own owner would be
  // told, and x would keep a stale pointer.
  x->FreeNotification(a);
  gLog.clear();
  a->Free();
  EXPECT_EQ(gLog, (std::vector<std::string>{"x:rem:a", "a:rem:a", "a:destroyed"}));
}

TEST(TComponent, DuplicateNamesAreRefused) {
  auto form = MakeComponent<TComponent>();
  TComponent::Create<TProbe>(form.get(), "a");
  TProbe* b = TComponent::Create<TProbe>(form.get(), "b");
  // Names differing only in case count as duplicates. The refusal must come before the name
  // changes, so b keeps its old one.
  EXPECT_THROW(b->SetName(u"A"), EComponentError);
  EXPECT_EQ(b->Name(), u"b");
}

TEST(TComponent, LoadingAndDesigningStates) {
  gLog.clear();
  auto form = MakeComponent<TComponent>();
  form->SetDesigning(true);
  TProbe* a = TComponent::Create<TProbe>(form.get(), "a");
  EXPECT_TRUE(a->HasState(csDesigning));  // inherited from the owner at insertion
  // Switches on the loading and the reading state together; Loaded then has to clear the loading
  // state.
  a->SetLoading(true);
  EXPECT_TRUE(a->HasState(csLoading));
  EXPECT_TRUE(a->HasState(csReading));
  a->Loaded();
  EXPECT_FALSE(a->HasState(csLoading));
  EXPECT_EQ(gLog.back(), "a:loaded");
}

TEST(TPersistent, AssignWithoutSupportRaisesConvertError) {
  TPersistent p, q;
  try {
    p.Assign(&q);
    // Reached only if Assign did not throw. Both objects have the same class, so the message
    // checked below cannot show which name stands for the source.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a TPersistent to a TPersistent");
  }
}

}  // namespace
}  // namespace kyt

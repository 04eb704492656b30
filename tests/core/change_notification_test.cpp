#include <gtest/gtest.h>

#include "core/kyt_component.h"
#include "core/kyt_object.h"
#include "core/one_inst_error.h"

namespace kyt {
namespace {

struct Counter {
  int changes = 0;
  TObject* lastSender = nullptr;
  TNotifyEvent Handler() {
    return [this](TObject* s) {
      ++changes;
      lastSender = s;
    };
  }
};

TEST(TKytObject, SuspensionIsASingleLevelFlag) {
  TKytObject o(nullptr);
  Counter c;
  o.SetOnChange(c.Handler());
  o.Change();
  EXPECT_EQ(c.changes, 1);
  EXPECT_EQ(c.lastSender, &o);

  o.BeginUpdate();
  o.BeginUpdate();  // no deeper level
  o.Change();
  o.Change();
  EXPECT_EQ(c.changes, 1);
  o.EndUpdate(false);  // the first EndUpdate resumes, without a change
  EXPECT_FALSE(o.IsUpdating());
  EXPECT_EQ(c.changes, 1);
  o.Change();
  EXPECT_EQ(c.changes, 2);

  o.BeginUpdate();
  o.Change();
  o.Change();
  o.EndUpdate(true);  // exactly one
  EXPECT_EQ(c.changes, 3);
}

TEST(TKytObject, GetChangePropagatesFromSubObjects) {
  TKytObject outer(nullptr), inner(&outer);
  Counter c;
  outer.SetOnChange(c.Handler());
  inner.SetOnChange(outer.ChangeEvent());
  inner.Change();
  EXPECT_EQ(c.changes, 1);
  EXPECT_EQ(c.lastSender, &outer);
  EXPECT_EQ(inner.Owner(), &outer);
  EXPECT_EQ(outer.GetSetStr(), u"");
}

TEST(TKytCustomComponent, UpdatesNestAndOnlyAFinalEndUpdateTrueNotifies) {
  auto comp = MakeComponent<TKytCustomComponent>();
  Counter c;
  comp->SetOnChange(c.Handler());
  comp->BeginUpdate();
  comp->BeginUpdate();
  comp->Change();
  comp->EndUpdate(true);  // count 1: still suspended
  EXPECT_TRUE(comp->IsUpdating());
  EXPECT_EQ(c.changes, 0);
  comp->EndUpdate(false);  // reaches zero without a change
  EXPECT_EQ(c.changes, 0);
  comp->EndUpdate(true);  // already zero: stays zero and notifies
  EXPECT_EQ(comp->UpdateCount(), 0);
  EXPECT_EQ(c.changes, 1);

  comp->SetOnChange(nullptr);
  comp->Change();  // silent without a callback
  EXPECT_EQ(c.changes, 1);
}

TEST(EKytOneInstError, MessagesByKind) {
  EXPECT_EQ(EKytOneInstError(u"TFoo", 0).Message(), u"TFoo:\rInvalid owner (<>TForm) or second instance on a form");
  EXPECT_EQ(EKytOneInstError(u"TFoo", 1).Message(), u"TFoo:\rAlready one TFoo control in this project!");
  EXPECT_EQ(EKytOneInstError(u"TFoo", 2).Message(), u"");
}

// A component of which one instance may exist; it registers through its own
// insertion notification and unregisters on its own removal.
class TSingle : public TKytCustomComponent {
 public:
  static inline TSingle* Instance = nullptr;
  static inline int Destroyed = 0;
  explicit TSingle(TComponent* AOwner) : TKytCustomComponent(AOwner) {
    if (Instance) throw EKytOneInstError(ClassName(), 1);
  }
  ~TSingle() override { ++Destroyed; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TKytCustomComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == this) Instance = nullptr;
    if (Operation == TOperation::opInsert) Instance = this;
  }
};

TEST(EKytOneInstError, SecondInstanceIsRefusedAndNothingIsLeftBehind) {
  auto owner = MakeComponent<TComponent>();
  TSingle::Destroyed = 0;
  TSingle* first = TComponent::Create<TSingle>(owner.get());
  EXPECT_EQ(TSingle::Instance, first);
  try {
    TComponent::Create<TSingle>(owner.get());
    FAIL();
  } catch (const EKytOneInstError& e) {
    EXPECT_EQ(e.Message(), u"TSingle:\rAlready one TSingle control in this project!");
  }
  // The refused object never became a TSingle: only its bases were
  // destroyed, it was never inserted, and nothing leaks.
  EXPECT_EQ(TSingle::Destroyed, 0);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(TSingle::Instance, first);
  owner.reset();
  EXPECT_EQ(TSingle::Instance, nullptr);
  EXPECT_EQ(TSingle::Destroyed, 1);
}

}  // namespace
}  // namespace kyt

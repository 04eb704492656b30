// Start-up and shutdown order of registered units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/debug.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"

namespace kyt {
namespace {

// Calls of the generated start and stop procedures in the order they ran. It is global because
// those procedures are plain functions without a context argument.
std::vector<std::string> gLog;
bool gFailInit = false;

// Defines a start and a stop procedure for one unit. With gFailInit set, InitTheme throws before
// it logs, so a failed start leaves no line in gLog.
#define KYT_TEST_UNIT(N)                          \
  void Init##N() {                                \
    if (gFailInit && std::string(#N) == "Theme") \
      throw Exception(u"cannot start " #N);       \
    gLog.push_back("init " #N);                   \
  }                                               \
  void Done##N() { gLog.push_back("done " #N); }
KYT_TEST_UNIT(Xml)
KYT_TEST_UNIT(Cab)
KYT_TEST_UNIT(App)
KYT_TEST_UNIT(Theme)
KYT_TEST_UNIT(Style)
KYT_TEST_UNIT(Demo)
#undef KYT_TEST_UNIT

void DoneThrows() { throw Exception(u"broken"); }

class Units : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    gFailInit = false;
  }
  void TearDown() override {
    // The registry outlives a single test, so running units are stopped first and then every name
    // used here is removed, whether or not this test registered it.
    FinalizeUnits();
    for (const char16_t* n : {u"Xml", u"Cab", u"App", u"Theme", u"Style", u"Demo", u"A", u"B", u"C", u"Bad"})
      UnregisterUnit(n);
  }
  // Registered in an order unlike the dependencies, as static objects of
  // several files would be.
  static void RegisterPack() {
    // Style and Theme are named here before they are registered, so dependencies can be resolved
    // no earlier than in InitializeUnits. The lower-case theme below still has to find Theme.
    RegisterUnit({u"Demo", {u"Style", u"Theme"}, &InitDemo, &DoneDemo});
    RegisterUnit({u"Style", {u"theme"}, &InitStyle, &DoneStyle});
    RegisterUnit({u"Theme", {u"App", u"Xml", u"Cab"}, &InitTheme, &DoneTheme});
    RegisterUnit({u"Xml", {}, &InitXml, &DoneXml});
    RegisterUnit({u"Cab", {}, &InitCab, &DoneCab});
    RegisterUnit({u"App", {}, &InitApp, &DoneApp});
  }
};

TEST_F(Units, InitialiseInDependencyOrderAndFinaliseInReverse) {
  RegisterPack();
  InitializeUnits();
  InitializeUnits();  // idempotent
  // Units that are free to start go by name, not by registration: Xml, Cab and App were registered
  // in that order but start as App, Cab, Xml.
  const std::vector<std::string> started = {"init App", "init Cab", "init Xml", "init Theme", "init Style",
                                            "init Demo"};
  EXPECT_EQ(gLog, started);
  EXPECT_TRUE(UnitInitialized(u"style"));
  const std::vector<TKytString> order = {u"App", u"Cab", u"Xml", u"Theme", u"Style", u"Demo"};
  EXPECT_EQ(InitializedUnits(), order);
  gLog.clear();
  FinalizeUnits();
  FinalizeUnits();  // idempotent
  const std::vector<std::string> stopped = {"done Demo", "done Style", "done Theme", "done Xml", "done Cab",
                                            "done App"};
  EXPECT_EQ(gLog, stopped);
  EXPECT_FALSE(UnitInitialized(u"Style"));
  EXPECT_TRUE(InitializedUnits().empty());
}

TEST_F(Units, ALateUnitJoinsTheNextInitialisationAndLeavesFirst) {
  RegisterUnit({u"Xml", {}, &InitXml, &DoneXml});
  RegisterUnit({u"Cab", {}, &InitCab, &DoneCab});
  InitializeUnits();
  RegisterUnit({u"App", {u"Xml"}, &InitApp, &DoneApp});
  RegisterUnit({u"Xml", {}, &InitXml, &DoneXml});  // the same registration again: nothing
  // Starts App alone, since Cab and Xml are already running and must not log a second init.
  InitializeUnits();
  FinalizeUnits();
  // App stops first although its name sorts first: shutdown reverses the actual start order, here
  // Cab, Xml, App.
  const std::vector<std::string> log = {"init Cab", "init Xml", "init App", "done App", "done Xml", "done Cab"};
  EXPECT_EQ(gLog, log);
}

TEST_F(Units, AFailingUnitStopsStartUpAndOnlyStartedUnitsAreFinalised) {
  RegisterPack();
  gFailInit = true;
  try {
    InitializeUnits();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"cannot start Theme");
  }
  EXPECT_FALSE(UnitInitialized(u"Theme"));
  FinalizeUnits();
  // Theme had not finished starting, so its stop procedure is not called; Style and Demo, which
  // need it, were not reached.
  const std::vector<std::string> log = {"init App", "init Cab", "init Xml", "done Xml", "done Cab", "done App"};
  EXPECT_EQ(gLog, log);
  // Once the cause is gone, start-up resumes where it stopped.
  gLog.clear();
  gFailInit = false;
  InitializeUnits();
  // The log is cleared but not compared here; the count of six shows that Theme, Style and Demo
  // joined the three started before.
  EXPECT_EQ(InitializedUnits().size(), 6u);
}

TEST_F(Units, OrderingErrorsRunNothing) {
  const struct {
    std::vector<TUnitInfo> units;
    const char16_t* message;
  } cases[] = {
      {{{u"A", {u"Missing"}, &InitXml, nullptr}}, u"Unit A requires the unknown unit Missing"},
      {{{u"A", {u"C"}, &InitXml, nullptr}, {u"B", {u"A"}, &InitCab, nullptr}, {u"C", {u"B"}, &InitApp, nullptr}},
       u"Units A, B, C depend on each other"},
  };
  for (const auto& c : cases) {
    for (const TUnitInfo& u : c.units) RegisterUnit(u);
    try {
      InitializeUnits();
      ADD_FAILURE() << KytToUtf8(c.message);
    } catch (const EUnitError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // The order is worked out in full before the first start procedure runs, so even an error in
    // one unit leaves the log empty.
    EXPECT_TRUE(gLog.empty());
    // Both cases use the name A with different dependencies, so the first must be gone before the
    // second registers it.
    for (const TUnitInfo& u : c.units) UnregisterUnit(u.Name);
  }
  RegisterUnit({u"A", {}, &InitXml, nullptr});
  // Names clash regardless of case. Repeating an identical registration is accepted, but this one
  // brings another start procedure.
  EXPECT_THROW(RegisterUnit({u"a", {}, &InitCab, nullptr}), EUnitError);
}

TEST_F(Units, AFailingFinaliserIsReportedAndTheOthersStillRun) {
  RegisterUnit({u"Xml", {}, &InitXml, &DoneXml});
  // A null start procedure is allowed, and the unit still counts as started. Bad depends on Xml
  // and so is stopped first, which puts its exception ahead of DoneXml.
  RegisterUnit({u"Bad", {u"Xml"}, nullptr, &DoneThrows});
  InitializeUnits();
  ClearDebugOutput();
  FinalizeUnits();
  const std::vector<std::string> log = {"init Xml", "done Xml"};
  EXPECT_EQ(gLog, log);
  ASSERT_EQ(DebugOutputLines().size(), 1u);
  EXPECT_EQ(DebugOutputLines()[0], u"Finalizing unit Bad: broken");
}

}  // namespace
}  // namespace kyt

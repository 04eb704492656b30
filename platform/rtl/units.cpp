#include "platform/rtl/units.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/rtl/debug.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

struct TUnit {
  TUnitInfo Info;
  bool Initialized = false;
};

struct TUnitTable {
  std::vector<TUnit> Units;
  std::vector<size_t> Order;  // indexes of initialised units, in initialisation order
  std::vector<TUnitProc> ExitProcs;
  int ExitRegistrations = 0;
};

// Lives to the end of the process: the exit handler reads it.
TUnitTable& Table() {
  static auto* t = new TUnitTable();
  return *t;
}

TUnit* Find(const TKytString& Name) {
  for (TUnit& u : Table().Units)
    if (SameText(u.Info.Name, Name)) return &u;
  return nullptr;
}

void RunExitSequence() {
  TUnitTable& t = Table();
  while (!t.ExitProcs.empty()) {
    TUnitProc p = t.ExitProcs.back();
    t.ExitProcs.pop_back();
    try {
      p();
    } catch (const std::exception& e) {
      OutputDebugStringW(Utf8ToKyt(e.what()));
    }
  }
  FinalizeUnits();
}

// The exit sequence is registered again whenever something new joins it, so
// that it runs before the static objects built in the meantime (the tables
// of the graphics and window layers) are destroyed. It runs once; later
// calls find nothing left to do.
void ScheduleExitSequence() {
  TUnitTable& t = Table();
  if (t.ExitRegistrations >= 16) return;
  ++t.ExitRegistrations;
  std::atexit(&RunExitSequence);
}

// Indexes of the units not yet initialised, each after the units it
// requires; ties in name order.
std::vector<size_t> PendingOrder() {
  TUnitTable& t = Table();
  const size_t n = t.Units.size();
  std::vector<std::vector<size_t>> needs(n);
  for (size_t i = 0; i < n; ++i) {
    for (const TKytString& r : t.Units[i].Info.Requires) {
      TUnit* dep = Find(r);
      if (!dep) throw EUnitError(Format(u"Unit %s requires the unknown unit %s", {t.Units[i].Info.Name, r}));
      size_t j = static_cast<size_t>(dep - t.Units.data());
      if (!dep->Initialized) needs[i].push_back(j);
    }
  }
  std::vector<bool> placed(n);
  for (size_t i = 0; i < n; ++i) placed[i] = t.Units[i].Initialized;
  std::vector<size_t> order;
  while (true) {
    size_t best = n;
    for (size_t i = 0; i < n; ++i) {
      if (placed[i]) continue;
      bool ready = std::all_of(needs[i].begin(), needs[i].end(), [&](size_t j) { return placed[j]; });
      if (ready && (best == n || CompareText(t.Units[i].Info.Name, t.Units[best].Info.Name) < 0)) best = i;
    }
    if (best == n) break;
    placed[best] = true;
    order.push_back(best);
  }
  TKytString cycle;
  for (size_t i = 0; i < n; ++i)
    if (!placed[i]) cycle += (cycle.empty() ? u"" : u", ") + t.Units[i].Info.Name;
  if (!cycle.empty()) throw EUnitError(Format(u"Units %s depend on each other", {cycle}));
  return order;
}

}  // namespace

void RegisterUnit(const TUnitInfo& Info) {
  if (TUnit* u = Find(Info.Name)) {
    if (u->Info.Initialize == Info.Initialize && u->Info.Finalize == Info.Finalize) return;
    throw EUnitError(Format(u"Unit %s is already registered", {Info.Name}));
  }
  Table().Units.push_back({Info, false});
}

bool UnregisterUnit(const TKytString& Name) {
  TUnitTable& t = Table();
  TUnit* u = Find(Name);
  if (!u || u->Initialized) return false;
  size_t index = static_cast<size_t>(u - t.Units.data());
  t.Units.erase(t.Units.begin() + static_cast<std::ptrdiff_t>(index));
  for (size_t& o : t.Order)
    if (o > index) --o;
  return true;
}

TUnitRegistration::TUnitRegistration(const char16_t* Name, std::initializer_list<const char16_t*> Requires,
                                     TUnitProc Initialize, TUnitProc Finalize) {
  TUnitInfo info{Name, {}, Initialize, Finalize};
  for (const char16_t* r : Requires) info.Requires.emplace_back(r);
  RegisterUnit(info);
}

void InitializeUnits() {
  TUnitTable& t = Table();
  std::vector<size_t> order = PendingOrder();
  if (order.empty()) return;
  // Scheduled now and again after the procedures ran, so that the exit
  // sequence also runs before the static objects the procedures built are
  // destroyed.
  if (t.Order.empty()) ScheduleExitSequence();
  for (size_t i : order) {
    // A unit counts as initialised once its procedure returned. The
    // procedure may register more units, so the table is indexed afresh.
    if (TUnitProc init = t.Units[i].Info.Initialize) init();
    t.Units[i].Initialized = true;
    t.Order.push_back(i);
  }
  ScheduleExitSequence();
}

void FinalizeUnits() {
  TUnitTable& t = Table();
  while (!t.Order.empty()) {
    TUnit& u = t.Units[t.Order.back()];
    t.Order.pop_back();
    u.Initialized = false;
    TUnitProc done = u.Info.Finalize;
    TKytString name = u.Info.Name;
    if (!done) continue;
    try {
      done();
    } catch (const std::exception& e) {
      OutputDebugStringW(Format(u"Finalizing unit %s: %s", {name, Utf8ToKyt(e.what())}));
    }
  }
}

bool UnitInitialized(const TKytString& Name) {
  TUnit* u = Find(Name);
  return u && u->Initialized;
}

std::vector<TKytString> InitializedUnits() {
  std::vector<TKytString> names;
  for (size_t i : Table().Order) names.push_back(Table().Units[i].Info.Name);
  return names;
}

void AddExitProc(TUnitProc Proc) {
  TUnitTable& t = Table();
  if (!Proc || std::find(t.ExitProcs.begin(), t.ExitProcs.end(), Proc) != t.ExitProcs.end()) return;
  t.ExitProcs.push_back(Proc);
  ScheduleExitSequence();
}

}  // namespace kyt

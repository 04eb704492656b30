// Start-up and shutdown of the pack's units.
//
// A unit that needs set-up (globals to create, a style to register, an
// interface to load) registers a pair of procedures under a name, with the
// names of the units it needs. InitializeUnits runs the initialise
// procedures in dependency order (a unit after every unit it requires;
// units that do not depend on each other in the order of their names);
// FinalizeUnits runs the finalise procedures of the units that were
// initialised in exactly the reverse order. The order of C++ static
// objects plays no part: registration only records the pair.
//
// Registering, in the source file that defines the unit's globals (so that
// the registration is linked whenever the unit is used):
//
//   namespace {
//   void InitRibbonStyle() { KytRibbonStyle = new TKytRibbonStyleActionBars(); ... }
//   void DoneRibbonStyle() { ...; delete std::exchange(KytRibbonStyle, nullptr); }
//   const TUnitRegistration kRibbonStyleUnit(u"KytRibbonStyle", {u"KytGradientRenderer"},
//                                            &InitRibbonStyle, &DoneRibbonStyle);
//   }  // namespace
//
// or, from code that runs before InitializeUnits (a program's main):
//
//   RegisterUnit({u"Demo", {u"KytRibbonStyle"}, &InitDemo, nullptr});
//
// TApplication::Initialize calls InitializeUnits; at process exit the form
// layer frees its forms first (AddExitProc) and then the units are
// finalised. Programs without an application object call InitializeUnits
// themselves; the exit handler finalises them as well.
//
// Both calls are idempotent: InitializeUnits initialises only units not yet
// initialised (so a unit registered late is picked up by the next call),
// FinalizeUnits finalises only initialised ones. A unit whose initialise
// procedure throws is not counted as initialised; the exception leaves
// InitializeUnits, and the units initialised before it stay so (and are
// finalised later). Exceptions from finalise procedures are reported to the
// debug output and do not stop the others.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

namespace kyt {

KYT_DECLARE_EXCEPTION(EUnitError, Exception);

using TUnitProc = void (*)();

struct TUnitInfo {
  TKytString Name;
  std::vector<TKytString> Requires;
  TUnitProc Initialize = nullptr;  // may be nullptr
  TUnitProc Finalize = nullptr;    // may be nullptr
};

// Records a unit. Names compare without case. Registering a name again with
// the same procedures does nothing; with other procedures it raises
// EUnitError "Unit %s is already registered".
void RegisterUnit(const TUnitInfo& Info);
// Forgets a unit that is not initialised (tests); false when unknown or
// initialised.
bool UnregisterUnit(const TKytString& Name);

// Registers a unit when constructed (a namespace-scope object).
class TUnitRegistration {
 public:
  TUnitRegistration(const char16_t* Name, std::initializer_list<const char16_t*> Requires, TUnitProc Initialize,
                    TUnitProc Finalize);
};

// Raises EUnitError "Unit %s requires the unknown unit %s" or "Units %s
// depend on each other" (the names joined with ", ") before running
// anything when the registered units cannot be ordered.
void InitializeUnits();
void FinalizeUnits();
bool UnitInitialized(const TKytString& Name);
// The initialised units in the order they were initialised.
std::vector<TKytString> InitializedUnits();

// Procedures run at process exit before the units are finalised, the one
// added last first (the form layer frees its forms here). Adding the same
// procedure twice adds it once.
void AddExitProc(TUnitProc Proc);

}  // namespace kyt

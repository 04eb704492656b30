// The cabinet interface and the XML name table are set up by their units
// alone: nothing of them exists before the units start, both exist after
// InitializeUnits, and both are gone after FinalizeUnits.
#include <cstdio>

#include "archive/cabinet.h"
#include "platform/rtl/units.h"
#include "xml/xmldom.h"

namespace {
int gFailures = 0;
void Expect(bool aCondition, const char* aWhat) {
  if (aCondition) return;
  std::fprintf(stderr, "FAILED: %s\n", aWhat);
  ++gFailures;
}
}  // namespace

int main() {
  using namespace kyt;
  Expect(hCabinetDll == 0, "the cabinet interface is not loaded before the units start");
  Expect(DefaultNameTableImpl == nullptr, "the name table does not exist before the units start");
  InitializeUnits();
  Expect(hCabinetDll != 0, "the cabinet unit loads the interface");
  Expect(DefaultNameTableImpl != nullptr && DefaultNameTable, "the XML unit creates the name table");
  FinalizeUnits();
  Expect(hCabinetDll == 0, "the cabinet unit frees the interface");
  Expect(DefaultNameTableImpl == nullptr, "the XML unit releases the name table");
  return gFailures == 0 ? 0 : 1;
}

// Fuzzes the binary XML reader: the input follows the mark. A tree that
// loads is written again, and its binary form must be stable from then on.
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/exceptions.h"
#include "xml/xmldom.h"

using namespace kyt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TKytString bin = KytBinXmlSignature;
  bin.append(data, data + size);
  IKytXmlDocumentPtr doc = KytCreateXmlDocument();
  try {
    doc->LoadBinaryXML(bin);
  } catch (const Exception&) {
  }
  doc->set_PreserveWhiteSpace(true);
  (void)doc->XML();
  if (IKytXmlElementPtr root = doc->DocumentElement()) (void)root->Text();
  const TKytString first = doc->BinaryXML();
  IKytXmlDocumentPtr again = KytCreateXmlDocument();
  again->LoadBinaryXML(first);
  if (again->BinaryXML() != first) std::abort();
  return 0;
}

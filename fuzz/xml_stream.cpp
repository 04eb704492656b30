// Fuzzes loading from a stream: binary XML by its mark, byte-order marks,
// UTF-16 LE, UTF-8 and ANSI text; then saves in the document's encoding and
// loads the result again.
#include <cstdint>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "xml/xmldom.h"

using namespace kyt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream in;
  if (size) in.WriteBuffer(data, static_cast<Int64>(size));
  in.SetPosition(0);
  // Tables of their own: the shared one would gather every name of the run.
  IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"", u"1.0", u"", KytCreateXmlNameTable(4096));
  try {
    doc->Load(in);
  } catch (const Exception&) {
  }
  doc->set_PreserveWhiteSpace(true);
  TMemoryStream out;
  try {
    doc->Save(out);
  } catch (const Exception&) {
    return 0;  // a mark kind the writer refuses
  }
  out.SetPosition(0);
  IKytXmlDocumentPtr again = KytCreateXmlDocument(u"", u"1.0", u"", KytCreateXmlNameTable(4096));
  again->set_PreserveWhiteSpace(true);
  try {
    again->Load(out);
  } catch (const Exception&) {
  }
  (void)again->XML();
  return 0;
}

// Fuzzes the text parser on strings: parse, write compactly, parse the
// output again and require the same text; the binary form of the tree must
// read back to the same text too. The first byte selects the case rule of
// the name table and the white-space rule.
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "xml/xmldom.h"

using namespace kyt;

static IKytXmlDocumentPtr NewDocument(bool caseSensitive) {
  IKytXmlNameTablePtr names = KytCreateXmlNameTable(4096);
  static_cast<TKytXmlNameTable*>(names->GetObject())->SetCaseSensitive(caseSensitive);
  return KytCreateXmlDocument(u"", u"1.0", u"", names);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool caseSensitive = data[0] & 1;
  const bool preserve = data[0] & 2;
  const TKytString text = AnsiToKyt(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  IKytXmlDocumentPtr doc = NewDocument(caseSensitive);
  doc->set_PreserveWhiteSpace(preserve);
  try {
    doc->LoadXML(text);
  } catch (const Exception&) {
    // Whatever was read before the error stays and is exercised below.
  }
  // Compact output keeps deep trees linear in size.
  doc->set_PreserveWhiteSpace(true);
  const TKytString once = doc->XML();
  if (IKytXmlElementPtr root = doc->DocumentElement()) {
    (void)root->Text();
    (void)root->GetElementsByTagName(root->NodeName())->Count();
    (void)root->FindElement(u"a", u"b", u"c");
    (void)root->CloneNode(true);
  }
  if (preserve) return 0;  // white-space runs of a preserved parse do not come back alike

  IKytXmlDocumentPtr again = NewDocument(caseSensitive);
  again->LoadXML(once);
  again->set_PreserveWhiteSpace(true);
  if (again->XML() != once) std::abort();

  IKytXmlDocumentPtr binary = NewDocument(caseSensitive);
  binary->LoadBinaryXML(doc->BinaryXML());
  binary->set_PreserveWhiteSpace(true);
  // Binary XML with options 0 keeps names in the ANSI code page.
  if (KytToAnsi(binary->XML()) != KytToAnsi(once)) std::abort();
  return 0;
}

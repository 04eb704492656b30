// Fuzzes loading from a stream: binary XML by its mark, byte-order marks,
// UTF-16 LE, UTF-8 and ANSI text; then saves in the document's encoding and
// loads the result again; texts kept as ANSI bytes must save as their wide
// form would. ANSI text is also read in small buffers, which must give the
// same tree or the same error as reading it in place.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "xml/xmldom.h"
#include "xml/xmlparser.h"

using namespace kyt;

namespace {
// Not a plain memory stream: read in buffers, not in place.
class TBufferedStream : public TMemoryStream {};

// The tree of aDoc as text, or the message that ended its loading.
TKytString Outcome(const IKytXmlDocumentPtr& aDoc, const TKytString& anError) {
  aDoc->set_PreserveWhiteSpace(true);
  try {
    return anError + u"|" + aDoc->XML();
  } catch (const Exception& e) {
    return anError + u"|" + e.Message();
  }
}

void CompareBufferedRead(const uint8_t* data, size_t size) {
  TMemoryStream whole;
  TBufferedStream parts;
  whole.WriteBuffer(data, static_cast<Int64>(size));
  parts.WriteBuffer(data, static_cast<Int64>(size));
  whole.SetPosition(0);
  parts.SetPosition(0);
  TKytString results[2];
  for (int k = 0; k < 2; ++k) {
    IKytXmlDocumentPtr d = KytCreateXmlDocument(u"", u"1.0", u"", KytCreateXmlNameTable(4096));
    auto* doc = static_cast<TKytXmlDocument*>(d->GetObject());
    TKytString error;
    try {
      TKytXmlAnsiStmSource source(k ? static_cast<TStream&>(parts) : whole, k ? 1 + data[0] % 7 : 65536);
      doc->GetChilds()->ParseXML(source, doc->FNames, false);
    } catch (const Exception& e) {
      error = e.Message();
    }
    results[k] = Outcome(d, error);
  }
  if (results[0] != results[1]) __builtin_trap();
}

// Texts kept as ANSI bytes must save as the same bytes as when held wide.
void CompareWideTexts(const IKytXmlDocumentPtr& aDoc, const TMemoryStream& aSaved) {
  bool narrow = false;
  std::vector<TKytXmlNode*> work{KytXmlNodeOf(aDoc)};
  while (!work.empty()) {
    TKytXmlNode* n = work.back();
    work.pop_back();
    if (n->FNodeType == KYT_TEXT_NODE && n->FNarrowText) {
      auto* t = static_cast<TKytXmlText*>(n);
      t->set_Text(t->get_Text());
      narrow = true;
    }
    if (n->FChilds)
      for (TKytXmlNode* c : n->FChilds->FItems) work.push_back(c);
  }
  if (!narrow) return;
  TMemoryStream wide;
  aDoc->Save(wide);
  if (wide.Bytes().size() != aSaved.Bytes().size() ||
      !std::equal(wide.Bytes().begin(), wide.Bytes().end(), aSaved.Bytes().begin()))
    __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size && size < 4096) CompareBufferedRead(data, size);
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
  CompareWideTexts(doc, out);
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

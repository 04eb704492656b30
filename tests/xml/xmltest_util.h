// Helpers of the XML tests: a compact structural dump of a tree and a
// catcher of error messages.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "xml/xmldom.h"

namespace kyt::xmltest {

// element name{attr=value,...}(children) ; text "t" ; CDATA [t] ;
// comment !t! ; processing instruction ?target:data{attrs}
inline std::string Dump(const IKytXmlNodePtr& n) {
  std::string s;
  auto attrs = [&] {
    if (n->AttrCount() == 0) return;
    s += "{";
    for (Integer i = 0; i < n->AttrCount(); ++i) {
      if (i) s += ",";
      s += KytToUtf8(n->AttrNames(i)) + "=" + KytToUtf8(n->AttrValues(i));
    }
    s += "}";
  };
  auto kids = [&] {
    s += "(";
    IKytXmlNodeListPtr l = n->ChildNodes();
    for (Integer i = 0; i < l->Count(); ++i) {
      if (i) s += ",";
      s += Dump(l->Item(i));
    }
    s += ")";
  };
  // The object behind the interface is needed for cases 4 and 8, which read FData directly; their
  // casts rest on the node type just switched on. A type not listed adds nothing.
  auto* obj = KytXmlNodeOf(n);
  switch (n->NodeType()) {
    case 1: s += KytToUtf8(n->NodeName()); attrs(); kids(); break;
    case 3: s += "\"" + KytToUtf8(n->Text()) + "\""; break;
    case 4: s += "[" + KytToUtf8(static_cast<TKytXmlCharacterData*>(obj)->FData) + "]"; break;
    case 8: s += "!" + KytToUtf8(static_cast<TKytXmlCharacterData*>(obj)->FData) + "!"; break;
    case 7: s += "?" + KytToUtf8(n->NodeName()) + ":" + KytToUtf8(n->Text()); attrs(); break;
    // A document prints no name, just its list: element a with attribute v=1 and text t dumps as
    // (a{v=1}("t")). An element without children still shows an empty pair, as in a().
    case 9: kids(); break;
  }
  return s;
}

// Turns an error into comparable text. Exceptions not derived from Exception pass through to the
// caller, and a run that raises nothing gives a marker string, so a missing error shows up in the
// failed comparison.
inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return KytToUtf8(e.Message());
  }
  return "<no error>";
}

inline IKytXmlDocumentPtr NewDoc() { return KytCreateXmlDocument(); }

inline std::string Bytes(const TMemoryStream& m) { return std::string(m.Bytes().begin(), m.Bytes().end()); }

}  // namespace kyt::xmltest

// What the theme tool says about a theme file that does not load: the
// file-level problem with the system's reason (missing, a directory, empty,
// not a cabinet, a cabinet without XML), where the XML text breaks (line,
// column and the open elements), and which element of a color scheme holds
// the value the loader refused. The loader's own messages stay as they are;
// these are added to what the tool prints.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/types.h"
#include "themes/gradient_renderer.h"
#include "xml/xmlintf.h"

namespace kyt::cli {

// The problem that keeps the file from being read at all, or empty when it
// can be opened as the theme file its name says it is.
std::string ThemeFileProblem(const TKytString& aFile);

// Where the XML text of the theme file (or of the XML entry of a cabinet)
// stops parsing.
struct TParsePlace {
  int Line = 0;
  int Column = 0;
  std::string Path;  // the elements open there, outermost first
};
// False when the text parses or cannot be read again.
bool LocateParseError(const TKytString& aFile, TParsePlace& aPlace);

// The path of an element: names with their identifying attribute,
// "ColorScheme[Black]/ThemedElement[teButton]/Detail[tbPushButtonHot]".
std::string ElementPath(const IKytXmlNodePtr& aNode);

// The innermost element of the scheme aScheme of aDoc whose removal lets
// the scheme load: the element holding the value the loader refused.
// Empty when the scheme loads or no single element is to blame. aDoc is
// changed while searching and left as it was.
std::string FailingElementPath(TKytBaseGradientThemeRenderer& aProbe, const IKytXmlDocumentPtr& aDoc,
                               const TKytString& aScheme);

// The "ColorScheme" elements of the document's root, in order.
std::vector<IKytXmlElementPtr> SchemeElements(const IKytXmlDocumentPtr& aDoc);

}  // namespace kyt::cli
